#pragma once

#include <set>

#include "app/session.h"
#include "dictionaries/edited_record.h"
#include "dictionaries/working_copy.h"
#include "table/requests.h"

namespace zelmina {

class Context;

struct EditorRequest {
    QString table;
    std::optional<int> month = {};  // shown in the main window; by default that of the settings
    bool report_open = false;
    int report_line = 0;  // see report_line_of()
};

// The line of the open report that a scheme opens on: the lowest `str_num` of its lines that are not totals, 0 when
// it has none. Total lines carry the numbers of the scheme's totals.
int report_line_of(const Table& report_rows);

// The editor of any dictionary or scheme, and the picker of its codes, without their window.
//
// Rows are named by their position in rows(), which is the stored order; the window shows those that pass
// shown_rows() in order(). Options, records, deletions, updates and transfers are stored at once, each in one
// transaction, and rows() is then read anew. Cells changed in the grid wait for finish_edit_mode().
// What cannot be done throws an Error; a client who may only view changes nothing.
class DictionaryEditor {
public:
    // Both throw for a table that has no catalog or cannot be read.
    DictionaryEditor(Context& context, const EditorRequest& request);
    DictionaryEditor(Context& context, const PickRequest& request);
    DictionaryEditor(const DictionaryEditor&) = delete;

    // Notes in the session register that the window has opened, and brings the table up to what its options ask.
    void open();
    // Offers to save what was changed in the grid. After an Error the editor is still open.
    void close();
    // Takes the note out of the session register.
    void release();

    Context& context() const { return context_; }
    const Catalog& catalog() const { return catalog_; }
    QString caption() const;
    // As the tree names it.
    QString name() const { return name_.trimmed(); }
    const CatalogColumns& columns() const { return columns_; }  // of the grid
    const Table& rows() const { return copy_.rows(); }
    std::optional<std::size_t> starting_row() const;
    bool is_stored(const ColumnName& column) const { return copy_.is_stored(column); }
    // After the stored table was changed by other means.
    void refresh();

    // What is shown.

    bool shows_deleted = false;
    bool shows_totals = true;
    RowTest shown_rows() const;
    KeyOf order() const;
    // The columns that the filter of an option looks at, when they depend on the cursor.
    Columns highlighted_columns() const;
    void clear_option_filter() { filter_.reset(); }

    // Options, by their position in the catalog.

    bool is_option_enabled(std::size_t option) const;
    bool is_option_on(std::size_t option) const;
    void set_option(std::size_t option, bool on, const ColumnName& current_column = {});
    int update_mode() const;
    void set_update_mode(int itt);

    // Cells of the grid. Check boxes may be ticked outside edit mode too.

    bool may_write() const;
    bool has_edit_mode() const;
    bool in_edit_mode() const { return edit_mode_; }
    void begin_edit_mode() { edit_mode_ = true; }
    // Asks whether to save the changed cells; on No they are taken back.
    void finish_edit_mode();
    bool is_editable(const CatalogColumn& column) const;
    // Read-only in every mode: by the catalog, or while a report is open in the main window.
    bool is_locked(const CatalogColumn& column) const;
    void set_cell(std::size_t row, const ColumnName& column, const Value& value) { copy_.set(row, column, value); }

    // Records.

    EditorTools tools() const;
    // A service aid: creating, editing and deleting whatever the catalog says.
    void unlock_tools() { unlocked_ = true; }
    bool copies = false;  // a new record starts as a copy of the current row
    // Null unless one is being created or edited.
    const EditedRecord* record() const { return record_ ? &*record_ : nullptr; }
    void create_record(std::optional<std::size_t> current_row);
    void edit_record(std::optional<std::size_t> current_row);
    void set_record_cell(const ColumnName& column, const Value& value);
    // Stores the record and returns its row. An edited one is closed; after a new one the next begins.
    std::optional<std::size_t> apply_record();
    void close_record() { record_.reset(); }

    // Commands.

    void delete_or_restore(std::size_t row);
    void delete_all_data(std::optional<std::size_t> current_row);
    bool can_update() const;
    // What the window does after an update: the merged list is shown from its first row, and the directory that last
    // year's base has filled is closed.
    enum class AfterUpdate { stay, first_row, close };
    // From the update file, or for the organisations from last year.
    AfterUpdate update();
    // When codes that the last update did not confirm are left in the classifier.
    void offer_clean_up();
    bool offers_transfer() const;
    void transfer();

    // Picking.

    bool is_replacing() const { return pick_ && pick_->replaced_code; }
    bool is_ticking() const { return pick_ && !pick_->replaced_code; }
    // A narrow list that can only be sorted and filtered.
    bool is_plain_list() const { return pick_ && (!pick_->with_editing || pick_->rows); }
    // A double click. True when it chose the replacing code, and the window is to close.
    bool choose(std::size_t row);
    // The chosen or ticked rows, in order(); nothing when there are none.
    std::optional<Table> picked() const;

private:
    struct OptionFilter {
        std::size_t option;
        Columns filled;
        Columns highlighted = {};
    };
    Columns columns_of_group(const ColumnName& column) const;

    DictionaryEditor(Context& context, const EditorRequest& request, std::optional<PickRequest> pick);
    void load();
    CatalogColumns grid_columns() const;
    CatalogColumns picker_columns(CatalogColumns columns) const;
    void mark_report_codes();
    std::optional<std::size_t> first_shown(const RowTest& test) const;
    std::optional<std::size_t> row_of_replaced_code() const;
    void store_option(Transaction& change, const CatalogOption& option, bool on) const;
    void write(const std::function<void(Transaction&)>& work, const QString& regim = {});
    void log(const QString& regim) const;
    void require_writing() const;
    // Deletes or restores the row; a deletion that the deletion rule refuses changes nothing and gives the reason.
    std::optional<QString> set_deleted(Transaction& change, ConstRow row, bool deleted) const;
    bool confirm_deletion() const;
    bool delete_reports(ConstRow organisation);
    // False when the file brought nothing to write.
    bool merge_update(bool refill);
    bool transfer_organisations();

    Context& context_;
    EditorRequest request_;
    std::optional<PickRequest> pick_;
    QString name_;                       // in the tree and the session register
    std::optional<StationClaim> claim_;  // while the window is open
    QString caption_;
    const Catalog& catalog_;
    WorkingCopy copy_;
    CatalogColumns columns_;
    std::set<std::size_t> actions_on_;
    std::optional<OptionFilter> filter_;
    bool edit_mode_ = false;
    bool unlocked_ = false;
    std::optional<EditedRecord> record_;
    std::optional<Table> chosen_;
};

}  // namespace zelmina
