#include "ui/service/settings_window.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/shell.h"
#include "service/unpacked_archive.h"
#include "ui/common/messages.h"
#include "ui/output/help_panel.h"
#include "ui/service/database_page.h"
#include "ui/service/requisites_page.h"
#include "ui/service/rights_page.h"
#include "ui/service/service_page.h"

namespace zelmina {
namespace {

QString window_title(const Context& context) {
    const QString made = file_time_text(program_path(context.WorkDir(), program_name(context.year())), "  ");
    return made.isEmpty() ? "Настройки" : "Версия от " + QString(made).replace(u'/', u'.');
}

}  // namespace

fset::fset(SettingsEditor& editor, int month, QWidget* parent)
    : QDialog(parent), editor_(editor), pages_(new QTabWidget) {
    setWindowTitle(window_title(editor.context()));
    const SettingsPage::Runner runner = std::bind_front(&fset::run, this);
    pages_->addTab(new RequisitesPage(editor, runner), "Реквизиты");
    pages_->addTab(database_ = new DatabasePage(editor, runner), "Выбор базы данных");
    pages_->addTab(rights_ = new RightsPage(editor, runner), "Журнал регистрации");
    pages_->addTab(service_ = new ServicePage(editor, runner, month), "Установки и функции");
    pages_->setCurrentWidget(database_);
    bold_chosen_caption(*pages_);
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (pages_->currentWidget() == rights_) run_command(this, [this] { rights_->load(); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(make_buttons());
    show_values();
    // Wide enough for every column of the register in the administrator's view, and tall enough for the list of
    // backups to restore from, on the smallest screen too.
    resize(1200, 640);
}

QLayout* fset::make_buttons() {
    auto* line = new QHBoxLayout;
    const auto add = [&](QPushButton* button, const std::function<void()>& pressed) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, pressed);
        line->addWidget(button);
    };
    auto* help = new QToolButton;
    const auto help_key = [this] { return "FSET" + QString::number(pages_->currentIndex() + 1); };
    help->setDefaultAction(add_help(editor_.context(), *pages_, help_key));
    line->addWidget(help);
    line->addStretch();
    add(new QPushButton("Применить"), [this] { run([this] { return apply(); }); });
    auto* cancel = new QPushButton("Отменить");
    // A click that took the focus would first finish the edit of the box that has it, and a year left so makes its
    // base and switches to it: the edits are to be dropped instead. Tab still reaches the button.
    cancel->setFocusPolicy(Qt::TabFocus);
    add(cancel, [this] { reject(); });
    return line;
}

bool fset::exec_and_tell_end() {
    QTimer::singleShot(0, this, [this] { run([this] { return check_folder(); }); });
    exec();
    return fate_ == FormFate::quits;
}

FormFate fset::check_folder() {
    const FormFate fate = editor_.folder().has(u"org") ? FormFate::stays : editor_.choose_container();
    if (fate == FormFate::stays) database_->remind_of_budget_kind();
    return fate;
}

void fset::run(const SettingsPage::Command& command) {
    if (fate_ != FormFate::stays) return;  // a box that loses the focus as the window closes
    run_command(this, [&] { fate_ = command(); });
    fate_ == FormFate::stays ? show_values() : accept();
}

void fset::show_values() {
    for (int page = 0; page < pages_->count(); ++page) static_cast<SettingsPage*>(pages_->widget(page))->show_values();
    pages_->setTabEnabled(pages_->indexOf(service_), !editor_.is_switched());
}

FormFate fset::apply() {
    if (pages_->currentWidget() != rights_) return editor_.apply();
    rights_->apply();
    return FormFate::stays;
}

void fset::reject() {
    run([this] { return editor_.cancel(); });
}

}  // namespace zelmina
