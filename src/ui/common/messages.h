#pragma once

// What any window may say to the user. `parent` is a widget of the window that speaks.

#include <functional>

#include "base/dialogs.h"

class QWidget;

namespace zelmina {

void show_message(QWidget* parent, const Message& message);
// Esc and the close box answer "cancel" where it is offered, and "no" otherwise.
Answer ask_question(QWidget* parent, const Question& question);
// Lies over the window until the next key or click, or for a few seconds.
void show_notice(QWidget* parent, const QString& text);
// Takes that notice away from whichever window shows it.
void withdraw_notice(const QString& text);

// Runs what the user asked for. This is the one place where a failure is caught and shown; false after one.
bool run_command(QWidget* parent, const std::function<void()>& command);

// A tool tip that wraps long text and takes none of it for markup.
QString wrapped_tip(const QString& text);
// Codes joined by commas alone («120930011,120582021,...») are one word to a layout, which cannot end a line inside
// it and cuts it at the edge: an invisible space after each comma of so long a word lets a line end there. Shorter
// words, as an amount with a decimal comma, are left as they are.
QString with_lists_breakable(const QString& text);

}  // namespace zelmina
