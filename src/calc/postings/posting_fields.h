#pragma once

// The columns of a posting. A row with both accounts is a turnover; a row with one is that account's opening balance.
// An account is the digit of the kind of support, five digits of the account proper and three of KOSGU.

#include "table/table.h"

namespace zelmina {

namespace post {

inline constexpr TextColumn korg{u"korg"}, org{u"org"};  // the organisation's short and full name
inline constexpr TextColumn krn{u"krn"};                 // budget code
inline constexpr TextColumn mes{u"mes"};                 // report month, "01" to "12"
inline constexpr AmountColumn gsum{u"gsum"};
inline constexpr DateColumn dv{u"dv"};      // date of the statement
inline constexpr TextColumn prik{u"prik"};  // приказ: the instruction that it is reported under, "191" or "33"

// Of the debit side, and of the credit side.
inline constexpr TextColumn nd{u"nd"}, nk{u"nk"};
inline constexpr TextColumn adm{u"adm"}, adm1{u"adm1"};
inline constexpr TextColumn rasdd{u"rasdd"}, rasdd1{u"rasdd1"};
inline constexpr TextColumn rasdr{u"rasdr"}, rasdr1{u"rasdr1"};
inline constexpr TextColumn cst{u"cst"}, cst1{u"cst1"};
inline constexpr TextColumn cstv{u"cstv"}, cstv1{u"cstv1"};
inline constexpr TextColumn st{u"st"}, st1{u"st1"};
inline constexpr TextColumn ist{u"ist"}, ist1{u"ist1"};
inline constexpr TextColumn dkd{u"dkd"}, dkd1{u"dkd1"};
inline constexpr TextColumn dkdr{u"dkdr"}, dkdr1{u"dkdr1"};
inline constexpr TextColumn rasddr{u"rasddr"}, rasddr1{u"rasddr1"};
inline constexpr TextColumn n_org_d{u"n_org_d"}, n_org_k{u"n_org_k"};
inline constexpr TextColumn inn_d{u"inn_d"}, inn_k{u"inn_k"};
inline constexpr TextColumn grbs{u"grbs"}, grbs1{u"grbs1"};      // chief administrator
inline constexpr TextColumn col_p{u"col_p"}, col_p1{u"col_p1"};  // the second: return of last years' receivables

inline constexpr TextColumn n_org{u"n_org"}, okato{u"okato"};  // counterparty; its chapter is col::ved
inline constexpr TextColumn dopkod{u"dopkod"};                 // federal purpose code
inline constexpr TextColumn bchet{u"bchet"}, nbank{u"nbank"};  // budget account and its sign
inline constexpr TextColumn bo_next{u"bo_next"};               // an accrual for December
inline constexpr TextColumn im{u"im"}, pri{u"pri"};            // text and notes
inline constexpr TextColumn nd0{u"nd0"};                       // number of the document,
inline constexpr DateColumn dd0{u"dd0"};                       // and its date
inline constexpr DateColumn dgash{u"dgash"};                   // when a debt is to be repaid; older files lack it
inline constexpr TextColumn rk{u"rk"};
inline constexpr TextColumn rasd769{u"rasd769"};    // the section of an income, in newer files
inline constexpr TextColumn uf{u"uf"};              // "1" when a financial body has merged the budget's own file
inline constexpr TextColumn soo_erro{u"soo_erro"};  // what the code checks found

// Of the kind of support that a selected posting falls under, with col::plat_mark.
inline constexpr TextColumn vbd{u"vbd"}, vbdp{u"vbdp"}, vbdi{u"vbdi"}, ot_form{u"ot_form"};
inline constexpr TextColumn ndnk127{u"ndnk127"};  // "f127_b" when the kind makes 0503127

}  // namespace post

// The columns that describe one side of a posting.
struct PostingSide {
    QStringView dk;  // "д" or "к"
    TextColumn account, administrator;
    TextColumn income, source;                      // codes of 17 characters, without the administrator
    TextColumn section, article, kind, kosgu;       // an expense code
    TextColumn party, party_inn;                    // the counterparty
    TextColumn transfer, transfer2, transfer_code;  // an inter-budget transfer

    bool is_debit() const { return account == post::nd; }
    const PostingSide& opposite() const;
};

inline constexpr PostingSide debit_side{u"д",        post::nd,  post::adm,  post::rasdd, post::ist,
                                        post::rasdr, post::cst, post::cstv, post::st,    post::n_org_d,
                                        post::inn_d, post::dkd, post::dkdr, post::rasddr};
inline constexpr PostingSide credit_side{u"к",         post::nk,   post::adm1,  post::rasdd1, post::ist1,
                                         post::rasdr1, post::cst1, post::cstv1, post::st1,    post::n_org_k,
                                         post::inn_k,  post::dkd1, post::dkdr1, post::rasddr1};
inline constexpr std::array both_sides{debit_side, credit_side};

inline const PostingSide& PostingSide::opposite() const {
    return is_debit() ? credit_side : debit_side;
}

// What is read from a turnover file, and the columns of the kind of support.
const Fields& posting_fields();

// The columns that postings are commonly summed by.
namespace post {
inline const Columns owner{col::inn, col::plat_mark};
inline const Columns accounts{nd, nk};
inline const Columns administrators{adm, adm1};
inline const Columns income_codes{rasdd, rasdd1};
inline const Columns source_codes{ist, ist1};
inline const Columns expense_codes{rasdr, cst, cstv, rasdr1, cst1, cstv1};
}  // namespace post

// The accounts of the closing entries, which the reports of execution leave out.
inline constexpr QStringView r40103 = u"40130", r40203 = u"40230";
// Settlements with other creditors.
inline constexpr QStringView r30406 = u"30406";

bool is_turnover(ConstRow posting);
// Whether either account contains this text.
bool touches(ConstRow posting, QStringView account);
// Whether either side has this part of a code: has_code(posting, &PostingSide::income).
bool has_code(ConstRow posting, TextColumn PostingSide::*part);
// Section, target article and kind of expense of one side: 17 characters.
QString side_expense_code(ConstRow posting, const PostingSide& side);
// условие 191: the posting is reported under instruction 191н, or does not say.
bool usl191(ConstRow posting);
// The same for institutions, whose postings come under instruction 33н.
bool usl33(ConstRow posting);

// "03" for March.
QString month_text(int month);

}  // namespace zelmina
