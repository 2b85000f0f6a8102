#pragma once

// 0503125 is filled in two stages: postings become settlements, which are then laid onto the accounts of the scheme.

#include "calc/postings/filler_run.h"

namespace zelmina {

// Whether the last digit of this account's КОСГУ only tells the kind of counterparty, so that one form takes them all.
bool shares_form_with_neighbours(const QString& account);

// The part of a form's account that the accounts of its settlements contain.
QString account_pattern(const QString& account);

// A row for each organisation, side `dk`, account `nd`, correspondent account `ndnk`, counterparty (`n_org`,
// `inn125`, `ved`, `okato`) and `kod`, with `rasdel` and the amounts. Nothing when no posting fits a rule.
std::optional<Table> settlements_of_postings(const FillerRun& run);

}  // namespace zelmina
