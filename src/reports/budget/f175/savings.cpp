// 0503175, section 4: the savings of competitive procedures, one row per account and budget code, with what was
// being accepted by them, what the contracts accepted, and the saving between the two. Expenses come in part 2 of
// the classification, sources in part 3. A consolidating organisation sums its members' rows; the others calculate
// from postings or from their saved 0503128. A save is never refused: an incomplete row is only pointed out.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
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

constexpr FlagColumn voc_128{u"voc_128"}, voc_44{u"voc_44"};
constexpr TextColumn kodbk{u"kodbk"};
constexpr AmountColumn competitive = c[2], contracted = c[3], saving = c[4];

using obligation_lines::expenses, obligation_lines::item_line, obligation_lines::sources;

const Columns amounts{competitive, contracted, saving};

using obligation_lines::wrong_kosgu_kind, obligation_lines::wrong_section_kind;
constexpr ErrorDigit lacks_code{3};

using obligation_lines::blank, obligation_lines::is_item;

bool holds_amounts(ConstRow row) {
    return row[competitive] != 0 || row[contracted] != 0 || row[saving] != 0;
}
bool counts(ConstRow row) {
    return is_item(row) && holds_amounts(row);
}

class f_1754 : public ObligationSection {
public:
    f_1754(Context& context, FormRow form, Scope scope)
        : ObligationSection(context, std::move(form), std::move(scope), 4, {.counted = counts}) {}

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    KeysystemsSteps keysystems_steps() override;
};

const ReportClass<f_1754> section_4("f_1754");

FormDescription f_1754::describe() const {
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 33),
                key_column(col::chet, u"1.Код счета", 90)
                    // Savings may be of obligations of later years.
                    .picker(obligation_lines::account_picker(
                        folder(), [this](int part) { return scheme_account(part); }, CodePicker::Added::at_end, true))
                    .red_if(wrong_kosgu_kind)
                    .red_if([](ConstRow row) {
                        return is_item(row) && (row[competitive] != 0 || row[contracted] != 0) && blank(row, col::chet);
                    }),
                key_column(kodbk, u"1.Код БК", 130)
                    .picker(obligation_lines::budget_code_picker(folder()))
                    .red_if(wrong_kosgu_kind)
                    .red_if(wrong_section_kind)
                    .red_if(lacks_code),
                amount_column(competitive, u"2.Обязательства, принимаемые с приминением конкурентных способов"),
                amount_column(contracted, u"3. Принято обязательств по контрактам"),
                // A saving below zero is a fault; one that is not what the contracts left of the sum (the scheme
                // may keep column 4 as it is entered) is worth a look, where the line shows column 4.
                amount_column(saving, u"4.Экономия в результате применения конкурентных способов")
                    .red_if([](ConstRow row) { return row[saving] < 0; })
                    .yellow_if([](ConstRow row) {
                        return row[saving] != row[competitive] - row[contracted] &&
                               slice(row.get(col::maska).value_or(QString()), 4, 1) == u"9";
                    }),
            },
        .uni_key = {col::rasdel, col::chet, kodbk},
        .candkey = {col::org_id, col::rasdel, col::chet, kodbk},
        .vkl_maska = {col::chet, competitive, contracted, saving},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rows = counts,
                    .sum_by = {col::rasdel, col::chet, kodbk}},
        .saving = {.kont_save =
                       [](ConstRow row) { return counts(row) && (blank(row, kodbk) || blank(row, col::chet)); },
                   .refusal = {"Возможно:\nневерный номер (код) счета", "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = "f_175_4",
                    .title = "СВЕДЕНИЯ О ПРИНЯТЫХ И НЕИСПОЛНЕННЫХ ОБЯЗАТЕЛЬСТВАХ ПОЛУЧАТЕЛЯ БЮДЖЕТНЫХ СРЕДСТВ",
                    .sheets = {{.heading = "Раздел 4. Сведения об экономии при заключении государственных "
                                           "(муниципальных) контрактов с применением конкурентных способов",
                                .columns = {numbered(print_code(col::chet, u"Номер (код) счета бюджетного учета"), 1),
                                            numbered(print_code(kodbk, u"Код по бюджетной классификации", 24), 1),
                                            numbered(print_amount(competitive,
                                                                  u"Обязательства, принимаемые с применением "
                                                                  u"конкурентных способов"),
                                                     2),
                                            numbered(print_amount(contracted, u"Принято обязательств по контрактам"),
                                                     3),
                                            numbered(print_amount(saving, u"Экономия"), 4)}}}}},
    };
}

