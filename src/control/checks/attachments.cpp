/*
 * Compares figures inside one report or between two reports and tells the user where they
 * disagree. Checks that bring two sources together add both to one `Tally` under a common key,
 * each side in its own amount columns, so that a code known to one side only still gets a row,
 * with zero on the other. Other checks test single rows. The rows found go to a reporting call,
 * whose answer is the result of the check; a check that returns early because it found nothing
 * returns true.
 */
#include "app/codes.h"
#include "calc/reporting_threshold.h"
#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

constexpr int total_section = 9;  // of 0503163

// Keeps the two sides of one account apart in a key: "120551000" with `dk` "1" gives
// "120551000_1".
QString account_and_side(const QString& account, ConstRow row) {
    return account.trimmed() + u'_' + row[dk].trimmed();
}

// How 0503163 writes the codes of a section: the administrator and as many characters as its scheme says.
class ShortCodes {
public:
    // `kol_zn` is the number of characters that count after the first three of a code; it falls
    // back to 0 when the scheme has no row for the section.
    ShortCodes(const Table& scheme, const Table& changes, int section)
        : section_(section),
          length_(scheme.first(IntColumn(u"kol_zn"), equals(col::rasdel, section)).value_or(0)),
          lines_(changes.filter(equals(col::rasdel, section))),
          listed_(codes_of(lines_, [this](ConstRow row) { return slice(row[col::kod], 4, length_); })) {}

    // The lines of 0503163, and beside them the plan of the codes that it lists.
    void add_to(Tally& sides, const Table& plans, const std::function<QString(ConstRow)>& code) const {
        sides.add(lines_, {c(3)}, [this](ConstRow row) { return key(row, row[col::kod]); });
        // Only plans whose cut code the section lists are added, so a plan that 0503163 does not
        // mention is not reported as a difference. The test starts at the fourth character: the
        // same code under another administrator passes it and gets a row of its own.
        sides.add(plans.filter([&](ConstRow row) { return listed_.contains(slice(code(row), 4, length_)); }),
                  {col::plan}, [&](ConstRow row) { return key(row, code(row)); });
    }

private:
    // With a length of 4 the key keeps seven characters, so "00101040000000000" becomes "0010104".
    // Both sides must be cut alike, or equal codes would not meet.
    Key key(ConstRow row, const QString& code) const {
        return {row[col::org_id], section_, slice(code, 1, 3 + length_)};
    }

    // The order of these members matters: `listed_` is computed from `lines_` and `length_` while
    // the object is being constructed, so it has to come after them.
    int section_, length_;
    Table lines_;
    CodeSet listed_;
};

// A 0503127 that has no plan in its lines for the sections of 0503163 is compared by its subtotals.
Table planned_expenses(const ControlRun& run, const Table& expenses, const Table& changes) {
    const CodeSet sections =
        codes_of(changes.filter(equals(col::rasdel, 2)), [](ConstRow row) { return slice(row[col::kod], 4, 4); });
    // One detail row with a plan in any of the listed sections is enough to compare by lines; form
    // 117 is compared by lines in any case.
    const bool by_lines = execution_form(run) == u"117" || expenses.any([&](ConstRow row) {
        return is_detail(row) && row[col::plan] != 0 && sections.contains(row[col::rasd].trimmed());
    });
    // Detail rows and subtotals are never mixed, since that would count a plan twice. Among the
    // subtotals the `vvsras` line is left out, because the caller compares it separately under the
    // key of the total.
    return expenses.filter(
        [&](ConstRow row) { return by_lines ? is_detail(row) : !is_detail(row) && row[col::str_num] != vvsras; });
}

// The accounts are given without their first character: "120432000" is matched as "20432000". Rows
// with a zero in column 2 are dropped, so a row that comes back holds an amount.
Table investments_on(ControlRun& run, const QStringList& accounts) {
    return own_rows(run, u"g_171").filter([&](ConstRow row) {
        return row[c(2)] != 0 && accounts.contains(slice(row[col::chet], 2, 8));
    });
}

bool report_owners(ControlRun& run, const Table& rows, const QString& message) {
    if (rows.empty()) return true;
    QStringList names;
    // Summing by organisation alone leaves one row for each, so an organisation with several
    // faulty rows is named once.
    for (const int id : rows.sum_by({col::org_id}, {}).values(col::org_id))
        names << run.directory.at(id).org_name.trimmed();
    return run.report({run.request.idmy != 0 ? message : message + "по организациям: " + names.join(", ")});
}

}  // namespace

