/*
 * Sets the debts of 0503169 at the start of this year beside those at the end of last December.
 * rows_of_both_years() brings both years' detail rows to one shape of account and code and to this
 * year's organisations, each row filling only its own year's three amounts. The two public
 * comparisons sum those rows, one over all organisations with subtotals and a grand total, the
 * other for a single key by organisation. debt_key() ties them together: the second keeps the
 * detail rows whose key equals the one it is given.
 */
#include "control/references/debts_by_code.h"

#include <QHash>
#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace reference_col;
using debt_col::dk, debt_col::kodbk, debt_col::rasdeln, debt_col::rasdell;

// The two lists match by position, c2 with c9, c3 with c10 and c4 with c11, which are also the
// pairs that add_differences() compares.
const Columns this_years{debt_col::c2, debt_col::c3, debt_col::c4};
const Columns last_years{debt_col::c9, debt_col::c10, debt_col::c11};
const Columns amounts = this_years + last_years;

struct Schemes {
    bool keeps_administrator_last, keeps_administrator_this;
    // Indexed by section less one.
    std::array<int, 3> significant;  // of the codes of income, expenses and sources: the shorter of both years'
};

// Both arguments are tables of the same type, so swapping them would compile and exchange the two
// years' administrator options.
Schemes schemes_of(const Table& last, const Table& current) {
    Schemes schemes{option_of(last, scheme_col::voc_adm), option_of(current, scheme_col::voc_adm), {}};
    const auto length = [](const Table& scheme, int section) {
        return scheme
            .first(scheme_col::kol_zn, [&](ConstRow row) { return row[rasdeln] == 1 && row[col::rasdel] == section; })
            .value_or(0);
    };
    // Codes can be compared only as far as both years detail them: lengths 17 and 20 give 17. A
    // section that either scheme lacks gives 0.
    for (int section = 1; section <= 3; ++section)
        schemes.significant[section - 1] = std::min(length(last, section), length(current, section));
    return schemes;
}

// The organisations of both years: this year's of the scope, and last year's of the same INNs.
struct BothYears {
    std::vector<int> this_year, last_year;
    QHash<int, int> as_this_years;  // last year's id -> this year's organisation of the same INN and kind
};

BothYears organisations_of(const Context& context, const YearFolder& last, const ReferenceScope& scope) {
    const QString budget = SupportKinds(context.folder()).b_plat_mark();
    const Organisations directory(context.folder());
    BothYears found{.this_year = scope.ids()};
    QSet<QString> inns;
    // One organisation chosen gives its INN whatever its kind; of several, only those of the
    // budget's kind give theirs.
    for (const Organisation& one : scope.organisations()) {
        if (scope.alone() || one.plat_mark.trimmed() == budget) inns.insert(one.inn.trimmed());
    }
    for (const Organisation& one : Organisations(last).all()) {
        // The kind is tested the other way round here: with one organisation chosen, only last
        // year's of the budget's kind is taken, while with several every kind under the INNs found
        // is.
        if (!inns.contains(one.inn.trimmed()) || (scope.alone() && one.plat_mark.trimmed() != budget)) continue;
        found.last_year.push_back(one.id);
        if (const Organisation* now = directory.find(one.inn.trimmed(), one.plat_mark.trimmed()))
            found.as_this_years.insert(one.id, now->id);
    }
    return found;
}

