/*
 * Works out the amounts of one organisation's reference rows and the column layouts that show
 * them. The budget level found from the organisation's type and INN picks a mask from the scheme,
 * and the mask, once it stands in a row's `maska`, decides which amounts are zeroed. Mask and
 * amounts are matched by position alone, so `level_mask` and `amounts` must keep the same order.
 * Separately, incoming rows are laid on the scheme's coded lines, and last month's rows are split
 * into plan and exclusions. The functions take all they need as arguments and keep no state
 * between calls beyond constant tables built once.
 */
#include "reports/budget/f387/reference_table.h"

#include <set>

#include <QRegularExpression>

#include "app/row_terms.h"
#include "app/settings.h"
#include "calc/totals/link_totals.h"
#include "table/amounts.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina::reference {

using namespace col387;

BudgetLevel level_of(const creport& report) {
    return level_of(report, report.organisation().inn);
}

// A budget is looked up by INN in the folder's list of organisations; any other type gets its
// level from the type and the `vidbud_bas` setting.
BudgetLevel level_of(const creport& report, const QString& inn) {
    const Context& context = report.context();
    const OrganisationType type = context.OrgType();
    const int kind = context.settings.qmembase.vidbud_bas;
    BudgetLevel level = BudgetLevel::none;
    if (type == OrganisationType::budgets) {
        const QString b_plat_mark = SupportKinds(context.folder()).b_plat_mark();
        // Several organisations may share an INN, so the first one with the budgets' mark decides.
        // If none has it, the level stays none.
        for (const Organisation& one : Organisations(context.folder()).with_inn(inn.trimmed())) {
            if (one.plat_mark == b_plat_mark) {
                level = BudgetLevel(one.sv_id);
                break;
            }
        }
    } else if (type < OrganisationType::financial_body && kind == int(BudgetLevel::federal)) {
        // The test relies on the order of the `OrganisationType` values: a type moved to the other
        // side of `financial_body` would change its level here.
        level = BudgetLevel::region;
    } else {
        level = budget_level(type, kind);
    }
    // `sv_id` is cast from stored data without a check, so a number outside region to urban
    // settlement is turned into none here, before it can serve as a level.
    return int(level) >= int(BudgetLevel::region) && int(level) <= int(BudgetLevel::urban_settlement)
               ? level
               : BudgetLevel::none;
}

// The two masks are interleaved in pairs to match `amounts`: c4 f4, c7 c8, c5 f5, c27 c28. With a
// level mask "0990" and a `mask1` of "9009" the result is "09" + "90" + "90" + "09" = "09909009".
QString level_mask(ConstRow line, BudgetLevel level) {
    static const std::map<BudgetLevel, TextColumn> columns{{BudgetLevel::region, TextColumn(u"mask2")},
                                                           {BudgetLevel::city_district, TextColumn(u"mask4")},
                                                           {BudgetLevel::municipal_district, TextColumn(u"mask5")},
                                                           {BudgetLevel::rural_settlement, TextColumn(u"mask10")},
                                                           {BudgetLevel::urban_settlement, TextColumn(u"mask13")}};
    const auto column = columns.find(level);
    // Without a level only the four level positions become "9"; the exclusions still follow the
    // scheme's `mask1`.
    const QString of_level = column == columns.end() ? u"9999"_s : line.get(column->second).value_or("");
    const QString of_exclusions = line.get(TextColumn(u"mask1")).value_or("");
    return slice(of_level, 1, 2) + slice(of_exclusions, 1, 2) + slice(of_level, 3, 2) + slice(of_exclusions, 3, 2);
}

void zero_closed(Table& rows) {
    for (Row row : rows) {
        // A row without a mask reads as an empty one, no position of which is "9", so all eight
        // amounts become 0. With "99009999" only c7 and c8, the third and fourth, do.
        const QString maska = row.get(col::maska).value_or("");
        for (std::size_t k = 0; k < amounts.size(); ++k) {
            if (slice(maska, int(k) + 1, 1) != u"9") row.set(amounts[k], Decimal(0));
        }
    }
}

// Codes are compared as text, which agrees with their numeric order only while they have the same
// number of digits: "19999" is below the limit, "20100" above it.
bool is_quarterly(ConstRow line) {
    return line[ctr].trimmed() >= u"20000";
}

