#pragma once

// The reconciliation acts with the treasury and with Криста. Each month and kind of act has a table of its own in the
// year folder ("akt0126" ...), in which each organisation's act is one block of rows; the act of levels has one act
// for the whole budget. Storing an act replaces its block, and only its block, in one transaction.

#include <functional>
#include <optional>

#include "table/table.h"

namespace zelmina {

class Dialogs;

// The columns of the acts, besides `rasdel`, `kod`, `fact`, `org_id` and the expense code's parts.
namespace act_col {
inline constexpr AmountColumn sumofk{u"sumofk"};  // the treasury's amount, or the sum of its levels
inline constexpr AmountColumn otkl{u"otkl"};      // the report's amount less the treasury's
inline constexpr TextColumn pri{u"pri"};          // a note
inline constexpr TextColumn pr{u"pr"};            // "1" on total rows
inline constexpr TextColumn npp{u"npp"};          // the row's number in the act
inline constexpr AmountColumn otkl0{u"otkl0"};    // of the act of levels: the deviation of the sums
// By budget level, from 1: the report's amount, the treasury's, the deviation, a note.
inline constexpr std::array fact_of{AmountColumn{u"fact1"}, AmountColumn{u"fact2"}, AmountColumn{u"fact3"}};
inline constexpr std::array sumofk_of{AmountColumn{u"sumofk1"}, AmountColumn{u"sumofk2"}, AmountColumn{u"sumofk3"}};
inline constexpr std::array otkl_of{AmountColumn{u"otkl1"}, AmountColumn{u"otkl2"}, AmountColumn{u"otkl3"}};
inline constexpr std::array pri_of{TextColumn{u"pri1"}, TextColumn{u"pri2"}, TextColumn{u"pri3"}};
// Of the act with Криста: approved, limits, executed of the workbook.
inline constexpr AmountColumn limit{u"limit"};
inline constexpr std::array sum_of{AmountColumn{u"sum1"}, AmountColumn{u"sum2"}, AmountColumn{u"sum3"}};
}  // namespace act_col

// The keys of the total rows of an act; the leading blank puts each first in its section, and the result, which
// has none, closes the expenses.
inline const QString income_total = u" ДОХОДЫ ВСЕГО"_s, expense_total = u" РАСХОДЫ ВСЕГО"_s,
                     execution_result = u"РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА"_s, sources_total = u" ИФДБ ВСЕГО"_s;
QString section_total(int section);

// A key that begins with no number other than 0: a total row of an act.
bool is_total_key(QStringView key);

// The code keys under which the two sides of an act meet.
QString administrator_part(QStringView administrator, bool keeps_administrator);
// Income and sources without their sub-kind (characters 14 to 17), unless the key is a total.
QString without_sub_kind(const QString& key);
// A row that the act marks "1" in `pr`: a total.
bool has_total_mark(ConstRow row);

// The working copy of an act as the page shows it: `calc_mark` is true on its total rows, so that the sum of a
// column counts each code once, and false on the others.
Table working_copy(Table rows, const std::function<bool(ConstRow)>& is_total);

// The first row with a deviation, of the sums or of any budget level: where an act opens. Levels that cancel out
// in the sums still deviate. Nothing when no row deviates.
std::optional<std::size_t> first_deviation(const Table& rows);

class YearFolder;

enum class ActKind {
    cash,    // 0503117 against 0503151, per organisation
    levels,  // 0503317 against 0503152, by budget level, one for the budget
    krista,  // the expenses of 0503127 against Криста, per organisation
};

// "akt" + the month and the year in two digits each; "aktsv" and "aktkr" for the other kinds.
QString act_table(ActKind kind, int month, int year);

class ActFile {
public:
    ActFile(YearFolder& folder, Dialogs& dialogs, ActKind kind, int month, int year);

    const QString& table() const { return table_; }

    // The rows of one organisation's act (of the whole act for the levels), in stored order; nothing when the file
    // is absent or holds no such act. A damaged file is renamed to ".bad" beside, so that nothing of it is lost, and
    // the user is told; it then counts as absent. A file that is only busy is an Error like any other.
    std::optional<Table> block(int org_id = 0);
    // All the rows, of every organisation; nothing when the file is absent (or damaged, as above).
    std::optional<Table> all();

    // The act's rows in place of its old block; the other organisations' blocks stay. Makes the table with the
    // rows' fields when it is absent.
    void store(const Table& rows, int org_id = 0);

private:
    bool has_blocks() const { return kind_ != ActKind::levels; }
    void set_aside(const QString& why);

    YearFolder& folder_;
    Dialogs& dialogs_;
    ActKind kind_;
    QString table_;
};

}  // namespace zelmina
