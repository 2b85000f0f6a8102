// 0503772, borrowings received.

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;
using testing::ElementsAreArray;

// In `g_772` this number tells the sections apart: 1 holds borrowings provided and 2 borrowings
// received, both under one organisation and month. Lines of the detail carry 3. Filters on it keep
// one section's calculation, save or carry-over away from the other's lines.
constexpr IntColumn rasdeln{u"rasdeln"};
// This is the field order of the "|" lines given to `store` for sections 1 and 2: section, data
// marker, account, budget code, balance at the start of the year, balance now. So
// "2\|3\|430111000\|...\|100\|150" is a borrowing received that grew from 100 to 150; data marker
// 9 is the total.
const Columns entered{rasdeln, col::rasdel, col::chet, col::kod, c[2], c[3]};
const Columns shown{col::chet, col::kod, c[2], c[3]};
// Adds the mark that totalling leaves on a line: here 1 for a short code on a line with amounts,
// and 0 otherwise.
const Columns marked{col::chet, col::kod, c[2], c[3], col::id};
// Both codes are laid out as the sections keep them: three characters of administrator ("000" when
// the scheme keeps none), fourteen of the source code, and three zeros in place of the ending. A
// posting's 01020000040000710 therefore becomes 000 + 01020000040000 + 000.
const std::string loan = "00001020000040000000", guarantee = "00001030000040000000";

// Shared by the tests of sections 1 and 2, and the base of the detail's fixture below. It adds a
// second data folder standing for the previous year, which stays unused until a test points the
// settings at it.
class Form772 : public InstitutionsTest {
protected:
    // Last year's folder, where the school was organisation 7; its table keeps a long `kod`, as the older layout did.
    void keep_last_year(const Lines& lines) {
        // The carry-over finds last year's files through this setting, so it must be set before a
        // report is created.
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        // Two organisations share the INN and differ in `plat_mark`. The school has to be found as
        // number 7, though its number this year is another, and the lines of number 1 must stay
        // out.
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД", "7|7700000001|ГМЗ"});
        // `kod` is 26 wide because an older line holds 17 characters of code followed by the 9 of
        // its account: 07401030000040000 + 430114000. In such a line `chet` is empty, which is why
        // the same table can hold lines of both layouts.
        const Table rows =
            table_of({integer_field(col::org_id), integer_field(col::month_n), number_field(rasdeln, 1),
                      number_field(col::rasdel, 1), integer_field(col::str_num), text_field(col::chet, 9),
                      text_field(col::kod, 26), amount_field(c[2]), amount_field(c[3]), logical_field(col::calc_mark)},
                     lines);
        write_dbf(last_year_.files.year_path() + "/g_772.dbf", rows);
    }

    // A context with files of its own, so last year's tables never mix with the current ones. As a
    // member it lasts as long as the test, and so does the path put in the settings.
    StarterContext last_year_;
};

// Borrowings received are debts: credits raise the balance and debits lower it. An entry without a
// corresponding account is the balance brought forward and counts in both columns, while the
// others change only the second.
TEST_F(Form772, TheBalancesOfTheBorrowingAccountsComeFromThePostings) {
    using namespace post;
    // `adm` and `ist` describe the debit side, `adm1` and `ist1` the credit side, so an entry
    // between two borrowing accounts has a code for each of its lines. For 430111 the entries give
    // 1000 - 300 + 200 + 50 = 950; for 430114 the debit of 50 alone gives -50, since a negative
    // balance is shown as it is.
    post_entries({nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn},
                 {// brought forward, repaid in part, and borrowed again
                  "|430111710||074||01020000040000710|1000||7700000001",
                  "430111810|420111610|074||01020000040000810||300|33|7700000001",
                  "420111510|430111710||074||01020000040000710|200||7700000001",
                  // from one borrowing account to another: both lines
                  "430114810|430111710|074|074|01030000040000810|01020000040000710|50||7700000001",
                  // borrowed and repaid within the month: nothing is left
                  "420111510|430113710||074||01020000040000710|100||7700000001",
                  "430113810|420111610|074||01020000040000810||100||7700000001",
                  // another instruction, another organisation, an account outside the group
                  "420111510|430111710||074||01020000040000710|999|191|7700000001",
                  "420111510|430111710||074||01020000040000710|888||7700000002",
                  "420111510|430211710||074||01020000040000710|777||7700000001"});
    const auto report = open("0503772_2");
    report->calculate();
    // Account 430113 has no line, because 100 borrowed and 100 repaid leave nothing in either
    // column. The ending of each posting's account, 710 or 810, is replaced by 000, so receipts
    // and repayments meet on one line.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("430111000|" + loan + "|1000|950", "430114000|" + guarantee + "|0|-50", "Всего||1000|900"));
    // The total must carry the section number as well, or a save of this section could not tell
    // its total from that of section 1.
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[rasdeln] != 2; }));

    set_option(u"templ772", scheme_col::voc_adm, true);
    const auto with_administrators = open("0503772_2");
    with_administrators->calculate();
    EXPECT_THAT(lines_of(details_of(*with_administrators), {col::kod}),
                ElementsAre("07401020000040000000", "07401030000040000000"));

    // `voc_adm` is still on here, yet the codes are twenty zeros with no administrator: without
    // budget codes that option has no effect on a calculated line. The balances stay split by
    // account.
    set_option(u"templ772", scheme_col::voc_bk, false);
    const auto without_codes = open("0503772_2");
    without_codes->calculate();
    EXPECT_THAT(lines_of(details_of(*without_codes), shown),
                ElementsAre("430111000|00000000000000000000|1000|950", "430114000|00000000000000000000|0|-50"));
}