// The saving is what was put to competition less what the contracts took, unless the scheme keeps column 4 as it
// is entered. The grand total sums all three columns: left without column 3, as the other sections' grand totals are,
// its saving would come out as the whole of column 2. It ends every report that has lines, of amounts or not.
Table f_1754::itog_click(Table rows, const Totals&) {
    obligation_lines::put_administrators(rows, [this](int part) { return administrator(part); });
    Table lines = rows.filter(is_item).sum_by({col::org_id, col::month_n, col::rasdel, col::chet, kodbk}, amounts);
    lines.fill(col::str_num, item_line);
    lines.fill(col::calc_mark, false);
    obligation_lines::append_totals(
        lines, counts, {.amounts = amounts, .grand = amounts, .sources_by_account = false, .grand_of_any_rows = true},
        "Итого по коду счета: ");
    if (!option(voc_44)) {
        for (Row line : lines) line[saving] = line[competitive] - line[contracted];
    }
    lines = lines.sorted_by({col::org_id, col::rasdel, col::chet, col::calc_mark, kodbk});
    lay_masks(lines);

    lines.fill(col::id, 0);
    mark_wrong_kinds(lines, [](ConstRow row) { return counts(row) && row[col::rasdel] == expenses; });
    mark_rows(lines, lacks_code, [](ConstRow row) { return counts(row) && blank(row, kodbk); });
    return lines;
}

// From the postings where the organisation has them, else from its saved 0503128: column 6 is what was being
// accepted, column 8 what the procedures accepted.
Calculation f_1754::from_postings() {
    // With the postings at hand the saved 0503128 is not read: where the month has none with an expense code, the
    // report stays as it is; where it has some that no rule takes, it is left empty.
    if (!option(voc_128) && has_turnover_file()) return zapot(context(), calculation_order());
    const Table saved =
        folder().read(u"kras_128", {.organisations = {{org_id()}}, .month = month(), .where = is_detail});
    if (saved.empty()) return {};
    Table rows = working_form(Table());
    const QString taken = administrator(expenses);
    for (ConstRow line : saved) {
        using namespace obligation_col;
        if (line[being_accepted] == 0 && line[by_tender] == 0) continue;
        const QString code = expense_code(line);
        rows.append({{col::org_id, org_id()},
                     {col::month_n, month()},
                     {col::rasdel, expenses},
                     {col::str_num, item_line},
                     {kodbk, taken.isEmpty() ? code : with_administrator(code, taken)},
                     {competitive, line[being_accepted]},
                     {contracted, line[by_tender]}});
    }
    return Calculation::of(rows);
}

// Other programs give the account of 26 characters with the code in it, rows without amounts, and no part of the
// classification.
Table f_1754::import_rows(Table rows, const ImportOptions& options) {
    if (options.source < ImportSource::parus || options.source > ImportSource::keysystems) return rows;
    for (Row row : rows) {
        obligation_lines::split_long_account(row, kodbk);
        row[col::str_num] = item_line;
    }
    rows = rows.filter(holds_amounts);
    obligation_lines::put_parts_of_kosgu(folder(), rows);
    return rows;
}

// Keysystems takes the items without totals, as of the other sections: an import numbers every line of the file as
// a line, so a total in it would come back as a line beside those it sums.
KeysystemsSteps f_1754::keysystems_steps() {
    return {{"items without totals", {}, [](Table rows, KeysystemsExport&) { return rows.filter(is_item); }}};
}

}  // namespace
}  // namespace zelmina
