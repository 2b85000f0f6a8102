#include "delivery/demo/typed_reports.h"

#include <map>

#include "delivery/demo/balance_changes.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr int december = 12;

// The OKPO of the bank that lends to the sports school and whose bonds the institutions hold.
constexpr const char16_t* bank_okpo = u"90000224";

using Cells = std::initializer_list<std::pair<const char16_t*, Value>>;

void set(Row row, Cells cells) {
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
}

void save(Table& table, int org_id, Cells cells, int month = december) {
    const Row row = table.append();
    row.set(col::org_id, org_id);
    row.set(col::month_n, month);
    set(row, cells);
}

void save(Table& table, const Organisation& organisation, Cells cells, int month = december) {
    save(table, organisation.id, cells, month);
}

// Three recipients, one of which the district set up this year, and the two institutions.
void subordinates(Table& g_161) {
    const auto line = [&](int number, const char* name, int at_start, int at_end, bool total = false,
                          QString reason = {}) {
        save(g_161, administration,
             {{u"str_num", number},
              {u"k_name", QString(name)},
              {u"c3", at_start},
              {u"c4", at_end},
              {u"c5", reason},
              {u"calc_mark", total}});
    };
    line(10, "Участники бюджетного процесса, всего", 2, 3, true);
    line(12, "получатели бюджетных средств", 2, 3, false, "Создание");
    line(20, "Бюджетные учреждения", 1, 1);
    line(30, "Автономные учреждения", 1, 1);
    line(900, "Всего", 4, 5, true);
}

// The court decisions on the administration's obligations, line 020 of part 1 and the writs by article of part 2, from
// the start of the year to the end of the month.
struct CourtDecisions {
    int month;
    int at_start, accepted, executed;
    int works, fines;  // the writs left at the end: a contractor's claim for works, and two fines
};

void court_decisions(Table& part_1, Table& part_2, const CourtDecisions& decisions) {
    const int month = decisions.month;
    const int at_end = decisions.at_start + decisions.accepted - decisions.executed;
    for (const auto& [line, name, total] :
         {std::tuple{20, "По денежным обязательствам получателей бюджетных средств", false},
          std::tuple{900, "Итого", true}}) {
        save(part_1, administration,
             {{u"str_num", line},
              {u"k_name", QString(name)},
              {u"c3", decisions.at_start},
              {u"c4", decisions.accepted},
              {u"c6", decisions.executed},
              {u"c8", at_end},
              {u"calc_mark", total}},
             month);
    }
    save(part_2, administration, {{u"st", QString("226")}, {u"str_num", 226}, {u"c2", 1}, {u"c3", decisions.works}},
         month);
    save(part_2, administration, {{u"st", QString("297")}, {u"str_num", 297}, {u"c2", 2}, {u"c3", decisions.fines}},
         month);
    save(part_2, administration,
         {{u"st", QString("Всего")}, {u"str_num", 888}, {u"c2", 3}, {u"c3", at_end}, {u"calc_mark", true}}, month);
}

// Last year the administration accepted a contractor's claim for works of 90 000 and two fines of 30 000, and paid
// none of them. This year it accepted 35 000 more of fines and paid them with half the claim: by the end of March, a
// fine of 15 000 of them, which it paid at once; its accountant types the form every quarter.
constexpr CourtDecisions last_years_decisions{december, 0, 120000, 0, 90000, 30000};
constexpr CourtDecisions first_quarters_decisions{first_quarter, 120000, 15000, 15000, 90000, 30000};
constexpr CourtDecisions this_years_decisions{december, 120000, 35000, 80000, 45000, 30000};

// The administration's shares of the power company, as the postings give them and the accountant has completed them.
void investments(Table& g_171) {
    const auto row = [&](int section, int line, const char* account, const char* code, bool total) {
        save(g_171, administration,
             {{u"rasdel", section},
              {u"str_num", line},
              {u"chet", QString(account)},
              {u"kod", QString(code)},
              {u"c2", 750000},
              {u"calc_mark", total}});
    };
    row(3, 120431000, "120431000", "90101060100050000000", false);
    set(g_171[g_171.size() - 1], {{u"c3", QString("Акции и иные формы участия в капитале")},
                                  {u"c4", QString("02")},
                                  {u"c5", QString("9801000136")},
                                  {u"c6", QString("АО «Озерэнерго»")}});
    row(8, 120431000, "120430000", "Итого по коду счета: ", true);
    row(9, 888888888, "Всего", "", true);
}

