/*
 * Runs the control's checks on small tables held in the test and compares, text for text, what
 * they report. A test gives its rows as "|"-joined lines; the office saves them into its folder,
 * builds a run from its settings, request and subject, and hands that run to one check or to a
 * whole sequence of them. The notebook takes the findings in place of a user and flattens them
 * into lines. One office keeps its folder, notebook and dialogs over several runs, so a later
 * expectation also covers what earlier runs wrote unless the test clears it. Settings, request and
 * subject must be set before the run that is to see them.
 */
#include "control/checks/checks.h"

#include "control/checks/each_check.h"
#include "control/institution_control.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace checks;

// Rows of a table under a line that names their columns. A form's rows are of December.
struct Saved {
    // The column names stand in one string, parted by single spaces; the lines below give their
    // values in the same order. Renaming or moving a name here shifts the meaning of the rows
    // without a compile error.
    QString table, columns;
    // One string per row, its fields parted by "|". A field with nothing in it still needs its
    // bar: under "org_id str_num calc_mark kod fact" the row "3|1000100|T||15.01" has an empty kod
    // and a fact of 15.01.
    Lines lines;
};

// Writes down each finding: its page or else its message, then the listed columns of its rows.
struct Notebook : FindingSink {
    // Grows over all runs of one office. A test that performs two checks and expects one finding
    // thereby also shows that the other run was silent.
    Lines lines;
    // The whole tables behind the lines, with the columns that a listing does not show, such as
    // the mark of a total line. An entry is added for a listing without rows too, so the size
    // counts listings and not filled lists.
    std::vector<Table> listed;
    // The answer given to each finding. With false the check is told to stop, and the tests expect
    // it, and the sequence that called it, to return false in turn.
    bool goes_on = true;

    // A finding with a page is written by its page alone and its message is lost, so expectations
    // such as "q124_127" say nothing about the wording. The rows of the main listing come next,
    // then those of the further listings, with no heading between them: two broken relations of
    // 0503769 read as one message and two lines after it.
    bool report(const Finding& finding) override {
        lines.push_back((finding.page.isEmpty() ? finding.message : finding.page).toStdString());
        note(finding.listing);
        for (const Listing& listing : finding.further_listings) note(listing);
        return goes_on;
    }

    // Rows are written with the columns that the listing names and in its order, so an expected
    // line also fixes which columns the user sees and how they are arranged. A finding without
    // rows adds no line here.
    void note(const Listing& listing) {
        Columns shown;
        for (const ListedColumn& column : listing.columns) shown.push_back(column.column);
        for (const std::string& line : lines_of(listing.rows, shown)) lines.push_back(line);
        listed.push_back(listing.rows);
    }
};

// The chief administrator 901 (organisation 1) over two recipients; organisation 4 is its funds of kind 3.
struct Office : StarterContext {
    Notebook notebook;
    // The idmy agrees with the organisation chosen in the constructor. Tests that choose recipient
    // 2 alone set it to 2, and those that choose several set it to 0; both members are changed
    // together.
    ControlRequest request{.period = ControlPeriod::annual, .idmy = 1};
    // Tells a run whose reports it controls. It is read when a check is performed, so a test may
    // change it between two runs of one office, as the one on the empty year does.
    ControlRun::Of subject = ControlRun::Of::budget_reports;

    // The order matters. The directory of organisations is saved first and the test's tables after
    // it, so a test can bring its own "org", as the theatre does. The chosen organisation is
    // looked up last: read any earlier, organisation 1 would still be the one of the default
    // directory and not the theatre's.
    explicit Office(const std::vector<Saved>& tables) {
        context.settings.qmembase.month_bas = 12;
        context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::municipal_district);
        context.settings.qmembud.ved_bud = "901";
        context.settings.qmembud.kodb_bud = "901";
        // The mark of kind 3 is asked of the folder's own kinds of support instead of being
        // written out, so the row of organisation 4 carries the mark by which the code itself
        // knows these funds.
        const std::string third = SupportKinds(folder()).plat_mark(Funding::temporary_disposal).toStdString();
        // Organisations 1 and 4 share the INN 901, which is also the administrator set above; 2
        // and 3 have their own. Many expectations rest on this: rows of 2 and 3 count as those of
        // the members, and rows of 4 are added to the report of 1 where kind 3 belongs to it.
        save({"org",
              "id inn plat_mark krn org_name",
              {"1|901|БД|0|Свод", "2|22|БД|2|Школа", "3|33|БД|3|Музей", "4|901|" + third + "|0|Залоги"}});
        for (const Saved& table : tables) save(table);
        request.chosen = {Organisations(folder()).at(1)};
    }

    // Rows that belong to an organisation get the month 12, equal to month_bas of the constructor:
    // "1|5|3" is stored as "1|5|3|12". Dictionaries, which have no org_id, are stored as given. A
    // test must therefore not name month_n itself; one that needs another month calls put
    // directly.
    void save(const Saved& saved) {
        Columns columns;
        // A double space in the list would give an empty column name, because split keeps empty
        // parts.
        for (const QString& name : saved.columns.split(u' ')) columns.emplace_back(name);
        // Copied because the month is added to the rows, while the same Saved may serve several
        // offices.
        Lines lines = saved.lines;
        if (contains(columns, col::org_id)) {
            columns.push_back(col::month_n);
            for (std::string& line : lines) line += "|12";
        }
        put(saved.table, columns, lines);
    }

    // A new run is made for each call, on the context, request and subject as they stand at that
    // moment; folder and notebook carry over from the call before. The result is the check's own:
    // true to go on, false when the sink's answer stopped it.
    bool perform(bool (*check)(ControlRun&)) {
        ControlRun run(context, request, notebook, subject);
        // The checks of the institutions' forms work on a run whose institutions have been mapped,
        // so this has to precede the check. The theatre's findings under ПДД depend on it being
        // done for that subject, for the request names organisation 1 alone.
        if (subject == ControlRun::Of::institutions) map_institutions(run);
        return check(run);
    }
};

// One row of a table-driven test. The found lines must match in full and in order, trailing spaces
// of a message included; an empty list means that the check must report nothing. The subject
// stands last with a default so that cases on budget reports can leave it out.
struct Case {
    const char* name;
    bool (*check)(ControlRun&);
    std::vector<Saved> tables;
    Lines found;
    ControlRun::Of subject = ControlRun::Of::budget_reports;
};

// Each case gets an office of its own, so neither tables nor findings pass from one to the next.
// The notebook answers that the run goes on, hence a check has to return true even when it has
// found something; stopping is tested elsewhere. The trace puts the case's name beside a failure,
// which otherwise would show only this loop.
void expect_findings(const std::vector<Case>& cases) {
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        Office office(one.tables);
        office.subject = one.subject;
        EXPECT_TRUE(office.perform(one.check));
        EXPECT_EQ(office.notebook.lines, one.found);
    }
}

