// The fillers of 0503127, and of the appropriations of 0503127b.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/fillers/account_lines.h"
#include "calc/fillers/coded_lines.h"
#include "calc/fillers/expense_lines.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/plan_source.h"
#include "calc/postings/code_checks.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace post;
using namespace scheme_col;

// The four fillers below turn summed postings into the lines of the form: incomes, expenses, the
// appropriations and limits of 0503127b, and sources. Each groups the postings into turnovers,
// matches them against a rule list from `ndnk`, and attaches organisations to the candidates
// before building lines. Three of them then settle where the plan comes from: postings, saved data
// or another form. Only after that are the lines summed or put under reporting codes, so whatever
// is added to the plan must be in place by then.
constexpr QStringView scheme = u"templ27";
constexpr int incomes = 1, expenses = 2, sources = 3;  // its sections
constexpr TextColumn kod1{u"kod1"};                    // the source code of the other side

const Columns coded_amounts{col::plan, col::k_fact, col::b_fact, col::n_fact};
// The limit exists for expenses alone; incomes and sources work with the four coded amounts.
const Columns expense_amounts = coded_amounts + Columns{col::limit};

// The turnovers of the kinds of support that make the form.
Table turnovers(const Postings& postings, const Columns& codes) {
    // `ndnk127` is part of the grouping key because the filter reads it after the summing. The
    // same holds for `codes`: a code left out of it can't be tested later.
    return postings.summed_by(Columns{ndnk127} + owner + accounts + administrators + codes).filter([](ConstRow group) {
        return group[ndnk127] == u"f127_b" && is_turnover(group);
    });
}

Table with_code(const Table& groups, TextColumn PostingSide::*part) {
    return groups.filter([&](ConstRow group) { return has_code(group, part); });
}

RuleAmounts coded_columns(bool vplan) {
    // A rule's number picks the column that receives its amount: 4 is the plan and 6 is `b_fact`.
    // When the plan does not come from postings, number 4 stays known but its column is handed
    // over separately, as one the postings do not fill for the form.
    return by_number({{4, col::plan}, {5, col::k_fact}, {6, col::b_fact}, {7, col::n_fact}},
                     vplan ? Columns{} : Columns{col::plan});
}

void take_coded_plan(const FillerRun& run, const PlanSource& source, CodeKind kind, Table& lines) {
    // Three outcomes: with `voc_plan` off, the saved plan replaces the one in the lines; with it
    // on and `voc_plbo` on, the accounting program's plan is added; with it on alone, the plan
    // from postings stands. The section is read as `int(kind)`, while the callers read theirs
    // through `incomes` and `sources`, so those numbers must agree.
    if (!run.option(scheme, voc_plan, int(kind))) {
        source.replace(lines, source.saved(lines).rows);
    } else if (run.option(scheme, voc_plbo)) {
        lines.append(source.of_accounting_program(kind));
    }
}

void check_income_classifier(const FillerRun& run) {
    // An outdated classifier brings up a message but does not stop the calculation.
    if (run.table(u"dohod").first(col::str_num, equals(col::kod, "00085000000000000000")) == vvsdoh45) return;
    run.context.dialogs().inform(
        {"Выполните в \"НСИ\",\"Коды доходов бюджета\" Обновление классификатора, после   этого в \"Сервисе\" "
         "выполните проверку таблиц БД",
         "Внимание! Классификатор доходов устарел!", Icon::warning});
}

Candidates expense_candidates(const FillerRun& run, QStringView rules, RuleAmounts amounts) {
    return match_rules(run.context, with_code(turnovers(run.q01, expense_codes), &PostingSide::section),
                       account_rules(run.table(u"ndnk"), rules),
                       {.admits = is_not_closing,
                        .fields = expense_code_fields(),
                        .describe = take_expense_code,
                        .amounts = std::move(amounts)});
}

