// 0503725, the institution's certificate of settlements, one form for each account.

#include "reports/institutions/f725/f725.h"

#include "app/row_terms.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/batch.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina::f725 {
namespace {

using namespace post;
using testing::ElementsAre;
using testing::IsEmpty;

// Twenty digits: the "000" that the postings give in adm or adm1, then the seventeen digits that
// they give in rasdd or rasdd1. Saved rows carry the code whole in kod, so a calculated row and a
// saved one compare equal through this constant.
const std::string subsidy = "00000000000000000131";  // the code of the subsidy for the state assignment

// Most tests go the same way: rows are saved with settle or postings are written, the scheme
// templ725 is switched through set_of or set_option, and only then is the form of one account
// opened and its rows compared as text. The scheme row of 420531000 serves as the stock to alter:
// where another account is needed, that row is given its number. After such a renaming the forms
// are rebuilt before the account is opened, and later switches must address the row by its new
// number.
class Form725 : public InstitutionsTest {
protected:
    // Rows of "f_chet|chet|k_name|kod|korrch|debit|credit", added to what is saved.
    void settle(int org_id, const Lines& lines, int month = march) {
        // The table takes the structure of m_725, so columns that the lines leave out still exist
        // and can be filled below. Line number 10 makes each row a detail row; the total lines
        // from 500 up come from the report itself.
        Table rows = rows_of(folder().structure(u"m_725"),
                             {f_chet, col::chet, col::k_name, col::kod, korrch, debit, credit}, lines);
        rows.fill(col::org_id, org_id);
        rows.fill(col::month_n, month);
        rows.fill(col::str_num, 10);
        // This appends and never replaces, so a test that settles twice for separate checks first
        // writes m_725 with no rows, or the amounts of both would add up.
        folder().transact([&](Transaction& change) { change.append(u"m_725", rows); });
    }

    void set_of(const QString& account, QStringView column, const Value& value) {
        set_option(u"templ725", ColumnName(column), value, equals(col::chet, account));
    }

    // The order is line, code, account, corresponding account, debit, credit; a total line leaves
    // blank whatever it does not group by, as in "500||||1000|600".
    static Lines shown(const creport& report) {
        return lines_of(report.rows(), {col::str_num, col::kod, col::chet, korrch, debit, credit});
    }
};

// The form's account goes to chet and the other side of the posting to korrch; the sum is a debit
// if the account stands in nd and a credit if it stands in nk. So 1000 debits 420531561 against
// 440140131, and 600 credits 420531661 against 420111510. Instruction marks of blank and 33 both
// count here. The remaining six postings each miss one condition, and their amounts differ from
// the expected ones, so that any that slipped in would change a total.
TEST_F(Form725, PostingsOnTheAccountGiveItsTurnoversAndTotalLines) {
    const std::string income = "000|00000000000000131|000|00000000000000131|Учредитель|";
    post_entries({nd, nk, gsum, adm, rasdd, adm1, rasdd1, n_org, prik, col::inn},
                 {
                     "420531561|440140131|1000|" + income + "|7700000001",      // the subsidy is accrued,
                     "420111510|420531661|600|" + income + "33|7700000001",     // and received in part
                     "220531561|240140131|50|" + income + "|7700000001",        // of another kind of support
                     "420531561|440140131|70|" + income + "191|7700000001",     // under another instruction
                     "420531561|440140131|70|" + income + "|7700000002",        // of another organisation
                     "420531561|440130131|9|" + income + "|7700000001",         // a closing entry
                     "420531561|440140131|5|000||000||Учредитель||7700000001",  // without a code
                     "420531000||300|" + income + "|7700000001",                // a balance, not a turnover
                 });
    const auto report = open("420531000");
    report->calculate().show(dialogs);
    EXPECT_THAT(
        shown(*report),
        ElementsAre("10|" + subsidy + "|420531561|440140131|1000|0", "10|" + subsidy + "|420531661|420111510|0|600",
                    "500||||1000|600", "510|" + subsidy + "|420531561||1000|0", "510|" + subsidy + "|420531661||0|600",
                    "530|||420111510|0|600", "540|||440140131|1000|0"));
}

// The balance is struck for each corresponding account: against 440120226 a credit of 100 less a
// debit of 30 leaves a credit of 70, and against 420111610 two debits of 20 make 40. Turnovers of
// one side add up, those of opposite sides cancel.
TEST_F(Form725, SettlementsWithOtherCreditorsComeDownToOneBalance) {
    set_option(u"templ725", col::chet, u"430406000"_s, equals(col::chet, u"420531000"_s));
    context.rebuild_forms();
    const std::string code = "|000|00000000000000226|000|00000000000000226|Подрядчик||7700000001";
    post_entries({nd, nk, gsum, adm, rasdd, adm1, rasdd1, n_org, prik, col::inn},
                 {"440120226|430406730|100" + code, "430406830|440120226|30" + code, "430406830|420111610|20" + code,
                  "430406830|420111610|20" + code});
    const auto report = open("430406000");
    report->calculate().show(dialogs);
    // Which of a group's accounts the balance keeps is the netting's own business.
    EXPECT_THAT(lines_of(details_of(*report), {korrch, debit, credit}),
                testing::UnorderedElementsAre("420111610|40|0", "440120226|0|70"));
}

// The scheme that ends every code in "000" makes a refund under another КОСГУ one code with the payment: the two
// come down to one balance, as the form shows them.
TEST_F(Form725, SettlementsWithOtherCreditorsAreNettedByTheCodesTheFormShows) {
    set_option(u"templ725", col::chet, u"430406000"_s, equals(col::chet, u"420531000"_s));
    // This must come after the renaming above, since set_of finds the scheme row by the account
    // number that it has now.
    set_of("430406000", u"voc_bk_nul", true);
    context.rebuild_forms();
    const auto code = [](const std::string& kosgu) {
        const std::string kod = "00000000000000" + kosgu;
        return "|000|" + kod + "|000|" + kod + "|Подрядчик||7700000001";
    };
    // Both postings use 430406730 and the same correspondent, so only the codes, ending in 226 and
    // 225, could keep them apart. With both endings turned to "000", the credit of 100 and the
    // debit of 30 meet in one row with a credit of 70.
    post_entries({nd, nk, gsum, adm, rasdd, adm1, rasdd1, n_org, prik, col::inn},
                 {"440120226|430406730|100" + code("226"), "430406730|440120226|30" + code("225")});
    const auto report = open("430406000");
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::chet, korrch, debit, credit}),
                ElementsAre("00000000000000000000|430406730|440120226|0|70"));
}

