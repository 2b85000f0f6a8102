// The codes that the institutions' forms write, against the dictionaries: an account against the income KOSGU or
// expense kind of its code (`pril69`, `pbchet1`, `pril5`), a section against its expense kind (`pril6`), and an
// expense kind against its KOSGU (`pril5`). What is found adds up over the runs of one command, as the budget's
// checks of codes do, and each of the three lists is shown once at the end.

#include <optional>
#include <set>

#include "calc/expense_kosgu.h"
#include "control/checks/code_pairs.h"
#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

const TextColumn vbd{u"vbd"}, kind_column{u"plat_mark"}, vid710{u"vid710"}, priz{u"priz"}, vfo{u"vfo"};
const FlagColumn show_flag{u"show_flag"};

// The account without the digit of its kind of support: characters 2 to 9.
QString bare(QStringView account) {
    return slice(account, 2, 8);
}

Table with_kind_digits(const ControlRun& run, Table rows) {
    if (!rows.has(kind_column)) rows.add_column(text_field(kind_column, 10));
    if (!rows.has(vbd)) rows.add_column(text_field(vbd, 1));
    for (Row row : rows) {
        const Organisation* one = run.directory.find(row[col::org_id]);
        row[kind_column] = one ? one->plat_mark.trimmed() : QString();
        row[vbd] = run.kinds.vbd(row[kind_column]);
    }
    return rows;
}

// The first row of a scheme's section that has the option set.
bool scheme_option(ControlRun& run, QStringView scheme, const FlagColumn& option, const RowTest& of_row = {}) {
    if (!run.tables.has(scheme)) return false;
    return run.tables.whole(scheme).first(option, of_row ? of_row : RowTest([](ConstRow) { return true; })) == true;
}

Table no_wrong_kinds() {
    return {code_field(col::vid), code_field(col::eco_st), code_field(col::chet), code_field(kodf)};
}

// The admitted pairs of an expense kind and a KOSGU, of the rows of `pril5` that name a kind paid in cash. Its total
// lines admit the KOSGU of an account, not the kinds that a disbursement is reported under.
enum class DictionaryTotals { admit, ignored };
ExpenseKosguPairs kinds_of_kosgu(ControlRun& run, DictionaryTotals totals) {
    const auto taken = [totals](ConstRow row) {
        return !row[col::vid].trimmed().isEmpty() && (totals == DictionaryTotals::admit || is_detail(row));
    };
    return ExpenseKosguPairs(run.tables.whole(u"pril5").filter(taken), vid710);
}

// The three collections of a run: accounts, sections, kinds. A collection that no check made is not shown.
struct Collections {
    std::optional<Table> accounts, sections, kinds;

    Table& of_accounts() {
        if (!accounts) accounts = no_wrong_accounts();
        return *accounts;
    }
};

// The debts of 0503769 against the codes that `pril69` admits for their account, kind by kind of support.
void add_debt_accounts(ControlRun& run, Collections& found) {
    const Table& rules = run.tables.whole(u"pril69");
    const Table debts = with_kind_digits(
        run, details_of_all_kinds(run, u"g_769").filter(holds_amounts(c_range(2, 11) + Columns{c(55), c(77)})));
    Table& accounts = found.of_accounts();
    for (ConstRow debt : debts) {
        const QString account = debt[col::kod];
        if (is_blank(debt[kodbk]) || one_of(slice(account, 2, 5), u"21005", u"30406") || slice(account, 2, 3) == u"401")
            continue;
        const int section = debt.get(rasdell).value_or(0);
        const QString ending = slice(debt[kodbk], 18, 3);
        const auto of_account = [&](ConstRow rule) {
            return rule[vfo].trimmed() == debt[vbd] && rule[col::rasdel] == section &&
                   bare(rule[col::chet]) == bare(account);
        };
        const auto entry = rules.find(of_account);
        const bool bars = entry && !is_blank((*entry)[priz]);
        const bool is_listed = rules.any([&](ConstRow rule) { return of_account(rule) && is_blank(rule[priz]); });
        const bool is_wrong = (entry && !bars && !occurs(ending, (*entry)[col::vid])) ||
                              (entry && bars && occurs(ending, (*entry)[col::vid])) || !is_listed;
        if (!is_wrong) continue;
        accounts.append({{section == 2 ? col::vid : kosgu, ending},
                         {col::chet, debt[vbd] + bare(account)},
                         {kodf, "0503769." + debt[dk].trimmed()}});
    }
}

