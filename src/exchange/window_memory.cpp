/*
 * Backs a window's QSettings with an ini file in the temporary folder. For a year-folder memory
 * the constructor takes a fresh local copy, and values set later stay in that copy until write()
 * puts its bytes back through a folder transaction. erase() removes the working file and, for that
 * place, the shared one too.
 */
#include "exchange/window_memory.h"

#include <QFile>

#include "app/context.h"
#include "base/error.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// The year folder's file is read through a copy of the station's, which the settings then work on.
QString working_path(const Context& context, const QString& file_name, WindowMemory::Place place) {
    if (place == WindowMemory::Place::station) return resolve_path(context.TmpDir(), file_name);
    const QString copy = resolve_path(context.TmpDir(), u"year-"_s + file_name);
    // QFile::copy does not overwrite, so the previous copy has to go first. It also goes when the
    // year folder has no such file, and the settings then start empty instead of with old values.
    QFile::remove(copy);
    const QString shared = resolve_path(context.BasePath(), file_name);
    if (file_exists(shared) && !QFile::copy(shared, copy)) throw Error("Не удалось прочитать файл " + shared);
    return copy;
}

}  // namespace

WindowMemory::WindowMemory(const Context& context, const QString& file_name, Place place)
    : QSettings(working_path(context, file_name, place), IniFormat),
      context_(context),
      name_(file_name),
      place_(place) {}

int WindowMemory::choice(const QString& key, int last) const {
    // A missing or non-numeric value reads as 0 and becomes 1; with last = 3, a stored 7 becomes
    // 3. `last` must be at least 1, because std::clamp needs ordered bounds.
    return std::clamp(value(key).toInt(), 1, last);
}

void WindowMemory::write() {
    // QSettings may still hold changes in memory, so they must be flushed before the file is read
    // back below.
    sync();
    if (status() == AccessError) throw Error("Не удалось записать файл " + fileName());
    if (place_ == Place::station) return;
    QFile copy(fileName());
    if (!copy.open(QIODevice::ReadOnly)) throw Error("Не удалось прочитать файл " + fileName());
    const QByteArray content = copy.readAll();
    context_.folder().transact([&](Transaction& change) { change.put_file(name_, content); });
}

void WindowMemory::erase() {
    if (file_exists(fileName()) && !QFile::remove(fileName())) throw Error("Не удалось удалить файл " + fileName());
    if (place_ == Place::year_folder && file_exists(resolve_path(context_.BasePath(), name_))) {
        context_.folder().transact([&](Transaction& change) { change.remove_file(name_); });
    }
}

}  // namespace zelmina