TEST_F(Form772, BorrowingsProvidedAreClaimsThatTheDebitsRaise) {
    using namespace post;
    // The signs are the reverse of section 2: 400 brought forward + 100 lent - 30 returned = 470.
    // The last entry credits a 301 account and must not reach this section, although it belongs to
    // the same organisation.
    post_entries({nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn},
                 {// lent in earlier years, lent again and partly returned
                  "220711540||074||01060501000000540||400||7700000001",
                  "220711540|220111610|074||01060501000000540||100||7700000001",
                  "220111510|220711640||074||01060501000000640|30||7700000001",
                  // a borrowing received is the other section's
                  "220111510|230111710||074||01020000040000710|200||7700000001"});
    // The entries are found by the INN, which the two reports share; what separates them is the
    // first digit of the account, 2 for own income. That is why the same postings give this report
    // a line and the school's report none.
    const auto report = open("0503772_1", own_income);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), entered),
                ElementsAre("1|2|220711000|00001060501000000000|400|470", "1|9|Всего||400|470"));
    // The loans are those of the school's own income: the report of its state assignment has none of them.
    const auto of_the_task = open("0503772_1");
    of_the_task->calculate();
    EXPECT_THAT(lines_of(of_the_task->rows(), entered), testing::IsEmpty());

    // Creating a report, unlike calculating it, takes nothing from the postings: it gives one
    // blank line ready to be filled in, with its section and data marker already set and no total
    // yet.
    const auto created = open("0503772_1");
    created->create();
    EXPECT_THAT(lines_of(created->rows(), entered), ElementsAre("1|2|||0|0"));
}

// A posting that names no administrator keeps every character of its source code: "000" takes the administrator's
// place where the scheme keeps none, and where it keeps them the line waits, marked, for one to be picked.
TEST_F(Form772, APostingWithoutAnAdministratorKeepsItsWholeSourceCode) {
    using namespace post;
    post_entries({nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn},
                 {"220711540||||01060501000000540||400||7700000001",
                  "220711540|220111610|074||01060501000000540||100||7700000001"});
    const auto report = open("0503772_1", own_income);
    report->calculate();
    // Both entries end up under "000", one because its administrator is missing and the other
    // because the scheme drops 074, so they merge: 400 at the start, 400 + 100 = 500 now.
    EXPECT_THAT(lines_of(report->rows(), marked),
                ElementsAre("220711000|00001060501000000000|400|500|0", "Всего||400|500|0"));

    set_option(u"templ772", scheme_col::voc_adm, true);
    const auto with_administrators = open("0503772_1", own_income);
    with_administrators->calculate();
    // With administrators kept, the same entries stay apart. The blank one is held as three
    // spaces, so the code keeps its twenty positions and the source code does not shift to the
    // left; the mark 1 shows that it is still incomplete.
    EXPECT_THAT(lines_of(details_of(*with_administrators), marked),
                ElementsAre("220711000|   01060501000000000|400|400|1", "220711000|07401060501000000000|0|100|0"));
}

