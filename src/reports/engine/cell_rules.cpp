/*
 * Works out, from a form's description and a row, what a grid shows, how it tints a cell and
 * whether the cell takes entry. Nothing here changes a row. Most of the answers turn on
 * `calc_mark`, which tells a total row from the others.
 */
#include "reports/engine/cell_rules.h"

#include <algorithm>

#include "calc/totals/link_totals.h"
#include "table/amounts.h"

namespace zelmina {

ReportColumns entry_columns(const FormDescription& description, const Table& rows) {
    ReportColumns columns = description.columns;
    std::erase_if(columns, [&](const ReportColumn& column) {
        return !column.is_shown || column.width == 0 || !rows.has(column.field);
    });
    return columns;
}

int frozen_count(const ReportColumns& columns) {
    // Counts up to the first column that is not frozen, so one frozen further right is left out:
    // frozen, frozen, free, frozen gives 2.
    return int(std::ranges::find(columns, false, &ReportColumn::is_frozen) - columns.begin());
}

Tint cell_tint(const FormDescription& description, const ReportColumn& column, ConstRow row, bool flags_control_lines) {
    // The first colour whose test holds wins, so the order of a column's colours matters, and the
    // control line's red and the computed tint both give way to it.
    for (const ReportColumn::Colour& colour : column.colours) {
        if (colour.when(row)) return colour.tint;
    }
    if (flags_control_lines && description.dynamic999 && is_control_line(row)) return Tint::error;
    const bool is_numbered = row.has(col::str_num) && !row.value(col::str_num).is_empty();
    const RowTest& shaded = description.traits.shaded_as_totals;
    const bool is_total = !column.takes_total && (row[col::calc_mark] || (shaded && shaded(row)));
    // A read-only column is tinted on rows that have a line number, total or not; a column for
    // entry is tinted on totals and rows shaded like them, unless it takes entry there too.
    return (column.is_read_only ? is_numbered : is_total) ? Tint::computed : Tint::none;
}

bool is_blocked(const FormDescription& description, const ReportColumn& column, ConstRow row) {
    return is_masked(row, description.vkl_maska, column.field);
}

bool takes_entry(const FormDescription& description, const ReportColumn& column, ConstRow row) {
    // A box marks the row that it stands on; a total row is built anew at the next totals pass, without its marks.
    if (column.is_check_box) return !row[col::calc_mark];
    return !column.is_read_only && (!row[col::calc_mark] || column.takes_total) &&
           !is_blocked(description, column, row);
}

RowTest shown_rows(const ReportColumns& columns, bool with_zero_rows, bool with_total_rows) {
    Columns amounts;
    for (const ReportColumn& column : columns) {
        if (column.is_amount) amounts.push_back(column.field);
    }
    // The test holds its own copies of the flags and fields, so it may outlive `columns`. Without
    // amount columns there is nothing to judge as zero, and no row is hidden for it.
    return [=](ConstRow row) {
        return (with_total_rows || !row[col::calc_mark]) &&
               (with_zero_rows || amounts.empty() || has_amounts(row, amounts));
    };
}

// A digit that no cell shows only notes what a check has passed over, as an account that takes any ending of its
// codes: where the columns colour the errors, the report opens on the first row that shows one.
std::size_t opening_row(const FormDescription& description, const Table& rows) {
    if (!description.traits.opens_on_first_error) return 0;
    const auto is_coloured = [](const ReportColumn& column) { return column.is_shown && !column.colours.empty(); };
    const bool colours_errors = std::ranges::any_of(description.columns, is_coloured);
    const auto shows_error = [&](ConstRow row) {
        return std::ranges::any_of(description.columns, [&](const ReportColumn& column) {
            if (!is_coloured(column)) return false;
            const auto holding =
                std::ranges::find_if(column.colours, [&](const auto& colour) { return colour.when(row); });
            return holding != column.colours.end() && (holding->tint == Tint::error || holding->tint == Tint::warning);
        });
    };
    // Without coloured columns a non-zero `id` is enough; with them some cell must also show an
    // error or a warning.
    const auto in_error =
        rows.find([&](ConstRow row) { return row[col::id] != 0 && (!colours_errors || shows_error(row)); });
    return in_error ? in_error->index() : 0;
}

std::optional<std::size_t> row_after_save(const FormDescription& description, const Table& rows) {
    const SavePolicy& policy = description.saving;
    if (policy.only_warns && policy.kont_save) {
        if (const auto warned = rows.find(policy.kont_save)) return warned->index();
    }
    // A control line found means at least one row, so the subtraction cannot wrap round.
    if (description.dynamic999 && rows.any(is_control_line)) return rows.size() - 1;
    return std::nullopt;
}

}  // namespace zelmina
