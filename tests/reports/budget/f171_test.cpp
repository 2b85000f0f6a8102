// 0503171, financial investments.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/budget_codes.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "calc/zapot.h"
#include "reports/engine/batch.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"}, issuer{u"c5"}, issuer_name{u"c6"};
// The order here is the order of the values between the bars in the lines stored and compared with
// this list, so a column moved here has to move in those strings too.
const Columns entered{col::rasdel, col::chet, col::kod, c[2], kind_code, issuer};
// `id` closes the list because the report leaves its finding about a line there: in the tests
// below 0 is a line without a finding, 1 a line without its issuer and 2 a line without its code.
const Columns shown{col::rasdel, col::chet, col::kod, c[2], col::id};
// Both codes have 20 characters, the administrator's three first: 901, 0702, 1234567890 and 244
// for the expense, and 901, 14 characters and 540 for the source.
const std::string code = "90107021234567890244", source = "90101060100050000540";
const std::string source_code = "90101060100050000000";  // of shares, as the postings give it

class Form171 : public ReportsTest {};

TEST_F(Form171, InvestmentsAreMergedAndTotalledByAccountGroup) {
    // The first two lines differ in the amount alone and become one of 150. The third lacks its
    // issuer and the fourth its code, so each stays a line of its own.
    store(u"g_171", school, entered,
          {"2|120433000|" + code + "|100|04|7701", "2|120433000|" + code + "|50|04|7701",
           "2|120433000|" + code + "|7|04|", "2|120433000||5|04|7701", "2|120431000|" + code + "|30|02|7702",
           "3|120421000|" + source + "|40|01|7703"});
    const auto report = open("0503171");
    // Rows go by account before section, so the line of section 3 stands first. A group total has
    // 8 in the section column and the grand total 9: 30 + 5 + 7 + 150 = 187, and 187 + 40 = 227.
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("3|120421000|" + source + "|40|0", "8|120420000|Итого по коду счета:|40|0",
                    "2|120431000|" + code + "|30|0", "2|120433000||5|2", "2|120433000|" + code + "|7|1",
                    "2|120433000|" + code + "|150|0", "8|120430000|Итого по коду счета:|187|0", "9|Всего||227|0"));

    // Two lines carry a finding, yet the refusal is a single message. Its text is compared by its
    // ending, which leaves the words before it free to change.
    const Outcome refused = report->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].title, "Прерывание");
    EXPECT_THAT(refused.messages[0].text.toStdString(), testing::EndsWith("не заполнен код по ОКПО"));
    // The batch totals read the same stored lines and name the school in the returned text, by its
    // number, its activity and a suffix for the finding.
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503171")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");
}

// The issuer's code is asked of those who hold the investments, not of the consolidating organisation.
TEST_F(Form171, TheConsolidatingOrganisationSavesInvestmentsWithoutAnIssuerCode) {
    store(u"g_171", chief, entered, {"2|120433000|" + code + "|100|04|"});
    const auto report = open("0503171", chief);
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), shown), ElementsAre("2|120433000|" + code + "|100|0"));
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    EXPECT_TRUE(saved.messages.empty());
    EXPECT_THAT(lines_of(stored(u"g_171", chief).filter(is_detail), entered),
                ElementsAre("2|120433000|" + code + "|100|04|"));
}

TEST_F(Form171, TheSumKeepsAsMuchOfTheCodesAsTheSchemeSays) {
    // `kol_zn` counts the characters after the administrator's three: 4 leaves 901 and 0702 with
    // zeros behind them, and 20 is held to 14, so the 540 that ends the source code turns into
    // 000.
    set_option(u"templ71", scheme_col::kol_zn, 4, equals(col::rasdel, 2));
    set_option(u"templ71", scheme_col::kol_zn, 20, equals(col::rasdel, 3));
    // In the sum below the line of this account comes out with a code of twenty zeros and without
    // its issuer 7702, while the two accounts not touched here keep both.
    folder().transact([&](Transaction& change) {
        change.update(u"pbchet", {.where = equals(col::chet, "120431000")},
                      [](Row account) { account.set(ColumnName(u"show_flag4"), true); });
    });
    store(u"g_171", school, entered,
          {"2|120433000|" + code + "|100|04|7701", "2|120431000|" + code + "|30|02|7702",
           "3|120421000|" + source + "|40|01|7703", "2|120433000||9|04|7701"});
    // This code agrees with the school's in 901 and 0702 and differs after them, so the two lines
    // become one once section 2 is cut to four characters.
    store(u"g_171", library, entered, {"2|120433000|90107029999999999244|1|04|7701"});
    // The panel's list counts, whatever an organisation's krn; a counterparty is not on it.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
        {"1|7700000001|БД|", "2|7700000002|БД|", "3|7700000003|БД|0", "4|901|БД|0", "5|7700000005|БД|-"});
    store(u"g_171", outsider, entered, {"2|120433000|" + code + "|1000|04|7701"});
    // Account 120433000 sums to 100 + 1 + 1000 = 1101. Missing from it are this 7, of an
    // organisation whose `krn` is "-", and the school's 9 on the line without a code.
    store(u"g_171", 5, entered, {"2|120433000|" + code + "|7|04|7701"});

    const auto report = open("0503171", chief);
    report->calculate();
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), entered),
                // kol_zn above 14 keeps 14 characters after the administrator
                ElementsAre("3|120421000|90101060100050000000|40|01|7703", "2|120431000|00000000000000000000|30|02|",
                            "2|120433000|90107020000000000000|1101|04|7701"));
}

