#pragma once

// Every node of the tree of forms: dictionaries, schemes, groups, reports and their parts.

#include <vector>

#include "table/row.h"

namespace zelmina {

class YearFolder;
struct Membase;

// Which rows of a shared base table are one form's. What is empty or 0 is not tested.
struct RowSelector {
    QString f_chet = {};  // the account of 0503125 or 0503725
    QString dk = {};      // "д" debtors, "к" creditors
    QString tip = {};     // the budget kind of 0503373: "04", "05" ...
    int rasdeln = 0;      // the section
    int rasds = 0;        // the section of 0503110

    bool empty() const { return *this == RowSelector{}; }
    bool matches(ConstRow row) const;
    // Makes a row this form's.
    void mark(Row row) const;

    friend bool operator==(const RowSelector&, const RowSelector&) = default;
};

// What a node opens.
enum class NodeClass {
    none,              // a root or a group
    f_voc,             // the editor of a dictionary or scheme
    base_frame,        // a report
    CreateExcel,       // an explanatory-note workbook
    f_oper_data_cont,  // the panel of operational data
    fset,              // the settings
};

// What the mechanisms that all forms share do differently for a form. The catalogue says it of a group, whose parts
// and accounts take it over.
struct FormHandling {
    // How the export names the page of a part.
    enum class Page {
        shared,      // the group's, when its parts or accounts share one table; else its own
        own,         // its own key
        group,       // the group's
        key_prefix,  // the first nine characters of its key: "0503169.1"
    };
    // How the import's preview marks what the receiver should look at.
    enum class Marks {
        by_column,          // each column as it marks its own cells
        line_999,           // the control line 999, whole
        lines_with_3_or_8,  // every line whose number holds a 3 or an 8, whole
    };
    // How the status of one of its tables is stamped: whole, or part by part.
    enum class Stamps {
        whole,
        by_account,           // each account as "ф. 0503125"
        by_section_and_side,  // each section and side under its own key: "0503169.1_д"
        by_section,           // each section under its own key, "0503172_1", named "ф. 0503172"
    };
    Page page = Page::shared;
    Marks import_marks = Marks::by_column;
    Stamps stamps = Stamps::whole;
    bool made_by_everybody = false;   // made and exported whatever the statuses
    bool hidden_when_empty = false;   // an account that has no rows and that its scheme does not flag is not offered
    bool needs_composition = false;   // offered for export only when the composition table `klassot` lists it
    bool regional_only = false;       // exported only by a chief administrator of a region's budget
    bool to_keysystems = true;        // the Keysystems format takes it
    bool listed_under_group = false;  // the result of a batch names the group before its first account
    bool usual_import = false;  // what a financial body's import takes a package table for, when several forms share it
    bool import_opens_on_control_line = false;  // the preview opens on a control line, whatever the form's 999 lines
    bool sum_of_budgets = false;  // itself a sum of budgets: choosing it while consolidating leaves the consolidation

    friend bool operator==(const FormHandling&, const FormHandling&) = default;
};

// Table names are in lower case.
struct FormRow {
    QString form_num;  // the key; for an account of 0503125 or 0503725, the account
    QString form_name;
    QString parent_n;
    int form_type = 0;  // 0 editor, 1 monthly, 2 quarterly, 3 institutions', 5 panel, 6 settings, 7 workbook
    int ord = 0;        // siblings are shown in this order
    NodeClass class_name = NodeClass::none;
    QString param_str;      // the base table, the edited table or the workbook's template
    QString f_caption;      // of the editor's window
    QString repcust;        // the report class
    QString sxema;          // the scheme table
    QString voc;            // the dictionary table,
    QString form_voc;       // and the key of its editor, which picks the report's codes
    QString plusminus;      // a letter for each switch, see has()
    QString ei_alias;       // the name in exchange packages
    QString form_kod;       // the OKUD code of a group or a whole form
    QString kodform;        // the OKUD code under which a report is stamped
    QString org_type;       // the statuses that make it and, after "*", those that export it: "1,2,4(1)*1,2"
    QString inoe;           // the digits of the kinds of support that it applies to: ",2,3,4"; empty for all
    bool form_inc = true;   // shown
    bool exp_inc = false;   // offered for export
    RowSelector selector;   // its rows of the base table
    RowSelector custparam;  // the same for export and import, where the parts of a table travel apart
    FormHandling handling = {};

    // '+' rows may be added, '-' deleted; 'z' is calculated in a batch; '0' opens with zero lines hidden;
    // 's' its consolidation starts empty.
    bool has(char letter) const { return plusminus.contains(QChar::fromLatin1(letter), Qt::CaseInsensitive); }
    bool is_report() const { return class_name == NodeClass::base_frame; }
    bool is_account() const { return form_num == form_name; }
    // The table of its printed lines: its scheme, or its dictionary where it names no scheme.
    const QString& scheme_table() const { return sxema.isEmpty() ? voc : sxema; }
    // How the session register and the log name it.
    QString label() const { return is_account() ? parent_n + "   " + form_name : form_name.trimmed(); }
    // How messages name it for the user: as the tree does, with the number of its form where the name lacks it.
    QString caption() const;

    // The two halves of org_type.
    QString form_stat() const;
    QString exp_stat() const;
};

// Whether a list such as "1,2,4(1)" names the organisation type, alone or with this budget kind.
bool has_status(const QString& statuses, int organisation_type, int budget_kind);

// Keys, tables and aliases are found in any case. Each find gives the first match, or null.
class FormList {
public:
    explicit FormList(std::vector<FormRow> rows) : rows_(std::move(rows)) {}

    // In the catalogue's order.
    const std::vector<FormRow>& rows() const { return rows_; }
    // In the tree's order, shown or not; the roots for an empty key.
    std::vector<const FormRow*> children(QStringView parent_n) const;

    // An account may stand under both 0503125 and 0503725: the parent tells which is meant.
    const FormRow* find(QStringView form_num, QStringView parent_n = {}) const;
    // The same, but throws when there is none.
    const FormRow& at(QStringView form_num, QStringView parent_n = {}) const;
    // Of a table that both sides of a form share, the form of the side, when one is given; of a table that the
    // accounts of 0503125 or 0503725 share, the form of the account, when one is given.
    const FormRow* find_report(QStringView base_table, QStringView side = {}, QStringView account = {}) const;
    const FormRow* find_editor(QStringView table) const;

    // Sets form_inc and exp_inc from the statuses.
    void apply_statuses(int organisation_type, int budget_kind);

private:
    const FormRow* first(const std::function<bool(const FormRow&)>& test) const;

    std::vector<FormRow> rows_;
};

// Builds the list from the catalogue, the accounts of 0503125 and 0503725, the kinds of support and the composition
// table `klassot`; any of these tables may be missing. Accounts that have data are marked as shown in their schemes.
FormList formlist12(YearFolder& folder, const Membase& settings);

}  // namespace zelmina
