// The fillers of 0503124, which a financial body makes from the books of the budget and of its organisations.

#include "app/plans.h"
#include "app/turnover_files.h"
#include "calc/account_codes.h"
#include "calc/fillers/account_lines.h"
#include "calc/fillers/coded_lines.h"
#include "calc/fillers/expense_lines.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/plan_source.h"
#include "calc/postings/code_checks.h"
#include "calc/scheme_options.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;
using namespace scheme_col;

constexpr QStringView scheme = u"templ24";
constexpr FlagColumn with_subkind{u"voc_pvid"};
// The plan column. The rules can fill it, but `take_plan` and the accounting programme may later
// put another plan in its place.
constexpr AmountColumn plan = col::c[4];

const Columns income_amounts{plan, col::c[5]};
const Columns all_amounts{plan, col::c[5], col::c[6], col::c[7]};
// The common part of the grouping key. A section adds its own code columns, so that postings are
// summed before the rules see them, and groups can still be chosen by `vbd`.
const Columns budget_key = Columns{vbd, vbdp} + owner + accounts + administrators;

// The run's postings, and those that an earlier section of this report has taken from the other organisations.
Postings postings_of_report(const FillerRun& run) {
    // Works on a copy, so `q01` stays as it was and the borrowed postings are not written into it.
    Postings postings = run.q01;
    postings.append(run.borrowed);
    return postings;
}

// Only whoever keeps the budget's accounts, 202, has this report.
bool keeps_budget_cash(const FillerRun& run) {
    // Positions 2 to 4 of an account, counted from one, hold the part compared with 202: in
    // 120211510 they are 202. One posting with such an account on either side is enough. A posting
    // borrowed by an earlier section counts as well.
    return postings_of_report(run).any(
        accounts, [](ConstRow entry) { return one_of(u"202", slice(entry[nd], 2, 3), slice(entry[nk], 2, 3)); });
}

// `code` points to a member of `PostingSide`, so one test serves sources and expenses alike. The
// credit account must begin with 1. Incomes don't use this test: `zap124d` looks at the debit
// account instead.
bool is_budget_turnover(ConstRow posting, TextColumn PostingSide::*code) {
    return has_code(posting, code) && is_turnover(posting) && !touches(posting, r40203) && posting[nk].startsWith(u'1');
}

// Every amount column is there for the conditions, also those that no rule fills.
RuleAmounts columns_of(const FillerRun& run, const std::vector<int>& filled, const Columns& amounts) {
    // `filled` holds form column numbers, which are also the indexes into `col::c`: {4, 6} pairs 4
    // with `c[4]` and 6 with `c[6]`. With `all_amounts`, columns 5 and 7 then exist too, though no
    // number leads to them.
    std::vector<std::pair<int, AmountColumn>> numbered;
    for (const int number : filled) numbered.emplace_back(number, col::c[number]);
    RuleAmounts columns = by_number(numbered, run.option(scheme, voc_plan) ? Columns{} : Columns{plan});
    columns.columns = amounts;
    return columns;
}

// `code` names the column by which a section's plan is keyed: `kod` for incomes and sources, `ved`
// for expenses. `table` is the section's own table of this form.
PlanSource plan_source(const FillerRun& run, QStringView table, const TextColumn& code) {
    return {run,
            {.form = "0503124",
             .table = table,
             .plan = plan,
             .code = code,
             .vadm = run.option(scheme, voc_adm),
             .carry_over = PlannedForm::CarryOver::always_offered}};
}

// Those whose month the report replaces: those that the lines name, and the organisation being calculated also when
// its postings give nothing, unless its lines would go to the organisation of its INN of the base kind.
std::vector<int> calculated_organisations(const FillerRun& run, const Table& lines) {
    // The callers take this list before `take_plan`, so an organisation that comes in with that
    // plan alone is not added here.
    std::vector<int> organisations = organisations_of(lines);
    const int own = run.own_id();
    // Three conditions: the run has an organisation of its own, that organisation is the one found
    // by its INN and `plat_mark1`, and the lines have not named it already, which keeps the list
    // free of a second entry.
    if (own != 0 && own == run.org_id(run.grinn, run.plat_mark1) &&
        std::ranges::find(organisations, own) == organisations.end())
        organisations.push_back(own);
    return organisations;
}