// Lines of one account and code become one when the report is totalled, and this happens already
// on opening. A short code is marked only if its line has an amount, so the empty line of
// 430113000 stays at 0. The total is 5 + 110 = 115 and 5 + 7 + 170 = 182, without the line of
// section 1.
TEST_F(Form772, TotalsMergeLinesMarkShortCodesAndSavingRefusesThem) {
    store(u"g_772", school, entered,
          {"2|3|430111000|" + loan + "|100|150", "2|3|430111000|" + loan + "|10|20", "2|3||" + loan + "|5|5",
           "2|3|430111000|000010200|0|7", "2|3|430113000||0|0", "1|3|420711000|" + loan + "|1|1"});
    const auto report = open("0503772_2");
    EXPECT_THAT(lines_of(report->rows(), marked),
                ElementsAre("|" + loan + "|5|5|0", "430111000|000010200|0|7|1", "430111000|" + loan + "|110|170|0",
                            "430113000||0|0|0", "Всего||115|182|0"));

    // A line typed at the end without its account and code: the refused save has totalled the report first, so the
    // window keeps its total, now with the typed balance, and shows the line among those without an account.
    report->add_row(report->rows().size() - 2);
    // The total is the last row, so once the line is added, `size() - 2` is the new line just
    // above it.
    report->edit(report->rows().size() - 2, c[3], Decimal(1000));
    report->save_click().show(dialogs);
    // The missing account is what gets reported, although the report also holds a short code.
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Не заполнен номер счета"));
    // The six lines stored at the start are still there, unmerged and without a total: a refused
    // save writes nothing.
    EXPECT_EQ(stored(u"g_772").count(equals(col::calc_mark, false)), 6);
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("||0|1000", "|" + loan + "|5|5", "430111000|000010200|0|7",
                                                             "430111000|" + loan + "|110|170", "Всего||115|1182"));

    // A batch run has nobody to correct the lines, so it saves despite the errors and returns them
    // in `soer`. It opens the stored lines, hence the total of 182: the 1000 typed in the window
    // was never stored.
    const auto batch = open("0503772_2", school, Caller::batch);
    EXPECT_EQ(batch->save_click().soer, "(ош.Граф)");
    const Table saved = stored(u"g_772");
    EXPECT_THAT(
        lines_of(saved.filter(equals(rasdeln, 2)), shown),
        ElementsAre("|" + loan + "|5|5", "430111000|000010200|0|7", "430111000|" + loan + "|110|170", "Всего||115|182"))
        << "the line without amounts and code is dropped, the short code saved as it is";
    // A save replaces the lines of its own section only. Both sections share the table, so
    // clearing by organisation and month alone would lose the other one.
    EXPECT_EQ(saved.count(equals(rasdeln, 1)), 1) << "the borrowings provided stay";
}

// A code picked by hand keeps the administrator of the classifier's code, without the scheme's administrators too,
// and as many of its characters as the scheme keeps, at most 14.
TEST_F(Form772, APickedCodeKeepsItsAdministratorAndTheSchemesCharacters) {
    // Worked from 90101020000040000710. The administrator 901 is kept apart from the count, then 7
    // characters, 0102000, are followed by zeros. With 20 asked for, the limit of 14 gives
    // 01020000040000, and the ending 710 still turns into 000.
    const std::pair<int, std::string> cases[] = {{7, "90101020000000000000"}, {20, "90101020000040000000"}};
    for (const auto& [kept, code] : cases) {
        SCOPED_TRACE(kept);
        set_option(u"templ772", scheme_col::kol_zn, kept, equals(rasdeln, 2));
        store(u"g_772", school, entered, {"2|3|430111000||0|7"});
        dialogs.will_pick(table_of({text_field(col::kod, 20), text_field(col::k_name, 50)},
                                   {"90101020000040000710|Кредиты кредитных организаций"}));
        dialogs.will_answer("Заменить код?", Answer::yes);
        const auto report = open("0503772_2");
        report->replace_code(0, col::kod);
        EXPECT_THAT(lines_of(details_of(*report), {col::kod}), ElementsAre(code));
    }
}

// The chief's sum leaves out the codeless line, section 1, the stored totals and the report of own
// income. The administrator 074 is replaced by "000" before the members' lines are matched, so the
// school's loan joins the others: 100 + 10 + 1 = 111 and 200 + 20 + 2 = 222.
TEST_F(Form772, TheSumTakesTheMembersCodedLinesOfTheSameKind) {
    store(u"g_772", school, entered,
          {"2|3|430111000|07401020000040000000|100|200", "2|3|430111000||7|7", "1|3|420711000|07401020000040000000|1|1",
           "2|9|Всего||107|207"});
    store(u"g_772", library, entered, {"2|3|430111000|" + loan + "|10|20", "2|3|430114000|000010300|5|5"});
    store(u"g_772", 3, entered, {"2|3|430111000|" + loan + "|1|2"});  // left out of other consolidations
    store(u"g_772", own_income, entered, {"2|3|430111000|" + loan + "|1000|1000"});

    const auto report = open("0503772_2", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), marked),
                ElementsAre("430111000|" + loan + "|111|222|0", "430114000|000010300|5|5|0", "Всего||116|227|0"))
        << "the consolidated report marks no short code";
    // The lack of a mark on the screen does not relax the save, which still counts 000010300 as
    // short.
    EXPECT_FALSE(report->save_click().done) << "but does not save one";
}

