/*
 * Lays out the service commands, the installation's paths, the printing and start switches and the
 * backup frame. Every command, from a button or a right click, goes through run_, which expects an
 * answer on what becomes of the window; work with no answer of its own is wrapped in staying().
 * The switches write into the draft at once, whereas the changes to zemem.dbf go straight to the
 * file. Values that depend on the folder are worked out again at each show_values().
 */
#include "ui/service/service_page.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QStatusBar>

#include "base/text.h"
#include "platform/shell.h"
#include "service/updates.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "ui/common/raw_table_window.h"
#include "ui/service/backup_frame.h"
#include "ui/service/journal_window.h"

namespace zelmina {
namespace {

// Waits for one key, and is accepted when it is the right one.
class KeyPrompt : public QDialog {
public:
    KeyPrompt(const QKeySequence& key, QWidget* parent) : QDialog(parent), key_(key) {
        setWindowTitle("Доступ");
        (new QVBoxLayout(this))->addWidget(new QLabel("Нажмите клавиши доступа"));
    }

private:
    // The key event is not passed on to QDialog, so Escape and Enter are judged like other keys.
    void keyPressEvent(QKeyEvent* event) override {
        // Ctrl+D arrives as a press of Ctrl and then of D with Ctrl held. The modifier alone must
        // not end the wait.
        if (one_of(event->key(), Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt)) return;
        done(QKeySequence(event->keyCombination()) == key_ ? Accepted : Rejected);
    }

    QKeySequence key_;
};

}  // namespace

// The list of sessions is opened by a callback that commands_ calls when it needs it. It is modal,
// so the command goes on only after the list is closed.
ServicePage::ServicePage(SettingsEditor& editor, Runner run, int month)
    : SettingsPage(editor, std::move(run)),
      commands_(editor, month, [this] { gyrnal(editor_.context(), {.sessions_only = true}, this).exec(); }) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(functions(), 0, 0, 2, 1);
    grid->addWidget(installation(), 0, 1);
    grid->addWidget(options(), 1, 1);
    // The parameter run has been moved into the base class, so the frame is given run_.
    grid->addWidget(new BackupFrame(editor, run_, commands_), 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
}

QWidget* ServicePage::functions() {
    auto* frame = new QGroupBox("Функции");
    auto* column = new QVBoxLayout(frame);
    // Returns the button, so that a right click or an enabled state can be attached to it.
    const auto add = [&](const QString& caption, const Command& command) {
        QAbstractButton* button = command_button(caption, command);
        button->setMinimumSize(250, 30);
        column->addWidget(button);
        return button;
    };
    QWidget* structure = add("Корректировка структуры  БД", [this] { return commands_.correct_structure(); });
    QWidget* schemes = add("Обновление схем отчётов", [this] { return commands_.update_schemes(); });
    // Asked again at each showing, as the answers may change with the settings.
    on_show([=, this] {
        structure->setEnabled(commands_.may_correct_structure());
        schemes->setEnabled(commands_.may_update_schemes());
    });
    add("Обновление шаблонов печати", staying([this] { update_templates(editor_.context()); }));
    // The right click removes duplicates. The key prompt is passed in as a callback, so
    // remove_duplicates() decides when to ask.
    on_right_click(add("Проверка таблиц БД ", [this] { return commands_.check_tables(); }),
                   [this] { commands_.remove_duplicates([this] { return asks_access_key(); }); });
    on_right_click(add("Чистка временных файлов", staying([this] { clean_up(); })), [this] { edit_zemem(); });
    return frame;
}

// The callbacks refer to the editor's own Run, not to a copy, so the boxes follow its changes at
// the next show_values(). All three are for reading only.
QWidget* ServicePage::installation() {
    const Run& run = editor_.run();
    auto* frame = new QGroupBox("Папка администрирования");
    auto* form = new QFormLayout(frame);
    form->addRow("Путь", shown_box([&run] { return run.zemem.zead; }));
    form->addRow("Исполняемый модуль", shown_box([&run] { return program_file(run.zemem.zeprog); }));
    QLineEdit* temporary = shown_box([&run] { return run.context.TmpDir(); });
    temporary->setToolTip("Служит для формирования временных файлов клиентом сети");
    form->addRow("Рабочая папка", temporary);
    return frame;
}

QWidget* ServicePage::options() {
    Membase& base = editor_.draft.qmembase;
    auto* printing = new QGroupBox("Параметры печати");
    auto* line = new QHBoxLayout(printing);
    line->addWidget(new QLabel("Дата в шапке отчета"));
    for (const auto& [caption, value] : {std::pair{"Текущая", 1}, {"Отчетная", 2}}) {
        auto* choice = new QRadioButton(caption);
        // clicked comes from the user alone; setChecked() at a showing does not write back into
        // the draft.
        connect(choice, &QRadioButton::clicked, this, [&base, chosen = value] { base.dataot_bas = chosen; });
        on_show([choice, &base, chosen = value] { choice->setChecked(base.dataot_bas == chosen); });
        line->addWidget(choice);
    }
    line->addStretch();
    auto* starting = new QGroupBox("Запуск");
    auto* switches = new QVBoxLayout(starting);
    switches->addWidget(bind_switch(new QCheckBox("Расчет отчётов  при входе в ПК"), base.zapot_bas));
    QAbstractButton* check = bind_switch(new QCheckBox("Ежедневная проверка таблиц БД"), base.prover_bas);
    check->setToolTip("Вслед за ежедневной копией базы данных, для клиентов с отметкой «Проверка ежедн.»");
    switches->addWidget(check);
    return in_line({printing, starting});
}

// The main window's status bar keeps saying so after the notice has gone.
void ServicePage::clean_up() {
    commands_.clean_up();
    // The message appears only if the settings window was opened from a QMainWindow; with another
    // parent it is left out.
    if (auto* main = qobject_cast<QMainWindow*>(window()->parentWidget())) {
        main->statusBar()->showMessage("   Временные файлы удалены.");
    }
}

// The work runs through run_, so a failure is shown just as it is for a button.
void ServicePage::on_right_click(QWidget* button, const std::function<void()>& work) {
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, work] { run_(staying(work)); });
}

bool ServicePage::asks_access_key() {
    const QString key = installation_setting(editor_.context().WorkDir(), "access_key");
    return KeyPrompt(QKeySequence(key.isEmpty() ? "Ctrl+D" : key), this).exec() == QDialog::Accepted;
}

// Each edit is written to the file at once. The callback holds local variables by reference, so it
// must not be called after show_raw_rows() has returned.
void ServicePage::edit_zemem() {
    Run& run = editor_.run();
    const QString path = resolve_path(run.context.WorkDir(), "zemem.dbf");
    Table rows = read_dbf(path);
    show_raw_rows(this, path, Table(rows), [&](const GridEdit& edit) {
        // The change is made on a copy and taken over only after the write. If the write throws,
        // rows still matches the last table that was written.
        Table changed = rows;
        changed[edit.row].set(edit.column, edit.value);
        write_dbf(path, changed);
        rows = changed;
    });
    // The running program takes up the edited settings here; if they cannot be loaded, it keeps
    // those it had.
    run.zemem = load_zemem(run.context.WorkDir()).value_or(run.zemem);
}

}  // namespace zelmina
