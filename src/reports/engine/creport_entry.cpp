// Entering a report by hand: a new report, its codes, rows and cells.

#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "reports/engine/code_choice.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// Joins the key's parts in order with nothing between them, so "01" and "2" read "012". When the
// parts are blank the text is empty, and remove_row then shows no notice.
QString code_of(ConstRow row, const Columns& key) {
    QString code;
    for (const Value& part : row.key(key)) code += part.to_string();
    return code;
}

}  // namespace

Outcome creport::create() {
    return command([&] {
        new_templ();
        // Such a form has a mask and a scheme but no dictionary of its own. Its totals run after
        // new_templ has filled the rows; a report that stayed empty gets neither totals nor the
        // changed mark here.
        const bool is_laid_on_scheme = !description_.vkl_maska.empty() && !form_.sxema.isEmpty() && form_.voc.isEmpty();
        if (is_laid_on_scheme && !rows_.empty()) run_totals();
        if (!rows_.empty()) changed_ = true;
    });
}

void creport::new_templ() {
    // Sources of financing always show the lines of their scheme.
    const bool starts_from_scheme = rasdel() == 3;
    // The offer is evaluated first, so it is made for section 3 too. False covers no earlier
    // month, a declined offer and a refusal by the rule; the picker then opens unless the section
    // starts from its scheme.
    if (!offer_earlier_month() && !starts_from_scheme) open_voc(std::nullopt);
    if (starts_from_scheme || !rows_.empty()) run_totals();
}

// Finds the nearest saved month before the report's own, or nothing. With months 1, 3 and 6 saved
// and month() at 5, the loop keeps 1, then 3, and passes over 6.
std::optional<int> creport::earlier_month() const {
    std::optional<int> latest;
    for (const int saved : folder().read(form_.param_str, own_rows(std::nullopt)).values(col::month_n)) {
        if (saved < month() && saved > latest.value_or(0)) latest = saved;
    }
    return latest;
}

// True means that the rows have been replaced by the earlier month's. The rule's own refusal is
// told after the user agrees and still returns false, so new_templ can go on to the picker.
bool creport::offer_earlier_month() {
    const std::optional<int> earlier = earlier_month();
    if (!earlier || !has_code_picker()) return false;
    const QString date = date_text(context_.report_date(*earlier));
    if (!dialogs().confirm({"Выполнить перенос схемы  из отчета на " + date + "г.?"})) return false;
    if (description_.carry_over.refusal) {
        tell(*description_.carry_over.refusal);
        return false;
    }
    set_rows(carried_from(*earlier));
    return true;
}

Table creport::carried_from(int month) {
    const CarryOver& rule = description_.carry_over;
    Table rows = own_form(saved_rows(month));
    if (rows.empty() || rule.keeps_amounts) return rows;

    // An import counts as agreeing to the plan, so no dialog opens for it. The question is also
    // skipped when the rule names no plan columns or the scheme's option is off.
    const bool keeps_plan = !rule.plan.empty() && option(scheme_col::voc_plan) &&
                            (scope_.caller == Caller::importing || dialogs().confirm({"Выполнить перенос плана?"}));
    clear_amounts(rows, keeps_plan ? rule.plan : Columns{});
    return rows;
}

// A dictionary that is the same table as the scheme does not count as the form's own; a form_voc
// is enough by itself.
bool creport::has_code_picker() const {
    const bool has_own_dictionary = !form_.voc.isEmpty() && !form_.sxema.isEmpty() && form_.voc != form_.sxema;
    return has_own_dictionary || !form_.form_voc.isEmpty();
}

Outcome creport::add_codes(std::optional<std::size_t> current, const ColumnName& column) {
    return command([&] {
        // The cell is stored first because open_voc, called without a cell, takes its row and
        // column from these two fields.
        current_row_ = current;
        current_column_ = column;
        open_voc(std::nullopt);
    });
}

Outcome creport::replace_code(std::size_t row, const ColumnName& column) {
    return command([&] {
        if (rows_[row][col::calc_mark] && !mdblclick(rows_[row], column)) return;
        // Passing the cell asks for a replacement of the clicked code; storing it as current and
        // passing nothing asks for an addition.
        if (!adds_codes_on(rows_[row], column)) return open_voc(CodeCell{row, column});
        current_row_ = row;
        current_column_ = column;
        open_voc(std::nullopt);
    });
}

// A form whose columns declare their pickers chooses codes only in those; any other form, from its dictionary.
void creport::open_voc(const std::optional<CodeCell>& cell) {
    const ColumnName& column = cell ? cell->column : current_column_;
    const std::optional<std::size_t> row = cell ? std::optional(cell->row) : current_row_;
    const auto declares = [](const ReportColumn& one) { return one.code_picker.has_value(); };
    if (std::ranges::none_of(description_.columns, declares))
        return pick_codes(own_dictionary(), row, cell.has_value());
    const auto declared = std::ranges::find(description_.columns, column, &ReportColumn::field);
    if (declared != description_.columns.end() && declared->code_picker) {
        pick_codes(*declared->code_picker, row, cell.has_value());
    }
}

