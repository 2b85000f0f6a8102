#include "ui/output/generator_window.h"

#include <QRadioButton>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include "output/report_builder.h"
#include "storage/paths.h"
#include "ui/common/messages.h"
#include "ui/grid/grid.h"
#include "ui/output/show_workbook.h"

namespace zelmina {
namespace {

using Entry = LayoutCatalogue;

// The entries as the user left them, and the one that the cursor was on.
std::pair<Table, int> edit_entries(const Table& entries, int current, const QString& title, QWidget* parent) {
    QDialog window(parent);
    window.setWindowTitle(title);
    window.resize(640, 300);
    auto* grid = new Grid;
    grid->set_content(entries, {{.column = Entry::fnom, .caption = "№п/п", .width = 60, .editable = always},
                                {.column = Entry::cshabl, .caption = "Шаблон", .width = 110, .editable = always},
                                {.column = Entry::im, .caption = "Название", .width = 320, .editable = always},
                                {.column = Entry::imf, .caption = "Файл", .width = 100}});
    grid->set_current(current, Entry::cshabl);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* add = buttons->addButton("Добавить запись", QDialogButtonBox::ActionRole);
    add->setShortcut(Qt::CTRL | Qt::Key_N);
    QObject::connect(add, &QPushButton::clicked, grid, [grid] {
        run_command(grid, [grid] {
            grid->finish_editing();
            Table rows = grid->rows();
            rows.append({{Entry::imf, rows.front()[Entry::imf]}, {Entry::fnom, int(rows.size()) + 1}});
            grid->set_rows(rows);
            grid->set_current(rows.size() - 1, Entry::cshabl);
            grid->view()->setFocus();
        });
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(buttons);

    grid->view()->setFocus();
    window.exec();
    grid->finish_editing();
    return {grid->rows(), int(grid->current_row().value_or(0))};
}

}  // namespace

FORMEXL::FORMEXL(const Context& context, GeneratorData data, QWidget* parent)
    : QDialog(parent),
      context_(context),
      data_(std::move(data)),
      catalogue_(context.WorkDir(), data_.rows.name(), data_.title),
      list_(new QComboBox),
      as_text_(new QRadioButton("Символьный тип")) {
    setWindowTitle("Генератор отчетов в Microsoft Exl");
    list_->setToolTip(wrapped_tip("Список шаблонов. Добавить в список - <ПрКнМыши>"));
    list_->setMinimumContentsLength(43);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this] { run_command(this, [this] { browse("Список отчетов для файла.Ctrl-N -добавить запись"); }); });
    fill_list(0);

    auto* as_numbers = new QRadioButton("Числовой тип");
    as_numbers->setChecked(true);
    auto* types = new QHBoxLayout;
    types->addWidget(as_numbers);
    types->addWidget(as_text_);

    auto* column = new QVBoxLayout(this);
    column->addWidget(list_);
    column->addLayout(types);
    add_command("Вывод отчета в EXL", "Выдача отчета EXL на основании текущего шаблона", &FORMEXL::report_by_layout);
    add_command("Корректировка шаблона", "Корректировка выбранного из списка  шаблона отчета", &FORMEXL::edit_layout);
    add_command("Организация шаблона", "Запись структуры файла в шаблон", &FORMEXL::write_layout);
    column->addSpacing(10);
    add_command("Быстрый отчет", "Стандартный отчет ", &FORMEXL::make_quick_report);
    add_command("Передача файла", "Передача текущего файла ", &FORMEXL::pass_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void FORMEXL::add_command(const QString& text, const QString& tip, void (FORMEXL::*command)()) {
    auto* button = new QPushButton(text);
    button->setToolTip(tip);
    connect(button, &QPushButton::clicked, this, [this, command] { run_command(this, [&] { (this->*command)(); }); });
    layout()->addWidget(button);
}

void FORMEXL::fill_list(int current) {
    entries_ = catalogue_.entries();
    list_->clear();
    for (ConstRow entry : std::as_const(entries_))
        list_->addItem(u"%1 "_s.arg(entry[Entry::fnom], 2) + entry[Entry::im]);
    list_->setCurrentIndex(current);
}

void FORMEXL::browse(const QString& title) {
    const Table stored = catalogue_.entries();
    const auto [edited, current] = edit_entries(stored, list_->currentIndex(), title, this);
    if (edited != stored) catalogue_.save(edited);
    fill_list(current);
}

GeneratorData FORMEXL::chosen_data() const {
    return {as_text_->isChecked() ? numbers_as_text(data_.rows) : data_.rows, data_.title, data_.captions};
}

QString FORMEXL::chosen_layout() {
    const QString path = catalogue_.layout_path(entries_[list_->currentIndex()]);
    if (path.isEmpty()) {
        show_message(this, {"Не задано имя шаблона"});
        browse("Список отчетов для файла.");
    }
    return path;
}

void FORMEXL::report_by_layout() {
    const QString path = chosen_layout();
    if (path.isEmpty()) return;
    e_report report(chosen_data().rows, context_.names());
    {
        Progress reading(context_.dialogs(), "Анализирую шаблон отчета ...");
        reading.step();
        report.read_layout(path);
    }
    show_workbook(this, save_for_viewing(report.make_report(context_.dialogs())));
}

void FORMEXL::edit_layout() {
    if (const QString path = chosen_layout(); !path.isEmpty()) show_workbook(this, path);
}

void FORMEXL::write_layout() {
    const QString path = chosen_layout();
    const Question replace{.text = "Файл " + path + " уже существует в данном месте. Заменить?",
                           .preselected = Answer::no};
    if (path.isEmpty() || (file_exists(path) && ask_question(this, replace) != Answer::yes)) return;
    first_layout(chosen_data()).save(path);
    show_workbook(this, path);
}

void FORMEXL::pass_table() {
    show_workbook(this, save_for_viewing(bare_workbook(chosen_data().rows)));
}

void FORMEXL::make_quick_report() {
    show_workbook(this, save_for_viewing(quick_report(chosen_data(), context_.dialogs())));
}

}  // namespace zelmina
