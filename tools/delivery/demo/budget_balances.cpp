#include "delivery/demo/budget_balances.h"

#include <algorithm>

#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

constexpr int december = 12;

// The income tax that a firm withheld from its workers' December wages last year and has not paid over since: as much
// as at the start of the year, and all of it overdue by now.
constexpr int taxes_due = 25'000;
constexpr Debtor tax_agent{u"9801004512",
                           u"ООО «Лесоторговая компания»",
                           12,
                           1,
                           u"05",
                           u"Налоговый агент признан банкротом, требование включено в реестр кредиторов"};

// The parts of the budget classification that the certificate on the closing of the accounts keeps codes of.
enum class f110_part { incomes = 1, expenses = 2 };

// A line of a balance: at the start of the year and at the end of December, of budget activity.
struct BalanceLine {
    int line;
    int opening, closing;
};

// A line of the results, by its code in 0503121.
struct ResultLine {
    int line;
    int amount;
};

// A line of the cash flows, by its calculation number in 0503123, with its КОСГУ.
struct FlowLine {
    int line;
    QStringView kosgu;
    int amount;
};

struct BudgetReports {
    int org_id;
    std::vector<BalanceLine> balance;
    std::vector<ResultLine> results;
    std::vector<FlowLine> flows = {};
    std::vector<Payment> payments = {};
    std::vector<BalanceLine> off_balance = {};  // by the line of the certificate of off-balance accounts
    // What this year's opening of the fixed assets, and so of the result of the years before, adds to last year's
    // closing: a correction of an error, or a revaluation.
    int restated = 0;
    // The funds in temporary disposal, for reference on line 800, from which section 2 of 0503110 closes their
    // change.
    BalanceLine temporary_funds = {800, 0, 0};
};

const Settlement* settlement_of(int budget) {
    const auto settlement = std::ranges::find(settlements, budget, &Settlement::id);
    return settlement == settlements.end() ? nullptr : &*settlement;
}

// What a budget's holdings add to its balance and results: its fixed assets (line 10) and their changes (321, 322),
// its investments (240), its receivables (250) and payables (410), and the result of the years (573) that balances
// them all.
void add_holdings(BudgetReports& reports) {
    const Holdings holdings = holdings_of(reports.org_id);
    BalanceLine assets{10, 0, 0}, investments{240, 0, 0}, receivables{250, 0, 0}, payables{410, 0, 0};
    int received = 0, disposed = 0;
    for (const AssetLine& line : holdings.assets) {
        assets.opening += line.opening;
        assets.closing += line.closing();
        received += line.received;
        disposed += line.disposed;
    }
    for (const Investment& investment : holdings.investments) {
        investments.opening += investment.amount;
        investments.closing += investment.amount;
    }
    for (const DebtLine& debt : holdings.debts) {
        BalanceLine& line = debt.side == u"д" ? receivables : payables;
        line.opening += debt.opening;
        line.closing += debt.closing;
    }
    BalanceLine result{573, 0, 0};
    for (const BalanceLine& line : {assets, investments, receivables}) {
        result.opening += line.opening;
        result.closing += line.closing;
    }
    for (const BalanceLine& line : reports.balance) {
        result.opening += line.opening;
        result.closing += line.closing;
    }
    result.opening -= payables.opening;
    result.closing -= payables.closing;
    for (const BalanceLine& line : {assets, investments, receivables, payables}) {
        if (line.opening != 0 || line.closing != 0) reports.balance.push_back(line);
    }
    reports.balance.push_back(result);
    if (received != 0) reports.results.push_back({321, received});
    if (disposed != 0) reports.results.push_back({322, disposed});
}

