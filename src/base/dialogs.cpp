#include "base/dialogs.h"

#include "base/error.h"

namespace zelmina {

Progress::Progress(Dialogs& dialogs, const QString& title, std::size_t total, Stopping stopping)
    : dialogs_(dialogs), stopping_(stopping) {
    dialogs_.begin_progress(title, int(total), stopping == cancellable);
}

Progress::~Progress() {
    dialogs_.end_progress();
}

void Progress::step(const QString& detail) {
    if (!dialogs_.show_progress(done_++, detail) && stopping_ == cancellable) throw Cancelled();
}

Waiting::Waiting(Dialogs& dialogs, const QString& text) : dialogs_(dialogs), text_(text) {
    dialogs_.notice(text_);
}

Waiting::~Waiting() {
    dialogs_.withdraw_notice(text_);
}

}  // namespace zelmina
