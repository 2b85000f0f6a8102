/*
 * Shows the register of clients in a grid laid over a ClientRights object, which supplies the rows
 * and decides which cells may be edited. load() makes that object anew; until then rights_ is
 * empty and the grid has no rows. Each edit goes to the object and comes back as fresh rows, since
 * one change may affect other cells. apply() hands the changes over and draws the grid again.
 */
#include "ui/service/rights_page.h"

#include <QBoxLayout>
#include <QLabel>

#include "base/text.h"
#include "table/columns.h"
#include "ui/common/raw_table_window.h"
#include "ui/grid/grid.h"
#include "ui/grid/list_tools.h"

namespace zelmina {
namespace {

GridColumns register_columns() {
    return {{.column = ColumnName(u"fio"), .caption = "ФИО", .width = 130, .wraps = true},
            {col::klient, "Сетевое имя"},
            {ColumnName(u"dat"), "Дата"},
            {ColumnName(u"vkl_ras"), "Расчет из сметы", 70},
            {col::inn, "Расчет для ИНН", 100},
            {ColumnName(u"vkl_corr"), "Ввод и корр.", 64},
            {ColumnName(u"vkl_read"), "Чтение"},
            {ColumnName(u"vkl_reor"), "Проверка ежедн."},
            {ColumnName(u"vkl_copy"), "Копирование ежедн."},
            {ColumnName(u"vkl_adm"), "Администрирование", 142},
            {.column = ClientRights::nparol, .caption = "Введите пароль", .width = 80, .secret = true},
            {.column = ClientRights::new_parol, .caption = "Пароль", .width = 80, .secret = true},
            {ClientRights::removed, "Удалить"},
            {ClientRights::primeni, "Применить"}};
}

}  // namespace

RightsPage::RightsPage(SettingsEditor& editor, Runner run)
    : SettingsPage(editor, std::move(run)), grid_(new Grid), hint_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(hint_);
    grid_->on_edit = [this](const GridEdit& edit) {
        rights_->edit(edit.row, edit.column, edit.value);
        grid_->update_rows(rights_->rows());
    };
    on_first_header_right_click(*grid_, [this] {
        // The three password columns are left out of the raw view.
        const Columns secret{ColumnName(u"parol"), ClientRights::nparol, ClientRights::new_parol};
        show_raw_rows(this, "Журнал регистрации", grid_->rows().without(secret));
    });
}

void RightsPage::load() {
    // The column callbacks of the old content use rights_ unchecked. The grid is emptied first, so
    // that none can be called if making the new object fails and leaves rights_ empty.
    grid_->set_content({}, {});
    rights_.emplace(editor_.context(), editor_.folder());
    show_rows();
}

void RightsPage::apply() {
    if (!rights_) return;
    // A value still being typed has to reach rights_ before the rows are applied.
    grid_->finish_editing();
    rights_->apply();
    show_rows();
}

void RightsPage::show_rows() {
    GridColumns columns = register_columns();
    for (GridColumn& column : columns) {
        // The column's name is copied into the callback, because the list is moved into the grid
        // below.
        column.editable = [this, name = column.column](ConstRow row) { return rights_->may_edit(row, name); };
        // The colour asks the same callback as the editing does, so a cell that looks locked is
        // locked.
        column.colour = [may_edit = column.editable](ConstRow row) {
            return may_edit(row) ? QColor() : colour::computed;
        };
    }
    grid_->set_content(rights_->rows(), std::move(columns));
    // A full name is what tells one client from another: it takes the room that the rights leave and breaks into
    // lines rather than be cut.
    grid_->set_wrapping_filling_column(ColumnName(u"fio"), 130);
    // Worked out at each showing; only the ordinary view asks for a client's password.
    const bool needs_password = rights_->view() == ClientRights::View::ordinary;
    hint_->setText(u"Записываются строки с отметкой «Применить»."_s +
                   (needs_password ? " Чтобы изменить строку, введите в ней пароль клиента." : ""));
}

}  // namespace zelmina
