// 0503190: investments in real estate and unfinished construction. It is entered by hand, carried over from last
// year or imported; only the consolidating organisation's is calculated.

#include "reports/budget/f190/f190.h"
#include "app/row_terms.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f190/object_lines.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f190 {
namespace {

const ReportClass<f_190> registered("f_190");

// A line with a sign rule is no object, and its cells are never coloured.
RowTest unless_signed(RowTest fails) {
    // Captured by value, since the test lives on in the column description after this function
    // returns.
    return [=](ConstRow row) { return is_blank(row[col::znak]) && fails(row); };
}

// `check` is the letter that failed_checks() in object_lines.cpp puts among the row's marks for
// this column: 'B' colours the INN when that check fails. A letter changed here must change there
// too. Without a letter the column has no colouring rule.
ReportColumn text(const TextColumn& field, QStringView caption, int width, char check = 0) {
    ReportColumn column = key_column(field, caption, width).frozen(false).editable();
    if (!check) return column;
    return std::move(column).red_if(unless_signed(CellMark{char16_t(check)}));
}

// `digit` is the place of the amount in the list `amounts`, because check_design_works() counts
// the digits in that order. Reordering the list or these columns alone would colour the wrong
// cells.
ReportColumn amount(const AmountColumn& field, QStringView caption, int digit) {
    return amount_column(field, caption).red_if(unless_signed(ErrorDigit{digit}));
}

// A double click puts a code of the classifier in place of the cell's.
CodePicker classifier_code(const TextColumn& column, const QString& form_voc, const TextColumn& name) {
    // Codes are only replaced, never added as new rows, so the offer reads the current row
    // directly. Only the code is written back; the name is merely shown in the picker. Captures
    // are by value because both lambdas outlive the call.
    return {.offer = [=](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                return PickOffer{.request = {.form_voc = form_voc,
                                             .replaced_code = (*current)[column],
                                             .filter = is_detail,
                                             .shown = {col::kod, name}},
                                 .take = [column](Row row, ConstRow chosen) { row[column] = chosen[col::kod]; }};
            },
            .added = CodePicker::Added::none};
}

// Columns 8, 9 and 11 are read-only so that their codes come from the pickers, and column 20
// because total_objects() computes it from columns 17 to 19. Only the picker of column 11 depends
// on `reason_name`.
ReportColumns columns(const TextColumn& reason_name) {
    return {
        text(col::k_name, u"1.Наименование показателя", 360, 'A').frozen(),
        key_column(str_voc, u"2.Код строки", 50),
        text(inn3, u"3.ИНН учреждения", 70, 'B'),
        text(object_code, u"4.Код объекта", 100),
        text(cadastral_number, u"5.Кадастровый номер объекта недвижимости", 150, 'C'),
        text(number, u"6.Номер объекта на отчетную дату", 215, 'D'),
        text(former_number, u"7.Номер объекта до поступления", 215, 'E'),
        text(status, u"8.Статус объекта на отчетную дату", 100, 'F')
            .read_only()
            .picker(classifier_code(status, "FKlas_1908", col::k_name)),
        text(purpose, u"9.Целевая функция объекта", 70, 'G')
            .read_only()
            .picker(classifier_code(purpose, "FKlas_1909", col::k_name)),
        text(suspended_in, u"10.Год приостановления строительства", 70, 'H'),
        text(suspended_for, u"11.Код причины приостановления строительства", 70, 'I')
            .read_only()
            .picker(classifier_code(suspended_for, "FKlas_19011", reason_name)),
        text(notes, u"12.Пояснения", 100),
        text(begins_in, u"13.Начало реализации", 70, 'J'),
        text(ends_in, u"14.Окончание реализации", 70, 'K'),
        text(serves_from, u"15.Реализация целевой функции", 70, 'L'),
        amount(estimate, u"16.Сметная стоимость на отчетную дату", 1),
        amount(opening, u"17.Фактические расxоды на начало года ", 2),
        amount(increase, u"18.Увеличение фактическиx расxодов", 3),
        amount(decrease, u"19.Уменьшение фактическиx расxодов", 4),
        amount(closing, u"20.Фактические расxоды на конец года", 5).read_only(),
        amount(paid, u"21.Кассовые расxоды, всего", 6),
        amount(paid_federal, u"22.из ниx средств федерального бюджета", 7).red_if(unless_signed([](ConstRow row) {
            // A part may equal the whole but not exceed it: 120 from the federal budget against
            // 100 paid in all turns the cell red.
            return row[paid_federal] > row[paid];
        })),
    };
}

// Twenty-two columns go on one sheet, so the long numbers wrap.
PrintTemplate statement_print() {
    return {.templ_name = "f_190",
            .title = "Сведения о вложениях в объекты недвижимого имущества, объектах незавершенного строительства",
            .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя", 26),
                                    print_code(str_voc, u"Код строки", 7),
                                    print_code(inn3, u"ИНН учреждения", 12),
                                    print_name(object_code, u"Код объекта", 9),
                                    print_name(cadastral_number, u"Кадастровый номер", 13),
                                    print_name(number, u"Учетный номер объекта|на отчетную дату", 15),
                                    print_name(former_number, u"Учетный номер объекта|до поступления", 15),
                                    print_code(status, u"Статус", 7),
                                    print_code(purpose, u"Целевая функция", 9),
                                    print_code(suspended_in, u"Приостановление строительства|год", 6),
                                    print_code(suspended_for, u"Приостановление строительства|код причины", 9),
                                    print_name(notes, u"Приостановление строительства|пояснения", 12),
                                    print_code(begins_in, u"Сроки реализации|начало", 7),
                                    print_code(ends_in, u"Сроки реализации|окончание", 10),
                                    print_code(serves_from, u"Сроки реализации|целевой функции", 9),
                                    {estimate, "Сметная стоимость"},
                                    {opening, "Фактические расходы|на начало года"},
                                    {increase, "Фактические расходы|увеличение"},
                                    {decrease, "Фактические расходы|уменьшение"},
                                    {closing, "Фактические расходы|на конец года"},
                                    {paid, "Кассовые расходы|всего"},
                                    {paid_federal, "Кассовые расходы|из них средств федерального бюджета"}}}}};
}

