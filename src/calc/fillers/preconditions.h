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

}  // namespace zelmina
