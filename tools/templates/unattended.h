#pragma once

#include "base/dialogs.h"
#include "table/requests.h"

namespace zelmina {

// For work that nobody watches: it says no to every question and hears no message.
class Unattended : public Dialogs {
    void inform(const Message&) override {}
    Answer ask(const Question&) override { return Answer::no; }
    void notice(const QString&) override {}
    void list(const Listing&) override {}
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
    std::optional<QString> choose_path(const PathRequest&) override { return std::nullopt; }
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}
};

}  // namespace zelmina
