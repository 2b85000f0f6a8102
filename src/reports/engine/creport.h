#pragma once

#include "app/context.h"
#include "app/form_list.h"
#include "app/organisations.h"
#include "app/session.h"
#include "calc/calculation.h"
#include "reports/engine/form_description.h"
#include "reports/engine/import_options.h"
#include "reports/engine/outcome.h"
#include "reports/engine/printout.h"
#include "reports/engine/totals_request.h"
#include "storage/year_folder.h"

namespace zelmina {

// Who works with a report. Only a report in the window has a user looking at it.
enum class Caller { window, batch, start_up, importing, exporting };

// Whose report, and of which month.
struct Scope {
    int org_id = 0;  // 0: nobody's; such a report is only looked at
    int month = 0;
    Caller caller = Caller::window;
    std::vector<int> members = {};  // without an organisation: those that are consolidated
    QString tab = {};               // without an organisation: the kind of support in view; empty for "все"
    bool all_kinds = false;         // it is opened on the tab "все", where nothing is edited
};

// One form of one organisation and month: the rows being worked on, and the commands on them. It knows no window.
// Only save_click() and delete_click() change the year folder, each in one transaction. A command that throws
// leaves the rows as they were.
//
//     const auto report = make_report(context, form, {.org_id = 7, .month = 3, .caller = Caller::batch});
//     report->load();
//     report->calculate();
//     if (!report->save_click().done) ...
//
// A form derives from it, describes itself in describe() and overrides the steps that are its own. What it does
// when it is exchanged with other programs is an interface of its own, ExchangeHooks.
class creport {
public:
    creport(Context& context, FormRow form, Scope scope);
    virtual ~creport();
    creport(const creport&) = delete;
    creport& operator=(const creport&) = delete;

    Context& context() const { return context_; }
    const FormRow& form() const { return form_; }
    const Scope& scope() const { return scope_; }
    int org_id() const { return scope_.org_id; }
    int month() const { return scope_.month; }
    // Has no id, INN or name when the report is nobody's.
    const Organisation& organisation() const { return organisation_; }
    // The digit of the kind of financial support.
    const QString& vbd() const { return vbd_; }

    // The rest is known once the report is loaded.

    const FormDescription& description() const { return description_; }
    const Table& rows() const { return rows_; }
    // Whether the rows differ from the saved report.
    bool changed() const { return changed_; }
    // Whether the organisation has saved the report of the month: the rows of one that has not were laid out as it
    // opened, or since.
    bool saved() const { return saved_; }
    // The station has no right to edit, or another one is editing this report.
    bool view_only() const { return view_only_; }
    // The loaded report stops keeping other stations from editing it.
    void release_claim() { claim_.reset(); }
    // Whether the report may be changed and saved: it is somebody's, of the report month, and not only viewed.
    bool editable() const { return org_id() != 0 && month() == context_.ReportMonth() && !view_only_; }
    bool has_code_picker() const;
    // Whether the report is the sum of its members' saved reports, as the description's `members` says.
    bool sums_members() const;

    // The whole scheme, and the lines of this form's section.
    const Table& scheme() const { return scheme_; }
    const Table& section_lines() const { return section_lines_; }
    // A scheme option, as the first line of the section has it; an absent one is off.
    bool option(const FlagColumn& name) const { return section_lines_.first(name).value_or(false); }

    // Commands.

    // Reads the saved report and registers it as open. In the window its totals are checked, and a report whose
    // saved totals no longer agree with its lines counts as changed.
    Outcome load();
    Outcome load(Scope scope);
    // Does what the last load() left pending, if anything; its outcome says what.
    Outcome apply_pending();
    // Reads the scheme again, after the user has edited it.
    void update_voc();

    Outcome create();  // "Создать отчет"
    Outcome total();   // "Пересчитать итоги"
    // "Расчет": new rows, totalled. `end` tells how the calculation ended.
    Outcome calculate(Calculation::End* end = nullptr);
    // Rows calculated elsewhere, for all forms at once, taken as calculate() takes its own.
    Outcome take_calculation(Calculation calculation);
    Outcome save_click();
    void delete_click();

    void edit(std::size_t row, const ColumnName& column, const Value& value);
    // "Выбрать коды из справочника", with the row and the column that the user is on.
    Outcome add_codes(std::optional<std::size_t> current = {}, const ColumnName& column = {});
    Outcome replace_code(std::size_t row, const ColumnName& column);  // a double click on a code
    // The row that the user is on when they print: a form may print a variant of its own for it.
    void point_at(std::optional<std::size_t> row) { pointed_row_ = row; }
    // Whether the user sees the rows without amounts when they print: a form may leave out more rows than the grid.
    void show_zero_rows(bool shown) { zero_rows_shown_ = shown; }
    // Whether "0503317" is ticked when they print: the rows shown are then on the lines of that scheme.
    void print_by_317(bool ticked) { printed_by_317_ = ticked; }
    // "+". `copied` are the columns whose values the user wants the new row to take from the current one.
    Outcome add_row(std::optional<std::size_t> current, const Columns& copied = {});
    // "-". A total line stays.
    // Nothing is removed without a row, and the press counts as a change all the same.
    Outcome remove_row(std::optional<std::size_t> row);
    // The rows removed since the last totals, and the way back for one of them.
    const Table& removed_rows() const { return removed_; }
    void restore_row(std::size_t removed);
    // Puts imported rows of this organisation in place of the report's, through the form's import_rows().
    Outcome take_imported(const Table& rows, const ImportOptions& options);
    // Moves the partner form's report here. Its saved rows are deleted by the save that replaces them.
    Outcome perenos_zelm(const QString& partner_table, const RowTest& where = {});
    // The next save also deletes the partner form's report of this organisation and month.
    void replace_partner_on_save(const QString& partner_table, const RowTest& where = {}) {
        replaced_.push_back({partner_table, where});
    }

