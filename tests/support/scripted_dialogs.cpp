/*
 * Each request is recorded first and then, where it needs a reply, takes the front of the queue
 * for its kind. Replies of one kind are thus used in the order the test gave them, while the order
 * between kinds is not checked.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace zelmina {
namespace {

std::string shown(const QString& title, const QString& text) {
    return (title.isEmpty() ? text : title + ": " + text).toStdString();
}

template <class Reply>
Reply next(std::deque<Reply>& script, const std::string& asked, Reply otherwise) {
    // The failure is not fatal: the code under test goes on with `otherwise`, a No or an empty
    // optional.
    if (script.empty()) {
        ADD_FAILURE() << "The script has no reply to: " << asked;
        return otherwise;
    }
    Reply reply = std::move(script.front());
    script.pop_front();
    return reply;
}

}  // namespace

// Leftover replies are reported here, so the object has to end while its test is still running.
ScriptedDialogs::~ScriptedDialogs() {
    for (const auto& [words, answer] : answers_) ADD_FAILURE() << "Never asked: " << words.toStdString();
    EXPECT_TRUE(picks_.empty()) << "The code picker was not opened";
    EXPECT_TRUE(paths_.empty()) << "No path was asked for";
}

void ScriptedDialogs::inform(const Message& message) {
    messages.push_back(shown(message.title, message.text));
    icons.push_back(message.icon);
}

Answer ScriptedDialogs::ask(const Question& question) {
    questions.push_back(question);
    const std::string asked = shown(question.title, question.text);
    // The fallback's words are empty and so found in any text, which keeps the check below from
    // adding a second failure.
    const auto [words, answer] = next(answers_, asked, {{}, Answer::no});
    EXPECT_NE(asked.find(words.toStdString()), std::string::npos) << words.toStdString() << " is not in: " << asked;
    return answer;
}

std::optional<Table> ScriptedDialogs::pick_codes(const PickRequest& request) {
    pick_requests.push_back(request);
    return next(picks_, request.form_voc.toStdString(), {});
}

std::optional<QString> ScriptedDialogs::choose_path(const PathRequest& request) {
    path_requests.push_back(request);
    return next(paths_, request.title.toStdString(), {});
}

}  // namespace zelmina
