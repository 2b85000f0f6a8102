/*
 * Gathers the rows of both forms into one table keyed by organisation, chapter and income code,
 * each source filling its own half of the amount pairs, then sums them and derives the deviations.
 * Both public tables come from the same routine; the summary differs only in giving every row the
 * same organisation, so that the sum merges them. Rows of 0503125 are sorted into balance,
 * receipts and returns by the scheme's monetary condition, the income group in the code and the
 * account.
 */
#include "control/references/targeted_transfers.h"

#include "app/context.h"
#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/settlements.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace reference_col;
using settlement_col::credit, settlement_col::debit, settlement_col::f_chet, settlement_col::kod_ppp;

// An income code under which every administrator's transfers meet.
QString without_administrator(QStringView code) {
    // Replaces the first three characters and keeps the next 17: "05020225555020000151" becomes
    // "00020225555020000151".
    return u"000"_s + slice(code, 4, 17);
}

Table compared(const Context& context, const ReferenceScope& scope, bool by_organisation) {
    const YearFolder& folder = context.folder();
    Table rows{integer_field(col::org_id), text_field(col::ved, 3), text_field(col::kod, 20)};
    for (const ComparedPair& pair : transfer_pairs) {
        rows.add_column(amount_field(pair.first));
        rows.add_column(amount_field(pair.second));
    }
    const auto add = [&](ConstRow row, const QString& chapter, const QString& code,
                         std::initializer_list<std::pair<AmountColumn, Decimal>> amounts) {
        Row added = rows.append(
            {{col::org_id, by_organisation ? row[col::org_id] : 0}, {col::ved, chapter.trimmed()}, {col::kod, code}});
        for (const auto& [column, amount] : amounts) added[column] = amount;
    };
    for (ConstRow row : read_if_present(folder, u"k1_324", scope.rows())) {
        if (row[col::calc_mark]) continue;
        // Columns 7 and 10 of the source go under 6 and 9 here, the names by which the pairs know
        // them.
        add(row, row[col::ved], without_administrator(row[col::kod]),
            {{col::c[5], row[col::c[5]]}, {col::c[6], row[col::c[7]]}, {col::c[9], row[col::c[10]]}});
    }
    const Table scheme = read_if_present(folder, u"templ25");
    if (is_blank(scheme.first(TextColumn(u"v_chet"), equals(col::str_num, monetary_line)).value_or(QString()))) {
        throw Error(
            u"В схеме ф.0503125 (templ25) у строки 530 нет условия денежных расчетов: поступления и "
            u"возвраты по ф.0503125 не определить."_s);
    }
    const RowTest monetary = settlement_condition(context, scheme, monetary_line);
    for (ConstRow row : read_if_present(folder, u"m_125", scope.rows())) {
        if (row[col::calc_mark]) continue;
        const QString chapter = row[kod_ppp], code = without_administrator(row[col::kod]);
        const QString group = slice(row[col::kod], 4, 3), account = row[f_chet];
        // Receipts count as credit less debit and returns as debit less credit, so that each is
        // normally positive. The account tests further down do not depend on this condition, and
        // one row may feed both a movement and the balance.
        if (monetary(row)) {
            // Received from the federal budget, and the past years' balances returned to it.
            if (group == u"202") add(row, chapter, code, {{AmountColumn(u"c60"), row[credit] - row[debit]}});
            if (group == u"119") add(row, chapter, code, {{AmountColumn(u"c90"), row[debit] - row[credit]}});
        }
        // The balance at the start of the year: what the budget has received on the transfers of its article,
        if (account.contains(u"20551000")) {
            // The last three characters become 151, so that the balance falls on the code of the
            // transfer itself: "05020225555020000561" goes under "00020225555020000151".
            add(row, chapter, u"000"_s + slice(row[col::kod], 4, 14) + u"151"_s,
                {{AmountColumn(u"c50"), row[credit] - row[debit]}});
        }
        // and what it is to return.
        if (account.contains(u"20551660") || account.contains(u"20551560"))
            add(row, chapter, code, {{AmountColumn(u"c50"), row[debit] - row[credit]}});
    }
    Columns summed;
    for (const ComparedPair& pair : transfer_pairs) summed.insert(summed.end(), {pair.first, pair.second});
    Table result = rows.sum_by({col::org_id, col::ved, col::kod}, summed);
    // Tested on the sums, not on single rows: a code found only in 0503125 goes, and so does one
    // whose amounts of 0503324 cancel out.
    result.erase_if([](ConstRow row) { return row[col::c[5]] == 0 && row[col::c[6]] == 0 && row[col::c[9]] == 0; });
    // Added after the summing, since deviations are taken from the summed pairs.
    for (const ComparedPair& pair : transfer_pairs) result.add_column(amount_field(pair.deviation));
    result.add_column(integer_field(exceeds));
    result.add_column(logical_field(col::calc_mark));  // the check has no total row
    for (Row row : result) {
        bool above = false;
        for (const ComparedPair& pair : transfer_pairs) {
            row[pair.deviation] = row[pair.first] - row[pair.second];
            // One pair is enough, and only an excess counts: 100 against 90 sets the mark, 90
            // against 100 leaves a deviation of -10 without it.
            above = above || row[pair.first] > row[pair.second];
        }
        row[exceeds] = above ? 1 : 0;
        row[col::calc_mark] = false;
    }
    // In the summary the organisation is 0 on every row and tells nothing, so its column is
    // dropped.
    return by_organisation ? result : result.without({col::org_id});
}

}  // namespace

Table transfers_by_organisation(const Context& context, const ReferenceScope& scope) {
    return compared(context, scope, true);
}

Table transfers_summary(const Context& context, const ReferenceScope& scope) {
    return compared(context, scope, false);
}

// The organisation is not part of the key: rows of two organisations with the same chapter and
// code share it.
QString transfers_key(ConstRow row) {
    return row[col::ved].trimmed() + row[col::kod].trimmed();
}

}  // namespace zelmina