// Each source that has a plan takes the place of those before it.
void take_plan(const FillerRun& run, const PlanSource& source, QStringView table_of_117, Table& lines,
               const std::vector<int>& organisations) {
    // With `voc_plan` off, the plan saved earlier is laid over the lines. The test is `found` and
    // not whether there are rows, so a saved plan without rows is passed on too.
    if (!run.option(scheme, voc_plan)) {
        if (const PlanSource::Saved saved = source.saved(lines, organisations); saved.found)
            source.replace(lines, saved.rows);
    } else if (run.option(scheme, voc_117)) {
        // With `voc_plan` on, the plan of 0503117 comes last and so prevails over one from the
        // accounting programme. If `voc_117` is off, nothing is replaced here and the lines keep
        // the plan they have.
        source.replace_if_any(lines, source.of_0503117(table_of_117));
    }
}

// Needs `voc_plan` on, so a plan taken from the accounting programme never meets the saved-plan
// branch of `take_plan`.
bool takes_accounting_plan(const FillerRun& run) {
    return run.option(scheme, voc_plan) && run.option(scheme, voc_plbo);
}

// What a section takes from the turnover files of the budget's other organisations.
struct Borrowing {
    // Joined to the grouping key in `borrow_postings`. They must be among `source_codes` and
    // `expense_codes`, because no other codes are read from the files.
    Columns codes;
    // The code that a posting must have on a side to be considered; it has to be one of `codes`,
    // since the test is made on groups that are already summed.
    TextColumn PostingSide::*code;
    // Of a month's postings with such a code, those that are taken; nothing when none of them concerns the section.
    std::function<std::optional<Table>(const Table&)> take;
    // Asked once `take` has returned nothing, to tell a file made for the wrong month from one
    // that has nothing for the section.
    RowTest concerns;  // the same question of another month's posting
    QString section;   // for the message
};

// A budget's participants, by their level: the financial body's folder also holds the files of the settlements'
// budgets, whose organisations take no part in the district's budget, nor the district's in theirs.
bool of_another_budget(const FillerRun& run, const Organisation* own, const Organisation& other) {
    // A `sv_id` of zero is treated as unknown, and then the organisation is not excluded. The same
    // holds when the run's own organisation is not found.
    return run.context.OrgType() == OrganisationType::financial_body && own && own->sv_id != 0 && other.sv_id != 0 &&
           other.sv_id != own->sv_id;
}

QStringList other_organisations(const FillerRun& run) {
    // `files` starts with the run's own key, so its own file is not borrowed. The key is
    // characters 3 to 10 of the INN: 1234567890 and 9934567890 both give 34567890, and the first
    // suitable one is taken.
    QStringList inns, files{run.grinn.mid(2, 8)};
    const Organisation* own = run.organisations.find(run.own_id());
    for (const Organisation& other : run.organisations.all()) {
        if (other.plat_mark != run.plat_mark1 || !other.in_consolidation() || files.contains(other.inn.mid(2, 8)) ||
            of_another_budget(run, own, other))
            continue;
        // Registered after the checks, so an organisation that was turned down does not block a
        // later one with the same key.
        files << other.inn.mid(2, 8);
        inns << other.inn;
    }
    return inns;
}

