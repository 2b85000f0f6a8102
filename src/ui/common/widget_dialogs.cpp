#include "ui/common/widget_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "base/error.h"
#include "ui/common/listing_window.h"
#include "ui/common/messages.h"
#include "ui/common/progress_window.h"

namespace zelmina {

WidgetDialogs::WidgetDialogs(QWidget* main_window) : main_window_(main_window) {}

WidgetDialogs::~WidgetDialogs() = default;

QWidget* WidgetDialogs::front() const {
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
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, request.prompt);
    // At its own widths the list cuts the dates of change down to their minutes.
    dialog.resize(dialog.sizeHint().expandedTo({860, 480}));
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFiles().value(0);
}

void WidgetDialogs::begin_progress(const QString& title, int total, bool cancellable) {
    if (!progress_) progress_ = std::make_unique<ProgressWindow>(front());
    progress_->begin({title, total, cancellable});
}

bool WidgetDialogs::show_progress(int done, const QString& detail) {
    return progress_->step(done, detail);
}

void WidgetDialogs::end_progress() {
    if (progress_->end()) progress_.reset();
}

}  // namespace zelmina
