/*
 * Lets the user pick a kind of register and a path, and reads the register's rows from there. The
 * choice and the path live in the caller's RegisterImport, and the folder of the archive in the
 * caller's string, so both must outlive the dialog. Whatever adds, edits or deletes a kind ends in
 * list_kinds, which brings the combo box and reading_.chosen back into step. The reading happens
 * while the dialog is open, and success closes it; every way out goes through done, which
 * remembers the settings.
 */
#include "ui/exchange/register_import_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/context.h"
#include "exchange/import/map_settings.h"
#include "exchange/import/register_import.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/exchange/map_dialog.h"

namespace zelmina {
namespace {

class RegisterDialog : public QDialog {
public:
    RegisterDialog(QWidget* parent, RegisterImport& reading, QString& archive_folder)
        : QDialog(parent), reading_(reading), archive_folder_(archive_folder) {
        setWindowTitle("Импорт данных из таблиц Excel");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel("Вид реестра"));
        auto* kind_line = new QHBoxLayout;
        kinds_ = new QComboBox;
        kinds_->setMinimumWidth(360);
        kind_line->addWidget(kinds_, 1);
        const auto tool = [&](Glyph glyph, const char* tip) {
            auto* button = new QToolButton;
            button->setIcon(icon(glyph));
            button->setToolTip(tip);
            kind_line->addWidget(button);
            return button;
        };
        QToolButton* add = tool(Glyph::plus, "Добавить вид отчета");
        QToolButton* edit = tool(Glyph::edit, "Корректировка вида отчета");
        QToolButton* remove = tool(Glyph::minus, "Удалить вид отчета");
        layout->addLayout(kind_line);

        layout->addWidget(new QLabel("Путь импорта"));
        auto* path_line = new QHBoxLayout;
        path_ = new QLineEdit(reading.path);
        auto* choose = new QToolButton;
        choose->setText("...");
        path_line->addWidget(path_, 1);
        path_line->addWidget(choose);
        layout->addLayout(path_line);

        auto* archive_line = new QHBoxLayout;
        auto* archive = new QPushButton("Архив эксп. файлов");
        archive_ = new QLineEdit(archive_folder);
        archive_line->addWidget(archive);
        archive_line->addWidget(archive_, 1);
        layout->addLayout(archive_line);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* read = new QPushButton("Импорт");
        auto* leave = new QPushButton("Выход");
        buttons->addWidget(read);
        buttons->addWidget(leave);
        layout->addLayout(buttons);

        list_kinds();
        // activated comes only from the user's own choice. currentIndexChanged would also fire
        // while list_kinds clears and refills the box, and would overwrite the chosen kind before
        // it is looked up.
        connect(kinds_, &QComboBox::activated, this,
                [this](int index) { reading_.chosen = kinds_->itemData(index).toInt(); });
        connect(add, &QToolButton::clicked, this, [this] {
            run_command(this, [this] {
                // The kind to return to if the new one is withdrawn.
                const int before = reading_.chosen;
                // A kind whose map the user cancels is not kept: it would stay in the list with no columns.
                if (const int added = reading_.add_kind("Новый вид реестра"); !edit_kind()) {
                    reading_.withdraw_kind(added, before);
                    list_kinds();
                }
            });
        });
        connect(edit, &QToolButton::clicked, this, [this] { run_command(this, [this] { edit_kind(); }); });
        connect(remove, &QToolButton::clicked, this, [this] {
            run_command(this, [this] { reading_.delete_chosen(); });
            // Outside run_command, so the list is refilled whether or not the deletion succeeded.
            list_kinds();
        });
        connect(choose, &QToolButton::clicked, this, [this] { choose_path(); });
        connect(archive, &QPushButton::clicked, this, [this] {
            const auto folder = reading_.context().dialogs().choose_path(
                {PathRequest::Kind::folder, "Файлы казначейства", archive_->text()});
            // Leaving the chooser without a folder keeps the former one.
            if (!folder || folder->isEmpty()) return;
            // The caller keeps the folder of the archive whatever the user does next.
            archive_->setText(*folder);
            archive_folder_ = *folder;
        });
        connect(read, &QPushButton::clicked, this, [this] { import(); });
        connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    }

    // Filled by a successful import() alone; it stays empty when the user leaves.
    std::optional<Table> rows;

private:
    // Entry 0 is blank with the id 0, for no kind. With kinds 3 and 7 and 7 chosen, findData gives
    // 2. If 7 has been deleted it gives -1, max() makes that 0, and the last line sets the chosen
    // id to 0 as well.
    void list_kinds() {
        kinds_->clear();
        kinds_->addItem(QString(), 0);
        for (const RegisterKind& kind : reading_.kinds()) kinds_->addItem(kind.name, kind.id);
        kinds_->setCurrentIndex(std::max(0, kinds_->findData(reading_.chosen)));
        reading_.chosen = kinds_->currentData().toInt();
    }

    // Whether the map was written.
    bool edit_kind() {
        const auto kind = reading_.chosen_kind();
        // With no kind chosen there is no map to open, and false counts as not written.
        if (!kind) return false;
        // A map of its own for each call: edits to its field rows that the user cancels vanish
        // with it.
        MapSettings map(reading_.context(), {.key = kind->key, .caption = kind->name, .type = reading_.type()});
        const bool written = edit_map(this, map);
        list_kinds();
        return written;
    }

    void choose_path() {
        const bool folder = reading_.path_kind == RegisterImport::PathKind::folder;
        // A workbook's choice opens in the folder of the path, a folder's on the path itself; where that is no
        // folder, in the working folder.
        const QString current = path_->text().trimmed();
        // For a workbook D:/in/a.xls this gives D:/in; when the path is itself a folder, it is
        // taken as it is.
        const QString near = folder || QFileInfo(current).isDir() ? current : QFileInfo(current).absolutePath();
        const QString start = !near.isEmpty() && QFileInfo(near).isDir() ? near : QDir::currentPath();
        const auto chosen = reading_.context().dialogs().choose_path(
            {folder ? PathRequest::Kind::folder : PathRequest::Kind::existing_file, "Путь импорта", start,
             folder ? QString() : u"Книги Excel (*.xls *.xlsx *.XLS *.XLSX)"_s});
        if (chosen && !chosen->isEmpty()) path_->setText(*chosen);
    }

    void import() {
        reading_.path = path_->text().trimmed();
        // An unusable path opens the chooser instead of reading. The import does not go on by
        // itself afterwards: the user presses the button again.
        if (!reading_.has_usable_path()) return choose_path();
        // A folder typed by hand reaches the caller here; one picked with the button already has.
        archive_folder_ = archive_->text();
        // If reading fails, rows stays empty and the dialog stays open for another path or kind.
        if (run_command(this, [this] { rows = reading_.read(); })) accept();
    }

    // QDialog brings accept(), reject(), Esc and the window's close button here, so the path is
    // kept after leaving as well as after an import. The result of run_command is not looked at: a
    // failure to remember does not hold the dialog open.
    void done(int result) override {
        reading_.path = path_->text().trimmed();
        run_command(this, [this] { reading_.remember(); });
        QDialog::done(result);
    }

    RegisterImport& reading_;
    QString& archive_folder_;
    QComboBox* kinds_;
    QLineEdit *path_, *archive_;
};

}  // namespace

std::optional<Table> import_register(QWidget* parent, RegisterImport& reading, QString& archive_folder) {
    RegisterDialog dialog(parent, reading, archive_folder);
    dialog.exec();
    // The result of exec() is not needed, since empty rows already tell that nothing was imported.
    return dialog.rows;
}

}  // namespace zelmina
