#pragma once

#include <gtest/gtest.h>

#include "app/organisations.h"
#include "exchange/import/report_import.h"
#include "support/context.h"

namespace zelmina {

// The accountant reads a Keysystems file of December into the report open in the window, saves the import and then
// the report. Call it under ASSERT_NO_FATAL_FAILURE.
template <class Folder>
void import_into_the_open_report(TestContext<Folder>& t, int org_id, const FormRow& form, creport& open,
                                 const QString& file) {
    ReportImport import(
        t.context,
        {.organisation = Organisations(t.folder()).at(org_id), .month = 12, .chosen_form = form, .open_report = &open});
    t.dialogs.will_choose(file);
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}))
        << testing::PrintToString(t.dialogs.messages);
    ASSERT_TRUE(import.save({.options = {.source = ImportSource::keysystems}, .all_kinds = false}))
        << testing::PrintToString(t.dialogs.messages);
    ASSERT_TRUE(open.save_click().done) << testing::PrintToString(t.dialogs.messages);
}

}  // namespace zelmina
