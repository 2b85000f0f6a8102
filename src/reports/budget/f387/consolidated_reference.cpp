// The consolidated reference table of the budget (0503487) and its regional variant (0503487m): the members' lines
// side by side by the level of their budgets (city districts, municipal districts, urban and rural settlements),
// the corrections that the consolidation excludes, and the consolidated budget that follows from them.

#include <set>

#include "app/row_terms.h"
#include "calc/by_level.h"
#include "calc/derived/reference_columns.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f387/reference_calculation.h"
#include "reports/budget/f387/reference_table.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace col387;
using enum BudgetLevel;

// The columns of each level; each with the federal funds of it, approved, then executed.
const Columns city_districts{c13, c14, c33, c34}, municipal_districts{c19, c20, c39, c40},
    urban_settlements{c21, c22, c41, c42}, rural_settlements{c23, c24, c43, c44};
// City districts have no entry among the corrections below, so `levels` has sixteen columns for
// four levels while the corrections serve three. Both lists are cleared and totalled as a whole,
// so a column added to a level takes part in those steps without further changes.
const Columns levels = city_districts + municipal_districts + urban_settlements + rural_settlements;
// The negated exclusions of the levels that have them: municipal districts, urban and rural settlements.
const Columns corrections{ckor71,  ckor72,  ckor73,  ckor81,  ckor82,  ckor83,
                          ckor271, ckor272, ckor273, ckor281, ckor282, ckor283};
// These eight are derived: itog_click() computes them on each line after the totals, which is why
// they are not among the amounts that the links add up.
const Columns consolidated{c5, c6, c7, c8, c25, c26, c27, c28};
// The number of the form's first column of what is executed.
constexpr int first_executed = 25;
// What a row's `maska` governs, position by position.
const Columns governed = Columns{c5,  c6,  c7,  c8,  c13, c14, c19, c20, c21, c22, c23, c24,
                                 c25, c26, c27, c28, c33, c34, c39, c40, c41, c42, c43, c44} +
                         corrections;

// Tells the consolidation where a member's amount goes: the member's own column, the level of its
// budget, and the column of this table that receives it. The pairs are made by index, so the order
// within each level's list must follow `reference::totals_and_federal`, and that of `corrections`
// must follow `reference::exclusions`.
LevelMap by_level_map() {
    LevelMap map;
    const std::vector<std::pair<BudgetLevel, const Columns*>> placed{{city_district, &city_districts},
                                                                     {municipal_district, &municipal_districts},
                                                                     {urban_settlement, &urban_settlements},
                                                                     {rural_settlement, &rural_settlements}};
    // One member column thus gets four targets, one for each level. The lists are held by pointer,
    // which works because they are constants of the namespace and outlive this function.
    for (const auto& [level, columns] : placed) {
        for (std::size_t k = 0; k < reference::totals_and_federal.size(); ++k)
            map.push_back({AmountColumn(reference::totals_and_federal[k]), level, AmountColumn((*columns)[k])});
    }
    // ckorXY: X the excluded column (7, 8, 27, 28), Y the level (1 municipal district, 2 urban, 3 rural settlement).
    const std::vector<BudgetLevel> corrected{municipal_district, urban_settlement, rural_settlement};
    // `corrections` is laid out in threes, one group for each exclusion, so k * 3 + level finds
    // the cell. For the third exclusion (k = 2) and urban settlements (level = 1) the index is 7,
    // which is ckor272. The amounts arrive with the sign turned, and itog_click() turns it back
    // when it fills c7, c8, c27 and c28.
    for (std::size_t k = 0; k < reference::exclusions.size(); ++k) {
        for (std::size_t level = 0; level < corrected.size(); ++level)
            map.push_back({AmountColumn(reference::exclusions[k]), corrected[level],
                           AmountColumn(corrections[k * 3 + level]), LevelPlacement::negated});
    }
    return map;
}

