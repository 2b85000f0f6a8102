#include "ui/main/window_memory.h"

#include <algorithm>

namespace zelmina {
namespace {

QString year_folder_key(const QString& base_path, int year) {
    const QString path = base_path.toUpper();
    const int at = path.lastIndexOf(QString::number(year));
    if (year < 1000 || year > 9999 || at < 0) return "ze";
    // Up to the first digit of the year, and only the folder's own name of that.
    const QString head = path.left(at + 1);
    return head.mid(std::max(head.lastIndexOf(u'\\'), head.lastIndexOf(u'/')) + 1);
}

}  // namespace

QString splitter_memory_name(const QString& base_path, int year) {
    return "workmem_" + year_folder_key(base_path, year) + "_X_splitter1";
}

}  // namespace zelmina
