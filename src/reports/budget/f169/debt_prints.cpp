/*
 * Builds the print templates of a debt form: two name variants, by instruction or not, each in
 * three layouts. A template is put together from the heading columns, the movement columns 2 to 8
 * and the closing columns 9 to 14, on one sheet or split over two. Its name comes from
 * debt_print_name, so the same flags lead to the same template.
 */
#include "reports/budget/f169/debt_prints.h"

#include "calc/debt_terms.h"

namespace zelmina {
namespace {

using namespace debt_col;

constexpr TextColumn ch_name{u"ch_name"};

// The account, its name and its budget code make the number of the account, column 1 of the form.
std::vector<PrintColumn> heading_columns(bool with_names) {
    // These columns all carry the number 1, with or without the name, so the amounts that follow
    // can start from 2 in every layout.
    std::vector<PrintColumn> columns{numbered(print_name(col::kod, u"Номер (код) счета бюджетного учета", 18), 1)};
    if (with_names) columns.push_back(numbered(print_name(ch_name, u"Наименование счета", 30), 1));
    columns.push_back(numbered(print_code(kodbk, u"Код по бюджетной классификации", 22), 1));
    return columns;
}

// The amounts under the numbers of their columns in the form, 2 to 14.
std::vector<PrintColumn> numbered_from(int first, std::vector<PrintColumn> columns) {
    // Numbers follow the order of the list, so a column put in the middle renumbers those after
    // it. An eighth movement column would take number 9, which closing_columns starts from.
    for (PrintColumn& column : columns) column = numbered(column, first++);
    return columns;
}

// An increase and a decrease are printed whole, with their non-monetary part beside them: the monetary part alone
// would leave out what accruals move, and the debt at the end would not follow from the figures of the sheet.
std::vector<PrintColumn> movement_columns() {
    return numbered_from(2, {print_amount(c2, u"Сумма задолженности на начало года|всего"),
                             print_amount(c3, u"Сумма задолженности на начало года|из нее долгосрочная"),
                             print_amount(c4, u"Сумма задолженности на начало года|из нее просроченная"),
                             print_amount(c55, u"Увеличение задолженности|всего"),
                             print_amount(c6, u"Увеличение задолженности|из них неденежные расчеты"),
                             print_amount(c77, u"Уменьшение задолженности|всего"),
                             print_amount(c8, u"Уменьшение задолженности|из них неденежные расчеты")});
}

std::vector<PrintColumn> closing_columns() {
    return numbered_from(
        9, {print_amount(c9, u"Сумма задолженности на конец отчетного периода|всего"),
            print_amount(c10, u"Сумма задолженности на конец отчетного периода|из нее долгосрочная"),
            print_amount(c11, u"Сумма задолженности на конец отчетного периода|из нее просроченная"),
            print_amount(c12, u"Сумма задолженности на конец аналогичного периода прошлого года|всего"),
            print_amount(c13, u"Сумма задолженности на конец аналогичного периода прошлого года|из нее долгосрочная"),
            print_amount(c14, u"Сумма задолженности на конец аналогичного периода прошлого года|из нее просроченная")});
}

}  // namespace

QString debt_print_name(const DebtPrints& prints, bool by_instruction, bool on_one_sheet, bool with_names) {
    // The digit tells the two variants apart and the ending tells the layout: a stem "s" by
    // instruction gives "s1" for two sheets, "s10" for one sheet and "s1n" with names. Names win
    // if both layout flags are set.
    const QString stem = prints.stem + QChar(by_instruction ? u'1' : u'0');
    return with_names ? stem + "n" : on_one_sheet ? stem + "0" : stem;
}

std::vector<PrintTemplate> debt_print_templates(const DebtPrints& prints) {
    std::vector<PrintTemplate> templates;
    for (const bool by_instruction : {true, false}) {
        // Both flags together are left out: they would give the same name and the same single
        // sheet as names alone.
        for (const auto& [on_one_sheet, with_names] : {std::pair{false, false}, {true, false}, {false, true}}) {
            PrintTemplate print{.templ_name = debt_print_name(prints, by_instruction, on_one_sheet, with_names),
                                .title = prints.title,
                                .okud = prints.okud,
                                .header = prints.header};
            const QString heading = "<TEXT17> задолженность";
            // `second` is copied while `first` holds only the heading columns, so the second sheet
            // also identifies its accounts. Copied after the insert below, it would repeat the
            // movement as well.
            std::vector<PrintColumn> first = heading_columns(with_names), second = first;
            const std::vector<PrintColumn> movement = movement_columns(), closing = closing_columns();
            first.insert(first.end(), movement.begin(), movement.end());
            // The layout with names is on one sheet too, though its `on_one_sheet` is false. It
            // has 16 printed columns, 3 of heading and 13 of amounts; the one without names has
            // 15.
            if (on_one_sheet || with_names) {
                first.insert(first.end(), closing.begin(), closing.end());
                print.sheets = {{heading, first}};
            } else {
                second.insert(second.end(), closing.begin(), closing.end());
                print.sheets = {{heading, first}, {heading, second}};
            }
            templates.push_back(print);
        }
    }
    return templates;
}

}  // namespace zelmina
