/*
 * Tests the control formulas on the saved forms, within one period or between this year and last,
 * for budget reports and for consolidated ones. Each test narrows the formula rows to those that
 * apply, builds a scope from them, gathers operands block by block and hands both to `evaluate`,
 * whose rows lead to the result. Operands point at formula rows, so the rows have to stay alive
 * and in place until the evaluation is over. The tests between years read `run.last_year` without
 * asking whether it is set, so the caller has to set it first.
 */
#include "control/formula_control.h"

#include <QHash>
#include <QSet>
#include <set>

#include "control/evaluation.h"
#include "control/last_year_side.h"
#include "control/line_codes.h"
#include "control/operands/scope.h"

namespace zelmina {
namespace {

using control_col::nn;

bool is_deviation(ConstRow row) {
    return row[control_col::kodf] == deviation_kodf;
}

// Whether a federal administrator's scheme says that its form is not the sum of its members'.
bool keeps_unconsolidated_forms(ControlRun& run) {
    // Both conditions are needed: the region's budget level, and `prvidbud` being "0" alone; "02"
    // already fails.
    if (run.context.budget_level() != BudgetLevel::region || run.prvidbud != u"0") return false;
    // A scheme that yields no `voc_kons` counts as switched off, the same as one that holds false,
    // and one such scheme of the two is enough.
    const auto is_off = [&](QStringView scheme) {
        return !run.tables.whole(scheme).first(FlagColumn(u"voc_kons")).value_or(false);
    };
    return is_off(u"templ268") || is_off(u"templs20");
}

FormulaRows budget_formulas(ControlRun& run) {
    FormulaRows rows = read_formulas(run.tables.whole(immdk));
    std::vector<ExportedForm> exported = run.request.exported;
    // Only the copy is changed, so the request keeps its aliases for its other readers. An alias
    // "f_230" would be compared as "f_130".
    for (ExportedForm& form : exported) form.ei_alias.replace("230", "130");
    drop_unexported(rows, exported);

    // A row stays when its `vidbud` holds at least one digit of `run.prvidbud`: with "12", rows of
    // "1", "2" and "012" stay and a row of "3" goes. An empty `prvidbud` matches nothing and
    // leaves no formulas.
    std::erase_if(rows, [&](const FormulaRow& row) {
        const auto is_named = [&](QChar digit) { return row.vidbud.contains(digit); };
        return !applies_in(row, run.request.period) || std::ranges::none_of(run.prvidbud, is_named);
    });
    if (keeps_unconsolidated_forms(run)) std::erase_if(rows, [](const FormulaRow& row) { return row.pr == u"z"; });
    // `kv_inc` is asked only in the quarterly control of months 3 and 9; in month 6 the formulas
    // on these five forms stay whatever it would answer.
    if (run.is(ControlPeriod::quarterly) && one_of(run.month, 3, 9)) {
        for (const QStringView form : {u"128", u"769", u"169", u"123", u"173"}) {
            if (!run.kv_inc(form)) drop_numbers_on(rows, form);
        }
    }
    return rows;
}

FormulaRows consolidated_formulas(ControlRun& run) {
    FormulaRows rows = read_formulas(run.tables.whole(immdk1));
    drop_unexported(rows, run.request.exported);
    // Here `vidbud` must be exactly "3", not merely contain it, so a row of "23" is dropped.
    std::erase_if(rows,
                  [&](const FormulaRow& row) { return !applies_in(row, run.request.period) || row.vidbud != u"3"; });
    if (run.is(ControlPeriod::quarterly) && run.month == 3 && !run.kv_inc(u"369")) drop_numbers_on(rows, u"369");
    return rows;
}

// Funds in temporary disposal, and the institutions' forms that a formula asks for by its marker, count for the
// organisation of the base kind that has the same INN. What other organisations hold is dropped.
void attribute(std::deque<Operand>& operands, const operands::Scope& scope) {
    const QString base_kind = scope.run.kinds.b_plat_mark();
    const QSet<int> participants(scope.run.strid0.begin(), scope.run.strid0.end());
    QHash<QString, int> heads;
    // If two base organisations share an INN, the later one in `scope.base` receives the operands.
    for (const Organisation* one : scope.base) heads[one->inn] = one->id;

    // An `org_id` of 0 marks an operand for removal; the erase after the loop relies on no real
    // organisation having that id.
    for (Operand& operand : operands) {
        const Organisation& holder = *operand.holder;
        const bool is_base = holder.plat_mark == base_kind;
        // Tested before participation, so an institution outside `strid0` still counts for its
        // head. A holder of the base kind gets 0 here, and so does an institution whose INN has no
        // base organisation.
        if (operand.constant == institution_marker) {
            operand.org_id = is_base ? 0 : heads.value(holder.inn);
        } else if (!participants.contains(holder.id)) {
            operand.org_id = 0;
        } else if (!is_base) {
            // Unlike the marked operands above, a participant without a base organisation of its
            // INN keeps its own id, so its figures stay in the control.
            operand.org_id = heads.value(holder.inn, holder.id);
        }
    }
    std::erase_if(operands, [](const Operand& operand) { return operand.org_id == 0; });
}

// On the other forms the constant selects a section.
bool budget_constant_splits(const QString& kodf) {
    // The nine selectors match anywhere in the code, so a longer code such as "f_1251" is caught
    // as well, while the last three must equal the whole code.
    const auto has = [&](QStringView part) { return kodf.contains(part); };
    constexpr std::array<QStringView, 9> selectors{u"121", u"125",   u"117",   u"127",  u"110",
                                                   u"169", u"f_130", u"f_120", u"f_123"};
    return std::ranges::none_of(selectors, has) && !one_of(kodf, u"f_168", u"f_174", u"f_230");
}

// Over several organisations only their total decides, so deviations that cancel pass.
void give_verdict(ControlResult& result, ControlRun& run) {
    const std::set<int> base(run.strid.begin(), run.strid.end());
    std::set<int> of_participants;
    bool in_total = false;
    for (ConstRow row : std::as_const(result.rows)) {
        if (!is_deviation(row)) continue;
        if (base.contains(row[col::org_id])) of_participants.insert(row[nn]);
        in_total = in_total || is_over_all_organisations(row);
    }
    // With `vsego` set, only a deviation of the total counts: +5 at one organisation and -5 at
    // another leave the status that the caller set, and the rows stay unfiltered.
    if (result.vsego ? !in_total : of_participants.empty()) return;

    result.status = ControlStatus::deviations;
    // Formulas that deviate only in the total are left out, as long as something remains to explain the verdict.
    const Table kept = result.rows.filter([&](ConstRow row) { return of_participants.contains(row[nn]); });
    // The filter is given up when it would remove every total row. If formula 7 deviates only in
    // the total and formula 9 at a participant, 7 goes as long as 9 has a row of the total;
    // otherwise all rows stay.
    if (!result.vsego || kept.any(is_over_all_organisations)) result.rows = kept;
    show_line_codes(result.rows, run.tables, run.context.year());
}

FormulaRows formulas_between_years(ControlRun& run) {
    FormulaRows rows = read_formulas(run.tables.whole(mdkgod));
    // The same choice by period and budget digit as within one period, but the list of exported
    // forms is not consulted here.
    std::erase_if(rows, [&](const FormulaRow& row) {
        const auto is_named = [&](QChar digit) { return row.vidbud.contains(digit); };
        return !applies_in(row, run.request.period) || std::ranges::none_of(run.prvidbud, is_named);
    });
    if (run.is(ControlPeriod::quarterly) && one_of(run.month, 3, 9)) {
        for (const QStringView form : {u"169", u"123", u"173"}) {
            if (!run.kv_inc(form)) drop_numbers_on(rows, form);
        }
    }
    if (keeps_unconsolidated_forms(run)) std::erase_if(rows, [](const FormulaRow& row) { return row.pr == u"z"; });
    return rows;
}

// A negative figure of 0503387 takes its formula away from every organisation, in whichever year it stands and
// whoever saved it, in the run or not: the figures are read for the whole directory of each year.
void drop_negative_execution(std::deque<Operand>& operands, const FormulaRows& formulas, operands::Scope& scope) {
    ControlRun& run = scope.run;
    if (!scope.names(u"387")) return;
    const auto everyone = [](const Organisations& directory) {
        operands::Holders all;
        for (const Organisation& one : directory.all()) all.push_back(&one);
        return all;
    };
    const LastYearSide& last = *run.last_year;
    // Holders are pointers into a year's directory, so each block has to be gathered below with
    // the tables of that same year.
    operands::Block now = operands::executed_387(scope, everyone(run.directory));
    operands::Block before = operands::audited_387(everyone(last.directory));
    // Only figures below zero matter here, so there is no use in asking for zeros for anyone.
    now.zeros_to = before.zeros_to = operands::Holders();
    // Gathered apart from `operands`: these figures only decide which formulas go and must not be
    // added to the sums.
    Operands figures;
    operands::gather({now}, formulas, run.tables, run.context.names(), figures);
    operands::gather({before}, formulas, last.tables, run.context.names(), figures);

    // Formulas are remembered by number, so one figure of -0.01 in formula 12 removes the operands
    // of 12 on both sides and for both years.
    std::set<int> dropped;
    for (const Operand& one : figures.all) {
        if (one.value < Decimal(0)) dropped.insert(one.formula->nn);
    }
    std::erase_if(operands, [&](const Operand& one) { return dropped.contains(one.formula->nn); });
}

}  // namespace

// Gives the date that each period digit stands for. For 2024 and month 6: "0" is 01.01.2024, "1"
// is 01.07.2024, "3" is 01.07.2023 and "4" is 01.04.2024.
std::map<QString, QString> period_dates(int year, int month) {
    const auto first_of = [](int month, int year) {
        // The day after December falls in the next year: month 13 of 2024 becomes 01.01.2025.
        // `QDate` would be invalid for month 13 and print as an empty string.
        if (month > 12) return QDate(year + 1, month - 12, 1).toString(u"dd.MM.yyyy");
        return QDate(year, month, 1).toString(u"dd.MM.yyyy");
    };
    // The lower bound of 1 keeps "4" within the year: month 3 gives 1 exactly, and months 1 and 2
    // would otherwise give -1 and 0.
    return {{"0", first_of(1, year)},
            {"1", first_of(month + 1, year)},
            {"3", first_of(month + 1, year - 1)},
            {"4", first_of(std::max(month - 2, 1), year)}};
}

// Goes by the month that the request shows, not by `run.month`.
std::map<QString, QString> period_dates(const ControlRun& run) {
    return period_dates(run.context.year(), run.request.shown_month);
}

namespace {

// Every budget kind's formulas take part. The older set of blocks keeps the quarterly formulas on 0503369 and 0503373
// whatever the composition of forms says.
FormulaRows consolidated_formulas_between_years(ControlRun& run, operands::YearBlocks variant) {
    FormulaRows rows = read_formulas(run.tables.whole(mdkufgod));
    drop_unexported(rows, run.request.exported);
    std::erase_if(rows, [&](const FormulaRow& row) { return !applies_in(row, run.request.period); });
    if (variant == operands::YearBlocks::current && run.is(ControlPeriod::quarterly) && one_of(run.month, 3, 9)) {
        for (const QStringView form : {u"369", u"373"}) {
            if (!run.kv_inc(form)) drop_numbers_on(rows, form);
        }
    }
    return rows;
}

// The older blocks read 0503317's columns 13, 16, 17 and 18, which its later layout prints as 16, 20, 21 and 22.
void renumber_317_columns(Operands& operands) {
    const std::map<QString, QString> printed{{"18", "22"}, {"17", "21"}, {"16", "20"}, {"13", "16"}};
    for (Operand& operand : operands.all) {
        const FormulaRow& formula = *operand.formula;
        // Looked up once by the number in the formula row, so 13 becomes 16 and is not carried on
        // to 20. Only this year's 0503317, `ngod` "1", is relabelled.
        const auto shown = printed.find(formula.ngr);
        if (formula.kodf != u"f_317" || formula.ngod != u"1" || shown == printed.end()) continue;
        // Other operands may share the formula row, so a copy is relabelled. The operand then
        // points into `relabelled`, which therefore must not move its elements as it grows.
        FormulaRow& relabelled = operands.relabelled.emplace_back(formula);
        relabelled.ngr = shown->second;
        operand.formula = &relabelled;
    }
}

ControlResult consolidated_between_years(ControlRun& run, operands::YearBlocks variant) {
    const LastYearSide& last = *run.last_year;
    const FormulaRows formulas = consolidated_formulas_between_years(run, variant);
    operands::Scope scope(run, formulas);
    Operands gathered;
    // Last year's operands come first: where a formula row of each year carries a relation, last year's counts.
    gather(consolidated_last_years_blocks(scope, last, variant), formulas, last.tables, run.context.names(), gathered);
    gather(consolidated_this_years_blocks(scope, variant), formulas, run.tables, run.context.names(), gathered);
    // Has to wait until the gathering is done, because the older blocks find their figures by the
    // older column numbers.
    if (variant == operands::YearBlocks::older) renumber_317_columns(gathered);

    const int year = run.context.year();
    Table rows = evaluate(gathered.all, formulas,
                          {.relation_word = "Всего",
                           .skips_empty_labels = true,
                           .rounds_computed_side = true,
                           .separators_show_last_code = true,
                           .period_texts = {{"1", QString::number(year)}, {"0", QString::number(year - 1)}},
                           .drops_negative_marked_results = true});
    if (variant == operands::YearBlocks::older) rows.fill(control_col::treb, QString());
    // Any row that `evaluate` leaves makes the status `deviations`; no participants or totals are
    // weighed against each other here.
    return {.status = rows.empty() ? ControlStatus::clean : ControlStatus::deviations, .evaluated = true, .rows = rows};
}

}  // namespace

EvaluationPolicy between_years_policy(const ControlRun& run) {
    // The constant splits a formula by sections except on forms whose code contains one of these
    // four parts: "f_169" is split, "f_123" is not.
    const auto constant_splits = [](const QString& kodf) {
        return std::ranges::none_of(std::array{u"123", u"117", u"127", u"737"},
                                    [&](const char16_t* part) { return kodf.contains(QStringView(part)); });
    };
    return {.relation_word = "Итого",
            .constant_splits = constant_splits,
            .with_totals = run.strid.size() > 1,
            // The budget reports' run lists the sums of its organisations alone; the institutions' run lists the
            // total's as well.
            .totals_show_only_deviations = run.subject == ControlRun::Of::budget_reports,
            .lone_sum_must_be_zero = true,
            .rounds_computed_side = true,
            .comments_stay_with_operands = true,
            .separators_show_last_constant = true,
            .period_texts = period_dates(run),
            .sums_over_constants_except = QStringList{"125", "387", "123", "127", "117"},
            .drops_negative_marked_results = true};
}

ControlResult test_consolidated_formulas_between_years(ControlRun& run) {
    return consolidated_between_years(run, operands::YearBlocks::current);
}

ControlResult test_consolidated_formulas_between_years_older(ControlRun& run) {
    return consolidated_between_years(run, operands::YearBlocks::older);
}

// The first case that fits decides, so the order matters. The two-character answers are two
// separate digits, and a financial body that fits none of its own cases falls through to the last
// line and gets "1".
QString digits_between_years(const ControlRun& run) {
    const Context& context = run.context;
    const OrganisationType type = context.OrgType();
    const QString budget = context.KodB();
    if (type == OrganisationType::budgets ||
        (type == OrganisationType::financial_body && (run.innmy == budget || run.is_of_another_budget()))) {
        return "3";
    }
    if (type == OrganisationType::financial_body) {
        // Several are chosen only together, without one of them in `idmy`: then the directory's row of the base kind
        // without an INN says by its `krn` whether they are consolidated, and without such a row they are.
        const Organisation* chosen = run.directory.find(run.innmy, run.kinds.b_plat_mark());
        const bool several = run.strid.size() > 1 && (!chosen || chosen->in_consolidation());
        // All three are required: a code of ten characters, equality with the context's own INN,
        // and a budget code that is not empty.
        const bool own = run.innmy.size() == 10 && run.innmy == context.inn() && !budget.isEmpty();
        // Must stand before the next test, which `own` alone would satisfy too: the body by itself
        // gives "02", together with others "12".
        if (own && run.strid.size() == 1) return "02";
        if (several || own) return "12";
    }
    return type == OrganisationType::chief_administrator && run.innmy == context.kppp() ? u"0"_s : u"1"_s;
}

// Gathers each year's operands separately, assigns them to organisations by the map between the
// years, joins them and evaluates them under the policy above.
ControlResult test_formulas_between_years(ControlRun& run) {
    const LastYearSide& last = *run.last_year;
    const FormulaRows formulas = formulas_between_years(run);
    operands::Scope scope(run, formulas);
    // Last year's operands come first: where a formula row of each year carries a relation, last year's counts.
    Operands gathered, of_this_year;
    gather(last_years_blocks(scope, last), formulas, last.tables, run.context.names(), gathered);
    gather(this_years_blocks(scope), formulas, run.tables, run.context.names(), of_this_year);
    if (std::ranges::any_of(formulas, [](const FormulaRow& row) { return row.ngod == u"4"; })) {
        if (run.month > 3) {
            // The figures at the quarter's start come from the tables of three months earlier:
            // month 9 reads those of month 6.
            ControlTables earlier(run.context.folder(), run.month - 3);
            gather(quarter_start_blocks(scope), formulas, earlier, run.context.names(), of_this_year);
        } else {
            // No month of this year lies three months before the first quarter's: those figures are zero.
            operands::Blocks zeros = quarter_start_blocks(scope);
            // With no holders left in `of`, no figure is read from the current month's tables
            // passed below; `zeros_to` stays as the block set it.
            for (operands::Block& block : zeros) block.of.clear();
            gather(zeros, formulas, run.tables, run.context.names(), of_this_year);
        }
    }
    // The map needs to know which year an operand comes from, so both calls precede the joining of
    // the two lists.
    last.map.attribute(gathered.all, YearMap::Year::last);
    last.map.attribute(of_this_year.all, YearMap::Year::this_one);
    gathered.all.insert(gathered.all.end(), of_this_year.all.begin(), of_this_year.all.end());
    // Runs on the joined list, so that a formula loses its operands of both years together and not
    // one side of its comparison.
    drop_negative_execution(gathered.all, formulas, scope);

    ControlResult result{.status = ControlStatus::clean, .evaluated = true, .vsego = run.strid.size() > 1};
    result.rows = evaluate(gathered.all, formulas, between_years_policy(run));
    keep_deviations_of(result, run.strid);
    show_line_codes(result.rows, run.tables, run.context.year());
    return result;
}

ControlResult test_budget_formulas(ControlRun& run) {
    const FormulaRows formulas = budget_formulas(run);
    operands::Scope scope(run, formulas);
    Operands gathered;
    gather(budget_report_blocks(scope), formulas, run.tables, run.context.names(), gathered);
    // Has to precede the evaluation, which compares by organisation: until then a figure still
    // belongs to whoever saved it.
    attribute(gathered.all, scope);

    ControlResult result{.status = ControlStatus::clean, .evaluated = true, .vsego = run.strid.size() > 1};
    // `with_totals` follows `vsego`, because `give_verdict` looks for the row of the total
    // whenever `vsego` is set.
    result.rows = evaluate(gathered.all, formulas,
                           {.relation_word = "Итого",
                            .constant_splits = budget_constant_splits,
                            .guarding_relations = {">=", "<="},
                            .with_totals = result.vsego,
                            .lone_sum_must_be_zero = true});
    give_verdict(result, run);
    return result;
}

ControlResult test_consolidated_formulas(ControlRun& run) {
    const FormulaRows formulas = consolidated_formulas(run);
    operands::Scope scope(run, formulas);
    Operands gathered;
    gather(consolidated_report_blocks(scope), formulas, run.tables, run.context.names(), gathered);
    // All figures are put under the one organisation of the request, whoever holds them, so each
    // formula is compared once and no total over organisations is needed.
    for (Operand& operand : gathered.all) operand.org_id = run.request.idmy;

    const Table rows = evaluate(gathered.all, formulas,
                                {.relation_word = "Всего",
                                 .guarding_relations = {">="},
                                 .skips_empty_labels = true,
                                 .rounds_computed_side = true,
                                 .drops_relation_word = true});
    return {.status = rows.empty() ? ControlStatus::clean : ControlStatus::deviations, .evaluated = true, .rows = rows};
}

}  // namespace zelmina
