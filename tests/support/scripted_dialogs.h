#pragma once

#include <deque>
#include <string>

#include "base/dialogs.h"
#include "table/requests.h"

namespace zelmina {

// Answers from a script and remembers what was shown. A question that the script does not expect fails the
// test, and so does an answer that nobody asked for.
class ScriptedDialogs : public Dialogs {
public:
    ~ScriptedDialogs() override;

    // The next question must contain these words in its text or title.
    void will_answer(const QString& words, Answer answer) { answers_.emplace_back(words, answer); }
    void will_pick(std::optional<Table> rows) { picks_.push_back(std::move(rows)); }
    void will_choose(std::optional<QString> path) { paths_.push_back(std::move(path)); }
    void will_cancel_progress_after(int steps) { steps_left_ = steps; }

    std::vector<std::string> messages;  // the text, after "title: " when there is one
    std::vector<Icon> icons;            // of each message, in the same order
    std::vector<std::string> notices;
    std::vector<std::string> withdrawn;  // the notices of waits that have ended
    std::vector<Listing> listings;
    std::vector<std::size_t> notices_before_listing;  // how many notices had been shown when each listing was
    std::vector<PickRequest> pick_requests;
    std::vector<PathRequest> path_requests;
    std::vector<Question> questions;

    void inform(const Message& message) override;
    Answer ask(const Question& question) override;
    void notice(const QString& text) override { notices.push_back(text.toStdString()); }
    void list(const Listing& listing) override {
        listings.push_back(listing);
        notices_before_listing.push_back(notices.size());
    }
    std::optional<Table> pick_codes(const PickRequest& request) override;
    std::optional<QString> choose_path(const PathRequest& request) override;

private:
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return !steps_left_ || (*steps_left_)-- > 0; }
    void end_progress() override {}
    void withdraw_notice(const QString& text) override { withdrawn.push_back(text.toStdString()); }

    std::deque<std::pair<QString, Answer>> answers_;
    std::deque<std::optional<Table>> picks_;
    std::deque<std::optional<QString>> paths_;
    std::optional<int> steps_left_;
};

}  // namespace zelmina
