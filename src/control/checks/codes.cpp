// What is found here adds up over the runs of one command, so each list shows the earlier runs' rows too.

#include <algorithm>

#include "control/checks/code_pairs.h"
#include "control/checks/each_check.h"
#include "table/lookup.h"

namespace zelmina::checks {
namespace {

using Source = WrongSections::Source;

CashFlowReport report_123() {
    return {"123", "m2_123", {c(5)}};
}

CashFlowReport report_323() {
    return {"323", "k2_323", c_range(5, 17)};
}

// The test is used after this call has returned, so it takes the columns into itself. One empty
// cell is enough to reject a row, and an empty list of columns accepts every row.
RowTest filled(Columns columns) {
    return [columns = std::move(columns)](ConstRow row) {
        return std::ranges::none_of(columns, [&](const ColumnName& column) { return row.value(column).is_empty(); });
    };
}

Table with_amounts(ControlRun& run, QStringView table, const Columns& amounts) {
    return details(run, table).filter(holds_amounts(amounts));
}

// The sections and the accounts of an annual run are both judged on the table chosen here, so the
// two lists speak of the same closing.
QString closing_table(const ControlRun& run) {
    return run.prvidbud.contains(u'3') ? u"k_110"_s : u"kgr_110"_s;
}

// Sections against expense kinds.

void add_closed_expenses(WrongSections& wrong, ControlRun& run, const Table& lines) {
    const ResultAccounts accounts(run);
    const auto is_tested = [&](ConstRow row) {
        // An account reported without a KOSGU has no expense kind to compare, so its lines are
        // left out along with those that have no code.
        return row[IntColumn(u"rasds")] == 1 && row[col::rasdel] == 2 && !is_blank(row[col::kod]) &&
               !accounts.is_undetailed(row[col::chet]);
    };
    // The account is part of what is told, so a wrong pair closed through two accounts gives two
    // rows.
    wrong.add(lines.filter(holds_amounts({c(2), c(3)})).filter(is_tested),
              {.form = "0503110", .code = col::kod, .account = col::chet, .told = Source::once_per_account});
}

// The rows must already be narrowed to expenses, as nothing here looks at the section of the form.
void add_settlements(WrongSections& wrong, const Table& lines) {
    wrong.add(lines, {.form = "0503125", .code = col::kod, .account = f_chet, .told = Source::once_per_account});
}

void add_execution_reports(WrongSections& wrong, ControlRun& run) {
    const bool of_budget = run.prvidbud.contains(u'3');
    // For digit 3 the limits are not among the amounts, so a row that has nothing but a limit is
    // not judged.
    const Columns amounts = of_budget ? Columns{col::plan, col::fact} : Columns{col::plan, limit, col::fact};
    wrong.add(with_amounts(run, execution_table(run, u"ras"), amounts), {"0503" + execution_form(run)});
    if (of_budget || run.prvidbud.contains(u'2')) wrong.add(with_amounts(run, u"mras_124", {c(4), c(5)}), {"0503124"});
    // A pair wrong in both the execution report and 0503124 is kept once, under the execution
    // report, because that was added first. The forms below are added after the merge and so keep
    // rows of their own.
    wrong.fold();

    wrong.add(with_amounts(run, u"bras_127", {col::plan, limit}), {"0503127b"});
    // For a quarter the form is judged only where kv_inc() says so; in other periods it always is.
    if (!run.is(ControlPeriod::quarterly) || run.kv_inc(u"128")) {
        wrong.add(with_amounts(run, u"bras_128", {c(4), c(5)}), {"0503128b"});
    }
}

void add_annual_reports(WrongSections& wrong, ControlRun& run) {
    Table closed = details(run, closing_table(run));
    // For digit 3 the closing is in one table; otherwise the lines of klik_110 are needed as well,
    // and they are joined before the test so that equal findings of both tables merge.
    if (!run.prvidbud.contains(u'3')) closed.append(details(run, u"klik_110"));
    add_closed_expenses(wrong, run, closed);

    for (int section = 1; section <= 4; ++section) {
        // Sections 1 and 2 are judged by column 2 alone, sections 3 and 4 by columns 2 to 4. For
        // section 3 the table is g3_175 and the form is told as 0503175.3.
        const Table lines = with_amounts(run, u"g%1_175"_s.arg(section), c_range(2, section <= 2 ? 2 : 4));
        wrong.add(lines.filter(equals(col::rasdel, 2)).filter(filled({kodbk})), {.form = u"0503175.%1"_s.arg(section),
                                                                                 .code = kodbk,
                                                                                 .account = col::chet,
                                                                                 .told = Source::every_row,
                                                                                 .with_totals_of_dictionary = true});
    }
}

// Internal settlements (304 04) carry income and expense codes alike; the classifier tells them apart.
void add_expense_settlements(WrongSections& wrong, ControlRun& run) {
    const Table lines = with_amounts(run, u"m_125", {c(6), c(7)});
    const auto is_internal = [](ConstRow row) { return row[f_chet].contains(u"30404"); };
    // The first three characters are cut off on both sides, since the comparison with the income
    // classifier is to rest on the remaining 17 alone.
    const auto bare_code = [](ConstRow row) { return slice(row[col::kod], 4, 17); };
    const CodeSet income = codes_of(run.tables.whole(u"dohod"), bare_code);
    add_settlements(wrong, lines.filter([&](ConstRow row) { return !is_internal(row) && row[col::rasdel] == 2; }));
    // The section of the form is not asked for here: an internal settlement counts as an expense
    // when the classifier of income does not have its code.
    add_settlements(wrong,
                    lines.filter([&](ConstRow row) { return is_internal(row) && !income.contains(bare_code(row)); }));
}

void add_regional_reports(WrongSections& wrong, ControlRun& run) {
    constexpr TextColumn rasd1{u"rasd1"}, vid1{u"vid1"};
    constexpr AmountColumn ost1{u"ost1"}, ost2{u"ost2"}, sum1{u"sum1"}, sum2{u"sum2"}, sum3{u"sum3"};
    // This form and the next keep the pair in rasd1 and vid1, so the source has to name both
    // columns. Rows that lack either code have no pair to judge.
    wrong.add(with_amounts(run, u"k_242", {ost1, ost2, sum1, sum2}).filter(filled({rasd1, vid1})),
              {.form = "0503242", .section = rasd1, .kind = vid1});
    wrong.add(with_amounts(run, u"m_mbt", {sum1, sum2, sum3}).filter(filled({rasd1, vid1})),
              {.form = "mbt", .section = rasd1, .kind = vid1});
    if (run.context.budget_level() == BudgetLevel::region) {
        // The source names no columns, so the pair is read from the usual rasd and vid.
        wrong.add(with_amounts(run, u"pril4", c_range(6, 10) + c_range(13, 17)), {"Приложение 9"});
    }
}

Table wrong_sections(ControlRun& run) {
    WrongSections wrong(run);
    // This has to come first. It folds everything gathered so far, so forms added before it would
    // lose their own rows for pairs that they share.
    add_execution_reports(wrong, run);
    if (run.is(ControlPeriod::annual)) add_annual_reports(wrong, run);
    add_expense_settlements(wrong, run);
    add_regional_reports(wrong, run);

    const RowTest has_pair = filled({col::rasd, col::vid});
    // A source given by its form alone reads rasd and vid and tells each pair once, without an
    // account.
    if (run.is_due(u"128")) wrong.add(with_amounts(run, u"kras_128", c_range(4, 12)).filter(has_pair), {"0503128"});
    wrong.add(cash_disposals(run, report_123()).filter(has_pair), {"0503123"});
    wrong.add(with_amounts(run, u"k2_324", {c(4)}), {"0503324.2"});
    if (!run.is(ControlPeriod::quarterly) || run.kv_inc(u"169")) {
        // A pair owed on both sides is listed once, under the side of one of its rows.
        const Table debts = with_amounts(run, u"g_169", {c(2), c(55), c(77), c(9)});
        // Only section 2 is taken, where the code ends in an expense kind. The side is put after
        // the dot, so a row of side "д" is told as "0503169.д".
        wrong.add(debts.filter(equals(rasdell, 2)).filter(filled({kodbk})),
                  {.form = "0503169.", .code = kodbk, .account = col::kod, .form_side = dk});
    }
    return wrong.rows();
}

// Accounts against KOSGU and expense kinds.

// A budget code ends in the expense kind in section 2, and in a KOSGU elsewhere.
void add_wrong_account(Table& found, int section, const QString& ending, const QString& account, const QString& form) {
    // Only one of the two code columns is filled; the other stays empty, which keeps kinds and
    // KOSGU apart in the shared list.
    found.append({{section == 2 ? col::vid : kosgu, ending}, {col::chet, account}, {kodf, form}});
}

Table wrong_debt_accounts(ControlRun& run) {
    // The rules are found by section and account together, so the same account may be admitted in
    // one section and barred in another.
    const Lookup rules(run.tables.whole(u"pril69").filter(equals(TextColumn(u"vfo"), "1")), [](ConstRow rule) {
        return Key{rule[col::rasdel], rule[col::chet].trimmed()};
    });
    const Table debts = with_amounts(run, u"g_169", c_range(2, 11) + Columns{c(55), c(77)});
    Table wrong_code = no_wrong_accounts(), barred = wrong_code, unlisted = wrong_code;
    for (ConstRow debt : debts) {
        // Without a budget code there is no ending to judge, and accounts with 40160 are not
        // tested at all.
        if (is_blank(debt[kodbk]) || debt[col::kod].contains(u"40160")) continue;
        const int section = debt[rasdell];
        const QString ending = slice(debt[kodbk], 18, 3);
        const auto add_to = [&](Table& found) {
            // Outside sections 1 to 3 the ending is left blank, so the merge at the end brings all
            // such debts of an account into one row of each list.
            add_wrong_account(found, section, one_of(section, 1, 2, 3) ? ending : QString(), debt[col::kod],
                              "0503169." + debt[dk].trimmed());
        };
        bool is_listed = false;
        // A rule with priz bars the account, whatever the code ends in. A rule without it lists
        // the account and names the admitted endings in vid: with "121 129" there, ending 244 is
        // told and 129 is not.
        for (ConstRow rule : rules.all({section, debt[col::kod].trimmed()})) {
            const bool bars = !is_blank(rule[TextColumn(u"priz")]);
            is_listed |= !bars;
            if (bars || !occurs(ending, rule[col::vid])) add_to(bars ? barred : wrong_code);
        }
        // A barring rule does not make an account listed, so only a rule without priz keeps the
        // debt out of this table.
        if (!is_listed) add_to(unlisted);
    }
    Table found = no_wrong_accounts();
    // The form is not part of the merge, so an account wrong on both sides of 0503169 appears once
    // in each list. Merging each table by itself keeps the three kinds of findings in separate
    // blocks.
    for (const Table& some : {wrong_code, barred, unlisted}) found.append(some.sum_by({col::chet, kosgu, col::vid}));
    return found;
}

Table wrong_result_accounts(ControlRun& run, QStringView table) {
    const ResultAccounts accounts(run);
    const Table lines = with_amounts(run, table, c_range(2, 5)).filter(filled({col::kod}));
    Table found = no_wrong_accounts();
    for (ConstRow line : lines) {
        const int section = line[col::rasdel];
        // Sections other than 1 and 2 are never wrong here. Income and expenses are judged by
        // different rules, so the section has to be known before the code is looked at.
        const bool is_wrong =
            (section == 1 && !accounts.admits_income(line)) || (section == 2 && !accounts.admits_expense(line));
        // Exemption is asked for last and overrides the verdict, so an exempt account is not told
        // even when its code is not admitted.
        if (is_wrong && !accounts.is_exempt(line[col::chet])) {
            add_wrong_account(found, section, line[col::kod].right(3), line[col::chet], "0503110");
        }
    }
    return found;
}

// The three lists.

bool report_accounts(ControlRun& run, const Table& found) {
    // The name given to collect() identifies the list that grows from run to run. Both accounts
    // checks use "q11r" and so share one list, while the other lists have names of their own.
    return report(run, run.sink().collect("q11r", found),
                  {.page = "qch_kosgu",
                   .title = "Обнаружено несоответствие кодов счетов и КОСГУ доxодов / видов расходов ",
                   .columns = {{kosgu, "КОСГУ доxодов"},
                               {col::vid, "Вид расходов"},
                               {col::chet, "Код счета"},
                               {kodf, "Код формы"}},
                   .message = "Несоответствие кодов счетов и КОСГУ доxодов / видов расходов"});
}

bool report_kosgu(ControlRun& run, const Table& found) {
    return report(
        run, run.sink().collect("q05r", found),
        {.page = "qvid_st",
         .title = "Обнаружено несоответствие видов расходов и КОСГУ",
         .columns = {{col::eco_st, "КОСГУ"}, {col::vid, "Вид расходов"}, {col::chet, "Код счета"}, {kodf, "Код формы"}},
         .message = "Несоответствие видов расходов и КОСГУ"});
}

// The title, the caption of the account and the message differ between the budget and the
// consolidated run, but the rows of both go to the one list "q21r".
bool report_sections(ControlRun& run, const Table& found, const QString& title, const QString& account,
                     const QString& message) {
    return report(
        run, run.sink().collect("q21r", found),
        {.page = "qvid_rasd",
         .title = title,
         .columns = {{col::rasd, "РзПр"}, {col::vid, "Вид расходов"}, {col::chet, account}, {kodf, "Код формы"}},
         .message = message});
}

// Empty when the table of sections and expense kinds is fit for use.
QString what_pril6_needs(ControlRun& run) {
    // The table is asked for its rows only once it is known to exist. A missing table and an empty
    // one call for different action, so each has its own advice.
    if (!run.tables.has(u"pril6")) return "Выполните в Сервисе Корректировку структуры БД";
    if (!run.tables.whole(u"pril6").empty()) return {};
    return R"(В "НСИ" выполните обновление классификатора "Таблица соответствия разделов, подразделов и видов расходов")";
}

}  // namespace

// An empty table that callers fill or append to. Its columns have to be those that
// report_accounts() shows.
Table no_wrong_accounts() {
    return {code_field(col::vid), code_field(kosgu), code_field(col::chet), code_field(kodf)};
}

// This asks the same question as codes_of_budget_reports(), so mdkst0() leaves the totals out
// exactly when the advice is shown.
bool codes_can_be_judged(ControlRun& run) {
    return what_pril6_needs(run).isEmpty();
}

bool codes_of_budget_reports(ControlRun& run) {
    if (const QString advice = what_pril6_needs(run); !advice.isEmpty()) {
        run.context.dialogs().inform({.text = advice, .title = "Внимание!"});
        // True lets the run go on although no code was judged; false would stop it.
        return true;
    }
    if (!run.is(ControlPeriod::monthly)) {
        // When 0503169 is not due the table is still made, with no rows, so that the annual
        // findings can be appended and the list reported in the same way.
        Table accounts = run.is_due(u"169") ? wrong_debt_accounts(run) : no_wrong_accounts();
        if (run.is(ControlPeriod::annual)) accounts.append(wrong_result_accounts(run, closing_table(run)));
        if (!report_accounts(run, accounts)) return false;
    }
    // The sections are judged only if the list of KOSGU did not stop the run, as the right side of
    // && is not evaluated after false.
    return report_kosgu(run, wrong_kosgu(run, col::chet, report_123())) &&
           report_sections(run, wrong_sections(run),
                           "Обнаружено несоответствие разделов, подразделов расходов и видов расходов ", "Код счета",
                           "Несоответствие разделов, подразделов расходов и видов расходов");
}

bool consolidated_kinds_fit_kosgu(ControlRun& run) {
    // The account shown is the one that the 0503125 is made for, where the budget run shows the
    // row's own account.
    return report_kosgu(run, wrong_kosgu(run, f_chet, report_323()));
}

bool consolidated_kinds_fit_sections(ControlRun& run) {
    WrongSections wrong(run);
    // No amounts are asked for here, so a detail row of 0503317 is judged even when it holds
    // zeros.
    wrong.add(run.tables.saved(u"kras_317").filter(is_detail), {.form = "0503317", .code = col::kod});
    add_settlements(wrong, with_amounts(run, u"m_125", {c(6), c(7)}).filter(equals(col::rasdel, 2)));
    wrong.add(cash_disposals(run, report_323()), {.form = "0503323", .in_every_section = true});
    if (run.is(ControlPeriod::annual)) add_closed_expenses(wrong, run, details(run, u"kkon_110"));
    // With nothing found the list is not touched, so rows of earlier runs are not shown again.
    return wrong.rows().empty() ||
           report_sections(run, wrong.rows(), "Обнаружено несоответствие разделов, подразделов и видов расходов",
                           "Счет", "Несоответствие разделов, подразделов и видов расходов");
}

bool consolidated_codes_fit_accounts(ControlRun& run) {
    const Table found = wrong_result_accounts(run, u"kkon_110");
    // An empty result ends the check with true before collect() is reached, unlike in
    // codes_of_budget_reports(), which reports its list even when this run adds nothing.
    return found.empty() || report_accounts(run, found);
}

}  // namespace zelmina::checks
