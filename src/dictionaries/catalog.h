#pragma once

// A catalog says all that sets one dictionary or scheme apart in the editor: its columns, its options, its tools
// and which of the user's values outlive a scheme update. catalogs/terms.h has the words to write one in.

#include "table/table.h"

namespace zelmina {

class Transaction;
class YearFolder;

// How a value that the user set is carried into a newly delivered table.
struct KeepRule {
    // A new row takes the value of the first old row with the same key among those that pass `from`. No key: that
    // of the very first of them.
    Columns key = {};
    RowTest from = {};
    bool except_in_december = false;
};

struct ColumnChoice {
    QString code;
    QString text;
};

// The dictionary that a code is chosen from while a record is created or edited.
struct PickList {
    QString table;
    TextColumn code;
    TextColumn name;
    // Our column that holds the chosen row's id. When our table stores only the id, the code is shown through it.
    IntColumn link = {};
    TextColumn name_to = {};  // our column that takes the chosen row's name
    bool only_when_creating = false;
    bool offers_totals = true;

    PickList without_totals() const;
};

struct CatalogColumn {
    // The type and width count only where the stored table lacks the field.
    Field field;
    QString caption = {};
    int width = 0;  // in pixels; 0 for a field that the grid does not show
    bool is_fixed = false;
    bool is_read_only = false;
    bool is_locked_by_report = false;
    bool needs_edit_mode = false;
    QString input_mask = {};
    std::vector<ColumnChoice> choices = {};
    std::optional<PickList> pick_list = {};
    std::optional<KeepRule> keep = {};
    int first_year = 0;
    int last_year = 9999;

    const ColumnName& name() const { return field.name; }

    CatalogColumn fixed() const;              // frozen by the pin, when all before it are
    CatalogColumn read_only() const;          // in the grid; a record may still be given a value here
    CatalogColumn locked_by_report() const;   // read-only while a report is open
    CatalogColumn in_edit_mode_only() const;  // a check box that a stray click while browsing must not switch
    CatalogColumn mask(QStringView mask) const;
    CatalogColumn one_of(std::vector<ColumnChoice> values) const;
    CatalogColumn picked_from(PickList list) const;
    CatalogColumn from_year(int year) const;
    CatalogColumn until_year(int year) const;

    CatalogColumn kept() const { return kept_per({}); }
    CatalogColumn kept_per(Columns key, RowTest from = {}) const;
    CatalogColumn except_in_december() const;  // after kept_per()
};

using CatalogColumns = std::vector<CatalogColumn>;

CatalogColumns operator+(CatalogColumns left, const CatalogColumns& right);

// Whether a column holds a name or its continuation.
bool is_name_column(const ColumnName& column);

// A check box above the grid. With a column, it is a setting that every row (or every row of a section) holds and
// that is stored as soon as it is switched; without one it only changes the view or runs its effect.
struct CatalogOption {
    using Effect = void (*)(Transaction&, bool on);
    // The columns of which one must be filled for a row to be shown.
    using Filled = std::function<Columns(const Table& rows, const ColumnName& current_column)>;

    QString caption;
    FlagColumn column = {};
    QString group = {};  // the title of the frame that holds the box
    std::optional<int> section = {};
    QString hint = {};
    bool is_disabled = false;
    std::optional<KeepRule> keep = {};
    Effect effect = nullptr;
    FlagColumn overwritten = {};  // of the editor's table, in every row, by the effect
    std::optional<KeyOf> order = {};
    Filled filled = {};
    bool needs_current_column = false;
    bool is_bold_when_on = false;  // stands out while ticked

