#pragma once

#include "base/dialogs.h"
#include "table/requests.h"

namespace zelmina {

// What a command on a report has to tell whoever gave it.
struct Outcome {
    bool done = true;  // false: the save was refused, the calculation failed, the user declined
    QString soer;      // a marker for the list of a batch run: "(Нет кода)"
    std::vector<Message> messages;
    std::vector<Listing> listings;
    std::optional<std::size_t> focus;  // the row that the user should look at
    // The focus only says that the table starts again at its first row: where the view hides that row, the cursor
    // goes to the first row shown, and the view stays as the user set it.
    bool focus_is_start = false;
    // What opening the report would go on to do that asks the user or creates rows, left undone by load(). The
    // window applies it (creport::apply_pending()); a batch, which has nobody to ask, leaves it.
    std::optional<QString> pending;

    // These leave out what is there already, since totals may run more than once in a command.
    void add(const Message& message);
    void add(const Listing& listing);
    void add(const Outcome& other);  // its messages and listings

    void show(Dialogs& dialogs) const;
};

// A form's caption with its marker in a list of forms: a marker in brackets or after a colon follows the caption at
// once, a remark in words stands apart from it.
QString with_marker(const QString& caption, const QString& soer);

}  // namespace zelmina
