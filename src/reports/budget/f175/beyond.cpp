// 0503175, section 3: the budget obligations accepted beyond the approved appropriations (or beyond the limits where
// there are none), one row per account, budget code and month of origin, with what of the excess falls on payments
// to budgets and on public normative obligations, and the basis of the obligation. Expenses come in part 2 of the
// classification, sources in part 3. A consolidating organisation collects its members' rows; the others calculate
// from postings or from their saved 0503128. A save is never refused: an incomplete row is only pointed out.

#include <unordered_set>

#include "app/codes.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/month_year.h"
#include "calc/obligation_columns.h"
#include "calc/zapot.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/budget/f175/obligation_section.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr FlagColumn voc_128{u"voc_128"};
constexpr TextColumn kodbk{u"kodbk"}, kod_name{u"kod_name"};
constexpr TextColumn arisen{u"c5"}, due{u"c6"};  // MMYYYY
constexpr AmountColumn excess = c[2], to_budgets = c[3], normative = c[4];

using obligation_lines::expenses, obligation_lines::item_line, obligation_lines::sources;

using obligation_lines::wrong_kosgu_kind, obligation_lines::wrong_section_kind;
constexpr ErrorDigit lacks_code{3}, starred_date{4}, bad_arisen{5}, bad_due{6};

const Columns line_key{col::org_id, col::rasdel, col::chet, kodbk, arisen, due};

using obligation_lines::blank, obligation_lines::is_item;

bool holds_amounts(ConstRow row) {
    return row[excess] != 0 || row[to_budgets] != 0 || row[normative] != 0;
}
bool counts(ConstRow row) {
    return is_item(row) && holds_amounts(row);
}

class f_1753 : public ObligationSection {
public:
    f_1753(Context& context, FormRow form, Scope scope)
        : ObligationSection(context, std::move(form), std::move(scope), 3, {.counted = counts}) {}

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;

    Table from_0503128() const;
};

const ReportClass<f_1753> section_3("f_1753");

FormDescription f_1753::describe() const {
    const auto split = [](ConstRow row) { return is_item(row) && row[excess] < row[to_budgets] + row[normative]; };
    const auto undated = [](const TextColumn& column) {
        return [column](ConstRow row) { return counts(row) && blank(row, column); };
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета", 90)
                    .picker(obligation_lines::account_picker(
                        folder(), [this](int part) { return scheme_account(part); }, CodePicker::Added::at_end))
                    .red_if(wrong_kosgu_kind)
                    .red_if([](ConstRow row) { return counts(row) && blank(row, col::chet); }),
                key_column(kodbk, u"1.Код БК", 130)
                    .picker(obligation_lines::budget_code_picker(folder()))
                    .red_if(wrong_kosgu_kind)
                    .red_if(wrong_section_kind)
                    .red_if(lacks_code),
                amount_column(excess, u"2.Сумма обязательств сверх утверж- денных БН (всего)"),
                amount_column(to_budgets, u"3. из них,                По платежам в бюджеты").red_if(split),
                amount_column(normative, u"4. из них,                По публичным нормативным обязательствам")
                    .red_if(split),
                key_column(arisen, u"5.Дата возникновения обязательства", 80)
                    .editable()
                    .mask(dat_mask)
                    .red_if(bad_arisen)
                    .red_if(undated(arisen)),
                plain_column(due, u"6.Дата исполнения по правовому основанию", 80)
                    .mask(dat_mask)
                    .red_if(bad_due)
                    .red_if(undated(due)),
                plain_column(col::kod, u"7.Код основания принятия обязательства", 100),
                plain_column(kod_name, u"8.Наименование", 200),
            },
        .uni_key = {col::rasdel, col::chet, kodbk, arisen},
        .candkey = {col::org_id, col::rasdel, col::chet, kodbk, arisen, due},
        .vkl_maska = {col::chet, excess, to_budgets, normative, arisen, due, col::kod, kod_name},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true, .rows = counts},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           return is_item(row) && row[excess] != 0 &&
                                  (blank(row, kodbk) || blank(row, col::chet) || blank(row, arisen));
                       },
                   .refusal = {"Возможно:\nневерный номер (код) счета или\nне заполнены графы     5, 6",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = "f_175_3",
                    .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ ПОЛУЧАТЕЛЯ БЮДЖЕТНЫХ СРЕДСТВ",
                    .sheets = {{.heading = "Раздел 3. Сведения о бюджетных обязательствах, принятых сверх "
                                           "утвержденных бюджетных назначений",
                                .columns = {numbered(print_code(col::chet, u"Номер (код) счета бюджетного учета"), 1),
                                            numbered(print_code(kodbk, u"Код по бюджетной классификации", 24), 1),
                                            numbered(print_amount(excess, u"Сумма|всего"), 2),
                                            numbered(print_amount(to_budgets, u"Сумма|из них по платежам в бюджеты"),
                                                     3),
                                            numbered(print_amount(normative,
                                                                  u"Сумма|из них по публичным нормативным "
                                                                  u"обязательствам"),
                                                     4),
                                            numbered(print_code(arisen, u"Дата возникновения"), 5),
                                            numbered(print_code(due, u"Дата исполнения по правовому основанию"), 6),
                                            numbered(print_code(col::kod, u"Основание|код"), 7),
                                            numbered(print_name(kod_name, u"Основание|наименование"), 8)}}}}},
    };
}

