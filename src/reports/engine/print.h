#pragma once

// "Печатать отчет": a report's rows and header texts, through the form's template, into the folder of reports.

#include "reports/engine/creport.h"

namespace zelmina {

// All that a template is filled with.
struct PreparedPrint {
    PrintTemplate form;         // resolved, as print_templates_of() gives it
    std::vector<Table> tables;  // in the units of the print; `formatline` is 1 in total rows
    std::map<int, QString> texts;
    std::set<int> sheets_left_out;
};

// The form's templates, with all that its description leaves out filled in.
std::vector<PrintTemplate> print_templates_of(const creport& report);

// The number of the text that holds the form's OKUD code. The templates write it so, since forms of different codes
// may share one: the balance's certificate on off-balance accounts is that of 0503120, 0503130, 0503140 and 0503230.
inline constexpr int okud_text = 55;

// The number of the text that holds the code of the unit in which the figures are printed (ОКЕИ): 383 for roubles,
// 384 for thousands of roubles, beside the words of "Единица измерения".
inline constexpr int okei_text = 56;

// The number of the text that holds the digit of the kind of financial support (КФО), in the box beside its name.
inline constexpr int support_code_text = 57;

// The number of the text that words the period of a report whose header says how often it is made: "месячная",
// "квартальная" or "годовая", beside "Периодичность".
inline constexpr int periodicity_text = 58;

// The budget's execution reports and its reports on budget obligations, whose public forms say how often they are
// made. `form` is resolved.
bool says_how_often(const PrintTemplate& form);

// The name under which a template finds the printout's table of this number, counted from 1: "table2".
QString print_table_name(std::size_t number);

// Needs no office. `shown` are the rows that the user sees; a report that is nobody's is a consolidation.
PreparedPrint prepare_print(const creport& report, const Table& shown, const PrintUnits& units = {});

// The path of the saved workbook; nothing, once the user is told why, when there is none.
std::optional<QString> print_form(const creport& report, const Table& shown, const PrintUnits& units = {});

}  // namespace zelmina
