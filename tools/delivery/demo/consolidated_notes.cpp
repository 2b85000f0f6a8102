#include "delivery/demo/consolidated_notes.h"

#include <algorithm>
#include <vector>

#include "delivery/demo/balance_changes.h"
#include "delivery/demo/budget_balances.h"
#include "delivery/demo/debt.h"
#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr int december = 12;

using Cells = std::initializer_list<std::pair<const char16_t*, Value>>;

Row save(Table& table, int org_id, Cells cells) {
    const Row row = table.append();
    row.set(col::org_id, org_id);
    row.set(col::month_n, december);
    row.set(col::str_num, 1);
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
    return row;
}

const Settlement& rural = settlements[0];
const Settlement& urban = settlements[1];

// Who stands for the district. The financial body's folder has the administration, which spends and hands on the
// district's property, and the financial body, which lends; the folder that sums the budgets of the territory has
// the district's budget for both.
struct District {
    int spender, lender;
};

// Each budget's holdings, as its balance has them; the district's stand under whoever stands for it.
struct Holder {
    int org_id;
    Holdings holdings;
};
std::vector<Holder> holders(const District& district) {
    return {{district.spender, holdings_of(budget_id)},
            {rural.id, holdings_of(rural.id)},
            {urban.id, holdings_of(urban.id)}};
}

// The administration hands the rural settlement a building, a transfer in kind: its disposal there is the
// settlement's receipt. Each line carries its code from the scheme, by which the relations of the form read it.
void assets(Table& g_268, const Table& scheme, const District& district) {
    const auto code_of = [&](int number) {
        return scheme
            .find([&](ConstRow line) {
                return line[col::rasdel] == 1 && line[IntColumn(u"prasd")] == 1 && line[col::str_num] == number;
            })
            .value()[TextColumn(u"str_voc")]
            .trimmed();
    };
    for (const auto& [org_id, holdings] : holders(district)) {
        const auto line = [&](int number, qint64 start, qint64 in, qint64 out, bool total = false) {
            save(g_268, org_id,
                 {{u"rasdel", 1},
                  {u"prasd", 1},
                  {u"str_num", number},
                  {u"str_voc", code_of(number)},
                  {u"c4", start},
                  {u"c5", in},
                  {u"c8", out},
                  {u"c11", start + in - out},
                  {u"calc_mark", total}});
        };
        AssetLine all{10, 0, 0, 0};
        for (const AssetLine& asset : holdings.assets) {
            line(asset.line, asset.opening, asset.received, asset.disposed);
            all.opening += asset.opening;
            all.received += asset.received;
            all.disposed += asset.disposed;
        }
        line(all.line, all.opening, all.received, all.disposed, true);
    }
}

// What a member owes and is owed at the start of the year it declared at the end of the last one: last December
// closes with this year's opening debts. A debt ends where it started and moved: the budgets offset these balances
// between themselves, not by money, so that no cash flow of theirs carries them. Each debt stands under the code that
// it was booked under, as the settlements of 0503125 declare them.
void debts(Table& g_169, const District& district, bool of_last_year = false) {
    for (const auto& [org_id, holdings] : holders(district)) {
        for (const DebtLine& debt : holdings.debts) {
            if (of_last_year && debt.opening == 0) continue;
            const qint64 opening = of_last_year ? 0 : debt.opening,
                         closing = of_last_year ? debt.opening : debt.closing;
            const qint64 increase = std::max<qint64>(closing - opening, 0),
                         decrease = std::max<qint64>(opening - closing, 0);
            save(g_169, org_id,
                 {{u"dk", debt.side.toString()},
                  {u"rasdeln", 1},
                  {u"rasdell", debt.account.startsWith(u"12") ? 1 : 2},  // incomes' receivables, expenses' payables
                  {u"kod", debt.account.toString()},
                  {u"kodbk", debt.code},
                  {u"c2", opening},
                  {u"c6", increase},
                  {u"c55", increase},
                  {u"c8", decrease},
                  {u"c77", decrease},
                  {u"c9", closing},
                  {u"c11", of_last_year ? 0 : debt.overdue}});
        }
    }
}