// What the books owe on an account of debt under each agreement, at the start of the year and at its end.
struct Agreement {
    Document document;
    Counterparty party;
    Kopecks opening = 0;
    Kopecks closing = 0;
};

std::vector<Agreement> agreements_on(const Ledger& ledger, QStringView account) {
    std::map<QString, Agreement> found;
    for (const Posting& posting : ledger.postings()) {
        for (const bool credited : {true, false}) {
            const Side& side = credited ? posting.credit : posting.debit;
            if (!side.account.startsWith(account)) continue;
            Agreement& one = found[side.analytics.document.number];
            one.document = side.analytics.document;
            one.party = side.analytics.party;
            const Kopecks owed = credited ? posting.amount : -posting.amount;
            one.closing += owed;
            if ((credited ? posting.debit : posting.credit).account.isEmpty()) one.opening += owed;
        }
    }
    std::vector<Agreement> agreements;
    for (auto& [number, one] : found) {
        if (!number.isEmpty() && (one.opening != 0 || one.closing != 0)) agreements.push_back(std::move(one));
    }
    return agreements;
}

// Section 3 of the report on debt: a line for each agreement on the account, which the postings give but for the kind
// of instrument and the lender's code, then the total of the account where the form has one, and the grand total.
void debt_detail(Table& table, int org_id, const Ledger& ledger, QStringView account, const QString& code,
                 const QString& lender_code, bool account_total) {
    Kopecks opening = 0, closing = 0;
    const auto line = [&](int marker, const QString& account_or_total, const QString& line_code, Kopecks at_start,
                          Kopecks at_end, bool total) {
        save(table, org_id,
             {{u"rasdeln", 3},
              {u"rasdel", marker},
              {u"str_num", 1},
              {u"chet", account_or_total},
              {u"kod", line_code},
              {u"c5", Decimal::scaled(at_start, 2)},
              {u"c6", Decimal::scaled(at_end, 2)},
              {u"calc_mark", total}});
    };
    const QString synthetic = account.toString() + u"000"_s;
    for (const Agreement& one : agreements_on(ledger, account)) {
        line(3, synthetic, code, one.opening, one.closing, false);
        set(table[table.size() - 1], {{u"c2", QString("Кредиты, полученные от кредитных организаций")},
                                      {u"c3", one.document.number},
                                      {u"c4", one.document.date},
                                      {u"c7", one.document.repayment},
                                      {u"c8", lender_code},
                                      {u"c9", one.party.name}});
        opening += one.opening;
        closing += one.closing;
    }
    if (account_total) line(3, synthetic, {}, opening, closing, true);
    line(9, u"Всего"_s, {}, opening, closing, true);
}

// The bonds of the bank that an institution holds out of its earnings: 0503771, with the kind that the accountant
// picked and the bank's OKPO.
void bonds(Table& g_771, int org_id, const Ledger& earnings, QStringView account) {
    Kopecks held = 0;
    QString issuer;
    for (const Posting& posting : earnings.postings()) {
        if (posting.debit.account.startsWith(account))
            held += posting.amount, issuer = posting.debit.analytics.party.name;
        if (posting.credit.account.startsWith(account)) held -= posting.amount;
    }
    const QString synthetic = account.toString() + u"000"_s;
    const int line = synthetic.toInt();
    const auto row = [&](int section, const QString& chet, const QString& code, int str_num, bool total) {
        save(g_771, org_id,
             {{u"rasdel", section},
              {u"chet", chet},
              {u"kod", code},
              {u"str_num", str_num},
              {u"c2", Decimal::scaled(held, 2)},
              {u"calc_mark", total}});
    };
    row(3, synthetic, u"00001060100000000520"_s, line, false);
    set(g_771[g_771.size() - 1], {{u"c3", QString("Облигации")},
                                  {u"c4", QString("01")},
                                  {u"c5", QString::fromUtf16(bank_okpo)},
                                  {u"c6", issuer}});
    row(8, synthetic.left(5) + u"0000"_s, u"Итого по коду счета: "_s, line, true);
    row(9, u"Всего"_s, {}, 888888888, true);
}