// The sections of the expense debts of 0503769.
void add_debt_sections(ControlRun& run, WrongSections& sections) {
    Table debts = with_kind_digits(run, details_of_all_kinds(run, u"g_769").filter([](ConstRow row) {
        return row.get(rasdell) == 2 && !is_blank(row[kodbk]) && slice(row[kodbk], 4, 4) != u"0000" &&
               slice(row[col::kod], 2, 3) != u"401";
    }));
    debts = debts.filter(holds_amounts(c_range(2, 11) + Columns{c(55), c(77)}));
    for (Row debt : debts) debt[col::chet] = debt[vbd] + bare(debt[col::kod]);
    // A pair is told once, under the side that holds it first.
    const auto pair_of = [](ConstRow debt) { return slice(debt[kodbk], 4, 4).trimmed() + debt[kodbk].right(3); };
    std::set<QString> told;
    for (const Table& side : debts.group_by({dk})) {
        const Table untold = side.filter([&](ConstRow debt) { return !told.contains(pair_of(debt)); });
        for (ConstRow debt : side) told.insert(pair_of(debt));
        if (untold.empty()) continue;
        sections.add(untold, {.form = "0503769." + untold.front()[dk].trimmed(), .code = kodbk, .account = col::chet});
    }
}

// The expense kinds of 0503723 against their KOSGU and their sections.
void add_disbursements(ControlRun& run, Collections& found, WrongSections& sections) {
    const Table rows = details_of_all_kinds(run, u"k2_723").filter(holds_amounts({c(7)}));
    const ExpenseKosguPairs admitted = kinds_of_kosgu(run, DictionaryTotals::ignored);
    // The sub-articles of 290 came into the dictionary in September 2018.
    const bool before_290 = run.context.year() <= 2018 && run.month < 9;
    Table kinds = no_wrong_kinds();
    for (ConstRow row : rows) {
        const QString kind = row[col::vid].trimmed(), kosgu_code = row[col::eco_st].trimmed();
        if (admitted.admits(kind, kosgu_code) || (before_290 && kosgu_code.startsWith(u"29"))) continue;
        kinds.append({{col::vid, kind}, {col::eco_st, kosgu_code}, {kodf, "0503723"}});
    }
    found.kinds = kinds.sum_by({col::vid, col::eco_st});
    sections.add(rows, {.form = "0503723"});
}

// 0503810 where the organisation keeps it, 0503710 for the others: each with the code of its form.
std::vector<std::pair<Table, QString>> closing_710(ControlRun& run) {
    const Columns amounts = c_range(2, 5);
    const Table separate = details_of_all_kinds(run, u"klik_710");
    std::set<int> keeps_separate;
    for (ConstRow row : separate) {
        if (holds_amounts(amounts)(row)) keeps_separate.insert(row[col::org_id]);
    }
    const auto kept = [&](bool is_separate) {
        return [&, is_separate](ConstRow row) { return keeps_separate.contains(row[col::org_id]) == is_separate; };
    };
    return {{details_of_all_kinds(run, u"k_710").filter(kept(false)), "0503710"},
            {separate.filter(kept(true)), "0503810"}};
}

