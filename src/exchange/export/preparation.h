#pragma once

// The ticked forms as export tables.

#include <memory>

#include "app/form_list.h"
#include "exchange/export/format.h"
#include "exchange/export/offered_forms.h"
#include "exchange/export/organisations.h"

namespace zelmina {

struct PreparedForm {
    FormRow form;
    Table rows;  // its own rows of the export table, which say what is stamped
};

// An export table that the user can look at; forms of one alias share it.
struct ExportPage {
    QString ei_alias;
    QString caption;
    std::shared_ptr<const creport> report;  // the first of these forms, whose columns the page shows
};

struct Preparation {
    Shipment shipment;
    std::vector<PreparedForm> forms = {};
    std::vector<ExportPage> pages = {};
    QStringList failures = {};  // why forms could not be prepared
};

// The caption of the page that shows a form's export table.
QString export_page_caption(const FormRow& form);

// An empty shipment of these organisations' forms of the month, stamped at `time`.
Shipment shipment_of(const ExportedOrganisations& exported, int month, ControlPeriod period, const QDateTime& time);

// Fills the shipment with the forms that are ticked and due, and marks in the list how each of them went. A form that
// fails does not stop the others. No saved report is changed and nothing is stamped.
Preparation prepare_forms(Context& context, const ExportFormat& format, const ExportedOrganisations& exported,
                          std::vector<OfferedForm>& forms, Shipment shipment);

}  // namespace zelmina
