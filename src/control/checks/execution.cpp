/*
 * Compares execution with what was approved, and the execution shown in one form with that in
 * another. Each check reads saved rows, keeps those that break its rule and hands them to the
 * report, whose answer it returns. The comparison of 0503124 with 0503127 goes further: it walks
 * the three sections, brings the rows of both forms under common codes and lists the sums that
 * differ. The checks keep nothing between them, so none relies on another having run.
 */
#include <algorithm>

#include "app/codes.h"
#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

// The first holds the amount of 0503124 beside that of 0503127, which stays in col::fact.
constexpr AmountColumn fact1{u"fact1"}, l_saldo{u"l_saldo"};

// What the comparison of the two forms needs to know of a section. The part completes the table
// names: "doh" gives kdoh_127 and mdoh_124.
struct Section {
    int number;
    const char16_t* part;
    int total_line;
    const char16_t* total_name;  // the blank puts it before the codes
};

constexpr Section sections[]{{1, u"doh", vvsdoh45, u" Всего доходов"},
                             {2, u"ras", vvsras, u" Всего расходов"},
                             {3, u"ist", vvsist45, u" Всего ИФДБ"}};

// Both forms must pass through this function, as their rows meet only under equal keys. A total
// line takes the name of its section in place of a code, so the totals of the two forms meet as
// well.
Key code_in(const Section& section, ConstRow row) {
    if (row[col::calc_mark]) return {section.number, section.total_name};
    if (section.number != 2) return {section.number, without_administrator(row[col::kod])};
    // The department at the head of the key gives way to zeros, so the expenses of different
    // departments add up under one code. With the department 092, a key that begins 0920104
    // becomes 0000104.
    return {section.number, "000" + voc_ras_key(row).mid(row[col::ved].trimmed().size())};
}

// Strict and signed. Equal amounts pass, and so does -100 approved against -120 executed, which is
// why the sources in receipts_127_within_plan() have a test of their own.
RowTest below(const AmountColumn& approved, const AmountColumn& executed) {
    return [=](ConstRow row) { return row[approved] < row[executed]; };
}

// Takes its table by value, so the caller's rows stay without the section. The column has to be
// added before it can be filled.
Table in_section(Table rows, int section) {
    rows.add_column(integer_field(col::rasdel));
    rows.fill(col::rasdel, section);
    return rows;
}

}  // namespace

bool form_124_equals_127(ControlRun& run) {
    std::vector<int> of_the_budget;
    for (const Organisation& one : run.directory.all()) {
        if (one.in_consolidation()) of_the_budget.push_back(one.id);
    }

    Tally sides({integer_field(col::rasdel), code_field(col::kod)}, {col::fact, fact1});
    for (const Section& section : sections) {
        // One total line per section is let through besides the details; other totals would only
        // repeat them.
        const RowTest is_compared = is_detail_or(section.total_line);
        Table reports = run.tables.saved(u"k%1_127"_s.arg(section.part), of_the_budget).filter(is_compared);
        Table own = own_rows(run, u"m%1_124"_s.arg(section.part)).filter(is_compared);
        // Must come before the rows are added: once in the tally, these lines would show up as
        // deviations.
        if (section.number == 3) {
            // The two forms show the movement of cash in different ways.
            reports.erase_if([](ConstRow row) { return one_of(row[col::str_num], vvsis811, vvsis812); });
            own.erase_if([](ConstRow row) { return one_of(slice(row[col::kod], 18, 3), u"510", u"610"); });
        }
        const auto code = [&](ConstRow row) { return code_in(section, row); };
        sides.add(reports, {col::fact}, code);
        // Column 5 of 0503124 goes into fact1. A code that only one form holds leaves the other
        // side without an amount, and is listed with its whole sum as the deviation.
        sides.add(own, {{fact1, c(5)}}, code);
    }
    // After the tally only the code still tells a total, so it is known by the name that code_in()
    // gave it.
    const auto is_total = [](ConstRow row) {
        return std::ranges::any_of(sections,
                                   [&](const Section& section) { return row[col::kod] == section.total_name; });
    };
    return report(run, with_totals_marked(deviating(sides.sums(), {{otkl, col::fact, fact1}}), is_total),
                  {.page = "q124_127",
                   .title = "Обнаружено расхождение в ф.0503124-0503127",
                   .columns = {{col::rasdel, "Раздел"},
                               {col::kod, "Код БК"},
                               {col::fact, "ф.0503127"},
                               {fact1, "ф.0503124"},
                               {otkl, "Отклонение"}},
                   .message = "В отчетах ф.124-127 обнаружено расхождение "});
}

bool expenses_127_within_limits(ControlRun& run) {
    // Either sign is enough: a negative remainder, or execution above the limit, even where the
    // saved remainder does not show it.
    const Table overspent =
        details(run, u"kras_127").filter([](ConstRow row) { return row[l_saldo] < 0 || row[limit] < row[col::fact]; });
    return report(run, in_section(overspent, 2),
                  {.title = "Обнаружено несоответствие в ф.0503127 между колонками, требующее объяснения (гр.5>=гр.9)",
                   .columns = {{col::rasdel, "Раздел"},
                               {col::ved, "ГРБС"},
                               {col::rasd, "РПР"},
                               {col::cst, "ЦСР"},
                               {col::vid, "ВР"},
                               {limit, "Гр.5 Лимиты"},
                               {col::fact, "Гр.9 Исполнено"},
                               {l_saldo, "Гр.11 Неисполнено по ЛБО"}},
                   .message = "В отчете ф.127 (расходы) обнаружено несоответствие между колонками "});
}

