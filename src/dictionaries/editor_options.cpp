// The switches above the grid, and the rows and order that follow from them.

#include "app/context.h"
#include "dictionaries/columns.h"
#include "dictionaries/editor.h"
#include "dictionaries/stored_rows.h"

namespace zelmina {
namespace {

RowTest rows_of(const CatalogOption& option) {
    // The section is copied into the test, which therefore does not depend on the option
    // afterwards. An option without a section covers all live rows.
    return
        [section = option.section](ConstRow row) { return is_live(row) && (!section || row[col::rasdel] == *section); };
}

}  // namespace

// The columns whose names hold the first four letters of `column`'s name.
Columns DictionaryEditor::columns_of_group(const ColumnName& column) const {
    // For "summa1" the group is "summ". It takes in "SUMMA2" and also "itsumm", because the
    // letters may stand anywhere and case is ignored. A name shorter than four letters is used
    // whole.
    const QString group = column.view().left(4).toString();
    Columns group_columns = rows().columns();
    std::erase_if(group_columns,
                  [&](const ColumnName& other) { return !other.view().contains(group, Qt::CaseInsensitive); });
    return group_columns;
}

RowTest DictionaryEditor::shown_rows() const {
    // The test copies the switches and filters as they are now, so it must be asked for again
    // after one of them changes. With no filter columns, no row is dropped for blank cells;
    // otherwise one filled column is enough to keep a row.
    const RowTest offered = pick_ ? pick_->filter : RowTest();
    const Columns filled = filter_ ? filter_->filled : Columns();
    return [deleted = shows_deleted, totals = shows_totals, offered, filled](ConstRow row) {
        const auto is_filled = [&](const ColumnName& column) { return !row.value(column).is_empty(); };
        return (deleted || is_live(row)) && (totals || !is_total(row)) && (!offered || offered(row)) &&
               (filled.empty() || std::ranges::any_of(filled, is_filled));
    };
}

KeyOf DictionaryEditor::order() const {
    // The first option in the catalog that is on and has an order wins. The catalog's own order
    // applies when there is none, cut down to the columns that the rows have.
    for (std::size_t i = 0; i < catalog_.options.size(); ++i) {
        if (catalog_.options[i].order && is_option_on(i)) return *catalog_.options[i].order;
    }
    return present(catalog_.order, rows());
}

Columns DictionaryEditor::highlighted_columns() const {
    return filter_ ? filter_->highlighted : Columns();
}

bool DictionaryEditor::is_option_enabled(std::size_t index) const {
    const CatalogOption& option = catalog_.options.at(index);
    // A filter stores nothing, so a client who may only view can use it too.
    if (option.filled) return true;
    return may_write() && !option.is_disabled && (option.column.empty() || is_stored(option.column));
}

bool DictionaryEditor::is_option_on(std::size_t index) const {
    const CatalogOption& option = catalog_.options.at(index);
    if (option.filled) return filter_ && filter_->option == index;
    if (option.column.empty()) return actions_on_.contains(index);
    // The state is read from the first live row of the option's section, not remembered. Without
    // such a row there is no value to equal true, and the option is off.
    return !option.is_disabled && rows().first(option.column, rows_of(option)) == true;
}

void DictionaryEditor::set_option(std::size_t index, bool on, const ColumnName& current_column) {
    const CatalogOption& option = catalog_.options.at(index);
    if (!option.filled) {
        // Storing comes before actions_on_ is changed, so an Error leaves the remembered state as
        // it was. That state matters for options without a column; the others are read from the
        // rows.
        write([&](Transaction& change) { store_option(change, option, on); });
        if (!option.overwritten.empty()) copy_.take_stored(option.overwritten);
        actions_on_.erase(index);
        if (on) actions_on_.insert(index);
    } else if (!on) {
        filter_.reset();
    } else if (option.needs_current_column && current_column.empty()) {
        context_.dialogs().notice("Не выбрана колонка для фильтра");
    } else {
        // The columns are worked out from the rows at this moment and stay fixed until the option
        // is set again, even if the cursor moves to another column.
        filter_ = {index, option.filled(rows(), current_column)};
        // The group of the current column stands out, also where no rule of it can filter the rows.
        if (option.needs_current_column) filter_->highlighted = columns_of_group(current_column);
    }
}

void DictionaryEditor::store_option(Transaction& change, const CatalogOption& option, bool on) const {
    // The value goes to the live rows of the option's section, the same rows that is_option_on()
    // reads it back from.
    if (is_stored(option.column)) set_column(change, catalog_.table, option.column, on, rows_of(option));
    if (option.effect) option.effect(change, on);
}

int DictionaryEditor::update_mode() const {
    // The first live row speaks for the whole table; 0 stands for a table with no live rows.
    return rows().first(voc::itt, is_live).value_or(0);
}

void DictionaryEditor::set_update_mode(int itt) {
    write([&](Transaction& change) { set_column(change, catalog_.table, voc::itt, itt); });
}

}  // namespace zelmina