Columns unless_limits_are_calculated(const FillerRun& run) {
    // The result goes both to the rule columns and to `PlanSource`, so a limit that postings do
    // not supply is looked for in the saved plan.
    return run.option(scheme, voc_lim) ? Columns{} : Columns{col::limit};
}

// A recipient whose plan is posted only in the budget's own books keeps last month's plan of section 11.
void keep_plan_of_section_11(const FillerRun& run, Table& candidates) {
    // In January there is no earlier month of the year to read, as `month - 1` would be 0.
    if (run.month == 1 || run.fil.isEmpty() || run.context.OrgType() > OrganisationType::chief_administrator ||
        candidates.empty())
        return;
    const auto is_plan_entry = [](ConstRow row) {
        return slice(row[nd], 2, 1) == u"5" && slice(row[ndnk], 2, 1) == u"5";
    };
    // Sums are compared, not rows counted: entries of 100 and -100 cancel out and are treated as
    // no plan.
    if (candidates.sum(col::plan, is_plan_entry) != 0 || candidates.sum(col::limit, is_plan_entry) != 0) return;

    const Table earlier = run.saved(u"kras_127", {.organisations = {{run.orgid()}}, .month = run.month - 1});
    for (ConstRow line : earlier) {
        if (line[col::calc_mark] || !line[col::rasd].startsWith(u"11")) continue;
        // Candidates still carry `inn` and `plat_mark` instead of an organisation id, so an added
        // row needs both for `with_organisations` to place it.
        candidates.append({{col::inn, run.grinn}, {col::plat_mark, run.fplat}})
            .assign(line, expense_code_parts + Columns{col::plan, col::limit});
    }
}

Table as_expense_lines(const FillerRun& run, Table candidates, const Columns& amounts) {
    // One common administrator keeps lines that differ in nothing else from staying apart.
    if (!run.option(scheme, voc_adm)) candidates.fill(col::ved, "000");
    return expense_lines(run, run.with_organisations(candidates), amounts);
}

// With annual limits, the limit is the plan.
void copy_plan_to_limit(Table& lines) {
    for (Row line : lines) line[col::limit] = line[col::plan];
}

void take_expense_plan(const FillerRun& run, Table& lines) {
    // `voc_lim` read under `ndnk` means annual limits; read under the scheme it says whether
    // limits are calculated. They are separate switches.
    const bool annual_limits = run.option(u"ndnk", voc_lim);
    PlanSource::Saved saved;
    if (!run.option(scheme, voc_plan, expenses)) {
        const PlanSource source(run, {"0503127", u"kras_127", col::plan, col::ved, run.option(scheme, voc_adm),
                                      unless_limits_are_calculated(run)});
        saved = source.saved(lines);
        const bool is_carried_over = saved.found && saved.of_last_month;
        // Clearing comes before the append, because the saved rows are added beside the calculated
        // ones and summed later: a calculated 300 left next to a saved 500 would give 800. With
        // annual limits the calculated plan is kept, unless the saved one is last month's.
        if (!annual_limits || is_carried_over) lines.fill(col::plan, 0);
        // Limits that are not calculated are those saved with the plan, such as last month's of section 11.
        if (!annual_limits && !run.option(scheme, voc_lim)) lines.fill(col::limit, 0);
        lines.append(saved.rows);
    }
    if (!annual_limits) return;
    copy_plan_to_limit(lines);
    // The copy to the limit has to come first. With a plan of 500 and a refused saved plan, the
    // limit ends at 500 and the plan at 0.
    if (saved.refused()) lines.fill(col::plan, 0);
}

// A rule numbered 1 lets the accounts say whether the money went through a bank.
RuleAmounts settlement_columns(bool vplan) {
    // The lambda holds its own copy of `numbered`, as it is called after this function has
    // returned.
    const RuleAmounts numbered = coded_columns(vplan);
    return {numbered.columns, [numbered](Row row, const RuleMatch& match) {
                // Both 1 and -1 take the bank test; other values go by column number. For example,
                // a rule of 1 on a posting with 510 in `nd` fills `b_fact`, and without any of the
                // bank signs it fills `k_fact`.
                if (std::abs(match.rule.value) != 1) return numbered.put(row, match);
                const bool through_bank = occurs(u"510", match.posting[nd]) || occurs(u"610", match.posting[nk]) ||
                                          one_of(2, position(u"17", match.account()), position(u"18", match.account()));
                row[through_bank ? col::b_fact : col::k_fact] = match.amount();
            }};
}

