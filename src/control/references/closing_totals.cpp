/*
 * Builds the check of certificate 0503110 against itself in two steps. closing_totals() picks the
 * table to read from the organisation type and the choice of organisations, spreads its rows over
 * sections 1 to 3 and lays out the sums with their totals; with_closing_rules() then tests the
 * rows of that table, totals included. Both work on the same eight amounts, c2 to c9. Sums are
 * taken from detail rows alone, and the order in which rows are appended is the order of the
 * result.
 */
#include "control/references/closing_totals.h"

#include <QHash>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace reference_col;

const std::array<AmountColumn, 8> amounts{col::c[2], col::c[3], col::c[4], col::c[5],
                                          col::c[6], col::c[7], col::c[8], col::c[9]};
// The same columns as `amounts`, in the form that the table functions take. It must stay between
// `amounts` and `any_amount`, since these constants are initialised in the order written.
const Columns summed(amounts.begin(), amounts.end());
const QString section_total = u"Итого"_s, grand_total = u"Всего"_s;
constexpr IntColumn source{u"source"};  // rows of the financial body's own certificate stay apart

const RowTest any_amount = holds_amounts(summed);

// The sections in which each КОСГУ takes part, as the digits of its `rasdel`.
QHash<QString, QString> sections_of_kosgu(const YearFolder& folder) {
    const Table classifier = read_if_present(folder, u"tspgs");
    // With no sections known, closing_totals() would drop every row and return an empty check, so
    // an empty classifier stops it here.
    if (classifier.empty()) throw Error(u"Справочник КОСГУ (tspgs) пуст: разделы ф.0503110 не определить."_s);
    QHash<QString, QString> sections;
    for (ConstRow row : classifier) {
        const QString kosgu = row[TextColumn(u"st")].trimmed();
        // The first row of a code wins. A `rasdel` of 12 is kept as "12": sections 1 and 2.
        if (!sections.contains(kosgu)) sections.insert(kosgu, QString::number(row[col::rasdel]));
    }
    return sections;
}

// The certificates of the organisations in scope: the consolidated budget's, their own, or as each keeps it.
Table certificates(const Context& context, const ReferenceSituation& situation, const ReferenceScope& scope,
                   bool by_organisation) {
    const YearFolder& folder = context.folder();
    const Selection rows = scope.rows();
    const auto in_groups = [&] {
        return closing_rows(context, rows, u"klik_110", u"kgr_110", [](ConstRow) { return true; });
    };
    const OrganisationType type = situation.type;
    if (by_organisation)
        return type > OrganisationType::financial_body ? read_if_present(folder, u"k_110", rows) : in_groups();
    const QString chosen = scope.alone() ? scope.organisations().front().inn.trimmed() : QString();
    // Several organisations, or a blank INN, leave `chosen` empty, and that never counts as the
    // budget, even where the budget's code is blank too.
    const bool budget = !chosen.isEmpty() && chosen == situation.budget_code;
    const bool financial_body = type == OrganisationType::financial_body;
    Table result;
    // For a financial body with the budget chosen, `budget_kind` decides: 1 reads kkon_110, above
    // 1 reads k_110, anything else goes to the groups. For the types above it the budget's code is
    // tested first, so it reads kkon_110 even when it is 8 characters long.
    if (budget && (type > OrganisationType::financial_body || (financial_body && situation.budget_kind == 1))) {
        result = read_if_present(folder, u"kkon_110", rows);
    } else if ((type > OrganisationType::financial_body && (chosen.size() == 8 || chosen.isEmpty())) ||
               (financial_body && situation.budget_kind > 1 && budget)) {
        result = read_if_present(folder, u"k_110", rows);
    } else {
        result = in_groups();
    }
    if (financial_body && !chosen.isEmpty() && chosen == situation.own_inn) {
        Table own = read_if_present(folder, u"kfo_110", rows);
        if (!own.empty()) {
            // The mark 1 keeps these rows from merging with equal accounts and codes of `result`
            // when closing_totals() sums by `source`.
            own.add_column(integer_field(source));
            own.fill(source, 1);
            result.add_column(integer_field(source));  // appending keeps only the columns that both have
            result.append(own);
        }
    }
    return result;
}

}  // namespace

