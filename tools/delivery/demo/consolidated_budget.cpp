#include "delivery/demo/consolidated_budget.h"

#include <algorithm>
#include <map>
#include <vector>

#include "delivery/demo/budget_balances.h"

#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

constexpr int january = 1, december = 12;

using Line = BudgetLine;
using Expense = ExpenseLine;
constexpr const auto& incomes = settlement_incomes;
constexpr const auto& expenses = settlement_expenses;

// Their balances grow by what came in and shrink by what was paid, as the incomes and expenses have it.
constexpr std::array sources{Line{u"01050201XX0000510", u"510", -planned(incomes), -executed(incomes)},
                             Line{u"01050201XX0000610", u"610", planned(expenses), executed(expenses)}};
static_assert(sources[0].fact == -4'233'900 && sources[1].fact == 4'144'100);

// A settlement's lines as its report of a month has them: the year's plan (of its expenses, that of the list the month
// had), and what its books had executed by the end of the month. Its balances pay the plan of its expenses.
std::vector<Line> incomes_through(int month) {
    std::vector<Line> lines(incomes.begin(), incomes.end());
    for (Line& line : lines) line.fact = executed_by(line, month);
    return lines;
}
std::vector<Expense> expenses_through(int month, std::vector<Expense> lines = {expenses.begin(), expenses.end()}) {
    for (Expense& line : lines) line.fact = executed_by(line, month);
    return lines;
}
std::vector<Line> sources_through(int month, std::span<const Expense> spent) {
    return {Line{sources[0].code, sources[0].kosgu, sources[0].plan, -executed(incomes_through(month))},
            Line{sources[1].code, sources[1].kosgu, planned(spent), executed(spent)}};
}

// The target articles of the settlements' expenses and of the district's own in its report.
struct Article {
    QStringView cst, name;
};
constexpr std::array articles{
    Article{u"9100000110", u"Расходы на выплаты по оплате труда работников органов местного самоуправления"},
    Article{u"9100000190", u"Расходы на обеспечение функций органов местного самоуправления"},
    Article{u"9200000190", u"Обеспечение деятельности учреждений по хозяйственному обслуживанию"},
    Article{u"0100000590", u"Обеспечение деятельности учреждений культуры поселения"},
    Article{u"0200000190", u"Мероприятия в области физической культуры и спорта"},
    Article{u"9900000540", u"Межбюджетные трансферты бюджетам поселений на осуществление части полномочий"},
    Article{u"9300000410", u"Приобретение объектов недвижимого имущества в муниципальную собственность"}};

void add_articles(Table& statya) {
    for (const Article& article : articles) {
        if (statya.find(equals(col::cst, article.cst.toString()))) continue;
        const Row row = statya.append({{col::cst, article.cst.toString()},
                                       {TextColumn(u"st_name"), article.name.toString()},
                                       {FlagColumn(u"voc_calc"), true}});
        row[col::id] = int(statya.size());
    }
}

QString code_of(const Settlement& settlement, const Line& line) {
    return settlement.chapter.toString() + line.code.toString().replace(u"XX"_s, settlement.budget_kind.toString());
}

void add_rows(Table& table, const Settlement& settlement, std::span<const Line> lines, int month = december) {
    for (const Line& line : lines) {
        table.append({{col::org_id, settlement.id},
                      {col::month_n, month},
                      {col::kod, code_of(settlement, line)},
                      {col::plan, Decimal(line.plan * settlement.size)},
                      {col::fact, Decimal(line.fact * settlement.size)}});
    }
}

// Each row is named as its target article is in the classification.
void add_expenses(Table& mras_117, const Settlement& settlement, std::span<const Expense> spent = expenses,
                  int month = december) {
    for (const Expense& expense : spent) {
        mras_117.append({{col::org_id, settlement.id},
                         {col::month_n, month},
                         {col::ved, settlement.chapter.toString()},
                         {col::rasd, expense.rasd.toString()},
                         {col::cst, expense.cst.toString()},
                         {col::vid, expense.vid.toString()},
                         {col::eco_name, name_of_article(expense.cst)},
                         {col::plan, Decimal(expense.plan * settlement.size)},
                         {col::fact, Decimal(expense.fact * settlement.size)}});
    }
}

// A settlement of one budget with another, as a row of its 0503125 under the account of the form `account`.
struct Declared {
    int org_id;
    QStringView account, correspondent;
    int rasdel;
    QStringView party_name, party_inn, party_chapter, party_oktmo, party_element;
    QString code;
    int debit, credit;
    int month = december;
};

