#pragma once

#include <QStringView>
#include <array>

#include "app/organisation_types.h"

// The made-up municipal district of the demo. No region has the number 98, so its codes belong to nobody.
namespace zelmina::demo {

struct Organisation {
    int id;  // its first row in the organisation directory, which is the org_id of its reports; see `kinds`
    QStringView inn;
    QStringView name;
    QStringView full_name;
    QStringView okpo;
    QStringView personal_account;
    QStringView head;  // surname, name and patronymic, as is the accountant
    QStringView accountant;
    QStringView chapter = u"901";  // of its chief administrator
    // Its kinds of financial support: it has a row in the directory for each, under consecutive ids.
    QStringView kinds = u"БД";
    // An institution's subsection of expenses in the directory, under which its incomes are reported.
    QStringView section = u"";
    // Its type in the directory: "К" a government-owned body, "Б" a budget institution, "А" an autonomous one.
    QStringView type = u"К";
    // The head of its financial and economic service, who signs beside the head and the accountant, where it has one.
    QStringView finance_head = u"";
};

inline constexpr QStringView chapter = u"901";
inline constexpr QStringView budget_code = u"9801";
inline constexpr QStringView oktmo = u"98601000";
inline constexpr QStringView kpp = u"980101001";

// The chief administrator, which is a recipient as well.
inline constexpr Organisation administration{
    1,           u"9801000016",  u"Администрация района",      u"Администрация Верхнеозерского муниципального района",
    u"90000101", u"03983000010", u"Соколов Андрей Викторович", u"Морозова Елена Сергеевна"};

inline constexpr Organisation school{
    2,
    u"9801000023",
    u"МКОУ «Верхнеозерская школа»",
    u"Муниципальное казенное общеобразовательное учреждение «Верхнеозерская средняя школа»",
    u"90000102",
    u"03983000020",
    u"Белова Ирина Николаевна",
    u"Котова Ольга Ивановна"};

inline constexpr Organisation library{
    3,
    u"9801000030",
    u"МКУК «Районная библиотека»",
    u"Муниципальное казенное учреждение культуры «Верхнеозерская районная библиотека»",
    u"90000103",
    u"03983000030",
    u"Лебедева Татьяна Юрьевна",
    u"Зайцева Мария Павловна"};

inline constexpr Organisation maintenance{
    4,
    u"9801000048",
    u"МКУ «Хозяйственная служба»",
    u"Муниципальное казенное учреждение «Хозяйственная служба Верхнеозерского района»",
    u"90000104",
    u"03983000040",
    u"Громов Сергей Петрович",
    u"Орлова Наталья Андреевна"};

// The chief administrator's recipients, itself first.
inline constexpr std::array organisations{administration, school, library, maintenance};

// The directory's row of the chief administrator's consolidated report; its INN is the chapter.
inline constexpr int consolidated_id = 5;

// The directory's row of the administration's funds in temporary disposal, kind "ВР".
inline constexpr int deposits_id = 6;

// The directory's rows of the consolidated reports of the institutions that the administration founded, under the
// kinds of their municipal task and of their earnings; their INN is the chapter too.
inline constexpr int institutions_assignment_id = 19, institutions_income_id = 20;

// The body that organises the execution of the district's budget, chief administrator of its own chapter.
inline constexpr QStringView finance_chapter = u"992";
inline constexpr Organisation financial_body{
    7,
    u"9801000062",
    u"Финансовое управление",
    u"Финансовое управление администрации Верхнеозерского муниципального района",
    u"90000107",
    u"03983000070",
    u"Волкова Светлана Игоревна",
    u"Никитина Галина Олеговна",
    finance_chapter,
    u"БД",
    u"",
    u"К",
    u"Кравцова Людмила Петровна"};

// The directory's row of the budget's consolidated reports; its INN is the budget's code.
inline constexpr int budget_id = 8;

// The institutions that the administration founded. They keep their own books, in the institutions' chart of
// accounts, and are paid subsidies for their municipal tasks.
inline constexpr Organisation culture_house{
    9,
    u"9801000079",
    u"МБУК «Районный дом культуры»",
    u"Муниципальное бюджетное учреждение культуры «Верхнеозерский районный дом культуры»",
    u"90000109",
    u"20983000090",
    u"Федорова Алла Романовна",
    u"Кузнецова Вера Ильинична",
    chapter,
    u"ГМЗ ПДД",
    u"0801",
    u"Б"};

inline constexpr Organisation sports_school{
    11,
    u"9801000086",
    u"МАУ ДО «Спортивная школа»",
    u"Муниципальное автономное учреждение дополнительного образования «Верхнеозерская спортивная школа»",
    u"90000111",
    u"30983000110",
    u"Медведев Олег Николаевич",
    u"Павлова Ксения Андреевна",
    chapter,
    u"ГМЗ ПДД",
    u"0703",
    u"А"};

inline constexpr std::array institutions{culture_house, sports_school};

// The budget itself, whose cash the financial body keeps, with its row of consolidated reports. Its reports are
// signed by the financial body's head, chief accountant and head of the financial and economic service, and carry
// the financial body's ОКПО.
inline constexpr Organisation budget{budget_id,
                                     budget_code,
                                     u"Бюджет района",
                                     u"Бюджет Верхнеозерского муниципального района",
                                     financial_body.okpo,
                                     u"02983000010",
                                     financial_body.head,
                                     financial_body.accountant,
                                     finance_chapter,
                                     u"БД",
                                     u"",
                                     u"К",
                                     financial_body.finance_head};

// What the district's budget received and paid in the year, all of it in cash: its taxes and the region's subsidy,
// the wages and works of its administration, of whose works it still owes a part at the end of the year, and the
// building that the administration bought; besides, the transfers to its settlements below. Its cash at the start and
// at the end of the year.
inline constexpr int district_taxes = 8'000'000, district_subsidy = 2'000'000;
inline constexpr int district_wages = 6'000'000, district_works = 3'100'000, works_owed = 150'000;
inline constexpr int building_bought = 300'000;
// The building that the administration hands the rural settlement in December, a transfer in kind that neither pays
// for, at its cost.
inline constexpr int building_handed = 120'000;
inline constexpr int district_cash_opening = 1'200'000, district_cash_closing = 900'000;
// The deposit that a contractor leaves with the administration each year, and what it gets back of it: the funds in
// temporary disposal of the district grow by the difference, from 25 000 at the start of the year to 50 000.
inline constexpr int deposit_taken = 85'000, deposit_returned = 60'000;
inline constexpr int deposits_opening = deposit_taken - deposit_returned;
inline constexpr int deposits_closing = deposits_opening + deposit_taken - deposit_returned;

// The budgets of the district's settlements, one level below, to which the district sends transfers. Each
// settlement's administration executes its budget and hands the financial body the budget's turnover file; the
// directory has a row for each budget's reports.
struct Settlement {
    int id;
    QStringView budget_code;
    QStringView name;
    QStringView administration;
    QStringView inn;
    QStringView chapter;
    QStringView oktmo;
    BudgetLevel level;        // also its row of org_sv
    QStringView budget_kind;  // characters 12 and 13 of its income codes: "10" a rural settlement, "13" an urban one
    int size;                 // the urban one is twice the size of the rural one
    int administration_id;    // the row of its administration's 0503127 in the financial body's directory
    // Its budget's personal account, under which the budget's Криста system knows the settlement's reports.
    QStringView personal_account;
    // Its budget's INN where the budgets of the territory are summed: the territory's code and the budget's number.
    QStringView territory_inn;
    // The head of its administration and the administration's chief accountant, who sign its budget's reports, and
    // the administration's ОКПО, which the reports carry.
    QStringView head;
    QStringView accountant;
    QStringView okpo;
};

inline constexpr std::array settlements{
    Settlement{13, u"9802", u"Бюджет Заречного сельского поселения", u"Администрация Заречного сельского поселения",
               u"9801000217", u"921", u"98601410", BudgetLevel::rural_settlement, u"10", 1, 17, u"02983000130",
               u"98001001", u"Лебедев Игорь Степанович", u"Орлова Татьяна Михайловна", u"90000117"},
    Settlement{14, u"9803", u"Бюджет Озерного городского поселения", u"Администрация Озерного городского поселения",
               u"9801000231", u"922", u"98601101", BudgetLevel::urban_settlement, u"13", 2, 18, u"02983000140",
               u"98001002", u"Зайцева Марина Александровна", u"Белова Ирина Николаевна", u"90000118"}};

// The tax office that administers the district's income tax, chief administrator 182. Its 0503127 reaches the
// financial body as the budget's other administrators' do.
inline constexpr Organisation tax_service{
    16,
    u"9801000248",
    u"Межрайонная ИФНС России № 1",
    u"Межрайонная инспекция Федеральной налоговой службы № 1 по Верхнеозерскому району",
    u"90000116",
    u"",
    u"Егоров Павел Сергеевич",
    u"Смирнова Анна Викторовна",
    u"182"};

// What the district hands each settlement of its transfers under its agreement on a part of its powers, in roubles
// for a settlement of size 1.
inline constexpr int district_transfer = 350'000;

// A line of a budget's report on its execution: its code, what was approved and what was executed, in roubles.
struct BudgetLine {
    QStringView code;
    QStringView kosgu;  // under which the budget's books keep it
    int plan;
    int fact;
};
// A line of its expenses: section and subsection, target article and kind of expense.
struct ExpenseLine {
    QStringView rasd, cst, vid;
    int plan, fact;
};

// The КОСГУ under which a budget pays an expense of the kind.
inline QStringView kosgu_of(const ExpenseLine& expense) {
    if (expense.vid == u"121") return u"211";
    if (expense.vid.startsWith(u'4')) return u"310";  // capital investments, in fixed assets
    if (expense.vid == u"540") return u"251";
    if (expense.vid == u"611") return u"241";
    return u"226";
}

// A settlement's budget of size 1 in the year, as its books keep it and its report on the execution says: the income
// tax and the property tax, the region's dotation and the district's transfer, which its books receive as the district
// pays it; and five lines of expenses. A code without its administrator, which is the settlement's chapter; its budget
// element (characters 12 and 13) stands where the code has "XX".
inline constexpr std::array settlement_incomes{
    BudgetLine{u"10102010010000110", u"111", 1'200'000, 1'187'500},
    BudgetLine{u"10601030XX0000110", u"111", 310'000, 296'400},
    BudgetLine{u"20215001XX0000150", u"151", 2'400'000, 2'400'000},
    BudgetLine{u"20240014XX0000150", u"151", district_transfer, district_transfer}};
inline constexpr std::array settlement_expenses{ExpenseLine{u"0104", u"9100000110", u"121", 1'500'000, 1'480'000},
                                                ExpenseLine{u"0104", u"9100000190", u"244", 600'000, 560'300},
                                                ExpenseLine{u"0113", u"9200000190", u"244", 1'200'000, 1'150'000},
                                                ExpenseLine{u"0801", u"0100000590", u"611", 700'000, 620'800},
                                                ExpenseLine{u"1101", u"0200000190", u"244", 400'000, 333'000}};
// Its cash at the start of the year, before the budget credit that the urban settlement borrowed.
inline constexpr int settlement_cash_opening = 100'000;

// The district pays its transfers to the settlements in advance, whole, in this month.
inline constexpr int transfer_month = 3;

inline bool is_district_transfer(const BudgetLine& income) {
    return income.code.startsWith(u"20240014");
}

// How many times a year a settlement's budget receives an income, in equal parts at the end of equal spans of months:
// the region's dotation every month, the taxes with each quarter. It pays each expense with each quarter.
inline int receipts_a_year(const BudgetLine& income) {
    return income.kosgu == u"151" ? 12 : 4;
}
inline constexpr int payments_a_year = 4;

// What a settlement's budget of size 1 had executed of a line of its year by the end of a month, as its books keep it:
// the district's transfer whole from the month it is paid, and each other line its equal parts up to then.
inline int executed_by(const BudgetLine& income, int month) {
    if (is_district_transfer(income)) return month >= transfer_month ? income.fact : 0;
    const int times = receipts_a_year(income);
    return income.fact / times * (month / (12 / times));
}
inline int executed_by(const ExpenseLine& expense, int month) {
    return expense.fact / payments_a_year * (month / (12 / payments_a_year));
}

template <typename Lines>
constexpr int executed(const Lines& lines) {
    int sum = 0;
    for (const auto& line : lines) sum += line.fact;
    return sum;
}
template <typename Lines>
constexpr int planned(const Lines& lines) {
    int sum = 0;
    for (const auto& line : lines) sum += line.plan;
    return sum;
}
// What a settlement of size 1 keeps of its year on its account.
inline constexpr int settlement_surplus = executed(settlement_incomes) - executed(settlement_expenses);
static_assert(settlement_surplus == 89'800);

// What the district transferred a settlement in the year: paid in advance, accrued on the settlement's report of its
// spending and set off against the advance, all by the end of the year.
constexpr int transfer_paid_to(const Settlement& settlement) {
    return district_transfer * settlement.size;
}
constexpr int transfers_paid() {
    int paid = 0;
    for (const Settlement& settlement : settlements) paid += transfer_paid_to(settlement);
    return paid;
}

// The consolidated budget of the district's territory: the district's budget and the settlements'. Its row is the
// consolidating one of the folder in which the financial body sums the budgets; its INN is the folder's budget code.
// The budget's Криста system knows the consolidated reports by an account of the budget's kind, as the district's.
inline constexpr Organisation territory{15,
                                        u"9800",
                                        u"Консолидированный бюджет района",
                                        u"Консолидированный бюджет Верхнеозерского муниципального района",
                                        u"",
                                        u"02983000150",
                                        u"",
                                        u"",
                                        finance_chapter};

// Where the budgets of the territory are summed, each budget's row carries an INN of eight characters: the territory's
// code followed by the budget's number. The settlements are numbered from "1001", in the order of the list above; the
// district's number, its own budget code, follows theirs, so that the heads of the district's appendices name the
// district and then each settlement.
inline constexpr QStringView district_budget_inn = u"98009801";

// A settlement's budget as a row of the financial body's directory.
constexpr Organisation budget_of(const Settlement& settlement) {
    return {settlement.id, settlement.budget_code, settlement.name,       settlement.name,   settlement.okpo,
            u"",           settlement.head,        settlement.accountant, settlement.chapter};
}

// A settlement's administration, which executes its budget, as a row of the financial body's directory.
constexpr Organisation administration_of(const Settlement& settlement) {
    return {settlement.administration_id,
            settlement.inn,
            settlement.administration,
            settlement.administration,
            settlement.okpo,
            u"",
            settlement.head,
            settlement.accountant,
            settlement.chapter};
}

// The district's accounts lost what it paid beyond what it received.
static_assert(district_cash_opening + district_taxes + district_subsidy - district_wages -
                      (district_works - works_owed) - building_bought - transfers_paid() ==
                  district_cash_closing,
              "the district's cash flows end at its closing balance");

}  // namespace zelmina::demo