// The detail rows of both years, each under this year's id of its organisation; 0 where last year's has none.
Table rows_of_both_years(const Context& context, const ReferenceScope& scope) {
    const YearFolder& last =
        last_years_folder(context, u"В Сервисе не установлен путь к базе данныx прошлого года"_s, u" "_s);
    const BothYears organisations = organisations_of(context, last, scope);
    const Schemes schemes =
        schemes_of(read_if_present(last, u"templ69"), read_if_present(context.folder(), u"templ69"));
    const QSet<QString> accounts = accounts_of_0503169(context);

    // The debt table holds the account in `kod` and the budget code in `kodbk`; here they become
    // `chet` and `kod`.
    Table rows{integer_field(col::org_id), text_field(dk, 1),        integer_field(col::rasdel),
               text_field(col::chet, 50),  text_field(col::kod, 50), text_field(sort_account, 9)};
    for (const ColumnName& column : amounts) rows.add_column(amount_field(column));
    rows.add_column(logical_field(col::calc_mark));
    const auto add = [&](ConstRow debt, int org_id, bool keeps_administrator, const Columns& from,
                         const Columns& into) {
        const int section = debt[rasdell];
        // Each year follows its own scheme: where the administrator is not kept, a code that
        // begins with 182 begins with 000 instead. A section outside 1 to 3 has no length in the
        // array and passes 0.
        const QString code =
            debt_code_as_compared((keeps_administrator ? debt[kodbk].left(3) : u"000"_s) + debt[kodbk].mid(3), section,
                                  true, section >= 1 && section <= 3 ? schemes.significant[section - 1] : 0);
        const QString account = account_part::under_no_kind(debt[col::kod]);
        Row row = rows.append({{col::org_id, org_id},
                               {dk, debt[dk].trimmed()},
                               {col::rasdel, section},
                               {col::chet, account},
                               {col::kod, code},
                               {sort_account, account}});
        for (std::size_t at = 0; at < from.size(); ++at) row.set(into[at], debt.value(from[at]));
    };
    const auto counts = [&](ConstRow debt) {
        // Characters 2 to 6 of the account, the same part that accounts_of_0503169() collects.
        // Marked totals are left out because the sums are made anew.
        return !debt[col::calc_mark] && debt[rasdeln] == 1 && accounts.contains(slice(debt[col::kod], 2, 5));
    };
    for (ConstRow debt : read_if_present(last, u"g_169", {.organisations = organisations.last_year, .month = 12})) {
        if (counts(debt))
            add(debt, organisations.as_this_years.value(debt[col::org_id]), schemes.keeps_administrator_last,
                last_years, last_years);
    }
    for (ConstRow debt : read_if_present(context.folder(), u"g_169", scope.rows())) {
        // Accounts with 401 in characters 2 to 4 are left out of this year's side only.
        if (counts(debt) && slice(debt[col::kod], 2, 3) != u"401")
            add(debt, debt[col::org_id], schemes.keeps_administrator_this, this_years, this_years);
    }
    // A row stays if any of its six amounts is not zero. The test comes before summing, so rows
    // that cancel out can still leave a zero sum.
    rows.erase_if([](ConstRow row) {
        return std::ranges::all_of(amounts,
                                   [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
    });
    return rows;
}

// The difference columns must already be there, from with_differences(). For -100 at the start and
// 100 at the end, the sizes differ by 0 and the signed amounts by -200.
void add_differences(Table& rows, bool of_sizes) {
    for (Row row : rows) {
        for (const auto& [deviation, start, end] : {std::tuple{otkl, debt_col::c2, debt_col::c9},
                                                    {otkl1, debt_col::c3, debt_col::c10},
                                                    {otkl2, debt_col::c4, debt_col::c11}}) {
            row[deviation] = of_sizes ? abs(row[start]) - abs(row[end]) : row[start] - row[end];
        }
    }
}

Table with_differences(Table rows) {
    for (const AmountColumn& column : {otkl, otkl1, otkl2}) rows.add_column(amount_field(column));
    return rows;
}

}  // namespace

Table debts_against_last_year(const Context& context, const ReferenceScope& scope) {
    const Table rows = rows_of_both_years(context, scope);
    Table result =
        with_differences(rows.sum_by({dk, col::rasdel, col::chet, col::kod}, amounts).without({col::org_id}));
    // Subtotals are summed from the detail rows, across all codes of an account.
    Table accounts = rows.sum_by({dk, col::rasdel, col::chet}, amounts);
    for (Row account : accounts) {
        Row row = result.append(account);
        row[col::kod] = u"Итого по коду счета: "_s + account[col::chet];
        // The ending 999 puts the subtotal below its codes: 130211000 sorts as 130211999. Accounts
        // that share the first six characters have their subtotals together after all their codes.
        row[sort_account] = account[col::chet].left(6) + u"999"_s;
        row[col::calc_mark] = true;
    }
    // The kind and section given here only serve the sort, placing the line after the creditors'
    // accounts of section 2.
    Row total = result.append({{dk, creditors.toString()},
                               {col::rasdel, 2},
                               {col::chet, u"ВСЕГО"_s},
                               {sort_account, u"999999999"_s},
                               {col::calc_mark, true}});
    // Summed from `rows`, since `result` already holds the subtotals and would count each debt
    // twice.
    for (const ColumnName& column : amounts) total.set(column, rows.sum(column));
    // Runs once the totals are in, because differences of sizes do not add up: codes of 50 and -50
    // against zeros differ by 50 each, their subtotal by 0.
    add_differences(result, true);
    result = result.sorted_by({dk, col::rasdel, sort_account, col::kod});
    // Cleared only after sorting, which needed both values. The line's debt_key() is then just
    // "ВСЕГО".
    for (Row row : result) {
        if (row[col::chet] != u"ВСЕГО") continue;
        row[dk] = QString();
        row[col::rasdel] = 0;
    }
    return result;
}

Table debts_against_last_year_by_organisation(const Context& context, const ReferenceScope& scope, const QString& key) {
    // Only detail rows are searched, so the key of a subtotal or of "ВСЕГО" finds none and gives
    // an empty table.
    const Table rows = rows_of_both_years(context, scope).filter([&](ConstRow row) { return debt_key(row) == key; });
    Table result = with_differences(rows.sum_by({col::org_id, dk, col::rasdel, col::chet, col::kod}, amounts));
    add_differences(result, false);
    result.add_column(text_field(col::org_name, 254));
    const Organisations directory(context.folder());
    for (Row row : result) {
        if (const Organisation* one = directory.find(row[col::org_id])) row[col::org_name] = one->org_name.trimmed();
    }
    return result;
}

QSet<QString> accounts_of_0503169(const Context& context) {
    QSet<QString> accounts;
    for (ConstRow account : read_if_present(context.folder(), u"pbchet", {.remembered = true})) {
        if (account.get(FlagColumn(u"show_flag2")).value_or(false)) accounts.insert(slice(account[col::chet], 2, 5));
    }
    // An empty set would filter out every debt and look like a year without any, so it is an
    // error.
    if (accounts.isEmpty()) throw Error(u"В плане счетов нет счетов, отмеченных для ф.0503169."_s);
    return accounts;
}

// Section 0 adds no digit. Both the filter by organisation and the keys handed to it depend on
// this order of parts.
QString debt_key(ConstRow row) {
    const int section = row[col::rasdel];
    return row[dk].trimmed() + (section ? QString::number(section) : QString()) + row[col::chet].trimmed() +
           row[col::kod].trimmed();
}

}  // namespace zelmina
