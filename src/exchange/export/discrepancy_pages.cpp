/*
 * Turns the findings of a control into pages of discrepancies, each with a caption, chosen columns
 * and a note of where its deviations show. A fixed list, keyed by the finding's page name,
 * supplies the layout; its captions depend on the year, the kind of organisation and the INN, so
 * it is built for each finding. A finding that the list does not know, or whose rows lack a listed
 * column, is shown with the columns of its own listing. Pages follow the order of the findings,
 * and those with equal captions become one.
 */
#include "exchange/export/discrepancy_pages.h"

#include "app/context.h"
#include "base/text.h"

namespace zelmina {
namespace {

// `otkl`, `cplan` and `cfact` are named as constants because entries pass them on as deviation
// cells and `plans_differ` computes with one; the other fields appear in the list as plain texts.
constexpr AmountColumn otkl{u"otkl"}, cplan{u"cplan"}, cfact{u"cfact"};  // отклонение: in all, of the plan, of the fact

// One column of a page. `field` is a view, so it must refer to text that outlives the list, as the
// literals below do. It has to match a field of the finding's rows, or the whole layout is given
// up.
struct Header {
    QStringView field;
    QString caption;
    int width = 0;  // where the column does not fit its values: a name, read on lines
};
using Headers = std::vector<Header>;

// Used for `k_name` alone. The other columns leave the width at 0, and a column of amounts gets
// its own width in `discrepancy_page` whatever stands here.
constexpr int name_width = 280;

// The layout for one page name. Deviations are given either as cells, by column, or as a test of
// the whole row; no entry uses both, and many use neither. Listing a field such as `otkl` among
// the columns does not make it a deviation cell: it has to be named in `deviation_cells` too.
struct Entry {
    QStringView page;
    QString caption;
    Headers columns;
    Columns deviation_cells = {};
    RowTest deviation_row = {};
};

// Used by the 0503163 page, where it looks at the difference already worked out in the row. Either
// sign counts: -0.01 as well as 500.
bool plans_differ(ConstRow row) {
    return row[cplan] != 0;
}

// Used where the rows hold both sides but no difference column. One unequal pair is enough: with
// 100 and 100 in the first pair and 50 and 40 in the second, the row deviates. The comparison is
// exact, without a tolerance.
bool sections_differ(ConstRow row) {
    return row[col::c[2]] != row[col::c[20]] || row[col::c[3]] != row[col::c[30]];
}

// clang-format off
std::vector<Entry> catalogue(const Context& context, const QString& inn) {
    // A budget's code is shorter than an INN. So is the chief administrator's code, under which its consolidation of
    // the chapter reports a 0503127, as every administrator does.
    const bool is_budget = !inn.isEmpty() && inn.size() < 10 && inn != context.kppp();
    // An eight-character code other than `kppp()` gives "План ф.117" in the headers. An empty
    // code, a ten-character INN and `kppp()` itself give "План ф.127".
    const QString compared_with_128 = is_budget ? "117" : "127";
    // Leans on the order of `OrganisationType`: every value before `financial_body` counts as an
    // administrator, so a new value must be put on the right side of it. A financial body counts
    // as well, except when the INN is its `KodB()`; then, as for the values after it, the plan is
    // compared with form 117.
    const bool is_administrator = context.OrgType() < OrganisationType::financial_body || (context.OrgType() == OrganisationType::financial_body && inn != context.KodB());
    const QString compared_with_163 = is_administrator ? "127" : "117";

    // Two pages share these columns and differ in the header of the first. Each deviation stands
    // right behind the two columns that it compares, the plan's and then the fact's.
    const auto obligations = [&](const QString& code) {
        return Headers{{u"kod", code}, {u"plan", "План ф." + compared_with_128}, {u"c4", "План ф.128"},
                       {u"cplan", "Отклонения"}, {u"fact", "Факт ф." + compared_with_128}, {u"c10", "Факт ф.128"},
                       {u"cfact", "Отклонения"}};
    };
    // Both pages with these columns also have the same caption, so when both are found
    // `discrepancy_pages` keeps the later one.
    const Headers transfers{{u"ved", "Код главы"}, {u"cst", "ЦСР"}, {u"c12", "Гр.12 Остаток на КГ"},
        {u"c13", "Гр.13 Подлежащий возврату"}, {u"otkl", "Отклонения"}};
    // Shared by the 0503172 and 0503772 pages, of which the first alone adds `sections_differ`.
    // That test reads the same two pairs, `c2` with `c20` and `c3` with `c30`, so a renamed field
    // has to change in both places.
    const Headers debt_sections{{u"chet", "Код счета"}, {u"kod", "Код БК"}, {u"c2", "Раздел 1,2. Гр.2 "},
        {u"c20", "Раздел 3.Гр.5"}, {u"c3", "Раздел 1,2. Гр.3 "}, {u"c30", "Раздел 3.Гр.6"}};
    // Shared by the pages of 0503169 and 0503769 that compare sections 1 and 2. Neither marks
    // cells or rows.
    const Headers sections_169{{u"kod", "Код счета"}, {u"kodbk", "Код БК"}, {u"c3", "Раздел 1.Гр.11 "},
        {u"c30", "Раздел 2.Гр.2"}};
    // Shared by the 0503190 and 0503790 pages. Columns are shown in the order given here, not by
    // the numbers in their captions, so the second comes before the first.
    const Headers investments{{u"str_num", "2.Код строки"}, {u"k_name", "1.Наименование", name_width},
        {u"inn3", "3.ИНН"}, {u"c6", "6.Номер объекта на отч.дату"}, {u"c7", "7.Номер объекта до поступления"},
        {u"c17", "Гр.17 тек.год"}, {u"c20", "Гр.20 пр.год"}, {u"otkl", "Отклонение"}};

    // Page names must equal `Finding::page` exactly, and each occurs once, since the search stops
    // at the first match. A field added to an entry has to be in the rows of that finding,
    // otherwise the page falls back to the listing's own columns.
    return {
        // Budget reports.
        {u"q124_127", "МДК ф.124-127", {{u"rasdel", "Раздел"}, {u"kod", "Код БК"}, {u"fact", "Ф.0503127"},
          {u"fact1", "Ф.0503124"}, {u"otkl", "Отклонения"}}, {otkl}},
        {u"q317r128", "МДК ф.0503128", obligations("Код главы"), {cplan, cfact}},
        {u"q317i128", "МДК ф.0503128 ИФДБ", obligations("Код ИФДБ"), {cplan, cfact}},
        {u"q163r127", "МДК ф.0503163", {{u"rasdel", "Раздел"}, {u"kod", "Код БК"},
          {u"plan", "План ф." + compared_with_163}, {u"c3", "План ф.163"}, {u"cplan", "Отклонение"}}, {}, plans_differ},
        {u"q169_128", "МДК ф.169 - 128", {{u"kod", "Код БК"}, {u"c9", "ф.0503169 гр.9"},
          {u"c12", "Ф.503128 гр.12"}, {u"otkl", "Отклонение"}}},
        {u"q169_169", "МДК ф.0503169 разд.1-2", sections_169},
        {u"q169_125", "МДК ф.0503169", {{u"dk", "Вид задолж"}, {u"rasdell", "Раздел"}, {u"kod", "Код счета"},
          {u"kodbk", "Код БК"}, {u"c55", "Гр.5 Увеличение зад"}, {u"c50", "Гр.5 из отчетов"},
          {u"ckor55", "Искл.гр.5 по ф.125"}, {u"c77", "Гр.7 Уменьшеник зад"}, {u"c70", "Гр.7 из отчетов"},
          {u"ckor77", "Искл.гр.7 по ф.125"}}},
        {u"q169_769", "МДК ф.169 / 769", {{u"kod", "Код счета"}, {u"kodbk", "Код БК"}, {u"c2", "Гр.2 Ост.на НГ"},
          {u"c55", "Гр.5 Увеличение зад."}, {u"c77", "Гр.7 Уменьшение зад."}, {u"c9", "Гр.9 Ост.на КГ"},
          {u"c11", "Гр.11 Просрочен.зад."}}},
        {u"q172_172", "МДК ф.0503172", debt_sections, {}, sections_differ},
        {u"q1751128", "МДК ф.175.1.2", {{u"rasdel", "Раздел"}, {u"kod", "Код БК"}, {u"c30", "ф.128 гр.11"},
          {u"c3", "ф.175 гр.2"}, {u"otkl", "Отклонение (128.11=175.1.2)"}}},
        {u"q1750128", "МДК ф.175.2.2", {{u"rasdel", "Раздел"}, {u"kod", "Код БК"}, {u"c30", "ф.128 гр.12"},
          {u"c3", "ф.175 гр.2"}, {u"otkl", "Отклонение (128.12=175.2.2)"}}},
        {u"q1754128", "МДК ф.175.4.3", {{u"kod", "Код БК"}, {u"c30", "ф.128 гр.8"}, {u"c3", "ф.175 гр.3"},
          {u"otkl", "Отклонение (128.8=175.4.3)"}}},
        {u"q324_324", "МДК ф.0503324", transfers, {otkl}},
        {u"q324u324", "МДК ф.0503324", transfers, {otkl}},
        {u"q110_110", "МДК ф.0503110", {{u"rasdel", "Раздел"}, {u"chet", "Код счета"}, {u"kod", "Код БК"},
          {u"c2", "Гр.2 дебет"}, {u"c3", "Гр.3 кредит"}, {u"c20", "Гр.2 из отчетов"}, {u"c30", "Гр.3 из отчетов"},
          {u"ckorbd", "Искл.по ф.125 дебет"}, {u"ckorbk", "Искл.по ф.125 кредит"}}},
        {u"q121_121", "МДК ф.0503121", {{u"str_num", "Код строки"}, {u"str_kod", "Код КОСГУ"}, {u"c4", "Гр.4"},
          {u"c40", "Гр.4 из отчетов"}, {u"b_125", "Искл.по ф.125"}}},
        {u"q168_168", "МДК ф.0503168", {{u"str_voc", "Код строки"}, {u"chet", "Код счета"},
          {u"c5", "Гр.5 Поступило"}, {u"c50", "Гр.5 из отчетов"}, {u"ckor5", "Искл. по ф.125 гр.5,"},
          {u"c8", "Гр.8 Выбыло"}, {u"c80", "Гр.8 из отчетов"}, {u"ckor6", "Искл. по ф.125 гр.8"}}},
        // Codes that do not go together.
        {u"qvid_st", "МДК КОСГУ-ВР", {{u"eco_st", "КОСГУ"}, {u"vid", "Вид расходов"}, {u"chet", "Счет"},
          {u"kodf", "Код формы"}}},
        {u"qvid_rasd", "МДК РзПр-ВР", {{u"rasd", "РзПр "}, {u"vid", "Вид расходов"}, {u"chet", "Счет"},
          {u"kodf", "Код формы"}}},
        {u"qch_kosgu", "МДК Код счета - КОСГУ / Вид расxодов", {{u"kosgu", "КОСГУ доxодов"},
          {u"vid", "Вид расходов"}, {u"chet", "Счет"}, {u"kodf", "Код формы"}}},
        // Against last year.
        {u"q224_224", "МДК ф.0503324 с прошлым годом", {{u"ved", "Код главы"}, {u"cst", "ЦСР"},
          {u"kod", "Код доходов"}, {u"c5", u"Гр.5 %1 г."_s.arg(context.year())},
          {u"c12", u"Гр.12 %1 г."_s.arg(context.year() - 1)}, {u"otkl", "Отклонение"}}, {otkl}},
        {u"q190_190", "МДК ф.0503190", investments},
        {u"q790_790", "МДК ф.0503790", investments},
        // Exclusions of a consolidated report.
        {u"q317u317", "МДК ф.0503317", {{u"rasdel", "Раздел"}, {u"kod", "Код БК"}, {u"c7", "Гр.7 искл.план <="},
          {u"c70", "Гр.13+гр.14+гр.15,"}, {u"c20", "Гр.20 искл.факт <="}, {u"c200", "Гр.26+гр.27+гр.28"}}},
        {u"q387u387", "МДК ф.0503387", {{u"ctr", "Код строки"}, {u"c7", "Гр.7 искл.план <="},
          {u"c70", "Гр.19+гр.21+гр.23,"}, {u"c8", "Гр.8 искл.план ФБ <="}, {u"c80", "Гр.20+гр.22+гр.24,"},
          {u"c27", "Гр.27 искл.факт <="}, {u"c270", "Гр.39+гр.41+гр.43,"}, {u"c28", "Гр.28 искл.факт ФБ <="},
          {u"c280", "Гр.40+гр.42+гр.44"}}},
        {u"q323u323", "МДК ф.0503323", {{u"str_num", "Код строки"}, {u"str_kod", "Код КОСГУ"},
          {u"c7", "Гр.7  <="}, {u"c70", "Гр.13+гр.14+гр.15"}}},
        {u"q3232u323", "МДК ф.0503323.2", {{u"str_voc", "Код строки"}, {u"eco_st", "Код КОСГУ"}, {u"rasd", "РПр"},
          {u"vid", "Вид расx."}, {u"c8", "Гр.8 <="}, {u"c70", "Гр.14+гр.15+гр.16"}}},
        {u"q320u320", "МДК ф.0503320", {{u"str_num", "Код строки"}, {u"chet", "Код счета"},
          {u"c6", "Гр.6 искл.НГ <="}, {u"c60", "Гр.12+гр.13+гр.14,"}, {u"c19", "Гр19 искл.КГ <="},
          {u"c190", "Гр.25+гр.26+гр.27"}}},
        {u"q321u321", "МДК ф.0503321", {{u"str_num", "Код строки"}, {u"str_kod", "Код КОСГУ"}, {u"c7", "Гр.7 <="},
          {u"c70", "Гр.13+гр.14+гр.15"}}},
        {u"q368u368", "МДК ф.0503368", {{u"str_num", "Код строки"}, {u"chet", "Код счета"}, {u"c11", "Гр.11  <="},
          {u"c13", "Гр.13,"}, {u"c18", "Гр.18  <="}, {u"c20", "Гр.20"}}},
        {u"q369u369", "МДК ф.0503369", {{u"dk", "Вид задолж"}, {u"kod", "Код счета"}, {u"c2", "Гр.2 начало года"},
          {u"c20", "Гр.2 из отчетов"}, {u"f_1250", "Искл по ф.125 НГ,"}, {u"c4", "Гр.4 конец периода"},
          {u"c40", "Гр.9 из отчетов"}, {u"f_125", "Искл по ф.125 КП"}}},
        {u"q372u372", "МДК ф.0503372", {{u"rasdeln", "Раздел"}, {u"chet", "Код КОСГУ"}, {u"c2", "Гр.2 НГ"},
          {u"c20", "Гр.2 из отчетов"}, {u"f_1250", "Искл по ф.125 НГ,"}, {u"c3", "Гр.3 КГ"},
          {u"c30", "Гр.3 из отчетов"}, {u"f_125", "Искл по ф.125 КГ"}}},
        // Institutions.
        {u"q7751738", "МДК ф.775.1.2", {{u"plat_mark", "ВФО"}, {u"rasdel", "Раздел"}, {u"kod", "Код БК"},
          {u"c30", "ф.738 гр.10"}, {u"c3", "ф.775 гр.2"}, {u"otkl", "Отклонение (738.10=775.1.2)"}}},
        {u"q7750738", "МДК ф.775.2.2", {{u"plat_mark", "ВФО"}, {u"rasdel", "Раздел"}, {u"kod", "Код БК"},
          {u"c30", "ф.738 гр.11"}, {u"c3", "ф.775 гр.2"}, {u"otkl", "Отклонение (738.11=775.2.2)"}}},
        {u"q7753738", "МДК ф.775.3.4", {{u"plat_mark", "ВФО"}, {u"rasdel", "Раздел"}, {u"kod", "Код БК"},
          {u"c20", "ф.738 гр.6"}, {u"c50", "ф.738 гр.4"}, {u"c4", "ф.775 гр.4"},
          {u"otkl1", "Отклонение (738.(7-4)<=775.3.4)"}}},
        {u"q7754738", "МДК ф.775.4.3", {{u"plat_mark", "ВФО"}, {u"kod", "Код БК"}, {u"c30", "ф.738 гр.7"},
          {u"c3", "ф.775 гр.3"}, {u"otkl", "Отклонение (738.7=775.4.3)"}}},
        {u"q772_772", "МДК ф.0503772", debt_sections},
        {u"q769_738", "МДК ф.0503769-0503738", {{u"plat_mark", "Вид ФО"}, {u"kod", "Код БК"},
          {u"c9", "ф.0503769 гр.9"}, {u"c12", "Ф.503738 гр.11"}, {u"otkl", "Отклонение"}}},
        {u"q769_769", "МДК ф.0503769 разд.1-2", sections_169},
    };
}
// clang-format on

}  // namespace

// Works from the fallback towards the full layout: any return before the last gives the listing's
// own columns, with no amounts or deviations set.
DiscrepancyPage discrepancy_page(const Context& context, const QString& inn, const Finding& finding) {
    const Listing& listing = finding.listing;
    // `simplified()` also turns line breaks and runs of blanks within the title into single
    // blanks, so the caption stays on one line.
    DiscrepancyPage page{"МДК " + listing.title.simplified(), listing.rows, listing.columns};
    // Kept in a variable because `entry` points into it until the end of the method.
    const std::vector<Entry> entries = catalogue(context, inn);
    const auto entry = std::ranges::find(entries, finding.page, &Entry::page);
    if (entry == entries.end()) return page;

    // Set before the columns are checked, so a page that falls back for want of a field still
    // bears the listed caption.
    page.caption = entry->caption;
    std::vector<ListedColumn> columns;
    Columns amounts;
    for (const auto& [field, header, width] : entry->columns) {
        // One missing field gives up all the columns gathered so far, rather than showing a
        // comparison with one side absent.
        if (!listing.rows.has(ColumnName(field))) return page;
        // Decimals tell amounts from codes and names: a field with 2 decimals gets width 120 and
        // joins `amounts`, one with none keeps the width from the list. Whole numbers therefore
        // count as codes.
        const bool is_amount = listing.rows.field(ColumnName(field)).decimals > 0;
        columns.push_back({ColumnName(field), header, is_amount ? 120 : width});
        if (is_amount) amounts.push_back(ColumnName(field));
    }
    return {entry->caption, listing.rows, columns, amounts, entry->deviation_cells, entry->deviation_row};
}

std::vector<DiscrepancyPage> discrepancy_pages(const Context& context, const QString& inn,
                                               const std::vector<Finding>& findings) {
    std::vector<DiscrepancyPage> pages;
    for (const Finding& finding : findings) {
        DiscrepancyPage page = discrepancy_page(context, inn, finding);
        // Captions are compared without the blanks around them, which leaves inner differences:
        // "МДК ф.0503169" and "МДК ф.0503169 разд.1-2" remain two pages.
        const auto same = std::ranges::find(pages, page.caption.trimmed(),
                                            [](const DiscrepancyPage& made) { return made.caption.trimmed(); });
        if (same == pages.end()) {
            pages.push_back(std::move(page));
        } else {
            *same = std::move(page);
        }
    }
    return pages;
}

}  // namespace zelmina
