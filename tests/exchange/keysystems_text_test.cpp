/*
 * Checks the path from template rows to the bytes of an export file, then the helpers on either
 * side of it. Small in-memory tables, written as bar-separated lines, go through filter, order,
 * fix-up, projection and update, and the tests compare the decoded text, the file name, the row
 * count and the list of tables sent. The named fix-ups are also run alone on hand-made rows, since
 * their numbering and starring depend on row order and on tables and settings stored in the shared
 * context beforehand. The last tests cover the sender settings, with their defaults and refusal
 * texts, and the switches shown beside the ticked forms.
 */
#include "base/code_page.h"
#include "exchange/keysystems/export_switches.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/keysystems/text_files.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Template lines fill these fields by position, so the order here is part of each test row. The
// rows below carry thirteen cells for fourteen fields: pri, the last, gets no cell. Adding a field
// anywhere but at the end would shift the cells of those rows.
const Fields template_fields{text_field(ColumnName(u"kodf"), 20),    text_field(ColumnName(u"kod"), 20),
                             text_field(ColumnName(u"vbd"), 1),      text_field(ColumnName(u"fil"), 254),
                             number_field(col::str_num, 4),          text_field(ColumnName(u"const"), 254),
                             text_field(ColumnName(u"fil0"), 20),    text_field(ColumnName(u"pole"), 254),
                             text_field(ColumnName(u"dopusl"), 254), text_field(ColumnName(u"uppole"), 254),
                             text_field(ColumnName(u"upusl"), 254),  text_field(ColumnName(u"ord"), 254),
                             text_field(ColumnName(u"mproc"), 20),   text_field(ColumnName(u"pri"), 40)};