bool is_printed_layout(const ImportOptions& options) {
    // Compares positions in the enumeration, so a source inserted between parus and keysystems
    // would count as a printed layout too. Both import steps rely on this one test.
    return options.source >= ImportSource::parus && options.source <= ImportSource::keysystems;
}

}  // namespace

FormDescription f_190::describe() const {
    return statement(TextColumn(u"k_name190"));
}

// Shared by the statements, which differ here in the name column for suspension reasons. A
// consolidator is set only when vbd() is "1"; otherwise it stays empty.
FormDescription f_190::statement(const TextColumn& reason_name) const {
    // One line of the scheme can hold many objects, so the line number alone is no key: two rows
    // of a line are told apart by name, INN, codes or number.
    const Columns object{col::str_num, col::k_name, inn3, object_code, cadastral_number, number};
    return {
        .columns = columns(reason_name),
        .uni_key = object,
        .candkey = object,
        .vkl_maska = texts + amounts,
        .members = {.consolidator = vbd() == u"1" ? std::optional(Consolidator::either) : std::nullopt},
        .saving = {.del_save = holds_amounts(amounts)},
        .traits = {.opens_on_first_error = false},
        .prints = {statement_print()},
    };
}

// Only the scheme, the statuses and the chapter are given; the other rules keep the defaults of
// ObjectRules.
ObjectRules f_190::object_rules(const QString& chapter) const {
    return {scheme(), folder().read(u"klas1908"), chapter};
}

Table f_190::itog_click(Table rows, const Totals&) {
    // A region's budget, like a consolidation of budgets, holds the objects of every chapter.
    const OrganisationType type = context().OrgType();
    // In these cases the chapter is passed on empty, which switches off the comparison in check
    // 'D'. Otherwise, with chapter 075, an object number that begins with 048 is marked.
    const bool of_any_chapter = type == OrganisationType::budgets ||
                                (context().consolidates_budgets() && organisation().inn == context().KodB());
    return total_objects(rows, object_rules(of_any_chapter ? QString() : context().kppp()), org_id());
}