// The 36 characters of the mask: consolidated, exclusions, then each level, approved and executed, then the
// corrections by the exclusions' mask.
QString consolidated_mask(ConstRow line) {
    // An absent mask reads as an empty string.
    const auto mask = [&](const char16_t* name) { return line.get(TextColumn(name)).value_or(""); };
    const QString m0 = mask(u"mask0"), m1 = mask(u"mask1"), m4 = mask(u"mask4"), m5 = mask(u"mask5"),
                  m13 = mask(u"mask13"), m10 = mask(u"mask10");
    // The string is built strictly in the order of `governed`, since a character governs a column
    // by its position alone. Reordering either one without the other would apply the masks to the
    // wrong columns.
    QString maska;
    // Each round takes two characters from six masks, twelve in all: characters 1 and 2 for what
    // is approved, 3 and 4 for what is executed. The mask `mask5`, for example, supplies positions
    // 7 and 8 (c19, c20) in the first round and 19 and 20 (c39, c40) in the second.
    for (const int from : {1, 3}) {
        for (const QString* of : {&m0, &m1, &m4, &m5, &m13, &m10}) maska += slice(*of, from, 2);
    }
    // Each exclusion has three corrections, so its character is repeated for them. The third
    // character of `mask1` stands at position 15 for c27 and again at positions 31 to 33 for
    // ckor271, ckor272 and ckor273.
    for (int k = 1; k <= 4; ++k) maska += slice(m1, k, 1).repeated(3);
    return maska;
}

// A check of the totals: an approved amount below the executed one, or federal funds above their total.
struct Check {
    // The check reports a row when the amount in `smaller` is below the one in `larger`, so
    // `smaller` names the column that ought not to be the lesser. The positions count from 1 in
    // `maska`, in the order of `governed`.
    AmountColumn smaller, larger;
    std::vector<int> positions;

    // Answers true when the row is to be marked. A row without a mask gives an empty string, which
    // fails the comparison with 9 as long as the check lists a position, so such a row is left
    // unmarked.
    bool operator()(ConstRow row) const {
        const QString maska = row.get(col::maska).value_or("");
        // All listed positions must hold 9. The checks A to L list the approved column alone,
        // while N to Y list both the total and its federal funds, so one blocked cell of the pair
        // is enough to skip the comparison.
        for (const int position : positions) {
            if (slice(maska, position, 1) != u"9") return false;
        }
        // The amounts are compared with their signs and equal ones pass. Approved 100 against
        // executed 120 is marked, and so is approved -5 against executed -3.
        return row[smaller] < row[larger];
    }
};

// The checks, each with the letter that marks its cells.
const std::vector<std::pair<CellMark, Check>> checks{
    {{u'A'}, {c5, c25, {1}}},       {{u'B'}, {c6, c26, {2}}},       {{u'C'}, {c7, c27, {3}}},
    {{u'D'}, {c8, c28, {4}}},       {{u'E'}, {c13, c33, {5}}},      {{u'F'}, {c14, c34, {6}}},
    {{u'G'}, {c19, c39, {7}}},      {{u'H'}, {c20, c40, {8}}},      {{u'I'}, {c21, c41, {9}}},
    {{u'J'}, {c22, c42, {10}}},     {{u'K'}, {c23, c43, {11}}},     {{u'L'}, {c24, c44, {12}}},
    {{u'N'}, {c5, c6, {1, 2}}},     {{u'O'}, {c7, c8, {3, 4}}},     {{u'P'}, {c13, c14, {5, 6}}},
    {{u'Q'}, {c19, c20, {7, 8}}},   {{u'R'}, {c21, c22, {9, 10}}},  {{u'S'}, {c23, c24, {11, 12}}},
    {{u'T'}, {c25, c26, {13, 14}}}, {{u'U'}, {c27, c28, {15, 16}}}, {{u'V'}, {c33, c34, {17, 18}}},
    {{u'W'}, {c39, c40, {19, 20}}}, {{u'X'}, {c41, c42, {21, 22}}}, {{u'Y'}, {c43, c44, {23, 24}}}};
// The same letters serve describe(), which reddens a column by the mark that itog_click() has set.
// Nothing but the letter connects the two, so a change in `checks` has to be repeated here and in
// the column's red_if.
const CellMark A{u'A'}, B{u'B'}, C{u'C'}, D{u'D'}, E{u'E'}, F{u'F'}, G{u'G'}, H{u'H'}, I{u'I'}, J{u'J'}, K{u'K'},
    L{u'L'}, N{u'N'}, O{u'O'}, P{u'P'}, Q{u'Q'}, R{u'R'}, S{u'S'}, T{u'T'}, U{u'U'}, V{u'V'}, W{u'W'}, X{u'X'}, Y{u'Y'};

