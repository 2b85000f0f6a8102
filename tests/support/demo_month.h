#pragma once

// A month on the demo as an accountant makes it: the accounting program's export of the month copied from
// res/months/MM into res/, and what the controls of the period find.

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

// What «МДК», or «МДК с прошлым годом», of the period finds of one organisation: its checks' findings, then its
// formulas' deviations ("label|deviation").
using Control = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);
inline Lines found_by(const Context& context, Control control, int id,
                      ControlPeriod period = ControlPeriod::quarterly) {
    Listed sink;
    const ControlRequest request{period, Organisations(context.folder(), {id}).all(), id};
    const ControlResult result = control(context, request, sink);
    Lines found = sink.found;
    for (const std::string& line :
         lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma}))
        found.push_back(line);
    return found;
}

}  // namespace zelmina
