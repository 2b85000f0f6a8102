#pragma once

// What the SKIF transfers share: the steps that open each of them, the rows of the month of the budget's own
// organisation rows, the numbering of rows within a key, and the three tables of 0503125 with their checks.
//
//     const std::optional<SkifStart> start = skif_start(context, settings, Transfer::per_form);
//     if (!start) return;  // the user was told why, or said no
//     SkifSource source(context, *start);
//     Table rows = source.month(u"g_372"_s, {1}, {col::c[2]}, not_computed);

#include <array>
#include <optional>

#include "exchange/skif/skif_settings.h"
#include "table/table.h"

namespace zelmina {

class Context;
class Dialogs;

namespace skif {

// The transfer buttons of the window.
enum class Transfer {
    terminal,    // the budget's annual report for the Skif-terminal, organisation types 4 and 5
    skif3,       // the annual report for Skif3, types 1 to 3
    per_form,    // the annual report as a file for each form, all types
    accounting,  // the institutions' accounting report
};

// A transfer that ends because the user was told why or answered no. Nothing after it is written.
struct Stopped {};

struct SkifStart {
    QString inn;               // whose organisation rows the tables take
    std::array<int, 8> ids{};  // the organisation row of each kind of support 1 to 7; 0 where there is none
};

// Tests the settings, finds the INN and its organisation rows and asks to go on, as the transfer does; the
// organisations chosen in the main window play no part. Trims the administrator's code. Nothing when the
// transfer stops.
std::optional<SkifStart> skif_start(const Context& context, SkifSettings& settings, Transfer transfer);

// The tables of the year folder, read once each, and the rows of the report month of the start's rows.
class SkifSource {
public:
    SkifSource(const Context& context, SkifStart start);

    const Context& context() const { return context_; }
    const SkifStart& start() const { return start_; }
    int month() const { return month_; }

    // A missing table has no rows: several that the transfer reads belong to no form of the system.
    const Table& base(const QString& name);
    bool has(const QString& name) const;

    // The rows of the month of the organisation rows of the kinds given (1, 2, 3), in the table's order, that
    // pass `keep` and have at least one of `amounts` not zero (any, when none is named).
    Table month(const QString& name, std::initializer_list<int> kinds, const Columns& amounts,
                const RowTest& keep = {});

    // `kol_zn` (or another count) of a scheme's row of a section; 0 when the scheme has no such row.
    int code_length(const QString& scheme, int section, const ColumnName& field);

private:
    const Context& context_;
    SkifStart start_;
    int month_;
    std::map<QString, Table> read_;
};

// How a row's number within its key is written into `pst`.
enum class Numbering {
    number,     // a number
    three,      // three characters with leading zeros: "001"
    line_text,  // the line's text: at least three digits, blanks to ten characters
};

// Numbers the rows from 1 within each run of equal keys, in the table's order. A run of more than 999 rows
// cannot be told apart in three characters: it throws, naming the table.
void number_rows(Table& rows, const ColumnName& pst, const KeyOf& key, Numbering numbering);

// "001" for 1; the number of a run of rows in three characters.
QString three_digits(int number);

// The 0503125 tables of sections 1, 2 and 3, as the Skif-terminal's or the per-form transfer makes them. The
// questions of their checks are asked as each section is finished; an answer but yes throws Stopped, and the
// sections made before stay in `made`.
void settlements_125(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made, Transfer transfer);

// Texts of the codes.
QString part(QStringView text, int from, int to);  // characters `from` to `to`, counted from 1
bool not_computed(ConstRow row);
bool amounts_in(ConstRow row, const Columns& columns);  // any of them not zero

}  // namespace skif
}  // namespace zelmina