TEST_F(Form725, TotalLinesFollowTheSchemeSwitches) {
    const std::string row = "420531000|420531561|Учредитель|" + subsidy + "|";
    const auto totals = [&](QStringView column, const Value& value) {
        put(u"m_725", {col::org_id}, {});
        settle(school, {row + "440140131|1000|0", row + "420111510|300|700"});
        const Table scheme = folder().read(u"templ725");
        // The old value is read before the switch is set and put back after the lines are taken,
        // so each call below sees one changed switch and not the sum of the earlier ones.
        const Value before = scheme.find(equals(col::chet, u"420531000"_s))->value(ColumnName(column));
        set_of("420531000", column, value);
        const auto report = open("420531000");
        const Lines lines = lines_of(report->rows().filter(equals(col::calc_mark, true)).filter([](ConstRow line) {
            return one_of(line[col::str_num], 500, 510);
        }),
                                     {col::str_num, col::kod, debit, credit});
        set_of("420531000", column, before);
        return lines;
    };
    EXPECT_THAT(totals(u"usl_510", u"(1-3)+'000'+(18-3)"_s), ElementsAre("500||1300|700", "510|000000131|1300|700"));
    EXPECT_THAT(totals(u"usl_510", QString()), ElementsAre("500||1300|700", "510||1300|700"));
    // A sign and a column number move one total into the other: "-7" takes the debit from column
    // 7, 700 - 1300 = -600, and leaves 0 in column 6. The "6" of the next check adds the credit to
    // the debit, 1300 + 700 = 2000.
    EXPECT_THAT(totals(u"sit_gr6", u"-7"_s), ElementsAre("500||0|-600", "510|" + subsidy + "|0|-600"));
    EXPECT_THAT(totals(u"sit_gr7", u"6"_s), ElementsAre("500||2000|0", "510|" + subsidy + "|2000|0"));
    // Switching column 6 off clears the debit of the totals and leaves the credit of 700 as it
    // was.
    EXPECT_THAT(totals(u"gr6", false), ElementsAre("500||0|700", "510|" + subsidy + "|0|700"));
    EXPECT_THAT(totals(u"it_gr1", u"500"_s), ElementsAre("500||1300|700", "510|" + subsidy + "|1300|700"));
    EXPECT_THAT(totals(u"it_gr5", u""_s), ElementsAre("500||1300|700", "510||1300|700"));
}

