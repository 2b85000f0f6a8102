/*
 * Chooses the organisations whose reports are exported and works out the INN and name under which
 * each one leaves. choose_for_export settles the mode first, then the key and the test that picks
 * from the directory. The chosen are sorted by INN before labels and owner are derived, because
 * have_one_inn compares only the two ends of the list.
 */
#include "exchange/export/organisations.h"

#include "app/lookups.h"
#include "base/text.h"
#include "exchange/package/layout.h"

namespace zelmina {
namespace {

using Test = std::function<bool(const Organisation&)>;

bool has_chief(const Context& context, const ExportedOrganisations& exported) {
    // An empty kppp must not count, or an organisation without an INN would pass for the chief.
    return !context.kppp().isEmpty() && std::ranges::count(exported.chosen, context.kppp(), &Organisation::inn) > 0;
}

// The INN under which a summary leaves.
QString head_inn(const Context& context, const ExportedOrganisations& exported) {
    if (has_chief(context, exported)) return context.kppp();
    return context.OrgType() >= OrganisationType::financial_body ? context.KodB() : context.inn();
}

// An administrator's sums are kept under its chapter code and leave under its INN; one organisation's reports
// leave under its own INN in any mode.
QString replacing_inn(const Context& context, const ExportedOrganisations& exported) {
    // Needs a non-empty choice; choose_for_export returns before this when nothing was chosen.
    const QString first = exported.chosen.front().inn;
    if (one_of(context.OrgType(), OrganisationType::administrator, OrganisationType::chief_administrator) &&
        first == context.kppp() && exported.have_one_inn())
        return context.inn();
    if (!exported.have_one_inn() || context.OrgType() == OrganisationType::budgets) return {};
    // An empty result means no replacement: the label keeps the INN that the mode gave it.
    return first == (context.OrgType() == OrganisationType::financial_body ? context.KodB() : context.kppp())
               ? QString()
               : first;
}

std::vector<ExportLabel> labels_of(const Context& context, const Organisations& directory,
                                   const ExportedOrganisations& exported) {
    const Table org_sv = read_if_present(context.folder(), u"org_sv");
    const QString head = head_inn(context, exported), replacing = replacing_inn(context, exported);
    std::vector<ExportLabel> labels;
    for (const Organisation& one : exported.chosen) {
        ExportLabel label{one.id, one.inn, one.org_name, one.plat_mark};
        if (exported.mode == ExportMode::summary) {
            label.inn = head;
            // The name changes only if the directory has the head INN with the same plat_mark;
            // otherwise the organisation's own name stays beside the head INN.
            if (const Organisation* own = directory.find(head, one.plat_mark)) label.org_name = own->org_name;
        } else if (exported.mode == ExportMode::by_consolidated_inn && !one.innsv.isEmpty()) {
            label.inn = one.innsv;
            label.org_name = org_sv.first(package_col::org_name, equals(col::id, one.sv_id)).value_or("");
        }
        // Comes last, so it overrides the INN set by the mode, while the name set above remains.
        if (!replacing.isEmpty()) label.inn = replacing;
        labels.push_back(label);
    }
    return labels;
}

}  // namespace

std::vector<int> ExportedOrganisations::ids() const {
    std::vector<int> ids;
    for (const Organisation& one : chosen) ids.push_back(one.id);
    return ids;
}

bool ExportedOrganisations::have_one_inn() const {
    // Holds only for a list sorted by INN: 11, 11, 12 gives false, but an unsorted 11, 12, 11
    // would give true.
    return !chosen.empty() && chosen.front().inn == chosen.back().inn;
}

bool has_consolidated_inns(const YearFolder& folder) {
    return std::ranges::any_of(Organisations(folder).all(), [](const Organisation& one) { return one.sv_id != 0; });
}

ExportedOrganisations choose_for_export(const Context& context, ExportMode mode, int org_id,
                                        const QString& filter_text) {
    const Organisations directory(context.folder());
    const Organisation* current = directory.find(org_id);
    // With a current organisation its own consolidated INN decides; without one it is enough that
    // any organisation in the directory has one. Otherwise the mode falls back to by_organisation.
    const bool can_group = current ? !current->innsv.isEmpty() : has_consolidated_inns(context.folder());
    if (mode == ExportMode::by_consolidated_inn && !can_group) mode = ExportMode::by_organisation;

    ExportedOrganisations exported{.mode = mode};
    Test is_taken = [&](const Organisation& one) { return !one_of(one.inn, context.KodB(), context.kppp()); };
    if (mode == ExportMode::by_consolidated_inn) {
        exported.key = current && is_blank(filter_text) ? current->innsv : filter_text.trimmed();
        // The test reads the key by reference, so the key must be final before copy_if runs.
        is_taken = [&](const Organisation& one) { return one.innsv == exported.key; };
    } else if (current) {
        // A summary is chosen in the same way as by_organisation; the two differ only in their
        // labels here.
        exported.key = current->inn;
        is_taken = [&](const Organisation& one) { return one.inn == exported.key; };
    }
    std::ranges::copy_if(directory.all(), std::back_inserter(exported.chosen),
                         [&](const Organisation& one) { return one.listed() && is_taken(one); });
    if (exported.chosen.empty()) return exported;

    std::ranges::stable_sort(exported.chosen, {}, [](const Organisation& one) { return Value(one.inn); });
    exported.labels = labels_of(context, directory, exported);
    // With one INN the first chosen replaces the current organisation. A consolidated group with
    // several INNs keeps the current one, and without that the owner has no id.
    if (current) exported.owner = *current;
    if (exported.have_one_inn()) exported.owner = exported.chosen.front();
    return exported;
}

}  // namespace zelmina
