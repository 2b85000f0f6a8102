/*
 * Puts a difference of known size between last year's closing balance and this year's opening one,
 * and writes the pair of 0503173 rows that accounts for such a difference on one side of the
 * balance.
 */
#include "delivery/demo/balance_changes.h"

#include "table/columns.h"
#include "table/table.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

void correct_past_years_error(Ledger& school) {
    const QDate first(school.year(), 1, 1);
    const QString text = u"Исправление ошибки прошлых лет: излишки материальных запасов"_s;
    // Two one-sided entries, as opening balances are, so both need the same amount and date: 12
    // 000 roubles more on the stores and on the result keep the balance equal.
    school.post({first, {u"110536000"_s}, {}, stores_found, text});
    school.post({first, {}, {u"140130000"_s}, stores_found, text});
}

void explain(Table& g2_173, const Explained& change) {
    // Both rows carry the full amount, as a total over one group equals it; a second call for the
    // same side would append another total row.
    const auto row = [&] {
        const Row appended = g2_173.append();
        appended.set(col::org_id, change.org_id);
        appended.set(col::month_n, 12);
        appended.set(col::rasdel, change.side.section);
        appended.set(col::c[2], change.amount);
        return appended;
    };
    const Row total = row();
    total.set(col::str_num, change.side.balance_line);
    total.set(col::chet, QString::fromUtf16(change.side.total));
    // Only the total row gets this mark; the group row stands for the accountant's own entry.
    total.set(col::calc_mark, true);
    const Row group = row();
    group.set(col::str_num, change.line);
    group.set(col::chet, change.group.toString());
    // The codes and words of the table of reasons are texts under the amounts' names.
    group.set(ColumnName(u"c3"), change.chapter.toString());
    group.set(ColumnName(u"c40"), change.element.toString());
    group.set(ColumnName(u"c4"), change.oktmo.toString());
    group.set(ColumnName(u"c50"), u"01"_s);
    group.set(ColumnName(u"c5"), change.words.toString());
}

}  // namespace zelmina::demo