// Three outcomes for the last three digits of chet, each seen on opening, without a calculation:
// 420531000 stays as saved; 430404000 takes 131 from its correspondent 440140131 once the user
// agrees; and with voc_nul set, 430404561 goes back to 430404000.
TEST_F(Form725, AccountsWithoutKosguTakeTheFormsOrTheCorrespondentsOrLoseTheirs) {
    settle(school, {"420531000|420531000|Учредитель|" + subsidy + "|440140131|1000|0"});
    EXPECT_EQ(details_of(*open("420531000")).front()[col::chet], "420531000");

    set_option(u"templ725", col::chet, u"430404000"_s, equals(col::chet, u"420531000"_s));
    put(u"m_725", {col::org_id}, {});
    settle(school, {"430404000|430404000|Учредитель|" + subsidy + "|440140131|1000|0"});
    context.rebuild_forms();
    // The question is put while the report opens, so the answer has to be queued before that.
    dialogs.will_answer("Выполнить замену КОСГУ \"000\" счета 430404000\n на КОСГУ из корр.счета?", Answer::yes);
    EXPECT_EQ(details_of(*open("430404000")).front()[col::chet], "430404131");

    set_of("430404000", u"voc_nul", true);
    put(u"m_725", {col::org_id}, {});
    settle(school, {"430404000|430404561|Учредитель|" + subsidy + "|440140131|1000|0"});
    EXPECT_EQ(details_of(*open("430404000")).front()[col::chet], "430404000");
}

// The 1000 of school and the 300 of library make 1300; the rows of outsider and own_income stay
// out, and so does library's 999, which is on another account. The saved codes begin with 901, and
// under the scheme options set here the consolidated one begins with "000".
TEST_F(Form725, ConsolidationSumsTheMembersOfTheKindOnTheAccount) {
    const std::string row = "420531000|420531561|Учредитель|90100000000000000131|440140131|";
    settle(school, {row + "1000|0"});
    settle(library, {row + "300|0", "440110131|440110131|Учредитель|" + subsidy + "|440140131|0|999"});
    settle(outsider, {row + "5000|0"});
    settle(own_income, {row + "7000|0"});
    set_scheme_options(u"templ725", "voc_name", "voc_adm");

    auto report = open("420531000", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::k_name, col::kod, col::chet, debit, credit}),
                ElementsAre("Учредитель|" + subsidy + "|420531561|1300|0"));

    // Only monetary settlements: none of these was paid.
    set_of("420531000", u"pr_den1", true);
    // The correspondent 440140131 is not a cash account, so with pr_den1 set no member's row is
    // left. Messages are not cleared between the two calculations, hence the check that the list
    // contains this one.
    report = open("420531000", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(dialogs.messages, testing::Contains("0503725: Нет данных для консолидации по коду счёта 420531000"));
    EXPECT_THAT(details_of(*report), IsEmpty());
}

// An earlier calculation's rows stay while the month gives nothing to calculate from: no turnover file, or no posting
// of the month on the scheme's accounts. Postings on another account of the scheme, and none on this one, say that it
// has no settlements: the report is emptied.
TEST_F(Form725, AMonthWithNothingOnTheAccountKeepsTheReportOnlyWhileNoPostingTouchesTheScheme) {
    settle(school, {"420531000|420531561|Учредитель|" + subsidy + "|440140131|1000|0"});
    // Messages are cleared and the report is opened anew on each call, so what is checked after a
    // call belongs to that calculation alone.
    const auto calculated = [&] {
        dialogs.messages.clear();
        const auto report = open("420531000");
        report->calculate().show(dialogs);
        return lines_of(details_of(*report), {col::chet, korrch, debit, credit});
    };
    EXPECT_THAT(calculated(), ElementsAre("420531561|440140131|1000|0")) << "without a turnover file";

    post_entries({nd, nk, gsum, n_org, col::inn}, {"420111510|440140131|800|Учредитель|7700000001"});
    EXPECT_THAT(calculated(), ElementsAre("420531561|440140131|1000|0")) << "on accounts that the scheme lacks";
    EXPECT_THAT(dialogs.messages, IsEmpty());

    // 440110131 has a form of its own in the scheme, unlike the 440140131 of the posting before,
    // which differs from it by one digit. That is what turns "nothing to calculate from" into "no
    // settlements on this account".
    post_entries({nd, nk, gsum, n_org, col::inn}, {"440110131|420111510|800|Учредитель|7700000001"});
    EXPECT_THAT(calculated(), IsEmpty()) << "on another account of the scheme";
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Для расчёта нет данных"));
}

