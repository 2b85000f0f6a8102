// 0503323, the consolidated report on cash flows of a budget: the members' 0503123 by the levels of their budgets,
// less the transfers between the budgets of the territory that the members' certificates of settlements (0503125)
// declare on the lines that `z_323` of `templ25` names, with the sign that the line's `z16` gives them.

#include <map>
#include <set>

#include "app/context.h"
#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "expr/expression.h"
#include "reports/budget/f123/f123.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr IntColumn str_num1{u"str_num1"};  // calculation number: the key of a line, since codes may repeat
constexpr IntColumn z16{u"z16"};            // the sign of the line's settlements
constexpr TextColumn usl{u"usl"};           // which settlements the line takes
constexpr FlagColumn fag0{u"fag0"}, iskl{u"iskl"}, flag{u"flag"};
constexpr AmountColumn c56{u"c56"}, c57{u"c57"}, c58{u"c58"};
constexpr AmountColumn kont6{u"kont6"}, kont10{u"kont10"}, kont13{u"kont13"}, kont14{u"kont14"}, kont15{u"kont15"};
constexpr AmountColumn value{u"value"};
constexpr IntColumn settlement_number{u"settlement"};  // the row of the certificate that a settlement comes from

const ConsolidatedColumns& derived = results_columns();
const AmountColumn consolidated = c[6], excluded = c[7];
const AmountColumn city_districts = c[10], municipal_districts = c[13], urban_settlements = c[14],
                   rural_settlements = c[15];
const Columns masked{
    consolidated, excluded, city_districts, municipal_districts, urban_settlements, rural_settlements, c56, c57, c58};

// A sign that contradicts the line's, the exclusions on the line of the balance's change, or more exclusions than
// the districts and settlements have.
constexpr ErrorDigit consolidated_sign{1}, excluded_on_change{2}, city_sign{3}, municipal_sign{4}, urban_sign{5},
    rural_sign{6}, excluded_too_much{7};
// A line kept for control differs from the sum of its parts.
constexpr CellMark consolidated_differs{u'A'}, city_differs{u'B'}, municipal_differs{u'C'}, urban_differs{u'D'},
    rural_differs{u'E'};

constexpr int change_of_balance_line = 500;

bool has_wrong_sign(ConstRow line, const AmountColumn& column) {
    const QString sign = line[col::znak].trimmed();
    return (sign == u"-" && line[column] > 0) || (sign == u"+" && line[column] < 0);
}

// Transfers that the certificate books on a receivable or a payable count only by the side they settle.
void net_correspondents(Row row) {
    const QString correspondent = row[korrch].trimmed();
    if (correspondent.startsWith(u"12100215") && slice(row[col::kod], 4, 3) != u"219") {
        row[credit] -= row[debit];
        row[debit] = 0;
    } else if (correspondent == u"130405251") {
        row[debit] -= row[credit];
        row[credit] = 0;
    }
}