// The part of its profit that the water company transferred to the district: 0503174 of the administration, the
// company's name, INN and OKOPF as the accountant typed them beside what the books charged and received.
void profit_transfers(Table& g_174, const Ledger& books) {
    const QString code = u"11107015050000120"_s;
    Kopecks accrued = 0, received = 0;
    for (const Posting& posting : books.postings()) {
        if (posting.debit.analytics.code.code != code) continue;
        if (posting.debit.account.startsWith(u"120527") && posting.credit.account.startsWith(u"140110"))
            accrued += posting.amount;
        if (posting.credit.account.startsWith(u"120527") && !posting.debit.account.isEmpty())
            received += posting.amount;
    }
    const auto line = [&](int section, int number, const char* name, bool total, Cells typed = {}) {
        save(g_174, administration,
             {{u"rasdel", section}, {u"str_num", number}, {u"k_name", QString(name)}, {u"calc_mark", total}});
        set(g_174[g_174.size() - 1], typed);
    };
    const Cells amounts{{u"c6", Decimal::scaled(accrued, 2)},
                        {u"c7", Decimal::scaled(received, 2)},
                        {u"c8", Decimal::scaled(accrued - received, 2)}};
    const char* profits = "Доходы от перечисления части прибыли государственных и муниципальных унитарных предприятий";
    const char* dividends =
        "Доходы в виде прибыли, приходящейся на доли в уставных (складочных) капиталах, или дивидендов по акциям";
    line(1, 10, profits, true, amounts);
    line(1, 11, "МУП «Верхнеозерский водоканал»", false, amounts);
    set(g_174[g_174.size() - 1], {{u"inn174", QString("9801000270")},
                                  {u"okopf", QString("65243")},
                                  {u"kod", administration.chapter.toString() + code}});
    line(2, 20, dividends, true);
    line(2, 21, dividends, false);
    line(3, 30, "Итого", true, amounts);
}

// The school's stock-take: the stores that it found and the result of the years before that it corrected open the
// year otherwise than last year closed, under reason 01 of 0503173. The change stands beside its reason, as «Расчет»
// gives it from the balances; the accountant gives the reason, and in its table of reasons the chapter, budget
// element, OKTMO and words of each group of accounts.
void stock_take(Table& g_173, Table& g2_173) {
    const Decimal found = Decimal::scaled(stores_found, 2);
    for (const auto& [side, line, group] :
         {ChangedLine{assets_side, 80, u"010500000"}, ChangedLine{liabilities_side, 570, u"040100000"}}) {
        // Saved as «Итоги» leaves it: the change runs up through the total of its section and of its side.
        const std::vector<int> lines = side.section == assets_side.section ? std::vector{line, 190, side.balance_line}
                                                                           : std::vector{line, side.balance_line};
        for (const int each : lines) {
            save(g_173, school,
                 {{u"rasdel", side.section},
                  {u"str_num", each},
                  {u"c3", found},
                  {u"c4", found},
                  {u"calc_mark", each != line}});
        }
        explain(g2_173, {school.id, side, line, group, found, chapter, u"05", oktmo,
                         u"Излишки материальных запасов, выявленные инвентаризацией"});
    }
}

}  // namespace

void add_typed_reports(YearContent& content, Role role, const Municipality& books) {
    switch (role) {
        case Role::chief_administrator: {
            subordinates(content[u"g_161"]);
            for (const CourtDecisions& decisions : {first_quarters_decisions, this_years_decisions})
                court_decisions(content[u"g1_296"], content[u"g2_296"], decisions);
            investments(content[u"g_171"]);
            const Ledger& own = ledger_of(books, administration);
            profit_transfers(content[u"g_174"], own);
            debt_detail(content[u"g3_172"], administration.id, own, u"130113", u"90101020000050000000"_s,
                        u"9801000224"_s, true);
            // The school's accountant sends its reasons to the chief administrator, who keeps its books: the
            // balances show the change, not why.
            stock_take(content[u"g_173"], content[u"g2_173"]);
            return;
        }
        case Role::school: stock_take(content[u"g_173"], content[u"g2_173"]); return;
        case Role::culture_house:
            bonds(content[u"g_771"], culture_house.id + 1, ledger_of(books, culture_house, u'2'), u"221521");
            return;
        case Role::sports_school: {
            const Ledger& earnings = ledger_of(books, sports_school, u'2');
            bonds(content[u"g_771"], sports_school.id + 1, earnings, u"220421");
            // The loans are what it earns: the municipal task borrowed nothing.
            debt_detail(content[u"g3_772"], sports_school.id + 1, earnings, u"230111", u"00001020000040000000"_s,
                        QString::fromUtf16(bank_okpo), false);
            return;
        }
        default: return;
    }
}

void add_typed_reports_last_december(YearContent& content, Role role, const Municipality& books) {
    if (role != Role::chief_administrator) return;
    court_decisions(content[u"g1_296"], content[u"g2_296"], last_years_decisions);
    profit_transfers(content[u"g_174"], ledger_of(books, administration));
}

}  // namespace zelmina::demo
