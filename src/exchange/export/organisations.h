#pragma once

// Whose reports an export takes, and under what names they leave.

#include "app/context.h"
#include "app/organisations.h"
#include "exchange/package/export_table.h"

namespace zelmina {

enum class ExportMode { by_organisation = 1, by_consolidated_inn, summary };

struct ExportedOrganisations {
    ExportMode mode = ExportMode::by_organisation;  // the one that holds, which may not be the one asked for
    std::vector<Organisation> chosen = {};          // by INN
    std::vector<ExportLabel> labels = {};
    // The INN that they were chosen by: an organisation's or a consolidated one. Empty when all were taken.
    QString key = {};
    // For whom the export is made; has no id when it is for many.
    Organisation owner = {};

    std::vector<int> ids() const;
    bool have_one_inn() const;
};

bool has_consolidated_inns(const YearFolder& folder);

// `org_id` and `filter_text` are the main window's; without an organisation, all but the consolidating ones are taken.
ExportedOrganisations choose_for_export(const Context& context, ExportMode mode, int org_id,
                                        const QString& filter_text);

}  // namespace zelmina
