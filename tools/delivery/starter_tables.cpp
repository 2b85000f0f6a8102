/*
 * Reads the table descriptions from the built-in resources on first use and keeps them, sorted by
 * name, for the life of the process. A file's base name becomes the table's name, and its folder
 * the group. Lookups by name go through the same list.
 */
#include "delivery/starter_tables.h"

#include <QDirIterator>

#include "base/error.h"

namespace zelmina {
namespace {

StarterTable load(const QFileInfo& source) {
    QFile file(source.filePath());
    if (!file.open(QIODevice::ReadOnly)) throw Error(u"Не удалось прочитать %1"_s.arg(source.filePath()));
    return {parse_table_description(source.baseName(), QString::fromUtf8(file.readAll())), source.dir().dirName()};
}

const QString& name_of(const StarterTable& table) {
    return table.content.name();
}

std::vector<StarterTable> load_all() {
    std::vector<StarterTable> tables;
    for (QDirIterator files(u":/tables"_s, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        tables.push_back(load(files.nextFileInfo()));
    }
    // Sorting also brings tables of one name side by side, which adjacent_find needs to see them.
    std::ranges::sort(tables, {}, name_of);
    if (const auto twin = std::ranges::adjacent_find(tables, {}, name_of); twin != tables.end()) {
        throw Error(u"Таблица %1 описана дважды"_s.arg(name_of(*twin)));
    }
    return tables;
}

}  // namespace

const std::vector<StarterTable>& starter_tables() {
    // If loading throws, the static stays unset and the next call loads again.
    static const std::vector<StarterTable> tables = load_all();
    return tables;
}

Table starter_table(QStringView name) {
    // The asked name is lowered, so the match counts on stored names being in lower case.
    const auto found = std::ranges::find(starter_tables(), name.toString().toLower(), name_of);
    if (found == starter_tables().end()) throw Error(u"Нет описания таблицы %1"_s.arg(name));
    return found->content;
}

}  // namespace zelmina
