/*
 * A settings page that either copies the database to a folder or restores it from an archive. One
 * path box and one start button serve both modes: switch_mode gives them their meaning, and start
 * reads the checked radio button to pick the command. In restore mode the path follows the current
 * row of the archive list, which list_archive fills from the stored backups or from a file that
 * the user picks.
 */
#include "ui/service/backup_frame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <QFileInfo>
#include "app/folder_paths.h"
#include "base/text.h"
#include "service/backup.h"
#include "ui/common/icons.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

constexpr TextColumn archive_path{u"im"}, archive_time{u"tim"};
constexpr DateColumn archive_date{u"dat"};

}  // namespace

BackupFrame::BackupFrame(SettingsEditor& editor, Runner run, ServiceCommands& commands)
    : SettingsPage(editor, std::move(run)),
      commands_(commands),
      copying_(new QRadioButton("Копирование ")),
      restoring_(new QRadioButton("Восстановление ")),
      path_(new QLineEdit),
      start_(command_button({}, [this] { return start(); })),
      archives_(new Grid) {
    start_->setToolTip("Создание копии");
    auto* frame = new QGroupBox("Архивы базы данных");
    auto* layout = new QVBoxLayout(frame);
    auto* modes = new QHBoxLayout;
    modes->addWidget(copying_);
    modes->addWidget(restoring_);
    modes->addStretch();
    // A copy holds the whole year either way, the report month included.
    auto* of_month = new QCheckBox("За месяц");
    of_month->setToolTip("Создание копии данных за отчетный месяц");
    connect(start_, &QAbstractButton::pressed, of_month, [of_month] { of_month->setChecked(false); });
    modes->addWidget(of_month);
    layout->addLayout(modes);
    layout->addWidget(
        in_line({new QLabel("Путь"), path_, command_button("...", staying([this] { choose_path(); })), start_}));
    layout->addWidget(archives_, 1);
    layout->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins({});
    outer->addWidget(frame);

    connect(copying_, &QRadioButton::clicked, this, [this] { switch_mode(false); });
    connect(restoring_, &QRadioButton::clicked, this, [this] {
        // Falls back to copying first, so restore mode opens only if protocol() returns true.
        // clicked comes from the user and not from setChecked, so switch_mode does not set off
        // these handlers again.
        switch_mode(false);
        run_(staying([this] { switch_mode(commands_.protocol()); }));
    });
    connect(archives_, &Grid::current_changed, this, [this] {
        if (const auto row = archives_->current_row()) path_->setText(archives_->rows()[*row][archive_path]);
    });
    // Last, because it fills the button, the list and the path box made above; the button has no
    // text until then.
    switch_mode(false);
}

void BackupFrame::switch_mode(bool restoring) {
    const YearFolder& folder = editor_.context().folder();
    (restoring ? restoring_ : copying_)->setChecked(true);
    start_->setText(restoring ? "Восстановить базу данных" : "Создать архивную копию");
    start_->setIcon(icon(restoring ? Glyph::undo : Glyph::save));
    archives_->set_content({memo_field(archive_path), date_field(archive_date), text_field(archive_time, 8)},
                           {{archive_path, "Путь", 600}, {archive_date, "Дата", 100}, {archive_time, "Время", 90}});
    archives_->set_filling_column(archive_path);
    archives_->setVisible(restoring);
    // A copy starts with the usual backup folder. For a restore the path stays empty until an
    // archive is listed, and with no archives start() does nothing.
    path_->setText(restoring ? QString() : folder_text(backup_folder(folder)));
    if (!restoring) return;
    // Each call makes its archive current, so the last one listed ends up selected and in the path
    // box.
    for (const QString& archive : stored_backups(folder)) list_archive(archive);
    archives_->setFocus();
}

// Makes it the current row.
void BackupFrame::list_archive(const QString& archive) {
    Table listed = archives_->rows();
    // An archive picked by hand may be in the list already; then it is only selected, not added
    // twice.
    if (!listed.any(equals(archive_path, archive))) {
        const QDateTime time = QFileInfo(archive).lastModified();
        listed.append({{archive_path, archive}, {archive_date, time.date()}, {archive_time, time_text(time.time())}});
    }
    archives_->set_rows(listed);
    // The row is sure to be found, being there before or just appended.
    archives_->set_current(listed.find(equals(archive_path, archive))->index());
    // Set directly as well, so the path is right even if the current row did not change.
    path_->setText(archive);
}

// The mode decides what is asked for: a folder to copy to, or a ZIP file to restore from, which
// also joins the list. Cancelling leaves the path as it was.
void BackupFrame::choose_path() {
    const Context& context = editor_.context();
    if (copying_->isChecked()) {
        const auto folder =
            context.dialogs().choose_path({PathRequest::Kind::folder, "Выберите путь", context.BasePath()});
        if (folder) path_->setText(folder_text(*folder));
    } else if (const auto archive = context.dialogs().choose_path({.title = "Выбор архива для восстановления..",
                                                                   .start = backup_folder(context.folder()),
                                                                   .filter = "ZIP-архивы (*.zip *.ZIP)"})) {
        list_archive(*archive);
    }
}

FormFate BackupFrame::start() {
    // Taken before the command runs, since switch_mode below overwrites the box.
    const QString path = path_->text().trimmed();
    if (path.isEmpty()) return FormFate::stays;
    if (copying_->isChecked()) return commands_.back_up(path);
    const FormFate fate = commands_.restore(path);
    switch_mode(false);  // whatever became of it, the frame is ready for the next copy
    return fate;
}

}  // namespace zelmina
