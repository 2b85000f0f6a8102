/*
 * Settles what a reference check looks at and how its rows are read. situation_of gathers, from
 * the settings, the chosen organisation and the files present, the facts by which the checks
 * choose their forms; ReferenceScope holds the organisations and the month and turns them into the
 * Selection for a read. The free functions at the end choose the source of closing rows, find last
 * year's folder and bring debt codes to a comparable form.
 */
#include "control/references/reference_scope.h"

#include <algorithm>

#include <QHash>
#include <QSet>
#include <optional>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "calc/columns.h"
#include "storage/paths.h"

namespace zelmina {

bool ReferenceSituation::at_budget_level() const {
    return (type == OrganisationType::financial_body && budget_itself()) || type == OrganisationType::budgets;
}

bool ReferenceSituation::above_institutions() const {
    return type > OrganisationType::financial_body || (type == OrganisationType::financial_body && budget_kind == 1);
}

ReferenceSituation situation_of(const Context& context, QString kind, const Organisation* chosen,
                                bool consolidated_node) {
    ReferenceSituation situation{.kind = std::move(kind).trimmed(),
                                 .type = context.OrgType(),
                                 .budget_kind = context.settings.qmembase.vidbud_bas,
                                 .chosen_inn = chosen ? chosen->inn.trimmed() : QString(),
                                 .own_inn = context.inn(),
                                 .budget_code = context.KodB(),
                                 .consolidated_node = consolidated_node};
    const QString& folder = context.workplace.dfoxusf;
    // An empty INN has no file, and one that turnover_file refuses counts as having none rather
    // than stopping the whole check.
    const auto has_file = [&](const QString& inn) {
        try {
            return !inn.isEmpty() && file_exists(turnover_file(folder, inn));
        } catch (const Error&) {
            return false;  // an INN that names no file
        }
    };
    // With nobody chosen this is false even if the organisation's own file is there; with somebody
    // chosen either file is enough.
    situation.has_turnovers = chosen && (has_file(situation.chosen_inn) || has_file(situation.own_inn));
    situation.shown_month = context.ReportMonth();
    situation.reference_from_124 =
        read_if_present(context.folder(), u"templ487").first(FlagColumn(u"voc_124")).value_or(false);
    return situation;
}

ReferenceScope::ReferenceScope(std::vector<Organisation> organisations, int month)
    : organisations_(std::move(organisations)), month_(month) {}

std::vector<int> ReferenceScope::ids() const {
    std::vector<int> ids;
    for (const Organisation& organisation : organisations_) ids.push_back(organisation.id);
    return ids;
}

QString ReferenceScope::alone_name() const {
    return alone() ? organisations_.front().org_name.trimmed() : QString();
}

bool ReferenceScope::covers(int org_id) const {
    return std::ranges::any_of(organisations_, [&](const Organisation& one) { return one.id == org_id; });
}

QString ReferenceScope::name_of(int org_id) const {
    const auto found = std::ranges::find(organisations_, org_id, &Organisation::id);
    return found == organisations_.end() ? QString() : found->org_name.trimmed();
}

Selection ReferenceScope::rows(Columns columns) const {
    return {.columns = std::move(columns), .organisations = ids(), .month = month_};
}

ReferenceScope ReferenceScope::making_each_of(const YearFolder& folder,
                                              std::initializer_list<QStringView> tables) const {
    // A scope of one organisation or none is returned without looking at the tables, so a lone
    // organisation stays even with no rows.
    if (organisations_.size() < 2) return *this;
    QHash<int, QString> inn_of;
    for (const Organisation& one : organisations_) inn_of.insert(one.id, one.inn.trimmed());
    // Unset until the first table is read, since an empty set from the start would make every
    // intersection empty. Tables made by INNs A, B, C and by B, C leave B and C.
    std::optional<QSet<QString>> making_all;
    for (const QStringView table : tables) {
        QSet<QString> making;
        for (ConstRow row : read_if_present(folder, table, rows({col::org_id})))
            making.insert(inn_of.value(row[col::org_id]));
        if (making_all)
            making_all->intersect(making);
        else
            making_all = std::move(making);
    }
    std::vector<Organisation> kept;
    std::ranges::copy_if(organisations_, std::back_inserter(kept), [&](const Organisation& one) {
        // Matched by INN, not by id: two entries with one INN are kept together, even if each has
        // rows in a different table. With no tables given nobody is kept.
        return making_all && making_all->contains(one.inn.trimmed());
    });
    return {std::move(kept), month_};
}

Table closing_rows(const Context& context, const Selection& rows, QStringView imported, QStringView grouped,
                   const RowTest& counts) {
    const Table from_program = read_if_present(context.folder(), imported, rows);
    QSet<int> with_program;
    for (ConstRow row : from_program) {
        // One row that passes counts brings in all the organisation's imported rows, those that
        // fail it included; the other organisations are read from the grouped table. None is taken
        // from both, which would double its amounts.
        if (counts(row)) with_program.insert(row[col::org_id]);
    }
    Table result = from_program.filter([&](ConstRow row) { return with_program.contains(row[col::org_id]); });
    result.append(read_if_present(context.folder(), grouped, rows).filter([&](ConstRow row) {
        return !with_program.contains(row[col::org_id]);
    }));
    return result;
}

const YearFolder& last_years_folder(const Context& context, const QString& not_set, const QString& title) {
    // A path never entered gets the caller's message; one entered but leading to no folder gets
    // the general one below.
    if (context.settings.qmembase.puthpg_bas.trimmed().isEmpty()) throw Error(not_set, title);
    if (const YearFolder* folder = context.last_year()) return *folder;
    throw Error(u"В Сервисе неверно установлен путь к базе данных прошлого года"_s);
}

QString debt_code_as_compared(const QString& code, int section, bool keeps_administrator, int significant) {
    if (section < 1 || section > 3) return code;
    const QString administrator = keeps_administrator ? code.left(3) : u"000"_s;
    // With the administrator dropped and 4 significant characters, 00101020000000000244 becomes
    // 0000102 and thirteen zeros; a result longer than 20 is cut.
    return (administrator + code.mid(3, significant)).leftJustified(20, u'0', true);
}

}  // namespace zelmina