// Most lines here read: code, amount of one form, amount of the other, difference. In the first
// case the members' incomes 10 and 5.01 make 15.01 against 15 of 0503124, hence 0.01; the 999 that
// organisation 1 holds itself is left out. The administrators 901 and 182 become 000, which lets
// the two codes meet. Sources of 0503128 are compared without their sign: -50 equals 50, but -20
// against 19 leaves 1. The source B640 is passed over because ndnk gives the ending 640 a zero.
TEST(PreliminaryChecks, CompareTwoFormsByCode) {
    // The debt stands under section 0104 here and under 0113 in 0503169, so code by code the forms
    // differ by the full 300. Whether that is reported depends on the totals alone, which the next
    // helper steers through its amount.
    const Saved unpaid{"kras_128", "org_id ved rasd cst vid c12", {"1|901|0104|0100000010|244|300"}};
    // Besides the amount there are a debtor's line of 7 and a line of 8 on account 140160000.
    // Neither may be counted: with 300 the totals agree and nothing is found, which would fail if
    // 7 or 8 were added. With 299.99 the total differs by 0.01, and then all the codes are listed
    // with it.
    const auto payable = [](const std::string& amount) {
        return Saved{"g_169",
                     "org_id dk rasdell kod kodbk c9",
                     {"1|к|2|130226000|90101130100000010244|" + amount, "1|д|2|120626000|90101130100000010244|7",
                      "1|к|2|140160000|90101130100000010244|8"}};
    };
    // Part 2 itemises the debts of the municipal district above 100 only where its scheme names that level, "05".
    const auto overdue_169 = [](const std::string& levels) {
        // Section 2 has voc_bk F, so codes A and B are merged under zeros: 100 + 2 = 102 against
        // 101. Where the limit of 100 applies, 102 against 101 is listed and 90 against 100 is
        // not, because 100 is not above the limit. Where the scheme names only "02", the limit
        // falls away and both pairs are listed.
        return std::vector<Saved>{
            {"templ69", "rasdeln voc_bk limit niveau", {"1|T|0|", "2|F|100|" + levels}},
            {"g_169",
             "org_id rasdeln dk kod kodbk c11",
             {"1|1|д|120521000|A|90", "1|1|к|130226000|A|100", "1|1|к|130226000|B|2"}},
            {"g2_169", "org_id rasdeln dk kod kodbk c2", {"1|2|д|120521000|A|100", "1|2|к|130226000|A|101"}}};
    };
    // In 0503163 the key is the administrator and the four digits that kol_zn asks for: 10 + 20
    // under 9010104 equal the 30 of the form. Section 0113 with its 7 has no line there, so it
    // shows up only in the total, 37 against 36, and the equal line is listed beside it. Against
    // 0503175.4 only a shortfall counts: 5 against 6 passes, 5 against 4 gives -1. An unexecuted
    // -5 of 0503128 is taken as 0, while the 8 of organisation 4 is added.
    expect_findings({
        {"0503124 is the sum of the members, not of the consolidated report",
         form_124_equals_127,
         {{"kdoh_127",
           "org_id str_num calc_mark kod fact",
           {"1|5|F|90110102010010000110|999", "2|5|F|90110102010010000110|10", "3|5|F|18210102010010000110|5.01",
            "3|1000100|T||15.01", "3|7|T|x|15.01"}},
          {"mdoh_124", "org_id str_num calc_mark kod c5", {"1|5|F|90110102010010000110|15", "1|1000100|T||15"}},
          {"kras_127", "org_id ved rasd cst vid fact", {"2|901|0104|0100000010|244|3"}},
          {"mras_124", "org_id ved rasd cst vid c5", {"1|000|0104|0100000010|244|3"}},
          {"kist_127", "org_id str_num fact", {"2|8110000|4"}},
          {"mist_124", "org_id kod c5", {"1|90101050201100000510|6"}}},
         {"q124_127", "1| Всего доходов|15.01|15|0.01", "1|00010102010010000110|15.01|15|0.01"}},
        {"a source ending in 510 leaves only the side of 0503124",
         form_124_equals_127,
         {{"kdoh_127", "org_id str_num calc_mark kod fact", {}},
          {"mdoh_124", "org_id str_num calc_mark kod c5", {}},
          {"kras_127", "org_id ved rasd cst vid fact", {}},
          {"mras_124", "org_id ved rasd cst vid c5", {}},
          {"kist_127",
           "org_id str_num calc_mark kod fact",
           {"2|9|F|90101050201100000510|7", "2|8120000|F|90101050201100000610|3"}},
          {"mist_124", "org_id str_num calc_mark kod c5", {"1|9|F|90101050201100000510|7"}}},
         {"q124_127", "3|00001050201100000510|7|0|7"}},
        {"a code of one side only",
         expenses_128_equal_execution,
         {{"kras_128",
           "org_id str_num calc_mark ved rasd cst vid c4 c10",
           {"1|2000001|F|901|0104|01|244|100|40", "1|2000000|T|||||100|40"}},
          {"kras_127", "org_id str_num calc_mark plan fact", {"1|2000000|T|100|41"}}},
         {"q317r128", "901 0104 01 244|0|100|-100|0|40|-40", "Всего расходов|100|100|0|41|40|1"}},
        {"sources by absolute value, of the endings that carry obligations",
         sources_128_equal_execution,
         {{"ndnk", "bch f1283", {"150211810|7", "150211640|0"}},
          {"kist_127", "org_id kod plan fact", {"1|A810|-50|-20", "1|B640|9|9"}},
          {"kist_128", "org_id kod c4 c10", {"1|A810|50|19"}}},
         {"q317i128", "A810|50|50|0|20|19|1"}},
        {"deviations that cancel", unpaid_128_equals_payables_169, {unpaid, payable("300")}, {}},
        {"and that do not",
         unpaid_128_equals_payables_169,
         {unpaid, payable("299.99")},
         {"q169_128", "901 0104 0100000010 244|0|300|300", "901 0113 0100000010 244|299.99|0|-299.99",
          "Всего|299.99|300|0.01"}},
        {"line 910 is a row of its own; computed lines and the debts of section 1 do not count",
         unpaid_128_equals_payables_169,
         {{"k_128", "org_id calc_mark str_voc c12", {"1|F|910|50", "1|T|910|70", "1|F|900|9"}},
          {"g_169",
           "org_id dk rasdell kod kodbk c9",
           {"1|к|2|130226000|90101130100000010244|49.99", "1|к|1|130226000|90101130100000010244|5"}}},
         {"q169_128", "128.3 стр.910|0|50|50", "901 0113 0100000010 244|49.99|0|-49.99", "Всего|49.99|50|0.01"}},
        {"a negative obligation does not count; kind 3 does",
         unexecuted_128_equals_175_1,
         {{"kras_128", "org_id rasd cst vid c11", {"1|0104|0100000010|244|-5", "4|0104|0100000010|121|8"}},
          {"g1_175", "org_id rasdel kodbk c2", {"1|2|90101040100000010244|-5", "1|2|90101040100000010121|8"}}},
         {"q1751128", "2|00001040100000010244|0|-5|-5"}},
        {"only a shortfall of 0503175.4",
         tendered_128_within_175_4,
         {{"kras_128", "org_id rasd vid c8", {"1|0104|244|5", "1|0113|244|5"}},
          {"g4_175", "org_id kodbk c3", {"1|9010104244|6", "1|9010113244|4"}}},
         {"q1754128", "0000113244|5|4|-1"}},
        {"a source of 0503128 keeps its administrator, which 0503175.4 does not show",
         tendered_128_within_175_4,
         {{"kist_128", "org_id kod c8", {"1|90101050201050000610|5", "1|00001050201050000610|3"}},
          {"g4_175", "org_id kodbk c3", {"1|90101050201050000610|5"}}},
         {"q1754128", "90101050201050000610|5|0|-5"}},
        {"overdue debts up to the threshold of the budget's level",
         parts_169_agree,
         overdue_169("02,05"),
         {"q169_169", "130226000_к|00000000000000000000|102|101"}},
        {"at a level that the scheme does not name, every difference counts",
         parts_169_agree,
         overdue_169("02"),
         {"q169_169", "120521000_д|00000000000000000000|90|100", "130226000_к|00000000000000000000|102|101"}},
        {"all lines of 0503163 once one deviates",
         form_163_equals_plan,
         {{"templ63", "rasdel kol_zn voc_vkl", {"2|4|T", "3|4|F"}},
          {"g_163", "org_id rasdel kod c3", {"1|2|90101040000000000000|30", "1|9|Итого|36"}},
          {"kras_127",
           "org_id str_num calc_mark ved rasd vid plan",
           {"1|2000001|F|901|0104|121|10", "1|2000001|F|901|0104|244|20", "1|2000001|F|901|0113|244|7",
            "1|2000000|T||||37"}}},
         {"q163r127", "2|9010104|30|30|0", "9|Итого|37|36|1"}},
        {"sections of 0503172",
         sections_172_agree,
         {{"g_172", "org_id rasdeln chet c2 c3", {"1|2|130111000|5|6", "1|1|120711000|1|1"}},
          {"g3_172", "org_id rasdeln chet c5 c6", {"1|3|130111000|5|7", "4|3|120711000|1|1"}}},
         {"q172_172", "130111000||5|5|6|7"}},
    });
}

// The sum of a column in a finding's grid leaves out the rows marked as totals: a total line of the compared
// forms is marked, and the lines of the codes are not.
TEST(PreliminaryChecks, AFindingMarksItsTotalLinesForTheSumOfAColumn) {
    // Adds up one column of the single list that a check reports, without the rows marked as
    // totals. The rows come from the stored tables and not from the notebook's lines, since the
    // mark is not among the columns shown.
    const auto details_sum = [](bool (*check)(ControlRun&), const std::vector<Saved>& tables,
                                const AmountColumn& column) {
        Office office(tables);
        // The result is not looked at: what matters is the list, and the next line deals with a
        // run that reported none.
        office.perform(check);
        // An empty optional makes the comparison fail with a readable message where a check
        // reports no list or more than one; front() on an empty vector would be undefined.
        if (office.notebook.listed.size() != 1) return std::optional<Decimal>();
        const Table& rows = office.notebook.listed.front();
        // A row without a mark counts as a detail. For the incomes below the list holds 15.01 on
        // the code and 15.01 on the total, so the right sum is 15.01, and a total line that lost
        // its mark would turn it into 30.02.
        return std::optional(rows.sum(column, [](ConstRow row) { return !row.get(col::calc_mark).value_or(false); }));
    };
    // 0503127's incomes: the line of the code and " Всего доходов" each give 15.01.
    EXPECT_EQ(details_sum(form_124_equals_127,
                          {{"kdoh_127",
                            "org_id str_num calc_mark kod fact",
                            {"2|5|F|90110102010010000110|10", "3|5|F|18210102010010000110|5.01", "3|1000100|T||15.01"}},
                           {"mdoh_124", "org_id str_num calc_mark kod c5", {"1|5|F|90110102010010000110|15"}}},
                          col::fact),
              Decimal::parse(u"15.01"));
    // 0503128's 40 of executed expenses stand on the line of the code and on "Всего расходов".
    EXPECT_EQ(details_sum(expenses_128_equal_execution,
                          {{"kras_128",
                            "org_id str_num calc_mark ved rasd cst vid c4 c10",
                            {"1|2000001|F|901|0104|01|244|100|40", "1|2000000|T|||||100|40"}},
                           {"kras_127", "org_id str_num calc_mark plan fact", {"1|2000000|T|100|41"}}},
                          c(10)),
              Decimal::parse(u"40"));
    // 0503163's changes of 30 on its line of 0104 and 36 on its «Итого», which takes 0503127's 37 in all.
    EXPECT_EQ(details_sum(form_163_equals_plan,
                          {{"templ63", "rasdel kol_zn voc_vkl", {"2|4|T", "3|4|F"}},
                           {"g_163", "org_id rasdel kod c3", {"1|2|90101040000000000000|30", "1|9|Итого|36"}},
                           {"kras_127",
                            "org_id str_num calc_mark ved rasd vid plan",
                            {"1|2000001|F|901|0104|121|30", "1|2000000|T||||37"}}},
                          c(3)),
              Decimal::parse(u"30"));
}

// These checks set columns of one row against each other. A kind 244 with limit 9 and executed 5
// is listed for its l_saldo of -0.01 alone. Sources are measured without their sign, so -120
// exceeds -100. An idle debt is one where the overdue part falls short: 5 with 4 overdue is
// listed, 5 with 5 is not, and neither is one with an amount in c55. Outdated accounts are named
// once each, in ascending order, and not at all when their amount is 0.
TEST(PreliminaryChecks, ListRowsThatBreakARule) {
    const std::string columns_128 = "В отчете ф.128 (расходы) обнаружено несоответствие между колонками";
    // For 0503317 two relations are tested and reported under one message: "A|5|6" comes from
    // columns 6 and 19, "B|1|2" from columns 15 and 28. An amount on an income code of group 208
    // is listed from 0.01 upwards, while -1, group 207 and total lines pass.
    expect_findings({
        {"limits",
         expenses_127_within_limits,
         {{"kras_127",
           "org_id calc_mark vid limit fact l_saldo",
           {"1|F|121|5|5|0", "1|F|244|9|5|-0.01", "1|T||1|5|0", "2|F|129|1|5|0"}}},
         {"В отчете ф.127 (расходы) обнаружено несоответствие между колонками ", "2||||244|9|5|-0.01"}},
        {"sources by absolute value",
         receipts_127_within_plan,
         {{"kdoh_127", "org_id kod plan fact", {"1|A|100|100", "1|B|1|2"}},
          {"kist_127", "org_id kod plan fact", {"1|C|-100|-120", "1||0|5"}}},
         {"В отчете ф.127 (доходы, ИФДБ) обнаружено несоответствие между колонками ", "1|B|1|2", "3|C|-100|-120"}},
        {"public payments have no limits; section 3 counts with its totals",
         columns_128_agree,
         {{"kras_128", "org_id vid c4 c5 c7 c10", {"1|313|10|0|10|10", "1|244|10|9|10|0"}},
          {"k_128", "org_id calc_mark str_voc c11", {"1|T|900|-1"}}},
         {columns_128 + " ", "3|900|0|0|-1", columns_128 + ", требуется пояснение", "|||244|9|0|10"}},
        {"an empty kind of expense is no public payment",
         columns_128_agree,
         {{"kras_128", "org_id vid c4 c5 c6 c7", {"1||1|1|1|1", "1|330|1|5|1|1"}}},
         {columns_128 + ", требуется пояснение", "||||1|1|1", columns_128 + ", требуется пояснение", "|||330|1|1|1"}},
        {"executed above approved, whatever the title says; the total line is not tested",
         expenses_117_within_plan,
         {{"mras_117",
           "org_id calc_mark ved rasd cst vid plan fact",
           {"1|F|901|0104|01|244|10|10.01", "1|F|901|0104|01|121|10|10", "1|T|||||1|5"}}},
         {"В отчете ф.117 (расходы) обнаружено несоответствие между колонками ", "901|0104|01|244|10|10.01"}},
        {"idle debts",
         idle_debts_169_are_overdue,
         {{"g_169",
           "org_id dk kod c2 c55 c11",
           {"1|д|020521000|5|0|4", "1|д|120523000|5|1|0", "1|д|120551000|5|0|0", "1|к|140140000|5|0|0",
            "1|к|130226000|5|0|5"}}},
         {"q169_769", "120521000_д||5|0|0|0|4"}},
        {"outdated accounts",
         accounts_169_are_current,
         {{"g_169", "org_id kod c77", {"1|120940000|1", "1|120930000|1", "1|120930000|2", "1|120582000|0"}}},
         {"В ф.0503169 обнаружены устаревшие коды счетов: 120930000,120940000"}},
        {"enterprises in one form only",
         enterprises_161_match_171,
         {{"g_171", "org_id chet c2", {"1|120432000|5"}}},
         {"Количество ГУП, отраженное в ф. 0503161 не соответствует количеству ГУП в ф. 0503171  "}},
        {"a list for each budget, and one question",
         expenses_317_within_plan,
         {{"kras_317", "org_id kod c6 c19 c15 c28", {"1|A|5|6|1|1", "1|B|5|5|1|2"}}},
         {"В отчете ф.317 (расходы) обнаружено несоответствие по колонкам в ф.0503317, требуется пояснение  ", "A|5|6",
          "B|1|2"}},
        {"a total line of 0503317 is not tested",
         expenses_317_within_plan,
         {{"kras_317", "org_id calc_mark kod c6 c19", {"1|T|Всего|1|2"}}},
         {}},
        {"a positive amount on an income code of group 208, and not on a total line",
         income_208_not_positive,
         {{"kdoh_317",
           "org_id calc_mark kod c6 c19",
           {"1|F|00020800000000000150|0|-1", "1|F|00020800000000000151|0|0.01", "1|T|00020800000000000152|5|5",
            "1|F|00020700000000000150|5|5"}}},
         {"В отчете ф.317 (доходы) обнаружено несоответствие по колонкам в ф.0503317, требуется пояснение  ",
          "00020800000000000151|0|0|0|0|0|0.01|0|0|0|0"}},
    });
}