TEST_F(Form772, AFinancialBodyOwnReportMarksShortCodesUnlessItSumsItsOwnBudget) {
    // `id` is the mark expected on the short code. Only a financial body whose `vidbud_bas` is 2
    // marks it; the other two cases each change one of these conditions.
    struct Case {
        OrganisationType type;
        int vidbud_bas;
        int id;
    };
    context.settings.qmembud.kodb_bud = "901";
    for (const Case& test : {Case{OrganisationType::financial_body, 2, 1}, Case{OrganisationType::financial_body, 1, 0},
                             Case{OrganisationType::budgets, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << int(test.type) << " " << test.vidbud_bas);
        context.settings.qmembase.set_type(test.type, BudgetLevel::municipal_district);
        context.settings.qmembase.vidbud_bas = test.vidbud_bas;
        // The forms are built again after the settings change, so that the report opened next
        // follows the organisation type of this case.
        context.rebuild_forms();
        store(u"g_772", chief, entered, {"2|3|430111000|000010200|0|7"});
        // The second row is the total, which has no code and yet is not marked as short.
        EXPECT_THAT(lines_of(open("0503772_2", chief)->rows(), {col::kod, col::id}),
                    ElementsAre("000010200|" + std::to_string(test.id), "|0"));
    }
}

TEST_F(Form772, ANewReportOpensWithLastDecembersBalancesInEitherLayout) {
    // Only the first two lines may be carried over. The others fail on one condition each: a
    // closing balance of zero, a total, section 1, the month of November, and another
    // organisation.
    keep_last_year({"7|12|2|3|1|430111000|07401020000040000000|0|500|F",
                    "7|12|2|3|1||07401030000040000430114000|0|900|F",  // the older layout: code, then account
                    "7|12|2|3|1|430113000|" + loan + "|5|0|F", "7|12|2|9|1|Всего||5|1400|T",
                    "7|12|1|3|1|420711000|" + loan + "|0|300|F", "7|11|2|3|1|430111000|" + loan + "|0|50|F",
                    "1|12|2|3|1|430111000|" + loan + "|0|7|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503772_2");
    report->create();
    // Last December's closing balance becomes this year's opening one and the second column starts
    // at zero, so 500 and 900 move from the right column to the left. The older line is split into
    // its code and account on the way.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("430111000|" + loan + "|500|0", "430114000|" + guarantee + "|900|0", "Всего||1400|0"));
    // The lines are restamped with the month of the new report; left at 12 they would belong to a
    // December that has not been reported.
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[col::month_n] != 3 || row[rasdeln] != 2; }));

    // The older code began with its administrator, which the scheme may keep; its KOSGU is not kept.
    set_option(u"templ772", scheme_col::voc_adm, true);
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto with_administrators = open("0503772_2");
    with_administrators->create();
    EXPECT_THAT(lines_of(details_of(*with_administrators), {col::chet, col::kod}),
                ElementsAre("430111000|07401020000040000000", "430114000|07401030000040000000"));
    set_option(u"templ772", scheme_col::voc_adm, false);

    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::no);
    const auto refused = open("0503772_2");
    refused->create();
    // After a refusal the report opens with the usual blank line, not empty, so that typing can
    // begin.
    EXPECT_THAT(lines_of(refused->rows(), entered), ElementsAre("2|3|||0|0"));
}

// Section 3, the analytic detail.

const Columns analytic{rasdeln,           col::rasdel, col::chet, col::kod,          c[2], c[3],
                       ColumnName(u"c4"), c[5],        c[6],      ColumnName(u"c7"), c[8], c[9]};
// In the detail the balances are in `c5` and `c6`, while sections 1 and 2 have them in `c2` and
// `c3`; a comparison must pair `c5` with `c2` and `c6` with `c3`. In `c2` the detail keeps the
// text of the kind of debt.
const Columns checked{col::rasdel, col::chet, col::kod, c[5], c[6], col::id};
// Puts the document's number, its date, the repayment date and the counterparty before the two
// balances, so one expected line reads as an agreement followed by its amounts.
const Columns described{col::rasdel, col::chet, col::kod, c[3], ColumnName(u"c4"), ColumnName(u"c7"), c[9], c[5], c[6]};
const std::string lent = "00001060501000000000";

// Tests of the detail, whose lines are in a table of their own, `g3_772`. It keeps the previous
// fixture's stores because the detail is checked against `g_772` and can be filled from it.
class Form7723 : public Form772 {
protected:
    // The lines of the detail keep this many characters of a source code on one data marker.
    void keep_of_marker(int marker, int kept) {
        // The scheme has a line for each data marker of the detail: 2 for borrowings provided, 3
        // for those received. Both conditions are needed, as sections 1 and 2 have scheme lines of
        // their own.
        set_option(u"templ772", scheme_col::kol_zn, kept,
                   [marker](ConstRow line) { return line[rasdeln] == 3 && line[col::rasdel] == marker; });
    }
};