bool accounts_169_are_current(ControlRun& run) {
    const Table outdated = details(run, u"g_169").filter([](ConstRow row) {
        return row[col::rasdel] == 0 &&
               one_of(slice(row[col::kod], 2, 5), u"20930", u"20582", u"20940", u"20691", u"30291", u"20983");
    });
    // An outdated account matters only when one of these columns holds an amount; a row of zeros
    // raises no message.
    const CodeSet accounts = codes_of(outdated.filter(holds_amounts(c_range(2, 14) + Columns{c(55), c(77)})),
                                      [](ConstRow row) { return row[col::kod].trimmed(); });
    if (accounts.empty()) return true;

    const QString message =
        "В ф.0503169 обнаружены устаревшие коды счетов: " + QStringList(accounts.begin(), accounts.end()).join(u',');
    // For the export window the message is only shown and the check still returns true, so that
    // this finding does not count against the export.
    if (run.request.caller != ControlCaller::export_window) return run.report({message});
    run.context.dialogs().inform({.text = message, .title = "Внимание!"});
    return true;
}

bool parts_169_agree(ControlRun& run) {
    const Table& scheme = run.tables.whole(u"templ69");
    // A scheme without a row for the part gives no value, which compares unequal to true and so
    // means no codes.
    const auto has_codes = [&](int part) { return scheme.first(FlagColumn(u"voc_bk"), equals(rasdeln, part)) == true; };
    // The budget code takes part in the key only when both parts have it. Otherwise twenty zeros
    // stand in for it on both sides, and the rows of an account add up to one figure whatever
    // their codes.
    const auto key = [by_codes = has_codes(1) && has_codes(2)](ConstRow row) {
        return Key{account_and_side(row[col::kod], row), by_codes ? row[kodbk] : QString(20, u'0')};
    };
    Tally parts({code_field(col::kod), code_field(kodbk)}, {c(3), c(30)});
    // In each pair the first column is the tally's and the second the source's: column 11 of part
    // 1 goes into `c(3)`, column 2 of part 2 into `c(30)`.
    parts.add(details_of_all_kinds(run, u"g_169").filter(equals(rasdeln, 1)), {{c(3), c(11)}}, key);
    parts.add(details_of_all_kinds(run, u"g2_169").filter(equals(rasdeln, 2)), {{c(30), c(2)}}, key);

    Table rows = deviating(parts.sums(), {{otkl, c(3), c(30)}});
    // Some budgets itemise only the debts above a threshold.
    const ReportingThreshold threshold = ReportingThreshold::of(run.context, scheme.filter(equals(rasdeln, 2)));
    // The threshold is applied to the summed amount of part 2, after the tally, and not to the
    // single rows that went into it.
    rows.erase_if([&](ConstRow row) { return threshold.leaves_out(row[c(30)]); });
    return report(
        run, rows,
        {.page = "q169_169",
         .title = "Обнаружено расхождение в ф.0503169",
         .columns = {{col::kod, "Код счета"}, {kodbk, "Код БК"}, {c(3), "Раздел 1.Гр.11"}, {c(30), "Раздел 2.Гр.2"}},
         .message = "В отчете ф.169 обнаружено расхождение "});
}

// A debt that stood at the start of the year and neither grew nor shrank should be overdue in
// full. With 500 at the start and no movement, 500 overdue is accepted and 300 is reported.
bool is_idle_debt(ConstRow row) {
    return row[c(2)] != 0 && row[c(55)] == 0 && row[c(77)] == 0 && row[c(11)] != row[c(2)];
}

bool report_idle_debts(ControlRun& run, const Table& found, const QString& form) {
    const QString page = "q169_769";  // which the export fills from the debts of both forms
    const bool collects = run.request.caller == ControlCaller::export_window;
    // In the export window the rows to show are what `collect` returns for the shared page; for
    // other callers they are this form's own.
    return report(run, collects ? run.sink().collect(page, found) : found,
                  {.page = page,
                   .title = u"Обнаружено несоответствие просроченной задолженности в ф.0503%1 "_s.arg(form),
                   .columns = {{col::kod, "Код счета"},
                               {kodbk, "Код БК"},
                               {c(2), "гр.2 Ост.на НГ"},
                               {c(55), "гр.5 Увеличение зад."},
                               {c(77), "Гр.7 Уменьшение зад."},
                               {c(9), "гр.9 Ост.на КГ"},
                               {c(11), "гр.11 Просроч.зад."}},
                   .message = u"В отчете %1 обнаружено несоответствие просроченной задолженности "_s.arg(form)});
}

