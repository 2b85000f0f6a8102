#pragma once

// The act of one organisation's 0503117 against the treasury's 0503151 of the month: both sides as rows of section,
// code key and amount, side by side where the key is the same. It is stored in the month's act file and reopened
// from there until the organisation is reconciled again.

#include <functional>
#include <optional>

#include "app/organisations.h"
#include "control/treasury/treasury_files.h"

namespace zelmina {

class Context;

struct ActRequest {
    int org_id = 0;  // chosen in the main window; 0: none
    TreasurySource source = TreasurySource::none;
    bool keeps_sub_kind = false;  // "С подвидами доходов"
    // Where the file dialog opens, and who keeps the folder of the file chosen, as soon as it is chosen.
    QString start_folder = {};
    std::function<void(const QString& folder)> remember_folder = {};
};

// An act as the page shows it: the rows of its working copy, which the user may annotate, and its title.
struct Act {
    Table rows;
    QString title;
    int org_id = 0;
};

// Builds the act, or reopens the stored one when the user does not ask for a new one. Nothing when the user
// stopped; an Error when the act cannot be made, before anything has been stored.
std::optional<Act> cash_act(const Context& context, const ActRequest& request);

// The organisation of an act: the one chosen, or the budget's own when none is and `budget_when_none`; and the map
// that the act's form needs. Nothing, after telling the user, when either is missing.
std::optional<Organisation> act_organisation(const Context& context, int org_id, bool budget_when_none,
                                             QStringView form);

// The file of an act from the dialog; nothing when the user chose none.
std::optional<QString> chosen_act_file(const Context& context, const ActRequest& request, const QString& title,
                                       const QString& filter);

// "Акт сверки показателей бюджетной отчетности на 01.02.2026 по ..."
QString act_title(const Context& context, const QString& whose);

}  // namespace zelmina