// The recipient has appropriations of 10, limits of 0 and 5 executed: within the first, above the
// second, so the row is listed with 0 and 5. Its sources A and B both have no limits. A with 10 of
// 10 passes all the same and B with 11 of 10 does not, so they are measured by column 4, though
// the list shows the 0 of column 5.
TEST(PreliminaryChecks, ARecipientAnswersForLimitsButARepaymentHasNone) {
    Office office({{"kras_128", "org_id vid c4 c5 c10", {"2|244|10|0|5"}},
                   {"kist_128", "org_id kod c4 c10", {"2|A|10|10", "2|B|10|11"}}});
    // The whole request is replaced, so members not named here return to their defaults. The
    // recipient is read from the folder that the constructor filled.
    office.request = {.period = ControlPeriod::annual, .chosen = {Organisations(office.folder()).at(2)}, .idmy = 2};
    office.perform(columns_128_agree);
    // The blanks before 244 come from the section and article, which this table does not have: the
    // code is shown as its parts joined by spaces. The heading is matched by a fragment, since its
    // wording is tested elsewhere.
    EXPECT_THAT(office.notebook.lines, ElementsAre(HasSubstr("ф.128"), "1|   244|0|5", "2|B|0|11"));
}

// A recipient of the subject's budget answers for its appropriations when it is controlled alone, and for its limits
// when chosen with others.
TEST(PreliminaryChecks, ARecipientOfTheSubjectsBudgetAnswersForAppropriationsAlone) {
    // The amounts tell the two measures apart: 15 executed is above the appropriations of 10 and
    // below the limits of 20. A list therefore means that appropriations were used, and silence
    // that limits were.
    Office office({{"kras_128", "org_id vid c4 c5 c10", {"2|244|10|20|15", "3|244|10|20|15"}}});
    office.context.settings.qmembase.set_type(OrganisationType::recipient, BudgetLevel::region);
    // The INN of organisation 2, which makes that recipient the one whose budget is controlled.
    office.context.settings.qmembud.inn_bud = "22";
    const Organisations directory(office.folder());
    office.request = {.period = ControlPeriod::annual, .chosen = {directory.at(2)}, .idmy = 2};
    office.perform(columns_128_agree);
    // The same recipient, now with organisation 3 beside it and idmy 0. Both rows hold 15 against
    // limits of 20, so this run must add nothing.
    office.request = {.period = ControlPeriod::annual, .chosen = {directory.at(2), directory.at(3)}, .idmy = 0};
    office.perform(columns_128_agree);
    // Covers both runs. One heading and one row in all show that the first run listed 15 against
    // 10 and that the second was silent.
    EXPECT_THAT(office.notebook.lines, ElementsAre(HasSubstr("ф.128"), "1|   244|10|15"));
}

// A region's body controls the budget of its code as a financial body does: the budget answers for its
// appropriations, its 0503164 for the budget data communicated, and its 0503175 itemises what 0503128 left unexecuted.
TEST(PreliminaryChecks, ARegionsBodyAnswersForItsBudgetAsAFinancialBodyDoes) {
    // One row of 0503128 feeds four findings. There is no 0503127, so 10 and 15 stand against
    // zeros; the 5 unexecuted has no line in 0503175; and 15 exceeds the appropriations of 10,
    // though not the limits of 20. The line of 0503164 has a 0 in column 4, which calls for an
    // explanation.
    Office office({{"kras_128",
                    "org_id str_num calc_mark ved rasd cst vid c4 c5 c10 c11",
                    {"1|2000001|F|901|0104|0100000010|244|10|20|15|5"}},
                   {"g_164", "org_id str_num kod c4", {"1|200|90101040100000010244|0"}}});
    // The type and the level are written as the numbers that the settings hold, after the
    // constructor, which had set up a chief administrator.
    office.context.settings.qmembase.orgtyp_bas = int(OrganisationType::regional_body);
    office.context.settings.qmembase.vidbud_bas = int(BudgetLevel::region);
    office.context.settings.qmembud.inn_bud = "7700000001";
    // The whole sequence is run here and not a single check, so the expected lines also fix the
    // order in which the checks follow one another.
    office.perform(mdkst0);
    EXPECT_THAT(office.notebook.lines,
                ElementsAre("q317r128", "901 0104 0100000010 244|0|10|-10|0|15|-15",  //
                            "q1751128", "2|00001040100000010244|5|0|-5",              //
                            "В ф.0503164 гр.4 должна быть заполнена, требуется объяснение", "90101040100000010244|0",
                            "В отчете ф.128 (расходы) обнаружено несоответствие между колонками ",
                            "1|901 0104 0100000010 244|10|15"));
}

// Chosen together, each organisation's 0503163 answers to its own 0503127: the 10 that one shows too much and the
// other too little are no agreement, and neither one's plan is the 40 of both.
TEST(PreliminaryChecks, EachOrganisationsChangesAnswerToItsOwnPlan) {
    // Added together the two organisations would agree, 30 + 10 against 20 + 20. Taken one by one,
    // the first shows 20 planned against 30 and the second 20 against 10, so the differences are
    // -10 and 10.
    Office office(
        {{"templ63", "rasdel kol_zn voc_vkl", {"2|4|T", "3|4|F"}},
         {"g_163",
          "org_id rasdel kod c3",
          {"1|2|90101040000000000000|30", "1|9|Итого|30", "2|2|90101040000000000000|10", "2|9|Итого|10"}},
         {"kras_127",
          "org_id str_num calc_mark ved rasd vid plan",
          {"1|2000001|F|901|0104|121|20", "1|2000000|T||||20", "2|2000001|F|901|0104|244|20", "2|2000000|T||||20"}}});
    const Organisations directory(office.folder());
    // Two organisations chosen and idmy 0: the form of a request for several, which keeps either
    // of them from being taken as the sole subject.
    office.request = {.period = ControlPeriod::annual, .chosen = {directory.at(1), directory.at(2)}, .idmy = 0};
    office.perform(form_163_equals_plan);
    // Both organisations share one finding: a single page heading, then the lines of the first and
    // those of the second. The totals "Итого" follow their own organisation's lines and are not
    // added up over both.
    EXPECT_THAT(office.notebook.lines, ElementsAre("q163r127", "2|9010104|20|30|-10", "9|Итого|20|30|-10",
                                                   "2|9010104|20|10|10", "9|Итого|20|10|10"));
}

// A recipient's 0503127 answers only for the incomes of its own chief administrator.
TEST(PreliminaryChecks, ARecipientListsTheIncomesOfItsAdministratorOnly) {
    // Both incomes exceed their plan, 2 against 1. They differ in the administrator that opens the
    // code, 901 or 182, and the settings name 901, so just the first can be listed.
    Office office({{"kdoh_127", "org_id kod plan fact", {"2|90110102010010000110|1|2", "2|18210102010010000110|1|2"}}});
    office.request = {.period = ControlPeriod::annual, .chosen = {Organisations(office.folder()).at(2)}, .idmy = 2};
    EXPECT_TRUE(office.perform(receipts_127_within_plan));
    EXPECT_THAT(office.notebook.lines, ElementsAre(HasSubstr("ф.127"), "1|90110102010010000110|1|2"));
}

