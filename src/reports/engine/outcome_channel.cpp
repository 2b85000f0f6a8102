#include "reports/engine/outcome_channel.h"

namespace zelmina {

class DivertingDialogs : public Dialogs {
public:
    DivertingDialogs(Dialogs& user, Outcome& outcome) : user_(user), outcome_(outcome) {}

    void inform(const Message& message) override { outcome_.add(message); }
    void list(const Listing& listing) override { outcome_.add(listing); }

    Answer ask(const Question& question) override { return user_.ask(question); }
    void notice(const QString& text) override { user_.notice(text); }
    std::optional<Table> pick_codes(const PickRequest& request) override { return user_.pick_codes(request); }
    std::optional<QString> choose_path(const PathRequest& request) override { return user_.choose_path(request); }

protected:
    void begin_progress(const QString& title, int total, bool cancellable) override {
        user_.begin_progress(title, total, cancellable);
    }
    bool show_progress(int done, const QString& detail) override { return user_.show_progress(done, detail); }
    void end_progress() override { user_.end_progress(); }
    void withdraw_notice(const QString& text) override { user_.withdraw_notice(text); }

private:
    // Both are held by reference, so the user's dialogs and the outcome have to outlive the
    // channel.
    Dialogs& user_;
    Outcome& outcome_;
};

// `user_` is declared before `diverting_` in the class, so it is set by the time it is
// dereferenced here.
OutcomeChannel::OutcomeChannel(Context& context, Outcome& outcome)
    : context_(context),
      user_(context.workplace.dialogs),
      diverting_(std::make_unique<DivertingDialogs>(*user_, outcome)) {
    context_.workplace.dialogs = diverting_.get();
}

OutcomeChannel::~OutcomeChannel() {
    context_.workplace.dialogs = user_;
}

}  // namespace zelmina
