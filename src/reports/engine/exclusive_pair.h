#pragma once

// An organisation has either its balance or its separating balance for a month, never both. So it is with their
// references and the first sections of their closing certificates.
//
//     void new_templ() override {
//         if (make_way_for(*this)) set_rows(...);
//     }

#include <QStringView>

#include "table/table.h"

namespace zelmina {

class creport;
struct ReplacedReport;

struct ExclusivePair {
    QStringView table, partner;
    QStringView name;  // of the partner: its form, and in brackets which part
    // The closing certificates name the partner's report again before they say that it will go.
    bool names_found_report = false;
    // Where the import's question names the partner otherwise: before an import into 0503710 the separating
    // certificate is named as that form's part for a separating balance.
    QStringView import_name = {};

    // "0503230" for that balance and for its reference alike.
    QString label() const;
    QStringView named_on_import() const { return import_name.empty() ? name : import_name; }
};

// Null for a form that has no partner.
const ExclusivePair* partner_of(QStringView table);

// Before a report is created: when the partner has a saved report with amounts, offers to move it here, or else to
// replace it. True when creation goes on; false when the report was moved, or the user keeps it where it is.
// The partner's rows are deleted only by this report's save.
bool make_way_for(creport& report);

// Before a report is calculated from postings: when the partner has a saved report with any of these amounts, asks
// whether to calculate and replace it. On yes the partner's rows are deleted by the save of the calculated report,
// which `replaced` then names; false when the user keeps the partner's report.
bool may_calculate_over(const creport& report, const Columns& amounts, std::vector<ReplacedReport>& replaced);

}  // namespace zelmina
