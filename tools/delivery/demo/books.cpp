#include "delivery/demo/books.h"

#include <map>
#include <ranges>
#include <utility>

#include "delivery/demo/balance_changes.h"
#include "delivery/demo/budget_list.h"
#include "delivery/demo/consolidated_budget.h"
#include "delivery/demo/costing.h"
#include "delivery/demo/debt.h"
#include "delivery/demo/estimates.h"
#include "delivery/demo/future_obligations.h"
#include "delivery/demo/institution_loans.h"
#include "delivery/demo/investments.h"
#include "delivery/demo/overdue_debts.h"
#include "delivery/demo/procurement.h"
#include "delivery/demo/subventions.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr Purpose reserve_fund{u"0111", u"9900020010", u"Резервный фонд администрации района"};
constexpr Purpose debt_service{u"1301", u"9900020020", u"Процентные платежи по муниципальному долгу"};

auto books_of(const Organisation& organisation, QChar kind) {
    return [=](const Books& books) { return books.organisation.id == organisation.id && books.ledger.kind() == kind; };
}

Ledger& ledger_of(Municipality& municipality, const Organisation& organisation, QChar kind = u'1') {
    return std::ranges::find_if(municipality, books_of(organisation, kind))->ledger;
}

// The kinds of support of an institution, by the digits of their accounts.
std::vector<QChar> kinds_of(const Organisation& institution) {
    std::vector<QChar> kinds;
    for (const QStringView kind : institution.kinds.split(u' ')) kinds.push_back(kind == u"ГМЗ" ? u'4' : u'2');
    return kinds;
}

// Takes on an obligation and its monetary obligation, and pays it.
void pay_at_once(Ledger& books, QDate date, const QString& debt, Kopecks amount, const Analytics& analytics,
                 const QString& text) {
    const QString& kosgu = analytics.code.kosgu;
    const QString authority = analytics.code.kind == BudgetCode::Kind::source ? u"150313"_s : u"150113"_s;
    books.post(date, authority + kosgu, u"150211"_s + kosgu, amount, analytics, text);
    books.post(date, u"150211"_s + kosgu, u"150212"_s + kosgu, amount, analytics, text);
    books.post(date, debt, u"130405"_s + kosgu, amount, analytics, text);
}

