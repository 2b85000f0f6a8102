#pragma once

// What a form does of its own when its rows go to other programs or come from them. A form with such steps derives
// from ExchangeHooks beside creport, and the export and the import find them through exchange_hooks(). A form
// without them is exchanged in the layout of its export table, as it is.
//
//     class f_117d : public IncomeReport, public ExchangeHooks { ... KeysystemsSteps keysystems_steps() override; };

#include <map>

#include "reports/engine/import_options.h"
#include "reports/engine/report_column.h"

namespace zelmina {

class creport;

// Export tables by their names: "f127_d".
using ExportTables = std::map<QString, Table>;

// The export table with other rows. The columns that those lack, such as the INN, repeat its first row.
Table refilled(const Table& exported, const Table& rows);

// A form's Keysystems settings. One that is not set runs neither the step for true nor the step for false.
struct KeysystemsFlags {
    std::optional<bool> vvv_adm;   // keep the administrator
    std::optional<bool> vvv_adm1;  // put the chief administrator's code in its place
    std::optional<bool> vvv_kodp;  // keep the income sub-kind
    std::optional<bool> vvv_itog;  // add the totals of the consolidated scheme

    // What the administrator of every code becomes; empty when codes stay as they are.
    QString administrator(const QString& kppp) const;
};

struct KeysystemsExport {
    KeysystemsFlags flags = {};
    ExportTables other_tables = {};  // those of this export that are prepared already; a form may change them
    QString form_fk_vb = {};  // the budget element that the user has chosen for this export; empty: the usual one
    QString shared_inn = {};  // the one INN of all the organisations chosen for it; empty when they have several
};

// One step that makes an export table what Keysystems wants. It runs for the settings that `when` admits, and
// always without it.
struct KeysystemsStep {
    using Test = std::function<bool(const KeysystemsFlags&)>;
    using Work = std::function<Table(Table rows, KeysystemsExport& run)>;

    QString name;
    Test when;
    Work apply;
};
using KeysystemsSteps = std::vector<KeysystemsStep>;

// The step runs where the flag is set to this value.
KeysystemsStep::Test flag_is(std::optional<bool> KeysystemsFlags::*flag, bool value);
// The same steps, which an empty export table passes as it is.
KeysystemsSteps unless_empty(KeysystemsSteps steps);

// How a column of a table that Криста wrote becomes a column of the form's export table.
struct KristaColumn {
    enum class Conversion {
        value,                  // the value as read
        text,                   // as text without blanks around it
        leading_zeros,          // as text, with zeros in front up to `length`
        trailing_zeros,         // as text, with zeros after it up to `length`
        line_template,          // a line number, as a printed line code: "010"
        code_of_administrator,  // the administrator in `from` with zeros in front up to three digits, then `kod`
        fixed,                  // `fixed`, whatever was read
    };

    ColumnName from;
    ColumnName to;
    Conversion conversion = Conversion::value;
    int length = 0;
    Value fixed = {};
    RowTest where = {};  // the rows read whose cell is converted; the others leave it empty
};

// A form's table of columns for Криста. The export table gets the columns that it names, in its order.
struct KristaMap {
    std::vector<KristaColumn> columns;
    RowTest takes = {};          // the rows read that the form takes; without it, all of them
    bool keeps_amounts = false;  // the amount columns that the map does not name pass as they were read
    bool keeps_read = false;     // so do all the other columns
};

// The rows of a form that the user inspects before they are saved.
struct ImportPreview {
    Table rows;
    ReportColumns choices = {};  // the `vkl_` columns that the form adds for the user to tick
};

class ExchangeHooks {
public:
    virtual ~ExchangeHooks() = default;

    // The steps that make the export table what Keysystems wants, in their order.
    virtual KeysystemsSteps keysystems_steps() { return {}; }
    // The tables that the tax service's files are written from.
    virtual ExportTables export_fns(Table) { return {}; }
    // The form's own layout of its export table for the other programs, in place of the one that the descriptions
    // bound to the table give; none for a form that has no layout of its own.
    virtual std::optional<Table> own_export_layout(const Table&) const { return std::nullopt; }
    // The rows of the export table that the descriptions lay out: all of them, unless the form leaves some out.
    virtual Table described_rows(Table rows) const { return rows; }
    // The columns, with their captions, that the export page shows of a table that the Keysystems steps have laid
    // out anew; none for a table in the form's own columns.
    virtual std::optional<ReportColumns> keysystems_columns(const Table& /*laid_out*/) const { return std::nullopt; }

    // A package's table of an older layout, in the layout of the export table.
    virtual Table import_old_layout(Table rows) const { return rows; }
    // A table read from Криста in the layout of the export table: its columns by the map, then what the form adds
    // to the rows so converted. `read` holds the rows that the map takes, in the order of the converted ones.
    virtual KristaMap krista_map() const { return {}; }
    virtual Table after_krista(Table converted, const Table& /*read*/) const { return converted; }
    // Corrects what was read before the user sees it. It writes no dictionary.
    virtual void import_preview(ImportPreview&, const ImportOptions&) {}
};

// The form's hooks; none for a form that has none.
ExchangeHooks* exchange_hooks(creport& report);
const ExchangeHooks* exchange_hooks(const creport& report);

// The one runner of the Keysystems steps: the export table as the form's steps make it.
Table keysystems_layout(creport& report, Table rows, KeysystemsExport& run);
Table run_steps(const KeysystemsSteps& steps, Table rows, KeysystemsExport& run);
// The one reader of a Криста map: a table read from Криста in the layout of the form's export table.
Table from_krista(const creport& report, const Table& read);
// The map alone. A column that the form's rows (`structure`) have keeps their type.
Table read_krista(const Table& read, const KristaMap& map, const Table& structure);

}  // namespace zelmina