void declare(Table& m_125, const Declared& declared) {
    m_125.append({{col::org_id, declared.org_id},
                  {col::month_n, declared.month},
                  {col::str_num, 1},
                  {TextColumn(u"f_chet"), declared.account.toString()},
                  {col::rasdel, declared.rasdel},
                  {col::k_name, declared.party_name.toString()},
                  {TextColumn(u"inn125"), declared.party_inn.toString()},
                  {TextColumn(u"kod_ppp"), declared.party_chapter.toString()},
                  {TextColumn(u"okato"), declared.party_oktmo.toString()},
                  {TextColumn(u"vidb"), declared.party_element.toString()},
                  {col::kod, declared.code},
                  {col::chet, declared.account.toString()},
                  {TextColumn(u"korrch"), declared.correspondent.toString()},
                  {col::c[6], Decimal(declared.debit)},
                  {col::c[7], Decimal(declared.credit)}});
}

// A settlement's side of the district's transfer, under the code of its receipt.
Declared from_district(const Settlement& settlement, QStringView account, QStringView correspondent, int debit,
                       int credit) {
    return {.org_id = settlement.id,
            .account = account,
            .correspondent = correspondent,
            .rasdel = 1,
            .party_name = financial_body.full_name,
            .party_inn = financial_body.inn,
            .party_chapter = financial_body.chapter,
            .party_oktmo = oktmo,
            .party_element = u"05",
            .code = code_of(settlement, incomes.back()),
            .debit = debit,
            .credit = credit};
}

// The receipt of the district's transfer: the receivable on receipts from other budgets is settled in cash.
void add_transfer_certificate(Table& m_125, const Settlement& settlement, int month = december) {
    Declared received = from_district(settlement, u"120551660", u"121002151", 0, transfer_paid_to(settlement));
    received.month = month;
    declare(m_125, received);
}

// Its accrual, which the settlement declares both under its incomes and under its receivable.
void add_transfer_accrual(Table& m_125, const Settlement& settlement) {
    const int accrued = transfer_paid_to(settlement);
    declare(m_125, from_district(settlement, u"140110151", u"120551560", 0, accrued));
    declare(m_125, from_district(settlement, u"120551560", u"140110151", accrued, 0));
}

// The district's own budget, as its 0503117 of December reaches the body that consolidates the territory. Its
// execution is its cash: what it received and paid in the year, as its balance and results have it. It gives its
// settlements the transfers that their 0503125 declare.
struct Own {
    QStringView code;
    int plan, fact;
};
constexpr std::array district_incomes{Own{u"18210102010010000110", 8'100'000, district_taxes},
                                      Own{u"99220215001050000150", district_subsidy, district_subsidy}};
// The administration pays the wages, the works but for what it still owes of them, and the building that it bought
// to house its services, among the other general matters of the district; the financial body hands on the transfers.
constexpr std::array district_expenses{
    Expense{u"0104", u"9100000110", u"121", 6'100'000, district_wages},
    Expense{u"0104", u"9100000190", u"244", district_works, district_works - works_owed},
    Expense{u"0113", u"9300000410", u"412", building_bought, building_bought},
    Expense{u"1403", u"9900000540", u"540", transfers_paid(), transfers_paid()}};

// Its accounts receive the incomes and pay the expenses, the plan as the execution.
constexpr std::array district_sources{
    Own{u"99201050201050000510", -planned(district_incomes), -executed(district_incomes)},
    Own{u"99201050201050000610", planned(district_expenses), executed(district_expenses)}};
static_assert(executed(district_sources) == district_cash_opening - district_cash_closing);

void add_district_rows(Table& table, std::span<const Own> lines) {
    for (const Own& line : lines) {
        table.append({{col::org_id, budget_id},
                      {col::month_n, december},
                      {col::kod, line.code.toString()},
                      {col::plan, Decimal(line.plan)},
                      {col::fact, Decimal(line.fact)}});
    }
}

// The district's side of those transfers: it pays each settlement's budget in advance from the budget's account,
// accrues its payable as the settlement reports its spending, and sets the payable off against the advance.
void add_transfer_payments(Table& m_125) {
    for (const Settlement& settlement : settlements) {
        const QString code = finance_chapter.toString() + u"14039900000540540"_s;
        const auto to_settlement = [&](QStringView account, QStringView correspondent) {
            return Declared{.org_id = budget_id,
                            .account = account,
                            .correspondent = correspondent,
                            .rasdel = 2,
                            .party_name = settlement.name,
                            .party_inn = settlement.inn,
                            .party_chapter = settlement.chapter,
                            .party_oktmo = settlement.oktmo,
                            .party_element = settlement.budget_kind,
                            .code = code,
                            .debit = transfer_paid_to(settlement),
                            .credit = 0};
        };
        declare(m_125, to_settlement(u"120651560", u"130405251"));
        declare(m_125, to_settlement(u"140120251", u"130251730"));
        declare(m_125, to_settlement(u"130251830", u"120651660"));
    }
}

