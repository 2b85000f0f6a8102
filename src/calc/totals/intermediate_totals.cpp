#include "calc/totals/intermediate_totals.h"

#include <set>

#include "calc/scheme_options.h"

namespace zelmina {
namespace {

constexpr FlagColumn fromvoc{u"fromvoc"};  // the line's computed rows are kept

int line_number(const Value& value) {
    if (const QString* text = value.get_if<QString>()) return text->trimmed().toInt();
    return value.as<int>();
}

}  // namespace

void drop_intermediate_totals(Table& rows, const Table& scheme, int section) {
    const Table kept = scheme.filter(
        [section](ConstRow line) { return line[col::rasdel] == section && line.get(fromvoc).value_or(false); });
    if (!kept.empty() && kept.front().get(scheme_col::voc_itog).value_or(false)) return;
    std::set<int> lines;
    for (ConstRow line : kept) lines.insert(line[col::str_num]);
    rows.erase_if(
        [&](ConstRow row) { return row[col::calc_mark] && !lines.contains(line_number(row.value(col::str_num))); });
}

}  // namespace zelmina
