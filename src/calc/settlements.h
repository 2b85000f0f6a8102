#pragma once

// The settlements that organisations report on 0503125, as other forms read them. A consolidated form leaves out
// those made inside the consolidation; a `z_` column of the scheme `templ25` says which accounts it takes, and how.
//
//     Table rows = mapped_settlements(context, head, month, {.mapping = z_121, .left_out_by = i121,
//                                                            .needs_voc_kons = true, .own_chapter = true});
//     rows = rows.sum_by({f_chet, col::chet}, {debit, credit});
//     net_settlements(rows);

#include "table/requests.h"
#include "table/table.h"

namespace zelmina {

class Context;
class YearFolder;
struct Organisation;

namespace settlement_col {

// Of `m_125`.
inline constexpr TextColumn f_chet{u"f_chet"};  // the account of the 0503125 form
inline constexpr TextColumn korrch{u"korrch"};  // корреспондирующий счёт
inline constexpr AmountColumn debit = col::c[6];
inline constexpr AmountColumn credit = col::c[7];
// The counterparty: its INN, chapter, ОКТМО and budget element; then the same by the correspondent account.
inline constexpr TextColumn inn125{u"inn125"}, kod_ppp{u"kod_ppp"}, okato{u"okato"}, vidb{u"vidb"};
inline constexpr TextColumn inn1251{u"inn1251"}, kod_ppp1{u"kod_ppp1"}, okato1{u"okato1"};
// The user keeps the row out of the exclusions of that form.
inline constexpr FlagColumn i110{u"i110"}, i121{u"i121"}, i168{u"i168"}, i169{u"i169"};

// Of `templ25`.
inline constexpr TextColumn v_chet{u"v_chet"};                         // the condition of an account or a total line
inline constexpr TextColumn sit_gr6{u"sit_gr6"}, sit_gr7{u"sit_gr7"};  // net into the credit, into the debit
inline constexpr FlagColumn kod_chet{u"kod_chet"}, kod_korrch{u"kod_korrch"};  // whose КОСГУ the code carries
inline constexpr FlagColumn kitog{u"kitog"};                                   // consolidated by its total lines
inline constexpr FlagColumn voc_nul{u"voc_nul"};  // the lines show their account without its КОСГУ
inline constexpr FlagColumn voc_inn{u"voc_inn"};  // counterparties are among the organisations, not the chapters
inline constexpr TextColumn z_110{u"z_110"}, z_110fo{u"z_110fo"}, z_121{u"z_121"}, z_1211{u"z_1211"};
inline constexpr TextColumn z_125{u"z_125"}, z_1251{u"z_1251"}, z_168{u"z_168"}, z_1681{u"z_1681"}, z_169{u"z_169"};
inline constexpr TextColumn z_317{u"z_317"};
// The consolidated forms' own: the balance's debit and credit line lists, the cash flows' lines and the analytics'
// correspondent account, the results' comma list, and the accounts of the debt information.
inline constexpr TextColumn z_320{u"z_320"}, z_320k{u"z_320k"}, z_323{u"z_323"}, z_3232{u"z_3232"};
inline constexpr TextColumn z_321{u"z_321"}, z_368{u"z_368"}, z_369{u"z_369"}, z_369k{u"z_369k"};
inline constexpr TextColumn z_372{u"z_372"}, z_3721{u"z_3721"};

// Of an account's row in `templ25`: its form has this column (графа).
inline constexpr FlagColumn has_name{u"gr1"}, has_inn{u"gr20"}, has_chapter{u"gr2"}, has_okato{u"gr3"};
inline constexpr FlagColumn has_element{u"gr4"}, has_budget_code{u"gr5"}, has_debit{u"gr6"}, has_credit{u"gr7"};
inline constexpr FlagColumn has_correspondent{u"gr8"}, has_own_inn{u"gr10"};

// What mapped_settlements() adds: the text of the account's mapping column.
inline constexpr TextColumn z_text{u"z_text"};

}  // namespace settlement_col

// The total lines of `templ25` whose conditions tell the two kinds of settlement apart.
inline constexpr int monetary_line = 530, non_monetary_line = 540;

// The text of a `z_` column: an optional "-", a body, and an optional tail from the first "*".
struct ExclusionMapping {
    int sign = 1;
    QString body = {};  // without the "-"
    QString tail = {};  // with the "*"

    static ExclusionMapping parse(QStringView text);
    // Of a row of mapped_settlements().
    static ExclusionMapping of(ConstRow row) { return parse(row[settlement_col::z_text]); }
    // A list separated by commas, each item with a sign and a tail of its own.
    static std::vector<ExclusionMapping> items(QStringView text);

    // The account that the settlements are booked to: the body, unless that contains "000". The debt information
    // and the analytics of disposals read their accounts so.
    QString target(const QString& own_account) const;
    // A "-" before three characters in the tail reverses the settlements whose code ends with them: "*-410".
    bool reverses(QStringView code) const;

