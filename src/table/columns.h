#pragma once

// The columns that report tables, schemes and classifiers share. Nearly every source includes this file, so a
// column of one table or one family of forms is declared there, in a namespace of its own, and not here.

#include <array>

#include "table/column.h"

namespace zelmina::col {

// Whose row it is.
inline constexpr IntColumn id{u"id"};  // a dictionary's key; in a working copy, the digits of the row's errors
inline constexpr IntColumn org_id{u"org_id"};
inline constexpr IntColumn month_n{u"month_n"};
inline constexpr TextColumn inn{u"inn"};
inline constexpr TextColumn plat_mark{u"plat_mark"};  // kind of financial support: "БД", "ПДД" ...
inline constexpr TextColumn klient{u"klient"};        // who saved the row, and when

// The line of a form.
inline constexpr IntColumn str_num{u"str_num"};       // internal line number
inline constexpr TextColumn schem_str{u"schem_str"};  // printed line code
inline constexpr TextColumn k_name{u"k_name"};        // name of the line, continued in k_name1 and k_name2
inline constexpr TextColumn k_name1{u"k_name1"};
inline constexpr TextColumn k_name2{u"k_name2"};
inline constexpr FlagColumn calc_mark{u"calc_mark"};  // a computed total, not an entered line
inline constexpr IntColumn rasdel{u"rasdel"};         // section of the form
inline constexpr TextColumn maska{u"maska"};          // "x" for each cell of the line that is not filled
inline constexpr TextColumn znak{u"znak"};            // how a total line takes its sums

// Totals links: the line that this one adds into in pass 1, 2 ...; negative subtracts.
inline constexpr std::array itog{IntColumn{u"itog1"}, IntColumn{u"itog2"}, IntColumn{u"itog3"},
                                 IntColumn{u"itog4"}, IntColumn{u"itog5"}, IntColumn{u"itog6"},
                                 IntColumn{u"itog7"}, IntColumn{u"itog8"}, IntColumn{u"itog9"}};

// Codes.
inline constexpr TextColumn kod{u"kod"};        // income or source code, 20 characters
inline constexpr TextColumn kod_ot{u"kod_ot"};  // the code under which `kod` is reported
inline constexpr IntColumn kod_id{u"kod_id"};
inline constexpr TextColumn chet{u"chet"};          // account
inline constexpr TextColumn ved{u"ved"};            // expense code: chief administrator,
inline constexpr TextColumn rasd{u"rasd"};          // section and subsection,
inline constexpr TextColumn cst{u"cst"};            // target article,
inline constexpr TextColumn vid{u"vid"};            // kind of expense,
inline constexpr TextColumn eco_st{u"eco_st"};      // KOSGU
inline constexpr TextColumn eco_name{u"eco_name"};  // name of an expense line

// The classifiers and the directory of organisations.
inline constexpr FlagColumn show_flag{u"show_flag"};  // the code, account or line is in use
inline constexpr TextColumn ved_name{u"ved_name"};    // the name of a chief administrator,
inline constexpr TextColumn r_name{u"r_name"};        // of a section,
inline constexpr TextColumn v_name{u"v_name"};        // of a kind of expense,
inline constexpr TextColumn st_name{u"st_name"};      // and of a target article, continued in `st_name1`
inline constexpr TextColumn st_name1{u"st_name1"};
inline constexpr TextColumn org_name{u"org_name"}, full_name{u"full_name"};

// Budget execution.
inline constexpr AmountColumn plan{u"plan"};
inline constexpr AmountColumn k_fact{u"k_fact"};  // executed through the financial body
inline constexpr AmountColumn b_fact{u"b_fact"};  // through bank accounts
inline constexpr AmountColumn n_fact{u"n_fact"};  // without cash
inline constexpr AmountColumn fact{u"fact"};
inline constexpr AmountColumn saldo{u"saldo"};  // not executed
inline constexpr AmountColumn gsum1{u"gsum1"};  // what form 0503125 holds for the line

// Amounts named by their printed column: col::c[4] is "c4".
inline constexpr auto c = [] {
    std::array<AmountColumn, 40> columns;
    for (char16_t n = 0; n < columns.size(); ++n) {
        const char16_t tens = u'0' + n / 10, units = u'0' + n % 10;
        const char16_t name[] = {u'c', n < 10 ? units : tens, n < 10 ? u'\0' : units, u'\0'};
        columns[n] = AmountColumn(name);
    }
    return columns;
}();

}  // namespace zelmina::col
