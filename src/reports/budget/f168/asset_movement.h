#pragma once

// What the statements on the movement of non-financial assets share, the budget's and the institution's: their
// columns, the masks of their lines and the balance at the end of a line.

#include <optional>

#include "calc/totals/link_totals.h"
#include "reports/engine/printout.h"
#include "table/table.h"

namespace zelmina::asset_movement {

inline constexpr AmountColumn at_start = col::c[4], came = col::c[5], came_free = col::c[6], found = col::c[7];
inline constexpr AmountColumn went = col::c[8], went_free = col::c[9], lost = col::c[10], at_end = col::c[11];
// What 0503125 excludes from the receipts and from the disposals.
inline constexpr AmountColumn excluded_came{u"ckor5"}, excluded_went{u"ckor6"};

// The sums of the lines that add into a line which must be spread over them, of columns 4, 5, 8 and 11.
inline constexpr AmountColumn parts_at_start{u"kont4"}, parts_came{u"kont5"}, parts_went{u"kont6"};
inline constexpr AmountColumn parts_at_end{u"kont7"};
inline constexpr FlagColumn spread{u"flag"};  // "Контроль записи": the line equals the sum of its parts

inline constexpr int off_balance_section = 3;

// Columns 4 to 11, in the order of a line's `maska`.
inline const Columns movement{at_start, came, came_free, found, went, went_free, lost, at_end};

// The rows laid on the lines of the scheme, headings included, by organisation and in the order of sections; the
// off-balance section only `with_off_balance`.
Table movement_lines(const Table& rows, const Table& scheme, int org_id, bool with_off_balance);

// A line that must be spread over its parts and is not.
bool unspread(ConstRow line);
// How a line takes the sum of its parts: a total line takes it, ">=" keeps an amount that is greater and, where
// `keeps_entered`, "#" keeps one that was entered.
Takes by_sign(ConstRow line, bool keeps_entered = false);

// The mask of a line: "9" open, "x" closed; position k is the k-th of columns 4 to 11.
QString mask_part(ConstRow line, int from, int length);
bool is_open(ConstRow line, int position);
bool receipts_closed(ConstRow line);

// How a line's balance at the end follows from its columns.
enum class EndRule {
    net,           // the start, plus what came, less what went
    net_of_value,  // depreciation and the like, with no receipts: the start plus the net change in column 8
    both_added,    // the start, plus column 5 and column 8
};
// Nothing where the line keeps the balance that its parts add up to. `always_net` lines take the first rule
// whatever their mask.
std::optional<EndRule> end_rule(ConstRow line, bool always_net);
Decimal closing_balance(EndRule rule, const Decimal& start, const Decimal& in, const Decimal& out);

// The printed columns 1 to 11.
std::vector<PrintColumn> printed_columns(const ColumnName& line_code);

// 1C keeps the receipts, the disposals and the balance at the end of some lines in other columns.
void from_one_c_columns(Row row);

// The debit and the credit of settlements (`korrch`, `c6`, `c7`) summed by the synthetic account of their
// correspondent account, characters 2 to 6, in `synthetic`.
Table by_synthetic_account(const Table& settlements);
// Those sums laid on the lines of 0503168's scheme that list their synthetic account among the accounts of `chet1`,
// negated: the credit is what the receipts exclude, the debit what the disposals exclude. A row for each line that
// lists any, by `str_num`.
Table exclusions_by_line(const Table& by_synthetic, const Table& scheme, const AmountColumn& from_receipts,
                         const AmountColumn& from_disposals);

}  // namespace zelmina::asset_movement
