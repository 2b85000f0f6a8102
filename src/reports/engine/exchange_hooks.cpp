/*
 * Fits report rows to two exchange layouts, with the report's own ExchangeHooks supplying what
 * differs between forms. For Krista, a map says which read rows to take and how to convert their
 * columns, and the report's hook then finishes the converted table. For Keysystems, the rows pass
 * through a list of steps, each working on the result of the one before and able to depend on the
 * run's flags. A report that does not implement the hooks gets its rows back unchanged.
 */
#include "reports/engine/exchange_hooks.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "reports/engine/creport.h"
#include "reports/engine/krista_codes.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using Conversion = KristaColumn::Conversion;

QString read_text(ConstRow row, const ColumnName& column) {
    return row.value(column).to_string().trimmed();
}

Value krista_value(ConstRow read, const KristaColumn& column) {
    switch (column.conversion) {
        case Conversion::value: return read.value(column.from);
        case Conversion::text: return read_text(read, column.from);
        case Conversion::leading_zeros: return krista_part(read, column.from, column.length);
        // Pads on the right, so "12" with length 5 becomes "12000"; a text already longer than the
        // length is left whole.
        case Conversion::trailing_zeros: return read_text(read, column.from).leftJustified(column.length, u'0');
        case Conversion::line_template: return str_templ(read_text(read, column.from));
        case Conversion::code_of_administrator: return krista_part(read, column.from, 3) + read_text(read, col::kod);
        case Conversion::fixed: return column.fixed;
    }
    return {};
}

// The column as the form's rows have it; one that they lack takes the kind of what it gets.
Field target_field(const KristaColumn& column, const Table& read, const Table& structure) {
    if (structure.has(column.to)) return structure.field(column.to);
    if (column.conversion == Conversion::value && read.has(column.from)) {
        return read.field(column.from).renamed(column.to);
    }
    // A fixed value of any kind but text gets an integer column.
    if (column.conversion == Conversion::fixed && column.fixed.kind() != Value::Kind::text)
        return integer_field(column.to);
    return text_field(column.to, 254);
}

}  // namespace

Table refilled(const Table& exported, const Table& rows) {
    Table result = exported.structure();
    // Each row starts as a copy of the first exported row, so columns that the given rows lack
    // keep that row's values. With nothing exported, it starts blank.
    for (ConstRow row : rows) (exported.empty() ? result.append() : result.append(exported.front())).assign(row);
    return result;
}

QString KeysystemsFlags::administrator(const QString& kppp) const {
    return vvv_adm ? common_administrator(*vvv_adm, vvv_adm1 == true, kppp) : QString();
}

KeysystemsStep::Test flag_is(std::optional<bool> KeysystemsFlags::*flag, bool value) {
    // An unset flag equals neither true nor false, so a step with this test is skipped until the
    // flag is known.
    return [flag, value](const KeysystemsFlags& flags) { return flags.*flag == value; };
}

KeysystemsSteps unless_empty(KeysystemsSteps steps) {
    for (KeysystemsStep& step : steps) {
        // The old function is moved into the wrapper before the wrapper takes its place, so the
        // wrapper calls the original step and not itself.
        step.apply = [work = std::move(step.apply)](Table rows, KeysystemsExport& run) {
            return rows.empty() ? rows : work(std::move(rows), run);
        };
    }
    return steps;
}

ExchangeHooks* exchange_hooks(creport& report) {
    return dynamic_cast<ExchangeHooks*>(&report);
}

const ExchangeHooks* exchange_hooks(const creport& report) {
    return dynamic_cast<const ExchangeHooks*>(&report);
}

Table keysystems_layout(creport& report, Table rows, KeysystemsExport& run) {
    ExchangeHooks* hooks = exchange_hooks(report);
    return hooks ? run_steps(hooks->keysystems_steps(), std::move(rows), run) : rows;
}

Table run_steps(const KeysystemsSteps& steps, Table rows, KeysystemsExport& run) {
    for (const KeysystemsStep& step : steps) {
        // A step without a condition runs regardless. The flags are read just before each step.
        if (!step.when || step.when(run.flags)) rows = step.apply(std::move(rows), run);
    }
    return rows;
}

Table from_krista(const creport& report, const Table& read) {
    const ExchangeHooks* hooks = exchange_hooks(report);
    if (!hooks) return read;
    const KristaMap map = hooks->krista_map();
    // The hook gets the converted rows and the read rows under the same filter, so the two tables
    // match row for row.
    return hooks->after_krista(read_krista(read, map, report.rows().structure()),
                               map.takes ? read.filter(map.takes) : read);
}

Table read_krista(const Table& read, const KristaMap& map, const Table& structure) {
    const Table taken = map.takes ? read.filter(map.takes) : read;
    if (map.columns.empty()) return taken;
    Columns targets;
    for (const KristaColumn& column : map.columns) targets.push_back(column.to);
    // The target columns are left out of the read rows so that they can be added again with the
    // kind that target_field gives them. Without either option, the table starts with the form's
    // columns.
    Table converted = map.keeps_read      ? taken.without(targets)
                      : map.keeps_amounts ? taken.select(amount_columns(taken, targets))
                                          : structure;
    converted.set_name(read.name());
    const bool keeps_rows = map.keeps_read || map.keeps_amounts;
    for (const KristaColumn& column : map.columns) converted.add_column(target_field(column, read, structure));
    for (ConstRow source : taken) {
        // Kept rows stand in the order of the taken ones, so the source's index finds its
        // counterpart.
        const Row row = keeps_rows ? converted[source.index()] : converted.append();
        for (const KristaColumn& column : map.columns) {
            // A value is taken where the table has it, as appending does.
            const bool is_read = column.conversion != Conversion::value || read.has(column.from);
            if (is_read && (!column.where || column.where(source))) row.set(column.to, krista_value(source, column));
        }
    }
    return converted;
}

}  // namespace zelmina
