#include "delivery/demo/administrators_reports.h"

#include <array>
#include <map>

#include "delivery/demo/consolidated_budget.h"
#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

// The months whose reports the tax office has sent: January's, the first quarter's and the year's.
constexpr std::array reported_months{1, 3, 12};
constexpr int receipts_line = 8110000;                      // of the sources: the change of balances by what came in
constexpr int taxes_flow = 310, cash_received_flow = 5010;  // of its cash flows, by their calculation numbers

struct Administered {
    Kopecks plan = 0, fact = 0;
};

// The tax office's incomes as the budget's books have them: each code's forecast and what came into the budget's
// account under it from the start of the year through the month.
std::map<QString, Administered> administered_by(const Ledger& budget, QStringView administrator, int month) {
    std::map<QString, Administered> codes;
    const auto ours = [&](const Side& side) { return side.analytics.code.administrator == administrator; };
    const auto code = [](const Side& side) { return side.analytics.code.administrator + side.analytics.code.code; };
    for (const Posting& posting : budget.postings()) {
        if (posting.date.month() > month) continue;
        if (ours(posting.credit) && posting.credit.account.startsWith(u"150411"))
            codes[code(posting.credit)].plan += posting.amount;
        if (ours(posting.debit) && posting.debit.account.startsWith(u"150411"))
            codes[code(posting.debit)].plan -= posting.amount;
        if (ours(posting.credit) && posting.credit.account.startsWith(u"140210"))
            codes[code(posting.credit)].fact += posting.amount;
        if (ours(posting.debit) && posting.debit.account.startsWith(u"140210"))
            codes[code(posting.debit)].fact -= posting.amount;
    }
    return codes;
}

// The year's income tax, as the office's books closed it: each rouble charged came into the budget's account, so its
// financial results (0503121) hold the tax as income and as cash received (the settlements with the financial body
// on receipts, 1 210 02), and the taxes due as charged and settled; the certificate that closes its accounts (0503110)
// closes the tax from the income account and the receipts from those settlements.
void add_tax_service_year(YearContent& content, const std::map<QString, Administered>& codes) {
    Kopecks received = 0;
    for (const auto& [code, amounts] : codes) received += amounts.fact;
    const Decimal amount = Decimal::scaled(received, 2), none;
    const Table& scheme = content[u"templ21"];
    constexpr TextColumn kosgu{u"str_kod"};
    for (const int line : {21, 431, 481, 482}) {
        // A saved line carries its scheme's code, accounts and name, which the checks read it by.
        const ConstRow of_scheme = scheme.find(equals(col::str_num, line)).value();
        content[u"k_121"].append({{col::org_id, tax_service.id},
                                  {col::month_n, 12},
                                  {col::str_num, line},
                                  {kosgu, of_scheme[kosgu]},
                                  {col::chet, of_scheme[col::chet]},
                                  {col::k_name, of_scheme[col::k_name]},
                                  {col::c[4], amount},
                                  {col::c[6], amount}});
    }
    const auto close = [&](int line, QStringView account, const QString& code, Kopecks fact, bool is_debit) {
        const Decimal closed = Decimal::scaled(fact, 2);
        content[u"kgr_110"].append({{col::org_id, tax_service.id},
                                    {col::month_n, 12},
                                    {IntColumn(u"rasds"), 1},
                                    {col::rasdel, 1},
                                    {col::str_num, line},
                                    {col::chet, account.toString()},
                                    {col::kod, code},
                                    {col::c[2], is_debit ? closed : none},
                                    {col::c[3], is_debit ? none : closed},
                                    {col::c[4], is_debit ? none : closed},
                                    {col::c[5], is_debit ? closed : none},
                                    {col::c[6], is_debit ? closed : none},
                                    {col::c[7], is_debit ? none : closed}});
    };
    for (const auto& [code, amounts] : codes) {
        close(10, u"121002111", code, amounts.fact, true);
        close(30, u"140110111", code, amounts.fact, false);
    }
}

// Its receipts were the budget's: its sources show them as the change of the budget's balances, and its cash flows
// (0503123) as taxes received and as the cash by which the budget's account grew, which the budget's cash flows sum.
void add_tax_service_report(YearContent& content, const Municipality& municipality, int month) {
    Kopecks received = 0;
    const std::map<QString, Administered> codes =
        administered_by(ledger_of(municipality, budget), tax_service.chapter, month);
    for (const auto& [code, amounts] : codes) {
        const Decimal fact = Decimal::scaled(amounts.fact, 2);
        content[u"kdoh_127"].append({{col::org_id, tax_service.id},
                                     {col::month_n, month},
                                     {col::kod, code},
                                     {col::plan, Decimal::scaled(amounts.plan, 2)},
                                     {col::k_fact, fact},
                                     {col::fact, fact}});
        received += amounts.fact;
    }
    const Decimal change = Decimal::scaled(-received, 2);
    // A line without a code of its own carries its scheme's name, as the office's program saved it.
    const ConstRow scheme = content[u"templ27"].find(equals(col::str_num, receipts_line)).value();
    content[u"kist_127"].append({{col::org_id, tax_service.id},
                                 {col::month_n, month},
                                 {col::str_num, receipts_line},
                                 {col::k_name, scheme[col::k_name]},
                                 {col::k_fact, change},
                                 {col::fact, change}});
    const auto add_flow = [&](int line, QStringView kosgu, const Decimal& amount) {
        content[u"m_123"].append({{col::org_id, tax_service.id},
                                  {col::month_n, month},
                                  {IntColumn(u"str_num1"), line},
                                  {col::str_num, line / 10},
                                  {TextColumn(u"str_kod"), kosgu.toString()},
                                  {col::c[4], amount}});
    };
    add_flow(taxes_flow, u"111", Decimal::scaled(received, 2));
    add_flow(cash_received_flow, u"510", change);
    if (month == 12) add_tax_service_year(content, codes);
}

}  // namespace

void add_tax_service_last_year(YearContent& content, YearContent& last_year) {
    const IntColumn str_num1{u"str_num1"};
    const Table& earlier = last_year[u"m_123"];
    for (Row flow : content[u"m_123"]) {
        if (flow[col::org_id] != tax_service.id) continue;
        const auto same = earlier.find([&](ConstRow row) {
            return row[col::org_id] == tax_service.id && row[col::month_n] == flow[col::month_n] &&
                   row[str_num1] == flow[str_num1];
        });
        if (same) flow[col::c[5]] = (*same)[col::c[4]];
    }
}

void add_administrators_reports(YearContent& content, const Municipality& municipality, bool is_last_year) {
    for (const int month : reported_months) add_tax_service_report(content, municipality, month);
    add_settlements_administrations_reports(content, is_last_year);
}

}  // namespace zelmina::demo