// More excluded than the levels that it is excluded from hold.
constexpr ErrorDigit plan_excluded_too_much{1}, plan_federal_excluded_too_much{2}, executed_excluded_too_much{3},
    executed_federal_excluded_too_much{4};

// Both tests are captured by value because the combined test is kept in the column's description
// long after this call has returned. The result is again a row test, so the calls can be nested,
// as they are for c8 with two letters and a digit.
RowTest either(RowTest first, RowTest second) {
    return [=](ConstRow row) { return first(row) || second(row); };
}

// What the two variants do differently.
struct Variant {
    bool sections;      // the scheme's section and the heading lines are shown
    int passes;         // of the totals links
    bool error_digits;  // the exclusions are checked against the levels
    bool ratios;        // ratio lines, among the lines whose code begins with 4 or higher
    bool long_names;    // the print joins the parts of a long name
    QString members;    // the table of the members' reports
};

// The common part of both tables. from_members() gathers the members' amounts into the columns of
// their levels, itog_click() lays them on the scheme, totals them, derives the consolidated budget
// and marks the errors, and print_proc() chooses the lines to print. Wherever the two tables
// differ, the code asks the variant rather than the class.
class ConsolidatedReference : public creport, public ExchangeHooks {
public:
    ConsolidatedReference(Context& context, FormRow form, Scope scope, const Variant& variant)
        : creport(context, std::move(form), std::move(scope)), variant_(variant) {}

    Printout print_proc(const Table& shown) const override;

protected:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;

    // Held by reference, so the variant passed to the constructor must outlive the report. The two
    // constants of the namespace do.
    const Variant& variant_;
};