// Part 2 of 0503169: each overdue debt of part 1 with its debtor or creditor, when it arose and fell due, and why.
void overdue_debts(Table& g2_169, const District& district, int year) {
    // A month as the form keeps it, MMYYYY, which it shows as MM.YYYY.
    const auto month_of = [](int month, int year) { return u"%1%2"_s.arg(month, 2, 10, QChar(u'0')).arg(year); };
    for (const auto& [org_id, holdings] : holders(district)) {
        for (const DebtLine& debt : holdings.debts) {
            if (debt.overdue == 0 || !debt.debtor) continue;
            const Debtor& debtor = *debt.debtor;
            save(g2_169, org_id,
                 {{u"dk", debt.side.toString()},
                  {u"rasdeln", 2},
                  {u"rasdel", 0},
                  {u"rasdell", debt.account.startsWith(u"12") ? 1 : 2},
                  {u"kod", debt.account.toString()},
                  {u"kodbk", debt.code},
                  {u"c2", debt.overdue},
                  {u"c3", month_of(debtor.arose, year - 1)},
                  {u"c4", month_of(debtor.due, year)},
                  {u"c5", debtor.inn.toString()},
                  {u"c6", debtor.name.toString()},
                  {u"c7", debtor.reason.toString()},
                  {u"c8", debtor.explanation.toString()}});
        }
    }
}

District district_of(Role role) {
    return role == Role::budgets ? District{budget_id, budget_id} : District{administration.id, financial_body.id};
}

// Each side declares the other as its counterparty, with the code under which it booked the settlement.
struct Party {
    QString name, inn, chapter, territory, element;
};

const Party district_party{budget.full_name.toString(), financial_body.inn.toString(),
                           financial_body.chapter.toString(), oktmo.toString(), u"05"_s};

Party party_of(const Settlement& settlement, const QString& element) {
    return Party{settlement.name.toString(), settlement.inn.toString(), settlement.chapter.toString(),
                 settlement.oktmo.toString(), element};
}

// A settlement of a member's certificate with another budget: a turnover against `correspondent`, or without it the
// balance of the account.
void declare(Table& m_125, int org_id, const QString& account, const QString& correspondent, const Party& party,
             const QString& code, qint64 debit, qint64 credit) {
    save(m_125, org_id,
         {{u"f_chet", account},
          {u"chet", account},
          {u"korrch", correspondent},
          {u"k_name", party.name},
          {u"inn125", party.inn},
          {u"kod_ppp", party.chapter},
          {u"okato", party.territory},
          {u"vidb", party.element},
          {u"kod", code},
          {u"c6", debit},
          {u"c7", credit}});
}

// Who handed the building on, as the rural settlement names it: the district's budget, or where the administration
// reports on its own, the administration.
Party giver_of_building(const District& district) {
    if (district.spender == budget_id) return district_party;
    return Party{administration.full_name.toString(), administration.inn.toString(), chapter.toString(),
                 oktmo.toString(), u"05"_s};
}

void settlements_within(Table& m_125, const District& district) {
    declare(m_125, district.spender, u"140120251"_s, u"110112410"_s, party_of(rural, u"10"_s),
            u"90101130000000000540"_s, building_handed, 0);
    declare(m_125, rural.id, u"140110151"_s, u"110112310"_s, giver_of_building(district), u"92120249999100000150"_s, 0,
            building_handed);
}

// Whether the folder is the one that sums the budgets of the territory. The financial body's folder holds the
// settlements' budgets beside the district's, which its `krn` "0" keeps out of the district's forms; but the
// district's 0503171 and 0503172 sum every budget of the folder whatever its `krn`, so the settlements hand their
// investments and their debt to the folder of the territory alone, which sums the district's with theirs.
bool sums_budgets(const District& district) {
    return district.spender == budget_id;
}