// The mark is read digit by digit: 1 for a short code, 2 for a different opening balance, 3 for a
// different closing one. Lines are compared as the sum of their account and code, so the two loans
// of 600 and 400 agree with the 1000 of section 1 and both get 0.
TEST_F(Form7723, TheDetailIsComparedWithBothSectionsAndItsTotalWithTheirs) {
    store(u"g_772", school, entered,
          {"1|2|420711000|" + lent + "|1000|1150", "1|9|Всего||1000|1150", "2|3|430111000|" + loan + "|5000|3000",
           "2|9|Всего||5000|3000"});
    store(u"g3_772", school, analytic,
          {// two loans whose balances together are those of section 1
           "3|2|420711000|" + lent + "|Заем|Д-1|2025-03-01|600|600|2027-03-01|1111|Район А",
           "3|2|420711000|" + lent + "|Заем|Д-2|2025-04-01|400|550|2027-04-01|2222|Район Б",
           // lines that differ only in the counterparty's name are one, and it ends 500 short of section 2
           "3|3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|5000|2000|2028-01-10|3333|Банк",
           "3|3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|0|500|2028-01-10|3333|Банк, ПАО",
           // an account that the sections lack, and a short code
           "3|3|430112000|" + loan + "|Кредит банка|К-2|2024-02-01|10|70|2028-02-01|4444|Банк",
           "3|3|430111000|010200|Кредит банка|К-3|2024-03-01|0|5|2028-03-01|5555|Банк"});
    const auto report = open("0503772_3");
    // The loan К-1 has 2000 + 500 = 2500 against 3000, hence 3. The short code has no match in the
    // sections: its opening 0 agrees, its closing 5 does not, giving 3 and 1. Account 430112000
    // differs in both balances. The total, 6010 and 3725, is held against 1000 + 5000 = 6000 and
    // 1150 + 3000 = 4150.
    EXPECT_THAT(lines_of(report->rows(), checked),
                ElementsAre("2|420711000|" + lent + "|600|600|0", "2|420711000|" + lent + "|400|550|0",
                            "3|430111000|" + loan + "|5000|2500|3", "3|430111000|010200|0|5|31",
                            "3|430112000|" + loan + "|10|70|23", "9|Всего||6010|3725|23"));

    report->save_click().show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Запись не может быть осуществлена: Код БК должен содержать 20 знаков "
                                              "или\nне заполнены графы 2, 3, 4, 7 или\nне совпадает сумма с разделами "
                                              "1, 2"));
    // Six lines means that neither the merging of the two К-1 lines nor the total reached the
    // table.
    EXPECT_EQ(stored(u"g3_772").size(), 6u) << "nothing saved";

    const Consolidation svod = consolidated("0503772_3");
    EXPECT_FALSE(svod.rows.any([](ConstRow row) { return row[col::id] != 0 && row[col::id] != 1; }))
        << "the consolidation compares nothing";

    const auto batch = open("0503772_3", school, Caller::batch);
    EXPECT_EQ(batch->save_click().soer, "(ош.Граф)");
    EXPECT_THAT(lines_of(stored(u"g3_772").filter(equals(col::calc_mark, true)), {col::chet, c[5], c[6]}),
                ElementsAre("Всего|6010|3725"));
}

TEST_F(Form7723, WithoutSavedSectionsEveryBalanceDiffersAndSoDoesTheTotal) {
    // A section that is not saved counts as zero, so a zero balance agrees with it and each line
    // has just one digit. The 0.01 shows that the comparison has no tolerance.
    store(u"g3_772", school, analytic,
          {"3|2|420711000|" + lent + "|Заем|Д-1|2025-03-01|600|0|2027-03-01|1111|Район А",
           "3|3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|0|0.01|2028-01-10|3333|Банк"});
    EXPECT_THAT(
        lines_of(open("0503772_3")->rows(), checked),
        ElementsAre("2|420711000|" + lent + "|600|0|2", "3|430111000|" + loan + "|0|0.01|3", "9|Всего||600|0.01|23"));
}

TEST_F(Form7723, ALineWithABalanceNeedsItsDescriptionsToBeSaved) {
    // The section holds the same 300 as the detail, so the balances agree and only the missing
    // date can stop the save.
    store(u"g_772", school, entered, {"2|3|430111000|" + loan + "|0|300", "2|9|Всего||0|300"});
    store(u"g3_772", school, analytic,
          {"3|3|430111000|" + loan + "|Кредит банка|К-1|2026-03-10|0|300||3333|Банк",
           // no amounts and no document: dropped
           "3|3|430111000|" + loan + "|Кредит банка||2026-03-10|0|0|2028-01-10|3333|Банк"});
    const auto report = open("0503772_3");
    EXPECT_THAT(lines_of(report->rows(), checked),
                ElementsAre("3|430111000|" + loan + "|0|0|0", "3|430111000|" + loan + "|0|300|0", "9|Всего||0|300|0"));
    EXPECT_FALSE(report->save_click().done) << "the repayment date is missing";

    // Row 0 is now the agreement К-1. The refused save had already totalled the report and dropped
    // the empty line that stood first; without that, the date would go to the wrong line.
    report->edit(0, ColumnName(u"c7"), QDate(2028, 1, 10));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g3_772"), {col::chet, ColumnName(u"c7"), c[6]}),
                ElementsAre("430111000|2028-01-10|300", "Всего||300"));
}