    friend bool operator==(const ExclusionMapping&, const ExclusionMapping&) = default;
};

// Whether a list of line codes written as text holds a line, the line written with at least three digits ("010"):
// the cash flows read their mapping so, and take its sign from their own scheme.
bool lists_line_code(QStringView text, int line);

// Which settlements a consolidated form takes.
struct SettlementRule {
    // How a row finds its account in the scheme. The last two disregard the digit of the kind of support.
    enum class Account { f_chet, f_chet_of_any_kind, chet_of_any_kind };
    enum class Parties {
        any,
        not_of_higher_budgets,  // the budget element is not 01, 02 or 04
        of_local_budgets,       // it is 05, 10 or 13,
        of_own_budget,          // and the ОКТМО lies within the budget's
        // The element is that of the folder's own budget, and the ОКТМО lies within the budget's: the counterparty
        // is a participant of that one budget, whose own forms sum its participants and no other budget.
        of_the_budget_itself,
        // As of_own_budget, but not a participant of the member's own budget, as of_the_budget_itself reads it for the
        // member's level and ОКТМО: a member's report is its budget's consolidation, which has left those out already.
        of_other_budgets,
    };

    TextColumn mapping;               // accounts where it is empty take no part, nor do those with only a tail,
    bool tail_alone_selects = false;  // unless this is set
    std::optional<FlagColumn> left_out_by = {};
    bool needs_voc_kons = false;  // nothing is taken while the scheme's option is off
    Account account = Account::f_chet;
    Parties parties = Parties::any;
    bool own_chapter = false;  // for an institution of a budget: the chapter is `kppp`, or `f_chet` ends in "000"
    bool needs_correspondent = true;
    bool with_totals = false;   // the total lines as well
    int condition_of_line = 0;  // monetary_line or non_monetary_line
    bool follows_voc_0 = true;  // accounts so marked come from the head's own certificate, not from the members'
    QString territory = {};     // the budget's ОКТМО for of_own_budget; none: the settings'
    // What a member settled inside its own chapter is left out, as it is with of_the_budget_itself: the member's report
    // is its chapter's consolidation, which has already left that out.
    bool chapters_settled = false;
};

// The saved rows of the month that the rule admits, in their order, a row for each account of the scheme that fits.
// Besides their own columns they have the account's `z_text`, `sit_gr6`, `sit_gr7`, `kod_chet`, `kod_korrch` and
// `kitog`. Members are all organisations but the head and those with `krn` "0".
Table mapped_settlements(const Context& context, const Organisation& head, int month, const SettlementRule& rule);

// The same for rows that the caller has read, such as last year's. `follows_voc_0` plays no part.
Table map_settlements(const Context& context, const Table& rows, const SettlementRule& rule);

// A settlement row that has a debit or a credit.
bool is_settled(ConstRow row);

// `sit_gr7` moves a row's difference into the debit; then `sit_gr6` moves it into the credit.
void net_settlements(Table& rows);

// A total line of an account whose row says so holds its debit and credit on one side: "7" in `sit_gr6` puts their
// sum into the credit and "-7" the credit less the debit; "6" and "-6" in `sit_gr7` do so into the debit, and win.
void gather_on_one_side(Table& totals, ConstRow account);

// Whether the rules of the calculation (`ndnk`) take the two sides of account 30406 under their own КОСГУ, 730 and 830.
bool takes_30406_by_side(const YearFolder& folder);

// The picker of a settlement account's budget codes: its ticks put a code's КОСГУ into the correspondent account, or
// into the account, as the account's row of the scheme says (`kod_korrch`, `kod_chet`).
PickRequest settlement_code_request(ConstRow account, const QString& form_voc, const RowTest& offered);

// The codes of incomes or sources that the picker of a settlement account offers: no total, and where the account's
// row lists groups (`filtt`), only codes of one of them (characters 18 to 20). Whether a code is offered, as the
// scheme keeps codes: with the administrator and the sub-kind, every code; with the sub-kind alone, the codes of
// administrator "000"; with the administrator alone, codes reported under their own code apart from the administrator
// (`kod_ot`); with neither, codes reported under themselves.
RowTest offered_income_or_source_codes(ConstRow account, bool keeps_administrator, bool keeps_sub_kind);

// The accounts of the chart that a settlement account's picker offers: for the row's own account, those of the same
// synthetic account; for the correspondent account, all but the headings and those of authorisation (section 5).
RowTest offered_accounts(const ColumnName& column, const QString& own_account);

// The condition of a total line of the scheme, as a test of settlement rows. Without one, every row passes.
RowTest settlement_condition(const Context& context, const Table& templ25, int line);

// An organisation's own monetary settlements, on the accounts whose codes are of this section.
Table cash_settlements(const Context& context, int org_id, int month, int rasdel);

}  // namespace zelmina