// Sums each organisation's file by month and code, lets `take` choose from the report month, then
// rewrites what was chosen as postings of the run's own organisation and adds it to
// `run.borrowed`. Call it before `budget_turnovers`, which reads that store.
void borrow_postings(FillerRun& run, const Borrowing& how) {
    // The month is part of the key, so turnovers of different months are not added together and
    // the file's month can still be told from a group.
    const Columns key = Columns{mes, col::inn} + accounts + administrators + how.codes;
    // The sources and the expenses borrow from the same files, which are read once for both.
    const Columns read = Columns{mes, col::inn, gsum} + accounts + administrators + source_codes + expense_codes;
    // Rows of an empty set of postings, for the sake of the column structure: the result has its
    // columns even when no file gives anything.
    Table borrowed = Postings().rows(key + Columns{gsum});
    for (const QString& inn : other_organisations(run)) {
        const QString file = turnover_file(run.context.workplace.dfoxusf, inn);
        // An organisation without a file is passed over with no message.
        if (!file_exists(file)) continue;
        const Table groups = Postings::read(file, std::nullopt, read).summed_by(key).filter([&](ConstRow group) {
            return is_budget_turnover(group, how.code);
        });
        // `take` sees groups of the report month alone. Other months serve merely to explain why
        // there was nothing to take.
        const RowTest is_of_month = equals(mes, month_text(run.month));
        if (const auto taken = how.take(groups.filter(is_of_month))) {
            borrowed.append(*taken);
        } else if (const auto month =
                       groups.first(mes, [&](ConstRow group) { return !is_of_month(group) && how.concerns(group); })) {
            // The calculation goes on after this message, without the postings of that
            // organisation.
            run.context.dialogs().inform(
                {"Файл по ИНН " + inn.left(10) + " сформирован за " + *month +
                     " месяц. Выполните формирование файла за отчетный месяц и повторите расчет " + how.section,
                 "Внимание!"});
        }
    }
    Postings own(borrowed);
    // From here the postings belong to the organisation being calculated, so that their lines go
    // into its report and not into the lenders' ones.
    own.fill(col::inn, run.grinn);
    own.fill(col::plat_mark, run.plat_mark1);
    // `budget_turnovers` keeps groups whose `vbd` is 1, and the column is not among those read
    // from the file; without this value the borrowed postings would drop out there.
    own.fill(vbd, "1");
    run.borrowed.append(own);
}

// Compares the synthetic parts, so a rule covers an account whatever the rest of the two account
// numbers is.
bool is_ruled(const QString& account, const AccountRules& rules) {
    return std::ranges::any_of(rules.rules,
                               [&](const AccountRule& rule) { return synthetic(rule.bch) == synthetic(account); });
}

// A posting is taken once, however many rules it fits.
void borrow_sources(FillerRun& run, const AccountRules& of_codes, const AccountRules& of_accounts) {
    // `take` admits a posting that a rule of `of_codes` accepts; `concerns` is wider and looks at
    // both sides of a posting against both sets of rules, and it decides merely whether the user
    // is told of another month.
    static constexpr IntColumn number{u"posting_n"};
    const auto take = [&](Table groups) -> std::optional<Table> {
        groups.add_columns(
            {integer_field(number), text_field(vbd, 1), text_field(vbdp, 1), text_field(col::plat_mark, 30)});
        groups.fill(vbd, "1");
        groups.fill(col::plat_mark, run.plat_mark1);
        // The row's index becomes its identity during matching. Two rules that accept group 5 give
        // two candidates numbered 5, and the lookup below brings both back to one group.
        for (Row group : groups) group[number] = int(group.index());
        const Candidates found = match_rules(run.context, groups, of_codes, {});
        // No match must be reported as nothing and not as an empty table: that is what makes
        // `borrow_postings` look for other months.
        if (found.matches == 0) return std::nullopt;
        const Lookup passed(found.rows, {number});
        return groups.filter([&](ConstRow group) { return passed.contains({group[number]}); });
    };
    const auto concerns = [&](ConstRow group) {
        return std::ranges::any_of(both_sides, [&](const PostingSide& side) {
            return is_ruled(group[side.account], of_codes) || is_ruled(group[side.account], of_accounts);
        });
    };
    borrow_postings(run, {source_codes, &PostingSide::source, take, concerns, "            ф.0503124.Источники"});
}

void borrow_expenses(FillerRun& run, const AccountRules& rules) {
    // Tests the debit account alone, unlike the sources, where either side may bring a posting in.
    const RowTest concerns = [&](ConstRow group) { return is_ruled(group[nd], rules); };
    const auto take = [&](const Table& groups) {
        return groups.any(concerns) ? std::optional(groups.filter(concerns)) : std::nullopt;
    };
    borrow_postings(run, {expense_codes, &PostingSide::section, take, concerns, "ф.0503124.Расходы"});
}

