/*
 * Compares the obligation columns of a first form with the four sections of its attachment, code
 * by code, and keeps the codes whose amounts differ. The first form's expenses and sources are
 * read once and summed by code; each section then lays its own attachment rows over these lines,
 * sums both sides on the shared code and subtracts. ObligationForms carries the form numbers and
 * column numbers, so one routine serves the budget's forms and the institutions'. Codes of both
 * sides must be built to the same layout, or the two amounts of one code land on separate rows.
 */
#include "control/references/obligation_sections.h"

#include <array>

#include "app/context.h"
#include "app/lookups.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace reference_col;

// Values of `rasdel`; 9 puts the section's total after expenses and sources in the final sort.
constexpr int expenses = 2, sources = 3, report_total = 9;
constexpr int code_row = 1, section_subtotal = 2, report_subtotal = 3;

// What a section of the attachment compares: a column of the first form, that of the attachment, the difference.
struct Pair {
    // The difference is first minus attachment, so it is negative where the attachment holds more.
    AmountColumn first, attachment, difference;
};

std::vector<Pair> pairs_of(int section, const ObligationForms& forms) {
    switch (section) {
        case 1: return {{col::c[forms.unfulfilled], cc21, otkl1}};
        case 2: return {{col::c[forms.unpaid], cc22, otkl2}};
        case 3: return {{above_plan, cc23, otkl3}};
        default:
            // Here the competitive columns are only shown: a mismatch in them alone does not bring
            // a code into section 4.
            if (!forms.competitive_is_put_up) return {{col::c[forms.by_contract], cc3, otkl5}};
            return {{col::c[forms.competitive], cc24, otkl4}, {col::c[forms.by_contract], cc3, otkl5}};
    }
}

// The columns that a section shows beside its pairs without weighing them.
Columns shown_beside(int section, const ObligationForms& forms) {
    if (section == 4 && !forms.competitive_is_put_up) return {col::c[forms.competitive], cc24};
    return {};
}

// Without the administrator every code begins with "000", so amounts of different administrators
// merge into one row.
QString administrator(QStringView code, bool keeps) {
    return keeps ? padded(code.left(3), 3) : u"000"_s;
}

// The last three characters of a code that are not blanks: its kind of expense or of source.
QString kind_of(QStringView code) {
    return code.trimmed().right(3).toString();
}

}  // namespace

ObligationForms obligations_of_budget() {
    return {.first = u"128"_s,
            .attachment = u"175"_s,
            .unfulfilled = 11,
            .unpaid = 12,
            .taken = 6,
            .planned = 4,
            .limited = 5,
            .competitive = 6,
            .by_contract = 8,
            .competitive_is_put_up = false};
}

ObligationForms obligations_of_institutions() {
    return {.first = u"738"_s,
            .attachment = u"775"_s,
            .unfulfilled = 10,
            .unpaid = 11,
            .taken = 6,
            .planned = 4,
            .limited = 5,
            .competitive = 5,
            .by_contract = 7};
}

