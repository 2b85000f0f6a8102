#pragma once

// What the Криста export keeps between its runs, in `krista.mem` of the station's temporary folder, and the
// requests that a run of the export window makes of it:
//
//     KristaSettings settings = KristaSettings::load(context);
//     for (const KristaRequest& request : settings.requests(context, {forms, month, node, org_id}))
//         run_krista_export(context, request);

#include "exchange/krista/krista_run.h"

namespace zelmina {

struct FormRow;

struct KristaSettings {
    QString folder;                       // where the files go
    QString facial_account;               // ours; the station's own account until one is typed
    bool consolidated = false;            // the budget's consolidated report instead of the own one
    bool accounts_from_directory = true;  // each row under its organisation's account, or all under ours
    int grouping = 1;                     // 1, 2 or 3: see KristaRequest
    QString condition, condition_125, condition_1250, condition_1251;
    // The codes that the lines 10, 200, 450 and 500 of 0503182 and 0503382 go under when they have none.
    std::array<QString, 4> empty_codes;

    // The defaults, with what the file holds in their place.
    static KristaSettings load(const Context& context);
    // Throws when the file cannot be written.
    void save(const Context& context) const;

    // What the export window hands over: its ticked forms, its month, the main window's node of the tree of forms
    // and the organisation that the export is made for (0 for many).
    struct Chosen {
        std::vector<QString> forms;
        int month = 1;
        QString node;
        int organisation = 0;
    };
    // A request for the budget's forms among the chosen and one for the institutions', each with its own list of
    // descriptions; none for a side without forms.
    std::vector<KristaRequest> requests(const Context& context, const Chosen& chosen) const;
};

// The ticked entries that are forms, in their order: the accounts of 0503125 and such are not sent to Криста.
std::vector<QString> krista_forms(const std::vector<QString>& ticked);

// The ticked rows of the export list as the Криста export takes them, each once and in their order: a form by its
// key, and the accounts of a form that Криста is sent by its number (those of 0503725 as "0503725"); the accounts of
// a form that it is not sent (0503125) go nowhere.
std::vector<QString> krista_ticked(const std::vector<FormRow>& ticked);

// The monthly group of the tree sends only 0503324, the quarterly one every form, and a single form all but 0503121.
KristaChoice krista_choice(QStringView node);

}  // namespace zelmina
