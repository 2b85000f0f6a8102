#pragma once

#include "app/code_rules.h"
#include "base/dialogs.h"
#include "calc/other_reports.h"
#include "reports/engine/printout.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/report_column.h"

namespace zelmina {

// What a save does with a report that a row makes doubtful: refuse it (the default), refuse it in the window but save
// it in a batch, or only warn and save it all the same.
//
//     form.saving = {.kont_save = unfulfilled, .refusal = {"...", "Контроль при записи"}, .soer = "(ош.Граф)",
//                    .only_warns = true};
struct SavePolicy {
    RowTest del_save_kont = {};      // rows that are dropped from the report before anything is checked
    RowTest kont_save = {};          // while a row passes this test the save is refused,
    Message refusal = {};            // with this message in the window
    QString soer = {};               // and this marker in a batch
    bool checks_totals = false;      // kont_save looks at fresh totals
    bool saves_in_batch = false;     // without a window the report is only marked, and saved all the same
    bool only_warns = false;         // never refused: the window shows the message, a batch marks the report
    RowTest marks_in_batch = {};     // rows that only mark the report in a batch: the window saves them unasked
    RowTest del_save = {};           // the rows that are saved; none: all
    ReasonTexts cleaned_texts = {};  // typed texts that are cleaned before anything else
    bool drops_when_saving = false;  // del_save_kont drops its rows only once the save goes ahead: a refused save
                                     // leaves the report as it was
};

// What a new report keeps of an earlier month's.
struct CarryOver {
    bool keeps_amounts = true;
    Columns plan =
        {};  // kept although the other amounts are not, when the scheme's `voc_plan` is on and the user agrees
    std::optional<Message> refusal = {};  // the form makes its report otherwise: asked to carry, it says so instead
};

// What the tool bar offers, and the consolidation does, for this form only.
struct FormTraits {
    std::optional<CodeKind> codes = {};   // what `kod` holds, when "0503317" can total it
    bool without_0503317 = false;         // an income form whose own totals "0503317" may not replace
    bool expense_levels = false;          // the grouping panel
    bool settlements = false;             // a certificate of settlements made and exchanged per account
    bool settlement_options = false;      // the options of a 0503125 consolidation: budget elements and exclusions
    bool groups_by_reasons = false;       // "Группировка с гр.8, 9"
    bool totals_by_month = false;         // the layout by month totals each month anew, not as it was saved
    bool cross_takes_saved_only = false;  // del_save limits a cross table even when reports are totalled anew
    bool filtered_total = false;          // the total line of a cross table follows the user's filter
    bool opens_on_first_error = true;
    // Lines whose entered amounts must make the sum of their sub-lines: they are shaded as totals are, also where
    // they take entry.
    RowTest shaded_as_totals = {};
    QString add_row_tip = {};  // what "+" makes a new row of; none: "Добавить запись"
};

// Whose report of the form is the sum of its members' saved reports, and how their rows are taken and summed.
// "Расчет" of a report whose organisation is this consolidator takes the members' rows, any other report is
// calculated from postings. A condition of the form's own (a kind of support, a type) is for describe() to weigh:
// where it fails, the description names no consolidator.
//
//     form.members = {.consolidator = Consolidator::either, .rows = is_detail, .sum_by = {col::kod}};
//
// By budget level, the members are the budgets of the territory and each takes the columns of its level:
//
//     form.members = {.consolidator = Consolidator::budget, .rule = {.left_out = MemberRule::LeftOut::nobody,
//                     .with_level = true}, .sum_by = {col::ctr}, .by_level = {{col::c[4], BudgetLevel::city_district,
//                     col::c[13]}, ...}};
struct MemberSum {
    std::optional<Consolidator> consolidator = {};  // none: the form never sums its members
    bool report_month_only = false;                 // a report of another month is calculated from postings
    MemberRule rule = {};                           // whose reports are the members
    QStringList tables = {};                        // the members' saved tables; none: the form's own
    RowTest rows = {};                              // which of their rows; none: all
    Columns sum_by = {};                            // the key of the sum; none: the rows stay as they are
    Columns summed = {};                            // what is summed; none: every amount
    LevelMap by_level = {};  // each member's amounts go to the columns of its budget's level; none: as they are
};

// What the engine has to know of a form. It is asked for at every load, after the scheme is read.
struct FormDescription {
    ReportColumns columns;
    Fields working_fields = {};  // what the rows have beyond the base table's columns

    Columns uni_key = {};                           // one line across organisations and months
    Columns candkey = {col::org_id, col::str_num};  // the order of the rows
    // The lines that an export sums where organisations leave under one INN; none: those of one line number and
    // `uni_key`. A form whose line number is only a row's place names its codes here.
    Columns merged_by = {};
    Columns vkl_maska = {};  // the columns that a row's `maska` can block
    // Lines whose amounts count people, not money: the thousands of roubles leave them as they are.
    RowTest counted_lines = {};
    bool dynamic999 = true;    // a line numbered with nines is a control line
    RowTest dop_usl_vib = {};  // the form's rows in a shared base table, beyond the form list's selector
    // A calculation that finds nothing still totals, so that the form lays out its lines.
    bool totals_when_empty = false;

    MemberSum members = {};
    SavePolicy saving = {};
    CarryOver carry_over = {};
    FormTraits traits = {};
    std::vector<PrintTemplate> prints = {{}};  // every template that the form may print through
};

}  // namespace zelmina