// The result of a batch names the form before its first account, as it does for 0503125: the accounts alone say
// nothing of the form that they belong to.
TEST_F(Form725, ABatchListsTheAccountsUnderTheFormsNumber) {
    settle(school, {"420531000|420531561|Учредитель|" + subsidy + "|440140131|1000|0",
                    "440110131|440110131|Учредитель|" + subsidy + "|440140131|0|999"});
    // The form's number is written once, after the institution's number and kind of support, and
    // the accounts follow it separated by commas.
    EXPECT_EQ(glob_itog(context, {.month = march, .gid = {school}}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.ГМЗ: 0503725:420531000, 440110131");
}

// The last three digits of the picked code replace those of the account: with 152, 440110131
// becomes 440110152. A row without an account gets the new code but no account is made up for it.
// Each replacement asks twice, for the code and for consent, so both replies are queued anew for
// each row.
TEST_F(Form725, PickedCodeBringsItsKosguIntoTheAccountThatTheRowHas) {
    settle(school, {"440110131|440110131|Учредитель|" + subsidy + "|440140131|0|5",
                    "440110131||Учредитель|" + subsidy + "|440140131|0|0"});
    const auto report = open("440110131");
    const Fields code{text_field(col::kod, 20)};
    for (const std::size_t row : {0, 1}) {
        dialogs.will_pick(table_of(code, {"00000000000000000152"}));
        dialogs.will_answer("Заменить код?", Answer::yes);
        report->replace_code(row, col::kod);
    }
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::chet}),
                ElementsAre("00000000000000000152|", "00000000000000000152|440110152"));
}

TEST_F(Form725, CodesOfAnotherSectionAreNotPicked) {
    // An account of incomes and expenses knows the section of a code by its КОСГУ.
    set_of("440110131", u"rasdel", 12);
    // The code ends in 999, for which no section is found. No pick is queued, because the
    // replacement has to stop with its message before any code is offered.
    settle(school, {"440110131|440110131|Учредитель|00000000000000000999|440140131|0|5"});
    open("440110131")->replace_code(0, col::kod).show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Нет в схеме раздела БК"));
}

TEST_F(Form725, ImportReadsCodesAsPrintedFormsWriteThem) {
    auto report = open("420531000");
    const Table read = table_of({text_field(col::k_name, 50), text_field(col::kod, 30), text_field(col::chet, 9),
                                 amount_field(debit), amount_field(credit)},
                                {"Учредитель|12345678901234567420531561||10|0", "Учредитель|420531661||0|4",
                                 "Учредитель|0000|420531661|0|0", "ИТОГО по счету||420531000|10|4"});
    ImportPreview preview{read};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c});
    EXPECT_THAT(lines_of(preview.rows, {col::str_num, col::kod, col::chet, col::calc_mark}),
                ElementsAre("10|12345678901234567561|420531561|F", "10||420531661|F", "500||420531000|T"));
}

// An imported total finds its line by the piece of the name that made it one: monetary settlements are never taken
// for the non-monetary ones, whichever comes first in the scheme.
TEST_F(Form725, ImportedTotalsFindTheLineOfTheirOwnWords) {
    set_option(u"templ725", col::k_name, u"неденежные расчеты"_s, equals(col::str_num, 530));
    set_option(u"templ725", col::k_name, u"из них: денежные расчеты"_s, equals(col::str_num, 540));
    auto report = open("420531000");
    const Table read =
        table_of({text_field(col::k_name, 50), text_field(col::kod, 30), text_field(col::chet, 9), amount_field(debit),
                  amount_field(credit)},
                 {"Денежные расчеты||420531000|10|4", "НЕДЕНЕЖНЫЕ расчеты||420531000|1|0",
                  "в том числе по номеру (коду) счета||420531000|11|4", "Расчеты с учредителем||420531561|2|0"});
    ImportPreview preview{read};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c});
    EXPECT_THAT(lines_of(preview.rows, {col::k_name, col::str_num, col::calc_mark}),
                ElementsAre("Денежные расчеты|540|T", "НЕДЕНЕЖНЫЕ расчеты|530|T",
                            "в том числе по номеру (коду) счета|510|T", "Расчеты с учредителем|10|F"));
}