ObligationSections obligation_sections(const Context& context, const ReferenceScope& scope,
                                       const ObligationForms& forms) {
    const YearFolder& folder = context.folder();
    // The administrator stays only if both schemes have the option; kept on one side alone, it
    // would stop the codes from meeting.
    const bool keeps =
        option_of(read_if_present(folder, u"templ"_s + (forms.first == u"128" ? u"28"_s : forms.first)),
                  scheme_col::voc_adm) &&
        option_of(read_if_present(folder, u"templ"_s + (forms.attachment == u"175" ? u"75"_s : forms.attachment)),
                  scheme_col::voc_adm);
    Columns own;
    for (const int number : {forms.planned, forms.limited, forms.taken, forms.competitive, forms.unfulfilled,
                             forms.unpaid, forms.by_contract}) {
        // Roles may share a column: column 6 is both taken and competitive for the budget, column
        // 5 both limited and competitive for institutions. Each column is added once.
        if (!contains(own, col::c[number])) own.push_back(col::c[number]);
    }

    Table result{integer_field(report_section), integer_field(col::rasdel), text_field(col::kod, 30),
                 integer_field(col::str_num)};
    for (const ColumnName& column : own) result.add_column(amount_field(column));
    for (const AmountColumn& column : {cc21, cc22, cc23, cc24, cc3, above_plan, otkl1, otkl2, otkl3, otkl4, otkl5})
        result.add_column(amount_field(column));
    result.add_column(logical_field(col::calc_mark));

    // The first form's lines, summed by code over the scope.
    Table lines = result.structure();
    const auto holds = [&](ConstRow row) {
        return std::ranges::any_of(own, [&](const ColumnName& column) { return row.value(column).as<Decimal>() != 0; });
    };
    for (ConstRow row : read_if_present(folder, u"kras_"_s + forms.first, scope.rows())) {
        // Calculated rows are skipped because their amounts would be added on top of the rows they
        // total.
        if (row[col::calc_mark] || !holds(row)) continue;
        Row line =
            lines.append({{col::rasdel, expenses},
                          {col::kod, administrator(row[col::ved], keeps) + padded(row[col::rasd].left(4), 4) +
                                         padded(row[col::cst].left(10), 10) + padded(row[col::vid].left(3), 3)}});
        line.assign(row, own);
    }
    // Without a plan of expenses the obligations above it are measured against the limits.
    const int subtracted = lines.sum(col::c[forms.planned]) == 0 ? forms.limited : forms.planned;
    // Sources join only after the choice between plan and limits, so that choice rests on the
    // expenses alone.
    for (ConstRow row : read_if_present(folder, u"kist_"_s + forms.first, scope.rows())) {
        if (row[col::calc_mark] || !holds(row)) continue;
        Row line = lines.append(
            {{col::rasdel, sources}, {col::kod, administrator(row[col::kod], keeps) + row[col::kod].mid(3)}});
        line.assign(row, own);
    }
    // One row per code must remain here, since every section reuses these lines.
    lines = lines.sum_by({col::rasdel, col::kod}, own);

    for (int section = 1; section <= 4; ++section) {
        const std::vector<Pair> pairs = pairs_of(section, forms);
        Table rows = result.structure();
        const AmountColumn c2{u"c2"}, c3{u"c3"};
        // Section 3 of attachment 175, for instance, is read from g3_175.
        for (ConstRow row : read_if_present(folder, u"g%1_%2"_s.arg(section).arg(forms.attachment), scope.rows())) {
            // Section 4 has a second amount, so a row with only c3 filled still counts there.
            const bool holds_amount = row[c2] != 0 || (section == 4 && row[c3] != 0);
            if (row[col::calc_mark] || !holds_amount) continue;
            const QString& code = row[TextColumn(u"kodbk")];
            // The array follows the section order, so the section number must stay within 1 to 4.
            const AmountColumn column_2 = std::array{cc21, cc22, cc23, cc24}[section - 1];
            Row attached = rows.append({{col::rasdel, row[col::rasdel]},
                                        {col::kod, administrator(code, keeps) + slice(code, 4, 14) + kind_of(code)},
                                        {column_2, row[c2]}});
            if (section == 4) attached[cc3] = row[c3];
        }
        Columns compared = shown_beside(section, forms);
        for (const Pair& pair : pairs) {
            compared.push_back(pair.attachment);
            // In section 3 the first amount is not read but derived after summing, so its two
            // ingredients are carried instead.
            if (section != 3) compared.push_back(pair.first);
        }
        if (section == 3) compared = compared + Columns{col::c[forms.taken], col::c[subtracted]};
        // Only what this section compares comes along.
        for (ConstRow line : lines)
            rows.append({{col::rasdel, line[col::rasdel]}, {col::kod, line[col::kod]}}).assign(line, compared);
        // Attachment rows and form lines merge here. A code found on one side only has zero on the
        // other, so 100 in the form without an attachment row gives a difference of 100.
        rows = rows.sum_by({col::rasdel, col::kod}, compared);
        for (Row row : rows) {
            row[report_section] = section;
            row[col::str_num] = code_row;
            // Taken from the summed amounts: 120 taken against 100 gives 20, 80 against 100 gives
            // 0. Institutions with 120 and 80 against 100 each offset one another under the same
            // code.
            if (section == 3) row[above_plan] = max(row[col::c[forms.taken]] - row[col::c[subtracted]], Decimal());
            for (const Pair& pair : pairs) row[pair.difference] = row[pair.first] - row[pair.attachment];
        }
        const auto differs = [&](ConstRow row) {
            return std::ranges::any_of(pairs, [&](const Pair& pair) { return row[pair.difference] != 0; });
        };
        // The subtotals below therefore cover the differing codes only, not the whole form; a
        // section without differences adds no rows at all.
        rows = rows.filter(differs);
        if (rows.empty()) continue;

        Columns summed = compared;
        // The excess is added up from the code rows, not derived again from the totals, where a
        // shortfall in one code would hide an excess in another.
        if (section == 3) summed.push_back(above_plan);
        for (const Pair& pair : pairs) summed.push_back(pair.difference);
        Table subtotals = rows.sum_by({col::rasdel}, summed);
        subtotals.fill(col::kod, u"Итого по разделу БК:"_s);
        subtotals.fill(col::str_num, section_subtotal);
        subtotals.fill(col::calc_mark, true);
        // Built from the subtotals before either is appended to the rows, so no amount is counted
        // twice.
        Table total = subtotals.sum_by({report_section}, summed);
        total.fill(col::rasdel, report_total);
        total.fill(col::kod, u"Итого по разделу отчета:"_s);
        total.fill(col::str_num, report_subtotal);
        rows.append(subtotals);
        rows.append(total);
        // Codes precede their subtotal through `str_num`: expenses run (2,1), (2,2), sources
        // (3,1), (3,2), and the total (9,3) closes the section.
        result.append(rows.sorted_by({col::rasdel, col::str_num, col::kod}));
    }
    // The chosen column number goes back with the table, telling the caller whether plan or limits
    // were subtracted.
    return {std::move(result), subtracted};
}

}  // namespace zelmina
