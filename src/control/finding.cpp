/*
 * Passes a check's findings to the user at once through dialogs, or keeps them as pages for later,
 * and lets rows gathered under one collector name add up over the calls to the same sink.
 */
#include "control/finding.h"

#include <algorithm>

#include "base/dialogs.h"

namespace zelmina {
namespace {

void list_rows(Dialogs& dialogs, const Finding& finding) {
    if (!finding.listing.rows.empty()) dialogs.list(finding.listing);
    for (const Listing& listing : finding.further_listings) dialogs.list(listing);
}

}  // namespace

const Table& FindingSink::collect(const QString& collector, const Table& rows) {
    // `try_emplace` stores the rows itself when the name is new, so only a repeated name appends;
    // otherwise the first call's rows would stand twice.
    const auto [place, is_new] = collectors_.try_emplace(collector, rows);
    if (!is_new) place->second.append(rows);
    return place->second;
}

bool AskingSink::report(const Finding& finding) {
    list_rows(dialogs_, finding);
    return dialogs_.confirm({.text = finding.message, .title = "Продолжить МДК?", .preselected = Answer::no});
}

bool CollectingSink::report(const Finding& finding) {
    if (finding.page.isEmpty()) {
        list_rows(dialogs_, finding);
        dialogs_.inform({.text = finding.message, .title = "Возврат"});
        return false;
    }
    const auto earlier = std::ranges::find(pages_, finding.page, &Finding::page);
    if (earlier == pages_.end()) {
        pages_.push_back(finding);
    } else {
        *earlier = finding;
    }
    return true;
}

}  // namespace zelmina
