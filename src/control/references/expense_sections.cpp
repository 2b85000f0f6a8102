#include "control/references/expense_sections.h"

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "control/references/institution_rows.h"

namespace zelmina {
namespace {

using namespace reference_col;

constexpr int expenses = 2, sources = 3;
const QString total = u"ИТОГО"_s;

QString section_and_kind(QStringView section, QStringView kind) {
    return section.trimmed().toString() + u' ' + kind.trimmed().toString();
}

// The rows of the scope in the shown month; the institutions' every kind but the budget's, by their INNs, since
// 0503723 holds them all.
Selection rows_of(const Context& context, const ReferenceRun& run, SectionForms forms) {
    const ReferenceScope scope = run.in_shown_month();
    // Of several organisations, those that make both the execution report and 0503123: the budgets of settlements
    // whose cash the financial body keeps report 0503117, whose administrators' 0503127 are not kept here.
    if (forms == SectionForms::of_117) return scope.making_each_of(context.folder(), {u"mras_117", u"m2_123"}).rows();
    if (forms == SectionForms::of_127) return scope.making_each_of(context.folder(), {u"kras_127", u"m2_123"}).rows();
    return {.organisations = rows_of_institutions(context, scope, false), .month = scope.month()};
}

// Joins both sides by section and code, closes each section with its total and leaves out what holds nothing.
Table by_section(Table rows, const Columns& amounts) {
    rows = rows.sum_by({col::rasdel, sections_code}, amounts);
    rows.erase_if([&](ConstRow row) {
        return std::ranges::all_of(amounts,
                                   [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
    });
    Table totals = rows.sum_by({col::rasdel}, amounts);
    // A section whose amounts cancel has nothing to show on its total either.
    totals.erase_if([&](ConstRow row) {
        return std::ranges::all_of(amounts,
                                   [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
    });
    totals.fill(sections_code, total);
    totals.fill(col::calc_mark, true);
    rows.append(totals);
    // Codes before their section's total, which no code of digits reaches.
    return rows.sorted_by([](ConstRow row) { return Key{row[col::rasdel], row[col::calc_mark], row[sections_code]}; });
}

}  // namespace

SectionForms section_forms(const ReferenceSituation& situation) {
    if (!situation.of_budget_kind()) return SectionForms::of_737;
    return situation.at_budget_level() && !situation.consolidated_node ? SectionForms::of_117 : SectionForms::of_127;
}

std::pair<QString, QString> section_form_numbers(SectionForms forms) {
    switch (forms) {
        case SectionForms::of_117: return {u"117"_s, u"123"_s};
        case SectionForms::of_737: return {u"737"_s, u"723"_s};
        default: return {u"127"_s, u"123"_s};
    }
}

bool compares_consolidated(const ReferenceSituation& situation, const ReferenceScope& scope) {
    return situation.of_budget_kind() && situation.above_institutions() && scope.alone() &&
           scope.organisations().front().inn.trimmed() == situation.budget_code;
}

Table expense_sections(const Context& context, const ReferenceRun& run, SectionForms forms) {
    const YearFolder& folder = context.folder();
    const Selection selection = rows_of(context, run, forms);
    Table rows{integer_field(col::rasdel), text_field(sections_code, 8), amount_field(of_first),
               amount_field(of_second),    amount_field(otkl),           logical_field(col::calc_mark)};
    const auto add = [&](int section, const QString& code, const AmountColumn& side, Decimal amount) {
        rows.append({{col::rasdel, section}, {sections_code, code}, {side, amount}});
    };

    if (forms == SectionForms::of_737) {
        for (ConstRow row : read_if_present(folder, u"k_737", selection)) {
            if (!row[col::calc_mark] && row[col::rasdel] == expenses)
                add(expenses, row[col::str_kod].trimmed(), of_first, row[col::c[9]]);
        }
        const Selection once{
            .organisations = once_per_institution(context, *selection.organisations, {u"k2_723"_s}, *selection.month),
            .month = selection.month};
        // Financial assets are bought under kind 000, which is no expense: 0503737 holds them among its sources.
        for (ConstRow row : read_if_present(folder, u"k2_723", once)) {
            if (!row[col::calc_mark] && row[col::str_num] == 900 && !is_financial_asset_kind(row[col::vid]))
                add(expenses, row[col::vid].trimmed(), of_second, row[col::c[7]]);
        }
    } else {
        for (ConstRow row :
             read_if_present(folder, forms == SectionForms::of_117 ? u"mras_117" : u"kras_127", selection)) {
            if (!row[col::calc_mark])
                add(expenses, section_and_kind(row[col::rasd], row[col::vid]), of_first, row[col::fact]);
        }
        for (ConstRow row : read_if_present(folder, u"m2_123", selection)) {
            if (!row[col::calc_mark] && row[TextColumn(u"str_voc")].trimmed() == u"900")
                add(expenses, section_and_kind(row[col::rasd], row[col::vid]), of_second, row[col::c[5]]);
        }
        const Table cash_flows = read_if_present(folder, u"m_123", selection);
        if (forms == SectionForms::of_117) {
            // The changes of the balances of funds: the sources 510 and 610 against lines 501 and 502.
            for (ConstRow row : read_if_present(folder, u"mist_117", selection)) {
                const QString kind = row[col::kod].trimmed().right(3);
                if (!row[col::calc_mark] && (kind == u"510" || kind == u"610"))
                    add(sources, kind, of_first, row[col::fact]);
            }
            // Lines 501 and 502 move all the cash, the funds in temporary disposal too (lines 441 and 442), which
            // are no budget's and which no execution report of a budget holds: they are taken off.
            for (ConstRow row : cash_flows) {
                if (row[col::calc_mark]) continue;
                const int line = row[col::str_num];
                if (line == 501 || line == 502) add(sources, row[col::str_kod].left(3), of_second, row[col::c[4]]);
                if (line == 441 || line == 442) add(sources, row[col::str_kod].left(3), of_second, -row[col::c[4]]);
            }
        }
    }
    // Line 342 of 0503123 stands among the expenses under its code of КОСГУ, on the second form's side alone: no
    // section and kind of expense is such a code, so what it paid out shows whole as a deviation of its own.
    for (ConstRow row : read_if_present(folder, u"m_123", selection)) {
        if (!row[col::calc_mark] && row[col::str_num] == 342)
            add(expenses, row[col::str_kod].left(3), of_second, row[col::c[4]]);
    }
    Table result = by_section(std::move(rows), {of_first, of_second});
    for (Row row : result) row[otkl] = row[of_second] - row[of_first];
    return result;
}

Table consolidated_expense_sections(const Context& context, const ReferenceRun& run) {
    const ReferenceScope scope = run.in_shown_month();
    const YearFolder& folder = context.folder();
    Table rows{integer_field(col::rasdel), text_field(sections_code, 8), logical_field(col::calc_mark)};
    Columns amounts;
    for (const auto& columns : {of_317, of_323, of_317_323}) {
        for (const AmountColumn& column : columns) {
            rows.add_column(amount_field(column));
            amounts.push_back(column);
        }
    }
    if (!scope.alone()) return rows;
    const Selection selection = scope.rows();
    const auto add = [&](int section, const QString& code, ConstRow from, const auto& read, const auto& into,
                         bool taken_off = false) {
        Row row = rows.append({{col::rasdel, section}, {sections_code, code}});
        for (std::size_t level = 0; level < into.size(); ++level) {
            const Decimal amount = from[read[level]];
            row[into[level]] = taken_off ? -amount : amount;
        }
    };
    for (ConstRow row : read_if_present(folder, u"kras_317", selection)) {
        if (!row[col::calc_mark])
            add(expenses, section_and_kind(slice(row[col::kod], 4, 4), slice(row[col::kod], 18, 3)), row, of_317,
                of_317);
    }
    for (ConstRow row : read_if_present(folder, u"kist_317", selection)) {
        const QString kind = slice(row[col::kod], 18, 3);
        if (!row[col::calc_mark] && (kind == u"510" || kind == u"610")) add(sources, kind, row, of_317, of_317);
    }
    for (ConstRow row : read_if_present(folder, u"k2_323", selection)) {
        if (!row[col::calc_mark] && row[TextColumn(u"str_voc")].trimmed() == u"900")
            add(expenses, section_and_kind(row[col::rasd], row[col::vid]), row, of_323, of_323);
    }
    // The lines of the balances of funds hold the consolidated budget and its levels one column to the left of the
    // analytics; the column beside the consolidated one is what was excluded from it.
    constexpr std::array of_lines{AmountColumn(u"c6"), AmountColumn(u"c10"), AmountColumn(u"c13"), AmountColumn(u"c14"),
                                  AmountColumn(u"c15")};
    // Lines 501 and 502 move all the cash, the funds in temporary disposal too (lines 441 and 442), which are no
    // budget's and which 0503317 does not hold: they are taken off, as 123-117 does with 0503123.
    for (ConstRow row : read_if_present(folder, u"k_323", selection)) {
        if (row[col::calc_mark]) continue;
        const int line = row[col::str_num];
        if (line == 501 || line == 502) add(sources, row[col::str_kod].left(3), row, of_lines, of_323);
        if (line == 441 || line == 442) add(sources, row[col::str_kod].left(3), row, of_lines, of_323, true);
    }
    Table result = by_section(std::move(rows), Columns(amounts.begin(), amounts.begin() + 10));
    for (Row row : result) {
        for (std::size_t level = 0; level < of_317.size(); ++level)
            row[of_317_323[level]] = row[of_317[level]] - row[of_323[level]];
    }
    return result;
}

}  // namespace zelmina
