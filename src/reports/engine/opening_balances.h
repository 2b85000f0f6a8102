#pragma once

// What a new report takes from an earlier one: the opening balances of a balance, and last year's cash flows.
//
//     if (make_way_for(*this)) set_rows(opening_lines(*this, {.opening = {c3, c4, c5}, .closing = {c6, c7, c8}}));

#include <memory>

#include "calc/line_list.h"
#include "table/table.h"

namespace zelmina {

class Context;
class YearFolder;
class creport;

inline constexpr FlagColumn voc_ost{u"voc_ost"};  // остатки: they come from the last quarter's report

struct OpeningRule {
    Columns opening;  // the start of the year,
    Columns closing;  // and the end of the period, in the same order
    // Last December's end of the period where last year's report had other columns, in the order of `opening`; an
    // empty name is a column that it lacked, which gives nought. Empty: those of `closing`.
    Columns earlier_closing;
    int code_width = 3;
    // Whether only the earlier report's lines that are no totals and hold a closing balance are offered: the question
    // is asked only when there are such, and nothing is said when the organisation has none there.
    bool offers_only_balances = false;
};

// The report that opening balances come from.
class OpeningSource {
public:
    // The report of three months ago, or else that of last December.
    OpeningSource(const Context& context, int month, bool quarterly);

    // Null when the settings name no folder for last year.
    const YearFolder* folder() const { return folder_; }
    int month() const { return month_; }
    // "квартал" or "год", for messages.
    QString period() const { return quarterly_ ? "квартал" : "год"; }
    // Its rows, with this year's opening balances in the opening columns and nothing in the closing ones.
    Table as_opening(Table rows, const OpeningRule& rule) const;

private:
    bool quarterly_;
    int month_;
    const YearFolder* folder_;
    std::shared_ptr<const YearFolder> opened_;
};

// The blank lines of a new report. When there is an earlier report, by the scheme's `voc_ost`, and the user agrees,
// they have its balances: of the lines that `str_num0` lists, or of the same line where that is a number other than 0.
Table opening_lines(const creport& report, const OpeningRule& rule);

// The blank lines of a cash-flow report, each with `c4` of line `str_num0` of last year's same month in `c5`.
// Nothing when last year has no such figures.
std::optional<Table> lines_with_last_year(const creport& report);

}  // namespace zelmina