    // The saved rows of the scope (of all months, without one) in working form, and what totals make of any rows.
    // Neither changes the report.
    Table saved_rows(std::optional<int> month) const;
    Table totalled(const Table& rows, const Totals& totals, Outcome& outcome);

    // What forms override. The public ones change no rows of the report.

    // `shown` are the rows that the user sees, after the grid's filter.
    virtual Printout print_proc(const Table& shown) const { return {.tables = {shown}}; }
    // The units of a print, from those that the grid shows; a form may ask the user.
    virtual PrintUnits print_units(const PrintUnits& shown) const { return shown; }

    // What identifies a line of a cross table.
    virtual KeyOf cross_key(const Totals& totals) const;
    // Lets a form insist on choices of the tool bar.
    virtual void adjust(ConsolidationOptions&) const {}
    // Whether a saved row takes part in "Свод" with these choices.
    virtual bool is_consolidated(ConstRow, const ConsolidationOptions&) const { return true; }
    // Whether a double click acts on this cell of a total line: opens an amount for entry, or calls open_voc().
    virtual bool mdblclick(ConstRow, const ColumnName&) const { return false; }
    // Whether a double click on this cell adds codes, as the tool bar's button does, instead of replacing the row's.
    virtual bool adds_codes_on(ConstRow, const ColumnName&) const { return false; }

protected:
    // The scheme section that the form shows; 0 for the whole scheme.
    virtual int rasdel() const { return 0; }
    virtual FormDescription describe() const = 0;

    // The rows with their total lines and error codes made anew; they come in with no error codes.
    virtual Table itog_click(Table rows, const Totals&) { return rows; }
    // The same by the scheme of 0503317, for a form whose traits name its codes.
    virtual Table itog_click317(Table rows, bool keeps_administrator);
    // "Расчет" makes the rows from the members' reports where sums_members(), else from postings.
    Calculation calculateform() { return sums_members() ? from_members() : from_postings(); }
    // The form's own calculation, from postings or from its other sources; by default there is none.
    virtual Calculation from_postings() { return {}; }
    // By default the members' rows as the description takes them, summed by its key.
    virtual Calculation from_members() { return Calculation::of(summed(members_rows())); }
    // Offers the lines of the latest earlier month, else the code picker.
    virtual void new_templ();
    // Adds codes, or replaces the code of a row: by the picker of the cell's column, or else the form's dictionary.
    struct CodeCell {
        std::size_t row;
        ColumnName column;
    };
    virtual void open_voc(const std::optional<CodeCell>& cell);
    // Adds an empty row after the current one.
    virtual void newstr(std::optional<std::size_t> current, const Columns& copied);
    // Whether "+" may add a row on this one.
    virtual bool can_add_on(ConstRow row) const { return !row[col::calc_mark]; }
    virtual bool can_remove(ConstRow row) const { return !row[col::calc_mark]; }
    // Fills the working fields of rows that were just read.
    virtual Table as_loaded(Table rows) const { return rows; }
    // What else happens when a report is opened; the rows are loaded and not yet totalled. What asks the user or
    // creates rows it only proposes.
    virtual void after_load() {}
    void propose(const QString& what, std::function<void()> action) {
        outcome_.pending = what;
        pending_ = std::move(action);
    }
    // The rows of this organisation, just before they become the report.
    virtual Table import_rows(Table rows, const ImportOptions&) { return rows; }

    // What forms build on.

    YearFolder& folder() const { return context_.folder(); }
    Dialogs& dialogs() const { return context_.dialogs(); }
    bool in_window() const { return scope_.caller == Caller::window; }

    // Takes the columns that the working rows have, and marks the report changed.
    void set_rows(const Table& rows);
    // Puts back the rows as they were before a step that laid out rows of its own, and whether they were changed.
    void restore_rows(const Table& rows, bool changed);
    std::size_t place_among_removed(std::size_t row) const;
    // Totals the report's own rows; by itself that is no change. Rows that are still as the last totals of this
    // report left them are not totalled again, unless those totals merged details: they keep those rows, and tell
    // again what those totals told.
    void run_totals();
    // Rows from anywhere, with exactly the columns of the working rows.
    Table working_form(const Table& rows) const;
    // The same, as this organisation's rows of this month.
    Table own_form(const Table& rows) const;
    // Rows that name no organisation (a total line, a line added by hand) become this report's organisation's.
    void claim_unowned(Table& rows) const;
    // The saved rows of another section of the report, under the organisations that these totals work with.
    Table saved_section(QStringView table, const Totals& totals = {}) const;

