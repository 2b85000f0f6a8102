/*
 * Shows how far long work has got and takes the user's wish to stop it. The caller brackets each
 * piece of work with begin and end, which may nest, and calls step in between; `works_` is the
 * stack of those still open. Events are processed only inside step, so a press of the button is
 * noticed there and handed back as its result.
 */
#include "ui/common/progress_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zelmina {
namespace {

constexpr int ms_before_showing = 300;
constexpr int ms_between_repaints = 50;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent), detail_(new QLabel), bar_(new QProgressBar), stop_(new QPushButton("Прервать")) {
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(480);
    detail_->setTextFormat(Qt::PlainText);
    stop_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(detail_);
    layout->addWidget(bar_);
    layout->addWidget(stop_, 0, Qt::AlignRight);
    connect(stop_, &QPushButton::clicked, this, &ProgressWindow::reject);
    since_repaint_.start();
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

ProgressWindow::~ProgressWindow() {
    QApplication::restoreOverrideCursor();
}

void ProgressWindow::begin(const Work& work) {
    if (works_.empty()) {
        setWindowTitle(work.title);
        bar_->setRange(0, work.total);
    }
    works_.push_back(work);
}

bool ProgressWindow::step(int done, const QString& detail) {
    // The clock runs from construction, so work that ends within 300 ms shows no window; after
    // that a repaint comes at most every 50 ms.
    if (since_repaint_.elapsed() >= (isVisible() ? ms_between_repaints : ms_before_showing)) {
        const QString text = detail.isEmpty() ? works_.back().title : detail;
        detail_->setText(fontMetrics().elidedText(text, Qt::ElideRight, width() - 24));
        stop_->setVisible(std::ranges::any_of(works_, &Work::cancellable));
        show();
        QApplication::processEvents();
        since_repaint_.restart();
    }
    if (works_.size() == 1) bar_->setValue(done);
    return !stop_asked_;
}

bool ProgressWindow::end() {
    works_.pop_back();
    return works_.empty();
}

// The window stays until the work itself ends.
void ProgressWindow::reject() {
    // Esc and the close box come here too, and count only while the button is shown.
    stop_asked_ = stop_->isVisible();
    stop_->setEnabled(!stop_asked_);
}

}  // namespace zelmina
