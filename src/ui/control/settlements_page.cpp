#include "ui/control/settlements_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include "app/lookups.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "control/f125/scheme_check.h"
#include "control/f125/settlement_checks.h"
#include "exchange/window_memory.h"
#include "storage/year_folder.h"
#include "ui/common/look.h"
#include "ui/control/result_area.h"
#include "ui/control/result_columns.h"
#include "ui/main/main_window.h"

namespace zelmina {
namespace {

using namespace fmbt_col;
using namespace pairing_col;

constexpr QColor caption_grey{228, 228, 228}, total_row{216, 208, 200}, other_side{215, 255, 215};
const QString amount_mask = u"99 999 999 999 999.99"_s;
const QString memory_file = u"sosmdk_1.mem"_s;

bool is_caption(ConstRow row) {
    return row.get(col::calc_mark).value_or(false) || is_heading(row);
}

QColor caption_colour(ConstRow row) {
    return is_caption(row) ? caption_grey : QColor();
}

// The constant column that names a side. A double click there, as on any column not of the second side, lists the
// first side.
GridColumn label(const QString& caption, const QString& text) {
    return {.column = ColumnName(text == u"ПО" ? u"side_po" : u"side_adm"),
            .caption = caption,
            .width = caption.size() > 5 ? 110 : 36,
            .colour = [](ConstRow) { return caption_grey; },
            .computed = [text](ConstRow) { return Value(text); }};
}

GridColumns scheme_columns() {
    return {{.column = ns, .caption = "Строка", .width = 44, .frozen = true},
            label("Передающий орган", u"ПО"_s),
            {znpo, "Знак", 36},
            {chetpo, "Ф.0503125", 80},
            {ndpo, "Дебет", 80},
            {kodndpo, "Код", 40},
            {nkpo, "Кредит", 80},
            {kodnkpo, "Код", 40},
            label("Администратор поступлений", u"Адм"_s),
            {znad, "Знак", 36},
            {chetad, "Ф.0503125", 80},
            {ndad, "Дебет", 80},
            {kodndad, "Код", 40},
            {nkad, "Кредит", 80},
            {kodnkad, "Код", 40},
            {.column = pri, .caption = "Содержание операции", .width = 300, .wraps = true},
            {den, "Деньги -д", 40},
            {ur, "Уровень", 50}};
}

// Where the two sides should agree and do not, the amounts are marked.
bool differs(ConstRow row) {
    return abs(row[sumpo]) != abs(row[sumad]) && !(is_blank(row[ndpo]) && is_blank(row[nkpo])) &&
           !(is_blank(row[ndad]) && is_blank(row[nkad]));
}

// A group's caption row sums nothing: its amount cells hold no nought that could be read as the group's total.
GridColumns result_columns(bool compares, bool between_administrators) {
    const QString element = between_administrators ? u"РБС"_s : u"Эл. бюд."_s;
    const auto marked = [compares](QColor colour) -> std::function<QColor(ConstRow)> {
        return [compares, colour](ConstRow row) {
            if (is_caption(row)) return caption_grey;
            return compares && differs(row) ? colour : QColor();
        };
    };
    const QColor first = between_administrators ? other_side : deviation_to_correct;
    return {
        {.column = ns, .caption = "№", .width = 40, .frozen = true},
        label("ПО", u"ПО"_s),
        {chetpo, "Ф.0503125", 80},
        {vidbpo, element, 46},
        {ndpo, "Дебет", 80},
        {kodndpo, "Код", 40},
        {nkpo, "Кредит", 80},
        {kodnkpo, "Код", 40},
        {.column = sumpo, .caption = "Сумма", .mask = amount_mask, .blocked = is_caption, .colour = marked(first)},
        label("Адм.", u"Адм"_s),
        {chetad, "Ф.0503125", 80},
        {vidbad, element, 46},
        {ndad, "Дебет", 80},
        {kodndad, "Код", 40},
        {nkad, "Кредит", 80},
        {kodnkad, "Код", 40},
        {.column = sumad, .caption = "Сумма", .mask = amount_mask, .blocked = is_caption, .colour = marked(other_side)},
        {pri, "Содержание", 260}};
}

// Whose postings they are shows beside the codes and amounts at 1366×768: the two names break into lines.
GridColumns posting_columns(bool by_element) {
    return {{vidb, by_element ? "Эл. бюд." : "РБС", 46},
            {.column = col::k_name, .caption = "Контрагент", .width = 130, .wraps = true},
            {kod_ppp, "ППП", 40},
            {okato, "ОКАТО"},
            {nd, "Дебет", 80},
            {nk, "Кредит", 80},
            {col::kod, "Код"},
            {sum125, "Сумма", 0, amount_mask},
            {org, "Эл.", 36},
            {col::inn, "КРН/ИНН"},
            {.column = org_name, .caption = "Организация", .width = 130, .wraps = true}};
}

// The result of the check; a double click lists the postings behind the side of the cell.
void show_result(ResultArea& area, const Context& context, const std::shared_ptr<const SchemeCheck>& check,
                 bool administrators) {
    ControlView view{.title = check->title,
                     .rows = check->result,
                     .columns = result_columns(check->compares, administrators),
                     .colour = caption_colour,
                     .prints_to_excel = true,
                     .go_down_caption = "Данные из отчетов",
                     .go_down_tip = "Просмотр данных из отчетов",
                     // Both sides' amounts are compared on one screen: the contents give way to the codes.
                     .filling = pri,
                     .filling_wraps = true};
    view.go_down = [&area, &context, check, administrators](std::size_t row) {
        const GridColumn* column = area.grid().current_column();
        if (!column) return;
        const bool second_side = column->column.name().endsWith(u"ad", Qt::CaseInsensitive);
        const QString level = check->result[row][second_side ? vidbad : vidbpo].trimmed();
        area.show_view(
            {.title = check->title,
             .rows = postings_behind(context, check->postings, check->result[row], second_side),
             .columns = posting_columns(level.size() == 2),
             .colour = [](ConstRow line) { return line.get(col::calc_mark).value_or(false) ? total_row : QColor(); },
             .prints_to_excel = true,
             .go_back =
                 [&area, &context, check, administrators, row] {
                     show_result(area, context, check, administrators);
                     area.grid().set_current(row);
                 },
             .exit_goes_back = true,
             .filling = org_name,
             .filling_is_cut = true});
    };
    area.show_view(std::move(view));
}

using namespace cross_col;

QColor marked_or_total(bool marked, bool total) {
    return marked ? deviation_to_correct : total ? total_row : QColor();
}

ControlView paired_accounts_view(CrossCheck check) {
    using settlement_col::debit, settlement_col::credit;
    const auto amount_colour = [](ConstRow row) { return row[c00] == 1 ? deviation_to_correct : QColor(); };
    // The line of underscores that ends a counterparty's block has no amounts to show; the table holds noughts.
    const auto amount = [](const AmountColumn& column) {
        return [column](ConstRow row) { return row[sogr] == u"99" ? Value() : Value(row[column]); };
    };
    return {.title = check.title,
            .rows = std::move(check.rows),
            .columns = {{.column = org_name, .caption = "Наименование", .width = 200, .wraps = true},
                        {f_chet, "Код счета", 80},
                        {kod_ppp, "ППП", 40},
                        {okato, "ОКАТО", 90},
                        {vidb, "Эл.бюд.", 46},
                        {col::kod, "Код БК", 170},
                        {.column = debit,
                         .caption = "Сум. по деб.",
                         .mask = amount_mask,
                         .fits_figures = true,
                         .colour = amount_colour,
                         .computed = amount(debit)},
                        {.column = credit,
                         .caption = "Сум. по кред.",
                         .mask = amount_mask,
                         .fits_figures = true,
                         .colour = amount_colour,
                         .computed = amount(credit)}},
            .filling = org_name};
}

// Both sides, each with its codes and amount, fit the window at 1366×768, where the budget levels' caption breaks
// after its dot and the two names break into lines; the transferring side's name takes what a wider screen adds.
ControlView transfers_view(CrossCheck check) {
    return {.title = check.title,
            .rows = std::move(check.rows),
            .columns = {{f_chet, "Код счета", 80},
                        {.column = org_name, .caption = "Наименование", .width = 110, .wraps = true},
                        {kod_ppp, "ППП", 40},
                        {okato, "ОКАТО", 80},
                        {vidb, "Эл.\u200Bбюд.", 46},
                        {settlement_col::debit, "Передано", 0, amount_mask},
                        {pp_chet, "Корр. счет", 80},
                        {.column = org_name1, .caption = "Наименование", .width = 110, .wraps = true},
                        {settlement_col::kod_ppp1, "ППП", 40},
                        {settlement_col::okato1, "ОКАТО", 80},
                        {vidb1, "Эл.\u200Bбюд.", 46},
                        {c60, "Получено", 0, amount_mask}},
            .colour = [](ConstRow row) { return marked_or_total(row[pr] == 1, row[pr] == 5); },
            .filling = org_name};
}

// A code's amount in another form beside its settlements in 0503125.
ControlView comparison_view(CrossCheck check, const QString& form, const AmountColumn& amount,
                            const AmountColumn& deviation) {
    return {.title = check.title,
            .rows = std::move(check.rows),
            .columns = {{col::kod, "Код", 190},
                        {amount, form, 0, amount_mask},
                        {c125, "0503125", 0, amount_mask},
                        {deviation, "Отклонение", 0, amount_mask}},
            .colour = [](ConstRow row) { return marked_or_total(row[pr] == 1, row[col::calc_mark]); },
            .prints_to_excel = true};
}

ControlView institutions_view(CrossCheck check) {
    using settlement_col::debit, settlement_col::credit;
    const auto when = [](const TextColumn& mark_column) -> std::function<QColor(ConstRow)> {
        return [mark_column](ConstRow row) { return row[mark_column] == u"1" ? deviation_to_correct : QColor(); };
    };
    return {.title = check.title,
            .rows = std::move(check.rows),
            .columns = {{org_name, "Наименование организации", 260},
                        {.column = gr1, .caption = "Код счета", .width = 70, .colour = when(mark1)},
                        {.column = debit, .caption = "Ф.125 гр.7", .mask = amount_mask, .colour = when(mark)},
                        {.column = c70, .caption = "Ф.725 гр.8", .mask = amount_mask, .colour = when(mark)},
                        {.column = credit, .caption = "Ф.125 гр.8", .mask = amount_mask, .colour = when(mark1)},
                        {.column = c60, .caption = "Ф.725 гр.7", .mask = amount_mask, .colour = when(mark1)}}};
}

}  // namespace

SettlementsPage::SettlementsPage(MainWindow& window, ResultArea& area)
    : window_(window),
      area_(area),
      levels_(new QButtonGroup(this)),
      monetary_(new QCheckBox("Денежные ")),
      non_monetary_(new QCheckBox("Не денежные")),
      codes_(new QComboBox),
      imports_(new QCheckBox("Импорт отчёта")) {
    leave_room_in_buttons(*this);
    // The choices of the check by scheme above, the checks below.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(9, 4, 9, 4);
    auto* layout = new QHBoxLayout;
    rows->addLayout(layout);
    const auto add_button = [&](const QString& text, const QString& tip, const std::function<void()>& work) {
        auto* button = new QPushButton(text);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, [this, work] { window_.command(work); });
        layout->addWidget(button);
        return button;
    };
    add_button("Схема", "Схема для контроля ф. 0503125 по всем отчетам", [this] { show_scheme(); });
    layout->addSpacing(8);

