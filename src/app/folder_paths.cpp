/*
 * Turns folder text from the settings, with either kind of slash, into clean paths and back, and
 * handles the years in folder names.
 */
#include "app/folder_paths.h"

#include <QDir>

#include "base/text.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

QString cleaned(const QString& path) {
    return QDir::cleanPath(path.trimmed().replace(u'\\', u'/'));
}

}  // namespace

QString stored_folder(const QString& work_dir, const QString& text) {
    if (is_blank(text)) return {};
    return resolve_path(cleaned(QDir(work_dir).absoluteFilePath(cleaned(text))));
}

QString folder_text(const QString& folder) {
    return cleaned(folder) + u'/';
}

int year_of_folder(const QString& folder) {
    const int year = cleaned(folder).right(4).toInt();
    // Of "ze0026" the number is 26, below 1000, so it counts as no year.
    return year >= 1000 ? year : 0;
}

QString two_digits(int number) {
    return QString::number(number % 100).rightJustified(2, u'0');
}

}  // namespace zelmina