bool idle_debts_169_are_overdue(ControlRun& run) {
    const Table idle = details(run, u"g_169").filter([](ConstRow row) {
        const QString account = slice(row[col::kod], 2, 5);
        // The account is compared without its first character, so these exceptions hold whatever
        // that character is.
        return is_idle_debt(row) && !account.startsWith(u'4') && !one_of(account, u"20581", u"20551");
    });
    if (idle.empty()) return true;

    Tally debts({code_field(dk), code_field(col::kod), code_field(kodbk)}, {c(2), c(55), c(77), c(9), c(11)});
    debts.add(idle, {c(2), c(55), c(77), c(9), c(11)}, [](ConstRow row) {
        // The first character is replaced by "1", so accounts that differ only in it are summed
        // together: "220531000" and "120531000" both become "120531000". The test for idle debts
        // has already been made on the single rows.
        return Key{row[dk], account_and_side(u'1' + slice(row[col::kod], 2, 8), row), row[kodbk]};
    });
    return report_idle_debts(run, debts.sorted_rows(), "169");
}

bool form_163_equals_plan(ControlRun& run) {
    const Table& scheme = run.tables.whole(u"templ63");
    const Table changes = own_rows(run, u"g_163");
    const Table expenses = own_rows(run, execution_table(run, u"ras"));
    const bool with_sources = scheme.first(FlagColumn(u"voc_vkl"), equals(col::rasdel, 3)) == true;
    // Without sources this table is empty, and the two additions made from it below add nothing.
    const Table sources = with_sources ? own_rows(run, execution_table(run, u"ist")) : Table();

    // Each organisation's changes against its own plan: a sum of several would be nobody's.
    Tally sides({integer_field(col::org_id), integer_field(col::rasdel), code_field(col::kod)}, {col::plan, c(3)});
    ShortCodes(scheme, changes, 2).add_to(sides, planned_expenses(run, expenses, changes), voc_ras_key);
    ShortCodes(scheme, changes, 3).add_to(sides, sources.filter(is_detail), [](ConstRow row) { return row[col::kod]; });
    // One row per organisation holds the totals. The fixed section number and caption let lines
    // from three tables meet there, though their own codes differ.
    const auto total = [](ConstRow row) { return Key{row[col::org_id], total_section, "Итого"}; };
    sides.add(changes.filter(equals(col::rasdel, total_section)), {c(3)}, total);
    sides.add(expenses.filter(equals(col::str_num, vvsras)), {col::plan}, total);
    // The plan of the sources is added to that of the expenses: plans of 900 and 100 agree with a
    // total of 1000 in 0503163.
    sides.add(sources.filter(equals(col::str_num, vvsist45)), {col::plan}, total);

    const Table compared = with_differences(sides.sums(), {{cplan, col::plan, c(3)}});
    // One difference is enough for a report, which then gets the whole comparison and not only the
    // rows that differ.
    if (!compared.any(holds_amounts({cplan}))) return true;
    const QString form = execution_form(run);
    return report(run, with_totals_marked(compared, equals(col::rasdel, total_section)),
                  {.page = "q163r127",
                   .title = u"Обнаружено расхождение в ф.%1 и ф.0503163"_s.arg(form),
                   .columns = {{col::rasdel, "Раздел"},
                               {col::kod, "Код БК"},
                               {col::plan, "План ф." + form},
                               {c(3), "План ф.163"},
                               {cplan, "Отклонение"}},
                   .message = u"В отчете ф.163 и %1 обнаружено расхождение "_s.arg(form)});
}

