/*
 * Supplies what each demo organisation owns, spends and earns, as Activity values that hold usual
 * sums in whole roubles rather than postings. activity_of chooses by the kind of books and then by
 * organisation; apart from the books of earned income, each choice starts from common_activity,
 * scaled by size, and adds its own rows. The purposes and counterparties declared first are turned
 * into analytics through Purpose::code, income_code and source_code. receive_meals_subsidy works
 * from finished postings instead: it reads the school's ledger and posts the matching income to
 * the administration, so the school's payments must be in its books before the call.
 */
#include "delivery/demo/estimates.h"

#include "delivery/demo/transfers.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

// A purpose stops at the target article, because one purpose is spent under several expense kinds.
// Purpose::code adds the kind: 0801, 0210100590 and 244 give 08010210100590244.
constexpr Purpose reading{u"0801", u"0210100590", u"Обеспечение деятельности библиотек"};
constexpr Purpose maintaining{u"0113", u"9900000590", u"Обеспечение деятельности хозяйственной службы"};
constexpr Purpose school_meals{u"0702", u"01102L3040", u"Бесплатное горячее питание учеников начальных классов"};
constexpr Purpose pensions{u"1001", u"9900010010", u"Доплаты к пенсиям муниципальных служащих"};
constexpr Purpose culture{u"0801", u"0220100590", u"Обеспечение деятельности домов культуры"};
constexpr Purpose sports{u"0703", u"0310100590", u"Обеспечение деятельности спортивной школы"};
// Names its administrator, unlike the purposes above, so that this upkeep falls under the
// financial body's chapter.
constexpr Purpose financing{u"0106", u"9900000190", u"Обеспечение деятельности финансового управления",
                            finance_chapter};

// A party without a chapter, like this one and those down to the water works, adds no row to the
// directory of chapters: CodeRegister::enter passes over it.
const Counterparty employees{u"Сотрудники"_s};
const Counterparty citizens{u"Физические лица"_s};
const Counterparty tax_office{u"Межрайонная налоговая инспекция"_s, u"9801000111"_s};
const Counterparty telephone{u"АО «Озерсвязь»"_s, u"9801000129"_s};
const Counterparty power{u"АО «Озерэнерго»"_s, u"9801000136"_s};
const Counterparty repairs{u"ООО «Ремстрой»"_s, u"9801000143"_s};
const Counterparty software{u"ООО «Справочные системы»"_s, u"9801000150"_s};
const Counterparty shop{u"ООО «Канцторг»"_s, u"9801000168"_s};
const Counterparty equipment{u"ООО «Оргтехника»"_s, u"9801000175"_s};
const Counterparty farm{u"ООО «Заречная ферма»"_s, u"9801000182"_s};
const Counterparty fuel{u"ООО «Топливная компания»"_s, u"9801000190"_s};
const Counterparty water_works{u"МУП «Верхнеозерский водоканал»"_s, u"9801000270"_s};
// With a chapter of its own, this party does get a row there. Its ОКТМО ends in six zeros, by
// which CodeRegister takes it for a regional body and gives it the element 02.
const Counterparty ministry{u"Министерство образования области"_s, u"9801000200"_s, u"812"_s, u"98000000"_s};

const Counterparty region_finance{u"Министерство финансов области"_s, u"9801000262"_s, u"802"_s, u"98000000"_s};

// The last value joins the administrator to the income code that receive_meals_subsidy posts
// under. The same value marks the school's payments and lets that method find them, so the two
// spellings of the code must change together.
const Earmark meals_subsidy{meals_transfer.purpose.toString(), meals_transfer.code.toString(),
                            u"90120225304050000150"_s};

// The expense kinds of wages and of contributions, which differ between authorities and institutions.
struct Staff {
    QStringView wages;
    QStringView contributions;
};
// Officials go with the administration and the financial body, workers with the institutions and
// the maintenance service.
constexpr Staff officials{u"121", u"129"};
constexpr Staff workers{u"111", u"119"};

