#pragma once

#include <QString>
#include <optional>

namespace zelmina {

class Table;
struct Listing;
struct PickRequest;

enum class Icon { none, information, question, warning, error };
enum class Answer { yes, no, cancel };

struct Message {
    QString text;
    QString title = {};  // empty: the program's name
    Icon icon = Icon::none;
};

struct Question {
    QString text;
    QString title = {};
    Answer preselected = Answer::yes;
    bool can_cancel = false;  // a third button
    Icon icon = Icon::question;
};

struct PathRequest {
    enum class Kind { existing_file, new_file, folder };

    Kind kind = Kind::existing_file;
    QString title;
    QString start = {};   // the folder, or the file proposed
    QString filter = {};  // "Таблицы (*.dbf)"
    QString prompt = {};  // what to choose, over the list, when the title does not say it
    QString button = {};  // the caption of the button that takes the choice, where not the usual one
};

// Everything that calculation says to the user or asks of them. ui/ answers with widgets, tests with a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Waits until the message is read.
    virtual void inform(const Message& message) = 0;
    virtual Answer ask(const Question& question) = 0;
    bool confirm(const Question& question) { return ask(question) == Answer::yes; }

    // A passing line that waits for nobody. A line that says what the user waits for is a `Waiting`.
    virtual void notice(const QString& text) = 0;

    // Shows rows that the user should know about, read-only, and waits.
    virtual void list(const Listing& listing) = 0;

    // The dictionary rows that the user chose; nothing when they chose none.
    virtual std::optional<Table> pick_codes(const PickRequest& request) = 0;

    virtual std::optional<QString> choose_path(const PathRequest& request) = 0;

    // Takes away the notice of that text, if it is still shown: its wait has ended, or what it said no longer holds.
    virtual void withdraw_notice(const QString& text) = 0;

protected:
    friend class Progress;
    friend class Waiting;
    friend class DivertingDialogs;  // which passes progress and waits on
    friend class Assent;

    // Calls nest. `total` is 0 when the number of steps is not known.
    virtual void begin_progress(const QString& title, int total, bool cancellable) = 0;
    // False when the user asks to stop.
    virtual bool show_progress(int done, const QString& detail) = 0;
    virtual void end_progress() = 0;
};

// Shows long work for as long as it lives.
//
//     Progress progress(dialogs, "Пересчет отчетов", organisations.size());
//     for (const auto& organisation : organisations) { progress.step(organisation.name); ... }
class Progress {
public:
    enum Stopping { runs_to_end, cancellable };

    Progress(Dialogs& dialogs, const QString& title, std::size_t total = 0, Stopping stopping = runs_to_end);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Begins the next step and lets the windows repaint. Throws Cancelled when the user stops cancellable work.
    void step(const QString& detail = {});

private:
    Dialogs& dialogs_;
    Stopping stopping_;
    int done_ = 0;
};

// Says what the user waits for, for as long as it lives: its notice goes when the work ends or fails, so that what
// the work says at its end is not read under a line that it is still running.
//
//     { const Waiting wait(dialogs, "Выполняется расчет контрольных соотношений по пр.191"); ... }
//     dialogs.inform({"По пр.191 ошибок нет"});
class Waiting {
public:
    Waiting(Dialogs& dialogs, const QString& text);
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    Dialogs& dialogs_;
    QString text_;
};

}  // namespace zelmina
