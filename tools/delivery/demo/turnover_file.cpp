#include "delivery/demo/turnover_file.h"

namespace zelmina::demo {
namespace {

// The columns that describe one side of a posting.
struct SideColumns {
    TextColumn account, administrator, income, subsection, article, expense_kind, kosgu, source;
    TextColumn party, party_inn, received_grant, spent_grant, grant_income;
};

SideColumns side_columns(const QString& account, const QString& suffix, const QString& letter) {
    const auto coded = [&](const char16_t* name) { return TextColumn(QString::fromUtf16(name) + suffix); };
    return {TextColumn(account),
            coded(u"adm"),
            coded(u"rasdd"),
            coded(u"rasdr"),
            coded(u"cst"),
            coded(u"cstv"),
            coded(u"st"),
            coded(u"ist"),
            TextColumn(u"n_org_"_s + letter),
            TextColumn(u"inn_"_s + letter),
            coded(u"dkd"),
            coded(u"dkdr"),
            coded(u"rasddr")};
}

const SideColumns debit_columns = side_columns(u"nd"_s, {}, u"d"_s);
const SideColumns credit_columns = side_columns(u"nk"_s, u"1"_s, u"k"_s);

constexpr TextColumn korg{u"korg"};        // the organisation's short name
constexpr TextColumn org{u"org"};          // and its full name
constexpr TextColumn krn{u"krn"};          // budget code
constexpr TextColumn mes{u"mes"};          // reporting month
constexpr TextColumn prik{u"prik"};        // the instruction under which the posting is reported
constexpr AmountColumn gsum{u"gsum"};      // amount
constexpr DateColumn dv{u"dv"};            // date
constexpr TextColumn im{u"im"};            // text of the posting
constexpr TextColumn n_org{u"n_org"};      // counterparty
constexpr TextColumn okato{u"okato"};      // its territory
constexpr TextColumn st_name{u"st_name"};  // name of the target article
constexpr TextColumn dopkod{u"dopkod"};    // federal purpose code
constexpr TextColumn bchet{u"bchet"};      // the account that the money lies on
constexpr TextColumn col_p1{u"col_p1"};    // a mark of money returned of last years' receivables
constexpr TextColumn nd0{u"nd0"};          // the agreement that a debt arose on,
constexpr DateColumn dd0{u"dd0"};          // its date
constexpr DateColumn dgash{u"dgash"};      // and when the debt is to be repaid

Fields side_fields(const SideColumns& side) {
    return {text_field(side.account, 12),     text_field(side.administrator, 3),   text_field(side.income, 20),
            text_field(side.subsection, 5),   text_field(side.article, 11),        text_field(side.expense_kind, 9),
            text_field(side.kosgu, 4),        text_field(side.source, 20),         text_field(side.party, 254),
            text_field(side.party_inn, 17),   text_field(side.received_grant, 40), text_field(side.spent_grant, 40),
            text_field(side.grant_income, 22)};
}

}  // namespace

Table empty_turnover_file() {
    Table rows{text_field(col::inn, 17), text_field(korg, 40), text_field(org, 250),      text_field(krn, 10),
               text_field(mes, 2),       text_field(prik, 4),  number_field(gsum, 16, 2), date_field(dv)};
    rows.add_columns(side_fields(debit_columns));
    rows.add_columns(side_fields(credit_columns));
    rows.add_columns({text_field(n_org, 254), text_field(col::ved, 4), text_field(okato, 20), text_field(dopkod, 8),
                      text_field(bchet, 23), text_field(st_name, 254), text_field(im, 254), text_field(col_p1, 1),
                      text_field(nd0, 10), date_field(dd0), date_field(dgash)});
    return rows;
}

namespace {

// In a budget's books the КОСГУ of an operation with a source, a budget credit lent or returned, stands beside the
// source's code, where the cash flows of 0503123 look for it.
void write_code(Row row, const SideColumns& columns, const Analytics& analytics, bool is_budget) {
    const BudgetCode& code = analytics.code;
    const Earmark& earmark = analytics.earmark;
    const Document& document = analytics.document;
    row[columns.administrator] = code.administrator;
    switch (code.kind) {
        case BudgetCode::Kind::income:
            row[columns.income] = code.code;
            row[columns.received_grant] = earmark.granted_code;
            break;
        case BudgetCode::Kind::expense:
            row[columns.subsection] = code.subsection();
            row[columns.article] = code.article();
            row[columns.expense_kind] = code.expense_kind();
            row[columns.kosgu] = code.kosgu;
            row[columns.spent_grant] = earmark.granted_code;
            row[columns.grant_income] = earmark.income_code;
            row[st_name] = code.article_name;
            break;
        case BudgetCode::Kind::source:
            row[columns.source] = code.code;
            if (is_budget) row[columns.kosgu] = code.kosgu;
            break;
        case BudgetCode::Kind::none: break;
    }
    if (const BudgetCode& paid = analytics.paid_out; paid.kind == BudgetCode::Kind::expense) {
        row[columns.subsection] = paid.subsection();
        row[columns.article] = paid.article();
        row[columns.expense_kind] = paid.expense_kind();
        row[columns.kosgu] = paid.kosgu;
    }
    if (!earmark.purpose.isEmpty()) row[dopkod] = earmark.purpose;
    if (!document.number.isEmpty()) {
        row[nd0] = document.number;
        row[dd0] = document.date;
        row[dgash] = document.repayment;
    }
}

void write_side(Row row, const SideColumns& columns, const Side& side, bool is_budget) {
    row[columns.account] = side.account;
    write_code(row, columns, side.analytics, is_budget);
    // The change of the other balances of money, as the classifier of sources has it.
    if (!side.cash_flow.isEmpty()) row[columns.source] = u"01050201000000"_s + side.cash_flow;

    const Counterparty& party = side.analytics.party;
    if (party.name.isEmpty()) return;
    row[columns.party] = party.name;
    row[columns.party_inn] = party.inn;
    row[n_org] = party.name;
    row[col::ved] = party.chapter;
    row[okato] = party.oktmo;
}

// The account on which a posting's money lies, one for the row: the personal account with the treasury, of which funds
// in temporary disposal, whose accounts begin with 3, have one of their own; or a bank's account that a side names.
// What moves between the treasury and a bank lies on the personal account, whose statement lists the payment.
QString account_of(const Organisation& organisation, const Posting& posting) {
    const auto on_treasury = [](const Side& side) { return side.account.mid(1, 5) == u"20111"; };
    if (!on_treasury(posting.debit) && !on_treasury(posting.credit)) {
        for (const Side* side : {&posting.debit, &posting.credit}) {
            if (!side->analytics.bank_account.isEmpty()) return side->analytics.bank_account;
        }
    }
    const bool deposit = posting.debit.account.startsWith(u'3') || posting.credit.account.startsWith(u'3');
    return deposit ? overlay(organisation.personal_account, 1, u"05") : organisation.personal_account.toString();
}

std::vector<std::reference_wrapper<const Posting>> postings_through(const Ledger& ledger, int month) {
    std::vector<std::reference_wrapper<const Posting>> postings;
    std::ranges::copy_if(ledger.postings(), std::back_inserter(postings),
                         [&](const Posting& posting) { return posting.date.month() <= month; });
    std::ranges::stable_sort(postings, {}, &Posting::date);
    return postings;
}

Table summed(const Table& documents) {
    const Columns described = documents.without({gsum, dv}).columns();
    return documents.sum_by(described, {gsum}).sorted_by({dv});
}

}  // namespace

Table turnover_rows(const Books& books, int month, Detail detail) {
    Table rows = empty_turnover_file();
    for (const Posting& posting : postings_through(books.ledger, month)) {
        const Row row = rows.append();
        const bool is_budget = books.ledger.kind() == u'1';
        write_side(row, debit_columns, posting.debit, is_budget);
        write_side(row, credit_columns, posting.credit, is_budget);
        row[gsum] = Decimal::scaled(posting.amount, 2);
        row[dv] = posting.date;
        row[im] = posting.text;
        row[bchet] = account_of(books.organisation, posting);
    }
    rows.fill(col::inn, books.organisation.inn.toString());
    rows.fill(korg, books.organisation.name.toString());
    rows.fill(org, books.organisation.full_name.toString());
    rows.fill(mes, u"%1"_s.arg(month, 2, 10, QChar(u'0')));
    // An institution reports under the instruction for institutions' reports, the budget's participants under theirs.
    rows.fill(prik, books.ledger.kind() == u'1' ? u"191" : u"33");
    if (detail == Detail::turnovers) return summed(rows);
    return rows;
}

Table balance_totals(const Books& books, int month) {
    Table balances = turnover_rows(books, month).filter([](ConstRow row) {
        return !row[n_org].isEmpty() && (row[debit_columns.account].isEmpty() || row[credit_columns.account].isEmpty());
    });
    for (const TextColumn& column : {n_org, col::ved, okato, debit_columns.party, debit_columns.party_inn,
                                     credit_columns.party, credit_columns.party_inn}) {
        balances.fill(column, "");
    }
    return summed(balances);
}

QString turnover_file_name(const Organisation& organisation) {
    const bool of_budget = organisation.inn.size() == budget_code.size();
    return (of_budget ? organisation.inn : organisation.inn.mid(2, 8)).toString() + u".dbf"_s;
}

}  // namespace zelmina::demo
