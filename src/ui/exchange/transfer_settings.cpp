#include "ui/exchange/transfer_settings.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <span>
#include "base/dialogs.h"
#include "platform/transfer.h"

namespace zelmina {
namespace {

struct Box {
    const char* label;
    QString TransferSettings::*setting;
};

constexpr Box server_boxes[] = {{"FTP адрес:", &TransferSettings::AdressIP},
                                {"Пользователь:", &TransferSettings::User},
                                {"Пароль:", &TransferSettings::Password}};
constexpr Box local_boxes[] = {{"Dir (in):", &TransferSettings::LocalDirIn},
                               {"Dir (out):", &TransferSettings::LocalDirOut},
                               {"File (out):", &TransferSettings::LocalFileOut},
                               {"Mask (out):", &TransferSettings::LocalMaskBodyOut},
                               {"ext:", &TransferSettings::LocalMaskExtOut}};
constexpr Box remote_boxes[] = {{"Dir (in):", &TransferSettings::RemoteDirIn},
                                {"Dir (out):", &TransferSettings::RemoteDirOut},
                                {"File (out):", &TransferSettings::RemoteFileOut},
                                {"Mask (out):", &TransferSettings::RemoteMaskBodyOut},
                                {"ext:", &TransferSettings::RemoteMaskExtOut}};

class SettingsDialog : public QDialog {
public:
    SettingsDialog(QWidget* parent, TransferClient& client, Dialogs& dialogs)
        : QDialog(parent), client_(client), dialogs_(dialogs) {
        setWindowTitle(" Настройки");
        auto* layout = new QVBoxLayout(this);
        auto* server = new QFormLayout;
        for (const Box& box : server_boxes) server->addRow(box.label, edit_for(box));
        boxes_.back().second->setEchoMode(QLineEdit::Password);
        layout->addLayout(server);
        layout->addWidget(group("Local:", local_boxes, true));
        layout->addWidget(group("Remote:", remote_boxes, false));

        auto* buttons = new QDialogButtonBox;
        buttons->addButton("Сохранить", QDialogButtonBox::AcceptRole);
        buttons->addButton("Отменить", QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::save);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(new QShortcut(QKeySequence("Ctrl+S"), this), &QShortcut::activated, this, &SettingsDialog::save);

        // What the object held before is replaced by what the file holds now.
        if (client_.load_settings()) show_values();
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

private:
    QLineEdit* edit_for(const Box& box) {
        auto* edit = new QLineEdit;
        edit->setMinimumWidth(300);
        boxes_.emplace_back(box.setting, edit);
        return edit;
    }

    QGroupBox* group(const char* title, std::span<const Box> boxes, bool local) {
        auto* group = new QGroupBox(title);
        auto* form = new QFormLayout(group);
        for (const Box& box : boxes) {
            QLineEdit* edit = edit_for(box);
            const bool is_folder = local && (box.setting == &TransferSettings::LocalDirIn ||
                                             box.setting == &TransferSettings::LocalDirOut);
            const bool is_file = local && box.setting == &TransferSettings::LocalFileOut;
            if (!is_folder && !is_file) {
                form->addRow(box.label, edit);
                continue;
            }
            auto* line = new QHBoxLayout;
            auto* choose = new QToolButton;
            choose->setText("...");
            line->addWidget(edit);
            line->addWidget(choose);
            form->addRow(box.label, line);
            const QString prompt =
                box.setting == &TransferSettings::LocalDirIn ? "Путь к In-директории:" : "Путь к Out-директории:";
            connect(choose, &QToolButton::clicked, this, [this, edit, is_file, prompt] {
                if (is_file) return choose_file(*edit);
                const auto folder =
                    dialogs_.choose_path({PathRequest::Kind::folder, " Выбор папки:", edit->text(), {}, prompt});
                if (folder) edit->setText(*folder);
            });
        }
        return group;
    }

    void choose_file(QLineEdit& edit) {
        const auto file = dialogs_.choose_path({.kind = PathRequest::Kind::existing_file,
                                                .title = " Выбор Файла",
                                                .start = edit.text(),
                                                .button = "Выбрать"});
        if (!file) return;
        if (!QFileInfo(*file).isFile()) {
            dialogs_.inform({"Файл не выбран !!!", " Ошибка", Icon::warning});
            return;
        }
        edit.setText(*file);
    }

    void show_values() {
        for (const auto& [setting, edit] : boxes_) edit->setText(client_.settings.*setting);
    }

    void save() {
        for (const auto& [setting, edit] : boxes_) client_.settings.*setting = edit->text().trimmed();
        if (client_.save_settings()) accept();
    }

    TransferClient& client_;
    Dialogs& dialogs_;
    std::vector<std::pair<QString TransferSettings::*, QLineEdit*>> boxes_;
};

}  // namespace

void view_settings(QWidget* parent, TransferClient& client, Dialogs& dialogs, int top, int left) {
    SettingsDialog dialog(parent, client, dialogs);
    dialog.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int x = std::max(0, left - 90), y = std::max(0, top - 70);
    if (x != 0) x = std::max(0, std::min(x, screen.width() - dialog.width() - 7));
    if (y != 0) y = std::max(0, std::min(y, screen.height() - dialog.height() - 26));
    dialog.move(x, y);
    dialog.exec();
}

}  // namespace zelmina
