// Entering a report by hand: a new report, its codes, rows and cells.

#include "calc/scheme_options.h"
#include "reports/engine/code_choice.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

QString code_of(ConstRow row, const Columns& key) {
    QString code;
    for (const Value& part : row.key(key)) code += part.to_string();
    return code;
}

}  // namespace

Outcome creport::create() {
    return command([&] {
        new_templ();
        const bool is_laid_on_scheme = !description_.vkl_maska.empty() && !form_.sxema.isEmpty() && form_.voc.isEmpty();
        if (is_laid_on_scheme && !rows_.empty()) run_totals();
        if (!rows_.empty()) changed_ = true;
    });
}

void creport::new_templ() {
    // Sources of financing always show the lines of their scheme.
    const bool starts_from_scheme = rasdel() == 3;
    if (!offer_earlier_month() && !starts_from_scheme) open_voc(std::nullopt);
    if (starts_from_scheme || !rows_.empty()) run_totals();
}

std::optional<int> creport::earlier_month() const {
    std::optional<int> latest;
    for (const int saved : folder().read(form_.param_str, own_rows(std::nullopt)).values(col::month_n)) {
        if (saved < month() && saved > latest.value_or(0)) latest = saved;
    }
    return latest;
}

bool creport::offer_earlier_month() {
    const std::optional<int> earlier = earlier_month();
    if (!earlier || !has_code_picker()) return false;
    const QString date = date_text(context_.report_date(*earlier));
    if (!dialogs().confirm({"Выполнить перенос схемы  из отчета на " + date + "г.?"})) return false;
    set_rows(carried_from(*earlier));
    return true;
}

Table creport::carried_from(int month) {
    const CarryOver& rule = description_.carry_over;
    Table rows = own_form(saved_rows(month));
    if (rows.empty() || rule.keeps_amounts) return rows;

    const bool keeps_plan = !rule.plan.empty() && option(scheme_col::voc_plan) &&
                            (scope_.caller == Caller::importing || dialogs().confirm({"Выполнить перенос плана?"}));
    clear_amounts(rows, keeps_plan ? rule.plan : Columns{});
    return rows;
}

bool creport::has_code_picker() const {
    const bool has_own_dictionary = !form_.voc.isEmpty() && !form_.sxema.isEmpty() && form_.voc != form_.sxema;
    return has_own_dictionary || !form_.form_voc.isEmpty();
}

Outcome creport::add_codes(std::optional<std::size_t> current, const ColumnName& column) {
    return command([&] {
        current_row_ = current;
        current_column_ = column;
        open_voc(std::nullopt);
    });
}

Outcome creport::replace_code(std::size_t row, const ColumnName& column) {
    return command([&] {
        if (!rows_[row][col::calc_mark] || mdblclick(rows_[row], column)) open_voc(CodeCell{row, column});
    });
}

void creport::pick_codes(Picking picking, const std::optional<CodeCell>& cell) {
    PickRequest& request = picking.request;
    // The form's own dictionary opens whole, with the report's codes ticked. Any other choice is a plain list.
    const bool whole = request.form_voc.isEmpty() && !request.rows && !request.filter;
    if (request.form_voc.isEmpty()) request.form_voc = form_.form_voc;
    if (request.form_voc.isEmpty()) return;
    if (whole) {
        request.with_editing = true;
        // An empty report is offered the codes that the other organisations use.
        request.report = rows_.empty() ? folder().read(form_.param_str, {.month = month()}) : rows_;
    }
    if (cell) request.replaced_code = code_of(rows_[cell->row], description_.uni_key);
    const std::optional<Table> picked = dialogs().pick_codes(request);
    if (!picked) return;

    const Lookup present(rows_, description_.uni_key);
    const Table chosen = picked->without(amount_columns(rows_) + Columns{col::id}).filter([&](ConstRow row) {
        return !present.contains(row.key(description_.uni_key));
    });
    if (chosen.empty()) return cell ? tell({"Код существует в отчете."}) : void();
    if (!confirms_choice(dialogs(), request)) return;

    Table rows = rows_;
    const auto take = [&](Row row, ConstRow code) {
        row.assign(code);
        if (picking.prepare) picking.prepare(row);
    };
    if (cell) {
        take(rows[cell->row], chosen.front());
        if (picking.adjust_replacement) picking.adjust_replacement(rows[cell->row], chosen.front());
        // Marked as a total, the row would give up its amounts at the next totals without a word.
        if (has_amounts(rows[cell->row], amount_columns(rows))) rows[cell->row][col::calc_mark] = false;
        focus(cell->row);
    } else {
        for (ConstRow code : chosen) take(rows.append(), code);
        rows = own_form(rows).sorted_by(description_.candkey);
    }
    set_rows(rows);
}

void creport::edit(std::size_t row, const ColumnName& column, const Value& value) {
    const Value before = rows_[row].value(column);
    rows_[row].set(column, value);
    if (rows_[row].value(column) != before) changed_ = true;
}

Outcome creport::add_row(std::optional<std::size_t> current, const Columns& copied) {
    return command([&] {
        outcome_.done = !current || !rows_[*current][col::calc_mark];
        if (!outcome_.done) return tell({"Текущая строка не должна быть итоговой", "Прерывание"});
        newstr(current, copied);
    });
}

void creport::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table rows = rows_;
    const Row row = rows.insert(current ? *current + 1 : rows.size());
    if (current) row.assign(rows_[*current], copied + Columns{col::str_num, col::rasdel});
    set_rows(rows);
    focus(row.index());
}

Outcome creport::remove_row(std::size_t row) {
    return command([&] {
        outcome_.done = can_remove(rows_[row]);
        if (!outcome_.done) return;
        const QString code = code_of(removed_.append(rows_[row]), description_.uni_key);
        rows_.erase(row);
        changed_ = true;
        if (!code.isEmpty()) dialogs().notice("Выполнено удаление строки\nдля кода " + code);
    });
}

void creport::restore_row(std::size_t removed) {
    Table rows = rows_;
    rows.append(removed_[removed]);
    set_rows(rows.sorted_by(description_.candkey));
    removed_.erase(removed);
}

Outcome creport::take_imported(const Table& rows, const ImportOptions& options) {
    return command([&] { set_rows(import_rows(rows, options)); });
}

}  // namespace zelmina
