#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/tables.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {

// The checks of the page «Справки» that the run offers and `wanted` keeps (by caption) whose first level shows a
// difference, each with the number of such rows, or why it did not run. SHOW_ROWS=1 prints those rows.
inline std::vector<std::string> differing_references(const ReferenceRun& run,
                                                     const std::function<bool(const QString&)>& wanted) {
    std::vector<std::string> found;
    for (const ReferenceCheck& check : reference_checks()) {
        const ButtonFace face = check.face(run.situation);
        const QString caption = face.caption.trimmed();
        if (!face.shown || !wanted(caption)) continue;
        const std::string name = caption.toStdString();
        try {
            const ReferenceLevel first = check.first(run);
            const Table rows = first.differs ? first.rows.filter(first.differs) : Table();
            if (rows.empty()) continue;
            found.push_back(name + ": " + std::to_string(rows.size()));
            if (std::getenv("SHOW_ROWS")) {
                for (const std::string& line : lines_of(rows)) std::cout << name << "   " << line << '\n';
            }
        } catch (const Error& error) {
            found.push_back(name + ": " + error.what());
        }
    }
    return found;
}

}  // namespace zelmina
