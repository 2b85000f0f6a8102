/*
 * Works out which organisations take part and gathers their figures under one organisation for
 * each INN. The constructor expands the chosen organisations into members, the one of the base
 * kind and those of other kinds, and notes the base of each where there is one. match then ties
 * last year's organisations to these members, and attribute moves the operands to the base
 * organisations and adds up those that fall on the same place. match has to run before last year's
 * operands are attributed, because it supplies their counterparts.
 */
#include "control/year_map.h"

#include <QSet>
#include <set>

#include "control/operands/block.h"

namespace zelmina {
namespace {

// Where the figures of one formula row, organisation and constant are added up.
struct OperandPlace {
    // Compared by address: two formula rows with equal content are still different places.
    const FormulaRow* formula;
    int org_id, constant;

    bool operator==(const OperandPlace&) const = default;
};

// Takes in the same three fields as the comparison, as QHash needs equal keys to have equal
// hashes.
std::size_t qHash(const OperandPlace& place, std::size_t seed) {
    return qHashMulti(seed, place.formula, place.org_id, place.constant);
}

}  // namespace

YearMap::YearMap(const Organisations& directory, const std::vector<Organisation>& chosen, const Kinds& kinds)
    : kinds_(kinds) {
    const auto is_base_kind = [&](const Organisation& one) { return one.plat_mark.trimmed() == kinds.base.trimmed(); };
    const long bases_chosen = std::ranges::count_if(chosen, is_base_kind);
    // The organisation's own row chosen beside those of its other kinds is still one organisation.
    const auto base_chosen = std::ranges::find_if(chosen, is_base_kind);
    // With no base kind among the chosen, `base_chosen` is the end iterator; the count is tested
    // first so that it is not dereferenced then.
    const bool alone = bases_chosen == 1 && std::ranges::all_of(chosen, [&](const Organisation& one) {
                           return one.inn.trimmed() == base_chosen->inn.trimmed();
                       });
    const QStringList& others = alone ? kinds.others : kinds.others_of_several;

    QHash<std::pair<QString, QString>, const Organisation*> by_inn_and_kind;
    for (const Organisation& one : directory.all()) {
        const std::pair key(one.inn.trimmed(), one.plat_mark.trimmed());
        // Of several organisations with the same INN and kind, the first in the directory is kept.
        if (!by_inn_and_kind.contains(key)) by_inn_and_kind.insert(key, &one);
    }
    // The set gives every INN once and in sorted order, so the order of the members does not
    // depend on the order of choosing.
    std::set<QString> inns;
    for (const Organisation& one : chosen) inns.insert(one.inn.trimmed());
    QSet<int> added;
    const auto add = [&](const Organisation* found) {
        if (found && !added.contains(found->id)) {
            added.insert(found->id);
            members_.push_back(*found);
        }
    };
    const auto of_inn = [&](const QString& inn, const QString& kind) {
        return by_inn_and_kind.value({inn, kind.trimmed()});
    };
    const auto first_chosen = [&](const QString& inn) -> const Organisation* {
        const auto one = std::ranges::find_if(chosen, [&](const Organisation& it) { return it.inn.trimmed() == inn; });
        if (one == chosen.end()) return nullptr;
        const Organisation* listed = directory.find(one->id);
        // The directory's row is preferred to the chosen one. Either pointer is good enough here,
        // since `add` copies what it points to.
        return listed ? listed : &*one;
    };
    for (const QString& inn : inns) {
        const Organisation* base = of_inn(inn, kinds.base);
        if (!base && kinds.chosen_stands_for_base) base = first_chosen(inn);
        if (base) {
            add(base);
            base_by_inn_.insert(inn, base->id);
        }
        // These are added even when the INN has no base; such members have no entry in `base_`,
        // and base_of gives null for them.
        for (const QString& kind : others) add(of_inn(inn, kind));
    }

    QHash<QString, int> bases;
    for (int place = 0; place < int(members_.size()); ++place) {
        const Organisation& one = members_[place];
        if (base_by_inn_.value(one.inn.trimmed()) == one.id) bases.insert(one.inn.trimmed(), place);
    }
    // Say an INN has members 5, its base, and 8, at places 0 and 1: `base_` leads both ids to
    // place 0, `member_ids_` gets 5 and 8, and `base_ids_` gets 5.
    for (const Organisation& one : members_) {
        const auto base = bases.find(one.inn.trimmed());
        if (base != bases.end()) base_.insert(one.id, *base);
        member_ids_.push_back(one.id);
        if (base != bases.end() && members_[*base].id == one.id) base_ids_.push_back(one.id);
    }
}

const Organisation* YearMap::base_of(int id) const {
    const auto place = base_.find(id);
    return place == base_.end() ? nullptr : &members_[*place];
}

void YearMap::match(const Organisations& last_year) {
    QHash<std::pair<QString, QString>, int> by_inn_and_kind;
    for (const Organisation& one : members_)
        by_inn_and_kind.insert({one.inn.trimmed(), one.plat_mark.trimmed()}, one.id);
    // An INN takes part in last year's figures only where it had an organisation of the base kind then, which
    // its other kinds count for.
    QSet<QString> with_base;
    for (const Organisation& one : last_year.all()) {
        if (is_of_base_kind(one)) with_base.insert(one.inn.trimmed());
    }
    this_years_.clear();
    last_years_.clear();
    for (const Organisation& one : last_year.all()) {
        int counterpart = by_inn_and_kind.value({one.inn.trimmed(), one.plat_mark.trimmed()});
        if (is_of_base_kind(one)) counterpart = base_by_inn_.value(one.inn.trimmed(), counterpart);
        if (counterpart == 0 || !with_base.contains(one.inn.trimmed())) continue;
        this_years_.insert(one.id, counterpart);
        // Pointers into `last_year` are kept, so it must outlive their use.
        last_years_.push_back(&one);
    }
}

void YearMap::attribute(std::deque<Operand>& operands, Year year) const {
    for (Operand& operand : operands) {
        const int id = year == Year::last ? this_years(operand.holder->id) : operand.holder->id;
        const Organisation* base = base_of(id);
        operand.org_id = base ? base->id : 0;
        if (base) operand.holder = base;
    }
    // An operand whose organisation has no counterpart or no base got 0 above and drops out here,
    // before it can be merged.
    std::erase_if(operands, [](const Operand& operand) { return operand.org_id == 0; });

    // The figures of one line that an organisation's kinds hold are one operand: a relation compares them all.
    QHash<OperandPlace, std::size_t> places;
    places.reserve(qsizetype(operands.size()));
    std::deque<Operand> merged;
    for (Operand& operand : operands) {
        const OperandPlace key{operand.formula, operand.org_id, operand.constant};
        const auto place = places.constFind(key);
        if (place == places.cend()) {
            places.insert(key, merged.size());
            merged.push_back(std::move(operand));
            continue;
        }
        Operand& into = merged[*place];
        // A figure of 100 at the base and 40 at another kind become one operand of 140, at the
        // place where the first of them stood.
        into.value += operand.value;
        // A failed condition prevails over any other and stays, whatever the order of the
        // operands; having no condition gives way to whatever the next operand brings.
        if (operand.condition == Operand::Condition::fails || into.condition == Operand::Condition::none) {
            into.condition = operand.condition;
        }
    }
    operands = std::move(merged);
}

}  // namespace zelmina
