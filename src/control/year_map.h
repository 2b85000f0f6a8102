#pragma once

// The organisations of a control run in both years. Whatever kind of support a row was saved under, and in whichever
// year, it counts for the organisation of the base kind that has its INN this year.
//
//     YearMap map(run.directory, run.request.chosen, {base, {own_income, temporary}});
//     map.match(last_years_directory);
//     map.attribute(operands, YearMap::Year::last);

#include <QHash>
#include <deque>

#include "app/organisations.h"

namespace zelmina {

struct Operand;

class YearMap {
public:
    // The kinds that take part: the base kind, and those whose rows count for it.
    struct Kinds {
        QString base;
        QStringList others = {};
        // Of several chosen organisations, only these of the others take part.
        QStringList others_of_several = {};
        // Where this year's directory has no organisation of the base kind for a chosen INN, the INN's first chosen
        // organisation is its base organisation; otherwise such an INN counts for nobody.
        bool chosen_stands_for_base = false;
    };

    // One chosen organisation of the base kind, alone or with its own INN's other kinds, brings its INN's
    // organisations of every other kind; several bring the base organisations of their INNs and those of
    // `others_of_several`. A chosen organisation of another kind stands for the base organisation of its INN, and
    // is one itself where `chosen_stands_for_base` lets it.
    YearMap(const Organisations& directory, const std::vector<Organisation>& chosen, const Kinds& kinds);

    // This year's, in the order of INNs, the base organisation first within one.
    const std::vector<Organisation>& members() const { return members_; }
    // The ids of the base organisations, and those of all the members.
    const std::vector<int>& base_ids() const { return base_ids_; }
    const std::vector<int>& member_ids() const { return member_ids_; }
    bool is_of_base_kind(const Organisation& one) const { return one.plat_mark.trimmed() == kinds_.base.trimmed(); }

    // The base organisation for whom this year's organisation counts; null when it is outside the run, or when its
    // INN has no organisation of the base kind.
    const Organisation* base_of(int id) const;

    // Finds last year's organisations by INN and kind; last year's of the base kind counts for this year's base
    // organisation of its INN, whatever kind stands for it. Those without a counterpart in the run are left out, and
    // so are all of an INN that had no organisation of the base kind last year: it brings this year's figures only.
    void match(const Organisations& last_year);
    // This year's id of last year's organisation; 0 when there is none.
    int this_years(int last_year_id) const { return this_years_.value(last_year_id); }
    // Last year's organisations that have a counterpart, in the order of the directory.
    const std::vector<const Organisation*>& last_years() const { return last_years_; }

    enum class Year { this_one, last };
    // Puts each operand under its base organisation, which it shows, and drops those that count for nobody. The
    // operands of one formula row that one organisation gets from its several kinds are added into one.
    void attribute(std::deque<Operand>& operands, Year year) const;

private:
    Kinds kinds_;
    std::vector<Organisation> members_;
    std::vector<int> base_ids_, member_ids_;
    QHash<int, int> base_;             // this year's id -> the index of its base organisation in `members_`
    QHash<QString, int> base_by_inn_;  // trimmed INN -> this year's id of its base organisation
    QHash<int, int> this_years_;       // last year's id -> this year's
    std::vector<const Organisation*> last_years_;
};

}  // namespace zelmina
