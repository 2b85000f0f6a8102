#include "control/institution_control.h"

#include <QSet>
#include <set>

#include "base/error.h"
#include "control/evaluation.h"
#include "control/formula_control.h"
#include "control/last_year_side.h"
#include "control/operands/scope.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// The constant of a formula row whose operand is taken from the INN's forms of budget activity.
constexpr int budget_activity_marker = 191;

QString state_assignment(const SupportKinds& kinds) {
    return kinds.plat_mark(Funding::state_assignment);
}

// Whether the first row of a founder's scheme keeps its consolidation off; nothing when the folder lacks the scheme.
std::optional<bool> consolidation_is_off(ControlRun& run, QStringView scheme) {
    if (!run.tables.has(scheme)) return std::nullopt;
    return !run.tables.whole(scheme).first(FlagColumn(u"voc_kons")).value_or(false);
}

// Whether `klassot` makes the form ("738") quarterly; nothing when the folder has no `klassot`.
std::optional<bool> quarterly_by_klassot(ControlRun& run, QStringView form) {
    if (!run.tables.has(u"klassot")) return std::nullopt;
    return run.kv_inc(form);
}

// The "#" of `pr` shows in the code of the operand.
void mark_codes(Operands& gathered) {
    std::map<const FormulaRow*, const FormulaRow*> marked;
    for (Operand& operand : gathered.all) {
        const FormulaRow* formula = operand.formula;
        if (formula->pr != u"#") continue;
        auto [place, is_new] = marked.try_emplace(formula, nullptr);
        if (is_new) {
            FormulaRow& copy = gathered.relabelled.emplace_back(*formula);
            copy.kod = u'#' + formula->kod.trimmed();
            place->second = &copy;
        }
        operand.formula = place->second;
    }
}

EvaluationPolicy institution_policy(const ControlRun& run) {
    return {.relation_word = "Итого",
            // On these forms the constant only chose the rows of the form.
            .constant_splits =
                [](const QString& kodf) {
                    return !kodf.contains(u"769") && !kodf.contains(u"737") && !kodf.contains(u"738");
                },
            .guarding_condition = "(suma>=0 or prizmy=1)",
            .unsplit_constants = {budget_activity_marker},
            .with_totals = run.strid.size() > 1,
            .lone_sum_must_be_zero = true,
            // Every figure of the run is in kopecks, the quotient of a computed side too: a deviation is either none
            // or at least a kopeck.
            .rounds_computed_side = true,
            .separators_show_last_constant = true,
            // A sum of 0503725 or 0503125 without a relation deviates in its own constant; of 0503387 in any.
            .again_after_deviation =
                [](const FormulaRow& summed, bool is_compared) {
                    return (is_compared || !summed.kodf.contains(u"25")) && !summed.nfo.contains(u"387");
                }};
}

// The formula rows of a run: of its period and budget digit, less those of forms that are not exported, those
// marked "z" when a founder's scheme keeps its consolidation off, and the quarterly ones of these forms in March
// and September unless `klassot` makes them quarterly.
FormulaRows institution_formulas(ControlRun& run, QStringView table, std::initializer_list<QStringView> quarterly) {
    FormulaRows rows = read_formulas(run.tables.whole(table));
    std::vector<ExportedForm> exported = run.request.exported;
    // A separating balance is exported in the place of the balance, and its formulas are the balance's.
    for (ExportedForm& form : exported) form.ei_alias.replace("830", "730");
    drop_unexported(rows, exported);
    std::erase_if(rows, [&](const FormulaRow& row) {
        return !applies_in(row, run.request.period) || !row.vidbud.contains(run.prvidbud);
    });

    const bool founder =
        (run.prvidbud == u"0" && int(run.context.OrgType()) < 4 && run.context.settings.qmembase.vidbud_bas == 1) ||
        run.prvidbud == u"4";
    if (founder && (consolidation_is_off(run, u"templ768").value_or(false) ||
                    consolidation_is_off(run, u"temps730").value_or(false))) {
        std::erase_if(rows, [](const FormulaRow& row) { return row.pr == u"z"; });
    }
    if (run.is(ControlPeriod::quarterly) && one_of(run.month, 3, 9)) {
        for (const QStringView form : quarterly) {
            if (quarterly_by_klassot(run, form).value_or(true)) continue;
            std::set<int> numbers;
            for (const FormulaRow& row : rows) {
                if (row.kodf.contains(form) && row.kv.contains(u'к')) numbers.insert(row.nn);
            }
            std::erase_if(rows, [&](const FormulaRow& row) { return numbers.contains(row.nn); });
        }
    }
    return rows;
}

}  // namespace