// The district's cash flows (0503123) as its 0503117 reaches the body that consolidates the territory: each income
// and payment by its КОСГУ, its balance's change in and out, and the payments' analytics (line 900).
struct FlowOf {
    QStringView kosgu;
    int line;  // of the calculation
};
FlowOf flow_of_income(const Own& income) {
    return income.code.mid(3, 3) == u"101" ? FlowOf{u"111", 310} : FlowOf{u"151", 710};
}
FlowOf flow_of_payment(const Expense& expense) {
    const QStringView kosgu = kosgu_of(expense);
    const int line = kosgu == u"211"   ? 2310
                     : kosgu == u"310" ? 3210
                     : kosgu == u"251" ? 2710
                     : kosgu == u"241" ? 2610
                                       : 2460;
    return {kosgu, line};
}

// The account of the payables on an expense paid under the КОСГУ: 130211000 for 211, 130231000 for 310.
QString payables_account(QStringView kosgu) {
    const QStringView analytic = kosgu.startsWith(u'3') ? kosgu.first(2) : kosgu.last(2);
    return u"1302"_s + analytic.toString() + u"000"_s;
}

// What a budget spent it first owed: each expense's payable (0503169, part 1) grows by what was accrued and shrinks
// by what was paid, both its execution, and so closes where it opened: it is accrued without cash and paid in cash,
// each beside the total of its side. The payable stands under the expense's code.
void add_expense_payables(Table& g_169, int org_id, QStringView chapter, const Expense& expense) {
    const Decimal spent(expense.fact);
    g_169.append({{col::org_id, org_id},
                  {col::month_n, december},
                  {col::str_num, 1},
                  {TextColumn(u"dk"), u"к"_s},
                  {IntColumn(u"rasdeln"), 1},
                  {IntColumn(u"rasdell"), 2},
                  {col::kod, payables_account(flow_of_payment(expense).kosgu)},
                  {TextColumn(u"kodbk"),
                   chapter.toString() + expense.rasd.toString() + expense.cst.toString() + expense.vid.toString()},
                  {AmountColumn(u"c55"), spent},
                  {col::c[6], spent},
                  {AmountColumn(u"c77"), spent},
                  {col::c[7], spent}});
}

void add_district_flows(Table& m_123, Table& m2_123) {
    const auto add_flow = [&](const FlowOf& flow, int amount) {
        m_123.append({{col::org_id, budget_id},
                      {col::month_n, december},
                      {IntColumn(u"str_num1"), flow.line},
                      {col::str_num, flow.line / 10},
                      {TextColumn(u"str_kod"), flow.kosgu.toString()},
                      {col::c[4], Decimal(amount)}});
    };
    int received = 0, paid = 0;
    for (const Own& income : district_incomes) {
        add_flow(flow_of_income(income), income.fact);
        received += income.fact;
    }
    for (const Expense& expense : district_expenses) {
        const FlowOf flow = flow_of_payment(expense);
        add_flow(flow, expense.fact);
        paid += expense.fact;
        add_payment(m2_123, budget_id, {flow.kosgu, expense.rasd, expense.vid, expense.fact});
    }
    add_flow({u"510", 5010}, -received);
    add_flow({u"610", 5020}, paid);
}

void add_district_reports(YearContent& content) {
    add_transfer_payments(content[u"m_125"]);
    add_district_flows(content[u"m_123"], content[u"m2_123"]);
    add_district_rows(content[u"mdoh_117"], district_incomes);
    add_district_rows(content[u"mist_117"], district_sources);
    for (const Expense& expense : district_expenses) {
        const QStringView chapter = expense.rasd == u"1403" ? finance_chapter : demo::chapter;
        content[u"mras_117"].append({{col::org_id, budget_id},
                                     {col::month_n, december},
                                     {col::ved, chapter.toString()},
                                     {col::rasd, expense.rasd.toString()},
                                     {col::cst, expense.cst.toString()},
                                     {col::vid, expense.vid.toString()},
                                     {col::plan, Decimal(expense.plan)},
                                     {col::fact, Decimal(expense.fact)}});
        add_expense_payables(content[u"g_169"], budget_id, chapter, expense);
    }
}

// What a budget owes at the end of the year under the code of an expense, as its 0503169 has it.
int owed_under(int org_id, const QString& code) {
    int owed = 0;
    for (const DebtLine& debt : holdings_of(org_id).debts) {
        if (debt.side == u"к" && debt.code == code) owed += debt.closing;
    }
    return owed;
}

