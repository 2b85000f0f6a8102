#include "reports/budget/f169/overdue.h"

#include "app/row_terms.h"
#include "reports/engine/creport.h"
#include "table/lookup.h"

namespace zelmina::overdue {

using namespace debt_col;

void append_overdue(Table& rows, const Table& sums, int org_id, int month) {
    for (ConstRow sum : sums) {
        const Row row = rows.append();
        row.assign(sum, {dk, col::rasdel, rasdell, col::kod, kodbk});
        row[amount] = sum[c11];
        row[rasdeln] = 2;
        row[col::org_id] = org_id;
        row[col::month_n] = month;
        row[col::calc_mark] = false;
    }
}

Table summed_as_own(const Table& rows, int org_id, int month) {
    Table sums = rows.sum_by({dk, col::kod, kodbk, rasdell, col::rasdel, arose, due, party_inn}, {amount});
    for (Row row : sums) {
        row[col::org_id] = org_id;
        row[col::month_n] = month;
        row[rasdeln] = 2;
        row[col::calc_mark] = false;
    }
    return sums;
}

QString package_code(const QString& code) {
    const QString joined = QString(code).remove(u' ');
    return joined.isEmpty() ? joined : joined.leftJustified(20, u'0', true);
}

KeysystemsStep debtors_and_reasons(const creport& report, bool without_totals) {
    return {"debtors and reasons", {}, [&report, without_totals](Table rows, KeysystemsExport&) {
                if (without_totals) rows.erase_if(is_total);
                const Lookup reasons(report.context().folder().read(u"klas169"), {col::kod});
                for (Row row : rows) {
                    if (row.get(rasdeln).value_or(2) != 2) continue;
                    row[party_inn] = row[party_inn].trimmed().left(10);
                    const auto found = reasons.find({row[reason].trimmed()});
                    row[explanation] = found ? (*found).get(TextColumn(u"k_name1")).value_or(QString()) : QString();
                }
                return rows;
            }};
}

}  // namespace zelmina::overdue