FormDescription ConsolidatedReference::describe() const {
    // Without error digits the helper returns the letter check unchanged, so the regional table
    // reddens its cells by letters alone and does not refer to digits that itog_click() would not
    // set for it.
    const bool digits = variant_.error_digits;
    const auto with_digit = [&](RowTest check, ErrorDigit digit) { return digits ? either(check, digit) : check; };
    ReportColumns columns;
    if (variant_.sections) columns.push_back(key_column(col387::rasdel, u"1.Раздел", 30));
    columns.insert(columns.end(),
                   {key_column(col::k_name, u"1.Наименование показателя", 254),
                    key_column(ctr, u"2.Код строки", 50),
                    key_column(rasd0, u"3.РзПр", 50),
                    key_column(vid0, u"4.ВР", 40),
                    amount_column(c5, u"5.Утверждено. Конс. бюджет").read_only().red_if(A),
                    amount_column(c6, u"6. Утверждено. в т.ч. средства ФБ").read_only().red_if(either(B, N)),
                    amount_column(c7, u"7. Суммы, подлежащие исключению")
                        .read_only()
                        .red_if(with_digit(C, plan_excluded_too_much)),
                    amount_column(c8, u"8. Суммы, подлежащие исключению ФБ ")
                        .read_only()
                        .red_if(with_digit(either(D, O), plan_federal_excluded_too_much)),
                    amount_column(c13, u"13. Утверждено. Бюджеты ГО").red_if(E),
                    amount_column(c14, u"14. Утверждено. в т.ч. средства ФБ").red_if(either(F, P)),
                    amount_column(c19, u"19. Утверждено. Бюджеты МР").red_if(with_digit(G, plan_excluded_too_much)),
                    amount_column(c20, u"20. Утверждено.  в т.ч. средства ФБ")
                        .red_if(with_digit(either(H, Q), plan_federal_excluded_too_much)),
                    amount_column(c21, u"21. Утверждено. Бюджеты ГП ").red_if(with_digit(I, plan_excluded_too_much)),
                    amount_column(c22, u"22. Утверждено.  в т.ч. средства ФБ")
                        .red_if(with_digit(either(J, R), plan_federal_excluded_too_much)),
                    amount_column(c23, u"23. Утверждено. Бюджеты СП ").red_if(with_digit(K, plan_excluded_too_much)),
                    amount_column(c24, u"24. Утверждено.  в т.ч. средства ФБ")
                        .red_if(with_digit(either(L, S), plan_federal_excluded_too_much)),
                    amount_column(c25, u"25. Исполнено. Конс. БС РФ ").read_only(),
                    amount_column(c26, u"26. Исполнено.  в т.ч. средства ФБ ").read_only().red_if(T),
                    amount_column(c27, u"27. Суммы, подлежащие исключению ").read_only(),
                    amount_column(c28, u"28. Суммы, подлежащие исключению ФБ").read_only().red_if(U),
                    amount_column(c33, u"33. Исполнено. Бюджеты ГО "),
                    amount_column(c34, u"34. Исполнено.  в т.ч. средства ФБ ").red_if(V),
                    amount_column(c39, u"39. Исполнено. Бюджеты МР "),
                    amount_column(c40, u"40. Исполнено.  в т.ч. средства ФБ").red_if(W),
                    amount_column(c41, u"41. Исполнено. Бюджеты ГП "),
                    amount_column(c42, u"42. Исполнено.  в т.ч. средства ФБ").red_if(X),
                    amount_column(c43, u"43. Исполнено. Бюджеты СП "),
                    amount_column(c44, u"44. Исполнено. в т.ч. средства ФБ").red_if(Y)});
    // One digit reddens the excluded column together with the levels it is compared with: digit 3
    // covers c27, c39, c41 and c43, digit 4 their federal funds. The column is found by its field,
    // so this does not depend on its place in the list.
    if (digits) {
        for (ReportColumn& column : columns) {
            for (const auto& [field, digit] :
                 std::vector<std::pair<AmountColumn, ErrorDigit>>{{c27, executed_excluded_too_much},
                                                                  {c39, executed_excluded_too_much},
                                                                  {c41, executed_excluded_too_much},
                                                                  {c43, executed_excluded_too_much},
                                                                  {c28, executed_federal_excluded_too_much},
                                                                  {c40, executed_federal_excluded_too_much},
                                                                  {c42, executed_federal_excluded_too_much},
                                                                  {c44, executed_federal_excluded_too_much}}) {
                // red_if() hands the column on, so the result is put back in the same place of the
                // list.
                if (column.field == ColumnName(field)) column = std::move(column).red_if(digit);
            }
        }
    }
    // Both lists describe the same twelve corrections and differ in wording only. With sections
    // the number is that of the level's column being corrected: ckor71 bears 19, as c19 does.
    const std::vector<std::pair<AmountColumn, const char16_t*>> captions =
        variant_.sections
            ? std::vector<std::pair<AmountColumn, const char16_t*>>{{ckor71, u"19. Корректировка план МР"},
                                                                    {ckor72, u"21. Корректировка план ГП"},
                                                                    {ckor73, u"23. Корректировка план СП"},
                                                                    {ckor81, u"20. Корректировка план ФБ МР"},
                                                                    {ckor82, u"22. Корректировка план ФБ ГП"},
                                                                    {ckor83, u"24. Корректировка план ФБ СП"},
                                                                    {ckor271, u"39. Корректировка факт МР"},
                                                                    {ckor272, u"41. Корректировка факт ГП"},
                                                                    {ckor273, u"43. Корректировка факт СП"},
                                                                    {ckor281, u"40. Корректировка факт ФБ МР"},
                                                                    {ckor282, u"42. Корректировка факт ФБ ГП"},
                                                                    {ckor283, u"44. Корректировка факт ФБ СП"}}
            : std::vector<std::pair<AmountColumn, const char16_t*>>{
                  {ckor71, u"Корректировка гр.5 МР"},   {ckor72, u"Корректировка гр.5 ГП"},
                  {ckor73, u"Корректировка гр.5 СП"},   {ckor81, u"Корректировка гр.6 МР"},
                  {ckor82, u"Корректировка гр.6 ГП"},   {ckor83, u"Корректировка гр.6 СП"},
                  {ckor271, u"Корректировка гр.27 МР"}, {ckor272, u"Корректировка гр.27 ГП"},
                  {ckor273, u"Корректировка гр.27 СП"}, {ckor281, u"Корректировка гр.28 МР"},
                  {ckor282, u"Корректировка гр.28 ГП"}, {ckor283, u"Корректировка гр.28 СП"}};
    // The corrections come after the form's columns and are kept out of the exchange.
    for (const auto& [column, caption] : captions) columns.push_back(amount_column(column, caption).not_exchanged());

    // `maska` has room for 36 characters, one for each column of `governed`: 24 amounts of the
    // form and 12 corrections. A column added to `governed` needs a longer field and one more
    // character in consolidated_mask().
    FormDescription form{.columns = without_consolidation(std::move(columns)),
                         .working_fields = {text_field(col::maska, 36), text_field(col::znak, 2)},
                         .uni_key = {col::str_num},
                         .vkl_maska = governed,
                         .counted_lines = reference::counts_people(scheme()),
                         .prints = {{.templ_name = "f_487",
                                     .title = "СПРАВОЧНАЯ ТАБЛИЦА к отчету об исполнении консолидированного бюджета",
                                     .okud = "0503387",
                                     .sheets = {{.columns = {{col::k_name}, {ctr}, {rasd0}, {vid0}}},
                                                {.columns = {{col::k_name}, {ctr}, {rasd0}, {vid0}}}},
                                     .dashes_for_zeros = false}}};
    // The form numbers its columns with gaps, where a region's own budgets stand: each is printed under the number
    // that its caption gives it. As on the form, what is approved stands on the first sheet and what is executed,
    // from column 25 on, on the second, each beside the names and codes of the lines.
    for (const ColumnName& column : governed) {
        // The corrections have no place on the printed form. Their captions would mislead the
        // lines below as well: the regional ones begin with no number and would give 0, the others
        // repeat the numbers of the levels' columns.
        if (std::ranges::find(corrections, column) != corrections.end()) continue;
        // The result is used without a test, so each governed column other than a correction has
        // to be described in the list above.
        const auto described = std::ranges::find(form.columns, column, &ReportColumn::field);
        // The number is the text before the first full stop of the caption. "13. Утверждено.
        // Бюджеты ГО" gives 13 and goes to the first sheet, "33. Исполнено. Бюджеты ГО " gives 33
        // and goes to the second. Editing the start of a caption therefore changes the print.
        const int number = described->caption.section(u'.', 0, 0).trimmed().toInt();
        form.prints.front().sheets.at(number < first_executed ? 0 : 1).columns.push_back(numbered({column}, number));
    }

    // Other types of organisation get no member rule here. The two that do share the tables, the
    // summing by line code and the placing by level, and differ in the rule: one asks for the
    // members' levels, the other counts the organisation itself in.
    const OrganisationType type = context().OrgType();
    if (type == OrganisationType::financial_body || type == OrganisationType::budgets) {
        form.members = {
            .consolidator = Consolidator::budget,
            .rule = type == OrganisationType::budgets
                        ? MemberRule{.left_out = MemberRule::LeftOut::nobody, .with_level = true}
                        : MemberRule{.left_out = MemberRule::LeftOut::nobody, .itself = true},
            .tables = {variant_.members},
            .sum_by = {ctr},
            .by_level = by_level_map(),
        };
    }
    return form;
}