// The members' settlements with the other budgets of the territory, on the lines that their account lists, by the
// member's level: c56 municipal districts, c57 urban and c58 rural settlements.
Table exclusions_323(const Context& context, const Organisation& head, int month, const Table& scheme) {
    Table rows{integer_field(col::org_id), integer_field(str_num1), amount_field(value)};
    const Table templ25 = context.folder().read(u"templ25");
    if (!templ25.any(equals(col::str_num, monetary_line))) return rows;
    const RowTest monetary = settlement_condition(context, templ25, monetary_line);

    Table saved = context.folder().read(
        u"m_125", {.month = month, .where = [&](ConstRow row) { return row[col::org_id] != head.id; }});
    saved.add_column(integer_field(settlement_number));
    for (Row row : saved) row[settlement_number] = int(row.index());
    Table settlements = map_settlements(context, saved,
                                        {.mapping = z_323,
                                         .account = SettlementRule::Account::f_chet_of_any_kind,
                                         .parties = SettlementRule::Parties::of_own_budget,
                                         .needs_correspondent = false,
                                         .follows_voc_0 = false});
    settlements.erase_if([](ConstRow row) { return is_blank(row[col::chet]); });
    // A line takes a settlement once for each account of the scheme that lists the line and is the settlement's,
    // whatever the digit of the kind of support: an account that several rows of the scheme list counts once.
    settlements = settlements.distinct({settlement_number});
    std::map<int, std::set<QString>> accounts_of_line;
    for (ConstRow account : templ25) {
        const QString text = account[z_323].trimmed();
        if (text.isEmpty() || text.startsWith(u'*') || is_blank(account[col::chet])) continue;
        for (ConstRow line : scheme) {
            if (lists_line_code(text, line[col::str_num]))
                accounts_of_line[line[str_num1]].insert(account[col::chet].trimmed());
        }
    }
    const Names names = context.names();
    for (Row row : settlements) {
        net_correspondents(row);
        if (!monetary(row)) {
            row[debit] = 0;
            row[credit] = 0;
        }
    }
    for (ConstRow line : scheme) {
        if (line[z16] == 0) continue;
        const QString condition = line[usl].trimmed();
        const std::optional<Expression> takes =
            condition.isEmpty() ? std::nullopt : std::optional(Expression(condition));
        const std::set<QString>& accounts = accounts_of_line[line[str_num1]];
        for (ConstRow row : std::as_const(settlements)) {
            if (takes && !takes->holds(row, names)) continue;
            const QString own = slice(row[f_chet].trimmed(), 2, 8);
            for (const QString& account : accounts) {
                if (slice(account, 2, 8) != own) continue;
                rows.append({{col::org_id, row[col::org_id]},
                             {str_num1, line[str_num1]},
                             {value, (row[debit] + row[credit]) * Decimal(line[z16])}});
            }
        }
    }
    return sum_by_level(rows, MemberLevels(context.folder()),
                        {{value, BudgetLevel::municipal_district, c56},
                         {value, BudgetLevel::urban_settlement, c57},
                         {value, BudgetLevel::rural_settlement, c58}},
                        {str_num1});
}

class k_323 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    KeysystemsSteps keysystems_steps() override {
        return {{"lines of the export", {}, [this](Table rows, KeysystemsExport&) {
                     return in_keysystems_lines(std::move(rows), scheme()).sorted_by({col::str_num});
                 }}};
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // In 2018 until September the lines of the older КОСГУ stand in place of the new ones.
    bool has_older_kosgu() const { return context().year() == 2018 && month() < 9; }
    bool keeps_control_sums() const { return context().year() == 2018 && month() >= 9; }
};

const ReportClass<k_323> registered("k_323");

FormDescription k_323::describe() const {
    const auto level = [](const AmountColumn& column, QStringView caption, ErrorDigit sign, CellMark differs) {
        return amount_column(column, caption).red_if([sign, differs](ConstRow row) {
            return sign(row) || excluded_too_much(row) || differs(row);
        });
    };
    return {
        .columns =
            {
                key_column(col::k_name, u"1. Наименование показателя", 254),
                key_column(col::str_num, u"2. Код строки", 50),
                key_column(col::str_kod, u"3. Код по КОСГУ", 50),
                hidden_column(c[4]),
                hidden_column(c[5]),
                amount_column(consolidated, u"6. Конс. БС РФ").read_only().red_if([](ConstRow row) {
                    return consolidated_sign(row) || consolidated_differs(row);
                }),
                amount_column(excluded, u"7. Суммы, подлежащие исключению").read_only().red_if([](ConstRow row) {
                    return excluded_on_change(row) || excluded_too_much(row);
                }),
                hidden_column(c[8]),
                hidden_column(c[9]),
                amount_column(city_districts, u"10. Бюджеты городских округов").red_if([](ConstRow row) {
                    return city_sign(row) || city_differs(row);
                }),
                hidden_column(c[11]),
                hidden_column(c[12]),
                level(municipal_districts, u"13. Бюджеты муниципальных районов", municipal_sign, municipal_differs),
                level(urban_settlements, u"14. Бюджеты городских поселений", urban_sign, urban_differs),
                level(rural_settlements, u"15. Бюджеты  сельских поселений", rural_sign, rural_differs),
                hidden_column(c[16]),
                amount_column(c56, u"13. Корректировка МР Ф.125"),
                amount_column(c57, u"14. Корректировка ГП Ф.125"),
                amount_column(c58, u"15. Корректировка СП Ф.125"),
            },
        .working_fields = {amount_field(kont6), amount_field(kont10), amount_field(kont13), amount_field(kont14),
                           amount_field(kont15), logical_field(fag0)},
        .uni_key = {str_num1},
        .candkey = {str_num1},
        .vkl_maska = masked,
        .totals_when_empty = true,
        .members = members_by_level(*this, Consolidator::budget_code, u"m_123", into_levels(c[4], derived.levels),
                                    {str_num1}, on_lines_of(scheme(), str_num1)),
        // Lines without any amount are neither saved nor consolidated.
        .saving = {.del_save = holds_amounts(masked + Columns{kont6, kont10, kont13, kont14, kont15})},
        .traits = {.shaded_as_totals = keeps_control_sums()
                                           ? RowTest([](ConstRow line) { return line.get(fag0).value_or(false); })
                                           : RowTest()},
        .prints = {{.templ_name = "f_323",
                    .title = "КОНСОЛИДИРОВАННЫЙ ОТЧЕТ О ДВИЖЕНИИ ДЕНЕЖНЫХ СРЕДСТВ",
                    .sheets = {{.columns = printed_results()}}}},
    };
}

