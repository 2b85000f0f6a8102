/*
 * Shows the run's forms as grid rows and writes their ticks back to the run. list_rows() puts the
 * forms first, in the run's order, and the hints after them, so a row index below forms().size()
 * is also the form's index in the run; editing, filtering and clearing rest on this. show_forms()
 * rebuilds the table from the run and then sets the filter and the current row.
 */
#include "ui/exchange/export_list.h"

#include "exchange/export/export_run.h"
#include "ui/exchange/page_frame.h"

namespace zelmina {
namespace {

constexpr TextColumn form_kod{u"form_kod"}, form_name{u"form_name"};
constexpr FlagColumn exp_inc{u"exp_inc"}, form_inc{u"form_inc"}, is_marked{u"marked"};
constexpr IntColumn kol{u"kol"};

bool is_form(ConstRow row) {
    return !row[form_kod].isEmpty();
}

GridColumns list_columns(bool with_results) {
    GridColumns columns{{form_kod, "Код формы", 130},
                        {form_name, "Наименование", 600},
                        {.column = exp_inc, .caption = "Создан отчет", .width = 90, .editable = is_form}};
    if (with_results)
        columns.insert(columns.end(), {{form_inc, "Отчет подготовлен", 110}, {kol, "Количество ИНН", 100}});
    for (GridColumn& column : columns) {
        column.colour = [](ConstRow row) { return row[is_marked] ? colour::error : QColor(); };
    }
    return columns;
}

RowStyle style_of(ConstRow row) {
    if (is_form(row)) return {.bold = row[form_inc]};
    return {.text = row[form_name].contains(u"Ошибка") ? alarm_colour : QColor(), .bold = true, .italic = true};
}

}  // namespace

ExportList::ExportList(ExportRun& run, QWidget* parent) : Grid(parent), run_(run) {
    set_row_style(style_of);
    set_filling_column(form_name);
    on_edit = [this](const GridEdit& edit) { run_.tick(edit.row, edit.value.as<bool>()); };
}

bool ExportList::is_listed(std::size_t form) const {
    // Indexes past the forms are hints, which this filter does not hide.
    if (form >= run_.forms().size()) return true;
    const OfferedForm& offered = run_.forms()[form];
    // With lists_all_ off, a form that is due but unticked is left out; a hidden or undue one is
    // left out even when ticked.
    return !offered.hidden && (offered.exp_inc || lists_all_) && offered.is_due(run_.period());
}

Table ExportList::list_rows() const {
    Table list{text_field(form_kod, 20), memo_field(form_name), logical_field(exp_inc),
               logical_field(form_inc),  number_field(kol, 4),  logical_field(is_marked)};
    for (const OfferedForm& offered : run_.forms()) {
        // The count stays empty, rather than 0, while form_inc is off.
        list.append({{form_kod, offered.form_kod},
                     {form_name, offered.marked_name()},
                     {exp_inc, offered.exp_inc},
                     {form_inc, offered.form_inc},
                     {kol, offered.form_inc ? Value(offered.kol) : Value()},
                     {is_marked, offered.mark != OfferedForm::Mark::none}});
    }
    for (const QString& hint : run_.hints()) {
        list.append({{form_name, hint}, {exp_inc, Value()}, {form_inc, Value()}, {kol, Value()}});
    }
    return list;
}

void ExportList::show_forms(bool lists_all) {
    lists_all_ = lists_all;
    // Once hints have appeared the result columns stay, even when a later call finds no hints.
    shows_results_ = shows_results_ || !run_.hints().isEmpty();
    set_content(list_rows(), list_columns(shows_results_));
    set_base_filter([this](ConstRow row) { return is_listed(row.index()); });
    // With hints the last one becomes current, so that the outcome is in sight below a long list.
    set_current(run_.hints().isEmpty() ? 0 : rows().size() - 1);
}

void ExportList::clear_listed_ticks() {
    for (std::size_t form = 0; form < run_.forms().size(); ++form) {
        // Forms out of the list keep their ticks. With lists_all_ off each test reads only its own
        // form's tick, so clearing as the loop goes skips nothing.
        if (is_listed(form)) run_.tick(form, false);
    }
    show_forms(lists_all_);
}

}  // namespace zelmina