// With the scheme's option the corrections that the budget has typed stand for all lines, and the members'
// exclusions are not taken.
Calculation ConsolidatedReference::from_members() {
    Table retained;
    // Saved rows count only if they hold a correction. What else they hold is cleared, because the
    // levels are about to be summed afresh and the old amounts would be added to the new ones.
    if (option(FlagColumn(u"voc_zap"))) {
        retained = saved_rows(month()).filter(holds_amounts(corrections));
        for (Row row : retained) clear_amounts(row, consolidated + levels);
    }
    Table sums = summed_on_lines(*this, summed(members_rows()), false);
    // With the option on but no correction saved, `retained` is empty and the members' exclusions
    // remain in force.
    if (!retained.empty()) {
        // The clearing must come before the append, or it would wipe the typed corrections too. It
        // covers all lines, including those for which nothing was typed. The retained rows are
        // added as rows of their own, so a line may have one row with its levels and another with
        // its corrections.
        for (Row row : sums) clear_amounts(row, corrections);
        sums.append(retained);
    }
    return Calculation::of(own_form(sums));
}

Table ConsolidatedReference::itog_click(Table rows, const Totals& totals) {
    // A report that does not sum members is returned as it came: no totals, masks or marks are
    // worked out for it.
    if (!sums_members()) return rows;
    const Table coded = reference::coded_lines(scheme());
    // The rows are placed on the coded lines of the scheme by line code. The mask is built next,
    // from the masks that the line then carries.
    Table lines = lay_on_scheme(rows, coded, org_id(), ctr);
    for (Row line : lines) line[col::maska] = consolidated_mask(line);

    // The links run over the levels and the corrections before anything is derived. The
    // consolidated columns of a total line then follow from its own totalled levels by the same
    // formulas as on any other line.
    total_by_links(lines, {.passes = variant_.passes,
                           .amounts = levels + corrections,
                           .feeds = reference::feeds_totals,
                           .takes = by_sign_of_total});
    for (Row line : lines) {
        // The corrections are stored negated, so the minus makes the exclusion positive: ckor71 =
        // -100 with the other two at zero gives c7 = 100.
        line[c7] = -(line[ckor71] + line[ckor72] + line[ckor73]);
        line[c8] = -(line[ckor81] + line[ckor82] + line[ckor83]);
        line[c27] = -(line[ckor271] + line[ckor272] + line[ckor273]);
        line[c28] = -(line[ckor281] + line[ckor282] + line[ckor283]);
        // Needs c7 from above, as the next three lines need c8, c27 and c28. With levels of 500,
        // 300, 50 and 150 and c7 = 100 the consolidated amount is 1000 - 100 = 900.
        line[c5] = line[c13] + line[c19] + line[c21] + line[c23] - line[c7];
        line[c6] = line[c14] + line[c20] + line[c22] + line[c24] - line[c8];
        line[c25] = line[c33] + line[c39] + line[c41] + line[c43] - line[c27];
        line[c26] = line[c34] + line[c40] + line[c42] + line[c44] - line[c28];
    }
    // Blocked cells show 0, while the consolidated budget keeps what they held.
    update_maska(lines, governed);
    // Any governed cell that is null by now becomes zero, so the ratios, the letter checks and the
    // digit checks below all work on numbers. This has to follow the formulas above, which still
    // need the amounts of blocked cells.
    for (Row line : lines) {
        for (const ColumnName& column : governed) {
            if (line.value(column).is_null()) line.set(column, Decimal(0));
        }
    }

    if (variant_.ratios) {
        std::vector<RatioLines::Divided> divided;
        for (const ColumnName& column : governed) {
            // The corrections take no part in the ratios. Their names, such as ckor71, would not
            // yield a number in the next line either.
            if (std::ranges::find(corrections, column) != corrections.end()) continue;
            // The number in the field's name tells the two halves apart: c19 is approved and is
            // paired with 12, c39 is executed and is paired with the month of the report, which is
            // 6 when month() is 6.
            const bool executed = QStringView(column.name()).mid(1).toInt() >= 25;
            divided.push_back({AmountColumn(column), executed ? month() : 12});
        }
        ratio_lines(lines, {.passes = {1, 2, 3}, .divided = divided, .considered = [](ConstRow line) {
                                // The first character is compared as text after trimming. An empty
                                // code compares below "4" and is not considered.
                                return slice(line[ctr].trimmed(), 1, 1) >= u"4";
                            }});
    }

    // The headings are added after the totals and ratios, so they cannot feed either. They are
    // left out of a cross total.
    if (variant_.sections && !totals.cross()) {
        for (ConstRow heading : scheme().filter([](ConstRow line) { return line[ctr].trimmed().isEmpty(); })) {
            // A heading takes its section, number, name and signs from the scheme and zeros for
            // its amounts. It gets no mask, so the letter checks pass it by, and with zeros on
            // both sides it cannot fail the digit checks.
            const Row row = lines.append({{col::org_id, org_id()}});
            for (const ColumnName& column :
                 {ColumnName(col387::rasdel), ColumnName(col::str_num), ColumnName(col::k_name),
                  ColumnName(col::calc_mark), ColumnName(col::znak)})
                row.set(column, heading.value(column));
            for (const ColumnName& column : governed) row.set(column, Decimal(0));
        }
    }
    // Brings the headings, appended at the end, to their places among the coded lines.
    lines = lines.sorted_by({col::str_num});
    if (lines.has(col::id)) lines.fill(col::id, 0);
    // Clearing comes first, so the marks on the lines are those of this calculation alone.
    clear_cell_marks(lines);
    for (const auto& [mark, check] : checks) mark_cells(lines, mark, check);
    if (variant_.error_digits) {
        // The test compares absolute values and adds the levels without their signs, so levels of
        // opposite sign do not cancel out. With c7 = 100, c19 = 60 and c21 = -50 the levels hold
        // 110 and the line passes, where a signed sum of 10 would fail it. The returned test
        // refers to the braced list of the call, which lives until the end of that statement, so
        // the test must not be stored for later.
        const auto excluded_too_much = [](AmountColumn excluded, std::initializer_list<AmountColumn> from) {
            return [=](ConstRow line) {
                Decimal held = 0;
                for (const AmountColumn& level : from) held += abs(line[level]);
                return abs(line[excluded]) > held;
            };
        };
        // City districts are missing from these lists because nothing is excluded from them: they
        // have no corrections.
        mark_rows(lines, plan_excluded_too_much, excluded_too_much(c7, {c19, c21, c23}));
        mark_rows(lines, plan_federal_excluded_too_much, excluded_too_much(c8, {c20, c22, c24}));
        mark_rows(lines, executed_excluded_too_much, excluded_too_much(c27, {c39, c41, c43}));
        mark_rows(lines, executed_federal_excluded_too_much, excluded_too_much(c28, {c40, c42, c44}));
    }
    return lines;
}

