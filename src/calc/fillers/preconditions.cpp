/*
 * Decides, before a form is filled, whether the filling may go on. The warnings compare grouped
 * postings with the total kinds of expense, show what they find and let the run continue whatever
 * the result. The checks on balances look up saved tables named by a prefix and the form's number,
 * such as `k_130`, and ask before one balance displaces the other. In a run of all forms, a
 * missing balance or account brings no message.
 */
#include "calc/fillers/preconditions.h"

#include "calc/columns.h"
#include "calc/fillers/expense_lines.h"
#include "calc/postings/rule_matcher.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using namespace post;

// The two lists run in parallel: the n-th kind belongs to the n-th account or pair, so a kind can
// appear several times. Empty lists show no dialog.
void warn(const FillerRun& run, const QString& found, const QStringList& accounts, const QStringList& kinds,
          const QString& reports) {
    if (accounts.isEmpty()) return;
    run.context.dialogs().inform({found + accounts.join(u',') + " по итоговым видам расходов: " + kinds.join(u',') +
                                      ". Данные не будут отражены в " + reports,
                                  "Внимание!"});
}

void warn_of_entries(const FillerRun& run, const RowTest& is_concerned, const QString& reports) {
    const QStringList totals = total_expense_kinds(run);
    QStringList pairs, kinds;
    // Summing by both accounts and the kind makes one group of the postings that share them, so
    // the message does not repeat a pair for every posting.
    for (const Table entries = run.q01.summed_by({nd, nk, cstv}); ConstRow entry : entries) {
        if (!totals.contains(entry[cstv].trimmed()) || !is_concerned(entry)) continue;
        pairs << entry[nd] + u'-' + entry[nk];
        kinds << entry[cstv];
    }
    warn(run, "Обнаружены корреспонденции ", pairs, kinds, reports);
}

// An `orgid` of 0 is no id to look up a balance by, so `orgid1` takes its place.
int balance_owner(const FillerRun& run) {
    return run.orgid() != 0 ? run.orgid() : run.orgid1();
}

// `calculated` is the balance about to be made and `other` the one that gives way, so
// `may_replace_230` passes 130 and then 230. The answer is true without a question when none of
// the three tables of `other` has rows. When the user declines it is false, and nothing has been
// marked for replacement.
bool may_replace(FillerRun& run, int org_id, int calculated, int other, const QString& closing) {
    const Selection whole{.organisations = {{org_id}}, .month = run.month};
    Selection first_section = whole;
    // Only section 1 of the `closing` table belongs to the balance here; rows of its other
    // sections are neither looked for nor replaced.
    first_section.where = [](ConstRow row) { return row[col::rasds] == 1; };
    const std::pair<QString, Selection> reports[] = {
        {QString("k_%1").arg(other), whole}, {QString("g_%1").arg(other), whole}, {closing, first_section}};

    const auto is_saved = [&](const auto& report) { return !run.saved(report.first, report.second).empty(); };
    if (std::ranges::none_of(reports, is_saved)) return true;
    const QString question =
        QString("При расчете ф.0503%1 отчеты ф.0503%2 (баланс, справка, ф.110) будут удалены. Выполнить расчет?")
            .arg(calculated)
            .arg(other);
    if (!run.context.dialogs().confirm({question, "Внимание!"})) return false;
    for (const auto& [table, selection] : reports) {
        // In a run of all forms the replacement is also staged under the `k_` table of the new
        // balance, which ties the deletion to the saving of that balance. A single form lists its
        // tables in `run.replaced`.
        if (run.all_forms()) {
            run.replace(table, selection);
            run.staged.replace_on_save(QString("k_%1").arg(calculated), org_id, {table, selection.where});
        } else {
            run.replaced.push_back({table, selection.where});
        }
    }
    return true;
}

}  // namespace

bool warn_of_total_kinds_127(FillerRun& run) {
    // An entry counts when 30405 occurs in its credit account or the second character of either
    // account is 5: "150313000" counts, "120611000" does not.
    const auto is_payment_or_plan = [](ConstRow entry) {
        return occurs(u"30405", entry[nk]) || one_of(u"5", slice(entry[nd], 2, 1), slice(entry[nk], 2, 1));
    };
    warn_of_entries(run, is_payment_or_plan, "отчетах 0503127, 0503123, 0503128");
    return true;
}

bool warn_of_total_kinds_124(FillerRun& run) {
    warn_of_entries(
        run, [](ConstRow entry) { return occurs(u"40220", entry[nd]); }, "отчетe 0503124");
    return true;
}

bool warn_of_total_kinds_128(FillerRun& run) {
    QStringList ruled;
    for (const QStringView suffix : {u"1282", u"128"}) {
        // Three characters from the second one on are kept: "120611000" gives 206, so a balance on
        // any account of 206 will match.
        for (const AccountRule& rule : account_rules(run.table(u"ndnk"), suffix).rules) ruled << slice(rule.bch, 2, 3);
    }
    const QStringList totals = total_expense_kinds(run);
    QStringList listed, kinds;
    for (const PostingSide& side : both_sides) {
        // Each side is summed with its own kind of expense, so the kind of one account is not
        // reported against the other.
        for (const Table entries = run.q01.summed_by({nd, nk, side.kind}); ConstRow entry : entries) {
            // Only balances are tested here, whereas `warn_of_entries` takes turnovers too.
            if (is_turnover(entry) || !ruled.contains(slice(entry[side.account], 2, 3))) continue;
            if (!totals.contains(entry[side.kind].trimmed())) continue;
            listed << entry[side.account];
            kinds << entry[side.kind];
        }
    }
    warn(run, "Обнаружены остатки по счетам ", listed, kinds, "ф. 0503128");
    return true;
}

bool may_replace_230(FillerRun& run) {
    return may_replace(run, balance_owner(run), 130, 230, "klik_110");
}

bool may_replace_130(FillerRun& run) {
    return may_replace(run, run.orgid(), 230, 130, "kgr_110");
}

bool has_saved_balance(const FillerRun& run, int balance) {
    const Selection own{.organisations = {{balance_owner(run)}}, .month = run.month};
    if (!run.saved(QString("k_%1").arg(balance), own).empty()) return true;
    if (!run.all_forms()) {
        run.context.dialogs().inform(
            {QString("Нет баланса ф.0503%1. Выполните расчёт баланса.").arg(balance), "Внимание!"});
    }
    return false;
}

bool has_current_layout(FillerRun& run) {
    // The list of fields is enough to tell, so the rows of the file are not needed.
    if (Table(read_dbf_fields(run.fot)).has(post::col_p1)) return true;
    run.context.dialogs().inform(
        {.text = "Версия по бухгалтерскому учету устарела. Выполните обновление Тармина.", .title = "Возврат"});
    return false;
}

bool has_account_125(FillerRun& run) {
    // A run of all forms passes even when no account has been chosen.
    if (run.all_forms() || !run.f_name125.isEmpty()) return true;
    run.context.dialogs().inform({"Не выбран счёт для расчёта формы 0503125."});
    return false;
}

}  // namespace zelmina
