#pragma once

#include "base/dialogs.h"
#include "table/requests.h"

namespace zelmina {

// For work that nobody watches: every question gets one answer, and no message is heard.
class Unattended : public Dialogs {
public:
    explicit Unattended(Answer answer) : answer_(answer) {}

private:
    void inform(const Message&) override {}
    Answer ask(const Question&) override { return answer_; }
    void notice(const QString&) override {}
    void list(const Listing&) override {}
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
    std::optional<QString> choose_path(const PathRequest&) override { return std::nullopt; }
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}
    void withdraw_notice(const QString&) override {}

    Answer answer_;
};

}  // namespace zelmina
