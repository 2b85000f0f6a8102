/*
 * Reads the organisations of a year folder, puts them in display order and narrows them by kind,
 * typed text or selection. No state is kept between calls: select_orgs filters a copy of the list
 * it is given, so its result starts from that list's order.
 */
#include "ui/main/organisation_choice.h"

#include "table/value.h"

namespace zelmina {
namespace {

// The sort is stable, so items with equal keys keep the order in which they came.
template <class Item, class KeyOfItem>
void sort_by(std::vector<Item>& items, const KeyOfItem& key_of) {
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& left, const Item& right) { return key_of(left) < key_of(right); });
}

bool is_of_kind(const Organisation& organisation, const QString& kind) {
    return kind.isEmpty() || organisation.plat_mark.compare(kind, Qt::CaseInsensitive) == 0;
}

// Lower ranks come first, and equal ranks are then ordered by name. For a financial body the
// consolidating organisation gets 0, its own 1, the others 2 and "Прочие" 9; for a recipient all
// get 0, which leaves the name alone.
int rank(const Context& context, const Organisation& organisation) {
    if (context.OrgType() == OrganisationType::recipient) return 0;
    if (context.is_consolidating(organisation.inn)) return 0;
    if (organisation.inn == context.inn()) return context.OrgType() == OrganisationType::financial_body ? 1 : 0;
    return organisation.inn == u"Прочие" ? 9 : 2;
}

}  // namespace

std::vector<SupportKind> kinds_in_use(const YearFolder& folder) {
    const SupportKinds known(folder);
    std::vector<SupportKind> kinds;
    for (const Organisation& organisation : Organisations(folder).all()) {
        const QString& name = organisation.plat_mark;
        if (name.isEmpty() || std::ranges::count(kinds, name, &SupportKind::plat_mark) > 0) continue;
        // A kind unknown to the folder still gets an entry, with its name only; the empty vbd then
        // sorts it last.
        kinds.push_back(known.find(name) ? *known.find(name) : SupportKind{name});
    }
    sort_by(kinds, [](const SupportKind& kind) { return Key{kind.vbd.isEmpty(), kind.vbd}; });
    return kinds;
}

std::vector<Organisation> listed_organisations(const Context& context) {
    std::vector<Organisation> listed = Organisations(context.folder()).all();
    std::erase_if(listed, [](const Organisation& organisation) { return !organisation.listed(); });
    sort_by(listed, [&](const Organisation& each) {
        return context.OrgType() == OrganisationType::budgets ? Key{each.inn} : Key{rank(context, each), each.org_name};
    });
    return listed;
}

bool OrganisationFilter::passes(const Organisation& organisation) const {
    if (!is_of_kind(organisation, kind)) return false;
    if (text.isEmpty()) return true;
    if (by_consolidated_inn) return organisation.innsv.startsWith(text);
    // As typed: "Школа" finds the schools that are named so, not every name with "школа" in it.
    return organisation.inn.contains(text) || organisation.innsv.contains(text) || organisation.org_name.contains(text);
}

std::vector<Organisation> select_orgs(const Context& context, const std::vector<Organisation>& listed,
                                      const OrganisationChoice& choice) {
    std::vector<Organisation> chosen = listed;
    std::erase_if(chosen, [&](const Organisation& each) {
        if (!is_of_kind(each, choice.kind)) return true;
        // An explicit selection overrides the consolidation rules below, but not the kind checked
        // above.
        if (!choice.selected.empty()) return !choice.selected.contains(each.id);
        return !each.in_consolidation() || (context.is_consolidating(each.inn) && !choice.with_consolidating);
    });
    // Without a selection the names alone decide, so the ranks of the list no longer count.
    if (choice.selected.empty() && context.OrgType() != OrganisationType::budgets) {
        sort_by(chosen, [](const Organisation& each) { return Value(each.org_name); });
    }
    return chosen;
}

}  // namespace zelmina