// Calculating all forms of December calculates the investments again from the postings, which know no kinds and no
// issuers' codes: what the user completed of an investment stays with it, for the consolidation to carry.
TEST_F(Form171, CalculatingAllFormsKeepsWhatTheUserCompletedOfAnInvestment) {
    constexpr int december = 12;
    context.settings.qmembase.month_bas = december;
    // The posting's source ends in 630 and the stored line's code in 000; the calculation cuts the
    // first to the second, and that lets the new amount find the line the user completed.
    Table postings = rows_of(Table(posting_fields()), {post::nd, post::gsum, post::adm, post::ist, post::n_org},
                             {"120431000|750|901|01060100050000630|АО «Энерго»"});
    postings.fill(post::mes, "12");
    postings.fill(col::inn, "7700000001");
    write_dbf(turnover_file(files.postings_path(), "7700000001"), postings);
    const Columns completed{col::rasdel, col::chet, col::kod, c[2], kind_name, kind_code, issuer, issuer_name};
    store(u"g_171", school, completed,
          {"3|120431000|" + source_code + "|700|Акции и иные формы участия в капитале|02|9801000136|АО «Энерго»"},
          december);

    const std::optional<AllFormsRun> all_forms = zapot_all_forms(context, "7700000001", "БД");
    ASSERT_TRUE(all_forms);
    // `calculated` points into `all_forms`, so the run has to come first and its result has to
    // outlive this call. The stored 700 then becomes the 750 of the posting, and the kind and the
    // issuer stay.
    glob_itog(context, {.month = december, .gid = {school}, .calcform = true, .calculated = &all_forms->reports});
    EXPECT_THAT(lines_of(stored(u"g_171", school, december).filter(equals(col::calc_mark, false)), completed),
                ElementsAre("3|120431000|" + source_code +
                            "|750|Акции и иные формы участия в капитале|02|9801000136|АО «Энерго»"));

    const auto consolidated = open("0503171", chief);
    consolidated->load({.org_id = chief, .month = december});
    consolidated->calculate();
    EXPECT_TRUE(consolidated->save_click().done);
}

// The expense codes offered are cut by whole parts of the code as far as section 2 keeps them, and merged.
TEST_F(Form171, TheExpensePickerOffersCodesCutByWholeParts) {
    put(u"ras_cl", expense_code_parts,
        {"901|0702|1234567890|244", "901|0702|1234567890|111", "901|0702|5555555555|244", "901|0709|1234567890|244",
         "902|0702|1234567890|244"});
    store(u"g_171", school, entered, {"2|120433000||100|04|7701"});
    // The cut rounds up to a whole part: 1 character gives 07 and zeros, 4 give 0702, 5 already
    // take in all of the ten-digit part, and with 12 the last three digits are offered too. The
    // five rows above shrink to 2, 3, 4 and 5 different codes.
    const struct {
        int kept;
        std::vector<std::string> offered;
    } cases[] = {
        {1, {"901|0700|0000000000|000", "902|0700|0000000000|000"}},
        {4, {"901|0702|0000000000|000", "901|0709|0000000000|000", "902|0702|0000000000|000"}},
        {5,
         {"901|0702|1234567890|000", "901|0702|5555555555|000", "901|0709|1234567890|000", "902|0702|1234567890|000"}},
        {12,
         {"901|0702|1234567890|244", "901|0702|1234567890|111", "901|0702|5555555555|244", "901|0709|1234567890|244",
          "902|0702|1234567890|244"}},
    };
    // Inside the loop `c` is the case and hides the column array of the same name.
    for (const auto& c : cases) {
        set_option(u"templ71", scheme_col::kol_zn, c.kept, equals(col::rasdel, 2));
        const auto report = open("0503171");
        // The replies are queued before `replace_code`, which uses them. The picked row is the
        // last of the expected list, so it exists only if the codes were cut as the case says.
        dialogs.will_pick(rows_of(folder().structure(u"ras_cl"), expense_code_parts, {c.offered.back()}));
        dialogs.will_answer("Заменить код?", Answer::yes);
        report->replace_code(0, col::kod);
        EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, expense_code_parts),
                    testing::ElementsAreArray(c.offered))
            << c.kept;
        // `remove` changes the string in place, hence a copy that is not const. Without its bars
        // the picked row is the 20-character code expected in the line.
        QString taken = QString::fromStdString(c.offered.back());
        EXPECT_EQ(report->rows()[0][col::kod], taken.remove(u'|')) << c.kept;
    }
}