TEST_F(Form7723, TheDetailComesFromThePostingsOrElseFromTheSections) {
    // With five characters kept, 01060501000000540 becomes 000 + 01060 + zeros. The received loan
    // has another data marker and keeps its full code.
    keep_of_marker(2, 5);
    using namespace post;
    const Columns columns{nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn, nd0, dd0, dgash, n_org};
    const Lines postings{
        // the loan brought forward and repaid in part
        "|430111710||074||01020000040000710|1000||7700000001|К-1|2024-01-10|2028-01-10|Банк",
        "430111810|420111610|074||01020000040000810||300||7700000001|К-1|2024-01-10|2028-01-10|Банк",
        // a loan provided; its code keeps five characters of the source
        "420711540|420111610|074||01060501000000540||400||7700000001|Д-1|2026-03-05|2027-03-05|Район",
        // of another instruction
        "420711540|420111610|074||01060501000000540||999|191|7700000001|Д-2|2026-03-05|2027-03-05|Район"};
    post_entries(columns, postings);
    const auto report = open("0503772_3");
    report->calculate();
    // Entries are grouped by agreement: К-1 is 1000 brought forward less 300 repaid, 700. Д-1 was
    // lent this year, so it opens at 0. The two sections share one total, 1000 and 400 + 700 =
    // 1100.
    EXPECT_THAT(
        lines_of(report->rows(), described),
        ElementsAre("2|420711000|00001060000000000000|Д-1|2026-03-05|2027-03-05|Район|0|400",
                    "3|430111000|" + loan + "|К-1|2024-01-10|2028-01-10|Банк|1000|700", "9|Всего||||||1000|1100"));

    // An older file without repayment dates.
    Table older = rows_of(Table(posting_fields()), columns, postings).without({dgash});
    // This file is written directly and not through `post_entries`, so the month of its entries
    // has to be filled in here.
    older.fill(mes, "03");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), older);
    const auto without_dates = open("0503772_3");
    without_dates->calculate();
    // Without the column the repayment date stays blank, and the balances are the same as before.
    EXPECT_THAT(lines_of(details_of(*without_dates), {col::chet, ColumnName(u"c7"), c[6]}),
                ElementsAre("420711000||400", "430111000||700"));

    // The library has no turnover file: its saved sections are laid out, each code cut as its data marker keeps it.
    store(u"g_772", library, entered,
          {"1|2|420711000|00001060501000000540|10|20", "2|3|430111000|00001020000040000710|0|0",
           "2|3|430111000|00001020000040000810|5|7"});
    const auto laid_out = open("0503772_3", library);
    laid_out->calculate();
    // The codes ending in 710 and 810 are both cut to the same one and leave a single line of 5
    // and 7. The sections know nothing of agreements, so the document, dates and counterparty are
    // left for the user.
    EXPECT_THAT(lines_of(details_of(*laid_out), described),
                ElementsAre("2|420711000|00001060000000000000|||||10|20", "3|430111000|" + loan + "|||||5|7"));
}

// Neither the postings nor the sections of the month hold a borrowing: the detail calculated before goes.
TEST_F(Form7723, AMonthWithoutBorrowingsEmptiesTheDetail) {
    // These sections belong to the month before, so they must not serve as a source for March.
    store(u"g_772", library, entered, {"1|2|420711000|" + lent + "|10|20", "1|9|Всего||10|20"}, march - 1);
    store(u"g3_772", library, analytic,
          {"3|2|420711000|" + lent + "|Заем|Д-1|2025-03-01|10|20|2027-03-01|1111|Район А"});
    const auto report = open("0503772_3", library);
    // Makes sure that there is a line to lose; otherwise the empty report below would prove
    // nothing.
    ASSERT_EQ(details_of(*report).size(), 1u);
    report->calculate().show(dialogs);
    EXPECT_TRUE(report->rows().empty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Для расчёта нет данных"));
}

TEST_F(Form7723, TheSumCutsEveryMembersCodeAsTheProvidedLinesKeepThem) {
    // The limit is set for the borrowings provided alone, yet the sum applies it to the received
    // lines as well: all three codes become 00001020000000000000.
    keep_of_marker(2, 5);
    const std::string line = "|Кредит банка|К-1|2024-01-10|";
    store(u"g3_772", school, analytic,
          {"3|3|430111000|07401020000040000710" + line + "100|200|2028-01-10|3333|Банк",
           "3|3|430111000|" + line + "7|7|2028-01-10|3333|Банк"});
    store(u"g3_772", library, analytic,
          {"3|3|430111000|00001020000040000810" + line + "10|20|2028-01-10|3333|Банк, ПАО"});
    store(u"g3_772", 3, analytic, {"3|3|430111000|" + loan + line + "1|2|2028-01-10|3333|Банк"});
    store(u"g3_772", own_income, analytic, {"3|3|430111000|" + loan + line + "1000|1000|2028-01-10|3333|Банк"});

    const auto report = open("0503772_3", chief);
    report->calculate();
    // One line is left for К-1: 100 + 10 + 1 = 111 and 200 + 20 + 2 = 222. The counterparty's
    // differing name does not split it, and the codeless line and the report of own income are
    // left out.
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, col::kod, c[3], c[5], c[6]}),
                ElementsAre("3|430111000|00001020000000000000|К-1|111|222", "9|Всего|||111|222"));
}