// In most of these checks an exclusion counts when the consolidated amount has become negative and
// the members report less than was excluded. In 0503168 the members hold 300 + 100 = 400, the
// exclusion is 500 and -100 remains, so the line is listed. A line with a non-negative result
// passes, such as 5 with an exclusion of 3. A line that no member reports is shown with 0. Total
// lines of the members do not count: the 1000 in 0503169 leaves their sum at 15.
TEST(PreliminaryChecks, FindExclusionsThatExceedTheReports) {
    expect_findings({
        {"each side once",
         exclusions_168,
         {{"g_268",
           "org_id str_voc chet c5 ckor5 c8 ckor6",
           {"1|010|101|-100|500|-1|2", "1|020|102|-5|0|3|4", "2|010|101|300|0|1|0", "3|010|101|100|0|0|0",
            "2|020|102|9|0|9|0"}}},
         {"q168_168", "010|101|-100|400|500|-1|1|2"}},
        {"a line that no member reports; an exclusion from a non-negative amount",
         exclusions_121,
         {{"k_121", "org_id str_num str_kod c4 b_125", {"1|10|211|-50|80", "1|20|212|5|3", "2|20|212|7|0"}}},
         {"q121_121", "10|211|-50|0|80"}},
        {"each side of 0503169 once, computed lines of no one",
         exclusions_169,
         {{"g_169",
           "org_id calc_mark dk rasdell kod kodbk c55 ckor55 c77 ckor77",
           {"1|F|к|2|130226000|90101130100000010244|-10|30|-4|6", "1|T|к|2|130226000|90101130100000010244|-100|100|0|0",
            "2|F|к|2|130226000|90101130100000010244|15|0|2|0", "3|T|к|2|130226000|90101130100000010244|1000|0|1000|0",
            "3|F|д|2|130226000|90101130100000010244|7|0|7|0"}}},
         {"q169_125", "к|2|130226000|90101130100000010244|-10|15|30|-4|2|6"}},
        {"a balance on the other side",
         exclusions_110,
         {{"kgr_110",
           "org_id rasdel chet c2 c3 ckorbd ckorbk",
           {"1|1|A|0|10|3|0", "1|1|B|0|10|0|3", "1|1|C|-1|-2|3|4", "2|1|A|7|8|0|0"}}},
         {"q110_110", "1|A||0|10|7|8|3|0", "1|C||-1|-2|0|0|3|4"}},
        {"by absolute values, shown with their signs",
         exclusions_317,
         {{"kist_317", "org_id kod c7 c13 c14 c15 c20 c26", {"1|A|-100|30|-30|30|5|5", "1|B|90|30|-30|30|5.01|5"}}},
         {"q317u317", "3|A|-100|30|0|0", "3|B|0|0|5.01|5"}},
        {"each test of 0503387 by its own rows, added up per line",
         exclusions_387,
         {{"k_387",
           "org_id ctr c7 c19 c21 c23 c27 c39 c41 c43",
           {"1|010|10|3|3|3|0|0|0|0", "1|010|0|0|0|0|-5|1|1|1", "1|020|9|3|3|3|0|0|0|0"}}},
         {"q387u387", "010|10|9|0|0|-5|3|0|0"}},
        {"a row for each flagged row of 0503323.2, in the order of the key",
         exclusions_323_analytics,
         {{"k2_323",
           "org_id str_voc eco_st rasd vid c8 c14 c15 c16",
           {"1|900|226|0104|244|5|1|1|1", "1|900|225|0104|244|4|1|1|1", "1|900|227|0104|244|3|1|1|1"}}},
         {"q3232u323", "900|225|0104|244|4|3", "900|226|0104|244|5|3"}},
        {"section 3 of 0503372",
         exclusions_372,
         {{"g3_372", "org_id rasdeln chet c5 c6 f_1250 f_125", {"1|3|A|-1|2|0|9", "1|3|B|-1|2|8|9"}},
          {"g3_172", "org_id rasdeln chet c5 c6", {"2|3|B|7|11"}}},
         {"q372u372", "3|B|-1|7|8|0|11|0"}},
        {"0503369 beside members that hold nothing on the account",
         exclusions_369,
         {{"g_369",
           "org_id calc_mark dk kod c2 c4 f_1250 f_125",
           {"1|F|д|120521000|-5|3|7|2", "1|T|д|120521000|-50|0|50|0"}},
          {"g_169", "org_id calc_mark dk kod c2 c9", {"2|F|д|120611000|4|0"}}},
         {"q369u369", "д|120521000|-5|0|7|3|0|2"}},
        {"equal to the levels passes; a line adds up its rows and shows the account of the last",
         exclusions_320,
         {{"k_320", "org_id str_num chet c6 c12 c13 c14", {"1|10|A|5|1|1|1", "1|10|B|-4|1|-1|1", "1|20|C|3|1|1|1"}}},
         {"q320u320", "10|B|1|4|0|0"}},
        {"a line whose rows fail different tests shows the account of its last row",
         exclusions_368,
         {{"g_468", "org_id str_num chet c11 c13 c18 c20", {"1|10|X|0|0|5|4", "1|10|Y|3|2|0|0"}}},
         {"q368u368", "10|Y|3|2|5|4"}},
    });
}

// Worked cases of the consolidated report's exclusions: what each check lists, row by row.
TEST(PreliminaryChecks, ConsolidatedExclusionsByTheirKeys) {
    // The checks below read the consolidated report itself, so the cases must carry this subject
    // in place of the default one.
    constexpr ControlRun::Of consolidated = ControlRun::Of::consolidated_report;
    expect_findings({
        {"0503317: a code flagged on both sides is one row, two rows of one code add up, equal amounts pass",
         exclusions_317,
         {{"kdoh_317", "org_id kod c7 c13 c14 c15 c20 c26 c27 c28", {"1|K|10|3|3|3|7|2|2|2", "1|L|9|3|3|3|6|2|2|2"}},
          {"kras_317", "org_id calc_mark kod c7 c13 c14 c15", {"1|F|E|5|1|1|1", "1|T|E|4|1|1|1", "2|F|E|50|1|1|1"}}},
         {"q317u317", "1|K|10|9|7|6", "2|E|9|6|0|0"},
         consolidated},
        {"0503323: a row for each flagged row, two of one key as well; an equal amount passes",
         exclusions_323,
         {{"k_323",
           "org_id str_num str_kod c7 c13 c14 c15",
           {"1|20|211|5|1|1|1", "1|10|211|4|1|1|1", "1|10|211|6|1|1|1", "1|10|211|3|1|1|1"}}},
         {"q323u323", "10|211|4|3", "10|211|6|3", "20|211|5|3"},
         consolidated},
        {"0503372 beside the members' rows of its section and account, whichever side was overdrawn",
         exclusions_372,
         {{"g_372", "org_id rasdeln chet c2 c3 f_1250 f_125", {"1|1|A|-5|2|3|9", "1|1|B|5|2|3|9"}},
          {"g_172",
           "org_id calc_mark rasdeln chet c2 c3",
           {"2|F|1|A|7|8", "3|T|1|A|100|100", "2|F|2|A|16|32", "3|F|1|A|1|2"}}},
         {"q372u372", "1|A|-5|8|3|0|10|0"},
         consolidated},
        {"0503324: what is not to be returned, total lines too",
         balance_324_is_returned,
         {{"k1_324",
           "org_id calc_mark ved cst kod c12 c13",
           {"1|F|901|0100000000|000|10|10", "1|F|901|0200000000|000|10|7", "1|T|||Всего|20|17", "2|F|901||000|5|0"}}},
         {"q324u324", "901|0200000000|000|10|7|3", "||Всего|20|17|3"},
         consolidated},
    });
}

TEST(PreliminaryChecks, FindCodesThatTheDictionariesDoNotAdmit) {
    // Admits kind 121 under section 0104 and nothing else. The cases need some row in this table,
    // because an empty one ends the check with a warning before a single code is judged.
    const Saved pril6{"pril6", "rasd vid", {"0104|121"}};
    // The rows pair an account with the ending of a code. Two are to be found: 121 under
    // 140120225, which belongs to 211, and 120 under 140110111. The others must pass: 121 under
    // 140120211, 410 under 140110172, and an ending of 000 under 140110189.
    const Saved closed{"kgr_110",
                       "org_id rasds rasdel chet kod c2",
                       {"1|1|2|140120211|90101040100000010121|1", "1|1|2|140120225|90101040100000010121|1",
                        "1|1|1|140110111|18210102010010000120|1", "1|1|1|140110172|90111402053100000410|1",
                        "1|1|1|140110189|00011700000000000000|1"}};
    // Section 0104 with 244 is held by two rows and told once; 853 has an amount of 0 and is not
    // told. Section 0113 has no rows in the table, so its kinds are left alone, whereas 9999 is no
    // section and is reported. The KOSGU case turns on filtt: with T the kind is looked up in vid,
    // with F in vid110. So 540 passes for 251 under the account marked T and is found under
    // 140120251, whose vid110 holds no 540.
    expect_findings({
        {"sections: 0113 is not covered, 9999 is not a section",
         codes_of_budget_reports,
         {pril6,
          {"kras_127",
           "org_id rasd vid fact",
           {"1|0104|121|1", "1|0104|244|1", "1|0104|244|2", "1|0104|853|0", "1|0113|244|1", "1|9999|244|1"}},
          {"dohod", "kod", {"00010102010010000110"}},
          {"m_125",
           "org_id rasdel f_chet kod c6",
           {"1|12|130404000|18210102010010000110|1", "1|12|130404000|90101040100000010129|1"}}},
         {"qvid_rasd", "0104|244||0503127", "9999|244||0503127", "0104|129|130404000|0503125"}},
        {"KOSGU, with cash and without",
         codes_of_budget_reports,
         {{"pril6", "rasd vid", {"0104|121"}},
          {"pril5", "eco_st vid vid110", {"251|540|", "241||611"}},
          {"templ25", "chet rasdel kod_korrch filtt", {"140120251|2|F|251", "140120241|2|F|241", "120651561|2|T|251"}},
          {"m_125",
           "org_id f_chet chet kod c7",
           {"1|140120251|140120251|X540|1", "1|140120241|140120241|X611|1", "1|120651561|120651561|X540|1"}},
          {"m2_123", "org_id str_voc rasd vid eco_st c5", {"1|900|0104|121|225|1"}}},
         {"qvid_st", "251|540|140120251|0503125", "225|121||0503123"}},
        {"accounts",
         codes_of_budget_reports,
         {pril6,
          closed,
          {"g_169",
           "org_id dk rasdell kod kodbk c9",
           {"1|д|1|120521000|90111105013100000120|1", "1|д|1|120521000|90111105013100000130|1",
            "1|к|3|199999000|90101030100100000810|1"}}},
         {"qch_kosgu", "130||120521000|0503169.д", "810||199999000|0503169.к", "|121|140120225|0503110",
          "120||140110111|0503110"}},
        {"a pair of 0503169 owed on both sides is listed once",
         codes_of_budget_reports,
         {pril6,
          {"g_169",
           "org_id dk rasdell kod kodbk c9",
           {"1|д|2|120626000|90101040100000010244|1", "1|к|2|130226000|90101040100000010244|2",
            "1|к|2|130226000|90101040100000010121|3"}}},
         {"qch_kosgu", "|121|130226000|0503169.к", "qvid_rasd", "0104|244|130226000|0503169.к"}},
        {"0503317 of every organisation: an uncovered section is left out, an unknown one is not",
         consolidated_kinds_fit_sections,
         {pril6,
          {"kras_317",
           "org_id kod",
           {"2|00001130000000000244", "2|00099990000000000244", "1|00001040000000000121", "1|00001040000000000244"}}},
         {"qvid_rasd", "0104|244||0503317", "9999|244||0503317"},
         ControlRun::Of::consolidated_report},
        {"the consolidated report leaves accounts of several KOSGU alone",
         consolidated_codes_fit_accounts,
         {{"kkon_110", "org_id rasdel chet kod c3", {"1|1|140110111|X120|1", "1|1|140110172|X999|1"}}},
         {"qch_kosgu", "120||140110111|0503110"},
         ControlRun::Of::consolidated_report},
        {"the consolidated report tests the expense kinds of an account of two KOSGU by both, and leaves the "
         "payments that the chart lists without one alone",
         consolidated_codes_fit_accounts,
         {{"pbchet", "chet kosgu show_flag", {"140120211|211,213|T", "130405211||T"}},
          {"pril5", "eco_st vid110", {"211|111", "213|119"}},
          {"kkon_110",
           "org_id rasdel chet kod c3",
           {"1|2|140120211|X111|1", "1|2|140120211|X119|1", "1|2|140120211|X244|1", "1|2|130405211|X244|1"}}},
         {"qch_kosgu", "|244|140120211|0503110"},
         ControlRun::Of::consolidated_report},
    });
}

