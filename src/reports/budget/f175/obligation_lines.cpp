#include "reports/budget/f175/obligation_lines.h"

#include <QSet>

#include "app/row_terms.h"
#include "storage/year_folder.h"

namespace zelmina::obligation_lines {

Table new_report_rows(const YearFolder& folder, const Table& structure, int org_id, int month,
                      const QString& expense_account, const QString& source_account) {
    Table lines = structure;
    const QString expense_stem = expense_account.left(6);
    for (ConstRow kosgu : folder.read(u"eco_cl", {.where = is_detail})) {
        const QString code = kosgu[col::eco_st].trimmed();
        if (code.isEmpty() || code == u"000") continue;
        lines.append({{col::org_id, org_id},
                      {col::month_n, month},
                      {col::rasdel, expenses},
                      {col::str_num, item_line},
                      {col::chet, expense_stem + code.left(3)}});
    }
    QSet<QString> endings;
    for (ConstRow rule : folder.read(u"ndnk")) {
        const QString account = rule[TextColumn(u"bch")].trimmed();
        if (account.size() == 9 && rule.get(IntColumn(u"f1283")).value_or(0) != 0) endings.insert(account.right(3));
    }
    QStringList sorted(endings.begin(), endings.end());
    sorted.sort();
    const QString source_stem = source_account.left(6);
    for (const QString& ending : sorted) {
        lines.append({{col::org_id, org_id},
                      {col::month_n, month},
                      {col::rasdel, sources},
                      {col::str_num, item_line},
                      {col::chet, source_stem + ending}});
    }
    return lines;
}

std::size_t insert_below(Table& lines, std::size_t current) {
    const Row row = lines.insert(current + 1);
    row.assign(lines[current], {col::org_id, col::month_n, col::rasdel, col::chet});
    row[col::str_num] = item_line;
    row[col::calc_mark] = false;
    return row.index();
}

}  // namespace zelmina::obligation_lines
