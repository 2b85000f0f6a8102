#pragma once

// The columns that fillers and forms of several families share, beside those of table/columns.h.

#include "table/columns.h"

namespace zelmina::col {

// Of the classifiers.
inline constexpr TextColumn vid110{u"vid110"};  // the kind of expense that goes with a КОСГУ in an account's number
inline constexpr IntColumn str428{u"str428"};   // the printed line of an income or source code,
inline constexpr IntColumn str317{u"str317"};   // and of a line of 0503317

// Of the organisations.
inline constexpr TextColumn lic_ch{u"lic_ch"};  // лицевой счёт

// Of reports and their schemes.
inline constexpr TextColumn bal_name{u"bal_name"};  // the name of a line of a balance
inline constexpr TextColumn str_kod{u"str_kod"};    // the КОСГУ of a line
inline constexpr IntColumn rasds{u"rasds"};         // раздел справки: the section of 0503110
inline constexpr AmountColumn limit{u"limit"};      // limits of budget obligations
inline constexpr AmountColumn p_saldo{u"p_saldo"};  // what is left of the plan of expenses,
inline constexpr AmountColumn l_saldo{u"l_saldo"};  // and of the limits
inline constexpr AmountColumn kont4{u"kont4"};      // контроль: the sum of a line's sub-lines in column 4

}  // namespace zelmina::col
