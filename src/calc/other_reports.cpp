/*
 * Gathers the saved rows that a report is built from. consolidates() decides by INN whether an
 * organisation sums others, members_of() picks the ids that count, and rows_of_members() reads
 * their rows and restamps them as the head's, leaving the summing to its caller. Neither of the
 * last two acts on the rule's `once_per_institution`: a caller narrows the list with the function
 * of that name and passes it to the overload that takes members. Last year's rows are matched by
 * INN and kind of support, then restamped likewise.
 */
#include "calc/other_reports.h"

#include <algorithm>
#include <map>

#include <QSet>

#include "app/context.h"
#include "app/organisation_types.h"
#include "calc/columns.h"
#include "storage/year_folder.h"

namespace zelmina {
bool MemberRule::leaves_out(const Organisation& member) const {
    if (left_out == LeftOut::any_krn) return !member.krn.isEmpty();
    return left_out == LeftOut::krn_zero && !member.in_consolidation();
}

bool consolidates(const Context& context, const Organisation& organisation, Consolidator who) {
    using enum Consolidator;
    const QString inn = organisation.inn.trimmed();
    // An organisation without an INN matches nothing, even where the context's code is blank too
    // and the texts would be equal.
    const auto holds = [&](const QString& code) { return !inn.isEmpty() && inn == code.trimmed(); };
    switch (who) {
        case administrator_code: return holds(context.kppp());
        case budget_code: return holds(context.KodB());
        case either_code: return holds(context.kppp()) || holds(context.KodB());
        case either:
        case chief_administrator:
        case budget: break;
    }
    const bool is_budget = context.OrgType() >= OrganisationType::financial_body;
    // For `budget` the type must be a financial body or above; for `chief_administrator` the right
    // side is false, so the type must be below that. `either` skips the test.
    return context.is_consolidating(organisation.inn) && (who == either || is_budget == (who == budget));
}

std::vector<int> members_of(const Context& context, const Organisation& head, const MemberRule& rule) {
    // Returns before the directory is read, so the rule's other conditions do not apply to the
    // head here.
    if (rule.itself) return {head.id};
    std::vector<int> members;
    const QString budget = rule.budget_kind ? SupportKinds(context.folder()).b_plat_mark().trimmed() : QString();
    for (const Organisation& member : Organisations(context.folder()).all()) {
        // `head_too` only lifts the exclusion by id: the head still has to pass leaves_out() and
        // every test below.
        if ((member.id == head.id && !rule.head_too) || rule.leaves_out(member)) continue;
        if (rule.with_level && member.sv_id == 0) continue;
        if (rule.same_kind && member.plat_mark != head.plat_mark) continue;
        if (rule.budget_kind && member.plat_mark.trimmed() != budget) continue;
        if (rule.listed_only && !member.listed()) continue;
        members.push_back(member.id);
    }
    return members;
}

std::vector<int> once_per_institution(const Context& context, const std::vector<int>& members,
                                      const QStringList& tables, int month) {
    QSet<int> holding;
    for (const QString& table : tables) {
        if (!context.folder().has(table)) continue;
        for (ConstRow row :
             context.folder().read(table, {.columns = {col::org_id}, .organisations = members, .month = month}))
            holding.insert(row[col::org_id]);
    }
    const QString assignment = SupportKinds(context.folder()).plat_mark(Funding::state_assignment).trimmed();
    std::map<QString, const Organisation*> chosen;  // by INN
    // `chosen` points at organisations of this directory, so it has to outlive the last loop.
    const Organisations directory(context.folder(), members);
    for (const Organisation& one : directory.all()) {
        if (!holding.contains(one.id)) continue;
        // A new INN starts as null and takes its first holding row. A later row replaces it only
        // if it is the state assignment and the taken one is not, so of two assignment rows the
        // first stays.
        const Organisation*& taken = chosen[one.inn.trimmed()];
        if (!taken || (one.plat_mark.trimmed() == assignment && taken->plat_mark.trimmed() != assignment)) taken = &one;
    }
    std::vector<int> once;
    // Walking `members` rather than the map keeps the caller's order instead of that of the INNs.
    for (const int id : members) {
        if (std::ranges::any_of(chosen, [&](const auto& inn_and_one) { return inn_and_one.second->id == id; }))
            once.push_back(id);
    }
    return once;
}

Table rows_of_members(const Context& context, QStringView table, const Organisation& head, int month,
                      const MemberRule& rule, const RowTest& where, const LevelMap& by_level) {
    return rows_of_members(context, table, head, month, members_of(context, head, rule), rule, where, by_level);
}

Table rows_of_members(const Context& context, QStringView table, const Organisation& head, int month,
                      const std::vector<int>& members, const MemberRule& rule, const RowTest& where,
                      const LevelMap& by_level) {
    // `where` sees the rows as saved, with the member's own id and month.
    Table rows = context.folder().read(
        table,
        {.organisations = members, .month = rule.of_report_month ? context.ReportMonth() : month, .where = where});
    if (!by_level.empty()) {
        std::map<int, BudgetLevel> levels;
        for (const Organisation& member : Organisations(context.folder(), members).all())
            levels[member.id] = level_of_code(member.innsv);
        rows = place_by_level(
            rows, [&](ConstRow row) { return levels[row[col::org_id]]; }, by_level);
    }
    // Must follow the placing by level, which finds each row's level by the member's id that this
    // overwrites.
    rows.fill(col::org_id, head.id);
    rows.fill(col::month_n, month);
    return rows;
}

std::optional<Table> last_year_rows(const Context& context, QStringView table, const Organisation& organisation,
                                    int month) {
    const YearFolder* folder = context.last_year();
    // rows_in_folder() does not check for the table itself, so it is checked here.
    if (!folder || !folder->has(table)) return std::nullopt;
    return rows_in_folder(*folder, table, organisation, month);
}

std::optional<Table> rows_in_folder(const YearFolder& folder, QStringView table, const Organisation& organisation,
                                    int month) {
    const Organisations directory(folder);
    const Organisation* then = directory.find(organisation.inn, organisation.plat_mark);
    // An organisation that is found but has no rows gives an empty table, not nullopt.
    if (!then) return std::nullopt;

    Table rows = folder.read(table, {.organisations = {{then->id}}, .month = month});
    rows.fill(col::org_id, organisation.id);
    return rows;
}

}  // namespace zelmina
