#pragma once

// A quarter on the demo as an accountant makes it: the accounting program's export of the month copied from
// res/months/MM into res/, and what the quarter's controls find.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/organisations.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/working_folder.h"
#include "storage/paths.h"
#include "support/findings.h"

namespace zelmina {

// The export of the month takes December's place in res/.
inline void copy_the_months_export(const QString& working_folder, int month) {
    const QDir months(month_postings_folder_in(working_folder, month));
    for (const QString& name : months.entryList({u"*.dbf"_s}, QDir::Files)) {
        const QString target = resolve_path(postings_folder_in(working_folder), name);
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(months.filePath(name), target)) << name.toStdString();
    }
}

// What «МДК» of the quarter, or «МДК с прошлым годом», finds of one organisation: its checks' findings, then its
// formulas' deviations ("label|deviation").
using QuarterControl = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);
inline Lines found_in_the_quarter(const Context& context, QuarterControl control, int id) {
    Listed sink;
    const ControlRequest request{ControlPeriod::quarterly, Organisations(context.folder(), {id}).all(), id};
    const ControlResult result = control(context, request, sink);
    Lines found = sink.found;
    for (const std::string& line :
         lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}))
        found.push_back(line);
    return found;
}

}  // namespace zelmina