// The consolidated report's expense kinds against their KOSGU: its own settlements under an account that the
// scheme ties to a KOSGU, shown with that account, and the disposals of 0503323 where that form is due.
TEST(PreliminaryChecks, ConsolidatedKindsAgainstKosguWhereTheirFormsAreDue) {
    const std::vector<Saved> tables{
        {"templ25", "chet rasdel kod_korrch filtt", {"140120251|2|F|251", "140120000|2|F|200", "120651561|1|T|251"}},
        {"pril5", "eco_st vid vid110", {"251|540|", "251||611", "225|244|"}},
        {"m_125",
         "org_id calc_mark f_chet kod c6 c7",
         {"1|F|140120251|X540|0|1", "1|F|140120251|X611|1|0", "1|T|140120251|X999|1|0", "2|F|140120251|X999|1|0",
          "1|F|140120000|X999|1|0", "1|F|120651561|X999|1|0", "1|F|140120251|X540|0|0"}},
        {"k2_323",
         "org_id calc_mark str_voc rasd vid eco_st c5 c17",
         {"1|F|900|0104|244|226|1|0", "1|F|900|0104|244|225|1|0", "1|F|800|0104|244|227|1|0",
          "1|F|900|0104|244|228|0|0", "1|F|900|0104|244|229|0|1", "2|F|900|0104|244|296|1|0"}},
        {"klassot", "form_num kv_inc", {"0503323|F"}}};
    // Sets up a new office for the period, so the second call does not see the findings of the
    // first. The check must return true in both.
    const auto found = [&](ControlPeriod period) {
        Office office(tables);
        office.request.period = period;
        office.subject = ControlRun::Of::consolidated_report;
        EXPECT_TRUE(office.perform(consolidated_kinds_fit_kosgu));
        return office.notebook.lines;
    };
    // The form list marks 0503323 as not quarterly. Half a year takes it in nevertheless, and the
    // kinds 226 and 229 are found.
    EXPECT_THAT(found(ControlPeriod::half_yearly),
                ElementsAre("qvid_st", "251|540|140120251|0503125", "226|244||0503323", "229|244||0503323"));
    // In a quarter the mark F keeps 0503323 out, while the finding of 0503125, which the list does
    // not mention, remains.
    EXPECT_THAT(found(ControlPeriod::quarterly), ElementsAre("qvid_st", "251|540|140120251|0503125"));
}

// The lists of the consolidated report are headed as the accountant knows them, letter for letter: these two
// headings have always been written with a Latin "x".
TEST(PreliminaryChecks, ConsolidatedListsKeepTheirHeadings) {
    Office office({{"kkon_110", "org_id rasdel chet kod c3", {"1|1|140110111|X120|1"}},
                   {"k2_323", "org_id str_voc eco_st rasd vid c8 c14", {"1|900|225|0104|244|5|1"}}});
    // The notebook keeps neither titles nor captions, so the findings go to the sink that shows
    // dialogs, and the run is built by hand instead of through perform.
    AskingSink asking(office.dialogs);
    ControlRun run(office.context, office.request, asking, ControlRun::Of::consolidated_report);
    // One answer is laid in for each question. Two checks report one finding each, so two are
    // needed, and yes lets both return true.
    office.dialogs.will_answer("Продолжить МДК?", Answer::yes);
    office.dialogs.will_answer("Продолжить МДК?", Answer::yes);
    EXPECT_TRUE(consolidated_codes_fit_accounts(run));
    EXPECT_TRUE(exclusions_323_analytics(run));

    // An assertion that ends the test, since the lists are taken by index below.
    ASSERT_EQ(office.dialogs.listings.size(), 2u);
    // Takes the captions that the user reads, where the notebook takes the names of the columns.
    const auto captions = [](const Listing& listing) {
        std::vector<std::string> shown;
        for (const ListedColumn& column : listing.columns) shown.push_back(column.caption.toStdString());
        return shown;
    };
    // The escape \x78 is the Latin "x", written so that it cannot be mistaken for the Cyrillic
    // letter. It ends before the next letter, as that is no hexadecimal digit. The title of the
    // list closes with a space that the text of the question below does not have.
    EXPECT_EQ(office.dialogs.listings[0].title.toStdString(),
              "Обнаружено несоответствие кодов счетов и КОСГУ до\x78одов / видов расходов ");
    EXPECT_THAT(captions(office.dialogs.listings[0]),
                ElementsAre("КОСГУ до\x78одов", "Вид расходов", "Код счета", "Код формы"));
    EXPECT_THAT(captions(office.dialogs.listings[1]),
                ElementsAre("Код строки", "Код КОСГУ", "РПр", "Вид рас\x78", "Гр.8 <=", "Гр.14+гр.15+гр.16"));
    ASSERT_EQ(office.dialogs.questions.size(), 2u);
    EXPECT_EQ(office.dialogs.questions[0].text.toStdString(),
              "Несоответствие кодов счетов и КОСГУ до\x78одов / видов расходов");
}

// The line holds 9 planned and 5.01 executed, the total 9 and 5: the plan is right and the
// execution is off by 0.01. With no sources beside it, this table also makes the totals check stop
// at its first step, which the test of a stopped run uses.
const Saved stale_income{"kdoh_127", "org_id str_num calc_mark plan fact", {"1|5|F|9|5.01", "1|1000100|T|9|5"}};

TEST(PreliminaryChecks, FindStaleTotals) {
    const Saved fresh_income{"kdoh_127", "org_id str_num calc_mark fact", {"1|5|F|5", "1|6|T|5", "1|1000100|T|5"}};
    // The sources offset the income of 5. Beside that income they pass; beside 5.01 the same rows
    // are named as stale as well.
    const Saved sources{"kist_127", "org_id str_num calc_mark fact", {"1|7|F|-5", "1|5000010|T|-5"}};
    // The two ends of one message, with the names of the tables between them. The organisation is
    // shown by its name and its mark.
    const std::string stale = "Не просчитаны итоги в отчетах ", whose = " по организациям: Свод/БД";
    // Only the plan of the income total is stale: 9 in the lines, 8 on line 1000100.
    const Saved stale_plan{"kdoh_127", "org_id str_num calc_mark plan fact", {"1|5|F|9|5", "1|1000100|T|8|5"}};
    // The planned result of 9 agrees with the lines of the stale plan and not with the 8 on its
    // total line. As kras_127 is not named in that case, the result is seen to be reckoned from
    // the lines.
    const Saved result{"kras_127", "org_id str_num calc_mark plan fact", {"1|4500000|T|9|5"}};
    const Saved sources_of_plan{"kist_127", "org_id str_num calc_mark plan fact", {"1|7|F|-9|-5", "1|5000010|T|-9|-5"}};
    // Builds the scheme with a mask of the caller's choice for the expenses. With "999" on all
    // lines the plan is compared and the 8 is found. With "X99" on this one line the plan is left
    // out altogether, although the income line still has its own mask.
    const auto scheme_27 = [](const std::string& expenses_mask) {
        return Saved{"templ27",
                     "str_num maska",
                     {"1000100|999", "2000000|" + expenses_mask, "4500000|999", "5000010|999", "9999999|999"}};
    };
    // For 0503124 both columns are tested. Incomes of 1 and 2 less expenses of 0 and 1 give a
    // result of 1 and 1; the stored 1 and 2 is stale in the second column, so the message names
    // the two tables that the result comes from. Rows that hold nothing but zeros do not call for
    // sources, so an income of 0 alone passes.
    expect_findings({
        {"no sources, and then no comparison",
         totals_127_are_fresh,
         {stale_income},
         {"В отчете kist_127 нет данных за 12 месяц "}},
        {"only the result", totals_127_are_fresh, {fresh_income, sources}, {stale + "kdoh_127, kras_127" + whose}},
        {"fresh",
         totals_127_are_fresh,
         {fresh_income, sources, {"kras_127", "org_id str_num calc_mark fact", {"1|4500000|T|5"}}},
         {}},
        {"a changed line",
         totals_127_are_fresh,
         {stale_income, sources},
         {stale + "kdoh_127" + whose, stale + "kdoh_127, kras_127" + whose, stale + "kist_127" + whose}},
        {"the plan, where the scheme totals it; the control line may be left empty",
         totals_127_are_fresh,
         {scheme_27("999"), stale_plan, result, sources_of_plan},
         {stale + "kdoh_127" + whose}},
        {"not where one total line of the scheme has no plan",
         totals_127_are_fresh,
         {scheme_27("X99"), stale_plan, result, sources_of_plan},
         {}},
        {"zeros call for no sources", totals_127_are_fresh, {{"kdoh_127", "org_id str_num fact", {"1|5|0"}}}, {}},
        {"0503124 totals its columns 4 and 5; here only the result is stale",
         totals_124_are_fresh,
         {{"mdoh_124", "org_id str_num calc_mark c4 c5", {"1|5|F|1|2", "1|1000100|T|1|2"}},
          {"mras_124", "org_id str_num calc_mark c4 c5", {"1|6|F|0|1", "1|2000000|T|0|1", "1|4500000|T|1|2"}},
          {"mist_124", "org_id str_num calc_mark c4 c5", {"1|7|F|-1|-1", "1|5000010|T|-1|-1", "1|9999999|T|0|0"}}},
         {stale + "mdoh_124, mras_124" + whose}},
    });
}

// Codes are cut to the part that both forms share before they are added up: two administrators' lines of one code
// meet a single line of the other form.
TEST(PreliminaryChecks, CodesThatTheCutMakesOneMeetOneLine) {
    // The sums must be taken after the cut. The expenses 3 of chapter 901 and 4 of 902 then meet
    // the single 7 under 000; compared before it, three codes would differ. In 0503175 the 5 and 3
    // of two chapters make 8, as do the 5 of organisation 1 and the 3 of organisation 4. The last
    // case differs on purpose, 5 against 4, to show the form of the code.
    expect_findings({
        {"0503127's expenses of two chapters against 0503124's one line",
         form_124_equals_127,
         {{"kras_127",
           "org_id ved rasd cst vid eco_st fact",
           {"2|901|0104|0100000010|244||3", "3|902|0104|0100000010|244||4"}},
          {"mras_124", "org_id ved rasd cst vid c5", {"1|000|0104|0100000010|244|7"}}},
         {}},
        {"an income code whose administrator is zeros",
         form_124_equals_127,
         {{"kdoh_127", "org_id str_num calc_mark kod fact", {"2|5|F|00010102010010000110|5"}},
          {"mdoh_124", "org_id str_num calc_mark kod c5", {"1|5|F|18210102010010000110|5"}}},
         {}},
        {"0503175.1 and 0503128 each of two chapters, kind 3 among them",
         unexecuted_128_equals_175_1,
         {{"g1_175", "org_id rasdel kodbk c2", {"1|2|90101040100000010244|5", "1|2|90201040100000010244|3"}},
          {"kras_128", "org_id ved rasd cst vid c11", {"1|901|0104|0100000010|244|5", "4|902|0104|0100000010|244|3"}}},
         {}},
        {"a source of 0503128 under the code of section 3",
         unexecuted_128_equals_175_1,
         {{"g1_175", "org_id rasdel kodbk c2", {"1|3|00001050201100000510|5"}},
          {"kist_128", "org_id kod c11", {"1|90101050201100000510|4"}}},
         {"q1751128", "3|00001050201100000510|4|5|1"}},
    });
}