    // The latest month before this one for which the organisation has saved this report.
    std::optional<int> earlier_month() const;
    // That month's rows as CarryOver says.
    Table carried_from(int month);
    // Asks whether to start from the latest earlier month's lines, and does.
    bool offer_earlier_month();

    CalculationOrder calculation_order() const { return {form_, organisation_, month(), rows_}; }
    // The members' saved rows that the description's `members` takes, as rows of this organisation and month, and
    // their sum by its key.
    Table members_rows() const;
    Table summed(const Table& rows) const;
    // Whether this organisation has saved rows of the month in any of the tables.
    bool holds_own_report(const QStringList& tables) const;

    // The one loop of the code picker: opens it as `picker` says, asks, and replaces the code of the row or adds the
    // codes chosen beside it.
    void pick_codes(const CodePicker& picker, std::optional<std::size_t> row, bool replaces);
    // The picker of a column that must be chosen first: an empty report takes an empty row instead, a total line and
    // no column chosen are refused.
    void pick_in_chosen_column(const std::optional<CodeCell>& clicked);

    // The row and the column that the user was on when they asked for more codes.
    std::optional<std::size_t> current_row() const { return current_row_; }
    // The row that the user was on when they printed, where it is still one of the report's.
    std::optional<ConstRow> pointed_row() const {
        return pointed_row_ && *pointed_row_ < rows_.size() ? std::optional(rows_[*pointed_row_]) : std::nullopt;
    }
    const ColumnName& current_column() const { return current_column_; }
    bool zero_rows_shown() const { return zero_rows_shown_; }
    bool printed_by_317() const { return printed_by_317_; }

    // The columns that totals take from `source`, the scheme or the dictionary, when they join rows to its lines.
    Columns from_voc_sxem(const Table& source, ReportColumn::Source kind) const;

    void tell(const Message& message) { outcome_.add(message); }
    void tell_rows(const Listing& listing) { outcome_.add(listing); }
    // The rows of a calculation in place of the report's, totalled; or, for a form whose "Создать отчет" leaves the
    // totals to the next save or "Пересчитать итоги", not yet totalled.
    enum class Totalling { now, later };
    void take(Calculation calculation, Totalling totalling = Totalling::now);
    // Lists those of the rows that have amounts: they are leaving the report for want of a code in the classifier.
    void tell_dropped(const Table& rows);
    void mark(const QString& soer) { outcome_.soer = soer; }
    // Further work for the transaction of the next save, after it has written the rows.
    void at_save(std::function<void(Transaction&)> work) { on_save_.push_back(std::move(work)); }
    void focus(std::size_t row) {
        outcome_.focus = row;
        outcome_.focus_is_start = false;
    }

private:
    Outcome command(const std::function<void()>& work);
    Selection own_rows(std::optional<int> month) const;
    Table working_structure() const;
    void colfromvoc(Table& structure) const;
    void register_as_open(bool only_views);
    void log(ReportAction action) const;
    void kont_itog();
    void told_again(const Outcome& told);
    // The details that have amounts.
    static std::size_t count_filled_details(const Table& rows);
    void check_right_to_write() const;
    bool passes_save_check();
    void drop_unsaved_lines();
    Table rows_to_save() const;
    QString save_stamp() const;

    Context& context_;
    FormRow form_;
    Scope scope_;
    Organisation organisation_;
    QString vbd_;
    FormDescription description_;
    Table scheme_;
    Table section_lines_;
    Table rows_;
    Table removed_;
    std::vector<std::size_t> removed_at_;  // where each removed row stood, among the rows and the removed ones
    std::vector<ReplacedReport> replaced_;
    std::vector<std::function<void(Transaction&)>> on_save_;  // what the calculation has left for the save
    std::function<void()> pending_;
    Outcome outcome_;
    std::optional<std::size_t> current_row_;
    std::optional<std::size_t> pointed_row_;
    bool zero_rows_shown_ = true;
    bool printed_by_317_ = false;
    ColumnName current_column_;
    bool changed_ = false;
    bool saved_ = false;
    bool view_only_ = false;
    std::optional<StationClaim> claim_;  // from the first load

    // What the last totals of the report's own rows made of them, and what they told. It lasts from one command to
    // the next only where no user works between them: in a window the scheme, the lines or the other reports that
    // totals read may change between two clicks.
    struct Totalled {
        Table rows;
        Outcome told;
        // Whether totals would leave these rows as they are. Not when they merged details: each detail's remainders
        // were worked out before it was merged with its like, and only totals of the merged rows make them agree.
        bool final = true;
    };
    std::optional<Totalled> totalled_;
};

}  // namespace zelmina
