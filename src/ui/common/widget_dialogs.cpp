/*
 * Shows messages, questions, listings, file choices and progress as windows, and picks the parent
 * for them through front(). Picking codes goes to a function that is connected from outside. One
 * progress window is kept between begin_progress and end_progress, and front() looks past it, so
 * that other windows get its parent instead.
 */
#include "ui/common/widget_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "ui/common/listing_window.h"
#include "ui/common/messages.h"
#include "ui/common/progress_window.h"

namespace zelmina {
namespace {

// Qt writes the sizes, kinds and dates of the file dialogs' list in the system's locale, which need not be Russian:
// under another one a file of "860.34 KiB" of the kind "unknown" was changed on "29 Dec 2026". They are written as a
// Russian desktop writes them, and a file whose kind has no Russian name is named by its extension.
class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, such as icons and alignment, and the name column pass through unchanged. So
        // does everything while the source is not a QFileSystemModel.
        if (role != Qt::DisplayRole || !files || index.column() == name) return QIdentityProxyModel::data(index, role);
        static const QLocale russian(QLocale::Russian, QLocale::Russia);
        const QFileInfo file = files->fileInfo(mapToSource(index));
        // Dates come before the test for folders, so a folder's date is rewritten too, while its
        // size and kind stay as Qt gives them.
        if (index.column() == changed) return russian.toString(file.lastModified(), u"dd.MM.yyyy HH:mm"_s);
        if (file.isDir()) return QIdentityProxyModel::data(index, role);
        // One decimal is kept: a file of 880,988 bytes, 860.34 times 1024, shows 860,3 and its
        // unit.
        if (index.column() == size)
            return russian.formattedDataSize(file.size(), 1, QLocale::DataSizeTraditionalFormat);
        const QString kind = QIdentityProxyModel::data(index, role).toString();
        // One Cyrillic letter is enough to take the kind as already Russian.
        if (std::ranges::any_of(kind, [](QChar c) { return c.script() == QChar::Script_Cyrillic; })) return kind;
        // suffix() is what follows the last dot: "data.tar.gz" becomes "Файл GZ", and a name
        // without a dot plain "Файл".
        return file.suffix().isEmpty() ? u"Файл"_s : u"Файл %1"_s.arg(file.suffix().toUpper());
    }

private:
    // The columns of QFileSystemModel.
    static constexpr int name = 0, size = 1, changed = 3;
};

}  // namespace

WidgetDialogs::WidgetDialogs(QWidget* main_window) : main_window_(main_window) {}

// Defined here because the header only declares ProgressWindow, and unique_ptr needs the whole
// type to delete it.
WidgetDialogs::~WidgetDialogs() = default;

QWidget* WidgetDialogs::front() const {
    // A modal window comes first, since it blocks the others. A progress window gives way to its
    // parent, because end_progress may destroy it while something opened over it still stands.
    // With no window left the main one serves, and the QPointer gives null once that is destroyed.
    QWidget* window = QApplication::activeModalWidget();
    if (!window) window = QApplication::activeWindow();
    if (progress_ && window == progress_.get()) window = progress_->parentWidget();
    return window ? window : main_window_.data();
}

void WidgetDialogs::inform(const Message& message) {
    show_message(front(), message);
}

Answer WidgetDialogs::ask(const Question& question) {
    return ask_question(front(), question);
}

void WidgetDialogs::notice(const QString& text) {
    show_notice(front(), text);
}

void WidgetDialogs::withdraw_notice(const QString& text) {
    // The qualified name reaches the free function; unqualified, the method would call itself.
    zelmina::withdraw_notice(text);
}

void WidgetDialogs::list(const Listing& listing) {
    show_listing(front(), listing);
}

std::optional<Table> WidgetDialogs::pick_codes(const PickRequest& request) {
    if (!code_picker) throw not_available("Выбор кодов из справочника");
    return code_picker(request, front());
}

std::optional<QString> WidgetDialogs::choose_path(const PathRequest& request) {
    QFileDialog dialog(front(), request.title, request.start, request.filter);
    switch (request.kind) {
        case PathRequest::Kind::existing_file: dialog.setFileMode(QFileDialog::ExistingFile); break;
        case PathRequest::Kind::new_file: dialog.setAcceptMode(QFileDialog::AcceptSave); break;
        case PathRequest::Kind::folder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    if (request.kind != PathRequest::Kind::folder) dialog.setLabelText(QFileDialog::FileName, "Имя файла:");
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, request.prompt);
    if (!request.button.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.button);
    // The dialog owns the proxy and sets its own file model as the source, which data() relies on.
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    // At its own widths the list cuts the dates of change down to their minutes.
    dialog.resize(dialog.sizeHint().expandedTo({860, 480}));
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        // Column 0, the name, is left out, so the other columns fit their contents and the name
        // keeps its own sizing.
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Should an accepted dialog list no file, value(0) gives an empty string rather than failing.
    return dialog.selectedFiles().value(0);
}

void WidgetDialogs::begin_progress(const QString& title, int total, bool cancellable) {
    // A window still open from an earlier begin is used again. The new one's parent is found
    // before progress_ is set. show_progress and end_progress use progress_ unchecked, so a begin
    // must come before them.
    if (!progress_) progress_ = std::make_unique<ProgressWindow>(front());
    progress_->begin({title, total, cancellable});
}

bool WidgetDialogs::show_progress(int done, const QString& detail) {
    return progress_->step(done, detail);
}

void WidgetDialogs::end_progress() {
    // The window itself tells whether it is finished; until then it stays for the steps still to
    // come.
    if (progress_->end()) progress_.reset();
}

}  // namespace zelmina