// 0503163 against a 0503127 that plans its sections in subtotals only, and against its sources where the scheme
// includes them.
TEST(PreliminaryChecks, ChangesOf163AgainstSubtotalsAndSources) {
    expect_findings({
        {"the subtotal of the section that 0503163 changes; the detail line of another section is left out",
         form_163_equals_plan,
         {{"templ63", "rasdel kol_zn voc_vkl", {"2|4|T", "3|4|F"}},
          {"g_163", "org_id rasdel kod c3", {"1|2|90101040000000000000|30", "1|9|Итого|30"}},
          {"kras_127",
           "org_id str_num calc_mark ved rasd cst vid plan",
           {"1|2000010|F|901|0113|0100000010|244|10", "1|2000005|T|901|0104|||30", "1|2000000|T|||||40"}}},
         {"q163r127", "2|9010104|30|30|0", "9|Итого|40|30|10"}},
        {"sources",
         form_163_equals_plan,
         {{"templ63", "rasdel kol_zn voc_vkl", {"2|4|T", "3|4|T"}},
          {"g_163", "org_id rasdel kod c3", {"1|3|90101050201100000510|10", "1|9|Итого|10"}},
          {"kist_127", "org_id str_num calc_mark kod plan", {"1|5|F|90101050201100000510|12", "1|5000010|T||12"}}},
         {"q163r127", "3|9010105|12|10|2", "9|Итого|12|10|2"}},
    });
}

// Over several organisations a missing section names them in the order of their identifiers, stale totals in the
// order of their names, each list joined as the message of its step has always joined it.
TEST(PreliminaryChecks, StaleTotalsNameEveryOrganisationInOneMessage) {
    // Both members have 5 in the line and 4 in the total. Organisation 1 is chosen with them below
    // but has no rows, and so is not to be named.
    const Saved income{
        "kdoh_127", "org_id str_num calc_mark fact", {"2|5|F|5", "3|5|F|5", "2|1000100|T|4", "3|1000100|T|4"}};
    // The expenses have no total line and are therefore stale for both members. Organisation 3 is
    // saved before 2 so that the order of the rows cannot pass for the order of the names.
    const Saved expenses{"kras_127", "org_id str_num calc_mark fact", {"3|6|F|2", "2|6|F|2"}};
    // Chooses organisations 1 to 3 in a new office for each set of tables, so the two expectations
    // do not share findings.
    const auto run = [&](const std::vector<Saved>& tables) {
        Office office(tables);
        const Organisations directory(office.folder());
        office.request = {
            .period = ControlPeriod::annual, .chosen = {directory.at(1), directory.at(2), directory.at(3)}, .idmy = 0};
        EXPECT_TRUE(office.perform(totals_127_are_fresh));
        return office.notebook.lines;
    };
    // Without rows of sources the check stops after this message. The names follow the
    // identifiers, 2 before 3, which is not their alphabetical order.
    EXPECT_THAT(run({income}),
                ElementsAre("В отчете kist_127 нет данных за 12 месяц по организациям: Школа/БД, Музей/БД"));
    const std::string stale = "Не просчитаны итоги в отчетах ";
    // The sources have rows of 0, enough for the first step to count them as present, so the
    // totals are compared. The names now stand in alphabetical order, and the differing runs of
    // blanks between them are part of the expected text.
    EXPECT_THAT(run({income, expenses, {"kist_127", "org_id str_num fact", {"2|7|0", "3|7|0"}}}),
                ElementsAre(stale + "kdoh_127 по организациям: Музей/БД, Школа/БД",
                            stale + "kras_127 по организациям: Музей/БД,          Школа/БД",
                            stale + "kdoh_127, kras_127 по организациям: Музей/БД,         Школа/БД",
                            stale + "kist_127 по организациям: Музей/БД,         Школа/БД"));
}

TEST(PreliminaryChecks, TheTotalsCheckRemovesTheRowsOfNoOrganisationInAnyRun) {
    // The rows of organisation 0 hold amounts without totals and would be stale if they were
    // counted. Organisation 1 has a single 0, which asks for nothing, so silence shows that the
    // stray rows were removed or passed over, and the tables read below show which.
    Office office({{"kdoh_127", "org_id str_num fact", {"0|5|3", "1|5|0"}},
                   {"kras_127", "org_id str_num fact", {"0|5|3"}},
                   {"kist_127", "org_id str_num fact", {"0|7|3"}}});
    // A month, to set this cleaning apart from that of the whole sequence, which is left to the
    // annual run.
    office.request.period = ControlPeriod::monthly;
    EXPECT_TRUE(office.perform(totals_127_are_fresh));
    EXPECT_THAT(office.notebook.lines, IsEmpty());
    // Reads the table anew from the folder on each call, so it shows what the check left saved.
    const auto owners = [&](const QString& table) { return lines_of(office.folder().read(table), {col::org_id}); };
    EXPECT_THAT(owners("kdoh_127"), ElementsAre("1"));
    EXPECT_THAT(owners("kras_127"), IsEmpty());
    EXPECT_THAT(owners("kist_127"), IsEmpty());
}

// The theatre: its state assignment (1) and its income-generating activity (2), under one INN.
const Saved theatre{"org", "id inn plat_mark krn org_name", {"1|55|ГМЗ|1|Театр", "2|55|ПДД|1|Театр"}};
// A short name for the subject of the cases on the theatre. With it the run is mapped to its
// institutions before the check.
constexpr ControlRun::Of of_institutions = ControlRun::Of::institutions;

TEST(PreliminaryChecks, OfTheInstitutionsFormsCompareTwoForms) {
    // One kind of support is 5 above the 100 of 0503769 and the other 5 below it: 105 + 95 = 200.
    // The check compares the institution as a whole first, so these two deviations must not be
    // reported.
    const Saved unpaid_738{
        "kras_738", "org_id ved rasd cst vid c11", {"1|000|0000|0000000000|244|105", "2|000|0000|0000000000|244|95"}};
    // Each kind of support owes 100. The 9 on account 140120000 is not a debt to be compared;
    // added in, it would spoil the balance of 200.
    const Saved creditors_769{"g_769",
                              "org_id dk rasdell kod kodbk c9",
                              {"1|к|2|030226000|00000000000000000244|100", "2|к|2|030226000|00000000000000000244|100",
                               "1|к|2|140120000|00000000000000000244|9"}};
    expect_findings({
        {"0503738 against 0503775.1, by kind of support",
         unexecuted_738_equal_775_1,
         {theatre,
          {"g1_775", "org_id rasdel kodbk c2", {"1|2|00008010000000000244|100"}},
          {"kras_738", "org_id vid c10", {"1|244|100", "2|244|5"}}},
         {"q7751738", "ПДД|2|00000000000000000244|5|0|-5"},
         of_institutions},
        {"an excess above the plan is at most what 0503775.3 lists",
         excess_738_within_775_3,
         {theatre,
          {"g3_775", "org_id rasdel kodbk c2", {"1|2|00008010000000000244|90", "1|2|00008010000000000111|30"}},
          {"kras_738", "org_id vid c4 c6", {"1|244|400|500", "1|111|50|40"}}},
         {"q7753738", "ГМЗ|2|00000000000000000244|500|400|90|-10"},
         of_institutions},
        {"sections 1 and 2 of 0503772 against section 3",
         sections_772_agree,
         {theatre,
          {"g_772", "org_id rasdeln chet kod c2 c3", {"1|1|420711000|A|100|80", "1|2|420721000|B|5|5"}},
          {"g3_772", "org_id rasdeln chet kod c5 c6", {"1|3|420711000|A|100|70", "1|3|420721000|B|5|5"}}},
         {"q772_772", "420711000|A|100|100|80|70"},
         of_institutions},
        {"unpaid obligations that cancel over the kinds",
         unpaid_738_equal_creditors_769,
         {theatre, unpaid_738, creditors_769},
         {},
         of_institutions},
        {"and that do not, line 910 apart",
         unpaid_738_equal_creditors_769,
         {theatre,
          {"kras_738",
           "org_id ved rasd cst vid c11",
           {"1|000|0000|0000000000|244|105", "2|000|0000|0000000000|244|100"}},
          {"k_738", "org_id str_voc c11", {"1|910|7"}},
          creditors_769},
         {"q769_738", "ГМЗ|000 0000 0000000000 244|100|105|5", "ГМЗ|738.3 стр.910|0|7|7", "ГМЗ|Всего|100|112|12"},
         of_institutions},
    });
}

// The obligations by competitive procedures of 0503738 against section 4 of 0503775: 0503775 by the expense kind of
// its code, the expenses of 0503738 by their whole code and its sources as stored; the total lines of neither count.
// The overdue debts of the two sections of 0503769 by account and code, where the section 2 sum is above the limit
// of the municipal district's level ("05"); with the codes of section 2 off, by account alone.
TEST(PreliminaryChecks, OfTheInstitutionsFormsCompareSectionsWithTheirItems) {
    // Code A is owed under both kinds of support, 12000 + 500 = 12500. The total line of 12650
    // repeats the other rows and must stay out of every sum.
    const Saved section_1_769{"g_769",
                              "org_id rasdeln dk kod kodbk calc_mark c11",
                              {"1|1|д|020531000|A|F|12000", "2|1|д|020531000|A|F|500", "1|1|к|030234000|B|F|100",
                               "1|1|к|030291000|C|F|50", "1|1|к|||T|12650"}};
    // The amounts lie on either side of the limit of 10000: A with 9000 below it and B with 20000
    // above. C has no row, so its section 2 amount is 0.
    const Saved section_2_769{
        "g2_769", "org_id rasdeln kod kodbk c2", {"1|2|020531000|A|9000", "1|2|030234000|B|20000"}};
    // Against 0503775.4 the rows 60 + 40 meet the 100 of kind 244, the 30 of kind 112 has no
    // partner, and the source of 5 is listed under its full code. For 0503769 the limit leaves B
    // alone, since A has 9000 and C nothing in section 2. With a limit of 0 and voc_bk F all three
    // accounts are listed under zeros, A as 12500 against 9000.
    expect_findings({
        {"0503738 column 7 against 0503775.4 column 3",
         tendered_738_equal_775_4,
         {theatre,
          {"g4_775",
           "org_id kodbk calc_mark c3",
           {"1|00008010000000000244|F|100", "1|00008010000000000112|F|30", "1||T|130"}},
          {"kras_738",
           "org_id rasd cst vid calc_mark c7",
           {"1|0000|0000000000|244|F|60", "1|0000|0000000000|244|F|40", "1|||244|T|100"}},
          {"kist_738", "org_id kod calc_mark c7", {"1|00001050201000000510|F|5"}}},
         {"q7754738", "ГМЗ|00000000000000000112|0|30|30", "ГМЗ|00001050201000000510|5|0|-5"},
         of_institutions},
        {"the overdue debts of 0503769 above the threshold",
         sections_769_agree,
         {theatre,
          {"templ769", "rasdeln voc_bk limit niveau", {"1|T|0|", "2|T|10000|05"}},
          section_1_769,
          section_2_769},
         {"q769_769", "030234000|B|100|20000"},
         of_institutions},
        {"and by account alone",
         sections_769_agree,
         {theatre, {"templ769", "rasdeln voc_bk limit niveau", {"1|T|0|", "2|F|0|"}}, section_1_769, section_2_769},
         {"q769_769", "020531000|00000000000000000000|12500|9000", "030234000|00000000000000000000|100|20000",
          "030291000|00000000000000000000|50|0"},
         of_institutions},
    });
}