Table f_1753::itog_click(Table rows, const Totals&) {
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    const std::unordered_set<Key, KeyHash> starred = obligation_lines::take_stars(rows, arisen, line_key);

    Table lines = rows.filter(is_item).sum_by(line_key + Columns{col::month_n}, {excess, to_budgets, normative});
    lines.fill(col::str_num, item_line);
    lines.fill(col::calc_mark, false);
    obligation_lines::append_totals(lines, counts,
                                    {.amounts = {excess, to_budgets, normative},
                                     .grand = {excess},
                                     .sources_by_account = false,
                                     .grand_of_any_rows = true},
                                    "Итого по коду счета: ");
    add_empty_parts(lines);
    lines = lines.sorted_by({col::org_id, col::rasdel, col::chet, col::calc_mark, kodbk, arisen, due});
    lay_masks(lines);

    lines.fill(col::id, 0);
    mark_wrong_kinds(lines, [](ConstRow row) { return counts(row) && row[col::rasdel] == expenses; });
    mark_rows(lines, lacks_code, [](ConstRow row) { return counts(row) && blank(row, kodbk); });
    mark_rows(lines, starred_date, [&](ConstRow row) { return is_item(row) && starred.contains(row.key(line_key)); });
    mark_rows(lines, bad_arisen,
              [](ConstRow row) { return counts(row) && !is_valid_month_year(row[arisen].trimmed()); });
    mark_rows(lines, bad_due, [](ConstRow row) { return counts(row) && !is_valid_month_year(row[due].trimmed()); });
    return lines;
}

// The members' rows without their bases; the totals merge the equal ones.
Calculation f_1753::from_members() {
    Table rows = own_form(members_rows());
    rows.fill(col::kod, QString());
    rows.fill(kod_name, QString());
    return Calculation::of(rows);
}

// What 0503128 accepted beyond its limits goes to column 3, beyond its appropriations to column 4; column 2 is both.
Table f_1753::from_0503128() const {
    using namespace obligation_col;
    const Table saved =
        folder().read(u"kras_128", {.organisations = {{org_id()}}, .month = month(), .where = is_detail});
    const AmountColumn& plan = saved.sum(appropriations) == 0 ? limits : appropriations;
    Table rows = working_form(Table());
    const auto add = [&](ConstRow line, int part, const QString& code) {
        if (line[accepted] <= line[plan]) return;
        const Decimal over_limits = std::max(line[accepted] - line[limits], Decimal(0));
        const Decimal over_appropriations = std::max(line[accepted] - line[appropriations], Decimal(0));
        rows.append({{col::org_id, org_id()},
                     {col::month_n, month()},
                     {col::rasdel, part},
                     {col::str_num, item_line},
                     {kodbk, code},
                     {excess, over_limits + over_appropriations},
                     {to_budgets, over_limits},
                     {normative, over_appropriations}});
    };
    for (ConstRow line :
         folder().read(u"kist_128", {.organisations = {{org_id()}}, .month = month(), .where = is_detail})) {
        add(line, sources, line[col::kod].trimmed());
    }
    for (ConstRow line : saved) add(line, expenses, expense_code(line));
    return rows;
}

Calculation f_1753::from_postings() {
    // With the postings at hand the saved 0503128 is not read: where the month has none, the report stays as it is;
    // where it has some that no rule takes, it is left empty.
    if (!option(voc_128) && has_turnover_file()) return zapot(context(), calculation_order());
    return Calculation::of(from_0503128());
}

// Other programs give the account of 26 characters with the code in it, dates with dots, rows without amounts, and
// no part of the classification.
Table f_1753::import_rows(Table rows, const ImportOptions& options) {
    if (options.source < ImportSource::parus || options.source > ImportSource::keysystems) return rows;
    for (Row row : rows) {
        obligation_lines::split_long_account(row, kodbk);
        for (const TextColumn& date : {arisen, due}) row[date] = row[date].trimmed().remove(u'.');
        row[col::str_num] = item_line;
    }
    rows = rows.filter(holds_amounts);
    obligation_lines::put_parts_of_kosgu(folder(), rows);
    return rows;
}

// Keysystems takes the items without totals, as of the other sections: an import numbers every line of the file as
// a line, so a total in it would come back as a line beside those it sums.
KeysystemsSteps f_1753::keysystems_steps() {
    return {{"items without totals", {}, [](Table rows, KeysystemsExport&) { return rows.filter(is_item); }}};
}

// The dates are printed as month and year, "03.2026".
Printout f_1753::print_proc(const Table& shown) const {
    return {.tables = {obligation_lines::with_printed_dates(shown, {arisen, due})}};
}

}  // namespace
}  // namespace zelmina