// The obligations of a budget's expense (0503128) as its report reaches the body that consolidates the territory:
// within limits equal to its appropriations it took on what it spent and what it still owes for, which its 0503169 of
// the year lists as payables, and executed what it spent; what it owes it leaves unexecuted in both columns. Within
// the year its books owe nothing at the end of a month: it took on what it spent.
void add_obligations(Table& kras_128, int org_id, QStringView chapter, const Expense& expense, int month = december) {
    const int owed = month != december ? 0
                                       : owed_under(org_id, chapter.toString() + expense.rasd.toString() +
                                                                expense.cst.toString() + expense.vid.toString());
    kras_128.append({{col::org_id, org_id},
                     {col::month_n, month},
                     {col::ved, chapter.toString()},
                     {col::rasd, expense.rasd.toString()},
                     {col::cst, expense.cst.toString()},
                     {col::vid, expense.vid.toString()},
                     {col::c[4], Decimal(expense.plan)},
                     {col::c[5], Decimal(expense.plan)},
                     {col::c[7], Decimal(expense.fact + owed)},
                     {col::c[9], Decimal(expense.fact + owed)},
                     {col::c[10], Decimal(expense.fact)},
                     {col::c[11], Decimal(owed)},
                     {col::c[12], Decimal(owed)}});
}

void add_district_obligations(Table& kras_128) {
    for (const Expense& expense : district_expenses) {
        add_obligations(kras_128, budget_id, expense.rasd == u"1403" ? finance_chapter : demo::chapter, expense);
    }
}

// The changes of a budget's list (0503163) as its report reaches the body that consolidates the territory: what the
// budget law approved of an expense and what the budget list holds at the end of the year, which is the plan of its
// 0503117, for each code that changed, and the total of both, which is the plan of its expenses and of its sources.
struct Change {
    QStringView rasd, cst, vid;
    int by;  // what the list moved onto the code, in roubles for a settlement of size 1
    QStringView reason;
};
// A settlement's council moved part of the appropriations of its services of upkeep to the subsidy of its house of
// culture, whose concerts the district's festival took into its programme; its totals stayed as the law had them.
constexpr std::array settlement_changes{
    Change{u"0801", u"0100000590", u"611", 50'000,
           u"Увеличение субсидии учреждению культуры на проведение мероприятий районного фестиваля"},
    Change{u"0113", u"9200000190", u"244", -50'000,
           u"Перераспределение бюджетных ассигнований на субсидию учреждению культуры"}};

// What a settlement's budget law approved of each expense: its list before the council moved those appropriations.
std::vector<Expense> expenses_by_law() {
    std::vector<Expense> lines(expenses.begin(), expenses.end());
    for (const Change& change : settlement_changes) {
        const auto moved = std::ranges::find_if(lines, [&](const Expense& line) {
            return line.rasd == change.rasd && line.cst == change.cst && line.vid == change.vid;
        });
        moved->plan -= change.by;
    }
    return lines;
}

void add_list_changes(Table& g_163, int org_id, QStringView chapter, std::span<const Expense> spent,
                      std::span<const Change> changes, int size, int sources_plan) {
    const auto add = [&](int section, const QString& code, const Decimal& by_law, const Decimal& by_list,
                         QStringView reason) {
        g_163.append({{col::org_id, org_id},
                      {col::month_n, december},
                      {col::rasdel, section},
                      {col::kod, code},
                      {col::c[2], by_law},
                      {col::c[3], by_list},
                      {col::c[4], by_list - by_law},
                      {TextColumn(u"c5"), reason.toString()},
                      {col::str_num, 1}});
    };
    for (const Change& change : changes) {
        const auto expense = std::ranges::find_if(
            spent, [&](const Expense& one) { return one.rasd == change.rasd && one.cst == change.cst; });
        const Decimal by_list(expense->plan * size);
        add(2, chapter.toString() + change.rasd.toString() + change.cst.toString() + change.vid.toString(),
            by_list - Decimal(change.by * size), by_list, change.reason);
    }
    const Decimal total((planned(spent) + sources_plan) * size);
    add(9, u"Итого"_s, total, total, u"");
}

// A budget's reference tables (0503387, and the region's 0503387m on the same lines) as the body that consolidates
// the territory receives them: each expense on the line that lists its kind of expense, within the section that the
// line names, and the totals that the scheme's lines add into. The district excludes what it pays its settlements.
struct Spent {
    QStringView rasd, vid;
    int plan, fact;
    bool is_excluded = false;
};