RowTest counts_people(const Table& scheme) {
    // Without the Unicode option `\b` would know only ASCII letters as parts of words and would
    // find no boundary around a Cyrillic word.
    static const QRegularExpression persons(
        u"\\bчеловек\\b"_s, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    std::set<int> counted;
    for (ConstRow line : scheme) {
        if (long_name(line).contains(persons)) counted.insert(line[col::str_num]);
    }
    // The set is captured by value because the test outlives this function. A row without a line
    // number does not count.
    return [counted](ConstRow row) { return row.has(col::str_num) && counted.contains(row[col::str_num]); };
}

bool is_quarter_end(int month) {
    return month % 3 == 0;
}

Table coded_lines(const Table& scheme) {
    return scheme.filter([](ConstRow line) { return !line[ctr].trimmed().isEmpty(); });
}

Table on_lines(const Table& rows, const Table& scheme, int org_id, int month) {
    const Table lines = coded_lines(scheme);
    Table laid = lay_on_scheme(
        rows.filter([&](ConstRow row) { return lines.any(equals(col::str_num, row[col::str_num])); }), lines, org_id);
    if (!is_quarter_end(month)) return laid;
    // Built from all the rows, not just those that passed the filter above, so a row whose line
    // number the scheme lacks can still supply amounts by its code.
    const Lookup first_of_code(rows, [](ConstRow row) { return Key{row[col::org_id], row[ctr].trimmed()}; });
    for (Row line : laid) {
        const auto first = first_of_code.find({line[col::org_id], line[ctr].trimmed()});
        if (!first) continue;
        for (const ColumnName& amount : amounts) {
            // Each amount is judged on its own: if the line has c4 = 0 and c5 = 50 and the first
            // row has 100 and 70, the line ends with 100 and 50.
            if (line[AmountColumn(amount)] == 0) line.set(amount, first->value(amount));
        }
    }
    return laid;
}

bool feeds_totals(ConstRow line) {
    return !line[col::znak].contains(u'/');
}

// A row with both a plan and exclusions comes out twice: c4 = 100 with c7 = 30 gives one row with
// 100 and 0 and another with 0 and 30. Summed by line they restore the amounts without counting
// any twice. Columns outside `amounts` keep last month's values.
Table carried_plan_and_exclusions(const Table& last_month, const RowTest& plan_lines) {
    Table plan = last_month.filter([&](ConstRow row) { return (row[c4] != 0 || row[f4] != 0) && plan_lines(row); });
    for (Row row : plan) {
        for (const ColumnName& amount : amounts) {
            if (amount != ColumnName(c4) && amount != ColumnName(f4)) row.set(amount, Decimal(0));
        }
    }
    // Taken from last month's rows again, not from `plan`, whose exclusions are already zeroed and
    // whose lines have passed `plan_lines`.
    Table excluded = last_month.filter(holds_amounts(exclusions));
    for (Row row : excluded) {
        for (const ColumnName& amount : totals_and_federal) row.set(amount, Decimal(0));
    }
    plan.append(excluded);
    return plan;
}

namespace {

// The columns that name the line, as the form shows them.
ReportColumns line_columns(bool sections) {
    ReportColumns columns;
    // Only the consolidated layout shows the section.
    if (sections) columns.push_back(key_column(rasdel, u"1.Раздел", 30));
    for (ReportColumn column :
         {key_column(col::k_name, u"1.Наименование показателя", 254), key_column(ctr, u"2.Код строки", 50),
          key_column(rasd0, u"3.РзПр", 50), key_column(vid0, u"4.ВР", 50)})
        columns.push_back(std::move(column));
    return columns;
}

ReportColumns with_amounts(ReportColumns columns,
                           std::initializer_list<std::pair<AmountColumn, const char16_t*>> captions) {
    for (const auto& [field, caption] : captions) columns.push_back(amount_column(field, caption));
    return columns;
}

}  // namespace

// The number in each caption is that of its column, so a caption and its field must change
// together. The list is built at the first call and the reference stays valid afterwards.
const ReportColumns& consolidated_columns() {
    static const ReportColumns columns = with_amounts(
        line_columns(true), {{c5, u"5.Утверждено. Конс. бюджет"},        {c6, u"6.Утверждено. Конс.бюджет ФБ"},
                             {c7, u"7.Суммы, подлежащие исключению"},    {c8, u"8. Суммы, подлежащие исключению ФБ"},
                             {c9, u"9.Утверждено. Бюджет субъекта"},     {c10, u"10. Утверждено. Бюджет субъекта ФБ"},
                             {c13, u"13. Утверждено. Бюджеты ГО"},       {c14, u"14. Утверждено. Бюджеты ГО ФБ"},
                             {c19, u"19. Утверждено. Бюджеты МР"},       {c20, u"20. Утверждено. Бюджеты МР ФБ"},
                             {c21, u"21. Утверждено. Бюджеты ГП "},      {c22, u"22. Утверждено.  Бюджеты ГП ФБ"},
                             {c23, u"23. Утверждено.  Бюджеты СП"},      {c24, u"24. Утверждено. Бюджеты СП ФБ"},
                             {c25, u"25. Исполнено. Конс. БС "},         {c26, u"26. Исполнено. Конс. БС ФБ "},
                             {c27, u"27. Суммы, подлежащие исключению"}, {c28, u"28. Суммы, подлежащие исключению ФБ "},
                             {c29, u"29. Исполнено. Бюджет субъекта "},  {c30, u"30. Исполнено.  Бюджет субъекта ФБ "},
                             {c33, u"33. Исполнено. Бюджеты ГО "},       {c34, u"34. Исполнено. Бюджеты ГО ФБ "},
                             {c39, u"39. Исполнено. Бюджеты МР "},       {c40, u"40. Исполнено.  Бюджеты МР ФБ"},
                             {c41, u"41. Исполнено. Бюджеты ГП "},       {c42, u"42. Исполнено.  Бюджеты ГП ФБ"},
                             {c43, u"43. Исполнено. Бюджеты СП "},       {c44, u"44. Исполнено.  Бюджеты СП ФБ"}});
    return columns;
}

// Caption numbers differ from the column names here: column cN is captioned 2N - 4 and fN 2N - 3,
// so c7 shows as 10 and f7 as 11.
const ReportColumns& regional_columns() {
    static const ReportColumns columns = with_amounts(
        line_columns(false), {{c4, u"4.Утверждено. Конс. бюджет"},     {f4, u"5. Утверждено. в т.ч. средства ФБ"},
                              {c5, u"6. Утверждено. Бюджет субъекта"}, {f5, u"7. Утверждено. в т.ч. средства ФБ"},
                              {c7, u"10. Утверждено. Бюджеты ГО"},     {f7, u"11. Утверждено. в т.ч. средства ФБ"},
                              {c8, u"12. Утверждено. Бюджеты МР"},     {f8, u"13. Утверждено.  в т.ч. средства ФБ"},
                              {c9, u"14. Утверждено. Бюджеты ГСП "},   {f9, u"15. Утверждено.  в т.ч. средства ФБ"},
                              {c10, u"16. Исполнено. Конс. БС РФ "},   {f10, u"17. Исполнено.  в т.ч. средства ФБ "},
                              {c11, u"18. Исполнено. Бюджет суб "},    {f11, u"19. Исполнено.  в т.ч. средства ФБ "},
                              {c13, u"22. Исполнено. Бюджеты ГО "},    {f13, u"23. Исполнено.  в т.ч. средства ФБ "},
                              {c14, u"24. Исполнено. Бюджеты МР "},    {f14, u"25. Исполнено.  в т.ч. средства ФБ"},
                              {c15, u"26. Исполнено. Бюджеты ГСП "},   {f15, u"27. Исполнено.  в т.ч. средства ФБ"}});
    return columns;
}

Table with_organisation_of(const Table& exported, Table layout) {
    // The first exported row is read below, so an empty export must leave here.
    if (exported.empty()) return layout;
    for (const Field& field : exported.fields()) {
        const QString name = field.name.name();
        // An amount is a "c" or "f" followed by a positive number, such as "c27"; for a name whose
        // rest is not a number `toInt` gives 0, and the column counts as descriptive.
        const bool amount = (name.startsWith(u'c') || name.startsWith(u'f')) && name.mid(1).toInt() > 0;
        if (layout.has(field.name) || amount) continue;
        layout.add_column(field);
        // Every row of the layout gets the first exported row's value, which fits an export of a
        // single organisation. Columns that the layout already has keep their own values.
        layout.fill(field.name, exported.front().value(field.name));
    }
    return layout;
}

}  // namespace zelmina::reference