// Without the rows of zeros a line is printed for what the levels and the consolidated budget hold: the amounts
// excluded alone make no line.
const Columns printable{c5,  c6,  c13, c14, c19, c20, c21, c22, c23, c24,
                        c25, c26, c33, c34, c39, c40, c41, c42, c43, c44};

Printout ConsolidatedReference::print_proc(const Table& shown) const {
    // Lines are matched by their number in the scheme. A row whose number the scheme lacks is not
    // printed, even when zero rows are shown.
    const Lookup lines(scheme(), {col::str_num});
    Table printed = shown.filter([&](ConstRow row) {
        return lines.find({row[col::str_num]}).has_value() && (zero_rows_shown() || has_amounts(row, printable));
    });
    if (variant_.long_names) {
        // A whole name may be longer than one field holds.
        printed.alter_column(col::k_name, memo_field(col::k_name));
        // The filter above has kept only rows found in the scheme, so the lookup has a value to
        // dereference here.
        for (Row row : printed) row[col::k_name] = long_name(*lines.find({row[col::str_num]}));
    }
    // The same lines on both sheets.
    return {.tables = {printed, printed}};
}

// The reports keep a reference to these constants, so they must stay at namespace level and not
// become locals of a constructor.
const Variant of_0503487{
    .sections = true, .passes = 5, .error_digits = true, .ratios = false, .long_names = true, .members = "k_387m"};
