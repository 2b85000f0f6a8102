#pragma once

// The pieces from which the transfers make their tables: columns of a table taken, renamed or worked out from the
// rows of a form, the SKIF line maps joined by line number, and the list of tables made so far.

#include "exchange/prepared/export_rows.h"
#include "exchange/skif/skif_rows.h"
#include "table/columns.h"

namespace zelmina::skif::tables {

using col::c;
using prepared::computed;
using prepared::keep;
using prepared::keep_as;
using prepared::Shaped;

constexpr TextColumn str_kod{u"str_kod"}, adm{u"adm"}, st{u"st"}, kbk{u"kbk"}, pst_text{u"pst"}, strn{u"strn"},
    pric{u"pric"}, dk{u"dk"}, kodbk{u"kodbk"}, code{u"c4"}, vfo{u"vfo"}, maska{u"maska"};
constexpr IntColumn kst{u"kst"}, rasds{u"rasds"};
inline const ColumnName map_code{u"skif_kod"};  // the code that a row's line has in its map, while tables are made

inline const QString update_schemes = u"Выполните в Сервисе Обновление схем отчетов"_s;

// A table of the rows of one kind of support and one section of a form.
struct KindAndSection {
    const char* name;
    int kind;
    int section;
};
// The four tables of 0503168's and 0503368's assets, and of 0503173's and 0503373's changes.
inline constexpr KindAndSection assets_tables[] = {
    {"qf1681", 1, 1}, {"qf1682", 1, 2}, {"qf1683", 2, 1}, {"qf1684", 2, 2}};
inline constexpr KindAndSection changes_tables[] = {
    {"qf1731", 1, 1}, {"qf1732", 1, 2}, {"qfv1731", 2, 1}, {"qfv1732", 2, 2}};

AmountColumn amount(int number);       // c<number>, beyond those that `col::c` names too
Columns amounts(int first, int last);  // c<first> to c<last>
std::vector<Shaped> kept(int first, int last);
// The amounts that a table's layout names, in its order, and after them the form's other amounts of c<first> to
// c<last> in the form's order: a layout older than the form leaves none of the form's figures out of the file.
std::vector<Shaped> kept_with_the_rest(std::initializer_list<int> named, int first, int last);
std::vector<Shaped> operator+(std::vector<Shaped> left, const std::vector<Shaped>& right);
Shaped zero(int column);
Shaped amount_as(int column, int source);
Shaped sum_as(int column, std::initializer_list<int> sources);  // c<column> = the sum of the c<sources>
Shaped text_as(const ColumnName& name, int width, std::function<QString(ConstRow)> value);
Shaped text_kept(const TextColumn& column, int width);
// `pric`: the reason of a line of 0503164 and the forms of its layout, which this system keeps in the text c9
// beside the percentage of execution in c6.
Shaped reason();
// The plan, the execution and the deviation of a line of 0503164 or 0503364, as c3, c4 and c5 of its SKIF tables.
// This system keeps the form's columns under their own numbers: the approved plan c3, the amounts communicated
// c4, the execution c5 and the deviation c7.
std::vector<Shaped> plan_and_execution();
inline const Columns planned_or_executed{c[3], c[5]};              // a line with a plan or an execution
inline const Columns planned_executed_or_apart{c[3], c[5], c[7]};  // or a deviation

// The rows under the table's columns alone.
Table made(const QString& name, const Table& rows, const std::vector<Shaped>& columns);

bool is_line(ConstRow row);  // a line number, and not the control line 999
Decimal absolute(const Decimal& amount);
// A cell as text: empty for a missing column, an empty text or a zero.
QString text_in(ConstRow row, const ColumnName& column);
QString kod_of(ConstRow row);
// The four characters under which the SKIF tables of 0503769 and 0503369 group a debt: the section of its budget
// code, which this system keeps after the administrator in `kodbk` ("0801" of "00008010000000000244"), or the
// first four of a table's text `c4` where it has no `kodbk`; "0000" for a debt without a code.
QString debt_code(ConstRow row);
// The code of a line of an off-balance certificate: its trimmed account and line number ("005" for line 5).
QString account_and_line(ConstRow row);
// A budget code cut to the significant length of its scheme: its characters 4 to 3 + `length` ("0" for an empty
// code), padded on the right with "0" or cut to 14 characters, and then `tail`.
QString shortened(const QString& kod, int length, const QString& tail);
// The code of a line of 0503161 or 0503361: its own, or its line's where this system keeps none.
QString participant_code(ConstRow row);
// The account of a row of 0503372 or 0503371: at the end of a code that carries it, or in `chet`, where this
// system keeps it apart from the budget code.
QString account_of(ConstRow row);

class Maker {
public:
    Maker(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made)
        : source_(source), settings_(settings), made_(made) {}

protected:
    void put(Table table) { made_.push_back(std::move(table)); }
    // A map that the run cannot go on without: its absence is shown, and stops the run.
    void require(const QString& map, const QString& title, const QString& text = update_schemes);
    // The rows with the code of their line in `map_code`: only the lines that the map has, or all.
    Table with_map(const Table& rows, const QString& map, const ColumnName& line, const ColumnName& code, bool inner);
    static Shaped code_from_map(const ColumnName& name, int width);

    // 0503324, as every transfer of the budget's report takes it: `qf3241` and `qf3242`, the first with a
    // column for a note where the file has one.
    void programme_324(bool with_note = false);

    SkifSource& source_;
    const SkifSettings& settings_;
    std::vector<Table>& made_;
};

}  // namespace zelmina::skif::tables
