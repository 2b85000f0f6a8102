#include "delivery/year_content.h"

#include <QDir>

#include "base/error.h"
#include "delivery/delivered_help.h"
#include "delivery/starter_tables.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr IntColumn god_bas{u"god_bas"};         // the year
constexpr TextColumn puthpg_bas{u"puthpg_bas"};  // last year's folder

}  // namespace

YearContent::YearContent(int year) {
    for (const StarterTable& table : starter_tables())
        tables_.push_back({table.content.name(), table.content, table.indexes});
    (*this)[u"membase"].fill(god_bas, year);
    add_delivered_help((*this)[u"forminfo"]);
}

Table& YearContent::operator[](QStringView table) {
    const auto found = std::ranges::find(tables_, table.toString(), &NewTable::name);
    if (found == tables_.end()) throw Error(u"Нет описания таблицы %1"_s.arg(table));
    return found->content;
}

void YearContent::set_last_year(const QString& path) {
    (*this)[u"membase"].fill(puthpg_bas, path);
}

void YearContent::drop_rows() {
    for (NewTable& table : tables_) {
        // The help is not the user's: the structure correction replaces it.
        if (table.name != u"forminfo") table.content.clear();
    }
}

void YearContent::write(const QString& path) const {
    // Nothing is lost with a folder that was being made, so the disk is not waited for.
    create_year_folder(path, tables_, {.durable = false});
    // The descriptions and templates of the upper-level systems' XML lie in the year folder beside the tables.
    for (const QFileInfo& file : QDir(u":/exchange"_s).entryInfoList(QDir::Files)) {
        QFile delivered(file.absoluteFilePath());
        if (!delivered.open(QIODevice::ReadOnly)) throw Error(u"Не прочитан файл поставки "_s + file.fileName());
        write_file(resolve_path(path, file.fileName()), delivered.readAll());
    }
    // The levels of budgets in force come as the update of their dictionary, which the reference tables read.
    const auto levels = std::ranges::find(tables_, u"org_sv"_s, &NewTable::name);
    if (levels != tables_.end()) {
        write_dbf(resolve_path(make_folder(resolve_path(path, u"NEWVOC"_s)), u"org_svv.dbf"_s), levels->content);
    }
}

}  // namespace zelmina