TEST(PreliminaryChecks, OfTheInstitutionsFormsRelateColumns) {
    // Shared with the test of periods below in wording only; both copies must change together if
    // the message does.
    const std::string explained = "В отчете ф.738 обнаружено несоответствие между колонками, требуется пояснение";
    expect_findings({
        {"obligations above the plan need an explanation, except on line 911",
         columns_738_agree,
         {theatre, {"k_738", "org_id str_voc c4 c6 c8", {"1|911|10|20|20", "1|920|10|20|20"}}},
         {explained, "ГМЗ|3|920|10|20"},
         of_institutions},
        // Total lines count here too: a non-cash operation needs its explanation wherever the form shows it.
        {"every line of 0503737 with non-cash operations, its totals included",
         non_cash_737_explained,
         {theatre,
          {"k_737",
           "org_id str_num str_kod calc_mark c8",
           {"1|200|130|F|5", "1|200|140|F|0", "2|200|130|F|-2", "1|100||T|5"}}},
         {"В ф.0503737 обнаружено операции по некаccовым операциям, требуются пояснения", "ГМЗ|200|130|5",
          "ПДД|200|130|-2", "ГМЗ|100||5"},
         of_institutions},
        // The first debt breaks the first and the last relation, the second none (its parts equal the whole), and
        // the total line is not read: two lists under one message.
        {"the parts of a debt of 0503769 against the debt, one list for each relation that is broken",
         columns_769_agree,
         {theatre,
          {"g_769",
           "org_id dk kod kodbk calc_mark c2 c3 c4 c9 c10 c11",
           {"1|д|020531000|A|F|10|10|12|10|11|5", "2|к|030234000|B|F|7|7|7|9|9|9", "1|д|||T|0|5|5|0|5|5"}}},
         {"В ф.0503769 обнаружено несоответствие по колонкам, требуются пояснения", "ГМЗ|020531000|A|10|11",
          "ГМЗ|020531000|A|10|12"},
         of_institutions},
        // Of section 0 only, with an amount, each account once, in the order of the codes.
        {"outdated accounts of 0503769",
         accounts_769_are_current,
         {theatre,
          {"g_769",
           "org_id kod rasdel c9 c55",
           {"1|130291000|0|0|3", "1|120541000|0|1|0", "2|120541000|0|2|0", "1|120930000|1|5|0", "1|120983000|0|0|0",
            "1|120531000|0|4|0"}}},
         {"В ф.0503769 обнаружены устаревшие коды счетов: 120541000,130291000"},
         of_institutions},
        {"an idle debt is overdue in full, except on the accounts of section 4; the account shows its kind",
         idle_debts_769_are_overdue,
         {theatre,
          {"g_769",
           "org_id dk kod kodbk c2 c11",
           {"1|д|020531000|00000000000000000130|500|500", "2|д|020531000|00000000000000000130|500|0",
            "2|к|140120000|00000000000000000244|500|0"}}},
         {"q169_769", "220531000_д|00000000000000000130|500|0|0|0|0"},
         of_institutions},
    });
}

// Which checks of the institutions' forms a run makes, by its period and by the forms that are quarterly: the
// theatre's 0503738 breaks two of its column relations and leaves 3.00 unpaid that 0503769 lacks, its 0503737 has
// non-cash operations, and its 0503769 an overdue debt of 5.00 on an outdated account that section 2 does not itemise.
// A quarter in which 0503738 is not quarterly skips its relations and its comparison with 0503769; half a year makes
// them whatever the form list says; a month makes none.
TEST(PreliminaryChecks, OfTheInstitutionsFormsRunByPeriodAndQuarterlyForms) {
    // One set of tables serves all periods, so the differences between the expected lists come
    // from the period and from klassot alone. It marks 0503738 as not quarterly and 0503769 as
    // quarterly, and does not mention 0503737.
    const std::vector<Saved> tables{
        theatre,
        {"klassot", "form_num kv_inc", {"0503738|F", "0503769|T"}},
        {"templ769", "rasdeln voc_bk limit niveau", {"1|F|0|", "2|F|0|"}},
        {"kras_738", "org_id ved rasd cst vid c4 c6 c7 c11", {"1|000|0000|0000000000|244|0|1|2|3"}},
        {"k_737", "org_id str_num str_kod calc_mark c8", {"1|200|130|F|5"}},
        {"g_769", "org_id rasdeln rasdel dk kod kodbk calc_mark c9 c11", {"1|1|0|д|120541000|A|F|0|5"}}};
    // The headings are written out in full because the filter below compares whole lines; the
    // first one ends in a space.
    const std::string columns_738 = "В отчете ф.738 (расходы) обнаружено несоответствие между колонками ",
                      explained_738 = "В отчете ф.738 обнаружено несоответствие между колонками, требуется пояснение",
                      non_cash = "В ф.0503737 обнаружено операции по некаccовым операциям, требуются пояснения",
                      columns_769 = "В ф.0503769 обнаружено несоответствие по колонкам, требуются пояснения",
                      outdated = "В ф.0503769 обнаружены устаревшие коды счетов: 120541000";
    // The headings that the test follows. A finding with any other heading is dropped by the
    // filter without a trace, so a check added to the sequence shows up here only after its
    // heading is entered.
    const std::set<std::string> heads{columns_738, explained_738, non_cash,  columns_769,
                                      "q769_738",  outdated,      "q769_769"};
    // Performs the whole sequence for one period in an office of its own and keeps the known
    // headings, without the rows under them. The order of the findings is kept, so the
    // expectations fix the order of the checks too.
    const auto reported = [&](ControlPeriod period) {
        Office office(tables);
        office.subject = of_institutions;
        office.request.period = period;
        EXPECT_TRUE(office.perform(mdkst033));
        Lines found;
        std::ranges::copy_if(office.notebook.lines, std::back_inserter(found),
                             [&](const std::string& line) { return heads.contains(line); });
        return found;
    };
    // The two relations of 0503738 and its comparison with 0503769 are missing. The checks of
    // 0503737 and of 0503769 itself are made.
    EXPECT_THAT(reported(ControlPeriod::quarterly), ElementsAre(non_cash, columns_769, outdated, "q769_769"));
    EXPECT_THAT(reported(ControlPeriod::half_yearly),
                ElementsAre(columns_738, explained_738, non_cash, columns_769, "q769_738", outdated, "q769_769"));
    EXPECT_THAT(reported(ControlPeriod::monthly), IsEmpty());
}

TEST(PreliminaryChecks, OfTheInstitutionsFormsMatchCodesWithTheDictionaries) {
    // The dictionaries hold accounts without the digit of the kind of support, and findings show
    // it in the first place. So 119 is refused for the 4 of ГМЗ and admitted for the 2 of ПДД,
    // though both debts stand on 030211000. A pair of section and kind held by several rows is
    // told once, under the first form that has it. Where klik_710 has rows of organisation 1, its
    // rows in k_710 are not read: in that case 112 is told and 119 is not, while organisation 2 is
    // still taken from k_710.
    expect_findings({
        {"an expense debt of 0503769 under a kind that its account does not admit for the kind of support",
         codes_of_institutions,
         {theatre,
          {"templ769", "rasdeln rasdel voc_bk", {"1|2|T"}},
          {"pril69", "rasdel chet vfo vid priz", {"2|130211000|4|111,112|", "2|130211000|2|119|"}},
          {"g_769",
           "org_id dk rasdell kod kodbk c9",
           {"1|к|2|030211000|00000000000000000119|10", "1|к|2|030211000|00000000000000000112|10",
            "2|к|2|030211000|00000000000000000119|10"}}},
         {"qch_kosgu", "|119|430211000|0503769.к"},
         of_institutions},
        // The pair 0801 244 stands among the debtors and the creditors of the theatre, and is told once.
        {"a section that the dictionary does not give an expense kind of 0503769 is told once",
         codes_of_institutions,
         {theatre,
          {"templ769", "rasdeln rasdel voc_kosgu kol_zn", {"1|2|T|4"}},
          {"pril6", "rasd vid", {"0801|111"}},
          {"g_769",
           "org_id dk rasdell kod kodbk c9",
           {"1|д|2|020634000|00008010000000000244|10", "1|к|2|030234000|00008010000000000244|10",
            "2|к|2|030234000|00008010000000000111|10"}}},
         {"qvid_rasd", "0801|244|420634000|0503769.д"},
         of_institutions},
        {"a section of 0503775 is told with its account under the digit of its kind of support",
         codes_of_institutions,
         {theatre,
          {"templ775", "voc_rasd", {"T"}},
          {"pril5", "eco_st vid vid710", {"211|244|244"}},
          {"pril6", "rasd vid", {"0801|111"}},
          {"g1_775", "org_id rasdel chet kodbk c2", {"2|2|040120211|00008010000000000244|10"}}},
         {"qvid_rasd", "0801|244|240120211|0503775.1"},
         of_institutions},
        {"0503810 is read where the organisation keeps it, and 0503710 elsewhere",
         codes_of_institutions,
         {theatre,
          {"pbchet1", "chet kosgu show_flag", {"040120211|211|F"}},
          {"pril5", "eco_st vid vid710", {"211|111|111"}},
          {"pril6", "rasd vid", {"0801|112"}},
          {"klik_710", "org_id rasdel chet kod c2", {"1|2|040120211|00008010000000000112|5"}},
          {"k_710",
           "org_id rasdel chet kod c2",
           {"1|2|040120211|00008010000000000112|5", "2|2|040120211|00008010000000000112|5"}}},
         {"qch_kosgu", "|112|040120211|0503710", "|112|040120211|0503710"},
         of_institutions},
        // The chart of accounts is that of 0503710, whichever of the pair the accounts were read from; a section is
        // told under the form that holds it.
        {"the accounts of 0503810 are told as those of 0503710, its sections under its own code",
         codes_of_institutions,
         {theatre,
          {"templ710", "rasdel voc_rasd", {"2|T"}},
          {"pbchet1", "chet kosgu show_flag", {"040120211|211|F"}},
          {"pril5", "eco_st vid vid710", {"211|111|111"}},
          {"pril6", "rasd vid", {"0801|111"}},
          {"klik_710", "org_id rasdel chet kod c2", {"1|2|040120211|00008010000000000112|5"}},
          {"k_710",
           "org_id rasdel chet kod c2",
           {"1|2|040120211|00008010000000000119|5", "2|2|040120211|00008010000000000113|5"}}},
         {"qch_kosgu", "|113|040120211|0503710", "|112|040120211|0503710", "qvid_rasd", "0801|113||0503710",
          "0801|112||0503810"},
         of_institutions},
        // A total line of `pril5` admits a pair for the accounts of 0503775, not for the expense kinds of 0503723.
        {"a total line of the dictionary admits no expense kind of 0503723",
         codes_of_institutions,
         {theatre,
          {"pril5", "eco_st vid vid710 calc_mark", {"226|244|244|T", "225|244|244|F"}},
          {"pril6", "rasd vid", {"0801|244"}},
          {"k2_723", "org_id vid rasd eco_st c7", {"1|244|0801|226|10", "2|244|0801|225|10"}},
          {"g1_775", "org_id rasdel chet kodbk c2", {"1|2|040120226|00008010000000000244|10"}}},
         {"qvid_st", "226|244|0503723"},
         of_institutions},
        {"the accounts of 0503710 are listed before those of 0503775",
         codes_of_institutions,
         {theatre,
          {"pbchet1", "chet kosgu show_flag", {"040120211|211|F"}},
          {"pril5", "eco_st vid vid710", {"211|111|111"}},
          {"k_710", "org_id rasdel chet kod c2", {"1|2|040120211|00008010000000000112|5"}},
          {"g1_775", "org_id rasdel chet kodbk c2", {"1|2|040120211|00008010000000000244|10"}}},
         {"qch_kosgu", "|112|040120211|0503710", "|244|040120211|0503775.1"},
         of_institutions},
    });
}