// The detail is the budget's sum wherever the budget's own organisation makes it; sections 1 and 2 are so only at a
// financial body or a body of budgets.
TEST_F(Form7723, TheBudgetsOwnOrganisationSumsTheDetailWhateverTheStation) {
    const std::string line = "|Кредит банка|К-1|2024-01-10|";
    store(u"g3_772", school, analytic, {"3|3|430111000|" + loan + line + "100|200|2028-01-10|3333|Банк"});
    store(u"g3_772", library, analytic, {"3|3|430111000|" + loan + line + "10|20|2028-01-10|3333|Банк"});
    // A coded line that section 2 would add up if it were consolidated here, so the empty result
    // below comes from the rule and not from a lack of data.
    store(u"g_772", school, entered, {"2|3|430111000|" + loan + "|100|200"});
    context.settings.qmembud.ved_bud = "902";
    context.settings.qmembud.kodb_bud = "901";
    for (const OrganisationType type : {OrganisationType::chief_administrator, OrganisationType::recipient}) {
        SCOPED_TRACE(int(type));
        context.settings.qmembase.set_type(type, BudgetLevel::municipal_district);
        context.rebuild_forms();
        const auto detail = open("0503772_3", chief);
        detail->calculate();
        EXPECT_THAT(lines_of(detail->rows(), {col::rasdel, col::chet, col::kod, c[3], c[5], c[6]}),
                    ElementsAre("3|430111000|" + loan + "|К-1|110|220", "9|Всего|||110|220"));
        const auto received = open("0503772_2", chief);
        received->calculate();
        EXPECT_THAT(lines_of(received->rows(), shown), testing::IsEmpty());
    }
}

