#include "calc/derived/ras117.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/expense_codes.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/plans.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/derived/derived_section.h"
#include "calc/totals/list_totals.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr FlagColumn voc_pldoh{u"voc_pldoh"};  // 0503127 gives the execution through bank accounts only
constexpr FlagColumn voc_124{u"voc_124"};      // expenses take their execution from 0503124,
constexpr FlagColumn voc_124p{u"voc_124p"};    // and their plan; no section then takes the plan of 0503127b
constexpr FlagColumn voc_127d{u"voc_127d"};    // incomes take their plan from 0503127,
constexpr FlagColumn voc_plist{u"voc_plist"};  // and sources do

const Columns all_execution{col::k_fact, col::b_fact, col::n_fact};

Columns when(bool condition, const Columns& columns) {
    return condition ? columns : Columns{};
}

bool is_decrease_of_balances(ConstRow row) {
    return row[col::kod].endsWith(u"610");
}

class BudgetSection : public DerivedSection {
public:
    using DerivedSection::DerivedSection;

    Calculation incomes() const;
    Calculation expenses() const;
    Calculation sources() const;

private:
    bool sums_plan() const { return option(voc_plan) && !option(voc_plbo); }

    // The section's code rows of 0503124 and of 0503127, with the named columns as their plan and execution.
    Table of_124(const Columns& plan, const Columns& fact) const {
        return shaped(
            as_report_rows(saved(table_of_section(u"m", u"124"), Whose::others, is_coded_detail), plan, fact));
    }
    Table of_127(const Columns& plan, const Columns& fact, const RowTest& where = is_coded_detail) const {
        const Whose whose = rasdel_ == 2 ? Whose::others : Whose::members;
        return shaped(as_report_rows(saved(table_of_section(u"k", u"127"), whose, where), plan, fact));
    }
    Table shaped(Table rows) const;

    bool agrees_to_127_only() const;
    Calculation without_data(const QString& message) const;

    Table accounting_plan() const;
    Table undistributed_plan() const;
    void carry_plan(Table& rows) const;
    Recoded with_plans_by_reporting_code(const Table& reported) const;

    Table coded_balances(Table lines) const;
    QString budget_elements() const;
    Decimal payments_beyond_124() const;
};

Table BudgetSection::shaped(Table rows) const {
    cut_administrator(rows);
    if (rasdel_ != 2) return rows;
    cut_article(rows);
    for (Row row : rows) row[col::vid] = row[col::vid].left(3);
    return rows;
}

bool BudgetSection::agrees_to_127_only() const {
    return context_.dialogs().confirm(
        {"Выполнить расчёт отчёта только на основании формы 0503127?", "Не создана форма 0503124.", Answer::no});
}

Calculation BudgetSection::without_data(const QString& message) const {
    context_.dialogs().inform({message});
    return {};
}

Table BudgetSection::accounting_plan() const {
    if (!option(voc_plan) || !option(voc_plbo)) return {};
    const int month = order_.month;
    const Table plan =
        rasdel_ == 2
            ? plan_bo(context_, {.month = month, .administrator = option(voc_adm), .target_article = option(voc_cst)})
            : plandI(context_, {CodeKind(rasdel_), month, order_.organisation.id, context_.KodB(), option(voc_adm)});
    return as_report_rows(plan, {col::plan});
}

// What the chief administrators have not handed down: their 0503127b.
Table BudgetSection::undistributed_plan() const {
    if (option(voc_124p)) return {};
    const auto has_article = [](ConstRow row) { return is_detail(row) && !row[col::cst].isEmpty(); };
    const Table assignments =
        saved(table_of_section(u"b", u"127"), Whose::others, rasdel_ == 2 ? RowTest(has_article) : is_coded_detail);
    Table rows = shaped(as_report_rows(assignments, when(sums_plan(), {col::plan})));
    if (rasdel_ == 2) {
        rows.fill(col::eco_st, "");
    } else {
        cut_sub_kind(rows);
    }
    return rows;
}