// The sub-articles of 290 are not held against the dictionary before the report for September 2018; from it they are.
TEST(PreliminaryChecks, TheSubArticlesOf290AreTestedFromSeptember2018) {
    for (const auto& [month, expected] :
         std::vector<std::pair<int, Lines>>{{6, {}}, {9, {"qvid_st", "291|244|0503723"}}}) {
        // The office is built inside the loop, so the findings of June are not carried into
        // September. Kind 111 under 0801 and 211 is admitted in both months; the pair of 291 and
        // 244 is missing from pril5 and tells them apart.
        Office office({theatre,
                       {"pril5", "eco_st vid vid710", {"211|111|111"}},
                       {"pril6", "rasd vid", {"0801|244", "0801|111"}}});
        // The month is added to the rows by hand, because save would mark them as of December.
        const std::string of_month = "|" + std::to_string(month);
        Columns names;
        for (const QString& name : u"org_id vid rasd eco_st c7 month_n"_s.split(u' ')) names.emplace_back(name);
        // Goes past save for the same reason. The month of the rows has to be the one set as
        // month_bas below, or the run and its rows would belong to different months.
        office.put(u"k2_723", names, {"1|244|0801|291|10" + of_month, "1|111|0801|211|5" + of_month});
        office.subject = of_institutions;
        // Year and month are changed after the constructor, which had set December, and before the
        // run reads them.
        office.context.settings.qmembase.god_bas = 2018;
        office.context.settings.qmembase.month_bas = month;
        EXPECT_TRUE(office.perform(codes_of_institutions));
        EXPECT_EQ(office.notebook.lines, expected) << month;
    }
}

TEST(PreliminaryChecks, OutdatedAccountsOnlyWarnWhileTheExportFormIsShown) {
    Office office({{"g_169", "org_id kod c9", {"1|120930000|1", "1|120983000|2"}}});
    // For this caller the finding becomes a message and does not reach the sink, so the notebook
    // must stay empty and the dialogs hold the text.
    office.request.caller = ControlCaller::export_window;
    EXPECT_TRUE(office.perform(accounts_169_are_current));
    EXPECT_THAT(office.notebook.lines, IsEmpty());
    EXPECT_THAT(office.dialogs.messages,
                ElementsAre("Внимание!: В ф.0503169 обнаружены устаревшие коды счетов: 120930000,120983000"));

    // The institutions' debts alike: the answer cannot stop the export's checks.
    Office institutions({theatre, {"g_769", "org_id kod c2", {"2|220691000|1"}}});
    institutions.subject = of_institutions;
    institutions.request.caller = ControlCaller::export_window;
    // The notebook would stop the run if it were asked. That the check returns true shows that it
    // was not.
    institutions.notebook.goes_on = false;
    EXPECT_TRUE(institutions.perform(accounts_769_are_current));
    EXPECT_THAT(institutions.notebook.lines, IsEmpty());
    EXPECT_THAT(institutions.dialogs.messages,
                ElementsAre("Внимание!: В ф.0503769 обнаружены устаревшие коды счетов: 220691000"));
}

// Several organisations are chosen: a message names those in error, in the order of their identifiers.
TEST(PreliminaryChecks, NameTheOrganisationsInErrorWhenSeveralAreChosen) {
    Office office({{"g_171", "org_id chet c2", {"1|120421000|5", "2|120432000|1", "3|120432000|2", "3|120422000|1"}},
                   {"g_161", "org_id str_num c4", {"3|60|2", "2|50|1"}}});
    const Organisations directory(office.folder());
    office.request = {
        .period = ControlPeriod::annual, .chosen = {directory.at(1), directory.at(2), directory.at(3)}, .idmy = 0};
    EXPECT_TRUE(office.perform(enterprises_161_match_171));
    EXPECT_TRUE(office.perform(no_deposits_in_171));
    // The same check once more, now with an answer that stops it. The finding is written down
    // before the answer takes effect, so its message appears a second time in the list.
    office.notebook.goes_on = false;
    EXPECT_FALSE(office.perform(enterprises_161_match_171));
    EXPECT_THAT(office.notebook.lines,
                ElementsAre("Количество ГУП, отраженное в ф. 0503161 не соответствует количеству ГУП в ф. 0503171  "
                            "по организациям: Школа",
                            "В отчете ф.171 не должно быть данных по счетам 020421000, 020422000 по организациям: "
                            "Свод, Музей",
                            "Количество ГУП, отраженное в ф. 0503161 не соответствует количеству ГУП в ф. 0503171  "
                            "по организациям: Школа"));
}

TEST(PreliminaryChecks, RunByPeriodAndEndAtAStop) {
    // Three things are wrong at once: the income totals, an exclusion in 0503121 and an empty
    // pril6. Which of them is reported first shows the order of the sequence.
    Office office({stale_income, {"k_121", "org_id str_num c4 b_125", {"1|10|-1|1"}}, {"pril6", "rasd", {}}});
    office.notebook.goes_on = false;
    // An annual run begins with the exclusions and ends at its first finding; neither the totals
    // nor pril6 are reached.
    EXPECT_FALSE(office.perform(mdkst0));
    EXPECT_THAT(office.notebook.lines, ElementsAre("q121_121", "10||-1|0|1"));

    // An empty `pril6` ends the checks after its warning, before the totals are compared, and the run goes on; with
    // a table that is fit for use the same month is stopped at its totals.
    office.notebook.lines.clear();
    // A month has no test of exclusions: the row of k_121 is still there and is not reported
    // again.
    office.request.period = ControlPeriod::monthly;
    EXPECT_TRUE(office.perform(mdkst0));
    // One message after two runs, so the first had stopped before it came to pril6.
    EXPECT_THAT(office.dialogs.messages, ElementsAre(HasSubstr("выполните обновление классификатора")));
    EXPECT_THAT(office.notebook.lines, IsEmpty());
    // Gives the table a row, after which the run gets past the warning. The notebook still answers
    // with a stop, so the next finding, the missing sources, ends it.
    office.save({"pril6", "rasd vid", {"0104|121"}});
    EXPECT_FALSE(office.perform(mdkst0));
    EXPECT_THAT(office.notebook.lines, ElementsAre("В отчете kist_127 нет данных за 12 месяц "));
}

// Guards against findings that arise from absent data alone: with no rows saved beyond the
// directory, both sequences must go through for each type of organisation.
TEST(PreliminaryChecks, EveryCheckPassesOnAnEmptyYear) {
    using enum OrganisationType;
    for (const OrganisationType type : {chief_administrator, financial_body, budgets}) {
        Office office({});
        office.context.settings.qmembase.orgtyp_bas = int(type);
        office.context.settings.qmembase.vidbud_bas = 1;  // the first kind of budget of the type
        // A financial body is run with idmy 0, the other types with the 1 that the office sets.
        if (type == financial_body) office.request.idmy = 0;
        EXPECT_TRUE(office.perform(mdkst0));
        // The second sequence belongs to the consolidated report and gets that subject. The
        // notebook is read after both, so it covers the two together.
        office.subject = ControlRun::Of::consolidated_report;
        EXPECT_TRUE(office.perform(mdkst0uf));
        EXPECT_THAT(office.notebook.lines, IsEmpty());
    }
}

TEST(PreliminaryChecks, OnlyAnAnnualRunRemovesStrayRows) {
    // Four owners: 0, which no organisation has, the chosen 1, its recipient 2, and 4, the funds
    // of kind 3 under the INN of organisation 1.
    Office office({{"g_268", "org_id", {"0", "1", "2", "4"}}});
    // Read from the folder at each call, so the rows are seen as the last run left them.
    const auto owners = [&] { return lines_of(office.folder().read(u"g_268"), {col::org_id}); };
    office.request.period = ControlPeriod::quarterly;
    office.perform(mdkst0);
    // A quarterly run leaves all rows as they are.
    EXPECT_THAT(owners(), ElementsAre("0", "1", "2", "4"));
    office.request.period = ControlPeriod::annual;
    office.perform(mdkst0);
    // The annual run removes the row of 4 as well as that of 0, although the directory lists
    // organisation 4. Being known is thus not enough for a row to stay in this table.
    EXPECT_THAT(owners(), ElementsAre("1", "2"));
}

// Without the table of sections and kinds of expenses no code can be judged: the user is told what to do, and the
// check lets the run go on.
TEST(PreliminaryChecks, WithoutTheTableOfSectionsTheCodesAreLeftUnchecked) {
    // First the table exists with its columns and no rows, which calls for an update of the
    // dictionary.
    Office office({Saved{"pril6", "rasd vid", {}}});
    EXPECT_TRUE(office.perform(codes_of_budget_reports));
    // Then the table itself is gone, which is told apart from an empty one and calls for a
    // correction of the database structure. The check must return true here too and not fail on
    // reading.
    office.folder().transact([](Transaction& change) { change.drop(u"pril6"); });
    EXPECT_TRUE(office.perform(codes_of_budget_reports));
    EXPECT_THAT(office.dialogs.messages,
                ElementsAre(R"(Внимание!: В "НСИ" выполните обновление классификатора "Таблица соответствия )"
                            R"(разделов, подразделов и видов расходов")",
                            "Внимание!: Выполните в Сервисе Корректировку структуры БД"));
    // Both runs speak to the user through the dialogs alone; a missing dictionary is not recorded
    // as a finding.
    EXPECT_THAT(office.notebook.lines, IsEmpty());
}

}  // namespace
}  // namespace zelmina
