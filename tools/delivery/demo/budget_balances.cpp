#include "delivery/demo/budget_balances.h"

#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

constexpr int december = 12;

// The district's building that it handed the rural settlement in December, which neither pays for.
constexpr int building_handed = 120'000;
// The district's incomes, which it received in cash, and its cash at the start and at the end of the year.
constexpr int district_taxes = 8'000'000, district_subsidy = 2'000'000;
constexpr int district_cash_opening = 1'200'000, district_cash_closing = 900'000;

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
};

// The settlements' cash flows (0503123) say how their cash came and went, and how the balances of their accounts
// changed by it; the analytics (0503123.4) what they paid for. The district's own the financial body makes from
// its turnover file.
// Lines of the balance: 10 fixed assets, 210 the budget's accounts, 250 receivables on incomes, 410 payables, 573 the
// accumulated result. Lines of the results: 21 taxes, 61 receipts from other budgets, 115 property received from
// them, 161 wages, 176 other works, 211 grants to institutions, 231 transfers to other budgets; then the changes of
// fixed assets (321 in, 322 out), the cash received (431) and paid (432), the receivables accrued (481) and settled
// (482), and the payables accrued (541) and settled (542). Each budget's result is the change of its line 573, and
// its balance balances.
std::vector<BudgetReports> budgets() {
    // The district: taxes and the region's subsidy, wages, works and the transfers to its settlements; it bought a
    // building, handed the rural settlement another, of 120 000, and owes for part of the works and of the urban
    // settlement's transfer. It paid in cash what it received and what its accounts lost.
    constexpr int works_owed = 150'000;
    constexpr int received = district_taxes + district_subsidy;
    const BudgetReports district{
        budget_id,
        {{10, 5'000'000, 5'180'000},
         {210, district_cash_opening, district_cash_closing},
         {410, 0, works_owed + transfer_owed},
         {573, 6'200'000, 5'930'000 - transfer_owed}},
        {{21, district_taxes},
         {61, district_subsidy},
         {161, 6'000'000},
         {176, 3'100'000},
         {231, transfers_accrued() + building_handed},
         {321, 300'000},
         {322, building_handed},
         {431, received},
         {432, received + district_cash_opening - district_cash_closing},
         {541, works_owed + transfers_accrued()},
         {542, transfers_paid()}},
        {},
        {},
        // The forms of strict accountability in its safe, and the guarantee it gave the water company.
        {{30, 1'200, 1'500}, {112, 3'000'000, 3'000'000}},
        15'000};
    std::vector<BudgetReports> all{district};
    // The settlements, as their reports on the execution of their budgets say: what is left of the incomes is on
    // their accounts.
    for (const Settlement& settlement : settlements) {
        const int size = settlement.size;
        // For a settlement of size 1, what it received in cash (its taxes, and the receipts from the other budgets)
        // and paid (its wages, works and grants).
        constexpr int taxes = 1'483'900, receipts = 2'750'000, wages = 1'480'000, works = 2'043'300, grants = 620'800;
        constexpr int received = taxes + receipts, paid = wages + works + grants;
        BudgetReports& reports =
            all.emplace_back(BudgetReports{settlement.id,
                                           {{10, 2'000'000 * size, 2'000'000 * size},
                                            {210, 100'000 * size, (100'000 + received - paid) * size},
                                            {573, 2'100'000 * size, (2'100'000 + received - paid) * size}},
                                           {{21, taxes * size},
                                            {61, receipts * size},
                                            {161, wages * size},
                                            {176, works * size},
                                            {211, grants * size},
                                            {431, received * size},
                                            {432, paid * size},
                                            {481, transfer_accrued_to(settlement)},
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
        if (settlement.level == BudgetLevel::urban_settlement) {
            // It has earned the part of the district's transfer that is still owed to it.
            for (ResultLine& line : reports.results) {
                if (line.line == 61) line.amount += transfer_owed;
            }
            reports.balance.push_back({250, 0, transfer_owed});
            for (BalanceLine& line : reports.balance) {
                if (line.line == 573) line.closing += transfer_owed;
            }
        }
        // The rural settlement received the district's building, which it keeps as its own.
        if (settlement.level != BudgetLevel::rural_settlement) continue;
        reports.results.push_back({115, building_handed});
        reports.results.push_back({321, building_handed});
        for (BalanceLine& line : reports.balance) {
            if (line.line == 10 || line.line == 573) line.closing += building_handed;
        }
    }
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
    Closing{115, f110_part::incomes, u"140110195", [](const Keepers& k) { return from_budgets(k, u"49999"); }},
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

void add_closing_certificates(YearContent& content) {
    Table& certificates = content[u"k_110"];
    for (const BudgetReports& budget : budgets()) {
        const auto settlement = std::ranges::find(settlements, budget.org_id, &Settlement::id);
        // The district spends through the administration; the financial body receives and hands on its transfers.
        const Keepers keepers = settlement == settlements.end()
                                    ? Keepers{demo::chapter, finance_chapter, u"05"}
                                    : Keepers{settlement->chapter, settlement->chapter, settlement->budget_kind};
        for (const ResultLine& line : budget.results) {
            const auto closing = std::ranges::find(closings, line.line, &Closing::line);
            if (closing == closings.end()) continue;
            // Incomes are closed from the credit of their accounts, expenses from the debit, on to the result.
            const bool is_income = closing->part == f110_part::incomes;
            const Decimal amount(line.amount), none;
            certificates.append({{col::org_id, budget.org_id},
                                 {col::month_n, december},
                                 {IntColumn(u"rasds"), 1},
                                 {col::rasdel, int(closing->part)},
                                 {col::chet, closing->account.toString()},
                                 {col::kod, closing->code(keepers)},
                                 {col::c[2], is_income ? none : amount},
                                 {col::c[3], is_income ? amount : none},
                                 {col::c[4], is_income ? amount : none},
                                 {col::c[5], is_income ? none : amount},
                                 {col::c[6], is_income ? none : amount},
                                 {col::c[7], is_income ? amount : none}});
        }
    }
}

void add_budget_balances(YearContent& content, bool is_last_year) {
    Table& balances = content[u"k_120"];
    Table& results = content[u"k_121"];
    const Table& results_scheme = content[u"templ21"];
    constexpr TextColumn kosgu{u"str_kod"};
    Table& flows = content[u"m_123"];
    Table& payments = content[u"m2_123"];
    Table& off_balance = content[u"g_120"];
    for (const BudgetReports& budget : budgets()) {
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

void add_payment(Table& m2_123, int org_id, const Payment& payment) {
    m2_123.append({{col::org_id, org_id},
                   {col::month_n, december},
                   {col::str_num, 2'000'001},
                   {TextColumn(u"str_voc"), u"900"_s},
                   {TextColumn(u"eco_st"), payment.kosgu.toString()},
                   {TextColumn(u"rasd"), payment.rasd.toString()},
                   {TextColumn(u"vid"), payment.vid.toString()},
                   {col::c[5], Decimal(payment.amount)}});
}

}  // namespace zelmina::demo