void creport::pick_in_chosen_column(const std::optional<CodeCell>& clicked) {
    // This test has to come first: without rows, the fallback index 0 below would point at no row.
    // An empty report gets a blank row instead of a picker.
    if (rows_.empty()) return newstr(std::nullopt, {});
    const CodeCell cell = clicked.value_or(CodeCell{current_row_.value_or(0), current_column_});
    if (is_total(rows_[cell.row])) return tell({"Выберите неитоговую строку", "Прерывание"});
    if (cell.column.empty()) return dialogs().notice("Выберите колонку отчета");
    const auto column = std::ranges::find(description_.columns, cell.column, &ReportColumn::field);
    if (column == description_.columns.end() || !column->code_picker) return;
    pick_codes(*column->code_picker, cell.row, clicked.has_value());
}

// Replaces the code at the given row or adds rows for the chosen codes. The result is built in a
// copy and handed to set_rows near the end, so a cancelled, refused or emptied choice does not
// reach that call.
void creport::pick_codes(const CodePicker& picker, std::optional<std::size_t> at, bool replaces) {
    if ((replaces && !at) || (!replaces && picker.added == CodePicker::Added::none)) return;
    const std::optional<ConstRow> current = at ? std::optional(std::as_const(rows_)[*at]) : std::nullopt;
    // The hook can answer with nothing, which ends the pick silently, with a refusal to be told,
    // or with a request to go on with. A picker without the hook starts from a default offer.
    std::optional<PickOffer> offer = picker.offer ? picker.offer(current, replaces) : PickOffer{};
    if (!offer) return;
    if (offer->refusal) return tell(*offer->refusal);

    PickRequest& request = offer->request;
    // Must be worked out before the form's own form_voc is filled in below, since a request that
    // goes on has a non-empty one by then.
    const bool whole = request.form_voc.isEmpty() && !request.rows && !request.filter;
    if (request.form_voc.isEmpty()) request.form_voc = form_.form_voc;
    if (request.form_voc.isEmpty()) return;
    if (whole) {
        request.with_editing = true;
        // An empty report is offered the codes that the other organisations use.
        request.report = rows_.empty() ? folder().read(form_.param_str, {.month = month()}) : rows_;
    }
    if (replaces && !request.replaced_code) request.replaced_code = code_of(*current, description_.uni_key);
    const std::optional<Table> picked = dialogs().pick_codes(request);
    if (!picked) return;

    // An entry gives a row its codes and names, never amounts.
    Table chosen = picked->without(amount_columns(rows_) + Columns{col::id});
    if (!picker.distinct.empty()) chosen = chosen.distinct(picker.distinct);
    if (picker.passes_present) {
        // A dictionary's entry is known by those columns of the line's key that it has.
        Columns key = picker.present_by;
        if (key.empty()) {
            std::ranges::copy_if(description_.uni_key, std::back_inserter(key),
                                 [&](const ColumnName& column) { return chosen.has(column); });
        }
        const Lookup present(rows_, key);
        // The clicked row is still among rows_, so choosing its own code again counts as present.
        // Of three codes picked with one already there, two go on.
        chosen = chosen.filter([&](ConstRow row) { return !present.contains(row.key(key)); });
        if (chosen.empty()) return replaces ? tell({"Код существует в отчете."}) : void();
    }
    if (chosen.empty()) return;
    // A code cut to the width of the report's column would be another code.
    for (ConstRow code : chosen) {
        for (const Field& field : chosen.fields()) {
            if (rows_.has(field.name) && std::ranges::find(offer->apart, field.name) == offer->apart.end())
                rows_.field(field.name).fitted(code.value(field.name));
        }
    }
    // Asked after the filters and the width check, so the user does not confirm a choice that they
    // would have stopped.
    if (!confirms_choice(dialogs(), request, picker.replacing)) return;

    // The current row is read from rows_, not from this copy, so inherited values come from the
    // row as it was, even after that row has been filled in the copy.
    Table rows = rows_;
    const auto take = [&](Row row, ConstRow code) { offer->take ? offer->take(row, code) : row.assign(code); };
    // The clicked row stays, and the replacement becomes a new last row with the inherited
    // columns. Both ways of replacing use the first chosen code alone.
    if (replaces && picker.keeps_clicked_row) {
        const Row row = rows.append();
        row.assign(*current, picker.inherited);
        take(row, chosen.front());
        focus(row.index());
    } else if (replaces) {
        take(rows[*at], chosen.front());
        // Marked as a total, the row would give up its amounts at the next totals without a word.
        if (has_amounts(rows[*at], amount_columns(rows))) rows[*at][col::calc_mark] = false;
        focus(*at);
    } else {
        std::size_t added = 0;
        for (ConstRow code : chosen) {
            const bool fills = code.index() == 0 && current && picker.fills_current && picker.fills_current(*current);
            const bool follows = picker.added == CodePicker::Added::after_current && at;
            // The counter keeps the picked order: with the current row at 4, three codes go to 5,
            // 6 and 7. If the first fills row 4, the counter does not move and the other two go to
            // 5 and 6.
            const Row row = fills ? rows[*at] : follows ? rows.insert(*at + 1 + added++) : rows.append();
            if (current) row.assign(*current, picker.inherited);
            take(row, code);
            if (!fills) clear_amounts(row, picker.cleared);
        }
        if (picker.focus == CodePicker::Focus::last_row) {
            focus(rows.size() - 1);
        } else if (at) {
            const bool to_first_added =
                picker.added == CodePicker::Added::after_current && picker.focus == CodePicker::Focus::first_added;
            focus(to_first_added ? *at + 1 : *at);
        }
    }
    // The candkey order sorts after a replacement too; any other order except kept sorts after an
    // addition alone.
    if (picker.order == CodePicker::Order::candkey || (!replaces && picker.order != CodePicker::Order::kept)) {
        // The cursor stays on its row wherever the order puts it.
        constexpr IntColumn place{u"zel_place"};
        rows = own_form(rows);
        rows.add_column(integer_field(place));
        // The numbers are given before sorting: if the focus is 7 and the row numbered 7 lands at
        // index 2, the focus becomes 2.
        for (Row row : rows) row[place] = int(row.index());
        rows = rows.sorted_by(description_.candkey);
        if (const std::optional<std::size_t> focused = outcome_.focus) {
            if (const auto moved = rows.find(equals(place, int(*focused)))) focus(moved->index());
        }
        rows = rows.without({place});
    }
    set_rows(rows);
    if (picker.totals_after) run_totals();
}

