/*
 * Puts the two forms side by side as rows of account, budget code and two amounts, then sums and
 * subtracts them. The accounts to compare are settled first, from the scheme of 0503125 and the
 * chart of accounts, and both reading loops filter by that one set. Each loop feeds a shared
 * helper that fills its own amount column and brings the budget code to a common shape, so that
 * rows of the two forms meet when they are summed by account and code. Deviations and the total
 * are worked out only after that summing.
 */
#include "control/references/settlements_debts.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/debt_terms.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"

namespace zelmina {
namespace {

using namespace reference_col;
using debt_col::dk, debt_col::kodbk, debt_col::rasdeln, debt_col::rasdell;

constexpr FlagColumn enters_169{u"show_flag2"};

// An account without its digit of the kind of support, by which the two forms and the chart meet.
QString without_kind(QStringView account) {
    // Drops the first character: "120551000" gives "20551000".
    return account.trimmed().mid(1).toString();
}

// The accounts of 0503125 that 0503169 reports too, each without its digit.
QSet<QString> compared_accounts(const Table& scheme, const Table& chart, int month) {
    QSet<QString> of_169;
    for (ConstRow account : chart) {
        if (!account.get(enters_169).value_or(false)) continue;
        // For December, accounts with 30404 are kept out of the set, so neither form's rows on
        // them are read.
        if (month == 12 && account[col::chet].contains(u"30404")) continue;
        of_169.insert(slice(account[col::chet], 2, 8));
    }
    QSet<QString> accounts;
    for (ConstRow account : scheme) {
        if (of_169.contains(slice(account[col::chet], 2, 8))) accounts.insert(without_kind(account[col::chet]));
    }
    return accounts;
}

// Built once per run and applied to the codes of both forms; a code shaped differently on each
// side would show as two deviations.
struct CodeShape {
    bool keeps_administrator;
    std::array<int, 3> significant;  // characters after the administrator, for income, expenses and sources
};

// A section outside 1 to 3, such as the 0 given for an account with no scheme line, has no entry
// in the array and must not index it.
QString normalised(const QString& code, int section, const CodeShape& shape) {
    const int significant = section >= 1 && section <= 3 ? shape.significant[section - 1] : 0;
    return debt_code_as_compared(code, section, shape.keeps_administrator, significant);
}

}  // namespace

Table settlements_against_debts(const Context& context, const ReferenceScope& scope) {
    const YearFolder& folder = context.folder();
    const Table scheme_125 = read_if_present(folder, u"templ25");
    const Table scheme_169 = read_if_present(folder, u"templ69");
    const Table chart = read_if_present(folder, u"pbchet", {.remembered = true});
    const QSet<QString> accounts = compared_accounts(scheme_125, chart, scope.month());
    // With an empty set both loops would skip every row, and the lone total of zeros would look
    // like full agreement.
    if (accounts.isEmpty()) {
        throw Error(
            u"Нет счетов для сравнения: в схеме ф.0503125 нет счетов, которые план счетов относит к "
            u"ф.0503169."_s);
    }

    // The administrator stays in the codes only if both schemes have the option set; otherwise it
    // becomes "000" on both sides.
    CodeShape shape{
        .keeps_administrator = option_of(scheme_125, scheme_col::voc_adm) && option_of(scheme_169, scheme_col::voc_adm),
        .significant = {}};
    for (int section = 1; section <= 3; ++section) {
        // Taken from the first line of part 1 for the section; a section without one gets 0.
        shape.significant[section - 1] =
            scheme_169
                .first(scheme_col::kol_zn,
                       [&](ConstRow row) { return row[rasdeln] == 1 && row[col::rasdel] == section; })
                .value_or(0);
    }

    Table rows{text_field(col::chet, 9), text_field(col::kod, 20), amount_field(of_125), amount_field(of_169),
               amount_field(otkl)};
    const auto add = [&](QStringView account, const QString& code, int section, Decimal first, Decimal second) {
        if (first == 0 && second == 0) return;
        rows.append({{col::chet, account_part::under_no_kind(account)},
                     {col::kod, normalised(code, section, shape)},
                     {of_125, first},
                     {of_169, second}});
    };
    const auto compared = [&](QStringView account) { return accounts.contains(without_kind(account)); };

    // The scheme line of the full account gives the section and the sign. Debit 30 and credit 100
    // give 70 on a line with a credit side, and -70 on any other.
    for (ConstRow row : read_if_present(folder, u"m_125", scope.rows())) {
        if (row[col::calc_mark] || !compared(row[settlement_col::f_chet])) continue;
        const QString account = row[settlement_col::f_chet].trimmed();
        const auto line = scheme_125.find([&](ConstRow of) { return of[col::chet].trimmed() == account; });
        const bool credit_side = line && line->get(settlement_col::has_credit).value_or(false);
        const Decimal debit = row[settlement_col::debit], credit = row[settlement_col::credit];
        add(account, row[col::kod], line ? (*line)[col::rasdel] : 0, credit_side ? credit - debit : debit - credit, 0);
    }
    for (ConstRow row : read_if_present(folder, u"g_169", scope.rows())) {
        if (row[col::calc_mark] || row[rasdeln] != 1 || !compared(row[col::kod])) continue;
        const QString account = row[col::kod].trimmed();
        const QChar side = account.size() > 1 ? account[1] : QChar();
        // The account's second character tells its natural side: 3 goes with credit, 2 with debit.
        // A debt on the opposite side is negated, so 50 under "д" on an account with 3 enters as
        // -50.
        const bool own_side = (side == u'3' && row[dk] == u"к") || (side == u'2' && row[dk] == u"д");
        add(account, row[kodbk], row[rasdell], 0, own_side ? row[debt_col::c9] : -row[debt_col::c9]);
    }

    Table result = rows.sum_by({col::chet, col::kod}, {of_125, of_169}).sorted_by({col::chet, col::kod});
    for (Row row : result) row[otkl] = row[of_125] - row[of_169];
    const Decimal first = result.sum(of_125), second = result.sum(of_169);
    // The total is no part of a sum of its column in the grid.
    result.add_column(logical_field(col::calc_mark));
    // Appended after the sort, so that it stays last, and after both sums are taken, so that it is
    // not counted in them.
    result.append({{col::chet, QString()},
                   {col::kod, u"Всего"_s},
                   {of_125, first},
                   {of_169, second},
                   {otkl, first - second},
                   {col::calc_mark, true}});
    return result;
}

}  // namespace zelmina
