/*
 * Gathers what a command has to tell, without repeats, and shows it later through the dialogs: the
 * messages first, then the listings, in the order in which they were added.
 */
#include "reports/engine/outcome.h"

#include <algorithm>

namespace zelmina {

void Outcome::add(const Message& message) {
    // Only the text counts: a message that differs in anything else is still a repeat.
    const auto same = [&](const Message& told) { return told.text == message.text; };
    if (std::ranges::none_of(messages, same)) messages.push_back(message);
}

void Outcome::add(const Listing& listing) {
    const auto same = [&](const Listing& told) { return told.title == listing.title && told.rows == listing.rows; };
    if (std::ranges::none_of(listings, same)) listings.push_back(listing);
}

// The other outcome's `done`, marker, focus and pending question are not taken over.
void Outcome::add(const Outcome& other) {
    for (const Message& message : other.messages) add(message);
    for (const Listing& listing : other.listings) add(listing);
}

void Outcome::show(Dialogs& dialogs) const {
    for (const Message& message : messages) dialogs.inform(message);
    for (const Listing& listing : listings) dialogs.list(listing);
}

QString with_marker(const QString& caption, const QString& soer) {
    const bool follows = soer.isEmpty() || soer.front() == u'(' || soer.front() == u':' || soer.front() == u' ';
    return follows ? caption + soer : caption + u' ' + soer;
}

}  // namespace zelmina
