// "Расчет" of 0503725: from the postings of the turnover file, or for the consolidating organisation from the
// members' certificates of the same account.

#include "app/code_rules.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/institutions/f725/f725.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina::f725 {
namespace {

using namespace account_part;
using namespace post;

constexpr FlagColumn voc_name{u"voc_name"};  // a consolidation keeps the counterparties' names and subdivisions
constexpr FlagColumn voc_grbs{u"voc_grbs"};  // it nets the settlements with other creditors
constexpr TextColumn ras_korr{u"ras_korr"};  // only these correspondent accounts are consolidated

const Columns settlement_key{col::chet, col::k_name, kod_ppp, col::kod, korrch};

void forget_parties(Table& rows) {
    rows.fill(col::k_name, QString());
    rows.fill(kod_ppp, QString());
}

// What is left of a group on the side that is larger; nothing when both are equal.
void keep_balance(Row row) {
    const Decimal balance = row[debit] - row[credit];
    row[debit] = std::max(balance, Decimal());
    row[credit] = std::max(-balance, Decimal());
}

// The members are the organisations of the same kind of support, without the budget's own.
Table members_settlements(const b_725& report) {
    const Context& context = report.context();
    const ConstRow account = report.account();
    std::vector<int> members = members_of(context, report.organisation(), {.same_kind = true});
    for (const Organisation& budget : Organisations(context.folder()).with_inn(context.KodB()))
        std::erase(members, budget.id);

    const RowTest is_monetary = settlement_condition(context, report.scheme(), monetary_line);
    const QString correspondents = account[ras_korr].trimmed();
    return context.folder()
        .read(report.form().param_str, {.organisations = members, .month = report.month()})
        .filter([&](ConstRow row) {
            if (row[f_chet] != report.account_code() || !is_settled(row)) return false;
            if (account[pr_den1] && (!is_monetary(row) || row[korrch].isEmpty())) return false;
            return correspondents.isEmpty() || occurs(row[korrch], correspondents);
        });
}

void take_reporting_codes(Table& rows, const Context& context, int month) {
    const Table found = nsi_kod(context, rows, {CodeKind::income, month, false});
    for (Row row : rows) {
        const QString reported = found[row.index()][col::kkod_ot];
        if (!reported.isEmpty()) row[col::kod] = row[col::kod].left(3) + reported.mid(3);
    }
}

// The scheme's accounts, as the postings are matched with them: whole, or by the synthetic account.
struct SchemeAccounts {
    QStringList whole, synthetic;

    explicit SchemeAccounts(const Table& scheme) {
        for (ConstRow line : scheme.filter(is_detail)) {
            if (line[col::chet].isEmpty()) continue;
            whole << of_any_kind(line[col::chet]);
            if (kosgu(line[col::chet]) == u"000") synthetic << account_part::synthetic(line[col::chet]);
        }
    }
    bool touch(const QString& account) const {
        return !account.isEmpty() &&
               (whole.contains(of_any_kind(account)) || synthetic.contains(synthetic_of(account)));
    }
    static QString synthetic_of(const QString& account) { return account_part::synthetic(account); }
};

bool matches(const QString& side_account, const QString& own, bool every_kosgu) {
    return !side_account.isEmpty() &&
           (every_kosgu ? synthetic(side_account) == synthetic(own) : of_any_kind(side_account) == of_any_kind(own));
}

// A posting without an administrator gives "000", so that the code keeps its twenty places and its КОСГУ stays at
// characters 18 to 20, where the totals, the controls and the exchange look for it.
QString side_code(ConstRow posting, const PostingSide& side, int section) {
    const QString given = slice(posting[side.administrator], 1, 3);
    const QString administrator = is_blank(given) ? u"000"_s : given;
    if (section == 1) return (administrator + posting[side.income]).trimmed();
    if (section == 2) {
        return (administrator + slice(posting[side.section], 1, 4) + slice(posting[side.article], 1, 7) +
                slice(posting[side.kind], 1, 3) + slice(posting[side.kosgu], 1, 3))
            .trimmed();
    }
    return (administrator + posting[side.source]).trimmed();
}

}  // namespace

Calculation b_725::without_account() {
    tell({"Не определён код счёта", "0503725"});
    return Calculation::failure();
}

