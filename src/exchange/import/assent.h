#pragma once

#include "app/context.h"
#include "table/requests.h"

namespace zelmina {

// While it lives, the questions that forms ask through this context are answered "yes" unasked: by importing, the
// user has agreed to what the form must do. Everything else still reaches the user.
class Assent : public Dialogs {
public:
    explicit Assent(Context& context) : context_(context), user_(*std::exchange(context.workplace.dialogs, this)) {}
    ~Assent() override { context_.workplace.dialogs = &user_; }
    Assent(const Assent&) = delete;
    Assent& operator=(const Assent&) = delete;

    Answer ask(const Question&) override { return Answer::yes; }
    void inform(const Message& message) override { user_.inform(message); }
    void notice(const QString& text) override { user_.notice(text); }
    void list(const Listing& listing) override { user_.list(listing); }
    std::optional<Table> pick_codes(const PickRequest& request) override { return user_.pick_codes(request); }
    std::optional<QString> choose_path(const PathRequest& request) override { return user_.choose_path(request); }

private:
    // The import shows its own.
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}
    void withdraw_notice(const QString& text) override { user_.withdraw_notice(text); }

    Context& context_;
    Dialogs& user_;
};

}  // namespace zelmina
