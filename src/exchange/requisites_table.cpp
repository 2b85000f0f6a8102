/*
 * Holds the requisites in memory and mirrors them in a DBF file. The constructor loads that file
 * or, when there is none, builds the empty lines without saving them, so the file first appears
 * with the first `set`. Reading a value goes to memory alone.
 */
#include "exchange/requisites_table.h"

#include "app/context.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Each line's caption and its key; headings and spacers have no key. An existing file is taken
// instead of this list, so a line added here does not reach stations that have one.
constexpr std::pair<const char*, const char*> lines[] = {{"Реквизиты получателя", ""},
                                                         {"ИНН", "to_inn"},
                                                         {"Наименование", "to_im"},
                                                         {"Электронный адрес", "to_mail"},
                                                         {"", ""},
                                                         {"Реквизиты отправителя", ""},
                                                         {"ИНН", "from_inn"},
                                                         {"Наименование", "from_im"},
                                                         {"Электронный адрес", "from_mail"},
                                                         {"", ""},
                                                         {"Почтовая программа", "pr_mail"},
                                                         {"", ""},
                                                         {"", ""}};

}  // namespace

RequisitesTable::RequisitesTable(const Context& context, Owner owner)
    : path_(resolve_path(context.TmpDir(), owner == Owner::exporting ? "exp_1.dbf" : "imp_1.dbf")),
      rows_{text_field(naim, 254), text_field(value, 254), text_field(note, 254), text_field(perem, 20)} {
    if (file_exists(path_)) {
        rows_.append(read_dbf(path_));
    } else {
        for (const auto& [line, key] : lines) rows_.append({{naim, line}, {perem, key}});
        if (owner == Owner::exporting) rows_.append({{naim, "Реквизиты документа"}});
    }
}

QString RequisitesTable::value_of(const QString& key) const {
    // An unknown key and a line not filled in both give an empty string.
    return rows_.first(value, equals(perem, key)).value_or("").trimmed();
}

void RequisitesTable::set(std::size_t row, const ColumnName& column, const Value& entered) {
    // The change is made on a copy and written first: if the writing throws, the rows in memory
    // stay as they were. `row` has to be an index of an existing line.
    Table changed = rows_;
    changed[row].set(column, entered);
    write_dbf(path_, changed);
    rows_ = changed;
}

}  // namespace zelmina
