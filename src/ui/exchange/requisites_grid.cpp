#include "ui/exchange/requisites_grid.h"

#include "app/context.h"
#include "storage/paths.h"
#include "ui/common/messages.h"

namespace zelmina {
namespace {

GridColumns requisites_columns(RequisitesTable::Owner owner) {
    const bool is_export = owner == RequisitesTable::Owner::exporting;
    constexpr QColor grey(212, 208, 200);
    const auto entered = [=](const ColumnName& column, const char* caption) {
        return GridColumn{.column = column,
                          .caption = caption,
                          .width = 320,
                          .editable = std::not_fn(RequisitesTable::is_heading),
                          .colour = [=](ConstRow row) { return RequisitesTable::is_heading(row) ? grey : QColor(); }};
    };
    return {{.column = RequisitesTable::naim,
             .caption = "Наименование показателя",
             .width = 220,
             .colour = [=](ConstRow) { return grey; }},
            entered(RequisitesTable::value, "Показатель"),
            entered(RequisitesTable::note,
                    is_export ? "Примечания (*** -обязательные для заполнения показатели)" : "Примечания ")};
}

}  // namespace

RequisitesGrid::RequisitesGrid(const Context& context, RequisitesTable::Owner owner, QWidget* parent)
    : Grid(parent), context_(context), requisites_(context, owner) {
    set_content(requisites_.rows(), requisites_columns(owner));
    // The notes take the room that the window leaves, so that a long one is read whole.
    set_filling_column(RequisitesTable::note);
    set_row_style([](ConstRow row) { return RowStyle{.bold = RequisitesTable::is_heading(row)}; });
    on_edit = [this](const GridEdit& edit) { requisites_.set(edit.row, edit.column, edit.value); };
    // Queued, so that the file dialog does not open in the middle of a click.
    connect(
        this, &Grid::current_changed, this, [this] { run_command(this, [this] { offer_mail_program(); }); },
        Qt::QueuedConnection);
}

void RequisitesGrid::offer_mail_program() {
    const auto row = current_row();
    if (std::exchange(entered_row_, row) == row || !row || rows()[*row][RequisitesTable::perem] != u"pr_mail") return;
    const QString program = requisites_.value_of("pr_mail");
    if (!program.isEmpty() && file_exists(program)) return;
    if (const auto chosen = context_.dialogs().choose_path(
            {.title = "Выбор почтовой программы", .filter = "Программа (*)", .button = "Выбрать"})) {
        requisites_.set(*row, RequisitesTable::value, *chosen);
        update_rows(requisites_.rows());
    }
}

}  // namespace zelmina