    auto* level_box = new QGroupBox("Уровень консолидации");
    auto* level_layout = new QHBoxLayout(level_box);
    level_layout->setContentsMargins(6, 2, 6, 2);
    const OrganisationType type = window.context().OrgType();
    const auto add_level = [&](const QString& text, int value, const QString& tip, bool enabled) {
        auto* option = new QRadioButton(text);
        option->setToolTip(tip);
        option->setEnabled(enabled);
        levels_->addButton(option, value);
        level_layout->addWidget(option);
    };
    add_level("Субъект", 1, "Консолидация  отчетов\n ГРБС субъекта  и\n муниципальных образований", true);
    add_level("МР", 2, "Консолидация отчетов\nмуниципального района\nи поселений",
              type >= OrganisationType::financial_body);
    add_level("ПБС", 3, "Консолидация отчетов\nраспорядителей и получателей\nсредств бюджета",
              type != OrganisationType::budgets);
    if (levels_->button(2)->isEnabled()) levels_->button(2)->setChecked(true);
    layout->addWidget(level_box);

    monetary_->setChecked(true);
    non_monetary_->setChecked(true);
    imports_->setChecked(true);
    layout->addWidget(monetary_);
    layout->addWidget(non_monetary_);
    codes_->setToolTip(type >= OrganisationType::financial_body ? "Коды ППП" : "Коды бюджетов");
    codes_->setMinimumWidth(90);
    // The list shows each code beside its name; the box shows the code chosen.
    auto* codes = new QStandardItemModel(0, 2, codes_);
    codes->appendRow({new QStandardItem, new QStandardItem});
    for (ConstRow row : scheme_check_codes(window.context())) {
        codes->appendRow(
            {new QStandardItem(row[scheme_code_col::code]), new QStandardItem(row[scheme_code_col::name])});
    }
    auto* list = new QTableView;
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setShowGrid(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setWordWrap(false);
    codes_->setModel(codes);
    codes_->setView(list);
    codes_->setModelColumn(0);
    codes_->setMaxVisibleItems(20);
    list->resizeColumnsToContents();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setMinimumWidth(std::min(list->columnWidth(0) + list->columnWidth(1) + 30, 520));
    layout->addWidget(codes_);
    layout->addWidget(imports_);
    layout->addStretch();
    layout = new QHBoxLayout;
    rows->addLayout(layout);

    QPushButton* by_scheme =
        add_button("Свод 125", "Контроль  по схеме ф. 0503125 по счетам", [this] { run_by_scheme(false); });
    by_scheme->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(by_scheme, &QWidget::customContextMenuRequested, this, [this] {
        if (levels_->checkedId() == 3) window_.command([this] { run_by_scheme(false, true); });
    });
    add_button("125 КОСГУ", "Контроль  по схеме ф. 0503125  по кодам КОСГУ", [this] { run_by_scheme(true); });
    layout->addSpacing(8);
    // Every check takes the main window's choice and leaves it as it was, so that the next one reads the same
    // organisation and not an empty choice, whose table would look as if all agreed.
    add_button("125.1", "Контроль денежных/неденежных расчетов в ф. 0503125", [this] {
        area_.close_view();
        if (auto check = paired_accounts(window_.context(), chosen_alone())) {
            area_.show_view(paired_accounts_view(*check));
        }
    });
    add_button("125.2", "Контроль средств переданных/полученных в ф. 0503125", [this] {
        area_.close_view();
        if (auto check = transfers(window_.context())) area_.show_view(transfers_view(*check));
    });
    add_button("110-125", "Контроль ф.125: 140101151,140101251 с ф.0503110", [this] {
        area_.close_view();
        area_.show_view(
            comparison_view(against_balance(window_.context(), chosen_alone()), u"0503110"_s, c110, c110_125));
    });
    // The check against the execution report is not offered on the page: its button stays hidden.
    QPushButton* execution = add_button(execution_check_caption(window.context(), chosen_alone()),
                                        "Контроль денежных расчетов с отчетом об исполнении бюджета", [this] {
                                            area_.close_view();
                                            ExecutionCheck check = against_execution(window_.context(), chosen_alone());
                                            area_.show_view(comparison_view(std::move(check.check), check.form.number,
                                                                            check.form.amount, check.form.deviation));
                                        });
    execution->hide();
    add_button("125-725", "Контроль по корр. счетам ф.503125 и 503725 по сч.30406000", [this] {
        area_.close_view();
        area_.show_view(institutions_view(against_institutions(window_.context(), chosen_alone())));
        // It takes none of the choices that the settings button keeps, so the button is not offered beside it.
        keep_->hide();
    });
    layout->addStretch();
    QPushButton* keep = keep_ =
        add_button("Запомнить установки", "Запомнить уровень, отбор расчетов и папку пакетов", [this] { remember(); });
    // A right click forgets them: the next window opens with the usual choices.
    keep->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(keep, &QWidget::customContextMenuRequested, this, [this] { window_.command([this] { forget(); }); });
    // Offered beside the page's tables: the choices that it keeps are those that made the one shown.
    keep->hide();
    connect(&area_, &ResultArea::view_changed, keep, [this, keep] { keep->setVisible(area_.view() != nullptr); });
    recall();
    connect(levels_, &QButtonGroup::idClicked, this, [this] { follow_level(); });
    follow_level();
}

// The page's choices outlive the window only when the user asks: in the station's own memory file.
void SettlementsPage::remember() const {
    WindowMemory memory(window_.context(), memory_file);
    memory.setValue("msosmdk_optiongroup1", std::max(levels_->checkedId(), 0));
    memory.setValue("msosmdk_check1", monetary_->isChecked());
    memory.setValue("msosmdk_check2", non_monetary_->isChecked());
    memory.setValue("msosmdk_check3", imports_->isChecked());
    memory.setValue("msosmdk_puth_f", package_folder_);
    memory.write();
    window_.context().dialogs().notice("Выполнено сохранение параметров вкладки МДК для выбора по умолчанию");
}

void SettlementsPage::forget() const {
    WindowMemory memory(window_.context(), memory_file);
    const QString path = memory.fileName();
    memory.erase();
    window_.context().dialogs().notice(" Удалён файл " + path);
}

void SettlementsPage::recall() {
    const WindowMemory memory(window_.context(), memory_file);
    // Each choice that the file lacks keeps the page's usual one.
    if (memory.contains("msosmdk_optiongroup1")) {
        // A level that this organisation cannot choose leaves none chosen.
        QAbstractButton* level = levels_->button(memory.value("msosmdk_optiongroup1").toInt());
        levels_->setExclusive(false);
        for (QAbstractButton* button : levels_->buttons()) button->setChecked(false);
        levels_->setExclusive(true);
        if (level && level->isEnabled()) level->setChecked(true);
    }
    monetary_->setChecked(memory.value("msosmdk_check1", true).toBool());
    non_monetary_->setChecked(memory.value("msosmdk_check2", true).toBool());
    imports_->setChecked(memory.value("msosmdk_check3", true).toBool());
    package_folder_ = memory.value("msosmdk_puth_f").toString();
}

int SettlementsPage::chosen_alone() const {
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    return chosen.size() == 1 ? chosen.front().id : 0;
}

void SettlementsPage::follow_level() {
    const bool first = levels_->checkedId() == 1 || levels_->checkedId() == -1;
    codes_->setEnabled(first);
    if (!first) codes_->setCurrentIndex(0);
    imports_->setVisible(first);
}

void SettlementsPage::show_scheme() {
    area_.close_view();
    const Table scheme = rebuild_control_scheme(window_.context().folder());
    const bool administrators = levels_->checkedId() == 3;
    area_.show_view(
        {.title = "Схема для контроля ф.0503125",
         .rows = scheme.filter([&](ConstRow line) { return (line[ur] == between_administrators) == administrators; }),
         .columns = scheme_columns(),
         .colour = caption_colour,
         .prints_to_excel = true,
         // Both sides' accounts are read on one screen: the contents give way to the codes.
         .filling = pri,
         .filling_wraps = true});
}

void SettlementsPage::run_by_scheme(bool by_kosgu, bool at_once) {
    area_.close_view();
    const Context& context = window_.context();
    const int level = levels_->checkedId();
    if (level < 1) {
        // The click writes the scheme anew before it looks at the level, as every run of the check does.
        rebuild_control_scheme(context.folder());
        return context.dialogs().inform({"Не установлен уровень консолидации", " "});
    }

    SchemeCheckRequest request{.level = ConsolidationLevel(level),
                               .monetary = monetary_->isChecked(),
                               .non_monetary = non_monetary_->isChecked(),
                               .code = codes_->currentText(),
                               .by_kosgu = by_kosgu,
                               .rebuilds_scheme = !at_once,
                               .imports_report = imports_->isChecked()};
    request.org_id = chosen_alone();
    if (level == 1 && imports_->isChecked() && !request.code.trimmed().isEmpty()) {
        // A budget's package is named after its code; a chief administrator's is asked for by its chapter alone.
        const bool of_budgets = context.OrgType() < OrganisationType::financial_body;
        const auto path =
            context.dialogs().choose_path({.title = "Выбор файла отчета ГРБС " + request.code.trimmed(),
                                           .start = QFileInfo(package_folder_).isDir() ? package_folder_ : QString(),
                                           .filter = "Пакеты (*.zip *.ZIP)",
                                           .prompt = of_budgets ? request.code.trimmed() + ".zip" : QString(),
                                           .button = "Выбрать"});
        if (path && !path->isEmpty()) request.package = *path;
    }
    auto check = std::make_shared<const SchemeCheck>(check_by_scheme(context, request));
    // The dialog opens next time where the last package was read from, not where a file that was none lay.
    if (check->unpacked) package_folder_ = QFileInfo(request.package).absolutePath();
    show_result(area_, context, check, request.level == ConsolidationLevel::administrators);
}

}  // namespace zelmina