Calculation k_323::from_members() {
    Table rows = own_form(members_rows().select(Columns{col::org_id, col::month_n, str_num1} + derived.levels.names()));
    if (context().OrgType() == OrganisationType::budgets)
        rows.append(own_form(exclusions_323(context(), organisation(), month(), scheme())));
    return Calculation::of(summed(rows));
}

// A file of another program names a line by its code and КОСГУ alone: each row takes the calculation number of its
// line, or it would find no place in the form and come back as nothing.
Table k_323::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::keysystems) rows = from_keysystems_lines(std::move(rows), scheme());
    if (!rows.has(str_num1)) rows.add_column(integer_field(str_num1));
    number_lines(rows, scheme());
    tell_dropped(rows.filter(equals(str_num1, 0)).filter(is_detail));
    return rows;
}

Table k_323::itog_click(Table rows, const Totals& totals) {
    const Table in_force = scheme().filter(equals(has_older_kosgu() ? flag : iskl, false));
    Table lines = lay_on_scheme(rows, in_force, org_id(), str_num1).sorted_by({col::org_id, str_num1});
    LinkTotals links{.key = str_num1, .amounts = masked, .takes = by_total_mark};
    if (keeps_control_sums()) {
        links.control_sums = {{consolidated, kont6},
                              {city_districts, kont10},
                              {municipal_districts, kont13},
                              {urban_settlements, kont14},
                              {rural_settlements, kont15}};
        links.controlled = [](ConstRow line) { return line.get(fag0).value_or(false); };
    }
    for (Row line : lines) derived.derive(line);
    total_by_links(lines, links);
    // Derived again after the totals, so that a line that keeps the larger of its own and its parts' amounts adds
    // up what it kept.
    for (Row line : lines) derived.derive(line);
    // The control line goes when it holds nothing but the transfers moved between the levels; its calculation
    // number is no amount.
    drop_balanced_control_lines(lines, masked + Columns{kont6, kont10, kont13, kont14, kont15}, {&derived});
    if (!totals.entry()) return lines;

    for (Row line : lines) line[col::id] = 0;
    mark_rows(lines, consolidated_sign, [](ConstRow line) { return has_wrong_sign(line, consolidated); });
    mark_rows(lines, excluded_on_change,
              [](ConstRow line) { return line[excluded] != 0 && line[col::str_num] == change_of_balance_line; });
    mark_rows(lines, city_sign, [](ConstRow line) { return has_wrong_sign(line, city_districts); });
    mark_rows(lines, municipal_sign, [](ConstRow line) { return has_wrong_sign(line, municipal_districts); });
    mark_rows(lines, urban_sign, [](ConstRow line) { return has_wrong_sign(line, urban_settlements); });
    mark_rows(lines, rural_sign, [](ConstRow line) { return has_wrong_sign(line, rural_settlements); });
    mark_rows(lines, excluded_too_much, [](ConstRow line) { return derived.excludes_too_much(line); });
    clear_cell_marks(lines);
    if (keeps_control_sums()) {
        const auto differs = [](const AmountColumn& control, const AmountColumn& column) {
            return [control, column](ConstRow line) {
                return line.get(fag0).value_or(false) && line[control] != line[column];
            };
        };
        mark_cells(lines, consolidated_differs, differs(kont6, consolidated));
        mark_cells(lines, city_differs, differs(kont10, city_districts));
        mark_cells(lines, municipal_differs, differs(kont13, municipal_districts));
        mark_cells(lines, urban_differs, differs(kont14, urban_settlements));
        mark_cells(lines, rural_differs, differs(kont15, rural_settlements));
    }
    if (const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; })) focus(wrong->index());
    return lines;
}

}  // namespace
}  // namespace zelmina