TEST_F(Form7723, ANewReportCarriesLastDecembersDetailInEitherLayout) {
    context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
    last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|ГМЗ"});
    const std::string expected = "3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|700|0|2028-01-10|12345678|Банк";
    // The order matches `expected`. The older layout has the same facts in other fields: kind in
    // `c4`, number in `c5`, date in `c6`, name in `c8` and OKPO in `c80`, with the balances in
    // `c2` and `c3`.
    const Columns carried{col::rasdel, col::chet, col::kod,          c[2], c[3], ColumnName(u"c4"),
                          c[5],        c[6],      ColumnName(u"c7"), c[8], c[9]};

    // The older layout kept the detail among the lines of sections 1 and 2, the account at the end of the code.
    const Table older =
        table_of({integer_field(col::org_id), integer_field(col::month_n), number_field(rasdeln, 1),
                  number_field(col::rasdel, 1), integer_field(col::str_num), text_field(col::chet, 9),
                  text_field(col::kod, 26), amount_field(c[2]), amount_field(c[3]), text_field(ColumnName(u"c4"), 254),
                  text_field(c[5], 20), date_field(ColumnName(u"c6")), date_field(ColumnName(u"c7")),
                  text_field(c[8], 254), text_field(ColumnName(u"c80"), 20), logical_field(col::calc_mark)},
                 {"7|12|3|3|1||07401020000040000430111000|0|700|Кредит банка|К-1|2024-01-10|2028-01-10|Банк|12345678|F",
                  "7|12|3|3|1||07401020000040000430111000|5|0|Кредит банка|К-2|2024-01-10|2028-01-10|Банк|12345678|F",
                  "7|12|3|9|1|Всего||5|700|||||||T", "7|12|2|3|1||01020000040000000430111000|0|700|||||||F"});
    write_dbf(last_year_.files.year_path() + "/g_772.dbf", older);
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503772_3");
    report->create();
    // Only К-1 is carried, with its closing 700 as the opening balance. К-2 was repaid in full,
    // and the total and the line of section 2 are not part of the detail.
    EXPECT_THAT(lines_of(details_of(*report), carried), ElementsAre(expected));

    // This year's layout, in a table of its own.
    last_year_.put(u"g3_772", Columns{col::org_id, col::month_n, col::calc_mark} + analytic,
                   {"7|12|F|3|3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|1000|700|2028-01-10|12345678|Банк",
                    "7|12|F|3|3|430111000|" + loan + "|Кредит банка|К-2|2024-01-10|5|0|2028-01-10|12345678|Банк"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto again = open("0503772_3");
    again->create();
    // The older file is still in the folder. Had both tables been taken, the opening balance would
    // be 1400, so the result of 700 shows that the agreement is carried once.
    EXPECT_THAT(lines_of(details_of(*again), carried), ElementsAre(expected));
}

// Without codes a line typed in gets twenty "0" with its account, as the sections' lines have them, and so agrees
// with them and is saved.
TEST_F(Form7723, WithoutCodesAPickedAccountGivesTheLineTheCodeOfTheSections) {
    // Sections calculated without codes hold twenty zeros and not an empty code. A typed line left
    // with an empty one would find no match and be refused as differing.
    set_option(u"templ772", scheme_col::voc_bk, false);
    const std::string none(20, '0');
    store(u"g_772", school, entered, {"2|3|430111000|" + none + "|0|300", "2|9|Всего||0|300"});
    store(u"g3_772", school, analytic, {"3|3|||Кредит банка|К-1|2024-01-10|0|300|2028-01-10|3333|Банк"});
    const auto report = open("0503772_3");
    dialogs.will_pick(table_of({text_field(col::chet, 9)}, {"430111000"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::chet);
    // The marks are set when the report is totalled, so the comparison with the sections is made
    // again after the account is picked.
    report->total();
    EXPECT_THAT(lines_of(report->rows(), checked), ElementsAre("3|430111000|" + none + "|0|300|0", "9|Всего||0|300|0"));
    EXPECT_TRUE(report->save_click().done);
}

// Where the scheme codes no calculated line, an imported one still keeps its source code as the scheme cuts it (14
// characters after the administrator); the administrator follows the scheme either way.
TEST_F(Form7723, AnImportedLineKeepsItsCodeWhereTheCalculationCodesNone) {
    set_option(u"templ772", scheme_col::voc_bk, false);
    for (const bool administrators : {false, true}) {
        SCOPED_TRACE(administrators);
        set_option(u"templ772", scheme_col::voc_adm, administrators);
        const auto report = open("0503772_3");
        // The imported line states no data marker; it is found from the account, 207 giving 2. Of
        // its code 01060501000000 is kept after the administrator and 540 becomes 000.
        report->take_imported(rows_of(export_table(*report), {col::chet, col::kod, c[2], c[3], c[5], c[6]},
                                      {"420711000|07401060501000000540|Заем|Д-1|0|400"}),
                              {});
        EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::kod}),
                    ElementsAre(administrators ? "2|07401060501000000000" : "2|00001060501000000000"));
    }
}

TEST_F(Form7723, AnImportedLineFollowsItsAccountAndThePickersOfferTheInstitutionsChart) {
    store(u"g_772", school, entered, {"2|3|430111000|" + loan + "|0|300"});
    store(u"g3_772", school, analytic,
          {"3|3|430111000|" + loan + "|Кредит банка|К-1|2024-01-10|0|300|2028-01-10|3333|Банк"});
    const auto report = open("0503772_3");
    const Table imported = rows_of(
        export_table(*report), {rasdeln, col::rasdel, col::chet, col::kod, c[2], c[3], c[5], c[6]},
        {"0|0|420711000|07401060501000000540|Заем|Д-1|0|400", "0|0|220730100|07401020000040000710|Кредит|К-1|0|9"});
    report->take_imported(imported, {});
    // The zeros sent as section and data marker are replaced: 3 for the detail, then 2 or 3 by the
    // account. In 220730100 both 207 and 301 can be read, so the order in which they are tested
    // matters. The line opened from the table is gone, as an import replaces the lines of the
    // report.
    EXPECT_THAT(lines_of(details_of(*report), {rasdeln, col::rasdel, col::chet, col::kod}),
                ElementsAre("3|2|420711000|00001060501000000000", "3|3|220730100|00001020000040000000"))
        << "an account with both 207 and 301 is of the borrowings received";

    for (const char* form : {"0503772_3", "0503772_2"}) {
        SCOPED_TRACE(form);
        dialogs.pick_requests.clear();
        // The pick is cancelled, so nothing is changed; the loop only looks at the accounts that
        // were offered.
        dialogs.will_pick(std::nullopt);
        open(form)->replace_code(0, col::chet);
        ASSERT_EQ(dialogs.pick_requests.size(), 1u);
        EXPECT_THAT(lines_of(dialogs.pick_requests[0].rows.value(), {col::chet}),
                    ElementsAre("430111000", "430113000"));
    }
    dialogs.will_pick(table_of({text_field(col::k_name, 254)}, {"Кредиты, полученные от кредитных организаций"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const auto picking = open("0503772_3");
    picking->replace_code(0, c[2]);
    // `c[2]` is the amount column of the sections, while the detail keeps text under the same
    // name, so the value is read through a text column.
    EXPECT_EQ(picking->rows()[0][TextColumn(u"c2")], "Кредиты, полученные от кредитных организаций");
}

}  // namespace
}  // namespace zelmina