void investments(Table& g_171, const District& district) {
    for (const auto& [org_id, holdings] : holders(district)) {
        if (org_id != district.spender && !sums_budgets(district)) continue;
        for (const Investment& investment : holdings.investments) {
            save(g_171, org_id,
                 {{u"rasdel", 3},
                  {u"chet", investment.account.toString()},
                  {u"kod", investment.code},
                  {u"c2", investment.amount},
                  {u"c3", u"Акции и иные формы участия в капитале"_s},
                  {u"c4", u"02"_s}});
        }
    }
}

// The changes of the balance, each under the level of its budget. In the financial body's folder the administration's
// come in its package, with the chapter's own restatements. A budget explains its changes under reason 01 in its table
// of reasons, one entry for the group of accounts of each line, and each side's total, as «Расчет» makes them.
void balance_changes(Table& g_173, Table& g2_173, const District& district) {
    const bool of_district = sums_budgets(district);
    struct Change {
        int org_id;
        qint64 amount;
        const char16_t* reason;  // the column of part 1
        QStringView chapter, element, oktmo;
    };
    std::vector<Change> changes{{rural.id, -8'000, u"c6"},
                                {urban.id, 2'000, u"c4", urban.chapter, urban.budget_kind, urban.oktmo}};
    if (of_district) changes.insert(changes.begin(), {district.spender, 15'000, u"c4", chapter, u"05", oktmo});
    // The fixed assets and with them the result of the years before, as the balances restate them.
    for (const auto& [side, number, group] :
         {ChangedLine{assets_side, 10, u"010100000"}, ChangedLine{liabilities_side, 570, u"040100000"}}) {
        for (const Change& change : changes) {
            save(g_173, change.org_id,
                 {{u"rasdel", side.section},
                  {u"str_num", number},
                  {u"c3", change.amount},
                  {change.reason, change.amount}});
            if (QStringView(change.reason) != u"c4") continue;
            explain(g2_173, {change.org_id, side, number, group, change.amount, change.chapter, change.element,
                             change.oktmo, u"Исправление ошибок прошлых лет"});
        }
    }
}

// The budget credit that the financial body lent the urban settlement last year, as the lender and, where the budgets
// of the territory are summed, the borrower report it; none of it is due yet.
void debt(Table& g_172, Table& g3_172, int year, const District& district) {
    const qint64 lent = credit_lent / 100, owed = lent;
    // Each side's code as its calculation keeps it, up to the group (the scheme's 14 characters after the chapter).
    const QString lent_under = u"99201060502050000000"_s, borrowed_under = u"92201030100130000000"_s;
    // Each side lists the debt under the code of its document, by which its sections are compared.
    save(g_172, district.lender,
         {{u"rasdeln", 1},
          {u"rasdel", 3},
          {u"chet", u"120711000"_s},
          {u"kod", lent_under},
          {u"c2", lent},
          {u"c3", owed}});
    if (sums_budgets(district)) {
        save(g_172, urban.id,
             {{u"rasdeln", 2},
              {u"rasdel", 3},
              {u"chet", u"130111000"_s},
              {u"kod", borrowed_under},
              {u"c2", lent},
              {u"c3", owed}});
    }
    // The kind of the instrument as the classifier of 0503172 names it, for the lender and for the borrower; the
    // party's code where the directory has it.
    const auto document = [&](int org_id, int section, const QString& account, const QString& code, QStringView party,
                              QStringView party_code, const QString& kind) {
        const Row row = save(g3_172, org_id,
                             {{u"rasdeln", 3},
                              {u"rasdel", section},
                              {u"chet", account},
                              {u"kod", code},
                              {u"c2", kind},
                              {u"c3", u"12"_s},
                              {u"c4", QDate(year - 1, 4, 14)},
                              {u"c5", lent},
                              {u"c6", owed},
                              {u"c7", QDate(year + 1, 12, 1)},
                              {u"c9", party.toString()}});
        if (!party_code.isEmpty()) row.set(ColumnName(u"c8"), party_code.toString());
    };
    document(district.lender, 2, u"120711000"_s, lent_under, urban.administration, urban.inn,
             u"Бюджетные кредиты, предоставленные другим бюджетам бюджетной системы Российской Федерации"_s);
    // The lender's sections with the totals that its save gives them.
    save(g_172, district.lender,
         {{u"rasdeln", 1}, {u"rasdel", 9}, {u"chet", u"Всего"_s}, {u"c2", lent}, {u"c3", owed}, {u"calc_mark", true}});
    for (const auto& [section, account] : {std::pair{2, u"120711000"_s}, std::pair{9, u"Всего"_s}}) {
        save(g3_172, district.lender,
             {{u"rasdeln", 3},
              {u"rasdel", section},
              {u"chet", account},
              {u"c5", lent},
              {u"c6", owed},
              {u"calc_mark", true}});
    }
    if (!sums_budgets(district)) return;
    document(urban.id, 3, u"130111000"_s, borrowed_under, financial_body.full_name, u"",
             u"Бюджетные кредиты, привлеченные от других бюджетов бюджетной системы Российской Федерации"_s);
}

void subordinates(Table& g_161, const District& district) {
    const auto line = [&](int org_id, int number, int start, int end, bool total = false) {
        save(g_161, org_id, {{u"str_num", number}, {u"c3", start}, {u"c4", end}, {u"calc_mark", total}});
    };
    line(district.spender, 12, 3, 3);
    line(district.spender, 20, 1, 1);
    line(district.spender, 30, 1, 1);
    line(rural.id, 12, 1, 1);
    line(urban.id, 12, 2, 2);
    line(urban.id, 20, 1, 2);
}

void dividends(Table& g_174, const District& district) {
    save(g_174, urban.id,
         {{u"rasdel", 1},
          {u"str_num", 11},
          {u"okopf", u"65243"_s},
          {u"kod", u"92211107015130000120"_s},
          {u"c6", 60'000},
          {u"c7", 55'000},
          {u"c8", 5'000}});
    save(g_174, district.spender,
         {{u"rasdel", 2},
          {u"str_num", 21},
          {u"okopf", u"12267"_s},
          {u"kod", u"90111101050050000120"_s},
          {u"c6", 90'000},
          {u"c7", 90'000}});
}

}  // namespace

void add_members_notes(YearContent& content, Role role, int year) {
    if (role != Role::financial_body && role != Role::budgets) return;
    const District district = district_of(role);
    assets(content[u"g_268"], content[u"templ268"], district);
    debts(content[u"g_169"], district);
    overdue_debts(content[u"g2_169"], district, year);
    settlements_within(content[u"m_125"], district);
    investments(content[u"g_171"], district);
    balance_changes(content[u"g_173"], content[u"g2_173"], district);
    debt(content[u"g_172"], content[u"g3_172"], year, district);
    subordinates(content[u"g_161"], district);
    dividends(content[u"g_174"], district);
}

void add_members_last_december(YearContent& content, Role role) {
    if (role != Role::financial_body && role != Role::budgets) return;
    debts(content[u"g_169"], district_of(role), true);
}

void add_territory_credit(YearContent& content, Role role) {
    if (role != Role::financial_body && role != Role::budgets) return;
    const qint64 lent = credit_lent / 100;
    const auto add = [&](int org_id, int line, qint64 amount) {
        Table& balances = content[u"k_120"];
        auto row = balances.find([&](ConstRow r) { return r[col::org_id] == org_id && r[col::str_num] == line; });
        if (!row) {
            row = balances.append({{col::org_id, org_id}, {col::month_n, december}, {col::str_num, line}});
        }
        for (const int column : {3, 5, 6, 8}) (*row)[col::c[column]] += Decimal(amount);
    };
    // The settlement keeps it on its account.
    Table& m_125 = content[u"m_125"];
    add(urban.id, 210, lent);
    add(urban.id, 400, lent);
    declare(m_125, urban.id, u"130111000"_s, {}, district_party, u"92201030100130000710"_s, 0, lent);
    // The district lent it out of what its past years left it. The financial body's own report says so from its books.
    if (role != Role::budgets) return;
    add(budget_id, 270, lent);
    add(budget_id, 573, lent);
    declare(m_125, budget_id, u"120711000"_s, {}, party_of(urban, u"13"_s), u"99201060502130000540"_s, lent, 0);
}

}  // namespace zelmina::demo