// The accounts of the institutions' chart that 0503710 reports.
struct ChartOfInstitutions {
    explicit ChartOfInstitutions(ControlRun& run) {
        const ExpenseKosguPairs all_kinds(run.tables.whole(u"pril5"), vid710);
        for (ConstRow line : run.tables.whole(u"pbchet1")) {
            const QString account = line[col::chet], codes = line[kosgu].trimmed();
            const bool of_expenses = account.contains(u"40120"), of_income = account.contains(u"40110");
            if (of_expenses && line[show_flag] == true && (codes.isEmpty() || codes.contains(u"000"))) {
                if (is_detail(line)) exempt.insert(bare(account));
                left_out.insert(bare(account));
            }
            if (codes.isEmpty()) continue;
            if (of_expenses) {
                QStringList first_two{slice(codes, 1, 3)};
                if (codes.contains(u',')) first_two.append(slice(codes, 5, 3));
                for (const QString& kind : all_kinds.kinds_of(first_two)) expenses.insert(bare(account) + kind);
            }
            if (of_income) {
                income_accounts.insert(bare(account));
                income.insert(bare(account) + slice(codes, 1, 3));
                for (const int comma : {4, 8, 12, 16}) {
                    if (slice(codes, comma, 1) == u",") income.insert(bare(account) + slice(codes, comma + 1, 3));
                }
            }
        }
    }

    CodeSet expenses, income, income_accounts, exempt, left_out;
};

// The sections of the expenses of 0503710 (or 0503810).
void add_closing_sections(ControlRun& run, const ChartOfInstitutions& chart, WrongSections& sections) {
    for (const auto& [rows, form] : closing_710(run)) {
        sections.add(rows.filter(holds_amounts(c_range(2, 5))).filter([&](ConstRow row) {
            return row[col::rasdel] == 2 && !chart.left_out.contains(bare(row[col::chet]));
        }),
                     {.form = form, .code = col::kod});
    }
}

// The accounts of 0503710 (or 0503810) against the KOSGU and expense kinds of the chart. The chart is that of
// 0503710, and its findings are told under that form whichever of the two was read.
void add_closing_accounts(ControlRun& run, const ChartOfInstitutions& chart, Collections& found) {
    Table& accounts = found.of_accounts();
    for (const auto& read : closing_710(run)) {
        for (ConstRow row : read.first.filter(holds_amounts(c_range(2, 5)))) {
            if (is_blank(row[col::kod])) continue;
            const QString account = bare(row[col::chet]), ending = row[col::kod].trimmed().right(3);
            const int section = row[col::rasdel];
            const bool is_wrong =
                (section == 2 && !chart.expenses.contains(account + ending) && !chart.exempt.contains(account)) ||
                (section == 1 && chart.income_accounts.contains(account) && !chart.income.contains(account + ending));
            if (!is_wrong) continue;
            accounts.append(
                {{section == 2 ? col::vid : kosgu, ending}, {col::chet, row[col::chet]}, {kodf, "0503710"}});
        }
    }
}

Table obligations_775(ControlRun& run, int section) {
    const Columns amounts = section <= 2 ? Columns{c(2)} : c_range(2, 4);
    return details_of_all_kinds(run, u"g%1_775"_s.arg(section)).filter(holds_amounts(amounts)).filter([](ConstRow row) {
        return row[col::rasdel] == 2;
    });
}

// The sections of the obligations of 0503775.
void add_obligation_sections(ControlRun& run, WrongSections& sections) {
    for (int section = 1; section <= 4; ++section) {
        // The account is shown under the digit of its kind of support, as those of 0503769 are.
        Table shown = with_kind_digits(run, obligations_775(run, section));
        for (Row row : shown) row[col::chet] = row[vbd] + bare(row[col::chet]);
        sections.add(shown, {.form = u"0503775.%1"_s.arg(section), .code = kodbk, .account = col::chet});
    }
}

// The accounts of the obligations of 0503775 against their expense kinds.
void add_obligation_accounts(ControlRun& run, Collections& found) {
    const ExpenseKosguPairs admitted = kinds_of_kosgu(run, DictionaryTotals::admit);
    Table& accounts = found.of_accounts();
    for (int section = 1; section <= 4; ++section) {
        const QString form = u"0503775.%1"_s.arg(section);
        for (ConstRow row : obligations_775(run, section)) {
            if (is_blank(row[kodbk])) continue;
            const QString kind = row[kodbk].trimmed().right(3);
            if (admitted.admits(kind, slice(row[col::chet], 7, 3))) continue;
            accounts.append({{col::vid, kind}, {col::chet, row[col::chet]}, {kodf, form}});
        }
    }
}

}  // namespace