// Whatever the reason for an empty carry-over (no form last year, a refusal, no report, no
// balances), the form opens with the blank lines of the scheme.
void f_190::new_templ() {
    Table lines = unfinished_last_year();
    if (lines.empty()) {
        lines = blank_lines(*this);
        // The name of a detail line is that of an object and is to be entered; total lines keep
        // theirs.
        lines.update(is_detail, [](Row line) { line[col::k_name] = QString(); });
    }
    set_rows(lines);
}

Table f_190::unfinished_last_year() {
    const YearFolder* last_year = context().last_year();
    // Tested before the question, so the user is asked only if last year's folder has this form.
    if (!last_year || !last_year->has(form().param_str)) return {};
    if (!dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за прошлый год ?"})) return {};
    const std::optional<Table> december = last_year_rows(context(), form().param_str, organisation());
    if (!december) {
        tell({"По выбранной организации не обнаружен отчет за прошлый год"});
        return {};
    }
    // Any balance other than zero is carried, a negative one as well. Status, purpose, cadastral
    // number and dates are not among the selected columns, so they start out empty this year.
    Table objects = december->filter([](ConstRow row) { return !row[closing].is_zero(); })
                        .select({col::str_num, col::calc_mark, col::k_name, inn3, number, former_number, closing});
    // What was left at the end of last year opens this one: a closing 500 becomes an opening 500.
    // The new closing balance is computed by the totals.
    objects.rename_column(closing, opening);
    return objects;
}

// Keysystems wants every total line, also those without amounts.
Table f_190::with_every_total_line(Table rows, KeysystemsExport&) {
    // A statement without rows stays empty and does not turn into a list of blank totals.
    if (rows.empty()) return rows;
    // Details without amounts are dropped here, while a total line stays even if it is all zeros.
    Table kept = rows.filter([](ConstRow row) { return is_total(row) || has_amounts(row, amounts); });
    const Lookup present(kept, {col::str_num});
    // Adds the scheme's total lines that are not present yet. They go to the end of the table, not
    // to their place in the scheme.
    kept.append(refilled(rows, blank_lines(*this).filter([&](ConstRow line) {
        return is_total(line) && !present.contains({line[col::str_num]});
    })));
    return kept;
}

// Such a layout crosses out the INN of a total line with a Latin "x", and other cells with a Russian "х".
void f_190::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (!is_printed_layout(options)) return;
    Table& read = preview.rows;
    // The two columns must exist before the matching below, which reads the mark and writes the
    // line number.
    read.add_columns({logical_field(col::calc_mark), integer_field(col::str_num)});
    for (Row row : read) row[col::calc_mark] = row[inn3].trimmed() == u"x";
    // Rows that already have line numbers are not matched again; one such row is enough to leave
    // the whole file as it is.
    if (read.any([](ConstRow row) { return row[col::str_num] != 0; })) return;

    const auto printed_as = [](ConstRow row) { return Key{row[str_voc].trimmed(), row[col::calc_mark]}; };
    const Lookup lines(scheme(), printed_as);
    for (Row row : read) {
        if (const auto line = lines.find(printed_as(row))) row[col::str_num] = (*line)[col::str_num];
    }
}

Table f_190::import_rows(Table rows, const ImportOptions& options) {
    if (!is_printed_layout(options)) return rows;
    rows = working_form(rows);
    for (Row row : rows) {
        for (const ColumnName& column : texts) {
            // Left in place, the cross would pass for an entry: a status of "х" is not blank and
            // would satisfy check 'F'. The Latin "x" of total lines needs no care here, as
            // complete_descriptions() empties their texts.
            if (row[TextColumn(column)].trimmed() == u"х") row.set(column, QString());
        }
    }
    return rows;
}

}  // namespace zelmina::f190
