#include "delivery/demo/debt.h"

#include "delivery/demo/estimates.h"
#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {

namespace {

BudgetCode finance_source(QStringView code) {
    BudgetCode source = source_code(code);
    source.administrator = finance_chapter.toString();
    return source;
}

}  // namespace

void lend(Ledger& finance) {
    const int year = finance.year();
    const Settlement& borrower = settlements[1];
    // The borrower signs through its administration, which is also the settlement's side of the transfers.
    const Counterparty settlement{borrower.administration.toString(), borrower.inn.toString(),
                                  borrower.chapter.toString(), borrower.oktmo.toString()};
    // The agreement of 14 April, repaid by 1 December of the year after next.
    const QString number = u"12"_s;
    if (finance.balance(u"120711"_s, {finance_source(u"01060502050000540"), settlement, {}, {number}}) != 0) return;
    const Document agreement{number, QDate(year, 4, 14), QDate(year + 2, 12, 1)};
    const Analytics lent{finance_source(u"01060502050000540"), settlement, {}, agreement};
    finance.post(QDate(year, 4, 14), u"120711540"_s, u"130405540"_s, credit_lent, lent,
                 u"Бюджетный кредит поселению"_s);
}

void guarantee_water_company(Ledger& finance) {
    // An off-balance account has one side and keeps its balance from year to year.
    const QString account = u"111"_s;
    if (finance.balance(account, {}) != 0) return;
    const Analytics water_company{{}, {u"МУП «Верхнеозерский водоканал»"_s, u"9801000270"_s}};
    finance.post(QDate(finance.year(), 5, 20), account, {}, guarantee_given, water_company,
                 u"Муниципальная гарантия по кредиту водоканала"_s);
}

void add_guarantees(YearContent& content, Role role, int year) {
    if (role != Role::financial_body && role != Role::budgets) return;
    // The folder that sums the budgets of the territory has it as the district's budget's.
    const int guarantor = role == Role::budgets ? budget_id : financial_body.id;
    Table& g4_172 = content[u"g4_172"];
    const auto line = [&](int marker, const QString& name, const QString& code, qint64 total, qint64 recourse,
                          QDate end, bool is_total) {
        const Row row = g4_172.append();
        row.set(ColumnName(u"org_id"), guarantor);
        row.set(ColumnName(u"month_n"), 12);
        row.set(ColumnName(u"rasdeln"), 4);
        row.set(ColumnName(u"rasdel"), marker);
        row.set(ColumnName(u"str_num"), 1);
        row.set(ColumnName(u"c1"), name);
        row.set(ColumnName(u"c2"), code);
        row.set(ColumnName(u"c3"), total);
        row.set(ColumnName(u"c4"), recourse);
        if (end.isValid()) row.set(ColumnName(u"c5"), end);
        row.set(ColumnName(u"calc_mark"), is_total);
    };
    line(2, u"МУП «Верхнеозерский водоканал»"_s, u"9801000270"_s, 3'000'000, 3'000'000, QDate(year + 3, 12, 31), false);
    line(9, QString(), u"Всего"_s, 3'000'000, 3'000'000, QDate(), true);
}

}  // namespace zelmina::demo