void add_reference_tables(YearContent& content, int org_id, std::span<const Spent> spent, int month = december) {
    const Table& scheme = content[u"templ487"];
    const TextColumn ctr{u"ctr"}, rasd0{u"rasd0"}, vid0{u"vid0"}, kinds{u"vid"}, rasdel{u"rasdel"};
    const std::array<AmountColumn, 4> amounts{AmountColumn(u"c4"), AmountColumn(u"c5"), AmountColumn(u"c7"),
                                              AmountColumn(u"c27")};
    std::map<int, std::array<Decimal, 4>> lines;
    for (const Spent& expense : spent) {
        const auto line = scheme.find([&](ConstRow row) {
            const QString section = row[rasd0].trimmed();
            return row[kinds].split(u',').contains(expense.vid.toString()) &&
                   (section.isEmpty() || expense.rasd.startsWith(section.left(2)));
        });
        if (!line) continue;
        std::array<Decimal, 4>& sums = lines[(*line)[col::str_num]];
        sums[0] += Decimal(expense.plan);
        sums[1] += Decimal(expense.fact);
        if (!expense.is_excluded) continue;
        sums[2] += Decimal(expense.plan);
        sums[3] += Decimal(expense.fact);
    }
    for (const IntColumn& into : {IntColumn(u"itog1"), IntColumn(u"itog2")}) {
        for (ConstRow line : scheme) {
            const auto from = lines.find(line[col::str_num]);
            if (line[into] == 0 || from == lines.end()) continue;
            const std::array<Decimal, 4> added = from->second;
            std::array<Decimal, 4>& sums = lines[line[into]];
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += added[k];
        }
    }
    const Table& regional = content[u"templ587"];
    for (const auto& [number, sums] : lines) {
        const ConstRow line = scheme.find(equals(col::str_num, number)).value();
        const auto add = [&](Table& table) {
            const Row row = table.append({{col::org_id, org_id},
                                          {col::month_n, month},
                                          {col::str_num, number},
                                          {ctr, line[ctr]},
                                          {rasd0, line[rasd0]},
                                          {vid0, line[vid0]},
                                          {col::k_name, line[col::k_name]},
                                          {col::calc_mark, line[col::calc_mark]}});
            for (std::size_t k = 0; k < sums.size(); ++k) row[amounts[k]] = sums[k];
            return row;
        };
        add(content[u"k_387m"])[rasdel] = line[rasdel];
        if (regional.find(equals(ctr, line[ctr]))) add(content[u"k_587m"]);
    }
}

// A settlement's administration's 0503127 of a month, which executes the settlement's budget: the lines of the
// settlement's 0503117, its appropriations being its limits too.
void add_administration_execution(YearContent& content, const Settlement& settlement, int month,
                                  std::span<const Line> received, std::span<const Line> balances,
                                  std::span<const Expense> spent) {
    const int whose = settlement.administration_id;
    const auto add_coded = [&](Table& table, std::span<const Line> lines) {
        for (const Line& line : lines) {
            const Decimal fact(line.fact * settlement.size);
            table.append({{col::org_id, whose},
                          {col::month_n, month},
                          {col::kod, code_of(settlement, line)},
                          {col::plan, Decimal(line.plan * settlement.size)},
                          {col::k_fact, fact},
                          {col::fact, fact}});
        }
    };
    add_coded(content[u"kdoh_127"], received);
    add_coded(content[u"kist_127"], balances);
    for (const Expense& expense : spent) {
        const Decimal plan(expense.plan * settlement.size), fact(expense.fact * settlement.size);
        content[u"kras_127"].append({{col::org_id, whose},
                                     {col::month_n, month},
                                     {col::ved, settlement.chapter.toString()},
                                     {col::rasd, expense.rasd.toString()},
                                     {col::cst, expense.cst.toString()},
                                     {col::vid, expense.vid.toString()},
                                     {col::eco_name, name_of_article(expense.cst)},
                                     {col::plan, plan},
                                     {AmountColumn(u"limit"), plan},
                                     {col::k_fact, fact},
                                     {col::fact, fact}});
    }
}

// A settlement's reference tables of a month on these expenses, of its budget or of its administration (`whose`).
void add_settlement_reference_tables(YearContent& content, const Settlement& settlement, int whose,
                                     std::span<const Expense> lines, int month) {
    std::vector<Spent> spent;
    for (const Expense& expense : lines)
        spent.push_back({expense.rasd, expense.vid, expense.plan * settlement.size, expense.fact * settlement.size});
    add_reference_tables(content, whose, spent, month);
}

void add_settlements_reference_tables(YearContent& content, std::span<const Expense> lines, int month) {
    for (const Settlement& settlement : settlements)
        add_settlement_reference_tables(content, settlement, settlement.id, lines, month);
}

void add_budgets_reference_tables(YearContent& content) {
    std::vector<Spent> spent;
    for (const Expense& expense : district_expenses) {
        spent.push_back({expense.rasd, expense.vid, expense.plan, expense.fact, expense.vid == u"540"});
    }
    add_reference_tables(content, budget_id, spent);
}

}  // namespace

