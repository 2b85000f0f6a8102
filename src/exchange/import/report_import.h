#pragma once

#include "exchange/import/import_list.h"

namespace zelmina {

// The import of one organisation's reports, for every format and without a window: a file is read, its tables are
// brought into the forms' layouts and corrected by the forms, the user inspects and corrects them, and they are saved.
// Until save() no report changes.
//
//     ReportImport import(context, {.organisation = school, .month = 3});
//     if (import.read({.folder = inbox}) && import.can_save()) import.save({});
class ReportImport {
public:
    ReportImport(Context& context, ImportTarget target);

    const ImportTarget& target() const { return target_; }
    ImportList& list() { return list_; }
    const std::vector<PreviewPage>& pages() const { return pages_; }
    // The sender's stamps with their marks, when the file has any: those that the sender set and those of this
    // reading.
    const std::optional<Table>& status() const { return file_.status; }
    // This reading has found stamps that are out of order.
    bool status_is_out_of_order() const { return status_marks_ > 0; }
    // Where the user chose the workbook or the text that was read: the folder to start from the next time.
    // Of the last reading, whether or not the file could be read.
    const QString& chosen_in() const { return chosen_in_; }

    // Forgets the last reading first. False, once the user is told, when there is nothing to read; a file that is
    // damaged or of an unknown layout throws.
    bool read(const ImportChoices& choices);

    // The month of what was read: one that is not the report month, if there is such a row. 0 without rows.
    int month() const;
    // `inn` and `org_name` of the organisations that the rows name, in order.
    Table senders() const;
    // How the chosen organisation is named in the rows: a local budget's package gives only its own four digits.
    QString own_code() const { return code_of(target_.organisation.inn); }
    // Rows that name `inn` are the chosen organisation's: by its own code, or by its whole INN, as the body of budgets
    // itself writes its members.
    bool is_own(const QString& inn) const { return inn == own_code() || inn == target_.organisation.inn.trimmed(); }
    bool has_other_senders() const;
    // The row's kind of support is not one that the chosen INN is registered with.
    bool is_of_unknown_kind(ConstRow row) const;

    // The INN that a replacement writes for the one typed: a local budget's rows keep its last four characters.
    QString written_inn(const QString& wanted) const;
    void replace_inn(const QString& found, const QString& wanted);
    void replace_month(int month);
    void choose(std::size_t page, std::size_t row, const ColumnName& choice, bool ticked);

    // A package's reports must be of the report month; the file of another program is the report of the month shown.
    bool can_save() const;
    // Saves each report in its own transaction, or fills the open one, and tells the user how it went.
    // False when they declined, or when something was not saved.
    bool save(const ImportChoices& choices);
    // Saving has added organisations or shown accounts.
    bool changed_lists() const { return changed_lists_; }
    // The row of the open report that its totals pointed to once it was filled, as a short target article.
    std::optional<std::size_t> open_report_focus() const { return open_report_focus_; }

private:
    class Saving;

    void forget();
    std::vector<FormRow> admitted_forms(const ImportChoices& choices) const;
    void preview_tables(const std::vector<FormRow>& forms);
    void add_page(const std::vector<FormRow>& parts, const ReadTable& read);
    void summarise();
    void keep_copy();
    void read_own_kinds();
    QString code_of(const QString& inn) const;
    bool has_own_rows() const;
    // The rows read are of the month that the main window shows, not of a month that the file names.
    bool is_of_month_shown() const;

    Context& context_;
    ImportTarget target_;
    ImportList list_;
    QStringList own_kinds_;
    ImportOptions options_;  // of the last reading
    ImportVariant variant_ = ImportVariant::first;
    ImportedFile file_;
    QString chosen_in_;
    int status_marks_ = 0;  // set by this reading in the sender's stamps
    std::vector<PreviewPage> pages_;
    QStringList warnings_;  // about whole tables
    bool changed_lists_ = false;
    std::optional<std::size_t> open_report_focus_;
};

}  // namespace zelmina