// The plan is either the appropriations (503) or the limits (501), when the rules offer a choice.
AccountRules expense_rules(const FillerRun& run) {
    AccountRules found = account_rules(run.table(u"ndnk"), u"1242");
    const auto is_of_plan = [](const AccountRule& rule) { return one_of(rule.bch.left(4), u"0501", u"0503"); };
    // With fewer than two rules on these accounts there is nothing to choose between. If 0503 is
    // the one rule present, the set is returned whole.
    if (std::ranges::count_if(found.rules, is_of_plan) < 2) return found;
    const QStringView unused = run.option(scheme, voc_lim) ? u"0501" : u"0503";
    std::erase_if(found.rules, [&](const AccountRule& rule) { return rule.bch.startsWith(unused); });
    return found;
}

// Sums first and filters afterwards, so the tests see groups, and `codes` must contain the column
// that `code` points to.
Table budget_turnovers(const FillerRun& run, const Columns& codes, TextColumn PostingSide::*code) {
    return postings_of_report(run).summed_by(budget_key + codes).filter([&](ConstRow group) {
        return group[vbd] == u"1" && is_budget_turnover(group, code);
    });
}

Table accounting_plan_of_expenses(const FillerRun& run) {
    Table rows = plan_bo(run.context, {.month = run.month,
                                       .administrator = run.option(scheme, voc_adm),
                                       .subkind = run.option(scheme, with_subkind)});
    // The request to `plan_bo` names a month and no organisation, so the rows are assigned to the
    // run's own INN before they replace a plan.
    rows.add_column(text_field(col::inn, 17));
    rows.fill(col::inn, run.grinn);
    return rows;
}

}  // namespace

// Sums the run's own postings, matches them with the rules of 1241, makes lines by income code,
// lays the plan over them and finally puts them under reporting codes. Nothing is borrowed in this
// section: the groups come from `q01`, and borrowed postings matter just for the check of account
// 202.
Filling zap124d(FillerRun& run) {
    if (!keeps_budget_cash(run)) return Filling::no_data();
    const Table groups = run.q01.summed_by(budget_key + income_codes).filter([](ConstRow group) {
        return has_code(group, &PostingSide::income) && !touches(group, r40203) && group[vbd] == u"1" &&
               group[nd].startsWith(u'1');
    });
    const bool vadm = run.option(scheme, voc_adm);
    const Candidates found = match_rules(
        run.context, groups, account_rules(run.table(u"ndnk"), u"1241"),
        {.fields = {text_field(col::kod, 20)},
         .describe = [&](Row row, const RuleMatch& match) { row[col::kod] = match.code(&PostingSide::income, vadm); },
         .amounts = columns_of(run, {4, 5}, income_amounts)});

    Table lines = coded_lines(run.with_organisations(found.rows, run.plat_mark1), income_amounts);
    // Noted before any plan is laid in, so `netdan` tells whether the postings gave lines and is
    // not changed by lines that a plan may add.
    const bool has_lines = !lines.empty();
    const std::vector<int> organisations = calculated_organisations(run, lines);
    const PlanSource source = plan_source(run, u"mdoh_124", col::kod);
    // Goes before `take_plan`, so that the plan of 0503117, when chosen, has the last word.
    if (takes_accounting_plan(run)) source.replace_if_any(lines, source.of_accounting_program(CodeKind::income));
    take_plan(run, source, u"mdoh_117", lines, organisations);

    return {.rows = under_reporting_codes(run, lines, CodeKind::income, run.option(scheme, voc_kodp)),
            .organisations = organisations,
            .counted = found.matches > 0,
            .netdan = !has_lines,
            .notice = "Выполнен расчёт формы 0503124. Доходы."};
}