// A printed form may leave out the КОСГУ of a code, which the line's account gives; a Keysystems file writes each code
// whole, so that one of 17 characters lacks its administrator.
TEST_F(Form725, ImportCompletesShortCodesAsTheirSourceShortensThem) {
    auto report = open("420531000");
    // The same two rows are read under each source, so the difference lies in the source alone.
    // The first has a seventeen-digit code ending in 131 on account 420531561: as a printed form
    // it gets 561 at the end, as a Keysystems file "000" at the front. The second shows that the
    // ending follows each row's own account, 661.
    const auto imported = [&](ImportSource source) {
        const Table read =
            table_of({text_field(col::k_name, 50), text_field(col::kod, 30), text_field(col::chet, 9),
                      text_field(korrch, 9), amount_field(debit), amount_field(credit)},
                     {"Учредитель|00000000000000131|420531561|440140131|10|0", "|00000000000000131|420531661||0|4"});
        ImportPreview preview{read};
        hooks_of(*report).import_preview(preview, {.source = source});
        return lines_of(preview.rows, {col::k_name, col::kod, col::chet, korrch});
    };
    EXPECT_THAT(imported(ImportSource::one_c),
                ElementsAre("Учредитель|00000000000000131561|420531561|440140131", "|00000000000000131661|420531661|"));
    EXPECT_THAT(imported(ImportSource::keysystems),
                ElementsAre("Учредитель|00000000000000000131|420531561|440140131", "|00000000000000000131|420531661|"));
}

// Keysystems sums the total lines of an account itself: they stay out of its file.
TEST_F(Form725, KeysystemsTakesTheDetailRowsAlone) {
    settle(school, {"420531000|420531561|Учредитель|" + subsidy + "|440140131|1000|0",
                    "420531000|420531661|Учредитель|" + subsidy + "|420111510|0|600"});
    const auto report = open("420531000");
    // Without total lines in the report the comparison below would pass even if the layout let
    // them through.
    ASSERT_TRUE(report->rows().any(is_total));
    KeysystemsExport run;
    EXPECT_THAT(lines_of(keysystems_layout(*report, report->rows(), run), {col::str_num, col::chet, debit, credit}),
                ElementsAre("10|420531561|1000|0", "10|420531661|0|600"));
}

TEST_F(Form725, TaxServiceTablesTakeTheRowsOfTheirKind) {
    // Each row ties a form and a kind of support to the table that takes its rows; the one for
    // f721 must give no table here.
    put(u"fil_fns", {ColumnName(u"imf1"), ColumnName(u"imf2"), col::plat_mark},
        {"f725|fns725_4|ГМЗ", "f725|fns725_2|ПДД", "f721|fns721|ГМЗ"});
    const auto report = open("420531000");
    Table exported =
        rows_of(report->rows(), {col::str_num, col::calc_mark, debit}, {"10|F|5", "500|T|5", "10|F|7", "500|T|7"});
    exported.add_column(text_field(col::plat_mark, 30));
    for (Row row : exported) row[col::plat_mark] = row.index() < 2 ? "ГМЗ" : "ПДД";

    const ExportTables tables = hooks_of(*report).export_fns(exported);
    EXPECT_THAT(lines_of(tables.at("fns725_4"), {col::str_num, debit}), ElementsAre("10|5", "500|5"));
    EXPECT_THAT(lines_of(tables.at("fns725_2"), {col::str_num, debit}), ElementsAre("500|7"));
    EXPECT_FALSE(tables.contains("fns721"));
}

// With nothing saved earlier, a new report starts with one detail row that holds the account
// itself and no amount. With an earlier month saved and the user's consent, it takes over the
// accounts and correspondents of that month's rows, but its debit of 1000 becomes 0.
TEST_F(Form725, NewReportCarriesTheEarlierMonthOrStartsWithTheAccount) {
    auto report = open("420531000");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, f_chet, col::chet, col::rasdel, debit}),
                ElementsAre("10|420531000|420531000|1|0"));

    settle(school, {"420531000|420531561|Учредитель|" + subsidy + "|440140131|1000|0"}, 1);
    // The prompt names the report by the day after its month ends, so the rows saved under month 1
    // are asked for as of the first day of the next month.
    dialogs.will_answer("Выполнить перенос схемы  из отчета на 01/02/2026г.?", Answer::yes);
    report = open("420531000");
    report->create();
    EXPECT_THAT(lines_of(details_of(*report), {col::chet, korrch, debit}), ElementsAre("420531561|440140131|0"));
}

}  // namespace
}  // namespace zelmina::f725
