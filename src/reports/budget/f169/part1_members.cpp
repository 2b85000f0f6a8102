// 0503169 part 1 of the consolidating organisation: the members' saved forms of its side and kind of support, less
// the settlements between them that they report on 0503125.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "reports/budget/f169/part1.h"
#include "storage/year_folder.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;
using namespace settlement_col;
using account_part::synthetic;

// Builds part 1 of a consolidating organisation from its members' saved rows. from_members()
// filters and sums those rows, has keep_admitted() drop accounts foreign to the side, and sets
// aside the rows without a budget code. The others are merged with the negative rows of
// exclusions() under one key, and the corrections are then added to the debts. Both the members'
// rows and the settlements pass only if their synthetic account is flagged in `pbchet`; an account
// without a flag value counts as not shown.
QSet<QString> shown_synthetics(const YearFolder& folder) {
    QSet<QString> shown;
    for (ConstRow account : folder.read(u"pbchet")) {
        if (account.get(FlagColumn(u"show_flag2")).value_or(false))
            shown.insert(synthetic(account[col::chet].trimmed()));
    }
    return shown;
}

}  // namespace

// An empty result means that codes keep their own administrator: either flag is unset or `kppp` is
// blank. Otherwise the code is exactly three characters, padded or cut: "21" gives "021", "12345"
// gives "123".
QString chief_administrator_code(const Table& scheme, const QString& kppp) {
    const bool replaces =
        scheme.first(scheme_col::voc_adm).value_or(false) && scheme.first(scheme_col::voc_adm1).value_or(false);
    return replaces && !kppp.trimmed().isEmpty() ? kppp.trimmed().rightJustified(3, u'0', true) : QString();
}

Calculation f_1691::from_members() {
    const QSet<QString> shown = shown_synthetics(folder());
    Table rows = members_rows().filter([&](ConstRow row) { return shown.contains(synthetic(row[col::kod])); });
    rows = rows.sum_by({dk, col::kod, kodbk, rasdell, col::rasdel}, debt_amounts);
    for (Row row : rows) {
        for (const ColumnName& column : debt_exclusions) row[AmountColumn(column)] = 0;
        row[col::org_id] = org_id();
        row[col::month_n] = month();
    }
    // Runs before the split below, so that a refused account is also kept out of the rows without
    // a code.
    keep_admitted(rows, u"В расчет отчета не будут включены счета, недопустимые для ");

    const auto is_coded = [](ConstRow row) { return !row[kodbk].trimmed().isEmpty(); };
    // Rows without a code survive only with a nonzero c12, c13 or c14. They bypass the code
    // handling and rejoin at the end.
    const Table last_year_only = rows.filter([&](ConstRow row) {
        return !is_coded(row) && (!row[c12].is_zero() || !row[c13].is_zero() || !row[c14].is_zero());
    });
    rows = rows.filter(is_coded);

    const Table scheme_part = part_lines(scheme(), 1);
    const DebtCodes codes = DebtCodes::of(scheme_part, scheme().first(scheme_col::voc_adm).value_or(false));
    const Table dohod = folder().read(u"dohod");
    codes.prepare(rows, dohod);
    Table excluded = exclusions();
    if (!excluded.empty()) {
        // The exclusions need the same preparation as the debts, or their keys would not meet in
        // the sum.
        codes.prepare(excluded, dohod);
        rows.append(excluded);
    }
    const Columns key{dk, col::kod, kodbk, rasdell, col::rasdel};
    rows = rows.sum_by(key, debt_amounts + debt_exclusions);
    codes.shape(rows);
    // Summed again because shaping can leave several rows with the same key.
    rows = rows.sum_by(key, debt_amounts + debt_exclusions);
    // Corrections are added because exclusions() stores them with their sign: 100 in c55 and -30
    // in ckor55 leave 70.
    for (Row row : rows) {
        row[c55] += row[ckor55];
        row[c5] += row[ckor5];
        row[c6] += row[ckor6];
        row[c77] += row[ckor77];
        row[c7] += row[ckor7];
        row[c8] += row[ckor8];
    }
    rows.append(last_year_only);
    rows.fill(rasdeln, 1);
    rows.fill(col::str_num, 1);
    return Calculation::of(own_form(rows));
}

// The settlements between the members, from their 0503125 as `z_169` of its scheme maps them, as rows of this form
// with the amounts to take off the increase and the decrease.
Table f_1691::exclusions() const {
    const Table settlements =
        mapped_settlements(context(), organisation(), month(),
                           {.mapping = z_169, .left_out_by = i169, .needs_voc_kons = true, .own_chapter = true});
    Table excluded = creport::rows().structure();
    if (settlements.empty()) return excluded;

    const QSet<QString> shown = shown_synthetics(folder());
    for (const Table& group : settlements.group_by({col::chet, korrch, col::kod})) {
        Table sums = group.sum_by({col::chet, korrch, col::kod}, {debit, credit});
        net_settlements(sums);
        const ConstRow sum = sums.front();
        const int sign = ExclusionMapping::of(group.front()).sign;
        // Both accounts of a settlement get the same amounts; the rows of the other side are
        // erased further down.
        for (const QString& account : {sum[col::chet].trimmed(), sum[korrch].trimmed()}) {
            if (!shown.contains(synthetic(account))) continue;
            const Row row = excluded.append();
            row[col::kod] = chart_digit + synthetic(account) + "000";
            // In a settlement `kod` holds the budget code, while in a row of this form it holds
            // the account.
            row[kodbk] = sum[col::kod];
            row[dk] = (one_of(account_class(account), u"3", u"4") ? creditors : debtors).toString();
            // With a sign of 1 a debit of 50 becomes -50; with -1 it becomes 50.
            row[ckor55] = -(sum[debit] * sign);
            row[ckor77] = -(sum[credit] * sign);
        }
    }
    excluded = excluded.sum_by({col::kod, kodbk, dk}, debt_exclusions);

    QSet<QString> incomes, sources;
    for (ConstRow code : folder().read(u"dohod").filter(is_detail)) incomes.insert(classification_of(code[col::kod]));
    for (ConstRow code : folder().read(u"ist_fin").filter(is_detail)) sources.insert(classification_of(code[col::kod]));
    const QString side = side_of(*this);
    excluded.erase_if([&](ConstRow row) { return row[dk] != side; });
    for (Row row : excluded) {
        const QString classification = classification_of(row[kodbk]);
        // Incomes are tested first, so a classification found in both dictionaries gets section 1;
        // one found in neither gets 2.
        row[rasdell] = incomes.contains(classification) ? 1 : sources.contains(classification) ? 3 : 2;
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[rasdeln] = 1;
    }
    return excluded;
}

// Leaves out, and lists to the user, the rows of accounts that the side does not admit.
void f_1691::keep_admitted(Table& rows, QStringView said_first) {
    const DebtSide side = DebtSide::of(side_of(*this), folder().read(u"templ30"));
    // The call both removes the rows and returns what it refused, so the message appears only when
    // something was dropped.
    const QStringList refused = drop_inadmissible(rows, DebtAccounts::of(folder(), side, vbd()), vbd(), debt_amounts);
    if (!refused.isEmpty()) {
        tell({said_first.toString() + side.word + " задолженности: " + refused.join(u','), "Внимание!", Icon::warning});
    }
}

}  // namespace zelmina::f169