Candidates settlement_candidates(const FillerRun& run, const Table& groups, bool vplan) {
    // Groups without a source code are accepted here, unlike in `source_candidates`, so a row is
    // described by its `nd` and not by a code.
    return match_rules(run.context, groups, account_rules(run.table(u"ndnk"), u"127b"),
                       {.accounts = begins_with_rule(5),
                        .admits = is_not_closing,
                        .describe = [](Row row, const RuleMatch& match) { row[nd] = match.posting[nd]; },
                        .amounts = settlement_columns(vplan)});
}

// A posting between two different operations, such as a receipt and a disposal, counts under both codes.
void add_opposite_codes(Table& candidates) {
    // The copies are collected before any is appended, so none is copied again. A row with `kod`
    // ending in 710 and `kod1` in 810 yields a second row under 810 with the same amounts; if both
    // end in 710, or `kod1` is empty, nothing is added.
    Table opposite = candidates.filter(
        [](ConstRow row) { return !row[kod1].isEmpty() && slice(row[kod1], 18, 3) != slice(row[col::kod], 18, 3); });
    for (Row row : opposite) row[col::kod] = row[kod1];
    candidates.append(opposite);
}

Candidates source_candidates(const FillerRun& run, const Table& groups, bool vplan, bool vadm) {
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"1273b");
    const auto describe = [&](Row row, const RuleMatch& match) {
        // The same match seen from the other side lets one `code` call build both codes alike,
        // administrator included.
        const RuleMatch opposite{match.posting, match.side.opposite(), match.rule};
        row[col::kod] = match.code(&PostingSide::source, vadm);
        row[kod1] = opposite.code(&PostingSide::source, vadm);
    };
    const auto sum_by_code = [&](Table& rows) {
        // The opposite codes must be added before the summing, since `kod1` is not among the
        // summing columns and is gone afterwards. The rules' condition column is among them, so
        // conditions can still be applied.
        add_opposite_codes(rows);
        rows = rows.sum_by(owner + Columns{nd, ndnk, col::kod, condition_column(rules)}, coded_amounts);
        for (Row row : rows) {
            // Only the bank amount changes sign, and only under codes ending in 510 or 610: 200
            // becomes -200.
            if (one_of(row[col::kod].right(3), u"510", u"610")) row[col::b_fact] = -row[col::b_fact];
        }
    };
    return match_rules(run.context, with_code(groups, &PostingSide::source), rules,
                       {.admits = is_not_closing,
                        .fields = {text_field(col::kod, 20), text_field(kod1, 20)},
                        .describe = describe,
                        .amounts = coded_columns(vplan),
                        .before_conditions = sum_by_code});
}

}  // namespace