std::vector<LevelLine> territory_execution() {
    const auto unadministered = [](const QString& code) { return u"000"_s + code.mid(3); };
    const auto expense_code = [](const Expense& expense) {
        return u"000"_s + expense.rasd.toString() + QString(10, u'0') + expense.vid.toString();
    };
    std::vector<LevelLine> lines;
    const BudgetLevel district = BudgetLevel::municipal_district;
    for (const Own& income : district_incomes) {
        lines.push_back({1, unadministered(income.code.toString()), district, income.fact});
    }
    for (const Expense& expense : district_expenses) {
        lines.push_back({2, expense_code(expense), district, expense.fact});
    }
    for (const Own& source : district_sources) {
        lines.push_back({3, unadministered(source.code.toString()), district, source.fact});
    }
    for (const Settlement& settlement : settlements) {
        const auto add = [&](int section, std::span<const Line> coded) {
            for (const Line& line : coded) {
                lines.push_back({section, unadministered(code_of(settlement, line)), settlement.level,
                                 line.fact * settlement.size});
            }
        };
        add(1, incomes);
        for (const Expense& expense : expenses) {
            lines.push_back({2, expense_code(expense), settlement.level, expense.fact * settlement.size});
        }
        add(3, sources);
    }
    return lines;
}

QString name_of_article(QStringView cst) {
    return std::ranges::find(articles, cst, &Article::cst)->name.toString();
}

void add_budgets_reports(YearContent& content) {
    add_settlements_reports(content);
    add_district_reports(content);
    add_district_obligations(content[u"kras_128"]);
    // The district's list kept what its law approved.
    add_list_changes(content[u"g_163"], budget_id, demo::chapter, district_expenses, {}, 1, planned(district_sources));
    add_budgets_reference_tables(content);
}

// A settlement's cash flows (0503123) of a month as its report of the month executed them: each income and payment by
// its КОСГУ, its balance's change in and out, and the payments' analytics (line 900).
void add_settlement_flows(YearContent& content, const Settlement& settlement, std::span<const Line> received,
                          std::span<const Expense> spent, int month, int whose = 0) {
    if (whose == 0) whose = settlement.id;
    std::map<int, std::pair<QStringView, int>> lines;  // by the line of the calculation
    const auto add = [&](const FlowOf& flow, int amount) {
        auto& [kosgu, sum] = lines[flow.line];
        kosgu = flow.kosgu;
        sum += amount;
    };
    int in = 0, out = 0;
    for (const Line& income : received) {
        add(income.kosgu == u"111" ? FlowOf{u"111", 310} : FlowOf{u"151", 710}, income.fact * settlement.size);
        in += income.fact * settlement.size;
    }
    for (const Expense& expense : spent) {
        const FlowOf flow = flow_of_payment(expense);
        const int paid = expense.fact * settlement.size;
        add(flow, paid);
        out += paid;
        add_payment(content[u"m2_123"], whose, {flow.kosgu, expense.rasd, expense.vid, paid}, month);
    }
    add({u"510", 5010}, -in);
    add({u"610", 5020}, out);
    for (const auto& [line, flow] : lines) {
        content[u"m_123"].append({{col::org_id, whose},
                                  {col::month_n, month},
                                  {IntColumn(u"str_num1"), line},
                                  {col::str_num, line / 10},
                                  {TextColumn(u"str_kod"), flow.first.toString()},
                                  {col::c[4], Decimal(flow.second)}});
    }
}

void add_settlements_reports_of_month(YearContent& content, int month) {
    const std::vector<Line> received = incomes_through(month);
    const std::vector<Expense> spent = expenses_through(month);
    const std::vector<Line> balances = sources_through(month, spent);
    for (const Settlement& settlement : settlements) {
        add_rows(content[u"mdoh_117"], settlement, received, month);
        add_rows(content[u"mist_117"], settlement, balances, month);
        add_expenses(content[u"mras_117"], settlement, spent, month);
        for (Expense expense : spent) {
            expense.plan *= settlement.size;
            expense.fact *= settlement.size;
            add_obligations(content[u"kras_128"], settlement.id, settlement.chapter, expense, month);
        }
        add_settlement_flows(content, settlement, received, spent, month);
        if (month >= transfer_month) add_transfer_certificate(content[u"m_125"], settlement, month);
    }
    add_settlements_reference_tables(content, spent, month);
}

