#pragma once

// What the user is told or asked before a form is filled. False skips the form.

#include "calc/postings/filler_run.h"

namespace zelmina {

// Amounts posted to a total kind of expense reach no report. These only warn.
bool warn_of_total_kinds_127(FillerRun& run);
bool warn_of_total_kinds_128(FillerRun& run);
bool warn_of_total_kinds_124(FillerRun& run);

// An organisation has either the balance 0503130 or the separation balance 0503230 for a month. When it has the one
// named, the user is asked, and its reports are deleted when the new balance is saved.
bool may_replace_230(FillerRun& run);
bool may_replace_130(FillerRun& run);

// A reference is made only to a balance that is saved: 130, 140 or 230.
bool has_saved_balance(const FillerRun& run, int balance);
template <int balance>
bool has_balance(FillerRun& run) {
    return has_saved_balance(run, balance);
}

bool has_account_125(FillerRun& run);

// A turnover file without `col_p1` comes from an outdated version of the accounting program: the user is told so.
bool has_current_layout(FillerRun& run);

// Names the accounts that were closed to 40130 though the scheme of 0503110 does not close them. It only warns, before
// each annual form, and so once in a run of all forms.
bool check_closing_entries(FillerRun& run);
inline bool check_closing_entries_if_alone(FillerRun& run) {
    return run.all_forms() || check_closing_entries(run);
}

}  // namespace zelmina
