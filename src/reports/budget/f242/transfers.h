#pragma once

// What the appendix on the use of inter-budget transfers (0503242) and the report on their receipt and spending
// (0503mbt) share: the budget's postings that carry transfer codes, and the regional expense codes of `dop_cl`.

#include "calc/postings/postings.h"
#include "reports/engine/creport.h"

namespace zelmina::transfers {

inline constexpr TextColumn kod_dop{u"kod_dop"};  // the region's code of targeted funds
inline constexpr TextColumn kod_c{u"kod_c"};      // the federal purpose code
inline constexpr TextColumn rasd1{u"rasd1"}, cst1{u"cst1"}, vid1{u"vid1"}, eco_st1{u"eco_st1"};  // spent under
inline constexpr TextColumn pri{u"pri"};                                                         // a note
inline constexpr FlagColumn del_mark{u"del_mark"};

// The first twelve characters of `kod_dop`, which are what tells codes apart.
QString funds_code(ConstRow dop_cl);

// Without double blanks: each run of blanks becomes one.
QString single_blanks(QStringView text);

// An income code of 17 characters, of a dotation: "20215", "20219"; before 2017 "20201".
bool is_dotation(QStringView code, int year);

// The postings of the month that the budget's calculation reads: of the budget's own file when there is one, else
// of the file of the installation's INN. Nothing when neither file exists.
struct BudgetPostings {
    Postings postings;
    bool of_budget_file = false;
};
std::optional<BudgetPostings> budget_postings(const creport& report, const Columns& columns);

// Whether the budget's report is calculated: its organisation is the budget's, in a financial body's installation.
// The installation's own organisation is told that the budget's is calculated instead.
enum class Calculated { from_postings, from_members, not_at_all };
Calculated how_calculated(const creport& report, const std::function<void(const Message&)>& tell);

// Marks the rows whose spent section and kind of expense are no pair of `pril6`. Says what the user has to do
// first where the folder lacks the pairs.
void mark_unpaired(const YearFolder& folder, Table& rows, const RowTest& counts,
                   const std::function<void(const Message&)>& tell);

inline constexpr ErrorDigit unpaired{1};

// Either report: an empty one starts with a line whose codes the user picks at once.
class TransferReport : public creport {
public:
    using creport::creport;

protected:
    // The line gets the entry mask `mask`.
    void start_with_line(const QString& mask, const CodePicker& picker);
};

}  // namespace zelmina::transfers