bool receipts_127_within_plan(ControlRun& run) {
    // Sources may be negative, so sizes are compared: -100 planned against -120 executed is
    // listed. Rows without a code are left out.
    const Table sources = details(run, u"kist_127").filter([](ConstRow row) {
        return !is_blank(row[col::kod]) && abs(row[col::plan]) < abs(row[col::fact]);
    });
    Table rows = in_section(details(run, u"kdoh_127").filter(below(col::plan, col::fact)), 1);
    rows.append(in_section(sources, 3));
    if (run.prvidbud.contains(u'1')) {
        // Runs after both sections are joined, so it narrows receipts and sources alike to the
        // codes whose first three characters are the organisation's own.
        rows.erase_if([&](ConstRow row) { return slice(row[col::kod], 1, 3) != run.context.kppp(); });
    }
    return report(run, rows,
                  {.title = "Обнаружено несоответствие в ф.0503127 между колонками, требующее объяснения (гр.4>=гр.8)",
                   .columns = {{col::rasdel, "Раздел"},
                               {col::kod, "Код БК"},
                               {col::plan, "Гр.4 Утверждено"},
                               {col::fact, "Гр.8 Исполнено"}},
                   .message = "В отчете ф.127 (доходы, ИФДБ) обнаружено несоответствие между колонками "});
}

bool expenses_117_within_plan(ControlRun& run) {
    return report(run, details(run, u"mras_117").filter(below(col::plan, col::fact)),
                  {.title = "Обнаружено несоответствие в ф.0503117 между колонками, требующее объяснения (гр.5>=гр.4)",
                   .columns = {{col::ved, "ГРБС"},
                               {col::rasd, "РПР"},
                               {col::cst, "ЦСР"},
                               {col::vid, "ВР"},
                               {col::plan, "Гр.4 Утверждено"},
                               {col::fact, "Гр.5 Исполнено"}},
                   .message = "В отчете ф.117 (расходы) обнаружено несоответствие между колонками "});
}

bool expenses_317_within_plan(ControlRun& run) {
    // The approved column, the executed column and the budget they belong to. For "ГО", column 10
    // must be no less than column 23.
    const std::tuple<int, int, QString> budgets[]{
        {6, 19, "конс"}, {10, 23, "ГО"}, {13, 26, "МР"}, {14, 27, "ГП"}, {15, 28, "СП"}};
    const Table lines = details(run, u"kras_317");
    std::vector<Listing> listings;
    for (const auto& [approved, executed, budget] : budgets) {
        const Table overspent = lines.filter(below(c(approved), c(executed)));
        // Budgets without findings get no listing, so a line appears once for each budget it
        // overspends.
        if (overspent.empty()) continue;
        listings.push_back(
            {u"Обнаружено несоответствие по колонкам в ф.0503317 (расходы) (гр.%1>=гр.%2), требуется пояснение"_s
                 .arg(approved)
                 .arg(executed),
             overspent,
             {{col::kod, "Код БК"},
              {c(approved), u"Гр.%1 Утверждено %2"_s.arg(approved).arg(budget)},
              {c(executed), u"Гр.%1 Исполнено %2"_s.arg(executed).arg(budget)}}});
    }
    // With no listings the check passes before front() is reached, which an empty vector does not
    // allow. With exactly one, the further listings are an empty range.
    return listings.empty() ||
           run.report(
               {.message =
                    "В отчете ф.317 (расходы) обнаружено несоответствие по колонкам в ф.0503317, требуется пояснение  ",
                .listing = listings.front(),
                .further_listings = {listings.begin() + 1, listings.end()}});
}

bool income_208_not_positive(ControlRun& run) {
    // The same ten columns that expenses_317_within_plan() compares, approved first and then
    // executed. They drive both the test and the listed columns, so the two cannot drift apart.
    static constexpr int numbers[]{6, 10, 13, 14, 15, 19, 23, 26, 27, 28};
    std::vector<ListedColumn> columns{{col::kod, "Код БК"}};
    for (const int number : numbers) columns.push_back({c(number), u"Гр.%1"_s.arg(number)});
    const Table rows = details(run, u"kdoh_317").filter([](ConstRow row) {
        // Characters 4 to 6 of the code. One positive amount among the ten is enough to list the
        // row; zero passes.
        return slice(row[col::kod], 4, 3) == u"208" &&
               std::ranges::any_of(numbers, [&](int number) { return row[c(number)] > 0; });
    });
    return report(
        run, rows,
        {.title =
             "Обнаружено несоответствие по колонкам в ф.0503317 (доходы) (по коду 208 суммы <=0), требуется пояснение",
         .columns = columns,
         .message =
             "В отчете ф.317 (доходы) обнаружено несоответствие по колонкам в ф.0503317, требуется пояснение  "});
}

}  // namespace zelmina::checks