void creport::edit(std::size_t row, const ColumnName& column, const Value& value) {
    const Value before = rows_[row].value(column);
    rows_[row].set(column, value);
    // Compares what the column holds after the set, not the value passed, so an entry stored as
    // the same value does not mark the report changed.
    if (rows_[row].value(column) != before) changed_ = true;
}

Outcome creport::add_row(std::optional<std::size_t> current, const Columns& copied) {
    return command([&] {
        outcome_.done = !current || can_add_on(rows_[*current]);
        if (!outcome_.done) return tell({"Текущая строка не должна быть итоговой", "Прерывание"});
        newstr(current, copied);
    });
}

void creport::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table rows = rows_;
    // The new row goes below the current one, or to the end without one. Its str_num and rasdel
    // come from the current row whatever the caller lists in copied.
    const Row row = rows.insert(current ? *current + 1 : rows.size());
    if (current) row.assign(rows_[*current], copied + Columns{col::str_num, col::rasdel});
    set_rows(rows);
    focus(row.index());
}

Outcome creport::remove_row(std::optional<std::size_t> row) {
    return command([&] {
        // A press that removes nothing, on a total line or with no row chosen, still counts as a change of the
        // report, so that leaving it asks whether to save.
        changed_ = true;
        outcome_.done = row && can_remove(rows_[*row]);
        if (!outcome_.done) return;
        // The row is copied and its place worked out while it still stands in rows_. The two lists
        // must grow together, because restore_row uses one index for both.
        const QString code = code_of(removed_.append(rows_[*row]), description_.uni_key);
        removed_at_.push_back(place_among_removed(*row));
        rows_.erase(*row);
        if (!code.isEmpty()) dialogs().notice("Выполнено удаление строки\nдля кода " + code);
    });
}

// Where a row of the form stands among all the rows that it had since the last totals, the removed ones included.
std::size_t creport::place_among_removed(std::size_t row) const {
    std::vector<std::size_t> removed = removed_at_;
    // The places must be taken in ascending order. With places 2 and 1 removed from four rows, the
    // row now at 1 steps to 2, then to 3, its true place; unsorted, it would stop at 2.
    std::ranges::sort(removed);
    for (const std::size_t place : removed) row += place <= row;
    return row;
}

// The row comes back where it stood, as a record that is recalled keeps its place in its table.
void creport::restore_row(std::size_t removed) {
    const std::size_t place = removed_at_[removed];
    // Undoes the shift of place_among_removed: with places 1 and 2 removed, restoring place 2
    // finds one smaller place still missing and inserts at 1. The cap below puts the row last if
    // the report has become shorter.
    const auto before = std::ranges::count_if(removed_at_, [&](std::size_t other) { return other < place; });
    Table rows = rows_;
    rows.insert(std::min(place - std::size_t(before), rows.size())).assign(removed_[removed]);
    set_rows(rows);
    removed_.erase(removed);
    removed_at_.erase(removed_at_.begin() + std::ptrdiff_t(removed));
}

Outcome creport::take_imported(const Table& rows, const ImportOptions& options) {
    return command([&] { set_rows(import_rows(rows, options)); });
}

}  // namespace zelmina