// Without the plan option the plan is only ever carried: what the forms would give, 0503124's of the expenses
// among it, stays out even when there is nothing to carry.
void BudgetSection::carry_plan(Table& rows) const {
    if (option(voc_plan)) return;
    rows.fill(col::plan, 0);
    const Table plan = saved_plan([](ConstRow row) { return is_detail(row) && row[col::plan] != 0; });
    rows.append(shaped(as_report_rows(plan, {col::plan})));
}

Recoded BudgetSection::with_plans_by_reporting_code(const Table& reported) const {
    Table rows = with_amounts(reported);
    rows.append(accounting_plan());
    carry_plan(rows);
    rows.append(undistributed_plan());

    const Recoded recoded =
        to_reporting_codes(context_, rows.sum_by({col::kod}), {CodeKind(rasdel_), order_.month, option(voc_kodp)});
    return {recoded.rows.sum_by({col::kod}), recoded.dropped};
}

Calculation BudgetSection::incomes() const {
    Table rows = of_124(when(sums_plan(), {col::c[4]}), {col::c[5]});
    const bool only_127 = rows.empty();
    if (only_127 && !agrees_to_127_only()) return {};

    const bool plan_of_127 = only_127 || scheme_option(voc_127d);
    if (plan_of_127 || option(voc_pldoh)) {
        const Table administered = of_127(when(plan_of_127 && sums_plan(), {col::plan}),
                                          only_127 ? all_execution : when(!plan_of_127, {col::b_fact}));
        if (plan_of_127 && !administered.empty()) rows.fill(col::plan, 0);
        rows.append(administered);
    }
    if (rows.empty()) return without_data("Нет данных в формах 0503127,0503124");

    const auto [known, dropped] = with_plans_by_reporting_code(rows);
    if (known.empty() && dropped.empty()) return without_data("Для расчета отчета нет данных");
    // A code whose members cancel out under the scheme's code has nothing to show.
    return result(with_amounts(known), dropped);
}

Calculation BudgetSection::expenses() const {
    Table rows = of_127(when(sums_plan() && !option(voc_124p), {col::plan}),
                        option(voc_pldoh) ? Columns{col::b_fact} : when(!option(voc_124), all_execution));
    rows.append(of_124(when(option(voc_124p), {col::c[4]}), when(option(voc_124), {col::c[6], col::c[7]})));
    rows.append(accounting_plan());
    rows.append(undistributed_plan());
    rows = with_amounts(rows);
    context_.folder().transact([&](Transaction& change) { add_to_ras_cl(change, rows, context_.year()); });
    carry_plan(rows);

    rows.fill(col::eco_st, "");
    rows = with_amounts(rows.sum_by(expense_code_parts));
    const KeyOf kind = trimmed(col::vid);
    const Lookup kinds(context_.folder().read(u"vid_ras").filter(is_detail), kind);
    const RowTest is_known = [&](ConstRow row) { return kinds.contains(kind(row)); };
    Table known = rows.filter(is_known);
    for (Row row : known) row[col::eco_name] = (*kinds.find(kind(row)))[col::v_name];
    return result(known, rows.filter(std::not_fn(is_known)));
}

Calculation BudgetSection::sources() const {
    Table rows = of_124(when(sums_plan(), {col::c[4]}), {option(voc_pldoh) ? col::c[6] : col::c[5]});
    const bool only_127 = rows.empty();
    if (only_127 && !agrees_to_127_only()) return {};

    const bool plan_of_127 = sums_plan() && scheme_option(voc_plist);
    if (plan_of_127) {
        rows.fill(col::plan, 0);
        rows.append(of_127({col::plan}, {}));
    }
    if (only_127 || option(voc_pldoh)) {
        // A plan of the decrease of balances shows that the whole plan is there already.
        const bool lacks_plan =
            sums_plan() && !rows.any([](ConstRow row) { return is_decrease_of_balances(row) && row[col::plan] != 0; });
        const Columns fact = only_127 ? all_execution : Columns{col::b_fact};
        const Table coded = of_127(when(lacks_plan && !plan_of_127, {col::plan}), fact);
        const Table balances = of_127(when(lacks_plan, {col::plan}), fact,
                                      [](ConstRow row) { return is_detail(row) && row[col::kod].isEmpty(); });
        if (only_127 && coded.empty() && balances.empty()) return without_data("Нет данных в формах 0503127,0503124");
        rows.append(coded);
        rows.append(coded_balances(balances));
    }

    auto [known, dropped] = with_plans_by_reporting_code(rows);
    // Without 0503124 the decrease of balances is that of 0503127 already.
    const auto decrease = known.find(is_decrease_of_balances);
    if (decrease && !only_127 && !option(voc_124)) (*decrease)[col::fact] += payments_beyond_124();
    return result(with_amounts(known), dropped);
}

