#include "ui/operational_data/panel.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include "service/operational_data.h"
#include "ui/common/icons.h"
#include "ui/common/listing_window.h"
#include "ui/common/look.h"
#include "ui/common/tool_bar.h"
#include "ui/grid/grid.h"
#include "ui/grid/list_tools.h"
#include "ui/main/main_window.h"
#include "ui/main/organisation_choice.h"
#include "ui/operational_data/statement_columns.h"

namespace zelmina {
namespace {

void offer_accounts(QComboBox& box, const Table& postings, const TextColumn& side) {
    const QSignalBlocker quiet(box);
    box.clear();
    for (const QString& account : postings.select({side}).sum_by({side}).values(side)) box.addItem(account);
    box.setCurrentIndex(-1);
}

}  // namespace

OperationalDataPanel::OperationalDataPanel(MainWindow& window)
    : window_(window),
      body_(new QWidget),
      grid_(new Grid),
      result_(new QPlainTextEdit),
      hint_(hint_label("Выберите одну из команд выше")) {
    setObjectName("operational_data");
    grid_->set_read_only(true);
    grid_->set_frozen(true);
    // The names of the forms in the overview take the room that the organisations' columns leave.
    grid_->set_filling_column(col::k_name);
    // The panel has no title of its own: its workbook is headed by the node that opened it.
    grid_->excel_title = [this] {
        const auto& form = window_.chosen_form();
        return form ? form->form_name.trimmed() : QString();
    };
    hint_->setObjectName("hint");
    result_->setReadOnly(true);
    // The lists of forms run long: they keep off the frame, as the help does.
    result_->document()->setDocumentMargin(12);
    grid_bar_ = make_grid_bar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(make_command_bar());
    layout->addWidget(body_, 1);
    auto* shown = new QVBoxLayout(body_);
    shown->setContentsMargins({});
    shown->setSpacing(0);
    shown->addWidget(grid_bar_);
    shown->addWidget(grid_, 1);
    shown->addWidget(result_, 1);
    shown->addWidget(hint_, 1);
    set_shown(Shown::nothing);
}

ToolBar* OperationalDataPanel::make_command_bar() {
    auto* bar = new ToolBar;
    // What the panel showed goes first, but for the recalculation, which hides it only once the user has agreed.
    const auto add = [&](Glyph glyph, const QString& text, const QString& tip, void (OperationalDataPanel::*command)(),
                         bool hides_first = true) {
        QAction* action = bar->add_button(icon(glyph), text, tip);
        bar->show_caption(action);
        // A tool bar's buttons take no focus; these are the panel's commands, which Tab must reach.
        bar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
        connect(action, &QAction::triggered, this, [this, command, hides_first] {
            if (hides_first) set_shown(Shown::nothing);
            window_.command([&] { (this->*command)(); });
        });
        return action;
    };
    QAction* statement = add(Glyph::journal, "Оперативные данные", "Открыть выписку из лицевого счета ",
                             &OperationalDataPanel::show_statement);
    bar->on_right_click(statement, [this] {
        if (!statement_.fields().empty()) show_listing(this, {"Оперативные данные", statement_});
    });
    QAction* calculate = add(Glyph::calculator, "Расчет всех отчетов", {}, &OperationalDataPanel::calculate_all);
    QAction* total = add(Glyph::total, "Пересчет итогов за месяц", "По всем отчетным формам",
                         &OperationalDataPanel::total_all, false);
    add(Glyph::form, "Свод отчетных форм", {}, &OperationalDataPanel::show_overview);
    for (QAction* saves : {calculate, total}) saves->setEnabled(!window_.context().rights.vkl_read);

    bar->add_stretch();
    const auto remove = [this] { window_.command([this] { delete this; }); };
    close_ = bar->add_button(icon(Glyph::close), "Закрыть");
    connect(close_, &QAction::triggered, this, remove, Qt::QueuedConnection);
    return bar;
}

ToolBar* OperationalDataPanel::make_grid_bar() {
    auto* bar = new ToolBar;
    debit_ = add_account_box(*bar, "Дебет");
    credit_ = add_account_box(*bar, "Кредит");

    const Grid::Actions& tools = grid_->tools();
    connect(bar->add_button(icon(Glyph::undo), "Выход"), &QAction::triggered, this,
            [this] { set_shown(Shown::nothing); });
    add_list_tools(*bar, *grid_);
    bar->addAction(tools.find);
    add_column_tool(*bar, *grid_, tools.sum)->setToolTip("Сумма по колонке");
    tools.to_excel->setToolTip("Печать выписки");
    bar->addAction(tools.to_excel);
    return bar;
}

QComboBox* OperationalDataPanel::add_account_box(ToolBar& bar, const QString& caption) {
    auto* box = new QComboBox;
    box->setObjectName(caption);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);  // a few digits are looked for anywhere in the account
    box->setMinimumContentsLength(11);
    box->setToolTip("Двойной щелчок мыши - отмена фильтра");
    box->lineEdit()->installEventFilter(this);
    connect(box, &QComboBox::editTextChanged, this, &OperationalDataPanel::filter_by_accounts);

