/*
 * Gives tests of the formula control a folder with known organisations, helpers that replace a
 * form's rows or both formula tables, and calls that run the budget's or the consolidated check. A
 * test saves its amounts and formulas first, then runs a check and compares the deviating rows as
 * text. The runs share the fixture's context and sink.
 */
#pragma once

#include "control/formula_control.h"
#include "support/context.h"

namespace zelmina {

// A starter folder in December with two recipients (1, 2), the first one's deposits (3) and institution (4), and the
// budget (9) with its institution (10).
class FormulasTest : public testing::Test, public StarterContext {
protected:
    FormulasTest() {
        context.settings.qmembase.month_bas = 12;
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
        context.settings.qmembud.ved_bud = "901";
        // The organisations 9 and 10 below carry this code as their inn, so the two must change
        // together.
        context.settings.qmembud.kodb_bud = "9801";
        const SupportKinds kinds(folder());
        const std::string deposits = kinds.plat_mark(Funding::temporary_disposal).toStdString(),
                          assignment = kinds.plat_mark(Funding::state_assignment).toStdString();
        put(u"org", columns("id|inn|plat_mark|org_name"),
            {"1|11|БД|Школа", "2|22|БД|Музей", "3|11|" + deposits + "|Залоги", "4|11|" + assignment + "|Лицей",
             "9|9801|БД|Бюджет", "10|9801|" + assignment + "|Учреждения"});
    }

    static Columns columns(const QString& names) {
        Columns list;
        for (const QString& name : names.split(u'|')) list.emplace_back(name);
        return list;
    }

    // Replaces the rows of a form. Each line begins with its org_id.
    void save(QStringView table, const QString& names, Lines lines) const {
        // Supplies the month_n put before the names below: "1|010|5.00" becomes "12|1|010|5.00".
        // Rows of another month need a direct put.
        for (std::string& line : lines) line.insert(0, "12|");
        put(table, columns("month_n|org_id|" + names), lines);
    }

    // Replaces both formula tables. What the lines do not give is of formula 1, for every period and budget.
    void set_formulas(const QString& names, const Lines& lines) const {
        using namespace control_col;
        const Columns given = columns(names);
        Table rows = rows_of(folder().structure(immdk), given, lines);
        for (Row row : rows) row[nin] = int(row.index()) + 1;
        for (const auto& [column, value] :
             std::vector<std::pair<ColumnName, Value>>{{nn, 1}, {bn, "1"}, {kv, "мкпг"}}) {
            // A column that the caller names keeps its values, blank ones too; the default fills
            // only a column left unnamed.
            if (!contains(given, column)) rows.fill(column, value);
        }
        folder().transact([&](Transaction& change) {
            // Both tables come from the same rows, so vidbud is filled again between the
            // replacements: "0123" for immdk, then "3" for immdk1. A vidbud given by the caller
            // goes into both.
            if (!contains(given, vidbud)) rows.fill(vidbud, "0123");
            change.replace(immdk, {}, rows);
            if (!contains(given, vidbud)) rows.fill(vidbud, "3");
            change.replace(immdk1, {}, rows);
        });
    }

    ControlRequest request(const std::vector<int>& ids, ControlPeriod period = ControlPeriod::annual) const {
        // The last value is the id only when one is chosen: {4} gives 4, while {1, 2} and {} give
        // 0.
        return {period, Organisations(folder(), ids).all(), ids.size() == 1 ? ids[0] : 0};
    }

    ControlResult test_budget(const ControlRequest& asked) {
        ControlRun run(context, asked, sink, ControlRun::Of::budget_reports);
        return test_budget_formulas(run);
    }

    ControlResult test_consolidated() {
        ControlRun run(context, request({}), sink, ControlRun::Of::consolidated_report);
        return test_consolidated_formulas(run);
    }

    static Lines deviations(const ControlResult& result, const QString& names = "suma") {
        return lines_of(result.rows.filter(is_deviation_row), columns(names));
    }

    AskingSink sink{dialogs};
};

}  // namespace zelmina
