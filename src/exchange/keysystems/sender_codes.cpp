/*
 * Settles under which codes a subordinate INN appears in the files. `is_subordinate` comes first,
 * since the text export asks for the other codes only when it holds; `recipient_code` then looks
 * the INN up in the directories of the year folder, and `subordinate_budget_code` picks an entry
 * of `BudgetCodes` by the folder's type and level. Nothing is kept between calls.
 */
#include "exchange/keysystems/sender_codes.h"

#include "app/lookups.h"
#include "app/organisations.h"
#include "base/text.h"
#include "dictionaries/columns.h"

namespace zelmina {
namespace {

const TextColumn kod_budp(u"kod_budp");

}  // namespace

bool is_subordinate(const Context& context, const QString& inn) {
    if (is_blank(inn)) return false;
    // The comparison relies on the order of the `OrganisationType` enumerators: from
    // `financial_body` upwards the head is `KodB`, below it `kppp`.
    const QString head = context.OrgType() >= OrganisationType::financial_body ? context.KodB() : context.kppp();
    return inn.trimmed() != head;
}

QString recipient_code(const Context& context, const Shipment& shipment) {
    const YearFolder& folder = context.folder();
    if (shipment.consolidated_inn.isEmpty()) {
        return voc_temp(folder, u"org_rek", kod_budp, equals(col::inn, shipment.inn)).value_or("").trimmed();
    }
    // The consolidated INN leads to its `id` in `org_sv`, that to the member INNs in `org`, and
    // those to their codes in `org_rek`.
    const auto level = voc_temp(folder, u"org_sv", col::id, equals(col::inn, shipment.consolidated_inn));
    if (!level) return {};
    QStringList members;
    for (ConstRow row : read_if_present(folder, u"org", {.where = equals(voc::sv_id, *level)})) {
        members << row[col::inn].trimmed();
    }
    QString largest;
    for (ConstRow row : read_if_present(folder, u"org_rek")) {
        const QString code = row[kod_budp].trimmed();
        // Starting from an empty text, a blank code never wins, so the result is empty only when
        // no member has a code. Of "00123" and "00456" the second is returned.
        if (members.contains(row[col::inn].trimmed()) && compare_text(code, largest) > 0) largest = code;
    }
    return largest;
}

QString subordinate_budget_code(const Context& context, const QString& inn, const BudgetCodes& codes) {
    if (context.OrgType() == OrganisationType::budgets) {
        // The level of the subordinate's budget: the consolidated INN of its budget activity's row.
        const Organisations directory(context.folder());
        const Organisation* budget = directory.find(inn.trimmed(), SupportKinds(context.folder()).b_plat_mark());
        const QString level = budget ? budget->innsv.trimmed() : QString();
        // An INN without a budget row has an empty level and falls to `of_other_level`, like any
        // level besides "4" and "5".
        return level == u"4" ? codes.of_rural_level : level == u"5" ? codes.of_urban_level : codes.of_other_level;
    }
    switch (context.budget_level()) {
        case BudgetLevel::region:
            // A financial body at the region level leaves the switch and takes
            // `financial_body_otherwise`, or `otherwise` when that is empty; other types get
            // `region`. The remaining levels named here return their code whatever the type.
            if (context.OrgType() != OrganisationType::financial_body) return codes.region;
            break;
        case BudgetLevel::city_district: return codes.city_district;
        case BudgetLevel::municipal_district: return codes.municipal_district;
        case BudgetLevel::rural_settlement: return codes.rural_settlement;
        case BudgetLevel::urban_settlement: return codes.urban_settlement;
        default: break;
    }
    if (context.OrgType() == OrganisationType::financial_body && !codes.financial_body_otherwise.isEmpty()) {
        return codes.financial_body_otherwise;
    }
    return codes.otherwise;
}

bool is_consolidating_finance_body(const Context& context, const QString& inn) {
    return context.consolidates_budgets() && inn.trimmed() == context.KodB();
}

BudgetCodes subordinate_codes(const QString& financial_body_otherwise) {
    // The text export writes the chosen code into both ВИД and ВБ of the header, so a change here
    // alters two lines of each subordinate's file.
    return {.region = "2",
            .city_district = "4",
            .municipal_district = "15",
            .rural_settlement = "БС",
            .urban_settlement = "БГ",
            .otherwise = "1",
            .of_rural_level = "БС",
            .of_urban_level = "БГ",
            .of_other_level = "15",
            .financial_body_otherwise = financial_body_otherwise};
}

}  // namespace zelmina
