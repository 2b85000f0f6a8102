#pragma once

#include "app/form_list.h"
#include "app/organisations.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class creport;

// Whose reports are imported, and where to.
struct ImportTarget {
    Organisation organisation;
    int month = 0;
    std::optional<FormRow> chosen_form = {};   // the node of the tree; a group limits a package to its parts
    creport* open_report = nullptr;            // only its form is imported, into its rows, and nothing is saved
    QString replaced_partner = {};             // the table of the report that the open one will displace when saved
    std::optional<std::size_t> open_row = {};  // of the open report, that the user is on

    bool form_number_has(QStringView part) const { return chosen_form && chosen_form->form_num.contains(part); }
};

// The second import window reads foreign files with fewer corrections, other rules for districts and without
// archives of text files; its preview takes a kind of support as written, "*" and all, and leaves each column its own
// marks, and its saving offers no new kinds. Nothing opens it; the readers, the preview and the saving take it as an
// option.
enum class ImportVariant { first, second };

// What the user has chosen in the import window.
struct ImportChoices {
    ImportOptions options = {};
    QString folder = {};
    QString version = {};     // of the other program's reports
    bool all_kinds = true;    // "Все ВФО": every kind of support of the INN, and not only the chosen one
    bool diagnostic = false;  // a workbook is read without its key words and shown raw
    ImportVariant variant = ImportVariant::first;
};

}  // namespace zelmina
