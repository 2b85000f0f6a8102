#pragma once

// A control's findings as the tests compare them: "message[rows of its listing]".

#include <gtest/gtest.h>

#include <vector>

#include "control/finding.h"
#include "support/tables.h"

namespace zelmina {

inline std::string line_of(const Finding& finding) {
    return finding.message.toStdString() + testing::PrintToString(lines_of(finding.listing.rows));
}

inline Lines lines_of(const std::vector<Finding>& findings) {
    Lines found;
    for (const Finding& finding : findings) found.push_back(line_of(finding));
    return found;
}

// Keeps every finding of a run, and lets the checks go on.
struct Listed : FindingSink {
    Lines found;
    bool report(const Finding& finding) override {
        found.push_back(line_of(finding));
        return true;
    }
};

}  // namespace zelmina