// Numbers lose needless zeros, but rounding leaves a trace: 2.999 becomes "3.0", while -12.00,
// whole from the start, becomes "-12". Zero stays "0"; only an unset value and a blank text turn
// into "-".
TEST(KeysystemsText, ValuesAreWrittenAsTheRecipientReadsThem) {
    // The cut at 250 counts characters, not UTF-8 bytes: 250 Cyrillic letters would take 500 bytes
    // there. A text of Latin letters could not tell the two apart.
    const QString long_text(300, u'ж');
    // In "a|b\r\nc" the bar, the carriage return and the line feed each become one space, which
    // gives one space after a and two after b. Left as they are, they would end a cell or a line
    // of the output, where the bar closes cells and \r\n closes lines.
    const std::vector<std::pair<Value, QString>> cases{{Decimal::scaled(125, 1), "12.5"},
                                                       {Decimal::scaled(1256, 2), "12.56"},
                                                       {Decimal::scaled(1205, 2), "12.05"},
                                                       {12, "12"},
                                                       {0, "0"},
                                                       {Decimal::scaled(2999, 3), "3.0"},
                                                       {Decimal::scaled(-71, 1), "-7.1"},
                                                       {Decimal::scaled(-1200, 2), "-12"},
                                                       {"  ", "-"},
                                                       {" Школа № 5 ", "Школа № 5"},
                                                       {"a|b\r\nc", "a b  c"},
                                                       {long_text, long_text.left(250)},
                                                       {Value(), "-"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(keysystems_text(value, "c4"), text) << value.to_string().toStdString();
    // Dates and logical values have no written form here and raise an error instead. The second
    // argument serves that message: it must name the column, so that the faulty template row can
    // be found.
    EXPECT_THAT(error_of([] { keysystems_text(QDate(2026, 3, 31), "dat_doc"); }), HasSubstr("dat_doc"));
    EXPECT_THAT(error_of([] { keysystems_text(true, "priz"); }), HasSubstr("priz"));
}

// Both members are const and shared by the tests below; a test that needs another table copies the
// set first. Section 1 of src holds B, A and the total T, deliberately out of code order, and
// section 2 holds only C, so a filter on rasdel decides how many lines come out.
class KeysystemsTemplateTest : public testing::Test {
protected:
    static Table template_of(const Lines& lines) { return table_of(template_fields, lines); }

    // The value of vb reaches the file: the template's line ВБ=99 is written as ВБ=05.
    const KeysystemsHeader header{.rdt = "01.04.2026", .vid = "4", .ist = "12345", .prd = "3", .vb = "05"};
    const ExportTables tables{
        {"src", table_of({text_field(col::kod, 20), number_field(ColumnName(u"c4"), 19, 3),
                          number_field(col::rasdel, 2), logical_field(col::calc_mark), number_field(col::str_num, 6)},
                         {"B|12.5|1|F|20", "A|2.999|1|F|10", "C|0|2|F|30", "T|-7.1|1|T|90"})}};
};

// One form runs through each stage at once, so a change in the order of stages shows up as a
// changed line. Rows 4 and 5 add nothing: section 5 selects no rows, and the table named absent is
// passed over without an error.
TEST_F(KeysystemsTemplateTest, HeaderKeysFilterOrderFixUpProjectionAndUpdateMakeTheLines) {
    // kodf|kod|vbd|fil|str_num|const|fil0|pole|dopusl|uppole|upusl|ord|mproc
    const KeysystemsTemplate text(template_of({
        "05.03999|0503999|1|k999|1|ВБ=99|||||||",
        "05.03999|0503999|1|k999|2| ВИД=7|||||||",
        "05.03999|0503999|1|k999|3||src.dbf|kod, c4 as summa, str_num|and rasdel = 1|kod = '***'|summa < 0|kod|ff172",
        "05.03999|0503999|1|k999|4||SRC|kod|and rasdel = 5|||kod|",
        "05.03999|0503999|1|k999|5||absent|kod||||kod|",
        "05.03999|0503999|1|k999|6|КОН|||||||",
        "05.04000|0503400|1|k400|1|ВБ=|||||||",
    }));
    // The request is in capitals while the template says k999, so file names match without regard
    // to case. The k400 row belongs to another file and must not come along, hence exactly one
    // form.
    const auto forms = text.forms_of({"K999"});
    ASSERT_EQ(forms.size(), 1);
    // The two texts after the header end up in the file name: the form's code 0503999, then M,
    // then 01.
    const KeysystemsText file = text.write(forms.front(), tables, header, "M", "01", {});
    EXPECT_EQ(file.name, "0503999M01.txt");
    // Only lines made from table rows count. The file has six lines, but ВБ, ВИД and КОН are
    // constants.
    EXPECT_EQ(file.rows, 3);
    // The template names the table once as src.dbf and once as SRC; extension and case are
    // dropped, and the table is listed a single time.
    EXPECT_EQ(file.source_tables, QStringList{"src"});
    // Rows of section 1 by code, numbered by the fix-up; the negative total's code masked by the update.
    EXPECT_EQ(decode(file.bytes, CodePage::windows_1251),
              u"ВБ=05\r\nВИД=7\r\nA|3.0|1|\r\nB|12.5|2|\r\n***|-7.1|3|\r\nКОН\r\n"_s);
}

// A form can fail in two different ways: selecting nothing is a normal result with zero rows,
// while a row that cannot be carried out raises an error that carries the form's code.
TEST_F(KeysystemsTemplateTest, AFormThatSelectsNothingHasNoFileAndAFaultNamesTheForm) {
    const KeysystemsTemplate empty(
        template_of({"0503999|0503999|1|k999|1|ВБ=|||||||", "0503999|0503999|1|k999|2||src|kod|and rasdel = 7||||"}));
    // No row of src is in section 7, so the constant line ВБ= is the form's sole possible content.
    // It does not count as a row, and src is not reported as sent.
    const KeysystemsText nothing = empty.write(empty.forms_of({"k999"}).at(0), tables, header, "M", "01", {});
    EXPECT_EQ(nothing.rows, 0);
    EXPECT_TRUE(nothing.source_tables.isEmpty());

    // The faults sit in different cells: a fix-up name that does not exist, a filter on a column
    // that src lacks, and a projection that asks for a date through ctod.
    for (const Lines& faulty : {Lines{"0503999|0503999|1|k999|1||src|kod||||kod|ff999"},
                                Lines{"0503999|0503999|1|k999|1||src|kod|and nosuch = 1||||"},
                                Lines{"0503999|0503999|1|k999|1||src|kod, ctod('01.01.2026') as d||||kod|"}}) {
        // The template is built outside the guarded call, so building it from a faulty row has to
        // succeed. The error is expected only when the form is picked and written.
        const KeysystemsTemplate text(template_of(faulty));
        EXPECT_THAT(error_of([&] { text.write(text.forms_of({"k999"}).at(0), tables, header, "M", "01", {}); }),
                    HasSubstr("0503999"));
    }
}

TEST_F(KeysystemsTemplateTest, ADataRowThatSelectsNothingStampsItsTableOnlyAfterTheFileHasLines) {
    ExportTables both = tables;
    // The one row of this table is in section 9 while the template asks for section 1, so it
    // exists but selects nothing. That differs from a table that is not in the set at all.
    both.emplace("other", table_of({text_field(col::kod, 20), number_field(col::rasdel, 2)}, {"Z|9"}));
    // Selecting rows first, the later empty selection still counts its table among those sent; selecting nothing
    // first, its table is not sent, and the file holds only the lines of the table that had rows.
    const std::vector<std::pair<Lines, QStringList>> cases{
        {{"0503999|0503999|1|k999|1||src|kod|and rasdel = 2||||",
          "0503999|0503999|1|k999|2||other|kod|and rasdel = 1||||"},
         {"src", "other"}},
        {{"0503999|0503999|1|k999|1||other|kod|and rasdel = 1||||",
          "0503999|0503999|1|k999|2||src|kod|and rasdel = 2||||"},
         {"src"}},
    };
    // In both orders the file is the same single line for C, the one row of src in section 2. Only
    // the list of sent tables depends on the order, so comparing bytes alone would not notice a
    // change in this rule.
    for (const auto& [lines, sent] : cases) {
        const KeysystemsTemplate text(template_of(lines));
        const KeysystemsText file = text.write(text.forms_of({"k999"}).at(0), both, header, "M", "01", {});
        EXPECT_EQ(file.rows, 1);
        EXPECT_EQ(file.source_tables, sent);
        EXPECT_EQ(decode(file.bytes, CodePage::windows_1251), u"C|\r\n"_s);
    }
}

// The three forms share one file name, kdoh_125, and are told apart by their code. The caller
// learns through the optional second argument which codes were held back; calls that leave it out
// get only the forms to be written.
TEST_F(KeysystemsTemplateTest, SettlementAndMultiPartFormsAreLeftToTheirOwnWriters) {
    const KeysystemsTemplate text(
        template_of({"0503725|0503725|1|kdoh_125|1|ВБ=|||||||", "0503128b|0503128b|1|kdoh_125|1|ВБ=|||||||",
                     "0503124|0503124|1|kdoh_125|1|ВБ=|||||||"}));
    QStringList elsewhere;
    const auto forms = text.forms_of({"kdoh_125"}, &elsewhere);
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms.front().kodf, "0503124");
    // The codes come in ascending order, not in template order, where 0503725 stands first.
    EXPECT_EQ(elsewhere, (QStringList{"0503128b", "0503725"}));
}

// The fix-ups that template rows name, each on the rows of its form.
class KeysystemsFixUps : public testing::Test, public StarterContext {
protected:
    // Looks up a fix-up by name and runs it on its own copy of the rows, which it then returns.
    // The check is EXPECT and not ASSERT because an ASSERT returns without a value and cannot
    // stand in a function that returns a table. With an unknown name the rows therefore come back
    // unchanged, and the test fails without calling through a null pointer.
    Table fixed(const QString& name, Table rows, const Names& run = {}) {
        const KeysystemsFixUp* fix_up = keysystems_fix_up(name);
        EXPECT_TRUE(fix_up) << name.toStdString();
        // The place holds a pointer to the live context, so settings and tables take effect only
        // if the test stores them before this call.
        if (fix_up) (*fix_up)(rows, FixUpPlace{&context, run});
        return rows;
    }
};

TEST_F(KeysystemsFixUps, Of0503725TheLinesOfSettlementsGetCopiesWithoutAccountsAndKeys) {
    const TextColumn chet(u"chet"), korrch(u"korrch"), k_name(u"k_name"), priz(u"priz"), uks(u"uks"), pst(u"pst");
    // The scheme lists just the two lines that come out twice, 530 and 540; 500 and 510 are not in
    // it and appear once.
    put(u"templ725", {col::str_num, ColumnName(u"v_chet")}, {"530|c6 > 0", "540|"});
    const Table rows =
        fixed("ff725", table_of({number_field(col::str_num, 6), text_field(chet, 9), text_field(korrch, 9),
                                 text_field(k_name, 20), number_field(col::c[6], 19, 2)},
                                {"500|201110000|302000000|A|1", "510|201110000|401000000|B|0",
                                 "530|201110000|205000000|C|5", "540|201110000|206000000|D|0"}));
    EXPECT_THAT(
        lines_of(rows, {col::str_num, korrch, priz, uks, pst}),
        ElementsAre("530||1|0000000000000000000000000000ДР|00001", "540||0|0000000000000000000000000000НР|00002",
                    "530|205000000|1|0000000000201110000205000000ДР|00003",
                    "540|206000000|0|0000000000201110000206000000НР|00004",
                    "500|302000000|1|0000000000201110000302000000|00005",  // blanks end no text
                    "510|401000000|0|0000000000201110000401000000ИП|00006"));
}

// The forms number their lines differently, so the cases must not be merged. For ff190 the total
// arrives first and must move to the end, where its 9900 is printed as *99 and takes no running
// number. For ff140 the counter replaces the account itself and starts at 000, not 001.
TEST_F(KeysystemsFixUps, NumberingsAndTotalsOfTheirForms) {
    const TextColumn str_voc(u"str_voc"), nstr(u"nstr"), chet(u"chet"), c40(u"c40");
    // 0503190: ordinary lines numbered, totals last under their printed code.
    EXPECT_THAT(
        lines_of(
            fixed("ff190", table_of({text_field(col::kod, 20), logical_field(col::calc_mark), text_field(str_voc, 6)},
                                    {"T|T|9900", "A|F|0100", "B|F|0200", "C|F|0300"})),
            {nstr, col::kod}),
        ElementsAre("00001|A", "00002|B", "00003|C", "*99|T"));
    EXPECT_THAT(lines_of(fixed("ff140", table_of({text_field(chet, 9)}, {"x", "y", "z", "w"})), {chet}),
                ElementsAre("000", "001", "002", "003"));

    // 0503771: a total for each ending of the accounts, and one for the month's section.
    const Fields of_771{number_field(col::month_n, 2), number_field(col::rasdel, 2),           text_field(col::kod, 26),
                        number_field(col::str_num, 6), number_field(ColumnName(u"c2"), 19, 2), text_field(c40, 2)};
    // With no rows there is no month to total, so not even the line of eights may appear.
    EXPECT_TRUE(fixed("ff771", table_of(of_771, {})).empty());
    // Accounts are padded with zeros to 26 digits and totalled by their last nine. 1201110000 and
    // 3201110000 both end in 201110000, so their c2 values 1 and 4 make 5; 302000000 keeps its 2,
    // and the section's line has 7. A total's code is the ending behind 17 eights, and the
    // section's is 26 eights. Totals carry line number 0 and an empty c40.
    EXPECT_THAT(lines_of(fixed("ff771", table_of(of_771, {"3|1|1201110000|5|1|01", "3|1|2302000000|6|2|01",
                                                          "3|1|3201110000|7|4|01"})),
                         {col::kod, col::str_num, ColumnName(u"c2"), c40}),
                ElementsAre("00000000000000001201110000|5|1|01", "00000000000000002302000000|6|2|01",
                            "00000000000000003201110000|7|4|01", "88888888888888888201110000|0|5|",
                            "88888888888888888302000000|0|2|", "88888888888888888888888888|0|7|"));

    // 0503162: ordinary lines become 10, the two total lines 20 and 30; the head's code when the scheme says so.
    put(u"templ62", {col::str_num, ColumnName(u"voc_adm")}, {"1|T"});
    // The head's code comes from this setting, and the row stored in templ62 with voc_adm set is
    // what asks for it.
    context.settings.qmembud.ved_bud = "901";
    // The number alone decides for the totals: 888888 becomes 20 and 898989 becomes 30, while a
    // total numbered 500 keeps it. The line "Итого по" keeps its 7 although its calc_mark is F
    // like that of the ordinary line. The running number in str_num4 counts the five rows without
    // gaps.
    EXPECT_THAT(
        lines_of(
            fixed("ff162",
                  table_of({text_field(col::kod, 20), logical_field(col::calc_mark), number_field(col::str_num, 6)},
                           {"x|F|100", "Итого по|F|7", "Итого|T|888888", "Итого|T|898989", "Итого|T|500"})),
            {col::str_num, ColumnName(u"adm"), ColumnName(u"str_num4")}),
        ElementsAre("10|901|1", "7|901|2", "20|901|3", "30|901|4", "500|901|5"));
    // A head's code typed without its leading zero is written as the print shows it.
    context.settings.qmembud.ved_bud = "75";
    // The same context is used again with a changed setting, so the fix-up has to read the code on
    // each run. "75" is filled up to three digits.
    EXPECT_THAT(lines_of(fixed("ff162", table_of({text_field(col::kod, 20), logical_field(col::calc_mark),
                                                  number_field(col::str_num, 6)},
                                                 {"x|F|100"})),
                         {ColumnName(u"adm")}),
                ElementsAre("075"));
}

// Totals are appended behind the untouched input rows, by section and then by month: section 2 for
// months 3 and 6, then section 3 for month 3. The key columns of a total differ by section in
// their number of zeros: k2 has seven in section 2 and four in section 3, and k5 is empty in
// section 2 but 000 in section 3.
TEST_F(KeysystemsFixUps, Of0503163EachMonthOfSectionsTwoAndThreeGetsItsTotalToTheKopeck) {
    const TextColumn k1(u"k1"), k2(u"k2"), k3(u"k3"), k4(u"k4"), k5(u"k5"), c5(u"c5");
    const ColumnName c2(u"c2"), c3(u"c3"), c4(u"c4");
    const Table rows =
        fixed("ff163", table_of({number_field(col::month_n, 2), number_field(col::rasdel, 2), text_field(col::kod, 20),
                                 text_field(k1, 3), text_field(k2, 7), text_field(k3, 3), text_field(k4, 4),
                                 text_field(k5, 3), logical_field(col::calc_mark), number_field(c2, 19, 2),
                                 number_field(c3, 19, 2), number_field(c4, 19, 2), text_field(c5, 1)},
                                {"3|2|A||||||F|100.15|0.10|1|x", "3|2|B||||||F|200.86|0.20|2|x",
                                 "6|2|C||||||F|0.01|0|0|x", "3|3|D||||||F|5.50|1|1|x", "3|1|E||||||F|999|9|9|x"}));
    // Section 1 has no total; section 2 one for each of its months, section 3 one for its month.
    EXPECT_THAT(lines_of(rows, {col::month_n, col::rasdel, col::kod, k1, k2, k3, k4, k5, col::calc_mark, c5}),
                ElementsAre("3|2|A||||||F|x", "3|2|B||||||F|x", "6|2|C||||||F|x", "3|3|D||||||F|x", "3|1|E||||||F|x",
                            "3|2|00096000000000000000|***|0000000|000|000||T|-",
                            "6|2|00096000000000000000|***|0000000|000|000||T|-",
                            "3|3|00090000000000000000|***|0000|00|0000|000|T|-"));
    // The checks below index rows 5 to 7, the three totals behind the five input rows, so a wrong
    // count has to stop the test here.
    ASSERT_EQ(rows.size(), 8u);
    // 100.15 + 200.86 = 301.01, 0.10 + 0.20 = 0.30, 1 + 2 = 3.
    EXPECT_EQ(rows[5][Column<Decimal>(c2)], Decimal::scaled(30101, 2));
    // Amounts are compared as exact decimals, not as text, so a sum that drifted by a fraction of
    // a kopeck would fail.
    EXPECT_EQ(rows[5][Column<Decimal>(c3)], Decimal::scaled(30, 2));
    EXPECT_EQ(rows[5][Column<Decimal>(c4)], Decimal(3));
    // Month 6 has the single row C, and its one kopeck must survive as a total of its own instead
    // of joining month 3.
    EXPECT_EQ(rows[6][Column<Decimal>(c2)], Decimal::scaled(1, 2));
    // Section 3 has only D with 5.50. Row E shares month 3 but is in section 1, so its 999 must
    // not enter this or any other total.
    EXPECT_EQ(rows[7][Column<Decimal>(c2)], Decimal::scaled(550, 2));
}

// Stars and zeros fill a key to the full width of its field, 20 for kod and 9 for korrch, so
// changing a field's width here changes the expected text too.
TEST_F(KeysystemsFixUps, CodesOfTotalsAndOfEmptyKeysAsTheRecipientExpectsThem) {
    const TextColumn chet(u"chet"), korrch(u"korrch"), kod_ppp(u"kod_ppp"), vidb(u"vidb"), okato(u"okato");
    const TextColumn okat(u"okat"), c8(u"c8"), ved(u"ved"), adm(u"adm"), rasd(u"rasd"), cst(u"cst"), vid(u"vid");
    const TextColumn str_kod(u"str_kod");

    // 0503125: an ordinary line takes zeros in its empty keys, a total without an account stars in all of them, a
    // total of an account stars only where it is empty; every line takes the territory's first eight digits.
    context.settings.qmembud.okato_bud = "46701000001";
    // The total without an account loses what it brought: X, 1, 2, 3 and 4 are overwritten, and
    // its okat is starred as well. The total of account 205110000 keeps its 901 and has stars only
    // in the cells that were empty. The other two lines shorten 46701000001 to 46701000.
    EXPECT_THAT(
        lines_of(
            fixed("ff125",
                  table_of({logical_field(col::calc_mark), text_field(chet, 9), text_field(col::kod, 20),
                            text_field(kod_ppp, 3), text_field(vidb, 2), text_field(okato, 11), text_field(korrch, 9)},
                           {"F|205110000|10010000000000000110||||", "T||X|1|2|3|4", "T|205110000||901|||"})),
            {chet, col::kod, kod_ppp, vidb, okato, korrch, okat}),
        ElementsAre("205110000|10010000000000000110|000|00|00000000000|000000000|46701000",
                    "*********|********************|***|**|***********|*********|********",
                    "205110000|********************|901|**|***********|*********|46701000"));

    // 0503364: the totals of the first three sections by their section, the sources of section 4 by their line.
    put(u"ist_fin", {ColumnName(u"str428"), col::kod}, {"520|00001050000000000000", "620|00001060000000000000"});
    EXPECT_THAT(
        lines_of(fixed("ff364", table_of({number_field(col::rasdel, 2), logical_field(col::calc_mark),
                                          number_field(col::str_num, 6), text_field(col::kod, 20), text_field(c8, 2)},
                                         {"1|T|10||", "2|T|20||", "3|T|30||", "1|F|40|K|", "2|F|50|K|", "4|F|620||",
                                          "4|F|700||", "3|T|60|Z|"})),
                 {col::kod, c8}),
        ElementsAre("00085000000000000000|", "00096000000000000000|", "00079000000000000000|", "K|00", "K|",
                    "00001060000000000000|00", "|00", "Z|"));

    // 0503324: a line without its head or its article stars the article and the code.
    EXPECT_THAT(
        lines_of(fixed("ff3241", table_of({text_field(ved, 3), text_field(cst, 10), text_field(col::kod, 20)},
                                          {"||K", "901||K", "901|0100000000|K"})),
                 {ved, cst, col::kod}),
        ElementsAre("***|**********|********************", "901|**********|********************", "901|0100000000|K"));
    // An empty ved stars the columns after it even where they are filled: 0100, X and 244 are
    // replaced in the first two rows. A filled adm is kept, as 901 in the second row shows.
    EXPECT_THAT(lines_of(fixed("ff3242", table_of({text_field(adm, 3), text_field(ved, 3), text_field(rasd, 4),
                                                   text_field(cst, 10), text_field(vid, 3)},
                                                  {"||0100|X|244", "901||0100|X|244", "901|902|0100|X|244"})),
                         {adm, ved, rasd, cst, vid}),
                ElementsAre("***|***|****|**********|***", "901|***|****|**********|***", "901|902|0100|X|244"));

    // 0503737: line 450 goes under line 200 as 790; the other lines of 200 without their code are 960.
    EXPECT_THAT(lines_of(fixed("ff7372", table_of({number_field(col::str_num, 6), text_field(str_kod, 3)},
                                                  {"450|", "200|", "200|123", "300|"})),
                         {col::str_num, str_kod}),
                ElementsAre("200|790", "200|960", "200|123", "300|"));

    // 0503761: the ordinary lines numbered from 1, the totals after them with their own numbers.
    EXPECT_THAT(lines_of(fixed("ff761", table_of({logical_field(col::calc_mark), number_field(col::str_num, 6)},
                                                 {"T|900", "F|40", "F|70", "T|999", "F|10"})),
                         {col::calc_mark, col::str_num}),
                ElementsAre("F|1", "F|2", "F|3", "T|900", "T|999"));
}

// 0503387: a line takes the section and the kind of expense of its code in the delivered scheme; a total line has
// no code, and a line that the scheme lacks has neither.
TEST_F(KeysystemsFixUps, Of0503387ALineTakesTheSectionAndKindOfItsSchemesCode) {
    const TextColumn ctr(u"ctr"), rasd(u"rasd"), eco_st(u"eco_st");
    EXPECT_THAT(lines_of(fixed("ff387mf", table_of({text_field(ctr, 10), amount_field(AmountColumn(u"c4"))},
                                                   {"01010|5", "01020|6", "01000|11", "77777|1"})),
                         {ctr, rasd, eco_st}),
                ElementsAre("01010|0100|120", "01020|0000|110", "01000||", "77777|NULL|NULL"));
}

TEST_F(KeysystemsFixUps, CodesPaddedStarredAndLinesRenumberedAsTheirFormsWant) {
    const TextColumn kodbk(u"kodbk"), c40(u"c40"), str_kod(u"str_kod");
    // Spells out the length of a run of stars, which is what these expectations are about: one
    // star too few is hard to see in a literal.
    const auto stars = [](std::size_t count) { return std::string(count, '*'); };

    // 0503369: "Всего" and the totals' budget codes starred, the words before an account dropped.
    EXPECT_THAT(
        lines_of(
            fixed("ff369", table_of({text_field(col::kod, 40), logical_field(col::calc_mark), text_field(kodbk, 20)},
                                    {" Всего |F|X", "Итого по коду счета: 120110000|T|", "Всего по разделу|F|Y"})),
            {col::kod, kodbk}),
        ElementsAre(stars(9) + "|X", "120110000|" + stars(20), "Всего по разделу|Y"));

    // 0503371: lines numbered; section 8 keeps the account's last nine digits, section 9 is all stars.
    EXPECT_THAT(lines_of(fixed("ff371", table_of({number_field(col::rasdel, 2), text_field(col::kod, 26),
                                                  logical_field(col::calc_mark), number_field(col::str_num, 6),
                                                  text_field(c40, 2)},
                                                 {"8|00000000120110000|F|50|01", "9|X|T|60|", "1|K|F|70|02"})),
                         {col::str_num, col::kod, c40}),
                ElementsAre("1|" + stars(17) + "120110000|01", "2|" + stars(26) + "|**", "3|K|02"));

    // 0503372: codes of 17 digits, section 9 starred.
    EXPECT_THAT(lines_of(fixed("ff372", table_of({number_field(col::rasdel, 2), text_field(col::kod, 20),
                                                  number_field(col::str_num, 6)},
                                                 {"1| 1201|5", "9|1201|6"})),
                         {col::str_num, col::kod}),
                ElementsAre("1|00000000000001201", "2|" + stars(17)));

    // 0503772: a code shorter than 20 gets its zeros, one of 20 stays.
    EXPECT_THAT(
        lines_of(fixed("ff772", table_of({text_field(col::kod, 20)}, {"123", "12345678901234567890"})), {col::kod}),
        ElementsAre("00000000000000000123", "12345678901234567890"));

    // A total without its code takes that of the sum, line 710 is starred.
    EXPECT_THAT(lines_of(fixed("ff1843", table_of({logical_field(col::calc_mark), text_field(col::kod, 20),
                                                   number_field(col::str_num, 6)},
                                                  {"T||100", "T|K|200", "F||710", "F||300"})),
                         {col::kod}),
                ElementsAre("00001000000000000000", "K", stars(20), ""));

    // 0503324: lines numbered and coded by three digits.
    EXPECT_THAT(
        lines_of(fixed("ff3243", table_of({number_field(col::str_num, 6)}, {"40", "10"})), {col::str_num, str_kod}),
        ElementsAre("1|001", "2|002"));
}

TEST_F(KeysystemsFixUps, Of0503325TheLinesFollowTheirKeyAndOf0503738TheKindOfSupportItsDigit) {
    const TextColumn pst00(u"pst00"), uks(u"uks"), pst(u"pst"), vbd(u"vbd"), plat_mark(u"plat_mark");
    Fields fields;
    // The order of this list is the order of the cells in the rows below, ten of each. The first
    // six describe one party with its code and account, the next three the other party, and pst
    // the line.
    for (const auto& [name, width] : std::vector<std::pair<const char16_t*, int>>{{u"inn125", 12},
                                                                                  {u"kod_ppp", 3},
                                                                                  {u"okato", 11},
                                                                                  {u"vidb", 2},
                                                                                  {u"kod", 20},
                                                                                  {u"korrch", 9},
                                                                                  {u"inn1251", 12},
                                                                                  {u"kod_ppp1", 3},
                                                                                  {u"okato1", 11},
                                                                                  {u"pst", 5}})
        fields.push_back(text_field(ColumnName(name), width));
    // The same pair of parties but for the line's number, and a party of a smaller INN.
    const Table rows =
        fixed("ff325", table_of(fields, {"7701|901|4670|1|10010000000000000110|205110000|7702|902|4671|00001",
                                         "7701|901|4670|1|10010000000000000110|205110000|7702|902|4671|00000",
                                         "7700|901|4670|1|10010000000000000110|205110000|7702|902|4671|00009"}));
    // The fix-up puts its numbering column in front of the existing ones, so code that addresses
    // columns of the result by position would be off by one.
    ASSERT_EQ(rows.fields().front().name, ColumnName(pst00));
    // The rows arrive in the opposite order. INN 7700 comes first despite its larger pst, and
    // between the two rows of 7701 the pst at the end of the key decides. The new numbers are
    // given after sorting, and pst itself is unchanged.
    EXPECT_THAT(lines_of(rows, {pst00, ColumnName(u"inn125"), pst}),
                ElementsAre("00001|7700|00009", "00002|7701|00000", "00003|7701|00001"));
    // The pieces are joined into one text. Territories are filled with blanks to 11 characters,
    // the kind 1 becomes 01, and the code keeps its first 17 digits, dropping 110. The INN is not
    // padded, so 7701 and 901 stand side by side.
    EXPECT_EQ(rows[2][uks].toStdString(),
              "7701901"
              "4670       "
              "01"
              "10010000000000000"
              "205110000"
              "7702902"
              "4671       "
              "00001");

    // The digit is found by the mark after its blanks are trimmed, so " ПДД" gives 2. A mark that
    // org_vbd lacks gives an empty text and no error.
    put(u"org_vbd", {vbd, plat_mark}, {"1|БД", "2|ПДД"});
    EXPECT_THAT(lines_of(fixed("ff738", table_of({text_field(plat_mark, 10)}, {" ПДД", "БД", "ХХ"})), {vbd}),
                ElementsAre("2", "1", ""));
}

// The first digit of an account is replaced by the run's kind of support: 101110000 with "4"
// becomes 401110000. The shorter 1011300 is left as it is. Names and codes are blanked, while the
// amounts in c4 stay.
TEST_F(KeysystemsFixUps, Of0503768TheSchemesEmptyLinesGoAndTheAccountsTakeTheKindOfSupport) {
    const TextColumn chet(u"chet"), k_name(u"k_name");
    put(u"templ768", {col::str_num, k_name}, {"10|Основные средства", "20|"});
    Names run;
    // The kind of support reaches the fix-up through the names of the run, not through the
    // settings.
    run.set("vbd0", "4");
    const Table rows = fixed("ff768",
                             table_of({number_field(col::str_num, 6), text_field(chet, 9), text_field(k_name, 40),
                                       text_field(col::kod, 20), number_field(col::c[4], 19, 2)},
                                      {"10|101110000|Здания|X|1", "20|101120000|Машины|Y|2", "30|1011300|Прочие|Z|3"}),
                             run);
    EXPECT_THAT(lines_of(rows, {col::str_num, chet, k_name, col::kod, col::c[4]}),
                ElementsAre("10|401110000|||1", "30|1011300|||3"));
}

class KeysystemsSettingsTest : public testing::Test, public StarterContext {};

TEST_F(KeysystemsSettingsTest, AllNineValuesAreSharedThroughTheYearFolder) {
    // The nine values are given by position, so they follow the declaration order of the members;
    // moving a member would silently put a value under another name.
    const KeysystemsSettings saved{"5", "01.01.2027", "15", "1234567890", "02", "10", "9801", "901", "Школа\r\n№ 5"};
    saved.save(context);
    // Loading goes through a second station with another user, so the values can only come from
    // what was saved in the shared folder.
    const KeysystemsSettings read = KeysystemsSettings::load(station("PC2", "boris"));
    EXPECT_EQ(read.form_fk_vb, "10");
    EXPECT_EQ(read.form_fk_krn, "9801");
    EXPECT_EQ(read.form_fk_rkr, "901");
    // The carriage return and the line feed each turn into a space, hence two spaces before the
    // number sign. The name stays on one line.
    EXPECT_EQ(read.form_fk_org, "Школа  № 5");
    EXPECT_EQ(read.form_fk_ist, "1234567890");
    EXPECT_TRUE(read.is_complete());
    EXPECT_FALSE(KeysystemsSettings{}.is_complete());
}

// The refusal sends the user to the settings and names what is to be filled in there, and no more.
TEST(KeysystemsSettings, TheRefusalNamesOnlyWhatIsMissing) {
    // The wording agrees with what is missing: заполнен for the code, заполнено for the name and
    // заполнены for both. The texts are therefore compared whole. A name of one blank counts as
    // missing.
    const struct {
        QString source, name, refusal;
    } cases[] = {
        {"", "", "На вкладке \"Настройки\" не заполнены код источника и наименование организации"},
        {"", "Школа", "На вкладке \"Настройки\" не заполнен код источника"},
        {"1234567", " ", "На вкладке \"Настройки\" не заполнено наименование организации"},
    };
    for (const auto& each : cases) {
        // Designated initialisers have to follow the order of the members, so the source stands
        // before the name.
        const auto refusal = KeysystemsSettings{.form_fk_ist = each.source, .form_fk_org = each.name}.missing_sender();
        // Stops the test when no refusal comes back, because the next lines dereference it.
        ASSERT_TRUE(refusal) << each.refusal.toStdString();
        EXPECT_EQ(refusal->text, each.refusal);
        EXPECT_EQ(refusal->title, "Прерывание.");
    }
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // argument at the comma inside the braces.
    EXPECT_FALSE((KeysystemsSettings{.form_fk_ist = "1234567", .form_fk_org = "Школа"}.missing_sender()));
}

TEST_F(KeysystemsSettingsTest, OfferedValuesFollowTheMonthAndTheOrganisation) {
    Settings& settings = context.settings;
    settings.qmembud.kodb_bud = "9800";
    settings.qmembase.month_bas = 12;
    settings.qmembase.set_type(OrganisationType::budgets);
    // The code passed here is the same as kodb_bud, and nothing was saved before, so the values
    // below are pure defaults.
    const KeysystemsSettings own = KeysystemsSettings{}.offered(context, "9800", ControlPeriod::annual, 12);
    // The date is the first day of the month after the reported one. December therefore rolls over
    // into January of the next year, which month 12 is chosen to show.
    EXPECT_EQ(own.form_fk_rdt, u"01.01.%1"_s.arg(context.year() + 1));
    EXPECT_EQ(own.form_fk_prd, "5");
    EXPECT_EQ(own.form_fk_vid, "5");
    EXPECT_EQ(own.form_fk_vb, "05");
    EXPECT_EQ(own.form_fk_vv, "01");

    // September exported while the report month is December: the date is that of September's report.
    settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::rural_settlement);
    // The saved values differ from the defaults seen above, 05 and 01, so it is visible which of
    // them are kept and which are worked out anew.
    const KeysystemsSettings saved{.form_fk_vid = "1", .form_fk_vv = "03", .form_fk_vb = "77"};
    const KeysystemsSettings rural = saved.offered(context, "9801000016", ControlPeriod::half_yearly, 9);
    // Month 9 is passed in while month_bas is still 12: the argument wins, and October lies in the
    // same year.
    EXPECT_EQ(rural.form_fk_rdt, u"01.10.%1"_s.arg(context.year()));
    EXPECT_EQ(rural.form_fk_prd, "4");
    EXPECT_EQ(rural.form_fk_vid, "БС");  // the source kind never keeps a saved one
    EXPECT_EQ(rural.form_fk_vb, "77");
    EXPECT_EQ(rural.form_fk_vv, "03");
}