void complete_institutions(const Context& context) {
    YearFolder& folder = context.folder();
    if (!folder.has(u"org")) return;
    const SupportKinds kinds(folder);
    const QString base = state_assignment(kinds), budget = kinds.b_plat_mark();
    const QString deposits = kinds.plat_mark(Funding::temporary_disposal);
    if (base.isEmpty()) return;

    const auto missing = [&](const Table& directory) {
        QSet<QString> with_base, with_budget;
        for (ConstRow row : directory) {
            const QString kind = row[col::plat_mark].trimmed();
            if (kind == base) with_base.insert(row[col::inn].trimmed());
            if (kind == budget) with_budget.insert(row[col::inn].trimmed());
        }
        QSet<QString> taken;
        Table added = directory.filter([&](ConstRow row) {
            const QString inn = row[col::inn].trimmed(), kind = row[col::plat_mark].trimmed();
            if (kind == base || kind == budget || with_base.contains(inn) || taken.contains(inn)) return false;
            // A state body's funds in temporary disposal are reported with its budget's forms: they make it no
            // institution.
            if (!deposits.isEmpty() && kind == deposits && with_budget.contains(inn)) return false;
            taken.insert(inn);
            return true;
        });
        added.fill(col::plat_mark, base);
        added.fill(col::id, 0);
        return added;
    };
    if (missing(folder.read(u"org")).empty()) return;
    folder.transact([&](Transaction& change) {
        // Another station may have added them since.
        const Table added = missing(change.read(u"org"));
        if (!added.empty()) change.append(u"org", added);
    });
}

void map_institutions(ControlRun& run) {
    QStringList others;
    const QString base = state_assignment(run.kinds);
    for (const SupportKind& kind : run.kinds.all()) {
        if (kind.plat_mark.trimmed() != base) others.append(kind.plat_mark.trimmed());
    }
    choose_institution(run);
    auto map = std::make_shared<YearMap>(run.directory, run.request.chosen,
                                         YearMap::Kinds{.base = base, .others = others, .others_of_several = others});
    run.participants = map->members();
    run.strid = map->base_ids();
    run.strid0 = map->member_ids();
    run.map = std::move(map);
    run.prvidbud = institution_digit(run);
}

void choose_institution(ControlRun& run) {
    run.innmy.clear();
    for (const Organisation& one : run.request.chosen) {
        if (run.request.idmy != 0 && one.id == run.request.idmy) run.innmy = one.inn.trimmed();
    }
}

YearMap::Kinds institution_kinds_between_years(const ControlRun& run) {
    QStringList others;
    for (const Funding kind :
         {Funding::own_income, Funding::temporary_disposal, Funding::other_purposes, Funding::capital_investment}) {
        if (const QString plat_mark = run.kinds.plat_mark(kind); !plat_mark.isEmpty()) others.append(plat_mark);
    }
    // An institution chosen that has no organisation of the state assignment this year is compared under the one
    // chosen, with last year's of the state assignment.
    return {.base = state_assignment(run.kinds),
            .others = others,
            .others_of_several = others,
            .chosen_stands_for_base = true};
}

void require_institutions_last_year(const ControlRun& run) {
    const YearMap& map = run.last_year->map;
    const auto is_base = [&](const Organisation* one) { return map.is_of_base_kind(*one); };
    if (std::ranges::none_of(map.last_years(), is_base))
        throw Error("В прошлом году не обнаружено отчетов по ГМЗ", "Возврат");
}

QString institution_digit(const ControlRun& run) {
    const Context& context = run.context;
    const int type = int(context.OrgType());
    const bool own_budget = !run.innmy.isEmpty() && run.innmy == context.KodB();
    const bool executes_budget = context.settings.qmembase.vidbud_bas == 1;
    if ((type == 2 || type == 3) && !run.innmy.isEmpty() && run.innmy == context.kppp()) return "0";
    if ((type == 4 && own_budget && executes_budget) || (type == 5 && own_budget)) return "4";
    if ((type == 4 && own_budget) || type == 5) return "3";
    return "1";
}

ControlResult test_institution_formulas(ControlRun& run) {
    const FormulaRows formulas = institution_formulas(run, mdk33, {u"738", u"769", u"169", u"723"});
    operands::Scope scope(run, formulas);
    Operands gathered;
    gather(operands::institution_blocks(scope), formulas, run.tables, run.context.names(), gathered);
    run.map->attribute(gathered.all, YearMap::Year::this_one);
    mark_codes(gathered);

    ControlResult result{.status = ControlStatus::clean, .evaluated = true, .vsego = run.strid.size() > 1};
    result.rows = evaluate(gathered.all, formulas, institution_policy(run));
    keep_deviations_of(result, run.strid);
    return result;
}

ControlResult test_institution_formulas_between_years(ControlRun& run) {
    const LastYearSide& last = *run.last_year;
    const FormulaRows formulas = institution_formulas(run, mdkgod33_table, {u"769", u"773", u"723"});
    operands::Scope scope(run, formulas);
    // Last year's operands come first: where a formula row of each year carries a relation, last year's counts.
    Operands gathered, of_this_year;
    gather(operands::institution_blocks_of_last_year(scope, last), formulas, last.tables, run.context.names(),
           gathered);
    gather(operands::institution_blocks_now(scope), formulas, run.tables, run.context.names(), of_this_year);
    last.map.attribute(gathered.all, YearMap::Year::last);
    last.map.attribute(of_this_year.all, YearMap::Year::this_one);
    gathered.all.insert(gathered.all.end(), of_this_year.all.begin(), of_this_year.all.end());

    ControlResult result{.status = ControlStatus::clean, .evaluated = true, .vsego = run.strid.size() > 1};
    result.rows = evaluate(gathered.all, formulas, between_years_policy(run));
    // Between the years the total of the institutions decides like each of them.
    keep_deviations_of(result, run.strid, true);
    return result;
}

}  // namespace zelmina