bool enterprises_161_match_171(ControlRun& run) {
    Tally sides({integer_field(col::org_id)}, {c(2), c(4)});
    sides.add(investments_on(run, {"20432000"}), {c(2)});
    sides.add(own_rows(run, u"g_161").filter(equals(col::str_num, 60)), {c(4)});
    // Only presence is compared, as one column is an amount and the other a count: 5000 against 3
    // agrees, 5000 against 0 is reported.
    const auto in_one_form_only = [](ConstRow row) { return (row[c(2)] == 0) != (row[c(4)] == 0); };
    return report_owners(run, sides.sums().filter(in_one_form_only),
                         "Количество ГУП, отраженное в ф. 0503161 не соответствует количеству ГУП в ф. 0503171  ");
}

bool no_deposits_in_171(ControlRun& run) {
    // Each row found here is an error in itself, since rows with a zero in column 2 have already
    // been left out.
    return report_owners(run, investments_on(run, {"20421000", "20422000"}),
                         "В отчете ф.171 не должно быть данных по счетам 020421000, 020422000 ");
}

bool sections_172_agree(ControlRun& run) {
    Tally sides({code_field(col::chet), code_field(col::kod)}, {c(2), c(3), c(20), c(30)});
    sides.add(details_of_all_kinds(run, u"g_172").filter([](ConstRow row) { return one_of(row[rasdeln], 1, 2); }),
              {c(2), c(3)});
    // Columns 5 and 6 of section 3 go into `c(20)` and `c(30)`, beside columns 2 and 3 of sections
    // 1 and 2; a difference in either pair is enough to report the row.
    sides.add(details_of_all_kinds(run, u"g3_172").filter(equals(rasdeln, 3)), {{c(20), c(5)}, {c(30), c(6)}});
    const auto differs = [](ConstRow row) { return row[c(2)] != row[c(20)] || row[c(3)] != row[c(30)]; };
    return report(run, sides.sums().filter(differs),
                  {.page = "q172_172",
                   .title = "Обнаружено расхождение в ф.0503172",
                   .columns = {{col::chet, "Код счета"},
                               {col::kod, "Код БК"},
                               {c(2), "Раздел 1,2. Гр.2"},
                               {c(20), "Раздел 3.Гр.5"},
                               {c(3), "Раздел 1,2. Гр.3"},
                               {c(30), "Раздел 3.Гр.6"}},
                   .message = "В отчете ф.172 обнаружено расхождение "});
}

bool form_164_has_budget_data(ControlRun& run) {
    const Table unfilled = own_rows(run, u"g_164").filter([](ConstRow row) {
        return row[col::str_num] == 200 && !is_blank(row[col::kod]) && row[c(4)] == 0;
    });
    const QString text = "В ф.0503164 гр.4 должна быть заполнена, требуется объяснение";
    return report(
        run, unfilled,
        {.title = text, .columns = {{col::kod, "Код БК"}, {c(4), "Гр.4 Доведенные бюдж.данные"}}, .message = text});
}

bool savings_175_4_add_up(ControlRun& run) {
    const QString text = "В ф.0503175.4 гр.4=гр.2-гр.3, требуется объяснение";
    // Each detail row is tested by itself, so errors that cancel out in a total are still found:
    // 100 and 30 must give 70 in the same row.
    return report(run, details(run, u"g4_175").filter([](ConstRow row) { return row[c(4)] != row[c(2)] - row[c(3)]; }),
                  {.title = text,
                   .columns = {{col::rasdel, "Раздел"},
                               {col::chet, "Код счета"},
                               {kodbk, "Код БК"},
                               {c(2), "Гр.2"},
                               {c(3), "Гр.3"},
                               {c(4), "Гр.4"}},
                   .message = text});
}

bool balance_324_is_returned(ControlRun& run) {
    // Columns 12 and 13 of the same row are compared, so no tally is needed. Only the page depends
    // on whether the report is consolidated; the rule is the same.
    return report(run, deviating(own_rows(run, u"k1_324"), {{otkl, c(12), c(13)}}),
                  {.page = run.subject == ControlRun::Of::consolidated_report ? "q324u324" : "q324_324",
                   .title = "Обнаружено расхождение в ф.0503324",
                   .columns = {{col::ved, "Код главы"},
                               {col::cst, "Код целевой статьи"},
                               {col::kod, "Код дохода"},
                               {c(12), "Гр.12 Остаток на КГ"},
                               {c(13), "Гр.13 Подлежащий возврату"},
                               {otkl, "Отклонение"}},
                   .message = "В отчете ф.324 обнаружено расхождение "});
}

}  // namespace zelmina::checks