TEST_F(KeysystemsSettingsTest, TheSwitchesOfTheTickedFormsBesideThoseOfTheirSchemes) {
    const FlagColumn voc_adm(u"voc_adm"), voc_adm1(u"voc_adm1"), voc_kodp(u"voc_kodp"), voc_itog(u"voc_itog");
    // Each row stands for one case: 0503162 mixes set, unset and off; 0503164 has each switch on
    // but will not be ticked; 0503110 will be ticked but has no switch set.
    put(u"klassot", {ColumnName(u"form_num"), voc_adm, voc_adm1, voc_kodp, voc_itog, col::rasdel},
        {"0503162|T|NULL|NULL|F|0", "0503725|NULL|T|NULL|NULL|0", "0503164|T|T|T|T|0",
         "0503110|NULL|NULL|NULL|NULL|0"});
    put(u"templ62", {col::str_num, voc_adm}, {"1|T"});
    // The tables above are stored first and the forms rebuilt after them, because the lookups in
    // context.forms() below have to see the new rows.
    context.rebuild_forms();
    // Makes the entry for a form as the export window would hold it; exp_inc is the tick that
    // decides whether its switches are shown.
    const auto offered = [&](const QString& number, bool ticked) {
        OfferedForm form{.form = context.forms().at(number), .form_kod = number, .form_name = number};
        form.exp_inc = ticked;
        return form;
    };
    const std::vector<FormSwitches> switches =
        keysystems_switches(context, {offered("0503162", true), offered("0503164", false), offered("0503110", true)});
    // The unticked form and the one that sets no switch are not shown.
    ASSERT_EQ(switches.size(), 1);
    const FormSwitches& row = switches.front();
    EXPECT_EQ(row.form_num, "0503162");
    EXPECT_EQ(row.sxema, "templ62");
    // A switch that the scheme lacks is off; one that the composition table leaves unset stays unset.
    EXPECT_EQ(row.of_scheme.vvv_adm, true);
    // templ62 was stored with voc_adm alone, so the missing voc_kodp reads as false on the
    // scheme's side.
    EXPECT_EQ(row.of_scheme.vvv_kodp, false);
    EXPECT_EQ(row.exported.vvv_adm, true);
    // The exported side has three states. NULL in klassot stays without a value here, while the F
    // of voc_itog is a definite false in the next check; merging them would lose the difference.
    EXPECT_EQ(row.exported.vvv_adm1, std::nullopt);
    EXPECT_EQ(row.exported.vvv_itog, false);
    EXPECT_EQ(exported_switches(switches, context.forms().at(u"0503162"))->vvv_adm, true);
    // A form that was filtered out of the list has no entry, and the lookup answers with an empty
    // result, not with switches that are off.
    EXPECT_FALSE(exported_switches(switches, context.forms().at(u"0503110")));

    // Without the composition table the list is empty even for a ticked form, and no error is
    // raised.
    folder().transact([&](Transaction& change) { change.drop(u"klassot"); });
    EXPECT_TRUE(keysystems_switches(context, {offered("0503162", true)}).empty());
}

}  // namespace
}  // namespace zelmina
