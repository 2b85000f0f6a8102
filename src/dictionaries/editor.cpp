// Opening and closing, the cells of the grid, and records.

#include "dictionaries/editor.h"

#include "app/form_list.h"
#include "app/session.h"
#include "base/error.h"
#include "dictionaries/stored_rows.h"

namespace zelmina {
namespace {

const Catalog& catalog_for(const QString& table) {
    const Catalog* catalog = find_catalog(table);
    if (!catalog) throw Error("Схема не описана");
    return *catalog;
}

}  // namespace

int report_line_of(const Table& report_rows) {
    const Table lines =
        report_rows.filter([](ConstRow row) { return !is_total(row) && row.get(col::str_num).value_or(0) != 0; });
    return lines.empty() ? 0 : std::ranges::min(lines.values(col::str_num));
}

DictionaryEditor::DictionaryEditor(Context& context, const EditorRequest& request)
    : DictionaryEditor(context, request, std::nullopt) {}

// Picking counts as working with an open report, which locks the columns marked
// is_locked_by_report.
DictionaryEditor::DictionaryEditor(Context& context, const PickRequest& request)
    : DictionaryEditor(context, {.table = context.forms().at(request.form_voc).param_str, .report_open = true},
                       request) {}

DictionaryEditor::DictionaryEditor(Context& context, const EditorRequest& request, std::optional<PickRequest> pick)
    : context_(context),
      request_(request),
      pick_(std::move(pick)),
      catalog_(catalog_for(request.table)),
      copy_(context.folder(), catalog_) {
    const FormRow* form = context.forms().find_editor(catalog_.table);
    name_ = form ? form->form_name : catalog_.table;
    caption_ = form ? form->f_caption.trimmed() : catalog_.table;
    copies = catalog_.tools.copying == Copying::always;
    load();
    columns_ = grid_columns();
    if (pick_) mark_report_codes();
}

void DictionaryEditor::load() {
    // Rows that come with the request replace the stored ones: the table's existence is not tested
    // and before_opening does not run.
    if (pick_ && pick_->rows) return copy_.show_instead(*pick_->rows);
    const QString no_data = caption_ + "\nНет данных.Выполните корректировку структуры.";
    if (!context_.folder().has(catalog_.table)) throw Error(no_data);
    try {
        // It runs in a transaction on the folder, so it needs the right to write, and it comes
        // before reload() so that the grid shows its result.
        if (catalog_.before_opening && may_write()) context_.folder().transact(catalog_.before_opening);
        copy_.reload();
    } catch (const Error& error) {
        throw Error(no_data + "\n" + error.message());
    }
}

CatalogColumns DictionaryEditor::grid_columns() const {
    CatalogColumns columns = catalog_.columns;
    std::erase_if(columns, [&](const CatalogColumn& column) {
        // Both years are inclusive: 2015 to 2020 shows the column in 2015 and in 2020, but not in
        // 2021.
        return column.width == 0 || context_.year() < column.first_year || context_.year() > column.last_year;
    });
    if (pick_) return picker_columns(std::move(columns));
    std::erase_if(columns, [](const CatalogColumn& column) { return is_pick_mark(column.name()); });
    return columns;
}

void DictionaryEditor::open() {
    claim_.emplace(context_, DictionaryClaim{name_});
    const auto has_stored_effect = [&](const CatalogOption& option) {
        return option.effect && is_stored(option.column);
    };
    // With no such option there is nothing to write on opening. Otherwise each is stored again in
    // its present state, changed or not, in one transaction.
    if (!may_write() || std::ranges::none_of(catalog_.options, has_stored_effect)) return;
    write([&](Transaction& change) {
        for (std::size_t i = 0; i < catalog_.options.size(); ++i) {
            if (has_stored_effect(catalog_.options[i])) store_option(change, catalog_.options[i], is_option_on(i));
        }
    });
}

void DictionaryEditor::close() {
    // Logical cells can change outside the edit mode, so the mode alone does not tell whether
    // something is unsaved. If saving throws, the mode stays as it was; the claim is held until
    // release().
    if (edit_mode_ || copy_.changed()) finish_edit_mode();
}

void DictionaryEditor::release() {
    claim_.reset();
}

void DictionaryEditor::log(const QString& regim) const {
    if (claim_) return claim_->log(regim);
    // Without a claim a session is made for this one entry.
    Session(context_).log({.label = name_}, regim);
}

QString DictionaryEditor::caption() const {
    return (is_replacing() ? "Выполните ДвЩелМыши по выбранному для замены коду.     " : "") + caption_ +
           (caption_.endsWith(u'.') ? "" : ".") + (edit_mode_ ? " (режим редактирования)" : "");
}

std::optional<std::size_t> DictionaryEditor::starting_row() const {
    if (pick_) return row_of_replaced_code();
    if (!catalog_.opens_on_report_line || request_.report_line == 0) return std::nullopt;
    const auto row =
        rows().find([&](ConstRow row) { return is_live(row) && row[col::str_num] == request_.report_line; });
    return row ? std::optional(row->index()) : std::nullopt;
}

bool DictionaryEditor::may_write() const {
    return !context_.rights.vkl_read && !is_plain_list();
}

void DictionaryEditor::require_writing() const {
    if (!may_write()) throw Error("Функция недоступна");
}

// `regim` is the word under which the change is logged.
void DictionaryEditor::write(const std::function<void(Transaction&)>& work, const QString& regim) {
    require_writing();
    context_.folder().transact([&](Transaction& change) {
        // Logged after the work and inside the transaction, so work that throws leaves no entry;
        // the refresh is skipped then as well.
        work(change);
        if (!regim.isEmpty()) log(regim);
    });
    refresh();
}

void DictionaryEditor::refresh() {
    if (catalog_.shapes_form_list) context_.rebuild_forms();
    copy_.reload();
}

bool DictionaryEditor::has_edit_mode() const {
    return may_write() && std::ranges::any_of(columns_, [&](const CatalogColumn& column) {
               return !column.is_read_only && is_stored(column.name());
           });
}

bool DictionaryEditor::is_editable(const CatalogColumn& column) const {
    // Answered before the right to write is looked at: ticks depend on is_ticking() alone.
    if (is_pick_mark(column.name())) return is_ticking();
    if (!may_write() || is_locked(column) || !is_stored(column.name())) return false;
    // Outside the edit mode only logical cells can be changed, unless the column needs the mode.
    return edit_mode_ || (column.field.type == FieldType::logical && !column.needs_edit_mode);
}

bool DictionaryEditor::is_locked(const CatalogColumn& column) const {
    return column.is_read_only || (column.is_locked_by_report && request_.report_open);
}

void DictionaryEditor::finish_edit_mode() {
    if (context_.dialogs().confirm({"Сохранить изменения?"})) {
        try {
            write([&](Transaction& change) { copy_.save(change); }, "режим редактирования");
        } catch (const Error&) {
            copy_.reload();  // drops the cells whose records are gone, so that the rest can be saved
            throw;
        }
    }
    edit_mode_ = false;
    // Reached after a save and after a refusal; in the second case this is what discards the typed
    // cells. They must be forgotten before reload(), which keeps pending changes.
    copy_.forget_changes();
    copy_.reload();
}

EditorTools DictionaryEditor::tools() const {
    if (!may_write()) return {};
    EditorTools tools = catalog_.tools;
    // Unlocking leaves `copying` as the catalog sets it.
    if (unlocked_) tools.create = tools.edit = tools.remove = true;
    return tools;
}

void DictionaryEditor::create_record(std::optional<std::size_t> current_row) {
    // Only a copy needs a current row; a blank record takes just the columns of the grid's table.
    if (copies && !current_row) throw Error("Отмените режим копирования или выберите запись");
    if (copies && is_total(rows()[*current_row])) throw Error("Строка не должна быть итоговой.");
    record_ = copies ? EditedRecord::copy_of(catalog_, rows()[*current_row]) : EditedRecord::blank(catalog_, rows());
}

void DictionaryEditor::edit_record(std::optional<std::size_t> current_row) {
    if (!current_row) throw Error("Не определены параметры корректировки.");
    const ConstRow row = rows()[*current_row];
    if (is_total(row)) throw Error("Итоговую запись корректировать нельзя.");
    // A code such as 00010102010010000110 is refused here, while one beginning with 182 can be
    // edited.
    if (catalog_.official_codes && row[col::kod].startsWith(u"000"))
        throw Error("Исходную запись корректировать нельзя.");
    // The loaded row has the stored values, `row` the unsaved grid cells too, and store() writes
    // their difference.
    record_ = EditedRecord::existing(catalog_, copy_.loaded(*current_row), row);
}

void DictionaryEditor::set_record_cell(const ColumnName& column, const Value& value) {
    // value() throws if no record was begun with create_record() or edit_record().
    record_.value().set(context_.folder(), column, value);
}

std::optional<std::size_t> DictionaryEditor::apply_record() {
    int id = 0;
    write([&](Transaction& change) { id = record_.value().store(change); }, "редактирование записи");
    if (!record_->is_new()) {
        // The record included its unsaved grid cells, so these are stored now and must not be
        // applied again by reload().
        copy_.forget_changes(record_->table().front()[record_number]);
        copy_.reload();
        record_.reset();
    } else if (!copies) {
        record_ = EditedRecord::blank(catalog_, rows());
    }
    // Searched by id, since the reload may have moved the row.
    const auto row = rows().find([&](ConstRow row) { return is_live(row) && row[col::id] == id; });
    return row ? std::optional(row->index()) : std::nullopt;
}

}  // namespace zelmina
