/*
 * Settles at the start of a control run who takes part and which kind of budget is controlled,
 * then serves the run with cached tables and collects its findings. The constructor fills the
 * participants first, because the budget digits are chosen by the INN found along with them.
 * Tables are read on first use and kept under their lowercase names until they are forgotten.
 */
#include "control/run.h"

#include <set>

#include "base/error.h"
#include "storage/year_folder.h"

namespace zelmina {
void ControlTables::require(QStringView table) const {
    if (!folder_.has(table)) throw Error(QString("%1 нет таблицы %2.dbf.").arg(of_folder_, table));
}

// A std::map leaves references to its elements valid when others are inserted, so a table handed
// out earlier survives later reads.
const Table& ControlTables::saved(QStringView table) {
    const QString name = table.toString().toLower();
    if (const auto known = saved_.find(name); known != saved_.end()) return known->second;
    require(name);
    reads_.append(name);
    Table rows;
    if (months_.size() == 1) {
        const auto has_owner = [](ConstRow row) { return row[col::org_id] != 0; };
        rows = folder_.read(name, {.month = months_.front(), .where = has_owner, .tested = {col::org_id}});
    } else {
        const auto is_meant = [&](ConstRow row) {
            return row[col::org_id] != 0 && std::ranges::find(months_, row[col::month_n]) != months_.end();
        };
        rows = folder_.read(name, {.where = is_meant, .tested = {col::org_id, col::month_n}});
    }
    return saved_.emplace(name, std::move(rows)).first->second;
}

Table ControlTables::saved(QStringView table, const std::vector<int>& organisations) {
    const std::set<int> ids(organisations.begin(), organisations.end());
    return saved(table).filter([&](ConstRow row) { return ids.contains(row[col::org_id]); });
}

// Kept apart from the saved rows: the same name there holds a table already cut down by month and
// owner.
const Table& ControlTables::whole(QStringView table) {
    const QString name = table.toString().toLower();
    if (const auto known = whole_.find(name); known != whole_.end()) return known->second;
    require(name);
    reads_.append(name);
    return whole_.emplace(name, folder_.read(name)).first->second;
}

bool ControlTables::has(QStringView table) const {
    return folder_.has(table);
}

// The next request reads the table again and adds its name to the list of reads a second time.
void ControlTables::forget(QStringView table) {
    saved_.erase(table.toString().toLower());
    whole_.erase(table.toString().toLower());
}

ControlRun::ControlRun(const Context& context, ControlRequest asked, FindingSink& sink, Of subject)
    : context(context),
      subject(subject),
      request(std::move(asked)),
      month(context.ReportMonth()),
      directory(context.folder()),
      kinds(context.folder()),
      tables(context.folder(), month),
      sink_(sink) {
    if (request.shown_month == 0) request.shown_month = month;
    if (subject == Of::consolidated_report) {
        if (const Organisation* own = directory.find(context.KodB(), kinds.b_plat_mark())) {
            participants = {*own};
            strid = strid0 = {own->id};
        }
        // When the directory lacks the budget code's organisation, nobody is chosen and idmy is 0,
        // whatever the caller asked; innmy still gets the code.
        request.chosen = participants;
        request.idmy = strid.empty() ? 0 : strid.front();
        innmy = cur_inn = context.KodB();
        prvidbud = "3";
    } else if (subject == Of::budget_reports) {
        find_participants();
        prvidbud = budget_digits();
    }
}

// Matches by INN, not by id, so one chosen organisation brings in its namesakes by INN of both
// fitting kinds.
void ControlRun::find_participants() {
    std::set<QString> inns;
    for (const Organisation& chosen : request.chosen) {
        inns.insert(chosen.inn);
        if (request.idmy != 0 && chosen.id == request.idmy) innmy = chosen.inn;
    }
    // With nobody chosen the set is empty, and this too gives the nines.
    cur_inn = inns.size() == 1 ? *inns.begin() : u"9999999999"_s;

    const QString base = kinds.b_plat_mark(), temporary = kinds.plat_mark(Funding::temporary_disposal);
    for (const Organisation& one : directory.all()) {
        // The test for an empty temporary kind keeps organisations with a blank plat_mark from
        // matching it.
        const bool of_fitting_kind = one.plat_mark == base || (!temporary.isEmpty() && one.plat_mark == temporary);
        if (of_fitting_kind && inns.contains(one.inn)) participants.push_back(one);
    }
    // Sorting comes before the ids are collected, so both id lists follow the participants' order;
    // equal INNs keep the directory's order.
    std::ranges::stable_sort(participants, {}, &Organisation::inn);
    for (const Organisation& one : participants) {
        strid0.push_back(one.id);
        if (one.plat_mark == base) strid.push_back(one.id);
    }
}

// The first match wins. A consolidating organisation under a financial body gets "3" here, so "0"
// at the end is left to the other types.
QString ControlRun::budget_digits() const {
    const OrganisationType type = context.OrgType();
    const bool consolidates = !innmy.isEmpty() && context.is_consolidating(innmy);
    if (type == OrganisationType::budgets ||
        (type == OrganisationType::financial_body && (consolidates || is_of_another_budget())))
        return "3";
    if (type == OrganisationType::financial_body) {
        const Organisation* without_inn = directory.find(u"", kinds.b_plat_mark());
        const bool several = request.idmy == 0 && (!without_inn || without_inn->in_consolidation());
        const bool own = innmy.size() == 10 && !context.KodB().isEmpty() && innmy == context.inn();
        if (several || own) return "12";
    }
    return consolidates ? "0" : "1";
}

bool ControlRun::is_of_another_budget() const {
    return context.is_another_budget(innmy);
}

bool ControlRun::kv_inc(QStringView form) {
    if (!tables.has(u"klassot")) return false;
    // The form's digits are characters 5 to 7: "0503128" gives "128".
    const auto is_form = [&](ConstRow row) { return slice(row[TextColumn(u"form_num")], 5, 3) == form; };
    return tables.whole(u"klassot").first(FlagColumn(u"kv_inc"), is_form).value_or(false);
}

bool ControlRun::is_due(QStringView form) {
    // Only a quarterly run needs klassot; half-yearly and annual runs are due without reading it.
    return !is(ControlPeriod::monthly) && (!is(ControlPeriod::quarterly) || kv_inc(form));
}

bool ControlRun::report(Finding finding) {
    // Stored before the sink is asked, so the finding that stops the checks is kept as well.
    findings_.push_back(std::move(finding));
    return sink_.report(findings_.back());
}

}  // namespace zelmina