Filling zap127d(FillerRun& run) {
    check_income_classifier(run);
    const bool vadm = run.option(scheme, voc_adm), vplan = run.option(scheme, voc_plan, incomes);
    const Table groups = turnovers(without_faulty_postings(run), income_codes).filter([](ConstRow group) {
        return has_code(group, &PostingSide::income) && !touches(group, r40103);
    });
    Candidates found = match_rules(
        run.context, groups, account_rules(run.table(u"ndnk"), u"1271b"),
        {.fields = {text_field(col::kod, 20)},
         .describe = [](Row row, const RuleMatch& match) { row[col::kod] = match.code(&PostingSide::income); },
         .amounts = coded_columns(vplan)});
    // Replacing the administrator before `coded_lines` lets equal codes of different
    // administrators meet in one line.
    if (!vadm) set_administrator(found.rows, col::kod, "000");

    Table lines = coded_lines(run.with_organisations(found.rows), coded_amounts);
    // Taken before the plan is added, so `netdan` tells whether postings gave lines, even if a
    // saved plan fills the form.
    const std::vector<int> organisations = organisations_of(lines);
    const PlanSource source(run, {"0503127", u"kdoh_127", col::plan, col::kod, vadm});
    take_coded_plan(run, source, CodeKind::income, lines);
    // This comes after the ordinary plan so that the plan of 0503117 can take its place, and only
    // when the plan is not the saved one.
    if (vplan && run.option(scheme, voc_117)) source.replace_if_any(lines, source.of_0503117(u"mdoh_117"));

    return {.rows = under_reporting_codes(run, lines, CodeKind::income, run.option(scheme, voc_kodp)),
            .organisations = organisations,
            .counted = found.matches > 0,
            .netdan = organisations.empty(),
            .notice = "Выполнен расчёт формы 0503127. Доходы."};
}

Filling zap127r(FillerRun& run) {
    Candidates found = expense_candidates(
        run, u"1272b",
        by_number({{4, col::plan}, {5, col::limit}, {6, col::k_fact}, {7, col::b_fact}, {8, col::n_fact}},
                  unless_limits_are_calculated(run)));
    // The kept rows must join while these are still candidates, so that they get an organisation
    // and count among `organisations`. They do not raise `found.matches`.
    keep_plan_of_section_11(run, found.rows);
    report_total_kinds(run, found.rows, "0503127", " не попадуту в отчет.");

    Table lines = as_expense_lines(run, found.rows, expense_amounts);
    const std::vector<int> organisations = organisations_of(lines);
    take_expense_plan(run, lines);
    return {.rows = summed_expense_lines(run, lines, expense_amounts),
            .organisations = organisations,
            .counted = found.matches > 0,
            .netdan = organisations.empty()};
}

Filling zap127br(FillerRun& run) {
    const Columns amounts{col::plan, col::limit};
    const Candidates found = expense_candidates(
        run, u"127bn2", by_number({{4, col::plan}, {5, col::limit}}, unless_limits_are_calculated(run)));
    report_total_kinds(run, found.rows, "0503127b", " не попадут в отчет.");

    Table lines = as_expense_lines(run, found.rows, amounts);
    // No saved plan is consulted for this form: the plan comes from postings, and annual limits
    // simply repeat it.
    if (run.option(u"ndnk", voc_lim)) copy_plan_to_limit(lines);
    return {.rows = summed_expense_lines(run, lines, amounts),
            .organisations = organisations_of(lines),
            .counted = found.matches > 0,
            .netdan = lines.empty()};
}

Filling zap127i(FillerRun& run) {
    const bool vadm = run.option(scheme, voc_adm), vplan = run.option(scheme, voc_plan, sources);
    const Table groups =
        turnovers(run.q01, source_codes).filter([](ConstRow group) { return !touches(group, r40203); });
    const Candidates settlements = settlement_candidates(run, groups, vplan);
    const Candidates coded = source_candidates(run, groups, vplan, vadm);

    Table lines = coded_lines(run.with_organisations(coded.rows), coded_amounts);
    // Settlement lines join before the organisations are collected and the plan is taken, so an
    // organisation that has settlements alone is included too.
    lines.append(settlement_lines(run, run.with_organisations(settlements.rows), scheme, coded_amounts));
    const std::vector<int> organisations = organisations_of(lines);
    take_coded_plan(run, PlanSource(run, {"0503127", u"kist_127", col::plan, col::kod, vadm}), CodeKind::sources,
                    lines);

    return {.rows = under_reporting_codes(run, lines, CodeKind::sources, run.option(scheme, voc_kodp)),
            .organisations = organisations,
            .counted = settlements.matches + coded.matches > 0,
            .netdan = settlements.matches == 0,
            .notice = "Выполнен расчёт формы 0503127. ИВФДБ."};
}

}  // namespace zelmina