// A picked account puts its row among the others in their order, and the cursor goes with it.
TEST_F(Form171, APickedAccountTakesItsRowToItsPlace) {
    store(u"g_171", school, entered, {"3|120431000|" + source + "|40|01|7703"});
    const auto report = open("0503171");
    // The new row lands after row 0, at index 1. Account 120421000 sorts ahead of 120431000, so
    // the row moves up and the focus returned is 0.
    report->add_row(0);
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet}, {"120421000"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    const Outcome picked = report->replace_code(1, col::chet);
    EXPECT_THAT(lines_of(report->rows().filter(is_detail), {col::rasdel, col::chet, col::kod}),
                ElementsAre("3|120421000|", "3|120431000|" + source));
    EXPECT_EQ(picked.focus, 0u);
}

// Line numbers start again in each section, so both rows are number 1.
TEST_F(Form171, ANewFormHasARowForEachSection) {
    const auto report = open("0503171");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::str_num}), ElementsAre("2|1", "3|1"));
}

TEST_F(Form171, KeysystemsTakesTheInvestmentsNumberedWithShortIssuerCodes) {
    store(u"g_171", school, entered, {"2|120433000|" + code + "|100|04|770100000012"});
    const auto report = open("0503171");
    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), report->rows(), run);
    // The twelve digits of the issuer are cut to the first ten. The report's totals do not go
    // along: one row comes out.
    EXPECT_THAT(lines_of(exported, {col::str_num, issuer, c[2]}), ElementsAre("1|7701000000|100"));
}

// Криста keeps the administrator apart, as a number, and the account as a number; its investments are expenses.
TEST_F(Form171, KristaRowsAreInvestmentsOfSection2WithTheirAdministrator) {
    const auto report = open("0503171");
    const Table read = table_of(
        {number_field(ColumnName(u"adm"), 3), text_field(col::kod, 17), number_field(col::chet, 9), amount_field(c[2]),
         text_field(kind_name, 254), text_field(kind_code, 10), text_field(issuer, 20), text_field(issuer_name, 254)},
        {"1|07021234567890244|120433000|100.25|Акции|04|7701|АО «Энерго»"});
    const Table taken = from_krista(*report, read);
    const Columns all{col::rasdel, col::chet, col::kod, c[2], kind_name, kind_code, issuer, issuer_name};
    // Administrator 1 is padded to 001 and put before the 17 characters of the code, which makes
    // 20. The section is not among the columns read and comes out as 2.
    EXPECT_THAT(lines_of(taken, all), ElementsAre("2|120433000|00107021234567890244|100.25|Акции|04|7701|АО «Энерго»"));
    report->take_imported(taken, {.source = ImportSource::krista});
    // The import leaves the lines without totals, as the next test shows too, so they are asked
    // for here.
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, col::kod, c[2]}),
                ElementsAre("2|120433000|00107021234567890244|100.25", "8|120430000|Итого по коду счета:|100.25",
                            "9|Всего||100.25"));
}

TEST_F(Form171, ImportsFindTheKindByItsNameOrItsCode) {
    const auto report = open("0503171");
    Table named = report->rows().structure();
    named.append({{col::chet, QString("120432000")},
                  {kind_name, QString("Участие в государственных (муниципальных) предприятиях")},
                  {c[2], 5}});
    report->take_imported(named, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, kind_code}), ElementsAre("2|03"));

    // The second import replaces the first one's row instead of adding to it. Its code has 17
    // characters and gets 000 in the administrator's place.
    Table coded = report->rows().structure();
    coded.append({{col::rasdel, 3},
                  {col::chet, QString("120431000")},
                  {col::kod, QString("01060100050000000")},
                  {kind_code, QString("02")},
                  {c[2], 5}});
    report->take_imported(coded, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(report->rows(), {col::kod, kind_name}),
                ElementsAre("00001060100050000000|Акции и иные формы участия в капитале"));
}

}  // namespace
}  // namespace zelmina