Calculation b_725::from_members() {
    if (account_code().isEmpty()) return without_account();
    const ConstRow account = this->account();
    Table rows = members_settlements(*this);
    if (rows.empty()) {
        tell({"Нет данных для консолидации по коду счёта " + account_code(), "0503725"});
        return Calculation::failure();
    }

    const QString administrator = option(scheme_col::voc_adm) ? own_administrator() : u"000"_s;
    set_administrator(rows, col::kod, administrator);
    if (!option(voc_name)) forget_parties(rows);

    const bool by_totals = account[kitog] && context().OrgType() != OrganisationType::budgets;
    rows = rows.filter(by_totals ? is_total : is_detail).sorted_by({col::str_num});
    rows.fill(col::calc_mark, false);
    rows.fill(col::org_id, org_id());
    rows.fill(col::month_n, month());
    rows.fill(f_chet, account_code());
    rows.fill(col::str_num, account[col::str_num]);
    rows = rows.sum_by(settlement_key, {debit, credit});

    if (account[col::rasdel] == 1 && !option(scheme_col::voc_kodp)) {
        take_reporting_codes(rows, context(), month());
        if (!option(voc_name)) forget_parties(rows);
        rows = rows.sum_by(settlement_key, {debit, credit});
    }
    if (option(voc_grbs) && account_code().contains(r30406)) {
        forget_parties(rows);
        rows = rows.sum_by(
            [](ConstRow row) {
                return Key{row[col::chet].left(6), row[korrch].left(6)};
            },
            {debit, credit});
        for (Row row : rows) keep_balance(row);
        rows.erase_if(std::not_fn(is_settled));
    }
    return Calculation::of(rows);
}

// Each posting that touches the account gives a row of its debit or of its credit, with the counterparty, the code
// of that side and the other side's account.
Calculation b_725::from_postings() {
    if (account_code().isEmpty()) return without_account();
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};

    const SchemeAccounts listed(scheme());
    const Postings postings = Postings::read(file, month()).filter({col::inn, prik, nd, nk}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn.trimmed() && usl33(posting) && is_turnover(posting) &&
               (listed.touch(posting[nd]) || listed.touch(posting[nk]));
    });
    if (postings.empty()) return {};

    const ConstRow account = this->account();
    const int section = account[col::rasdel];
    const SupportKinds kinds(folder());
    const SupportKind* kind = kinds.find(organisation().plat_mark);
    const QString admitted = kind ? kind->vbdi : vbd();
    Table found = rows().structure();
    const Table entries = postings.summed_by(accounts + administrators + income_codes + source_codes + expense_codes +
                                             Columns{st, st1, n_org});
    for (ConstRow posting : entries) {
        const bool is_closing = synthetic(posting[nd]) == r40103 || synthetic(posting[nk]) == r40103;
        for (const PostingSide& side : both_sides) {
            const QString own = posting[side.account], other = posting[side.opposite().account];
            if (!matches(own, account_code(), covers_every_kosgu()) || !admitted.contains(slice(own, 1, 1))) continue;
            const QString code = side_code(posting, side, section);
            const Decimal amount = is_closing || code.size() <= 3 ? Decimal() : posting[gsum];
            found.append({{col::org_id, org_id()},
                          {col::month_n, month()},
                          {col::str_num, account[col::str_num]},
                          {f_chet, account_code()},
                          {col::k_name, posting[n_org].trimmed()},
                          {col::chet, vbd() + own.mid(1)},
                          {col::kod, code},
                          {korrch, other.isEmpty() ? QString() : vbd() + other.mid(1)},
                          {side.is_debit() ? debit : credit, amount}});
        }
    }
    Table rows = found.sum_by({col::str_num, col::k_name, col::kod, korrch}, {debit, credit});
    rows.erase_if(std::not_fn(is_settled));

    // Settlements with other creditors come down to one balance for each counterparty, code and correspondent, the
    // codes taken as the form shows them.
    if (account_code().contains(r30406)) {
        rows = rows.sorted_by({col::k_name, col::kod, korrch, col::chet})
                   .sum_by(
                       [this](ConstRow row) {
                           return Key{row[col::k_name].trimmed(), shown_code(row[col::kod]).trimmed(),
                                      row[korrch].left(6)};
                       },
                       {debit, credit});
        for (Row row : rows) keep_balance(row);
        rows.erase_if(std::not_fn(is_settled));
    }
    Calculation calculation = Calculation::of(rows);
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

}  // namespace zelmina::f725
