#pragma once

// A month on the demo as an accountant makes it: the accounting program's export of the month copied from
// res/months/MM into res/, and what the controls of the period find.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/organisations.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "delivery/working_folder.h"
#include "reports/engine/batch.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "support/findings.h"
#include "support/scripted_dialogs.h"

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

// A form of the month that «Расчет всех отчетов» leaves to its own «Расчет» and «Сохранить», such as the reference
// table 0503387.
inline void calculate_and_save_form(Context& context, ScriptedDialogs& dialogs, QStringView form, int id, int month) {
    const auto report = make_report(context, context.forms().at(form.toString()), {id, month, Caller::batch});
    report->load();
    report->calculate().show(dialogs);
    ASSERT_TRUE(report->save_click().done) << form.toString().toStdString();
}

// The financial body's month as its accountant makes it: «Расчет всех отчетов» of its own forms, then its reference
// table, which that leaves to be calculated, then the budget's forms, which take them. The month's postings are to
// be in res/ already.
inline void calculate_the_financial_bodys_month(Context& context, ScriptedDialogs& dialogs, int month) {
    ASSERT_TRUE(calculate_and_save_month(
        context, Organisations(context.folder(), {demo::financial_body.id}).all().front(), month));
    const auto calculated = [&](QStringView form, int id) {
        const auto report = make_report(context, context.forms().at(form.toString()), {id, month, Caller::batch});
        report->load();
        report->calculate().show(dialogs);
        report->save_click().show(dialogs);
    };
    calculated(u"0503387", demo::financial_body.id);
    for (const QStringView form :
         {u"0503117_d", u"0503117_r", u"0503117_i", u"0503123_1", u"0503123_3", u"0503123_4", u"0503128_r",
          u"0503128_i", u"0503128_3", u"0503169.1_д", u"0503169.1_к", u"0503169.2_д", u"0503169.2_к", u"0503387"})
        calculated(form, demo::budget_id);
    dialogs.messages.clear();
}

}  // namespace zelmina