const Variant of_0503487m{
    .sections = false, .passes = 3, .error_digits = false, .ratios = true, .long_names = false, .members = "k_587m"};

class k_487 : public ConsolidatedReference {
public:
    k_487(Context& context, FormRow form, Scope scope)
        : ConsolidatedReference(context, std::move(form), std::move(scope), of_0503487) {}

    // Keysystems takes the lines of the scheme, and the quarterly ones at the ends of quarters only.
    KeysystemsSteps keysystems_steps() override {
        return {{"lines of the scheme", {}, [this](Table rows, KeysystemsExport&) {
                     const Table coded = reference::coded_lines(scheme());
                     // Rows are matched by trimmed line code. A quarterly line is dropped in a
                     // month that does not end a quarter, even if it holds amounts.
                     rows.erase_if([&](ConstRow row) {
                         return !coded.any(equals(ctr, row[ctr].trimmed())) ||
                                (!reference::is_quarter_end(month()) && reference::is_quarterly(row));
                     });
                     return rows;
                 }}};
    }
    // The table keeps the form's columns; Keysystems heads them as the layout of one organisation's table does.
    std::optional<ReportColumns> keysystems_columns(const Table&) const override {
        // Changes the headings only; the amounts go out in the columns they were saved in.
        return reference::consolidated_columns();
    }
};