    auto* label = new QLabel(caption);
    label->setContentsMargins(6, 0, 4, 0);
    account_boxes_ << bar.addWidget(label) << bar.addWidget(box);
    return box;
}

bool OperationalDataPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    static_cast<QLineEdit*>(watched)->clear();
    return true;
}

void OperationalDataPanel::set_shown(Shown shown) {
    const bool has_grid = one_of(shown, Shown::statement, Shown::overview);
    if (!has_grid) {
        grid_->set_base_filter({});
        grid_->set_content({}, {});
    }
    grid_->setVisible(has_grid);
    grid_bar_->setVisible(has_grid);
    for (QAction* box : account_boxes_) box->setVisible(shown == Shown::statement);
    result_->setVisible(shown == Shown::result);
    hint_->setVisible(shown == Shown::nothing);
    if (has_grid) grid_->setFocus();
}

void OperationalDataPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
    if (!hint_->isHidden()) return close_->trigger();
    if (grid_->close_find_window()) return;
    set_shown(Shown::nothing);
    // The list that had the keyboard is gone: the panel takes it, so that the next Esc closes it.
    setFocus();
}

void OperationalDataPanel::filter_by_accounts() {
    grid_->set_base_filter(
        [opernd = debit_->currentText().trimmed(), opernk = credit_->currentText().trimmed()](ConstRow row) {
            return row[post::nd].contains(opernd) && row[post::nk].contains(opernk);
        });
}

void OperationalDataPanel::show_statement() {
    const Context& context = window_.context();
    const Organisation* chosen = window_.organisation();
    const PostingStatement statement = posting_statement(context, chosen ? chosen->inn : context.inn(), calculated_);
    statement_ = statement.rows;
    grid_->set_content(statement_, statement_columns(statement.is_error_list, context.ReportMonth()));
    offer_accounts(*debit_, statement_, post::nd);
    offer_accounts(*credit_, statement_, post::nk);
    set_shown(Shown::statement);
}

void OperationalDataPanel::calculate_all() {
    // A calculation that was refused or declined has changed nothing, so the list of the last one still stands.
    if (auto postings = calculate_all_reports(window_.context(), window_.organisation())) {
        calculated_ = std::move(*postings);
    }
    window_.reload();
}

void OperationalDataPanel::total_all() {
    const std::optional<QString> result = total_all_reports(window_.context(), window_.month(), window_.organisation());
    if (!result) return;
    result_->setPlainText(*result);
    set_shown(result->isEmpty() ? Shown::nothing : Shown::result);
}

std::optional<std::vector<int>> OperationalDataPanel::organisations_in_view() const {
    const Organisation* chosen = window_.organisation();
    const SupportKind* kind = window_.kind();
    if (!chosen && !kind) return std::nullopt;
    if (chosen && kind) return std::vector{chosen->id};
    std::vector<int> ids;
    for (const Organisation& listed : listed_organisations(window_.context())) {
        if (chosen ? listed.inn == chosen->inn : listed.plat_mark == kind->plat_mark) ids.push_back(listed.id);
    }
    return ids;
}

void OperationalDataPanel::show_overview() {
    const FormsOverview overview = forms_overview(window_.context(), window_.month(), organisations_in_view());
    if (overview.rows.empty()) {
        return window_.context().dialogs().inform({"Нет данных для выбранных параметров", "Прерывание"});
    }
    GridColumns columns{{.column = col::k_name, .caption = "Отчетная форма", .frozen = true}};
    for (const QString& caption : overview.organisations) {
        columns.push_back({overview.rows.fields()[columns.size()].name, caption, 130});
    }
    grid_->set_content(overview.rows, columns);
    set_shown(Shown::overview);
}

}  // namespace zelmina