namespace {

// The region's finance ministry, which pays the settlements its dotation.
constexpr QStringView region_finance_name = u"Министерство финансов области", region_finance_inn = u"9801000262",
                      region_finance_chapter = u"802", region_oktmo = u"98000000";

// A settlement's house of culture, the budget institution that its administration grants the subsidy of its municipal
// task (0801 0100000590 611).
QString house_of_culture(const Settlement& settlement) {
    return settlement.level == BudgetLevel::rural_settlement ? u"МБУК «Заречный дом культуры»"_s
                                                             : u"МБУК «Озерный дом культуры»"_s;
}
QString house_of_culture_inn(const Settlement& settlement) {
    return settlement.level == BudgetLevel::rural_settlement ? u"9801000337"_s : u"9801000312"_s;
}

// What a settlement's administration declares of its settlements with other budgets and with its institution by the
// end of a month: each transfer that it administers (the region's dotation and the district's transfer) accrued as its
// income and received in cash, and the subsidy that it granted its house of culture, all of it paid.
void add_administration_settlements(Table& m_125, const Settlement& settlement, std::span<const Line> received,
                                    std::span<const Expense> spent, int month) {
    const int whose = settlement.administration_id, size = settlement.size;
    for (const Line& income : received) {
        if (income.kosgu != u"151" || income.fact == 0) continue;
        const bool districts = is_district_transfer(income);
        Declared declared{.org_id = whose,
                          .rasdel = 1,
                          .party_name = districts ? financial_body.full_name : region_finance_name,
                          .party_inn = districts ? financial_body.inn : region_finance_inn,
                          .party_chapter = districts ? financial_body.chapter : region_finance_chapter,
                          .party_oktmo = districts ? oktmo : region_oktmo,
                          .party_element = districts ? u"05" : u"02",
                          .code = code_of(settlement, income),
                          .month = month};
        const int amount = income.fact * size;
        const auto row = [&](QStringView account, QStringView correspondent, int debit, int credit) {
            Declared one = declared;
            one.account = account;
            one.correspondent = correspondent;
            one.debit = debit;
            one.credit = credit;
            declare(m_125, one);
        };
        row(u"140110151", u"120551560", 0, amount);
        row(u"120551560", u"140110151", amount, 0);
        row(u"120551660", u"121002151", 0, amount);
    }
    const auto grant = std::ranges::find(spent, u"611", &Expense::vid);
    if (grant == spent.end() || grant->fact == 0) return;
    const QString name = house_of_culture(settlement), inn = house_of_culture_inn(settlement);
    declare(m_125, {.org_id = whose,
                    .account = u"140120241",
                    .correspondent = u"130241730",
                    .rasdel = 2,
                    .party_name = name,
                    .party_inn = inn,
                    .party_chapter = settlement.chapter,
                    .party_oktmo = settlement.oktmo,
                    .party_element = settlement.budget_kind,
                    .code = settlement.chapter.toString() + grant->rasd.toString() + grant->cst.toString() +
                            grant->vid.toString(),
                    .debit = grant->fact * size,
                    .credit = 0,
                    .month = month});
}

// Its report on budget assignments (0503128b): the appropriations of its list and the limits, as in its 0503128.
void add_administration_assignments(Table& bras_128, const Settlement& settlement) {
    for (const Expense& expense : expenses) {
        const Decimal plan(expense.plan * settlement.size);
        bras_128.append({{col::org_id, settlement.administration_id},
                         {col::month_n, december},
                         {col::ved, settlement.chapter.toString()},
                         {col::rasd, expense.rasd.toString()},
                         {col::cst, expense.cst.toString()},
                         {col::vid, expense.vid.toString()},
                         {col::eco_name, name_of_article(expense.cst)},
                         {col::c[4], plan},
                         {col::c[5], plan}});
    }
}

// Its financial results (0503121): the incomes that it administers and the expenses that it made, all of them in cash
// through the financial body, and the receivables on the transfers accrued and settled; the certificate that closes
// its accounts (0503110) closes each income and expense, under its code, to the year's result.
void add_administration_results(YearContent& content, const Settlement& settlement) {
    const int whose = settlement.administration_id, size = settlement.size;
    int taxes = 0, transfers = 0, wages = 0, works = 0, grants = 0;
    for (const Line& income : incomes) (income.kosgu == u"151" ? transfers : taxes) += income.fact * size;
    for (const Expense& expense : expenses) {
        const QStringView kosgu = kosgu_of(expense);
        (kosgu == u"211" ? wages : kosgu == u"241" ? grants : works) += expense.fact * size;
    }
    const Table& scheme = content[u"templ21"];
    constexpr TextColumn kosgu{u"str_kod"};
    const std::array<std::pair<int, int>, 9> results{{{21, taxes},
                                                      {61, transfers},
                                                      {161, wages},
                                                      {176, works},
                                                      {211, grants},
                                                      {431, taxes + transfers},
                                                      {432, wages + works + grants},
                                                      {481, transfers},
                                                      {482, transfers}}};
    for (const auto& [line, amount] : results) {
        const ConstRow of_scheme = scheme.find(equals(col::str_num, line)).value();
        content[u"k_121"].append({{col::org_id, whose},
                                  {col::month_n, december},
                                  {col::str_num, line},
                                  {kosgu, of_scheme[kosgu]},
                                  {col::chet, of_scheme[col::chet]},
                                  {col::k_name, of_scheme[col::k_name]},
                                  {col::c[4], Decimal(amount)},
                                  {col::c[6], Decimal(amount)}});
    }
    const auto close = [&](int part, QStringView account, const QString& code, int amount) {
        add_closing(content[u"kgr_110"], whose, part, account.toString(), code, amount);
    };
    for (const Line& income : incomes) {
        close(1, income.kosgu == u"151" ? u"140110151" : u"140110111", code_of(settlement, income), income.fact * size);
    }
    for (const Expense& expense : expenses) {
        close(2, u"1401202"_s + kosgu_of(expense).mid(1).toString(),
              settlement.chapter.toString() + expense.rasd.toString() + expense.cst.toString() + expense.vid.toString(),
              expense.fact * size);
    }
}

// Its balance (0503130): the cash of the budget on its personal account at the treasury, which the year's result
// increased by what came in beyond what was paid, and the accumulated result that stands against it. Last year ended
// where this one begins, having grown by as much.
void add_administration_balance(Table& k_130, const Settlement& settlement, bool is_last_year) {
    const int size = settlement.size, grown = settlement_surplus * size;
    const int opening = settlement_cash_opening * size - (is_last_year ? grown : 0);
    for (const int line : {201, 573}) {
        const Decimal start(opening), end(opening + grown);
        k_130.append({{col::org_id, settlement.administration_id},
                      {col::month_n, december},
                      {col::str_num, line},
                      {col::c[3], start},
                      {col::c[5], start},
                      {col::c[6], end},
                      {col::c[8], end}});
    }
}

}  // namespace

