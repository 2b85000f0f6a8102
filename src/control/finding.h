#pragma once

#include <map>

#include "table/requests.h"

namespace zelmina {

class Dialogs;

// A discrepancy that a preliminary check has found.
struct Finding {
    QString message;
    Listing listing = {};  // the rows, under the check's own title and columns; none when the message says it all
    // The name of its page in the export window: "q124_127". Without one it is shown at once, whoever called.
    QString page = {};
    std::vector<Listing> further_listings = {};  // only of a finding without a page
};

// Where findings go. One sink serves all the runs that one command starts.
class FindingSink {
public:
    virtual ~FindingSink() = default;

    // Whether the checks go on.
    virtual bool report(const Finding& finding) = 0;

    // Code mismatches add up over the runs of one command. Appends the rows to the collector of this name ("q05r")
    // and returns all that it holds.
    const Table& collect(const QString& collector, const Table& rows);

private:
    std::map<QString, Table> collectors_;
};

// Of the control window: lists the rows and asks "Продолжить МДК?".
class AskingSink : public FindingSink {
public:
    explicit AskingSink(Dialogs& dialogs) : dialogs_(dialogs) {}

    bool report(const Finding& finding) override;

private:
    Dialogs& dialogs_;
};

// Of the export window: keeps a finding that has a page, and goes on; shows any other, and stops.
class CollectingSink : public FindingSink {
public:
    explicit CollectingSink(Dialogs& dialogs) : dialogs_(dialogs) {}

    bool report(const Finding& finding) override;

    // In the order in which the pages first came; a later finding replaces an earlier one of its page.
    const std::vector<Finding>& pages() const { return pages_; }

private:
    Dialogs& dialogs_;
    std::vector<Finding> pages_;
};

}  // namespace zelmina