// The settlements' cash flows (0503123) say how their cash came and went, and how the balances of their accounts
// changed by it; the analytics (0503123.4) what they paid for. The district's own the financial body makes from
// its turnover file.
// Lines of the balance: 10 fixed assets, 210 the budget's accounts, 250 receivables on incomes, 410 payables, 573 the
// accumulated result. Lines of the results: 21 taxes, 61 receipts from other budgets, in cash or in kind, 161 wages,
// 176 other works, 211 grants to institutions, 231 transfers to other budgets; then the changes of fixed assets (321
// in, 322 out), the cash received (431) and paid (432), the receivables accrued (481) and settled (482), and the
// payables accrued (541) and settled (542). Each budget's result is the change of its line 573, and its balance
// balances.
std::vector<BudgetReports> budgets(Delivered delivered) {
    // The district: taxes and the region's subsidy, wages, works and the transfers to its settlements, which it paid
    // in advance and set off as the settlements reported their spending; it bought a building, handed the rural
    // settlement another, of 120 000, and owes for part of the works. It paid in cash what it received and what its
    // accounts lost.
    constexpr int received = district_taxes + district_subsidy;
    const BudgetReports district{
        budget_id,
        {{210, district_cash_opening, district_cash_closing}},
        {{21, district_taxes},
         {61, district_subsidy},
         {161, district_wages},
         {176, district_works},
         {231, transfers_paid() + building_handed},
         {431, received},
         {432, received + district_cash_opening - district_cash_closing},
         {481, transfers_paid()},
         {482, transfers_paid()},
         {541, works_owed + transfers_paid()},
         {542, transfers_paid()}},
        {},
        {},
        // The forms of strict accountability in its safe, and the guarantee it gave the water company.
        {{30, 1'200, 1'500}, {112, 3'000'000, 3'000'000}},
        15'000,
        // The deposits that its administration holds.
        {800, deposits_opening, deposits_closing}};
    std::vector<BudgetReports> all;
    if (delivered == Delivered::all_budgets) all.push_back(district);
    // The settlements, as their reports on the execution of their budgets say: what is left of the incomes is on
    // their accounts.
    for (const Settlement& settlement : settlements) {
        const int size = settlement.size;
        // For a settlement of size 1, what it received in cash (its taxes, and the receipts from the other budgets)
        // and paid (its wages, works and grants).
        constexpr int taxes = 1'483'900, receipts = 2'750'000, wages = 1'480'000, works = 2'043'300, grants = 620'800;
        constexpr int received = taxes + receipts, paid = wages + works + grants;
        static_assert(received == executed(settlement_incomes) && paid == executed(settlement_expenses));
        BudgetReports& reports = all.emplace_back(
            BudgetReports{settlement.id,
                          {{210, settlement_cash_opening * size, (settlement_cash_opening + received - paid) * size}},
                          {{21, taxes * size},
                           {61, receipts * size},
                           {161, wages * size},
                           {176, works * size},
                           {211, grants * size},
                           {431, received * size},
                           {432, paid * size},
                           {481, transfer_paid_to(settlement)},
                           {482, transfer_paid_to(settlement)}},
                          {{310, u"111", taxes * size},
                           {710, u"151", receipts * size},
                           {2310, u"211", wages * size},
                           {2460, u"226", works * size},
                           {2610, u"241", grants * size},
                           {5010, u"510", -received * size},
                           {5020, u"610", paid * size}},
                          // by the sections that their 0503117 spends the works under
                          {{u"211", u"0104", u"121", wages * size},
                           {u"226", u"0104", u"244", 560'300 * size},
                           {u"226", u"0113", u"244", 1'150'000 * size},
                           {u"226", u"1101", u"244", 333'000 * size},
                           {u"241", u"0801", u"611", grants * size}},
                          // The fixed assets of small value that they use, off the balance.
                          {{210, 45'000 * size, 52'000 * size}}});
        reports.restated = settlement.level == BudgetLevel::rural_settlement ? -8'000 : 2'000;
        // The rural settlement received the district's building, a transfer in kind, which it keeps as its own.
        if (settlement.level == BudgetLevel::rural_settlement) {
            for (ResultLine& line : reports.results) {
                if (line.line == 61) line.amount += building_handed;
            }
        }
    }
    for (BudgetReports& reports : all) add_holdings(reports);
    return all;
}

// Who keeps a budget's codes: the chapter that spends it, the one that receives its transfers, and the budget
// element.
struct Keepers {
    QStringView spends, receives, element;
};

// A receipt of a budget from another budget of the territory, of this kind.
QString from_budgets(const Keepers& keepers, QStringView kind) {
    return keepers.receives.toString() + u"202"_s + kind.toString() + keepers.element.toString() + u"0000150"_s;
}

// How a line of the results is closed at the end of the year: the account of the certificate (0503110) whose
// balance it is, and the budget code it is kept under.
struct Closing {
    int line;
    f110_part part;
    QStringView account;
    QString (*code)(const Keepers& keepers);
};

const std::array closings{
    Closing{21, f110_part::incomes, u"140110111", [](const Keepers&) { return u"18210102010010000110"_s; }},
    Closing{61, f110_part::incomes, u"140110151", [](const Keepers& k) { return from_budgets(k, u"15001"); }},
    Closing{161, f110_part::expenses, u"140120211",
            [](const Keepers& k) { return k.spends.toString() + u"01049100000110121"_s; }},
    Closing{176, f110_part::expenses, u"140120226",
            [](const Keepers& k) { return k.spends.toString() + u"01049100000190244"_s; }},
    Closing{211, f110_part::expenses, u"140120241",
            [](const Keepers& k) { return k.spends.toString() + u"08010100000590611"_s; }},
    Closing{231, f110_part::expenses, u"140120251",
            [](const Keepers& k) { return k.receives.toString() + u"14039900000540540"_s; }},
};

}  // namespace

// The district bought a building and handed the rural settlement another; it owes for part of the works, which are
// to be paid in January, and holds shares. The settlements own buildings and equipment; the urban one holds shares too.
Holdings holdings_of(int budget) {
    const Settlement* settlement = settlement_of(budget);
    if (!settlement) {
        return {{{12, 4'200'000, building_bought, building_handed}, {14, 800'000, 0, 0}},
                {{u"д", u"120511000", u"18210102010010000110"_s, taxes_due, taxes_due, taxes_due, &tax_agent},
                 {u"к", u"130226000", u"90101049100000190244"_s, 0, works_owed}},
                {{u"120431000", u"90101060100050000630"_s, 750'000}}};
    }
    const int size = settlement->size;
    const bool is_rural = settlement->level == BudgetLevel::rural_settlement;
    Holdings holdings{{{12, 1'100'000 * size, is_rural ? building_handed : 0, 0}, {14, 900'000 * size, 0, 0}}};
    if (is_rural) return holdings;
    holdings.investments.push_back({u"120431000", u"92201060100130000630"_s, 200'000});
    return holdings;
}

void add_closing_certificates(YearContent& content, Delivered delivered) {
    Table& certificates = content[u"k_110"];
    for (const BudgetReports& budget : budgets(delivered)) {
        const Settlement* settlement = settlement_of(budget.org_id);
        // The district spends through the administration; the financial body receives and hands on its transfers.
        const Keepers keepers = !settlement
                                    ? Keepers{demo::chapter, finance_chapter, u"05"}
                                    : Keepers{settlement->chapter, settlement->chapter, settlement->budget_kind};
        const auto close = [&](const Closing& closing, const QString& code, int amount) {
            add_closing(certificates, budget.org_id, int(closing.part), closing.account.toString(), code, amount);
        };
        for (const ResultLine& line : budget.results) {
            const auto closing = std::ranges::find(closings, line.line, &Closing::line);
            if (closing == closings.end()) continue;
            int amount = line.amount;
            // The building that the rural settlement received is a transfer in kind, kept under a code of its own.
            if (line.line == 61 && settlement && settlement->level == BudgetLevel::rural_settlement) {
                close(*closing, from_budgets(keepers, u"49999"), building_handed);
                amount -= building_handed;
            }
            // A settlement closes each of its incomes under the code that its report on the execution gives it: the
            // property tax apart from the income tax, the district's transfer apart from the region's dotation.
            if (settlement && closing->part == f110_part::incomes) {
                const QStringView kosgu = closing->account.right(3);
                for (const BudgetLine& income : settlement_incomes) {
                    if (income.kosgu != kosgu) continue;
                    const QString code = income.code.toString().replace(u"XX"_s, settlement->budget_kind.toString());
                    close(*closing, settlement->chapter.toString() + code, income.fact * settlement->size);
                    amount -= income.fact * settlement->size;
                }
                Q_ASSERT(amount == 0);
                continue;
            }
            close(*closing, closing->code(keepers), amount);
        }
    }
}

void add_budget_balances(YearContent& content, bool is_last_year, Delivered delivered) {
    Table& balances = content[u"k_120"];
    Table& results = content[u"k_121"];
    const Table& results_scheme = content[u"templ21"];
    constexpr TextColumn kosgu{u"str_kod"};
    Table& flows = content[u"m_123"];
    Table& payments = content[u"m2_123"];
    Table& off_balance = content[u"g_120"];
    for (const BudgetReports& budget : budgets(delivered)) {
        for (const BalanceLine& line : budget.balance) {
            // The year before closed where this one opens, but for what was restated since.
            const bool restated = line.line == 10 || line.line == 573;
            const Decimal closing(is_last_year ? line.opening - (restated ? budget.restated : 0) : line.closing);
            balances.append({{col::org_id, budget.org_id},
                             {col::month_n, december},
                             {col::str_num, line.line},
                             {col::c[3], Decimal(line.opening)},
                             {col::c[5], Decimal(line.opening)},
                             {col::c[6], closing},
                             {col::c[8], closing}});
        }
        // The funds in temporary disposal grow by as much each year.
        if (const BalanceLine& funds = budget.temporary_funds; funds.opening != 0 || funds.closing != 0) {
            const int growth = funds.closing - funds.opening;
            const Decimal opening(is_last_year ? funds.opening - growth : funds.opening),
                closing(is_last_year ? funds.opening : funds.closing);
            balances.append({{col::org_id, budget.org_id},
                             {col::month_n, december},
                             {col::str_num, funds.line},
                             {col::c[4], opening},
                             {col::c[5], opening},
                             {col::c[7], closing},
                             {col::c[8], closing}});
        }
        // Last year moved nothing off the balance: it ends where this year begins.
        for (const BalanceLine& line : budget.off_balance) {
            off_balance.append({{col::org_id, budget.org_id},
                                {col::month_n, december},
                                {col::str_num, line.line},
                                {col::c[4], Decimal(line.opening)},
                                {col::c[5], Decimal(is_last_year ? line.opening : line.closing)}});
        }
        if (is_last_year) continue;
        for (const ResultLine& line : budget.results) {
            // A saved line carries its scheme's code, accounts and name, which the checks read it by.
            const ConstRow scheme = results_scheme.find(equals(col::str_num, line.line)).value();
            results.append({{col::org_id, budget.org_id},
                            {col::month_n, december},
                            {col::str_num, line.line},
                            {kosgu, scheme[kosgu]},
                            {col::chet, scheme[col::chet]},
                            {col::k_name, scheme[col::k_name]},
                            {col::c[4], Decimal(line.amount)},
                            {col::c[6], Decimal(line.amount)}});
        }
        for (const FlowLine& line : budget.flows) {
            flows.append({{col::org_id, budget.org_id},
                          {col::month_n, december},
                          {IntColumn(u"str_num1"), line.line},
                          {col::str_num, line.line / 10},
                          {TextColumn(u"str_kod"), line.kosgu.toString()},
                          {col::c[4], Decimal(line.amount)}});
        }
        for (const Payment& payment : budget.payments) add_payment(payments, budget.org_id, payment);
    }
}

void add_payment(Table& m2_123, int org_id, const Payment& payment, int month) {
    m2_123.append({{col::org_id, org_id},
                   {col::month_n, month},
                   {col::str_num, 2'000'001},
                   {TextColumn(u"str_voc"), u"900"_s},
                   {TextColumn(u"eco_st"), payment.kosgu.toString()},
                   {TextColumn(u"rasd"), payment.rasd.toString()},
                   {TextColumn(u"vid"), payment.vid.toString()},
                   {col::c[5], Decimal(payment.amount)}});
}

void add_closing(Table& certificates, int org_id, int part, const QString& account, const QString& code,
                 qint64 amount) {
    const bool is_income = part == 1;
    const Decimal sum(amount), none;
    certificates.append({{col::org_id, org_id},
                         {col::month_n, december},
                         {IntColumn(u"rasds"), 1},
                         {col::rasdel, part},
                         {col::chet, account},
                         {col::kod, code},
                         {col::c[2], is_income ? none : sum},
                         {col::c[3], is_income ? sum : none},
                         {col::c[4], is_income ? sum : none},
                         {col::c[5], is_income ? none : sum},
                         {col::c[6], is_income ? none : sum},
                         {col::c[7], is_income ? sum : none}});
}

}  // namespace zelmina::demo