Table closing_totals(const Context& context, const ReferenceSituation& situation, const ReferenceScope& scope,
                     bool by_organisation) {
    const QHash<QString, QString> sections = sections_of_kosgu(context.folder());
    Table taken{integer_field(col::org_id), integer_field(source), integer_field(col::rasdel), text_field(col::chet, 9),
                text_field(col::kod, 20)};
    for (const AmountColumn& column : amounts) taken.add_column(amount_field(column));
    for (ConstRow row : certificates(context, situation, scope, by_organisation)) {
        if (row[col::rasds] != 1 || row[col::calc_mark] || !any_amount(row)) continue;
        // The КОСГУ is characters 7 to 9 of the account: 140110121 gives 121. A code that the
        // classifier lacks drops the row.
        const auto of_kosgu = sections.constFind(slice(row[col::chet], 7, 3).trimmed());
        if (of_kosgu == sections.constEnd()) continue;
        // A row that names no section goes to every one that its КОСГУ takes part in.
        for (int section = 1; section <= 3; ++section) {
            const int own = row[col::rasdel];
            // With sections "12", a row of section 0 is added to both 1 and 2, its amounts
            // repeated in full; a row of section 2 goes to 2 alone, and one of section 3 to none.
            if ((own != section && own != 0) || !of_kosgu->contains(QChar(u'0' + section))) continue;
            // Organisation 0 for all rows makes them one group below. `source` is there only if an
            // own certificate was added, hence the default.
            Row added = taken.append({{col::org_id, by_organisation ? row[col::org_id] : 0},
                                      {source, row.get(source).value_or(0)},
                                      {col::rasdel, section},
                                      {col::chet, row[col::chet].trimmed()},
                                      {col::kod, row[col::kod].trimmed()}});
            for (const AmountColumn& column : amounts) added[column] = row[column];
        }
    }
    Table details = taken.sum_by({col::org_id, col::rasdel, col::chet, col::kod, source}, summed);
    details.add_column(logical_field(col::calc_mark));

    Table rows = details.structure();
    // `of` must hold at least one row, as its first gives the organisation; the groups passed
    // below do.
    const auto add_sum = [&](const Table& of, int section, const QString& account, const QString& code) {
        Row total = rows.append(
            {{col::org_id, of.front()[col::org_id]}, {col::rasdel, section}, {col::chet, account}, {col::kod, code}});
        total[col::calc_mark] = true;
        for (const AmountColumn& column : amounts) total[column] = of.sum(column);
    };
    for (const Table& organisation : details.group_by({col::org_id})) {
        for (const Table& section : organisation.group_by({col::rasdel})) {
            const int number = section.front()[col::rasdel];
            for (const Table& account : section.group_by({col::chet})) {
                add_sum(account, number, account.front()[col::chet], QString());
                rows.append(account.sorted_by({col::kod}));
            }
            add_sum(section, number, QString(), section_total);
        }
        // Section 9 lies outside 1 to 3, so the grand total's key, "9Всего", meets no section's.
        add_sum(organisation, 9, QString(), grand_total);
    }
    return rows.without({source});
}

Table with_closing_rules(Table totals) {
    totals.add_column(integer_field(failed_rules));
    for (Row row : totals) {
        // A blank account marks only the section and grand totals; an account's subtotal is tested
        // by rules 2 and 3 like its codes.
        const bool total = row[col::chet].isEmpty();
        const bool on_402 = slice(row[col::chet], 2, 3) == u"402";
        QString failed;
        // Each balance before the closing is closed by the entry on the other side,
        if (row[col::c[2]] != row[col::c[5]] || row[col::c[3]] != row[col::c[4]]) failed += u'1';
        // and reaches the financial result of the year (040100000), or of past years (040200000) on 402.
        if (!total && !on_402 && (row[col::c[2]] != row[col::c[6]] || row[col::c[3]] != row[col::c[7]])) failed += u'2';
        if (!total && on_402 && (row[col::c[2]] != row[col::c[8]] || row[col::c[3]] != row[col::c[9]])) failed += u'3';
        // A total mixes 402 accounts with others, so both results are added: 100 before closing
        // passes with 60 in c6 and 40 in c8.
        if (total &&
            (row[col::c[2]] != row[col::c[6]] + row[col::c[8]] || row[col::c[3]] != row[col::c[7]] + row[col::c[9]]))
            failed += u'4';
        // Digits are added in rising order, so failing rules 1 and 4 gives "14", stored as 14.
        row[failed_rules] = failed.isEmpty() ? 0 : failed.toInt();
    }
    return totals;
}

QString closing_totals_key(ConstRow row) {
    return QString::number(row[col::rasdel]) + row[col::chet].trimmed() + row[col::kod].trimmed();
}

}  // namespace zelmina
