// "Расчет" of 0503125: from the postings, or for the consolidating organisation from the members' certificates.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f125/f125.h"
#include "reports/budget/f125/mutual_sums.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

constexpr FlagColumn kgr2{u"kgr2"};          // counterparties are named as the chapters' classifier names them
constexpr FlagColumn voc_grbs{u"voc_grbs"};  // a chief administrator leaves out the turnovers inside its chapter

const Columns settlement_key{inn125,   col::chet, col::k_name, kod_ppp,  okato, vidb,
                             col::kod, korrch,    inn1251,     kod_ppp1, okato1};

// The most detailed of the account's total lines that hold every settlement once.
RowTest finest_totals(ConstRow account) {
    const auto has = [&](int line) { return !grouping_of(account, line).empty(); };
    if (has(monetary_line) && has(non_monetary_line)) {
        return
            [](ConstRow row) { return is_total(row) && one_of(row[col::str_num], monetary_line, non_monetary_line); };
    }
    return [line = has(510) ? 510 : 500](ConstRow row) { return is_total(row) && row[col::str_num] == line; };
}

Table saved_by_members(const f_125& report) {
    const Context& context = report.context();
    std::vector<int> members = members_of(context, report.organisation(), {.same_kind = true});
    for (const Organisation& budget : Organisations(context.folder()).with_inn(context.KodB()))
        std::erase(members, budget.id);

    const bool by_totals = report.account()[kitog] && context.OrgType() != OrganisationType::budgets;
    Table rows = context.folder().read(report.form().param_str, {.organisations = members, .month = report.month()});
    rows = rows.filter(equals(f_chet, report.account_code()))
               .filter(by_totals ? finest_totals(report.account()) : is_detail)
               .filter(consolidated_settlements(report));
    rows.fill(col::calc_mark, false);
    rows.fill(col::str_num, report.account()[col::str_num]);
    for (const FlagColumn& box : {i110, i121, i168, i169}) rows.fill(box, false);
    rows.update(equals(col::chet, QString()), [&](Row row) { row[col::chet] = report.account_code(); });
    return rows;
}

QStringList lost_codes(const Table& all, const Table& kept) {
    const Lookup present(kept, {col::kod});
    QStringList codes;
    for (const QString& code : all.distinct({col::kod}).values(col::kod)) {
        if (!code.isEmpty() && !present.contains({code})) codes << code;
    }
    return codes;
}

// A longer code of the directory names one counterparty under a chapter, not the chapter.
void name_by_chapters(Table& rows, const YearFolder& folder) {
    const Lookup chapters(
        folder.read(u"ved_cl").filter([](ConstRow entry) { return entry[col::ved].trimmed().size() == 3; }),
        trimmed(col::ved));
    for (Row row : rows) {
        const auto chapter = chapters.find({row[kod_ppp]});
        if (!chapter) continue;
        for (const auto& [field, source] :
             {std::pair{col::k_name, col::ved_name}, {okato, okato}, {inn125, col::inn}}) {
            if (!is_blank((*chapter)[source])) row[field] = (*chapter)[source];
        }
    }
}

void take_reporting_codes(Table& rows, const Context& context, int month) {
    const Table found = nsi_kod(context, rows, {CodeKind::income, month, false});
    for (Row row : rows) {
        const QString reported = found[row.index()][col::kkod_ot];
        if (row[col::rasdel] == 1 && !reported.isEmpty())
            row[col::kod] = with_administrator(reported, row[col::kod].left(3));
    }
}

Table summed_settlements(const f_125& report, Table rows) {
    const Context& context = report.context();
    set_administrator(rows, col::kod, report.option(scheme_col::voc_adm) ? report.own_chapter() : u"000"_s);
    // A consolidation of budgets shows only what was settled with those outside it.
    if (context.OrgType() == OrganisationType::budgets) {
        rows.erase_if([&](ConstRow row) {
            return one_of(row[vidb].toInt(), 5, 10, 13) && slice(row[okato], 1, 5) == slice(context.okat(), 1, 5);
        });
    }
    if (report.account()[kgr2] && context.OrgType() >= OrganisationType::financial_body &&
        !one_of(report.account_code(), u"140120241", u"140110189")) {
        name_by_chapters(rows, context.folder());
    }
    if (serves_section(report.account()[col::rasdel], 1) && !report.option(scheme_col::voc_kodp)) {
        take_reporting_codes(rows, context, report.month());
    }
    return rows.sum_by(settlement_key).filter(is_settled);
}

// Settlements with other creditors come down to one balance for each pair of synthetic accounts.
Table netted(const Table& rows) {
    Table balances = rows.sum_by([](ConstRow row) { return Key{row[col::chet].left(6), row[korrch].left(6)}; });
    for (const TextColumn& column : {col::k_name, kod_ppp, okato, vidb}) balances.fill(column, QString());
    for (Row row : balances) {
        const Decimal balance = row[debit] - row[credit];
        row[debit] = std::max(balance, Decimal());
        row[credit] = std::max(-balance, Decimal());
    }
    return balances.filter(is_settled);
}

Table without_own_chapter(const f_125& report, Table rows) {
    if (report.account_code().contains(u"30406")) return netted(rows);
    const QString kppp = report.context().kppp();
    const auto is_own = [&](ConstRow row) {
        return row[kod_ppp] == kppp || (report.covers_every_kosgu() && row[col::kod].left(3) == kppp);
    };
    rows.update(is_own, [](Row row) { clear_amounts(row, {debit, credit}); });
    return rows;
}

}  // namespace

Calculation f_125::from_postings() {
    return zapot(context(), calculation_order());
}

// The members are those of the organisation's kind of support, without the budget's own organisations.
Calculation f_125::from_members() {
    Table saved = saved_by_members(*this);
    find_sections(saved);
    const Table kept = saved.filter(has_known_income_code(folder())).filter(is_settled);
    if (const QStringList lost = lost_codes(saved, kept); !lost.isEmpty()) {
        tell({"В отчет не попадут коды " + lost.join(", "), "Внимание!"});
    }
    if (kept.empty()) return nothing_to_consolidate();

    Table lines = summed_settlements(*this, kept);
    const std::vector<MutualSum> mutual = mutual_sums(*this);
    const auto is_inside = [&](ConstRow row) { return covers_every_kosgu() || row[kod_ppp] == context().kppp(); };
    for (const MutualSum& sum : mutual) apply_mutual_sum(lines, sum, is_inside);
    if (context().OrgType() <= OrganisationType::chief_administrator && option(voc_grbs))
        lines = without_own_chapter(*this, lines);

    if (mutual.empty()) {
        dialogs().notice("Выполнен расчёт консолидированной формы 0503125 для кода счёта " + account_code());
    } else {
        tell({"  Выполнен расчёт с учётом консолидированных отчётов \nпо счетам  формы 0503125."});
    }
    return Calculation::of(lines);
}

Calculation f_125::nothing_to_consolidate() {
    const QString no_data = "Нет данных для консолидации по коду счёта " + account_code();
    if (rows().empty()) {
        tell({no_data, "0503125"});
        return Calculation::failure();
    }
    if (dialogs().confirm({no_data + "\nУдалить отчет?", "0503125", Answer::no})) delete_click();
    return {};
}

}  // namespace zelmina::f125