    CatalogOption kept() const { return kept_per({}); }
    CatalogOption kept_per(Columns key, RowTest from = {}) const;
    CatalogOption with_hint(QStringView text) const;
    CatalogOption disabled() const;  // shown cleared
    // Runs in the transaction that stores the option, and again whenever a stored option is opened.
    CatalogOption runs(Effect change) const;
    // The effect sets this column in every row, so the cells of it that the user changed unsaved show the new value.
    CatalogOption overwrites(FlagColumn column) const;
    CatalogOption sorts_by(KeyOf key) const;
    // While on, hides the rows that are not ticked there. One such option is on at a time.
    CatalogOption shows_ticked(FlagColumn mark) const;
    CatalogOption shows_filled(Filled columns) const;
};

using CatalogOptions = std::vector<CatalogOption>;

CatalogOptions operator+(CatalogOptions left, const CatalogOptions& right);

// Whether a new record starts as a copy of the current one.
enum class Copying {
    never,
    optional,  // chosen before the record is opened
    any_time,
    always,
};

// What "delete all data" takes away.
enum class Purge { nothing, whole_table, reports_of_organisation };

struct EditorTools {
    bool create = false;
    bool edit = false;
    bool remove = false;
    Copying copying = Copying::never;
    Purge purge = Purge::nothing;
};

// Where a row may be referred to, which forbids deleting it.
struct RowReference {
    QString table;  // empty: every table of saved reports that has the columns
    Columns theirs;
    Columns ours;
};

// What the editor offers to take from last year's folder.
struct YearTransfer {
    enum class Kind {
        add_rows,  // those whose key is not here yet
        replace_rows,
        fill_blanks,  // of `columns`, in the rows with the same key
    };

    Kind kind = Kind::add_rows;
    RowTest rows = {};
    Columns columns = {};

    // When it is offered.
    std::optional<std::size_t> while_records_at_most = {};
    bool only_in_january = false;
    bool only_when_source_exists = false;
    int not_in_year = 0;
};

// How an update file of the NEWVOC folder is merged.
struct UpdateRule {
    enum class Modes {
        none,
        all_or_new,
        by_origin,  // besides, federal codes only or regional codes only
    };

    Modes modes = Modes::none;
    // Without this, an update deletes only rows of a table that has references, and only unused ones.
    bool deletes_freely = false;
    // The organisation directory has no update file: it is filled from last year's.
    bool from_last_year = false;
};

struct Catalog {
    QString table;
    Columns key = {col::str_num};  // no two live rows share it
    Columns order = {col::str_num};
    CatalogColumns columns = {};
    CatalogOptions options = {};  // from the top down
    QString remark = {};          // shown below the options
    bool totals_switch = true;    // the user may hide the total rows
    EditorTools tools = {};
    UpdateRule update = {};
    std::vector<RowReference> references = {};
    std::optional<YearTransfer> transfer = {};

    Columns optional_key_parts = {};
    // `kod` is a code of the classifier, which the user copies for each administrator and sub-kind.
    bool administrator_variants = false;
    // The rows of the administrator "000" are the classifier itself: they are not edited, and the editor offers
    // to clean out what the last update did not confirm.
    bool official_codes = false;
    // A picker accepts the very code that is to be replaced, since the report takes the row's other cells too.
    bool same_code_replaces = false;
    // Opens on the row that has the line number of the open report.
    bool opens_on_report_line = false;
    // The form list and the tree of forms are built from this table.
    bool shapes_form_list = false;

    // Brings the stored table up to date before it is read.
    void (*before_opening)(Transaction&) = nullptr;
    // Makes the shown rows from the live stored ones. Rows that it adds are totals with `record_number` 0.
    Table (*arrange)(Table rows, const YearFolder&) = nullptr;
    // Corrects a record before it is checked and stored.
    void (*complete_record)(Row) = nullptr;

    const CatalogColumn* find_column(const ColumnName& name) const;
    // The options and the update mode, which all rows hold alike.
    Columns settings() const;
};

// Every dictionary and scheme that the editor knows.
const std::vector<Catalog>& all_catalogs();
// In any case; null for a table without a catalog.
const Catalog* find_catalog(QStringView table);

}  // namespace zelmina