// The recipients' settlements with the financial body are the budget's own increase and decrease of balances: the
// code of the budget's own level, the one in use when several are. The dictionary marks as in use every code that a
// saved report of the folder has, those of the settlements' budgets too, so a code in use at another level is taken
// only when the budget's level is unknown.
Table BudgetSection::coded_balances(Table lines) const {
    const Table ist_fin = context_.folder().read(u"ist_fin");
    const QString own_elements = budget_elements();
    const auto is_own = [&](ConstRow entry) { return occurs(slice(entry[col::kod], 12, 2), own_elements); };
    lines.erase_if([](ConstRow line) { return !one_of(line[col::str_num], vvsis811, vvsis812); });
    for (Row line : lines) {
        const QStringView group = line[col::str_num] == vvsis811 ? u"510" : u"610";
        const auto is_of_group = [&](ConstRow entry) {
            return is_detail(entry) && slice(entry[col::kod], 18, 3) == group;
        };
        const auto is_in_use = [&](ConstRow entry) { return is_of_group(entry) && entry[col::show_flag]; };
        const RowTest preferred[] = {
            [&](ConstRow entry) { return is_in_use(entry) && is_own(entry); },
            [&](ConstRow entry) { return is_of_group(entry) && is_own(entry); },
            is_in_use,
        };
        line[col::kod] = "";
        for (const RowTest& test : preferred) {
            if (const auto code = ist_fin.first(col::kod, test)) {
                line[col::kod] = *code;
                break;
            }
        }
    }
    return lines;
}

// The budget elements of the budget's level: of its organisation's level, or of the folder's.
QString BudgetSection::budget_elements() const {
    const auto elements_of = [&](int level) {
        return voc_temp(context_.folder(), u"org_sv", TextColumn(u"zna"), equals(col::id, level))
            .value_or(QString())
            .trimmed();
    };
    const QString own = elements_of(order_.organisation.sv_id);
    return own.isEmpty() ? elements_of(int(context_.budget_level())) : own;
}

// The expenses come from 0503127, so the decrease of balances of 0503124 has to be brought to them.
Decimal BudgetSection::payments_beyond_124() const {
    const Decimal obligations = saved(u"mras_124", Whose::others, is_coded_detail).sum(col::c[6]);
    const Table executed = saved(u"kras_127", Whose::members, is_coded_detail);
    const Decimal payments = executed.sum(col::k_fact) + executed.sum(col::b_fact);
    if (payments == obligations) return 0;
    return payments - obligations - (option(voc_pldoh) ? executed.sum(col::b_fact) : 0);
}

QString refusal(const Context& context, const Organisation& organisation) {
    if (context.OrgType() < OrganisationType::financial_body)
        return "Расчёт формы 0503117 не предусмотрен для данного статуса организации.";
    if (organisation.inn == context.KodB()) return {};
    return "Для расчёта формы 0503117 выберите из списка организаций код бюджета" + context.KodB();
}

}  // namespace

Calculation ras117(Context& context, const CalculationOrder& order, int rasdel) {
    if (const QString reason = refusal(context, order.organisation); !reason.isEmpty()) {
        context.dialogs().inform({reason, "Внимание!", Icon::information});
        return Calculation::failure();
    }
    const BudgetSection section(context, order, rasdel);
    Calculation calculation = rasdel == 1 ? section.incomes() : rasdel == 2 ? section.expenses() : section.sources();
    if (calculation.end != Calculation::End::unchanged) {
        // A form that the calculation leaves without a row was not calculated after all: the window takes it back.
        const QString done = "Выполнен расчёт формы 0503117. ";
        context.dialogs().notice(done);
        calculation.notices << done;
    }
    return calculation;
}

}  // namespace zelmina