void borrow(Ledger& books) {
    const int year = books.year();
    const Counterparty bank{u"АО «Озерный банк»"_s, u"9801000224"_s};
    const Analytics loan{source_code(u"01020000050000710"), bank};
    const Analytics repayment{source_code(u"01020000050000810"), bank};
    const Analytics interest{debt_service.code(u"730", u"231"), bank};
    // Each March's loan is taken under an agreement of its own, for three years; the year repays part of its own.
    const Document agreement{u"КД-%1/03"_s.arg(year), QDate(year, 3, 16), QDate(year + 3, 3, 16)};
    const auto under_agreement = [&](Analytics analytics) {
        analytics.document = agreement;
        return analytics;
    };

    forecast(books, loan, roubles(2'000'000));
    books.post(QDate(year, 3, 16), u"121002710"_s, u"130113710"_s, roubles(1'500'000), under_agreement(loan),
               u"Кредит"_s);
    authorise(books, repayment, roubles(1'000'000));
    pay_at_once(books, QDate(year, 9, 15), u"130113810"_s, roubles(900'000), under_agreement(repayment),
                u"Погашение кредита"_s);

    authorise(books, interest, roubles(180'000));
    for (int month = 3; month <= 12; month += 3) {
        const QDate date(year, month, 28);
        const QString text = u"Проценты по кредиту"_s;
        books.post(date, u"140120231"_s, u"130113710"_s, 41'250'75, interest, text);
        pay_at_once(books, date, u"130113810"_s, 41'250'75, interest, text);
    }
}

void hold_deposits(Ledger& books) {
    const Analytics contractor{{}, {u"ООО «Ремстрой»"_s, u"9801000143"_s}};
    books.post(QDate(books.year(), 2, 12), u"320111510"_s, u"330401730"_s, roubles(deposit_taken), contractor,
               u"Обеспечение контракта"_s);
    books.post(QDate(books.year(), 10, 20), u"330401830"_s, u"320111610"_s, roubles(deposit_returned), contractor,
               u"Возврат обеспечения контракта"_s);
}

void hand_over_computers(Ledger& giver, Ledger& taker) {
    const QDate date(giver.year(), 3, 18);
    const QString text = u"Передача компьютеров школе"_s;
    const Kopecks cost = roubles(180'000);
    const Kopecks wear = roubles(60'000);
    const Analytics given{governing.code(u"244", u"310"), as_counterparty(school)};
    const Analytics taken{schooling.code(u"244", u"310"), as_counterparty(administration)};
    giver.post(date, u"130404310"_s, u"110134410"_s, cost, given, text);
    giver.post(date, u"110434411"_s, u"130404310"_s, wear, given, text);
    taker.post(date, u"110134310"_s, u"130404310"_s, cost, taken, text);
    taker.post(date, u"130404310"_s, u"110434411"_s, wear, taken, text);
    taker.post(date.addMonths(1), u"121"_s, {}, roubles(18'400), {}, u"Выдача инвентаря в эксплуатацию"_s);
}

// In December of the demo's year the administration hands the rural settlement a building, a transfer in kind to
// another budget: it writes the building off its books, its value to the expenses of the transfer. It hands it on at
// its cost, the value at which the settlement receives it: the wear of the buildings is charged on them as a whole,
// none of it on this one, so its cost and residual value are one. It leaves the buildings under their own code, and
// the transfer is an expense without cash, the settlement its counterparty.
void hand_over_building(Ledger& giver) {
    const Settlement& rural = settlements[0];
    const Counterparty taker{rural.name.toString(), rural.inn.toString(), rural.chapter.toString(),
                             rural.oktmo.toString()};
    const Purpose in_kind{u"0113", u"9900000550", u"Безвозмездная передача имущества в собственность поселений"};
    giver.post({QDate(giver.year(), 12, 20),
                {u"140120251"_s, {in_kind.code(u"540", u"251"), taker}},
                {u"110112410"_s, {governing.code(u"244", u"310"), taker}},
                roubles(building_handed),
                u"Безвозмездная передача здания сельскому поселению"_s});
}

// The financial body's forms of strict accountability, one rouble a form: 1 000 from the printing house in February,
// 300 handed to the officer who fills them in March and 400 more in September. The books of the year before last leave
// 900 of them in its safe, so last year ends with 1 200 and this year with 1 500.
void keep_strict_forms(Ledger& finance) {
    const QString account = u"103"_s;
    const int year = finance.year();
    finance.post({QDate(year, 2, 12), {account}, {}, roubles(1'000), u"Бланки строгой отчетности из типографии"_s});
    finance.post({QDate(year, 3, 20), {}, {account}, roubles(300), u"Бланки строгой отчетности выданы под отчет"_s});
    finance.post({QDate(year, 9, 15), {}, {account}, roubles(400), u"Бланки строгой отчетности выданы под отчет"_s});
}

bool receives_authority(const Posting& posting) {
    const QString& account = posting.debit.account;
    return (account.startsWith(u"1501") || account.startsWith(u"1503")) && account[5] == u'5';
}

// The chief administrator receives the authority of the whole chapter and distributes it, so in its books
// this takes the place of what a recipient enters.
void distribute_authority(Municipality& municipality, const Organisation& chief_administrator) {
    Ledger& own = ledger_of(municipality, chief_administrator);
    Ledger chief(own.year());
    const auto distribute = [&](const Posting& received, char16_t target) {
        const auto account = [&](char16_t digit) {
            return QString(received.debit.account).replace(5, 1, QChar(digit));
        };
        const Analytics& line = received.debit.analytics;
        chief.post(received.date, account(u'1'), account(u'2'), received.amount, line, received.text);
        chief.post(received.date, account(u'2'), account(target), received.amount, line, received.text);
    };
    for (const Books& books : municipality) {
        const bool is_own = &books.ledger == &own;
        if (books.organisation.chapter != chief_administrator.chapter || books.ledger.kind() != u'1') continue;
        for (const Posting& posting : books.ledger.postings()) {
            if (receives_authority(posting)) {
                distribute(posting, is_own ? u'3' : u'4');
            } else if (is_own) {
                chief.post(posting);
            }
        }
    }
    // The reserve fund is the administration's, and is left unspent.
    for (const QString& account : {u"15031"_s, u"15011"_s}) {
        if (chief_administrator.id != administration.id) break;
        chief.post(QDate(chief.year(), 1, 1), account + u"1297"_s, account + u"2297"_s, roubles(300'000),
                   {reserve_fund.code(u"870", u"297")}, u"Резервный фонд"_s);
    }
    own = std::move(chief);
}

// The cash of a budget: the district's ("05") or a settlement's ("10", "13"), under the code of its change, which is
// the financial body's chapter in the district's budget and the administration's in a settlement's.
Side budget_account(QStringView kosgu, QStringView budget_kind = u"05", QStringView administrator = finance_chapter) {
    BudgetCode code = source_code(u"010502010000"_s.insert(8, budget_kind).append(kosgu));
    code.administrator = administrator.toString();
    return {u"120211"_s.append(kosgu), {code}};
}

// Enters into the budget's books the cash that an organisation received and paid.
void execute_budget(Ledger& treasury, const Ledger& organisation) {
    for (const auto& [date, debit, credit, amount, text] : organisation.postings()) {
        if (debit.account.startsWith(u"121002")) {
            treasury.post(
                {date, budget_account(u"510"), {u"140210"_s + debit.account.right(3), debit.analytics}, amount, text});
        } else if (credit.account.startsWith(u"130405")) {
            treasury.post({date,
                           {u"140220"_s + credit.account.right(3), credit.analytics},
                           budget_account(u"610"),
                           amount,
                           text});
        }
    }
}

bool is_forecast(const Posting& posting) {
    return posting.credit.account.startsWith(u"150411");
}

// What a chief administrator receives from the budget's list of appropriations and limits, this year's and next.
bool is_appropriation(const Posting& posting) {
    const QString& account = posting.debit.account;
    return (account.startsWith(u"15031") || account.startsWith(u"15011") || account.startsWith(u"15032") ||
            account.startsWith(u"15012")) &&
           account[5] == u'1';
}

// The financial body keeps the budget's plan: the forecasts of incomes and borrowings, and the appropriations and
// limits of the chief administrators.
void enter_plans(Ledger& treasury, const Ledger& organisation) {
    for (const Posting& posting : organisation.postings()) {
        if (is_forecast(posting) || is_appropriation(posting)) treasury.post(posting);
    }
}

// All that is forecast adds to the budget's cash and all that is appropriated takes from it, so the planned sources
// cover the planned deficit: on each day that the plan changes, so that the budget's plan balances in every month.
void plan_cash(Ledger& treasury, const Ledger& financial_body, QStringView budget_kind = u"05",
               QStringView administrator = finance_chapter) {
    struct Change {
        Kopecks receipts = 0, payments = 0;
    };
    std::map<QDate, Change> changes;
    for (const Ledger* books : {&std::as_const(treasury), &financial_body}) {
        for (const Posting& posting : books->postings()) {
            if (is_forecast(posting)) changes[posting.date].receipts += posting.amount;
            if (posting.debit.account.startsWith(u"150311")) changes[posting.date].payments += posting.amount;
        }
    }
    const QString text = u"План изменения остатков"_s;
    const auto cash = [&](QStringView kosgu) { return budget_account(kosgu, budget_kind, administrator).analytics; };
    for (const auto& [date, change] : changes) {
        if (change.receipts != 0)
            treasury.post(date, u"150411510"_s, u"150710510"_s, change.receipts, cash(u"510"), text);
        if (change.payments != 0)
            treasury.post(date, u"150710610"_s, u"150411610"_s, change.payments, cash(u"610"), text);
    }
}

// The district's transfers to its settlements under its agreements on a part of its powers: the financial body pays
// each settlement its year's transfer in advance in March, accrues it in December on the settlement's report of its
// spending and sets the advance off against it, within the appropriations and limits that it was given for them.
void hand_settlements_their_transfers(Ledger& finance) {
    const QString name = name_of_article(u"9900000540");
    const Purpose powers{u"1403", u"9900000540", name, finance_chapter};
    const int year = finance.year();
    for (const Settlement& settlement : settlements) {
        const Analytics analytics{powers.code(u"540", u"251"),
                                  {settlement.administration.toString(), settlement.inn.toString(),
                                   settlement.chapter.toString(), settlement.oktmo.toString()}};
        const Kopecks amount = roubles(transfer_paid_to(settlement));
        const QString text = u"Трансферт поселению на осуществление части полномочий"_s;
        authorise(finance, analytics, amount);
        finance.post(QDate(year, 1, 1), u"150113251"_s, u"150211251"_s, amount, analytics, text + u": соглашение"_s);
        const QDate paid(year, transfer_month, 16);
        finance.post(paid, u"150211251"_s, u"150212251"_s, amount, analytics, text + u": денежное обязательство"_s);
        finance.post(paid, u"120651560"_s, u"130405251"_s, amount, analytics, text + u": аванс"_s);
        finance.post(QDate(year, 12, 15), u"140120251"_s, u"130251730"_s, amount, analytics,
                     text + u": отчет поселения о расходах"_s);
        finance.post(QDate(year, 12, 15), u"130251830"_s, u"120651660"_s, amount, analytics,
                     text + u": зачет аванса"_s);
    }
}

// A settlement's budget, as its books keep it: each quarter its taxes come in and it pays its expenses, every month
// the region's dotation arrives, and the district's transfer on the day it is paid; the urban settlement borrowed the
// budget credit when it was lent. Its plan is its report's.
class SettlementBudget {
public:
    SettlementBudget(Ledger& books, const Settlement& settlement) : books_(books), settlement_(settlement) {}

    void live_a_year(const Municipality& municipality) {
        const int size = settlement_.size;
        for (const BudgetLine& income : settlement_incomes) {
            const Analytics analytics{income_code(code_of(income.code), income.kosgu, settlement_.chapter)};
            forecast(books_, analytics, roubles(income.plan * size));
            if (is_district_transfer(income)) continue;
            const int times = receipts_a_year(income);
            for (int time = 1; time <= times; ++time) {
                const QDate month(books_.year(), 12 / times * time, 1);
                receive_cash(month.addDays(19), analytics, roubles(income.fact * size) / times);
            }
        }
        for (const ExpenseLine& expense : settlement_expenses) {
            const QString name = name_of_article(expense.cst);
            const Purpose purpose{expense.rasd, expense.cst, name, settlement_.chapter};
            const Analytics analytics{purpose.code(expense.vid, kosgu_of(expense))};
            appropriate(analytics, roubles(expense.plan * size));
            for (int time = 1; time <= payments_a_year; ++time) {
                const QDate month(books_.year(), 12 / payments_a_year * time, 1);
                pay_cash(month.addDays(month.daysInMonth() - 1), analytics,
                         roubles(expense.fact * size) / payments_a_year);
            }
        }
        for (const Books& payer : municipality) {
            if (payer.organisation.id != financial_body.id) continue;
            for (const Posting& posting : payer.ledger.postings()) {
                const bool to_us = posting.debit.analytics.party.chapter == settlement_.chapter;
                if (to_us && posting.credit.account == u"130405251") receive_transfer(posting);
                if (to_us && posting.debit.account == u"120711540") borrow(posting);
            }
        }
        plan_cash(books_, Ledger(books_.year()), settlement_.budget_kind, settlement_.chapter);
    }

private:
    QString code_of(QStringView code) const {
        return code.toString().replace(u"XX"_s, settlement_.budget_kind.toString());
    }

    Side cash(QStringView kosgu) const { return budget_account(kosgu, settlement_.budget_kind, settlement_.chapter); }

    void receive_cash(QDate date, const Analytics& analytics, Kopecks amount, const QString& text = {}) {
        books_.post({date, cash(u"510"), {u"140210"_s + analytics.code.kosgu, analytics}, amount, text});
    }

    void pay_cash(QDate date, const Analytics& analytics, Kopecks amount) {
        books_.post(
            {date, {u"140220"_s + analytics.code.kosgu, analytics}, cash(u"610"), amount, analytics.code.article_name});
    }

    void appropriate(const Analytics& analytics, Kopecks amount) {
        const QString& kosgu = analytics.code.kosgu;
        for (const QString& account : {u"15031"_s, u"15011"_s}) {
            books_.post(QDate(books_.year(), 1, 1), account + u'1' + kosgu, account + u'2' + kosgu, amount,
                        {analytics.code}, u"Бюджетные ассигнования"_s);
        }
    }

    // The district pays under the target article of its transfer, and the settlement receives under the income code
    // of the transfer.
    void receive_transfer(const Posting& payment) {
        const auto transfer = std::ranges::find_if(settlement_incomes, is_district_transfer);
        receive_cash(payment.date, {income_code(code_of(transfer->code), transfer->kosgu, settlement_.chapter)},
                     payment.amount, payment.text);
    }

    // The budget credit, under the source of its borrowing, on the day it was lent.
    void borrow(const Posting& lent) {
        BudgetCode borrowing = source_code(code_of(u"01030100XX0000710"));
        borrowing.administrator = settlement_.chapter.toString();
        receive_cash(lent.date, {borrowing}, lent.amount, lent.text);
    }

    Ledger& books_;
    const Settlement& settlement_;
};

// Taxes reach the budget from an administrator that is not one of the municipality's organisations.
void collect_taxes(Ledger& treasury) {
    BudgetCode code = income_code(u"10102010010000110", u"111");
    code.administrator = u"182"_s;
    Ledger tax_office(treasury.year());
    keep_books(tax_office, {{}, {}, {{u"Налог на доходы физических лиц"_s, {code}, u"120511"_s, 4'050'000}}});
    execute_budget(treasury, tax_office);
    enter_plans(treasury, tax_office);
}

// The budget's participants, whose cash is the budget's.
std::vector<Organisation> participants() {
    std::vector<Organisation> all(organisations.begin(), organisations.end());
    all.push_back(financial_body);
    return all;
}

// An institution is paid its subsidy when its founder pays it, and plans its incomes by what it was paid.
void receive_subsidies(Ledger& institution, const Organisation& whose, const Ledger& founder) {
    const Analytics analytics{{BudgetCode::Kind::income, {}, u"00000000000000130"_s, u"131"_s},
                              as_counterparty(administration)};
    const QString text = u"Субсидия на муниципальное задание"_s;
    Kopecks received = 0;
    for (const Posting& posting : founder.postings()) {
        if (posting.credit.account != u"130405241" || posting.debit.analytics.party.inn != whose.inn) continue;
        institution.post(posting.date, u"120531560"_s, u"140110131"_s, posting.amount, analytics, text);
        institution.post(posting.date, u"121002131"_s, u"120531660"_s, posting.amount, analytics, text);
        received += posting.amount;
    }
    forecast(institution, analytics, received);
}

Municipality found_municipality(int year) {
    Municipality municipality;
    for (const Organisation& organisation : participants()) {
        municipality.push_back({organisation, first_books(activity_of(organisation), year)});
    }
    for (const Organisation& institution : institutions) {
        for (const QChar kind : kinds_of(institution)) {
            municipality.push_back({institution, first_books(activity_of(institution, kind), year, kind)});
        }
    }
    for (const Settlement& settlement : settlements) {
        Ledger past(year - 1);
        past.post({QDate(past.year(), 12, 31),
                   budget_account(u"510", settlement.budget_kind, settlement.chapter),
                   {u"140230000"_s},
                   roubles((settlement_cash_opening - settlement_surplus) * settlement.size),
                   {}});
        municipality.push_back({budget_of(settlement), past.next_year()});
    }
    Ledger past(year - 1);
    past.post({QDate(past.year(), 12, 31), budget_account(u"510"), {u"140230000"_s}, roubles(5'400'000), {}});
    municipality.push_back({budget, past.next_year()});
    return municipality;
}

// `hands_building_over` in the demo's year alone, which the rural settlement's reports receive the building in.
void live_a_year(Municipality& municipality, bool hands_building_over = false) {
    for (const Organisation& organisation : participants()) {
        keep_books(ledger_of(municipality, organisation), activity_of(organisation));
    }
    for (const Organisation& institution : institutions) {
        for (const QChar kind : kinds_of(institution)) {
            keep_books(ledger_of(municipality, institution, kind), activity_of(institution, kind));
        }
    }
    buy_bonds(ledger_of(municipality, sports_school, u'2'));
    take_bank_loan(ledger_of(municipality, sports_school, u'2'));
    take_a_share(ledger_of(municipality, culture_house, u'2'));
    contract_next_year(ledger_of(municipality, culture_house, u'4'));
    Ledger& chief = ledger_of(municipality, administration);
    receive_guardianship_subvention(chief);
    borrow(chief);
    lend(ledger_of(municipality, financial_body));
    guarantee_water_company(ledger_of(municipality, financial_body));
    keep_strict_forms(ledger_of(municipality, financial_body));
    hand_settlements_their_transfers(ledger_of(municipality, financial_body));
    hold_deposits(chief);
    hand_over_computers(chief, ledger_of(municipality, school));
    if (hands_building_over) hand_over_building(chief);
    receive_meals_subsidy(chief, ledger_of(municipality, school));
    cost_paid_sections(ledger_of(municipality, sports_school, u'2'));
    amend_budget_list(ledger_of(municipality, school), ledger_of(municipality, library));
    distribute_authority(municipality, administration);
    distribute_authority(municipality, financial_body);
    for (const Organisation& institution : institutions) {
        receive_subsidies(ledger_of(municipality, institution, u'4'), institution, chief);
        run_up_dated_debts(ledger_of(municipality, institution, u'2'), institution);
    }
    keep_on_deposit(ledger_of(municipality, sports_school, u'2'), roubles(50'000));
    buy_lighting_and_pay_penalty(ledger_of(municipality, culture_house, u'4'));

    Ledger& treasury = ledger_of(municipality, budget);
    const Ledger& finance = ledger_of(municipality, financial_body);
    collect_taxes(treasury);
    for (const Organisation& organisation : participants()) {
        const Ledger& books = ledger_of(municipality, organisation);
        execute_budget(treasury, books);
        // The financial body's own books are read together with the budget's.
        if (&books != &finance) enter_plans(treasury, books);
    }
    plan_cash(treasury, finance);
    for (const Settlement& settlement : settlements) {
        SettlementBudget(ledger_of(municipality, budget_of(settlement)), settlement).live_a_year(municipality);
    }
    // Last, once the budget has read what they received and paid through it, and the institutions what they were paid.
    for (const Organisation& organisation : participants()) ledger_of(municipality, organisation).close_the_year();
    for (const Organisation& institution : institutions) {
        for (const QChar kind : kinds_of(institution)) ledger_of(municipality, institution, kind).close_the_year();
    }
}

Municipality opened_after(const Municipality& year) {
    Municipality next;
    for (const Books& books : year) next.push_back({books.organisation, books.ledger.next_year()});
    return next;
}

}  // namespace

const Ledger& ledger_of(const Municipality& municipality, const Organisation& organisation, QChar kind) {
    return std::ranges::find_if(municipality, books_of(organisation, kind))->ledger;
}

TwoYears municipality_books(int year) {
    TwoYears years{found_municipality(year - 1), {}};
    live_a_year(years.last_year);
    years.this_year = opened_after(years.last_year);
    correct_past_years_error(ledger_of(years.this_year, school));
    live_a_year(years.this_year, true);
    return years;
}

Municipality following_year(const Municipality& year) {
    Municipality next = opened_after(year);
    live_a_year(next);
    return next;
}

Books busy_books(int year, int postings) {
    constexpr int articles = 100;
    constexpr int suppliers = 500;
    Municipality municipality = municipality_books(year).this_year;
    Ledger ledger = std::move(ledger_of(municipality, school));
    for (int purchase = 0; std::ssize(ledger.postings()) < postings; ++purchase) {
        const QString article = u"01103%1"_s.arg(20000 + purchase % articles * 10);
        const QString name = u"Мероприятие %1"_s.arg(purchase % articles + 1);
        const Analytics analytics{Purpose{schooling.subsection, article, name}.code(u"244", u"226"),
                                  {u"Поставщик %1"_s.arg(purchase / articles % suppliers + 1)}};
        const QDate date = QDate(year, 1, 1).addDays(purchase % 365);
        const Kopecks amount = roubles(100) + Kopecks{purchase} * 7919 % roubles(5000);
        if (purchase < articles) authorise(ledger, analytics, roubles(5100) * (postings / articles + 1));
        ledger.post(date, u"140120226"_s, u"130226730"_s, amount, analytics, name);
        pay_at_once(ledger, date, u"130226830"_s, amount, analytics, name);
    }
    return {school, std::move(ledger)};
}

}  // namespace zelmina::demo
