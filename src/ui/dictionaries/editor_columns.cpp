/*
 * Turns the catalog's columns into grid columns for the two grids of the dictionary window, and
 * finds the columns that hold names. Both sets start from the same conversion of caption, width,
 * mask and choices. The list's columns then ask the editor at each use whether a cell may be
 * edited, while the record's columns settle that once, when they are made, and so have to be made
 * again for each record opened.
 */
#include "ui/dictionaries/editor_columns.h"

#include "app/context.h"
#include "dictionaries/stored_rows.h"

namespace zelmina {
namespace {

constexpr QColor tick_colour{156, 223, 237};
constexpr QColor choice_colour{255, 255, 196};

GridColumn shown_column(const CatalogColumn& column) {
    // Catalogs give widths for small print; the grid widens only numbers by itself.
    const int width = column.field.is_text() ? column.width * 6 / 5 : column.width;
    GridColumn shown{column.name(), column.caption, width, column.input_mask, column.is_fixed};
    for (const ColumnChoice& choice : column.choices) shown.choices.push_back({choice.code, choice.text});
    return shown;
}

std::vector<GridChoice> codes_of(const YearFolder& folder, const PickList& list) {
    // The list starts with an empty code, and that is all it holds when the year folder lacks the
    // table.
    std::vector<GridChoice> choices{{QString()}};
    if (!folder.has(list.table)) return choices;
    const Table offered = offered_rows(folder, list);
    for (ConstRow row : offered) choices.push_back({row[list.code], row[list.name]});
    return choices;
}

}  // namespace

GridColumns browsing_columns(const DictionaryEditor& editor) {
    // Where nothing is ever typed, grey is left to the headings.
    const bool all_read_only = std::ranges::all_of(editor.columns(), [&editor](const CatalogColumn& column) {
        return editor.is_locked(column) || is_pick_mark(column.name());
    });
    GridColumns columns;
    for (const CatalogColumn& column : editor.columns()) {
        GridColumn shown = shown_column(column);
        // columns is still empty for the first column alone, which is therefore frozen whatever
        // the catalog says.
        shown.frozen = shown.frozen || columns.empty();
        // The editor and its column are held by reference, so the editor's list of columns must
        // stay in place as long as the grid uses these.
        shown.editable = [&editor, &column](ConstRow row) { return is_live(row) && editor.is_editable(column); };
        // A column that a report open in the main window locks is grey too, so that a click on it puzzles no one.
        shown.colour = [grey = editor.is_locked(column) && !all_read_only,
                        tick = is_pick_mark(column.name())](ConstRow row) {
            // Grey comes before the tick colour, so a locked pick mark or one in a total row does
            // not look clickable.
            if (grey || is_total(row)) return colour::computed;
            return tick ? tick_colour : QColor();
        };
        columns.push_back(std::move(shown));
    }
    return columns;
}

GridColumns record_columns(const DictionaryEditor& editor) {
    GridColumns columns;
    for (const CatalogColumn& column : editor.columns()) {
        GridColumn shown = shown_column(column);
        QColor background = colour::computed;
        // A column with a pick list can be edited even when it is not stored itself.
        if (editor.record()->is_editable(column) && (column.pick_list || editor.is_stored(column.name()))) {
            if (column.pick_list) shown.choices = codes_of(editor.context().folder(), *column.pick_list);
            shown.editable = always;
            background = !shown.choices.empty() || column.field.type == FieldType::logical ? choice_colour : QColor();
        }
        shown.colour = [background](ConstRow) { return background; };
        columns.push_back(std::move(shown));
    }
    return columns;
}

ColumnName widest_name_column(const GridColumns& columns) {
    // A column that holds no name counts as 0 wide. Of names 120 and 200 beside another column of
    // 400, the one of 200 wins; a greatest width of 0 means that there is no name column.
    const auto named = [](const GridColumn& column) { return is_name_column(column.column) ? column.width : 0; };
    const auto name = std::ranges::max_element(columns, {}, named);
    return name == columns.end() || named(*name) == 0 ? ColumnName() : name->column;
}

QString full_name_at(const DictionaryEditor& editor, ConstRow row, const ColumnName& current) {
    if (!is_name_column(current)) return {};
    QStringList names;
    for (const CatalogColumn& column : editor.columns()) {
        if (is_name_column(column.name())) names << row.value(column.name()).to_string().trimmed();
    }
    return names.join(u' ').trimmed();
}

}  // namespace zelmina