class k_587 : public ConsolidatedReference {
public:
    k_587(Context& context, FormRow form, Scope scope)
        : ConsolidatedReference(context, std::move(form), std::move(scope), of_0503487m) {}

    // Keysystems takes the consolidated figures in the columns of one organisation's regional table: the
    // settlements together, nothing for the region's own budget.
    KeysystemsSteps keysystems_steps() override {
        return {{"regional layout", {}, [this](Table rows, KeysystemsExport&) {
                     // A line that the scheme no longer has stays at home, whatever was saved for it.
                     if (rows.has(col::str_num)) {
                         // The numbers are gathered once into a set, so the scheme is not searched
                         // again for each row. The removal must come before the selection below,
                         // since the amounts are later copied by row index.
                         std::set<int> lines;
                         for (ConstRow line : scheme()) lines.insert(line[col::str_num]);
                         rows.erase_if([&](ConstRow row) { return !lines.contains(row[col::str_num]); });
                     }
                     // The export table holds the exported columns only: the organisation and the month are set
                     // here.
                     Columns kept;
                     for (const ColumnName& column : {ColumnName(ctr), ColumnName(col::str_num),
                                                      ColumnName(col::calc_mark), ColumnName(col::k_name)}) {
                         if (rows.has(column)) kept.push_back(column);
                     }
                     // Only the key columns are carried over. The amounts have to stay behind
                     // because the two layouts reuse names: c8 holds exclusions in `rows` but the
                     // municipal districts in `regional`.
                     Table regional = rows.select(kept);
                     regional.add_column(integer_field(col::org_id));
                     regional.add_column(integer_field(col::month_n));
                     regional.fill(col::month_n, month());
                     // Each pair gives a column of the regional table and the columns it is summed
                     // from. An empty list yields zero. The exclusions and corrections appear in
                     // no list, so they do not go out as such; c5 and c25 already have them
                     // deducted.
                     const std::vector<std::pair<AmountColumn, Columns>> layout{
                         {c4, {c5}},   {f4, {c6}},   {c5, {}},     {f5, {}},          {c7, {c13}},
                         {f7, {c14}},  {c8, {c19}},  {f8, {c20}},  {c9, {c21, c23}},  {f9, {c22, c24}},
                         {c10, {c25}}, {f10, {c26}}, {c11, {}},    {f11, {}},         {c13, {c33}},
                         {f13, {c34}}, {c14, {c39}}, {f14, {c40}}, {c15, {c41, c43}}, {f15, {c42, c44}}};
                     for (const auto& [into, from] : layout) regional.add_column(amount_field(into));
                     // Row k of one table answers to row k of the other. Reading from `rows` and
                     // writing to `regional` keeps a column such as c5 from being overwritten
                     // before it is read. Settlements are added together: c21 = 40 and c23 = 60
                     // give c9 = 100.
                     for (std::size_t k = 0; k < rows.size(); ++k) {
                         for (const auto& [into, from] : layout) {
                             Decimal sum = 0;
                             for (const ColumnName& column : from) sum += rows[k][AmountColumn(column)];
                             regional[k][into] = sum;
                         }
                     }
                     regional.fill(col::org_id, org_id());
                     return reference::with_organisation_of(rows, regional);
                 }}};
    }
    std::optional<ReportColumns> keysystems_columns(const Table& laid_out) const override {
        // c15 is a column of the regional layout that this report does not have itself, so its
        // presence shows that the step above has been carried out. Otherwise no special headings
        // are given.
        if (!laid_out.has(c15)) return std::nullopt;
        return reference::regional_columns();
    }
};

// Constructing these objects enters the two classes under their names; nothing else in the code
// refers to them.
const ReportClass<k_487> registered("k_487");
const ReportClass<k_587> registered_regional("k_587");

}  // namespace
}  // namespace zelmina
