#pragma once

// The columns of the reference table to the report on the execution of the consolidated budget, and of its regional
// variant. Column k of the consolidated table is named "ck"; each even column is the federal funds of the one before.

#include "table/columns.h"

namespace zelmina::col387 {

// Of one organisation: what is approved and executed, of it federal funds, and what the consolidation excludes.
inline constexpr AmountColumn c4{u"c4"}, f4{u"f4"}, c5{u"c5"}, f5{u"f5"};
inline constexpr AmountColumn c7{u"c7"}, c8{u"c8"}, c27{u"c27"}, c28{u"c28"};
inline constexpr TextColumn ctr{u"ctr"};        // the line's code, five digits
inline constexpr TextColumn rasd0{u"rasd0"};    // РзПр
inline constexpr TextColumn vid0{u"vid0"};      // ВР
inline constexpr FlagColumn flag{u"flag"};      // the line's breakdown is controlled
inline constexpr TextColumn rasdel{u"rasdel"};  // the section of the line, as text
inline constexpr IntColumn kod_id{u"kod_id"};   // 1 on a line made from the scheme

// Of the consolidated table, approved (5 to 24) and executed (25 to 44).
inline constexpr AmountColumn c6{u"c6"}, c9{u"c9"}, c10{u"c10"}, c13{u"c13"}, c14{u"c14"}, c19{u"c19"}, c20{u"c20"},
    c21{u"c21"}, c22{u"c22"}, c23{u"c23"}, c24{u"c24"}, c25{u"c25"}, c26{u"c26"}, c29{u"c29"}, c30{u"c30"}, c33{u"c33"},
    c34{u"c34"}, c39{u"c39"}, c40{u"c40"}, c41{u"c41"}, c42{u"c42"}, c43{u"c43"}, c44{u"c44"};
// Of the regional layout.
inline constexpr AmountColumn c11{u"c11"}, c15{u"c15"}, f7{u"f7"}, f8{u"f8"}, f9{u"f9"}, f10{u"f10"}, f11{u"f11"},
    f13{u"f13"}, f14{u"f14"}, f15{u"f15"};

// Корректировки: the negated exclusions of municipal districts, urban and rural settlements.
inline constexpr AmountColumn ckor71{u"ckor71"}, ckor72{u"ckor72"}, ckor73{u"ckor73"}, ckor81{u"ckor81"},
    ckor82{u"ckor82"}, ckor83{u"ckor83"}, ckor271{u"ckor271"}, ckor272{u"ckor272"}, ckor273{u"ckor273"},
    ckor281{u"ckor281"}, ckor282{u"ckor282"}, ckor283{u"ckor283"};

}  // namespace zelmina::col387