bool codes_of_institutions(ControlRun& run) {
    const Context& context = run.context;
    const bool monthly = run.is(ControlPeriod::monthly), annual = run.is(ControlPeriod::annual);
    if (monthly) return true;
    const bool quarterly = run.is(ControlPeriod::quarterly);
    const bool with_769 = !quarterly || run.kv_inc(u"769"), with_723 = !quarterly || run.kv_inc(u"723");
    const int type = int(context.OrgType());
    const bool of_budget_body = type == 5 || (type == 4 && context.settings.qmembase.vidbud_bas == 1);

    Collections found;
    WrongSections sections(run);
    bool has_sections = false;
    const auto of_769_scheme = [](int part) { return equals(rasdeln, part); };
    if (with_769 && scheme_option(run, u"templ769", FlagColumn(u"voc_bk"), of_769_scheme(1))) {
        add_debt_accounts(run, found);
    }
    const bool by_kosgu_769 = run.tables.has(u"templ769") && run.tables.whole(u"templ769").any([](ConstRow row) {
        return row[col::rasdel] == 2 && row.get(rasdeln) == 1 && row[FlagColumn(u"voc_kosgu")] == true &&
               row.get(IntColumn(u"kol_zn")) == 4;
    });
    if (with_769 && by_kosgu_769) {
        add_debt_sections(run, sections);
        has_sections = true;
    }
    if (with_723) {
        add_disbursements(run, found, sections);
        has_sections = true;
    }
    if (annual) {
        const ChartOfInstitutions chart(run);
        if (!of_budget_body && scheme_option(run, u"templ710", FlagColumn(u"voc_rasd"), equals(col::rasdel, 2))) {
            add_closing_sections(run, chart, sections);
            has_sections = true;
        }
        if (scheme_option(run, u"templ775", FlagColumn(u"voc_rasd"))) {
            add_obligation_sections(run, sections);
            has_sections = true;
        }
        // The accounts of 0503710 are listed before those of 0503775.
        if (!of_budget_body) add_closing_accounts(run, chart, found);
        add_obligation_accounts(run, found);
    }

    const QString income_kosgu = "КОСГУ доxодов";
    if (found.accounts &&
        !report(run, run.sink().collect("q11r", *found.accounts),
                {.page = "qch_kosgu",
                 .title = "Обнаружено несоответствие кодов счетов и КОСГУ доxодов / видов расходов ",
                 .columns =
                     {{kosgu, income_kosgu}, {col::vid, "Вид расходов"}, {col::chet, "Код счета"}, {kodf, "Код формы"}},
                 .message = "Несоответствие кодов счетов и КОСГУ доxодов / видов расходов"})) {
        return false;
    }
    if (has_sections &&
        !report(run, run.sink().collect("q21r", sections.rows()),
                {.page = "qvid_rasd",
                 .title = "Обнаружено несоответствие разделов, подразделов расходов и видов расходов ",
                 .columns =
                     {{col::rasd, "РзПр "}, {col::vid, "Вид расходов "}, {col::chet, "Код счета"}, {kodf, "Код формы"}},
                 .message = "Несоответствие разделов, подразделов расходов и видов расходов"})) {
        return false;
    }
    return !found.kinds || report(run, run.sink().collect("q05r", *found.kinds),
                                  {.page = "qvid_st",
                                   .title = "Обнаружено несоответствие видов расходов и КОСГУ",
                                   .columns = {{col::eco_st, "КОСГУ"}, {col::vid, "Вид расходов"}, {kodf, "Код формы"}},
                                   .message = "Несоответствие видов расходов и КОСГУ"});
}

}  // namespace zelmina::checks
