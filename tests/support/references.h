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

// The reserves for leave of the demo's chapter as «169 по кодам БК» shows them against last December ("key|deviation"):
// it compares the deferred incomes and the reserves (401) from last year's side only, so each of last December's
// closings stands as its deviation. Each is a fifth of a month's wages, 80 000.00 for every ten employees: the
// administration's thirty, the maintenance service's twenty, the school's fifty and the library's ten.
inline const std::vector<std::string> chapters_leave_reserves{
    "к|2|040160211|90101049900000110121|-240000", "к|2|040160211|90101139900000590111|-160000",
    "к|2|040160211|90107020110100590111|-400000", "к|2|040160211|90108010210100590111|-80000"};

// The same of the whole district: the financial body's ten employees too.
inline std::vector<std::string> districts_leave_reserves() {
    std::vector<std::string> reserves = chapters_leave_reserves;
    reserves.push_back("к|2|040160211|99201069900000190121|-80000");
    return reserves;
}

}  // namespace zelmina