void add_settlements_administrations_reports(YearContent& content, bool is_last_year) {
    for (const Settlement& settlement : settlements) {
        const int whose = settlement.administration_id;
        add_administration_execution(content, settlement, december, incomes, sources, expenses);
        std::vector<Spent> spent;
        for (Expense expense : expenses) {
            expense.plan *= settlement.size;
            expense.fact *= settlement.size;
            add_obligations(content[u"kras_128"], whose, settlement.chapter, expense);
            spent.push_back({expense.rasd, expense.vid, expense.plan, expense.fact});
        }
        add_reference_tables(content, whose, spent);
        add_settlement_flows(content, settlement, incomes, expenses, december, whose);
        // Its cash came and went last year as it did this year: that is the column of last year's same period.
        for (Row row : content[u"m_123"]) {
            if (row[col::org_id] == whose) row[col::c[5]] = row[col::c[4]];
        }
        add_administration_settlements(content[u"m_125"], settlement, incomes, expenses, december);
        add_administration_assignments(content[u"bras_128"], settlement);
        add_list_changes(content[u"g_163"], whose, settlement.chapter, expenses, settlement_changes, settlement.size,
                         planned(sources));
        add_administration_results(content, settlement);
        add_administration_balance(content[u"k_130"], settlement, is_last_year);
    }
}

void add_settlements_january(YearContent& content, bool with_administrations) {
    const std::vector<Line> received = incomes_through(january);
    const std::vector<Expense> spent = expenses_through(january, expenses_by_law());
    const std::vector<Line> balances = sources_through(january, spent);
    for (const Settlement& settlement : settlements) {
        add_rows(content[u"mdoh_117"], settlement, received, january);
        add_rows(content[u"mist_117"], settlement, balances, january);
        add_expenses(content[u"mras_117"], settlement, spent, january);
        if (!with_administrations) continue;
        add_administration_execution(content, settlement, january, received, balances, spent);
        add_settlement_reference_tables(content, settlement, settlement.administration_id, spent, january);
        add_administration_settlements(content[u"m_125"], settlement, received, spent, january);
    }
}

void add_settlements_reports(YearContent& content) {
    add_articles(content[u"statya"]);
    for (const Settlement& settlement : settlements) {
        add_rows(content[u"mdoh_117"], settlement, incomes);
        add_rows(content[u"mist_117"], settlement, sources);
        add_expenses(content[u"mras_117"], settlement);
        for (Expense expense : expenses) {
            expense.plan *= settlement.size;
            expense.fact *= settlement.size;
            add_expense_payables(content[u"g_169"], settlement.id, settlement.chapter, expense);
            add_obligations(content[u"kras_128"], settlement.id, settlement.chapter, expense);
        }
        add_list_changes(content[u"g_163"], settlement.id, settlement.chapter, expenses, settlement_changes,
                         settlement.size, planned(sources));
        add_transfer_certificate(content[u"m_125"], settlement);
        add_transfer_accrual(content[u"m_125"], settlement);
    }
    add_settlements_reference_tables(content, expenses, december);
}

}  // namespace zelmina::demo