// Expenses borrow first, then match the common postings with the rules, take the accounting plan
// while the rows are still candidates, and sum the lines once the last plan is in. Moving the
// borrowing below the matching would lose the other organisations' postings.
Filling zap124r(FillerRun& run) {
    if (!keeps_budget_cash(run)) return Filling::no_data();
    const AccountRules rules = expense_rules(run);
    borrow_expenses(run, rules);
    const bool vadm = run.option(scheme, voc_adm);
    const auto describe = [&](Row row, const RuleMatch& match) {
        take_expense_code(row, match);
        // Without a breakdown by administrator the chapters become one value, so rows that differ
        // in nothing else can be summed into one line.
        if (!vadm) row[col::ved] = "000";
    };
    Candidates found = match_rules(
        run.context, budget_turnovers(run, expense_codes, &PostingSide::section), rules,
        {.fields = expense_code_fields(), .describe = describe, .amounts = columns_of(run, {4, 6}, all_amounts)});

    const PlanSource source = plan_source(run, u"mras_124", col::ved);
    // Here the accounting plan is laid onto the matched rows and not onto finished lines. Its rows
    // therefore pass through `expense_lines` with the others, and their organisations enter the
    // list below.
    if (takes_accounting_plan(run)) {
        source.replace_if_any(found.rows, accounting_plan_of_expenses(run));
        run.qfk = join_ras(run.context);  // the plan has registered its own codes
    }
    report_total_kinds(run, found.rows, "0503124", " не попадуту в отчет.");

    Table lines = expense_lines(run, run.with_organisations(found.rows, run.plat_mark1), all_amounts);
    lines.append(source.of_marked_organisations(u"kras_127"));
    // Taken after the marked organisations are added, so their lines count for `netdan`, while
    // those that `take_plan` brings don't.
    const bool has_lines = !lines.empty();
    const std::vector<int> organisations = calculated_organisations(run, lines);
    take_plan(run, source, u"mras_117", lines, organisations);

    return {.rows = summed_expense_lines(run, lines, all_amounts),
            .organisations = organisations,
            .counted = found.matches > 0,
            .netdan = !has_lines};
}

// The same groups go through two sets of rules: those of 124 give lines by account, those of 1243
// give lines by source code. Both results are joined into one table before the plan and the
// reporting codes are applied. A group may fit both sets.
Filling zap124i(FillerRun& run) {
    if (!keeps_budget_cash(run)) return Filling::no_data();
    const AccountRules of_codes = account_rules(run.table(u"ndnk"), u"1243");
    const AccountRules of_accounts = account_rules(run.table(u"ndnk"), u"124");
    // Has to come before `budget_turnovers`, which reads the borrowed postings.
    borrow_sources(run, of_codes, of_accounts);
    const Table groups = budget_turnovers(run, source_codes, &PostingSide::source).filter([](ConstRow group) {
        return !touches(group, u"40210900");
    });

    // Keeps the debit account of the posting and the key of the rule's account, by which
    // `settlement_lines` can work without a source code.
    const auto as_account_line = [](Row row, const RuleMatch& match) {
        row[nd] = match.posting[nd];
        row[ndnk] = account_key(match.rule.bch);
        row[prost] = "1";
    };
    const Candidates settlements =
        match_rules(run.context, groups, of_accounts,
                    {.describe = as_account_line, .amounts = columns_of(run, {4, 6}, all_amounts)});
    const Table account_lines =
        settlement_lines(run, run.with_organisations(settlements.rows, run.plat_mark1), scheme, all_amounts);

    const bool vadm = run.option(scheme, voc_adm);
    // A side with an empty source code is refused, as there would be no code to make a line from.
    // Such a posting can still reach the report through the rules by account above.
    const Candidates coded = match_rules(
        run.context, groups, of_codes,
        {.admits = [](const RuleMatch& match) { return !match.posting[match.side.source].isEmpty(); },
         .fields = {text_field(col::kod, 20)},
         .describe = [&](Row row, const RuleMatch& match) { row[col::kod] = match.code(&PostingSide::source, vadm); },
         .amounts = columns_of(run, {4, 5, 6}, all_amounts),
         .summed_by = {nd, ndnk, col::inn, col::kod, dk}});

    const PlanSource source = plan_source(run, u"mist_124", col::kod);
    Table lines = coded_lines(run.with_organisations(coded.rows, run.plat_mark1), all_amounts);
    lines.append(account_lines);
    lines.append(source.of_marked_organisations(u"kist_127"));
    // Set before both plans here, unlike the expenses, so neither of them adds an organisation.
    const std::vector<int> organisations = calculated_organisations(run, lines);
    if (takes_accounting_plan(run)) source.replace_if_any(lines, source.of_accounting_program(CodeKind::sources));
    take_plan(run, source, u"mist_117", lines, organisations);

    return {.rows = under_reporting_codes(run, lines, CodeKind::sources, run.option(scheme, voc_kodp)),
            .organisations = organisations,
            .counted = settlements.matches + coded.matches > 0,
            .netdan = account_lines.empty(),
            .notice = "Выполнен расчёт формы 0503124. ИВФДБ."};
}

}  // namespace zelmina
