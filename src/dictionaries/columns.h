#pragma once

// Columns that several dictionaries share.

#include "table/columns.h"

namespace zelmina::voc {

inline constexpr IntColumn itt{u"itt"};       // update mode, the same in every row
inline constexpr TextColumn obnov{u"obnov"};  // the update that brought the row; "?" first: the last one lacked it
inline constexpr DateColumn ddata{u"ddata"};  // date of the edition

// A picker's ticks: take the code into the report; take its KOSGU into the account too.
inline constexpr FlagColumn rep_mark{u"rep_mark"};
inline constexpr FlagColumn rep_kosgu{u"rep_kosgu"};

inline constexpr IntColumn sv_id{u"sv_id"};  // an organisation's budget level or consolidated INN, in org_sv

// The links of the parts of an expense code to their dictionaries.
inline constexpr IntColumn ved_id{u"ved_id"};
inline constexpr IntColumn rasd_id{u"rasd_id"};
inline constexpr IntColumn cst_id{u"cst_id"};
inline constexpr IntColumn vid_id{u"vid_id"};
inline constexpr IntColumn eco_id{u"eco_id"};

}  // namespace zelmina::voc