// What every organisation has. `size` scales it: 1 is ten employees in a small building.
Activity common_activity(const Purpose& purpose, const Staff& staff, qint64 size) {
    // The expense account is 140120 with the КОСГУ appended, so 211 is entered on 140120211. The
    // sum is multiplied by size here, and callers pass it for size 1.
    const auto expense = [&](const QString& text, QStringView kind, QStringView kosgu, const Counterparty& party,
                             const QString& debt, qint64 usual, Terms terms) {
        return Spending{text, {purpose.code(kind, kosgu), party}, u"140120"_s + kosgu.toString(), debt, usual * size,
                        terms};
    };
    // The three contributions come to 88,000 + 20,400 + 11,600 = 120,000, which is 30% of the
    // wages of 400,000. Both sides scale alike, so the share holds at any size; a change of the
    // wages calls for a change of all three.
    const auto contribution = [&](const QString& text, const QString& debt, qint64 usual) {
        return expense(text, staff.contributions, u"213", tax_office, debt, usual, Terms::next_month);
    };

    // The helper sets nothing beyond the terms, so a spending that needs a sequel, a tender or a
    // longer interval is kept in a variable and completed before it joins the list.
    Spending wages =
        expense(u"Заработная плата"_s, staff.wages, u"211", employees, u"130211"_s, 400'000, Terms::same_month);
    wages.sequel = Sequel::income_tax;
    Spending upkeep = expense(u"Содержание здания"_s, u"244", u"225", repairs, u"130225"_s, 21'000, Terms::next_month);
    upkeep.by_tender = true;
    Spending tax = expense(u"Налог на имущество"_s, u"851", u"291", tax_office, u"130312"_s, 9'500, Terms::same_month);
    tax.every_months = 3;

    // These codes serve twice: for what is owned at the start and for the purchases of equipment
    // and stationery below, which add a supplier. Sharing them keeps both under the same budget
    // code.
    const Analytics assets{purpose.code(u"244", u"310")};
    const Analytics stocks{purpose.code(u"244", u"340")};
    // Size multiplies the sums but not the number that ends a row: at size 3 the first row is
    // 18,000,000 and still 600. Earnings are left empty for the callers, and stay empty for the
    // subsidised task.
    return {.property = {{u"110112000"_s, assets, 6'000'000 * size, u"110412"_s, 600},
                         {u"110134000"_s, assets, 840'000 * size, u"110434"_s, 84},
                         {u"110136000"_s, assets, 360'000 * size, u"110436"_s, 120},
                         {u"110311000"_s, {purpose.code(u"244", u"330")}, 1'250'000 * size},
                         {u"110536000"_s, stocks, 14'000 * size},
                         {u"121"_s, {}, 95'000 * size}},
            .spendings = {wages,
                          contribution(u"Взносы на пенсионное страхование"_s, u"130310"_s, 88'000),
                          contribution(u"Взносы на медицинское страхование"_s, u"130307"_s, 20'400),
                          contribution(u"Взносы на социальное страхование"_s, u"130302"_s, 11'600),
                          expense(u"Услуги связи"_s, u"244", u"221", telephone, u"130221"_s, 6'200, Terms::next_month),
                          expense(u"Электроэнергия и тепло"_s, u"247", u"223", power, u"130223"_s, 48'000,
                                  Terms::next_month),
                          upkeep,
                          expense(u"Сопровождение программ"_s, u"244", u"226", software, u"130226"_s, 7'300,
                                  Terms::in_advance),
                          tax,
                          {u"Канцелярские товары"_s,
                           {stocks.code, shop},
                           u"110536340"_s,
                           u"130234"_s,
                           8'400 * size,
                           Terms::same_month,
                           Sequel::used_up},
                          {u"Оргтехника"_s,
                           {assets.code, equipment},
                           u"110631310"_s,
                           u"130231"_s,
                           64'000 * size,
                           Terms::same_month,
                           Sequel::put_to_use,
                           3,
                           true}},
            .earnings = {}};
}

// The school and the library differ in the sum alone, which is not scaled by their size.
Earning paid_services(qint64 usual_roubles) {
    return {u"Платные услуги"_s, {income_code(u"11301995050000130", u"131"), citizens}, u"120531"_s, usual_roubles, 90};
}

// The subsidy on an institution's municipal task, which its founder pays every month. The institution is named in
// the settlement by its founder's chapter and its territory.
Spending subsidy(const Organisation& institution, const Purpose& purpose, QStringView expense_kind,
                 qint64 usual_roubles) {
    // The institution's name in the text tells apart the two subsidies that the administration
    // pays from the same books. The sum is taken as it is, without a size.
    return {u"Субсидия на муниципальное задание: "_s + institution.name.toString(),
            {purpose.code(expense_kind, u"241"), as_counterparty(institution)},
            u"140120241"_s,
            u"130241"_s,
            usual_roubles};
}

// Size 3 makes the wages 1,200,000. The rows added afterwards carry their full sums.
Activity administration_activity() {
    Activity activity = common_activity(governing, officials, 3);
    activity.property.push_back({u"120431000"_s, {source_code(u"01060100050000630"), power}, 750'000});
    activity.spendings.push_back(
        {u"Доплаты к пенсиям"_s, {pensions.code(u"312", u"264"), citizens}, u"140120264"_s, u"130264"_s, 72'000});
    activity.earnings = {
        {u"Аренда земли"_s, {income_code(u"11105013050000120", u"123"), farm}, u"120523"_s, 310'000, 85},
        {u"Аренда помещений"_s, {income_code(u"11105035050000120", u"121"), shop}, u"120521"_s, 96'000, 90},
        {u"Административные штрафы"_s, {income_code(u"11602020020000140", u"145"), citizens}, u"120545"_s, 12'000, 70},
        {u"Часть прибыли МУП"_s, {income_code(u"11107015050000120", u"127"), water_works}, u"120527"_s, 45'000},
        {u"Субвенция на образование"_s, {income_code(u"20230024050000150", u"151"), ministry}, u"120551"_s, 2'600'000}};
    // The usual sums of common_activity at size 1 add up to 684,400, with the tax and the
    // equipment counted in full. Both subsidies are above that; keep them so when a common sum
    // grows.
    activity.spendings.push_back(subsidy(culture_house, culture, u"611", 700'000));
    activity.spendings.push_back(subsidy(sports_school, sports, u"621", 720'000));
    return activity;
}

// The financial body's own upkeep, and the region's dotation, which the district's budget receives through it. What
// it hands the settlements is entered apart, as it is paid. The dotation levels the budget: with it the year's
// receipts fall a little short of its payments, and the budget spends part of the cash it opened the year with.
Activity financial_body_activity() {
    Activity activity = common_activity(financing, officials, 1);
    // The forms of strict accountability in its safe, one rouble a form; what it receives and issues of them is entered
    // year by year with its other books.
    activity.property.push_back({u"103"_s, {}, 900});
    // The chapter is passed explicitly, or the income would fall under the default administrator.
    // As this sum levels the district's budget, look at it again after changing any usual sum of
    // the budget's organisations.
    activity.earnings = {{u"Дотация на выравнивание"_s,
                          {income_code(u"20215001050000150", u"151", finance_chapter), region_finance},
                          u"120551"_s,
                          1'950'000}};
    return activity;
}

// What an institution does under the subsidy on its task; the subsidy itself arrives as its founder pays it.
Activity task_activity(const Organisation& institution) {
    // Whatever is not the culture house is treated as the sports school, so no third institution
    // may come here without a branch of its own.
    return institution.id == culture_house.id ? common_activity(culture, workers, 1)
                                              : common_activity(sports, workers, 1);
}

// What an institution earns from its visitors, and spends of it.
Activity earned_activity(const Organisation& institution) {
    const Purpose& purpose = institution.id == culture_house.id ? culture : sports;
    const qint64 size = institution.id == culture_house.id ? 1 : 2;
    // Spending stays below earning: 9,000 + 2,400 = 11,400 against 15,000, or 22,800 against
    // 30,000 for the sports school. The income code is built in place with an empty administrator,
    // since income_code would put a chapter there.
    return {.property = {{u"110136000"_s, {purpose.code(u"244", u"310")}, 120'000 * size, u"110436"_s, 60}},
            .spendings = {{u"Инвентарь"_s,
                           {purpose.code(u"244", u"340"), shop},
                           u"110536340"_s,
                           u"130234"_s,
                           9'000 * size,
                           Terms::same_month,
                           Sequel::used_up},
                          {u"Услуги связи"_s,
                           {purpose.code(u"244", u"221"), telephone},
                           u"140120221"_s,
                           u"130221"_s,
                           2'400 * size,
                           Terms::next_month}},
            .earnings = {{u"Платные услуги"_s,
                          {{BudgetCode::Kind::income, {}, u"00000000000000130"_s, u"131"_s}, citizens},
                          u"120531"_s,
                          15'000 * size,
                          95}}};
}

Activity school_activity() {
    Activity activity = common_activity(schooling, workers, 5);
    activity.property.push_back({u"101"_s, {}, 420'000});
    // The earmark is what ties this food to the subsidy. Without it receive_meals_subsidy would
    // match no payment, and the administration would show no income for the meals.
    activity.spendings.push_back({u"Продукты питания"_s,
                                  {school_meals.code(u"244", u"340"), farm, meals_subsidy},
                                  u"110532340"_s,
                                  u"130234"_s,
                                  165'000,
                                  Terms::next_month,
                                  Sequel::used_up,
                                  1,
                                  true});
    activity.earnings = {paid_services(54'000)};
    return activity;
}

Activity library_activity() {
    Activity activity = common_activity(reading, workers, 1);
    activity.earnings = {paid_services(6'500)};
    return activity;
}

Activity maintenance_activity() {
    Activity activity = common_activity(maintaining, workers, 2);
    activity.property.push_back({u"110135000"_s, {maintaining.code(u"244", u"310")}, 4'200'000, u"110435"_s, 84});
    activity.spendings.push_back({u"Бензин"_s,
                                  {maintaining.code(u"244", u"340"), fuel},
                                  u"110533340"_s,
                                  u"130234"_s,
                                  58'000,
                                  Terms::next_month,
                                  Sequel::used_up});
    return activity;
}

}  // namespace

// The order of subsection, article and expense kind matters, as CodeRegister takes the parts back
// out of the code. The name travels along to title a new target article, and the expense kind must
// exist in vid_ras, where the register looks it up.
BudgetCode Purpose::code(QStringView expense_kind, QStringView kosgu) const {
    return {BudgetCode::Kind::expense, administrator.toString(),
            subsection.toString().append(article).append(expense_kind), kosgu.toString(), name.toString()};
}

BudgetCode income_code(QStringView code, QStringView kosgu, QStringView administrator) {
    return {BudgetCode::Kind::income, administrator.toString(), code.toString(), kosgu.toString()};
}

// The КОСГУ is the code's own last three digits: 01060100050000630 gives 630. The administrator is
// fixed to the administration's chapter.
BudgetCode source_code(QStringView code) {
    return {BudgetCode::Kind::source, chapter.toString(), code.toString(), code.right(3).toString()};
}

// The two ledgers must be different ones, as the loop walks the school's postings while it adds to
// the administration's.
void receive_meals_subsidy(Ledger& administration, const Ledger& school) {
    const Analytics analytics{income_code(u"20225304050000150", u"151"), ministry, meals_subsidy};
    const QString text = u"Субсидия на школьное питание"_s;
    Kopecks received = 0;
    for (const Posting& posting : school.postings()) {
        const Analytics& paid = posting.debit.analytics;
        // Credits of 130405 select the payments, so the accrual of the same food, which bears the
        // same earmark, is not counted a second time.
        if (!posting.credit.account.startsWith(u"130405") || paid.earmark.income_code != meals_subsidy.income_code) {
            continue;
        }
        // Each payment makes a pair of postings on its own date: income accrued on 120551, then
        // received. The equal sums bring that settlement back to zero, and the income follows the
        // school's payments rather than its deliveries.
        administration.post(posting.date, u"120551560"_s, u"140110151"_s, posting.amount, analytics,
                            text + u": начисление по расходам школы"_s);
        administration.post(posting.date, u"121002151"_s, u"120551660"_s, posting.amount, analytics,
                            text + u": поступление"_s);
        received += posting.amount;
    }
    // The plan is derived from the total received, so it has to wait for the end of the loop. With
    // no matching payment it is made from zero.
    forecast(administration, analytics, plan_for(received));
}

// The ОКТМО is the district's whatever the organisation, so this does not suit one of a
// settlement.
Counterparty as_counterparty(const Organisation& organisation) {
    return {organisation.name.toString(), organisation.inn.toString(), organisation.chapter.toString(),
            oktmo.toString()};
}

// The kind is tested first because an institution keeps books of both kinds 4 and 2 under one id.
// An organisation that matches no branch gets the maintenance service's activity without any
// error, so a new one needs its own line here.
Activity activity_of(const Organisation& organisation, QChar kind) {
    if (kind == u'4') return task_activity(organisation);
    if (kind == u'2') return earned_activity(organisation);
    if (organisation.id == administration.id) return administration_activity();
    if (organisation.id == financial_body.id) return financial_body_activity();
    if (organisation.id == school.id) return school_activity();
    if (organisation.id == library.id) return library_activity();
    return maintenance_activity();
}

}  // namespace zelmina::demo
