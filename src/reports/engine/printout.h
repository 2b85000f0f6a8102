#pragma once

#include <set>

// How a form is printed. Its description names the templates, from which the delivered .xlt files are generated:
//
//     form.prints = {{.templ_name = "f_127_d", .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА",
//                     .sheets = {{.heading = "1. Доходы бюджета"}}}};
//
// A form that prints other rows than those shown, or has a choice of templates, also overrides print_proc().

#include <map>

#include "table/table.h"

namespace zelmina {

// Given by its field alone, a column looks as the form's column of that name does.
struct PrintColumn {
    enum class Kind { as_described, name, code, codes, amount };

    ColumnName field;
    QString caption = {};  // "Исполнено|итого": neighbours that begin alike stand under one upper caption
    Kind kind = Kind::as_described;
    int width = 0;   // in characters; 0: the usual one of its kind
    int number = 0;  // the column's number in the official form, where it skips some; 0: its place in the table
};

// Words, aligned left and wrapped; a code, date or count, centred; a list of codes, centred and wrapped between them;
// money.
PrintColumn print_name(const ColumnName& field, QStringView caption, int width = 0);
PrintColumn print_code(const ColumnName& field, QStringView caption, int width = 0);
PrintColumn print_codes(const ColumnName& field, QStringView caption, int width = 0);
PrintColumn print_amount(const ColumnName& field, QStringView caption);
// The column under its number in the official form, where the form skips numbers.
PrintColumn numbered(PrintColumn column, int number);

// A sheet holds one table: the first sheet the first table of the printout, and so on.
// Rows with `calc_mark` are bold.
struct PrintSheet {
    QString heading = {};                   // above the table; may hold tags such as <TEXT17>
    std::vector<PrintColumn> columns = {};  // none: the form's columns that are shown and exchanged
};

// One template. Forms that share it may all describe it; the first of the form list that gives it a title is taken.
struct PrintTemplate {
    // What stands between the title and the table, and who signs. A table of the explanatory note is headed as the
    // form that it explains: with the organisation's codes and the budget, or the institution's.
    enum class Header {
        budget,       // the administrator and the budget
        institution,  // the institution, its founder and the kind of support
        district,     // an appendix of a district's budget: <TEXT2> to <TEXT23> name its settlements
    };

    QString templ_name = {};  // the file's stem; empty: "f_" and the form's code, as in "f_127"
    QString title = {};       // empty: the form's name in the tree
    QString okud = {};        // empty: as the form list has it
    Header header = Header::budget;
    std::vector<PrintSheet> sheets = {{}};

    bool dashes_for_zeros = true;
    bool cell_by_cell = false;      // the filler's slow copy
    bool names_activity = false;    // the kind of support is worded as a kind of activity, as 0503773 has it
    bool budget_by_suffix = false;  // the form number ends in the kind of budget, as those of 0503373 do
    bool every_kind = false;        // its columns are the kinds of activity, so that its header names none of them
};

// What a form hands to its print template.
// The units of the amounts printed.
struct PrintUnits {
    bool thousands = false;
    int decimals = 2;
};

struct Printout {
    QString templ_name = {};             // one of the form's templates; empty: the first
    std::vector<Table> tables = {};      // the main one first; a template asks for the others by their names
    std::map<int, QString> texts = {};   // header texts that the form sets itself, by their numbers
    std::set<int> sheets_left_out = {};  // of the template, from 1: filled but not kept in the workbook
};

// The parts of a name that a classifier keeps in several columns, as one text. A memo column holds it whole.
QString long_name(ConstRow row, const Columns& parts = {col::k_name, col::k_name1, col::k_name2});

}  // namespace zelmina
