/*
 * Drives the budget certificate form 0503110, in its three sections and several variants, from
 * stored tables to the lines a user would see. A test stores rows or postings, adjusts the
 * scheme's options, opens a report by its form number, and compares chosen columns as text with
 * cells parted by a bar. Options, stored rows and the queue of dialog answers belong to the
 * fixture, so within one test they stay in force for later cases, and an answer must be queued
 * before the call that asks for it. The demo tests at the end of the first part build a context of
 * their own instead and save the members' reports before consolidating them.
 */
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "delivery/demo/municipality.h"
#include "reports/budget/f110/section2.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "table/amounts.h"

namespace zelmina::f110 {
namespace {

using col::c;

// Both codes have 20 characters, and the first three are the administrator. Tests replace it by
// cutting with substr(3): "902" + wages.substr(3) is the same expense under administrator 902. The
// last three are what the cutting rules treat separately: 130 in the income code, the expense kind
// 121 in the other.
const std::string services = "90111301995050000130", wages = "90101040100000110121";
// The order fixes how the text rows below are read: section, part, account, code, debit, credit.
// So "1|1|140110131|...|0|30" is a credit of 30 in section 1, part 1.
const Columns balances{col::rasds, col::rasdel, col::chet, col::kod, debit, credit};

// A table of Krista's section 2 under its page's name: an account with its administrator and code, and one without.
Table section2_page_of_krista(const QString& name) {
    // The administrator is a number here, so 48 must come out of the import as the three
    // characters 048. The second row has zeros for administrator and code, which the import must
    // turn into an empty code.
    Table page = table_of({number_field(col::chet, 9), number_field(ColumnName(u"adm"), 3), text_field(col::kod, 14),
                           amount_field(debit)},
                          {"340210131|48|11301995050000|1", "340210510|0|0|2"});
    // The rows are the same under each name, so whatever differs between two imports comes from
    // the page's name alone.
    page.set_name(name);
    return page;
}

class Form110 : public ReportsTest {
protected:
    static Table filled(const Table& rows) {
        // A report also holds lines laid out by the scheme with no amounts, which would swell
        // every expected list. The amount columns are looked up once and copied into the
        // predicate, not searched again for each row.
        return rows.filter([amounts = amount_columns(rows)](ConstRow row) { return has_amounts(row, amounts); });
    }

    // The school's turnover file, of March.
    void post(const Columns& columns, const Lines& lines) {
        // The lines give only the columns under test; the rest of the posting structure keeps its
        // defaults. The organisation's number in the rows must agree with the one in the file's
        // name, and tests of a budget set inn_bud to the same 7700000001. A test that needs
        // another month writes its file itself, since this one stamps 03 on every row.
        Table postings = rows_of(Table(posting_fields()), columns, lines);
        postings.fill(col::inn, u"7700000001"_s);
        postings.fill(post::mes, u"03"_s);
        write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);
    }

    // Forms are rebuilt last because the set of forms has to follow the new kind of organisation.
    // Call this before opening the forms of a budget, such as 05031102 or 0503110fo2.
    void become_budget(OrganisationType type) {
        context.settings.qmembase.orgtyp_bas = int(type);
        context.settings.qmembud.kodb_bud = "901";
        context.rebuild_forms();
    }
};

TEST_F(Form110, BalancesTakeTheirSidesAndAreClosed) {
    // The two rows of 140110131 have one code and are netted: 80 of debit less 30 of credit leaves
    // 50 in column 2. The closing entry takes it off from the other side, in column 5, and puts it
    // in column 6. On 140220211 a credit of 5 becomes a debit of -5 instead of changing sides, and
    // closes into column 8.
    store(
        u"kgr_110", school, balances,
        {"1|1|140110131|" + services + "|0|30", "1|1|140110131|" + services + "|80|0",
         "1|2|140120211|" + wages + "|100|30", "1|2|130405211|" + wages + "|0|70", "1|2|140220211|" + wages + "|0|5"});
    const auto report = open("0503110gr");
    // Subtotals stand before their details, by seven characters for the results (140110100) and by
    // six for 130405000. The grand total adds the details alone: 50 + 70 - 5 = 115 in column 2.
    EXPECT_THAT(
        lines_of(filled(report->rows()), {col::chet, c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}),
        ElementsAre("140110100|50|0|0|50|50|0|0|0", "140110131|50|0|0|50|50|0|0|0", "130405000|0|70|70|0|0|70|0|0",
                    "130405211|0|70|70|0|0|70|0|0", "140120200|70|0|0|70|70|0|0|0", "140120211|70|0|0|70|70|0|0|0",
                    "140220200|-5|0|0|-5|0|0|-5|0", "140220211|-5|0|0|-5|0|0|-5|0", "Итого|115|70|70|115|120|70|-5|0"));

    // Opening has already totalled the report. Totalling it again must change nothing: subtotals
    // may not be added to themselves, nor closing entries made twice.
    const Table once = report->rows();
    report->total();
    EXPECT_EQ(report->rows(), once);
}

// A result (401) or a receipt of the budget (402 10) is never negative on its side; an expense of the budget (402 20)
// may be. The closing entries of 402 go to 040230000, and its columns of 040130000 keep what they held.
TEST_F(Form110, EachBalanceIsPutOnItsSideAndClosedOnItsResultAccount) {
    // Each case gives whether sides are netted, the row entered and columns 2 to 9 expected. A
    // credit of -50 on 140110131 turns into a debit of 50, and a debit of -40 on 140120211 into a
    // credit of 40. On 140210131 the entered 5 and 2 stay in columns 6 and 7 while the 20 closes
    // into column 8. The pair 10 and 4 becomes 6 when netted, and stays 10 and 4, closed by 4 and
    // 10, when not.
    const std::tuple<bool, std::string, std::string> cases[] = {
        {true, "1|140110131|" + services + "|0|-50|0|0", "50|0|0|50|50|0|0|0"},
        {true, "2|140120211|" + wages + "|-40|0|0|0", "0|40|40|0|0|40|0|0"},
        {true, "1|140210131|" + services + "|0|-20|5|2", "20|0|0|20|5|2|20|0"},
        {true, "2|130404211|" + wages + "|10|4|0|0", "6|0|0|6|6|0|0|0"},
        {false, "2|130404211|" + wages + "|10|4|0|0", "10|4|4|10|10|4|0|0"},
        {false, "2|140220211|" + wages + "|0|-20|0|0", "0|-20|-20|0|0|0|0|-20"},
    };
    // The option is set for all the cases, but the last one alone has an account under 140220000:
    // its credit of -20 stays negative on the credit side.
    set_option(u"templ10", ColumnName(u"dk"), u"к"_s, equals(col::chet, QString("140220000")));
    for (const auto& [nets, entered, expected] : cases) {
        // Of the two lists of options, the first is switched on and the second off. Nothing here
        // switches netting on again, so the cases without it must stay at the end of the list.
        if (!nets) set_scheme_options(u"templ10", "", "voc_obor");
        store(u"kgr_110", school, balances + Columns{c[6], c[7]}, {"1|" + entered});
        const Table lines = filled(details_of(*open("0503110gr")));
        EXPECT_THAT(lines_of(lines, {c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}), ElementsAre(expected))
            << entered;
    }
}

TEST_F(Form110, SchemeCutsCodesAndMasksCellsButNotTotals) {
    const RowTest income_lines = equals(col::rasdel, int(incomes));
    set_option(u"templ10", ColumnName(u"kol_zn"), 10, income_lines);
    // The eight positions of the mask stand for columns 2 to 9, and a 0 empties the cell. This one
    // empties columns 4 and 5 of the income lines, so the details show 0 in column 4 while the
    // subtotal and the grand total still show 3 + 4 = 7.
    set_option(u"templ10", col::maska, u"99009999"_s, income_lines);
    set_scheme_options(u"templ10", "", "voc_adm");
    // With ten characters kept after the administrator, both codes become 1130199505 followed by
    // zeros, and both administrators become 000. The first code is whole and keeps its ending 130;
    // the second has only 17 characters and takes 131 from its account. The endings differ, so the
    // two lines stay apart.
    store(u"kgr_110", school, balances,
          {"1|1|140110131|90111301995051000130|0|3", "1|1|140110131|90211301995052000|0|4"});

    EXPECT_THAT(lines_of(filled(open("0503110gr")->rows()), {col::kod, credit, c[4]}),
                ElementsAre("|7|7", "00011301995050000130|3|0", "00011301995050000131|4|0", "|7|7"));
}

// Cut to ten characters after the administrator, two incomes that differ only in their sub-kind are one line.
TEST_F(Form110, IncomesOfOneKindButTheirSubKindAreOneLine) {
    set_option(u"templ10", ColumnName(u"kol_zn"), 10, equals(col::rasdel, int(incomes)));
    set_scheme_options(u"templ10", "voc_adm");
    // Both codes are whole and end in 130, so after the cut nothing tells them apart: 3 + 4 = 7 on
    // one line, closed by 7 in column 4 and carried to column 7. The administrator is switched on
    // here, so 901 stays in the code.
    store(u"kgr_110", school, balances,
          {"1|1|140110131|90111301995051000130|0|3", "1|1|140110131|90111301995052000130|0|4"});
    EXPECT_THAT(lines_of(filled(details_of(*open("0503110gr"))), {col::kod, credit, c[4], c[6], c[7]}),
                ElementsAre("90111301995050000130|7|7|0|7"));
}

// The accounts kept without codes are printed only with the whole scheme; the grand total always.
TEST_F(Form110, PrintHasTheAccountsWithoutCodesOnlyWhenAskedFor) {
    // The second row is of part 0, without a code. It is the one that the option for printing
    // shows or hides.
    store(u"kgr_110", school, balances, {"1|1|140110131|" + services + "|0|30", "1|0|120111000||5|0"});
    const auto report = open("0503110gr");
    const auto printed = [&] {
        const Table sheet = report->print_proc(report->rows()).tables.at(0);
        return lines_of(filled(sheet), {col::rasdel, col::chet, debit, credit});
    };
    // The line of 120111000 is not printed, yet its 5 is in the grand total. A total taken from
    // the printed lines alone would show 0 there.
    EXPECT_THAT(printed(), ElementsAre("1|140110100|0|30", "1|140110131|0|30", "9|Итого|5|30"));
    set_scheme_options(u"templ10", "voc_prn");
    // The report is already open when the option changes, so it has to take up the scheme's
    // options anew before it prints again.
    report->update_voc();
    EXPECT_THAT(printed(), ElementsAre("0|120111000|5|0", "1|140110100|0|30", "1|140110131|0|30", "9|Итого|5|30"));
}

// A part keeps the administrator when the scheme says so, and as many characters after it as its first line says,
// padded with zeros; its КОСГУ or expense kind when that line takes them, and zeros instead when not. An expense with
// its kind keeps its code whole.
TEST_F(Form110, EachPartCutsItsCodesByItsFirstLine) {
    struct Case {
        int part;
        std::string account, code;
        int kol_zn;
        bool kosgu, voc_adm, vidr;
        std::string expected;
    };
    // Take the expense code 901 0104 0100000110 121 cut to 4 characters. With its kind kept whole
    // it loses only the administrator. Without that it keeps 0104, then ten zeros, and ends in 121
    // if the part takes the ending or in 000 if not. For the income, ten characters keep
    // 1130199505 and the next four become zeros.
    const Case cases[] = {
        {1, "140110131", "90111301995051000130", 10, false, true, true, "90111301995050000000"},
        {1, "140110131", "90111301995051000130", 10, true, false, true, "00011301995050000130"},
        {2, "140120211", wages, 4, true, false, true, "00001040100000110121"},
        {2, "140120211", wages, 4, true, true, false, "90101040000000000121"},
        {2, "140120211", wages, 4, false, true, false, "90101040000000000000"},
    };
    for (const Case& each : cases) {
        const RowTest of_part = equals(col::rasdel, each.part);
        set_option(u"templ10", ColumnName(u"kol_zn"), each.kol_zn, of_part);
        set_option(u"templ10", ColumnName(u"kosgu"), each.kosgu, of_part);
        set_option(u"templ10", ColumnName(u"vidr"), each.vidr, equals(col::chet, QString("140120000")));
        // Options outlast a case, so each one states the administrator's option both ways: on in
        // the first list or off in the second.
        set_scheme_options(u"templ10", each.voc_adm ? "voc_adm" : "", each.voc_adm ? "" : "voc_adm");
        store(u"kgr_110", school, balances,
              {"1|" + std::to_string(each.part) + '|' + each.account + '|' + each.code + "|5|0"});
        EXPECT_THAT(lines_of(filled(details_of(*open("0503110gr"))), {col::kod}), ElementsAre(each.expected))
            << each.part << ' ' << each.code;
    }
}

TEST_F(Form110, LinesAreMarkedWithTheDigitsOfTheirErrors) {
    // The mark is a number whose decimal digits are separate errors, so 31 is the errors 3 and 1
    // together, and 84 is 8 and 4. The code 1199... that the classifier does not have gives 1, an
    // ending that does not suit the account gives 8, and a balance turned by a correction gives 7.
    // The 6 is a mark without an error.
    const std::pair<std::string, int> cases[] = {
        {"1|140110131|" + services + "|0|1", 0},      {"1|121002131|" + services + "|1|0", 6},
        {"1|140110131|90119999999990000130|0|1", 1},  {"1|140110181|90111701050050000180|0|1", 1},
        {"1|140110121|" + services + "|0|1", 8},      {"1|140110130|" + services + "|0|1", 84},
        {"2|140120211|" + wages + "|1|0", 0},         {"2|140120211|90101040100000110244|1|0", 8},
        {"2|140120211|90101020000000000111|1|0", 31}, {"2|140120211|" + wages + "|-1|0|-3", 7},
    };
    for (const auto& [cells, digits] : cases) {
        // One row is stored for a case, so the first line with amounts among the details is the
        // one under test. The correction column is filled by the last case only and is empty in
        // the others.
        store(u"kgr_110", school, balances + Columns{ckorbd}, {"1|" + cells});
        EXPECT_EQ(filled(details_of(*open("0503110gr"))).front()[col::id], digits) << cells;
    }

    // A mask that empties the balances leaves the closing entries on the account, whose codes are checked still.
    set_option(u"templ10", col::maska, u"00999999"_s, [](ConstRow line) { return line[col::rasdel] != no_code; });
    // The expense with 0102 and 111 was marked 31 above. With its balances emptied it is marked 1
    // only: the code itself is still checked, the pair of section and kind is not.
    const std::pair<std::string, int> masked[] = {
        {"1|140110121|" + services + "|0|1", 8},
        {"2|140120211|90101040000000000121|1|0", 1},
        {"2|140120211|90101020000000000111|1|0", 1},
    };
    for (const auto& [cells, digits] : masked) {
        store(u"kgr_110", school, balances, {"1|" + cells});
        EXPECT_EQ(filled(details_of(*open("0503110gr"))).front()[col::id], digits) << cells;
    }

    // The budget's payments by an expense kind that does not exist are marked, but not in the chief administrator's
    // certificate, which has none.
    const std::tuple<QString, QStringView, int> payments[] = {{"0503110gr", u"kgr_110", 0},
                                                              {"0503110gr1", u"klik_110", 5}};
    // The same row goes to each form's own table. The account ends in 999, and the two forms must
    // judge it differently.
    for (const auto& [form, table, digits] : payments) {
        store(table, school, balances, {"1|0|140220999||1|0"});
        EXPECT_EQ(filled(details_of(*open(form))).front()[col::id], digits) << form.toStdString();
    }
}

// The pairs of sections and kinds of expenses are a classifier of their own. Without it, or with it empty, the
// certificate opens, is totalled, checked for everything else and saved; it says what to do.
TEST_F(Form110, WithoutThePairsOfSectionsAndKindsTheOtherChecksStand) {
    // 0102 and 111 are no pair; the code's target article is all zeros; 244 is no kind of the account 1 401 20 211.
    const Lines entered{"1|2|140120211|90101020000000000111|1|0", "1|2|140120211|90101040100000110244|2|0"};
    // An empty list and no list are different cases: the first leaves a table of pairs without
    // rows, the second no table at all, and each has its own message.
    const struct {
        std::optional<Lines> pairs;  // none: the year folder has no table of pairs
        std::string told;
        std::vector<int> digits;
    } cases[] = {
        {Lines{"0104|244", "0102|121"}, "", {31, 8}},
        {Lines{},
         "В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и видов "
         "расходов\"",
         {1, 8}},
        {std::nullopt, "Выполните в Сервисе Корректировку структуры БД", {1, 8}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.told);
        // With the pairs laid, 0102 with 111 is not among them and gives the 3 in 31; without them
        // the 1 for the code remains. The 8 of the second line does not depend on the pairs, for
        // 0104 with 244 is a pair and still does not suit the account.
        lay_section_kind_pairs(one.pairs);
        store(u"kgr_110", school, balances, entered);
        const auto report = open("0503110gr");
        const Table lines = filled(details_of(*report));
        // The next lines index both rows, so a wrong number of lines has to stop the test here.
        // The details come sorted by code, with 0102 before 0104, which is the order of the
        // expected digits.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0][col::id], one.digits[0]);
        EXPECT_EQ(lines[1][col::id], one.digits[1]);
        // Part 9 is the grand total: 1 + 2 = 3 closed in column 5, so the report was totalled
        // although the pairs could not be checked.
        EXPECT_EQ(report->rows().first(c[5], equals(col::rasdel, 9)), Decimal(3));
        ASSERT_TRUE(report->save_click().done);
        if (one.told.empty()) {
            EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(testing::HasSubstr("Внимание!"))));
        } else {
            EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: " + one.told));
        }
    }
}

TEST_F(Form110, ChiefAdministratorExcludesWhatItsMembersSettled) {
    using namespace settlement_col;
    // The members' balances on 140120241 are 150 and 20, kept in two different tables that the
    // consolidation has to add. The outsider's 1000 must not come in.
    store(u"kgr_110", school, balances, {"1|2|140120241|" + wages + "|150|0"});
    store(u"klik_110", library, balances,
          {"1|2|140120241|902" + wages.substr(3) + "|20|0", "1|2|130404310|" + wages + "|0|9"});
    store(u"kgr_110", outsider, balances, {"1|2|140120241|" + wages + "|1000|0"});
    const Columns settlement{col::rasdel, col::kod, f_chet, col::chet, korrch, kod_ppp, vidb, c[6], c[7], i110};
    const std::string gift = "2|" + wages + "|140120241|140120241|110536440|";
    // Only the first of the school's four settlements is excluded. Each of the others differs from
    // it in one thing: the element 02 instead of 05, the kod_ppp 902 instead of 901, or the mark
    // in i110. Their amounts 1, 2 and 4 are chosen so that a wrongly excluded one would show in
    // the result.
    store(u"m_125", school, settlement,
          {gift + "901|05|100", gift + "901|02|1", gift + "902|05|2", gift + "901|05|4|0|T"});
    // This settlement has kod_ppp 902 too, yet on 130404310 its 9 is excluded.
    store(u"m_125", library, settlement, {"2|" + wages + "|130404000|130404310|110134310|902|05|0|9"});
    // The scheme names the account from which the settlement is taken away, with a minus before
    // it.
    set_option(u"templ25", ColumnName(u"z_110"), "-140120241", equals(col::chet, QString("140120241")));

    const auto report = open("0503110gr", chief);
    // The same open report is calculated twice. The second run must start from the members' stored
    // rows and the option as it is then, not from its own earlier result.
    const auto calculated = [&] {
        report->calculate();
        return lines_of(filled(details_of(*report)), {col::chet, c[2], c[3], c[5], ckorbd, ckorbk});
    };
    // The debit is 150 + 20 - 100 = 70, with -100 in the correction column; on 130404310 the
    // credit of 9 is taken away whole. With the option off, the second calculation gives 170 and 9
    // and no corrections.
    EXPECT_THAT(calculated(), ElementsAre("130404310|0|0|0|0|-9", "140120241|70|0|70|-100|0"));
    set_scheme_options(u"templ25", "", "voc_kons");
    EXPECT_THAT(calculated(), ElementsAre("130404310|0|9|0|0|0", "140120241|170|0|170|0|0"));
}

// A settlement under a code that no member's certificate has opens a line of its own, with no balance before the
// correction. The 100 that the school gave, excluded from a result of 1 401 20, would leave a debit of -100: a result
// is not negative on its side, so the line shows a credit of 100, and is marked for the correction that turned it.
TEST_F(Form110, ACorrectionOfACodeThatNoMemberHasIsALineOfItsOwn) {
    using namespace settlement_col;
    const std::string grants = "90101040100000110244", repairs = "90101040100000110243";
    store(u"kgr_110", school, balances, {"1|2|140120241|" + grants + "|150|0"});
    const Columns settlement{col::rasdel, col::kod, f_chet, col::chet, korrch, kod_ppp, vidb, c[6], c[7]};
    // The settlement has the ending 243 and the member's balance 244, so they never meet on one
    // line. The balance of 150 must stay as it is, without a mark.
    store(u"m_125", school, settlement, {"2|" + repairs + "|140120241|140120241|110536440|901|05|100|0"});
    set_option(u"templ25", ColumnName(u"z_110"), "-140120241", equals(col::chet, QString("140120241")));

    const auto report = open("0503110gr", chief);
    report->calculate();
    // The correction column still has -100 on the debit side, where the correction was made, while
    // the balance itself has moved to the credit.
    EXPECT_THAT(lines_of(filled(details_of(*report)),
                         {col::chet, col::kod, c[2], c[3], c[4], c[5], c[6], c[7], ckorbd, ckorbk, col::id}),
                ElementsAre("140120241|" + repairs + "|0|100|100|0|0|100|-100|0|7",
                            "140120241|" + grants + "|150|0|0|150|150|0|0|0|0"));
}

// An account marked to be excluded from the consolidator's own 0503125 takes its settlements from there alone: the
// school's 100 is not read, the chief administrator's 30 is, as a debit on the account whose code it carries.
TEST_F(Form110, AnAccountMarkedSoIsCorrectedByTheConsolidatorsOwnSettlements) {
    using namespace settlement_col;
    const std::string grants = "90101040100000110244";
    store(u"kgr_110", school, balances, {"1|2|140120241|" + grants + "|150|0"});
    const Columns settlement{col::rasdel, col::kod, f_chet, col::chet, korrch, kod_ppp, vidb, c[6], c[7]};
    const std::string given = "2|" + grants + "|140120241|140120241|110536440|901|05|";
    // The two amounts tell the sources apart: 150 - 30 = 120 is expected, where the school's
    // settlement would give 50 and both together 20.
    store(u"m_125", school, settlement, {given + "100|0"});
    store(u"m_125", chief, settlement, {given + "30|0"});
    const RowTest account = equals(col::chet, QString("140120241"));
    set_option(u"templ25", ColumnName(u"z_110"), "-140120241", account);
    set_option(u"templ25", FlagColumn(u"voc_0"), true, account);

    const auto report = open("0503110gr", chief);
    report->calculate();
    EXPECT_THAT(lines_of(filled(details_of(*report)), {col::chet, col::kod, c[2], c[5], c[6], ckorbd}),
                ElementsAre("140120241|" + grants + "|120|120|120|-30"));
}

TEST_F(Form110, EachKindOfBudgetSumsItsOwnSources) {
    // The tables get credits of 1, 2, 4 and 8, so a sum names its sources without doubt: 7 is the
    // first three, 2 is kfo_110 alone and 8 is k_110 alone. The 50 of section 2 is the same in
    // each table, so 50 in the last case means that one table was read, and its second section
    // only.
    int amount = 1;
    for (const QStringView table : {u"kgr_110", u"kfo_110", u"klik_110", u"k_110"}) {
        store(table, school, balances,
              {"1|1|140110131|" + services + "|0|" + std::to_string(amount), "2|0|340210510||0|50"});
        amount *= 2;
    }
    using enum OrganisationType;
    const std::tuple<OrganisationType, QString, int> cases[] = {{financial_body, "0503110", 7},
                                                                {financial_body, "0503110fo", 2},
                                                                {financial_body, "0503110gr", 0},
                                                                {budgets, "0503110fo", 8},
                                                                {budgets, "0503110fo2", 50}};
    for (const auto& [type, form_num, expected] : cases) {
        become_budget(type);
        const auto report = open(form_num, chief);
        // A calculation that finds no amounts reports that it was not done, which is the case with
        // the expected 0.
        EXPECT_EQ(report->calculate().done, expected != 0);
        EXPECT_EQ(details_of(*report).sum(credit), Decimal(expected)) << int(type) << ' ' << form_num.toStdString();
    }
}

TEST_F(Form110, SectionsShareATableAndALineWithAmountsNeedsItsCode) {
    become_budget(OrganisationType::financial_body);
    // The first row has no code, and its credit of -5 is to become debit: 5 + 5 = 10 after
    // totalling.
    store(u"k_110", school, balances, {"1|1|140110131||5|-5", "2|0|340210510||0|8"});
    const auto first = open("0503110", school, Caller::batch);
    EXPECT_EQ(first->save_click().soer, "(Нет кода)");

    // A batch opens the stored rows without adding subtotals, so row 0 is the entered line itself.
    // In a window the subtotal 140110100 would stand before it.
    first->edit(0, col::kod, QString::fromStdString(services));
    ASSERT_TRUE(first->save_click().done);
    // The second section is saved into the same table after the first. Both must be there
    // afterwards, each with its own subtotals and total.
    ASSERT_TRUE(open("05031102")->save_click().done);
    EXPECT_THAT(
        lines_of(filled(stored(u"k_110")).sorted_by({col::rasds}), {col::rasds, col::chet, debit, credit, c[7]}),
        ElementsAre("1|140110100|10|0|0", "1|140110131|10|0|0", "1|Итого|10|0|0", "2|340210500|0|8|8",
                    "2|340210510|0|8|8", "2|Итого|0|8|8"));
}

TEST_F(Form110, PickedCodesFillTheEmptyLineOfANewReportFirst) {
    const auto report = open("0503110gr");
    report->create();
    const RowTest of_services = equals(col::chet, "140110131");
    // Two codes are picked while the new report has one empty line for the account. The first code
    // fills it and the second gets a new line with the same line number 30.
    dialogs.will_pick(table_of({text_field(col::kod, 20)}, {services, "90111302995050000130"}));
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(report->rows().find(of_services)->index(), col::kod);

    EXPECT_THAT(lines_of(report->rows().filter(of_services), {col::str_num, col::kod}),
                ElementsAre("30|" + services, "30|90111302995050000130"));
    // The codes offered have to suit the account 140110131, so each one ends in 130.
    EXPECT_THAT(lines_of(*dialogs.pick_requests[0].rows, {col::kod}),
                testing::AllOf(testing::Not(IsEmpty()), testing::Each(testing::EndsWith("130"))));
    EXPECT_FALSE(report->rows().any(equals(col::chet, "140210131")));
}

TEST_F(Form110, LaterSectionsOfferOnlyTheCodesOfTheAccount) {
    become_budget(OrganisationType::financial_body);
    store(u"k_110", school, balances, {"2|1|340210130||0|1"});
    store(u"k_1103", school, {col::chet, c[5]}, {"140110131|1"});
    for (const QString& form_num : {u"05031102"_s, u"05031103"_s}) {
        const auto report = open(form_num);
        // The text 1013 is found both in 340210130, the account of the second section, and in
        // 140110131, that of the third, so one test serves both forms. Totals are left out by
        // their mark.
        const RowTest is_entered = [](ConstRow row) {
            return !row[col::calc_mark] && row[col::chet].contains(u"1013");
        };
        dialogs.will_pick(table_of({text_field(col::kod, 20)}, {services}));
        dialogs.will_answer("Заменить код?", Answer::yes);
        report->replace_code(report->rows().find(is_entered)->index(), col::kod);
        EXPECT_THAT(lines_of(report->rows().filter(is_entered), {col::kod}), ElementsAre(services));

        const PickRequest& request = dialogs.pick_requests.back();
        // A form may offer rows of its own or leave the choice to the income classifier, and in
        // both cases the filter applies. The code of asset sales is offered whatever the account,
        // so it is removed before the endings are checked.
        Table offered = request.rows.value_or(folder().read(u"dohod")).filter(request.filter);
        offered.erase_if(equals(col::kod, asset_sales.toString()));
        EXPECT_THAT(lines_of(offered, {col::kod}),
                    testing::AllOf(testing::Not(IsEmpty()), testing::Each(testing::EndsWith("130"))));
    }
}

TEST_F(Form110, ForeignRowsAreCompletedAndKeysystemsGetsDetailsWithOneTotal) {
    const auto report = open("0503110gr");
    // The first code has 17 characters, gets 000 for the administrator and ends in 130, not 131.
    // The second is filled up with zeros at the end. The account 140220 takes 244 from the end of
    // its code and becomes 140220244. The row without an account and the foreign total are
    // dropped.
    report->take_imported(table_of({text_field(col::chet, 12), text_field(col::kod, 20), amount_field(debit)},
                                   {"140110131|11301995050000131|1", "140120211|00001040100000110|2",
                                    "140220|90101040100000110244|4", "|1|8", "Итого||7"}),
                          {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::chet, col::kod}),
                ElementsAre("1|140110131|00011301995050000130", "2|140120211|00001040100000110000",
                            "2|140220244|90101040100000110244"));

    // The oldest exchange files number the amounts as the printed form's columns.
    Fields older{text_field(col::chet, 9)};
    // Each amount equals the number of its printed column, so the result shows where it came from:
    // 6 and 7 land in columns 4 and 5, 10 and 11 in 6 and 7, 14 and 15 in 8 and 9. Printed columns
    // 4, 5 and 17 are not taken.
    for (const int column : {2, 3, 4, 5, 6, 7, 10, 11, 14, 15, 17}) older.push_back(amount_field(c[column]));
    const Table oldest = hooks_of(*report).import_old_layout(table_of(older, {"140110131|2|3|4|5|6|7|10|11|14|15|17"}));
    EXPECT_THAT(lines_of(oldest, {c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}), ElementsAre("2|3|6|7|10|11|14|15"));

    report->total();
    KeysystemsExport run;
    // No subtotals are sent. The line of 140220244 with its 4 is not among the rows either, and
    // the single total is 1 + 2 = 3.
    EXPECT_THAT(lines_of(keysystems_layout(*report, export_table(*report), run), {rasdel0, col::chet, debit}),
                ElementsAre("1|140110131|1", "2|140120211|2", "4|000000000|3"));
}

// A form of a balance that is not made says why, and the window adds no "nothing to calculate": there may be postings.
TEST_F(Form110, AFormThatWaitsForItsBalanceSaysOnlyWhy) {
    // Postings of the month are there on purpose: the forms stay empty because of the balance and
    // not for want of data. The stored balance 0503130 stops the first form, and the absence of
    // 0503230 the second.
    post({post::nd, post::nk, post::gsum}, {"120531560|140110131|100", "101||40"});
    store(u"k_130", school, {col::str_num}, {"10"});
    const struct {
        const char* form;
        std::string told;
    } cases[] = {{"0503110gr1", "Внимание!: Обнаружен баланс ф.0503130. Ф.0503110 делается к балансу 0503130. "},
                 {"s_0503230", "Внимание!: Нет баланса ф.0503230. Выполните расчёт баланса."}};
    for (const auto& [form, told] : cases) {
        dialogs.messages.clear();
        const auto report = open(form);
        report->calculate().show(dialogs);
        // The match is on the whole list of messages, so one message more, such as a general
        // notice of an empty calculation, fails the test. The list is cleared for each form.
        EXPECT_THAT(dialogs.messages, ElementsAre(told)) << form;
        EXPECT_TRUE(report->rows().empty()) << form;
    }
}

TEST_F(Form110, SecondSectionIsCalculatedFromTheOwnFileAndSavedOnlyBySaving) {
    become_budget(OrganisationType::financial_body);
    context.settings.qmembud.inn_bud = "7700000001";
    // On 340210510 the credit of 500 less the debit of 200 leaves 300. The last posting, which
    // closes the account to 340230000, must not count, or the balance would be 0.
    post({post::nd, post::nk, post::gsum},
         {"320211510|340210510|500", "340210510|320211610|200", "340220610|320211610|40", "340210510|340230000|300"});
    // The same account in another section must not count its amounts twice.
    set_option(u"templ10", col::chet, u"340210000"_s, equals(col::str_num, 10));
    set_option(u"templ10", col::rasdel, 0, equals(col::str_num, 10));

    const auto report = open("05031102");
    report->calculate();
    EXPECT_THAT(lines_of(filled(details_of(*report)), {col::str_num, col::chet, c[2], c[3], c[4], c[5], c[6], c[7]}),
                ElementsAre("230|340210510|0|300|300|0|0|300", "240|340220610|40|0|0|40|40|0"));
    // Calculating fills the open report only; the table stays empty until the report is saved.
    EXPECT_TRUE(stored(u"k_110").empty());
}

TEST_F(Form110, SecondSectionTakesBothSidesOfAPostingBetweenItsAccounts) {
    become_budget(OrganisationType::financial_body);
    context.settings.qmembud.inn_bud = "7700000001";
    // Both sides of the posting are accounts of this section, so one posting of 50 makes two
    // lines: a debit on 340210510 and a credit on 340220610.
    post({post::nd, post::nk, post::gsum}, {"340210510|340220610|50"});
    const auto report = open("0503110fo2");
    report->calculate();
    EXPECT_THAT(lines_of(filled(details_of(*report)), {col::str_num, col::chet, c[2], c[3], c[4], c[5], c[6], c[7]}),
                ElementsAre("230|340210510|50|0|0|50|50|0", "240|340220610|0|50|50|0|0|50"));
    EXPECT_TRUE(stored(u"kfo_110").empty());
    EXPECT_TRUE(stored(u"k_110").empty());
}

TEST_F(Form110, SecondSectionOfTheBudgetFallsBackOnItsBalance) {
    become_budget(OrganisationType::financial_body);
    const auto calculated = [&] {
        const auto report = open("05031102", chief);
        report->calculate();
        return lines_of(filled(details_of(*report)), {col::chet, debit, credit});
    };
    store(u"k_120", chief, {col::str_num, c[4], c[7]}, {"800|100|150"});
    EXPECT_THAT(calculated(), ElementsAre("340210510|0|50"));
    store(u"k_120", chief, {col::str_num, c[4], c[7]}, {"800|150|100"});
    EXPECT_THAT(calculated(), ElementsAre("340220610|50|0"));
    // Once a certificate of the second section is stored, it takes the place of the balance. The
    // row of section 1 beside it must not come in.
    store(u"kfo_110", school, balances, {"2|0|340210510||0|8", "1|1|140210131|" + services + "|0|1"});
    EXPECT_THAT(calculated(), ElementsAre("340210510|0|8"));
}

TEST_F(Form110, SecondSectionOfBudgetsSumsTheBudgetsOfItsKindByCode) {
    become_budget(OrganisationType::budgets);
    // Only the first two organisations are to be summed. The third is of the same kind but has 0
    // in krn, and the fifth is of another kind; their 1000 and 500 would stand out in the result.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа", "2|7700000002|БД|Библиотека", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0",
         "5|7700000005|АУ|Театр"});
    const std::pair<int, std::string> members[] = {
        {school, "901|10"}, {library, "902|20"}, {outsider, "901|1000"}, {5, "901|500"}};
    for (const auto& [org_id, code_and_credit] : members) {
        const auto split = code_and_credit.find('|');
        // The codes of the two members differ only in the administrator, 901 and 902. So they are
        // two lines of 10 and 20, or one of 30 when administrators are switched off.
        store(u"k_110", org_id, balances,
              {"2|1|340210131|" + code_and_credit.substr(0, split) + "11301995050000131|0|" +
               code_and_credit.substr(split + 1)});
    }
    const auto calculated = [&] {
        const auto report = open("0503110fo2", chief);
        report->calculate();
        return lines_of(filled(details_of(*report)), {col::rasdel, col::chet, credit});
    };
    // Without their administrators the two codes are one.
    EXPECT_THAT(calculated(), ElementsAre("1|340210131|10", "1|340210131|20"));
    set_scheme_options(u"templ10", "", "voc_adm");
    EXPECT_THAT(calculated(), ElementsAre("1|340210131|30"));
}

TEST_F(Form110, SecondSectionTravelsInTheTablesOfKrista) {
    become_budget(OrganisationType::financial_body);
    const auto report = open("0503110fo2");
    const auto imported = [&](const QString& name) { return from_krista(*report, section2_page_of_krista(name)); };
    const Columns shown{col::rasdel, col::kod};
    // The page's name decides the part: qf140it4 puts the coded row in part 3, while under
    // qf110it4 both rows are of part 0 and without codes. The code is put together from 048, the
    // 14 characters of the page and 131, the end of the account. A name that the form does not
    // know gives no rows.
    EXPECT_THAT(lines_of(imported("qf140it4"), shown), ElementsAre("3|04811301995050000131", "0|"));
    EXPECT_THAT(lines_of(imported("qf110it4"), shown), ElementsAre("0|", "0|"));
    EXPECT_TRUE(imported("qf140it5").empty());

    Table lines = imported("qf140it1");
    lines.add_column(text_field(ColumnName(u"lic_ch"), 11));
    // On the way out the administrator and the last three characters are taken off again, which
    // leaves 14 characters. A line without a code is sent with 14 zeros and in part 3.
    EXPECT_THAT(
        lines_of(dynamic_cast<f_1102&>(*report).export_krista(lines), {col::rasdel, col::chet, col::kod, debit}),
        ElementsAre("1|340210131|11301995050000|1", "3|340210510|00000000000000|2"));
}

// Криста takes from the certificate of 0503120 only the accounts that no line of the scheme, of any section, keeps
// from it; that of 0503140 sends all.
TEST_F(Form110, SecondSectionOf0503120SendsKristaOnlyTheAccountsItsSchemeAdmits) {
    become_budget(OrganisationType::financial_body);
    // The slice skips the first digit of the account and takes the next five, so lines of every
    // section with 40220 in that place are marked, not just those of 340220000.
    set_option(u"templ10", FlagColumn(u"voc_kris"), true,
               [](ConstRow line) { return slice(line[col::chet], 2, 5) == u"40220"; });
    for (const auto& [form, table, expected] : {std::tuple{"05031102", u"k_110", Lines{"340210510|0|5"}},
                                                {"0503110fo2", u"kfo_110", Lines{"340210510|0|5", "340220610|7|0"}}}) {
        store(table, school, balances, {"2|0|340210510||0|5", "2|0|340220610||7|0"});
        const auto report = open(form);
        Table lines = report->rows();
        lines.add_column(text_field(ColumnName(u"lic_ch"), 11));
        EXPECT_THAT(lines_of(dynamic_cast<f_1102&>(*report).export_krista(lines), {col::chet, debit, credit}),
                    testing::ElementsAreArray(expected))
            << form;
    }
}

TEST_F(Form110, SecondSectionClosesItsBalancesAndSubtotalsThemByAccount) {
    become_budget(OrganisationType::financial_body);
    // The account 340210510 nets to 70, and with the synthetic account's 5 the total is 75. With
    // netting off both sides stay, 100 and 30, and each is closed in full from the other side by
    // 30 and 100; the totals are then 105 and 70.
    store(u"k_110", school, balances, {"2|0|340210510||100|30", "2|0|340220610||0|40", "2|0|340210000||5|0"});
    const Columns shown{col::chet, c[2], c[3], c[4], c[5], c[6], c[7]};
    // Netted, the larger side keeps the difference. The accounts of funds in temporary disposal are subtotalled by
    // seven characters; a synthetic account is subtotalled under nothing, and counts in the grand total.
    EXPECT_THAT(lines_of(filled(open("05031102")->rows()), shown),
                ElementsAre("340210000|5|0|0|5|5|0", "340210500|70|0|0|70|70|0", "340210510|70|0|0|70|70|0",
                            "340220600|0|40|40|0|0|40", "340220610|0|40|40|0|0|40", "Итого|75|40|40|75|75|40"));
    set_scheme_options(u"templ10", "", "voc_obor");
    EXPECT_THAT(lines_of(filled(open("05031102")->rows()), shown),
                ElementsAre("340210000|5|0|0|5|5|0", "340210500|100|30|30|100|100|30", "340210510|100|30|30|100|100|30",
                            "340220600|0|40|40|0|0|40", "340220610|0|40|40|0|0|40", "Итого|105|70|70|105|105|70"));
}

// The certificate of 0503120 lays out the lines of the balances 0503130 and 0503140, and its totals then add those of
// every line of the scheme's section.
TEST_F(Form110, SecondSectionLaysOutTheLinesOfItsBalancesAlone) {
    become_budget(OrganisationType::financial_body);
    set_option(u"templ10", scheme_col::imot, u"230"_s, equals(col::str_num, 240));
    const auto report = open("05031102");
    const RowTest of_other_balance = equals(col::str_num, 240);
    report->create();
    EXPECT_TRUE(report->rows().any(equals(col::chet, "340210510")));
    EXPECT_FALSE(report->rows().any(of_other_balance));
    report->total();
    EXPECT_THAT(lines_of(report->rows().filter(of_other_balance), {col::chet}), ElementsAre("340220610"));
}

// "Создать отчет" keeps a saved report only when one of its lines has a sum of its two columns: a report whose
// columns cancel out on every line is laid out anew, in every section.
TEST_F(Form110, ANewReportReplacesASavedOneWhoseColumnsCancelOut) {
    become_budget(OrganisationType::financial_body);
    const Columns costs{col::chet, col::kod, c[4], c[5]};
    // What counts is the plain sum of the two columns: 100 and -100 make 0, so that report is
    // replaced although neither cell is empty. In the other case of each pair the sum is not 0 and
    // the saved line stays. The third section is judged by its columns 4 and 5.
    const std::tuple<QString, QString, Columns, std::string, bool> cases[] = {
        {"0503110gr", "kgr_110", balances, "1|1|140110131|" + services + "|100|-100", true},
        {"0503110gr", "kgr_110", balances, "1|1|140110131|" + services + "|0|100", false},
        {"05031102", "k_110", balances, "2|0|340210510||100|-100", true},
        {"05031102", "k_110", balances, "2|0|340210510||100|0", false},
        {"0503110gr3", "kgr_1103", costs, "140110131|" + services + "|5|-5", true},
        {"0503110gr3", "kgr_1103", costs, "140110131|" + services + "|0|5", false},
    };
    for (const auto& [form, table, columns, saved, laid_out] : cases) {
        store(table, school, columns, {saved});
        const auto report = open(form);
        report->create();
        EXPECT_FALSE(report->rows().empty()) << form.toStdString() << ' ' << saved;
        EXPECT_EQ(filled(details_of(*report)).empty(), laid_out) << form.toStdString() << ' ' << saved;
    }
}

TEST_F(Form110, SecondSectionOffersIncomeCodesCutByItsScheme) {
    become_budget(OrganisationType::financial_body);
    put(u"dohod", {col::kod, col::calc_mark},
        {"00011301995050000131|F", "00011400000000000000|T", "90111301995050000130|F"});
    const RowTest first_line = equals(col::str_num, 230);
    set_option(u"templ10", col::rasdel, 1, first_line);
    set_option(u"templ10", ColumnName(u"kol_zn"), 10, first_line);
    // On assets the КОСГУ of the account does not restrict the codes; the sales of assets are always offered.
    const std::tuple<std::string, bool, Lines> cases[] = {
        {"340210172", true, {"00011301995050000000", "00011400000000000000", "90111301995050000000"}},
        {"340210172", false, {"00011301995050000000", "00011400000000000000"}},
        {"340210130", true, {"00011400000000000000", "90111301995050000000"}},
        {"340210130", false, {"00011400000000000000"}},
    };
    for (const auto& [account, keeps_administrator, offered] : cases) {
        set_option(u"templ10", scheme_col::voc_adm, keeps_administrator);
        store(u"k_110", school, balances, {"2|1|" + account + "||0|1"});
        const auto report = open("05031102");
        const std::size_t line = report->rows().find(equals(col::chet, QString::fromStdString(account)))->index();
        // No pick means that the user closes the window without choosing. The codes offered are
        // still recorded, and the line must keep its empty code.
        dialogs.will_pick(std::nullopt);
        report->replace_code(line, col::kod);
        EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::kod}), testing::ElementsAreArray(offered))
            << account << ' ' << keeps_administrator;
        EXPECT_TRUE(report->rows()[line][col::kod].isEmpty());
    }
}

// An expense is offered as deep as the scheme's part keeps it: the first two digits of the section below 3 characters,
// the section below 5, with the target article below 12, and with the kind from 12 on. The code taken has seven
// characters of the target article.
TEST_F(Form110, SecondSectionOffersExpensesAsDeepAsItsPartKeepsThem) {
    become_budget(OrganisationType::financial_body);
    // The third row is a group, and in none of the cases is it offered. The other two differ in
    // every column, so each case shows which columns were cut to zeros.
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark},
        {"901|0104|0100000190|121|211|F", "902|0113|9200000190|244|226|F", "903|0100|0000000000|000|000|T"});
    const RowTest first_line = equals(col::str_num, 230);
    set_option(u"templ10", col::rasdel, 2, first_line);
    const Columns parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    const std::tuple<std::string, int, bool, bool, Lines> cases[] = {
        {"340210000", 2, true, true, {"901|0100|0000000|000|211", "902|0100|0000000|000|226"}},
        {"340210000", 4, true, true, {"901|0104|0000000|000|211", "902|0113|0000000|000|226"}},
        {"340210000", 11, true, false, {"901|0104|0100000190|000|000", "902|0113|9200000190|000|000"}},
        {"340210000", 12, false, true, {"000|0104|0100000190|121|211", "000|0113|9200000190|244|226"}},
        // The КОСГУ of the account chooses among the codes.
        {"340210226", 12, true, true, {"902|0113|9200000190|244|226"}},
    };
    for (const auto& [account, kol_zn, keeps_administrator, keeps_kosgu, offered] : cases) {
        // Three options act on different columns of the offer: the number of characters on the
        // section, article and kind, by_kosgu on the last column, and the administrator's option
        // on the first.
        set_option(u"templ10", scheme_col::kol_zn, kol_zn, first_line);
        set_option(u"templ10", by_kosgu, keeps_kosgu, first_line);
        set_option(u"templ10", scheme_col::voc_adm, keeps_administrator);
        store(u"k_110", school, balances, {"2|2|" + account + "||0|1"});
        const auto report = open("05031102");
        const std::size_t line = report->rows().find(equals(col::chet, QString::fromStdString(account)))->index();
        dialogs.will_pick(std::nullopt);
        report->replace_code(line, col::kod);
        ASSERT_FALSE(dialogs.pick_requests.empty());
        EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Ras_cl");
        EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, parts), testing::ElementsAreArray(offered))
            << account << ' ' << kol_zn;
    }

    const auto report = open("05031102");
    const std::size_t line = report->rows().find(equals(col::chet, "340210226"))->index();
    dialogs.will_pick(table_of({text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11),
                                text_field(col::vid, 9), text_field(col::eco_st, 4)},
                               {"902|0113|9200000190|244|226"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(line, col::kod);
    // The code joins 902, 0113, the first seven characters of the article, 9200000, the kind 244
    // and the КОСГУ 226, which makes 20 characters.
    EXPECT_EQ(report->rows().find(equals(col::chet, "340210226"))->value(col::kod), Value(u"90201139200000244226"_s));
}

TEST_F(Form110, SecondSectionCompletesTheRowsOfWorkbooks) {
    become_budget(OrganisationType::financial_body);
    // The account 121002000 has a line in each of the parts 1, 2 and 3, so the account alone does
    // not decide the part of an imported row.
    put(u"templ10",
        {col::rasds, col::rasdel, col::chet, col::str_num, scheme_col::imot, ColumnName(u"kol_zn"), col::maska,
         FlagColumn(u"show_flag"), by_kosgu, col::calc_mark},
        {"2|0|340210510|230|140||99999999|T||", "2|1|121002000|231|140|14|99999999|T|T|",
         "2|2|121002000|232|140|14|99999999|T|T|", "2|3|121002000|233|140|14|99999999|T|T|", "1|9|Итого|900||||T||T"});
    // 171 serves incomes and expenses, 172 incomes and sources: the last part that the КОСГУ serves among sources,
    // incomes and expenses takes the line.
    set_option(u"tspgs", col::rasdel, 12, equals(TextColumn(u"st"), u"171"_s));
    const auto report = open("05031102");
    // The import fills codes up to 17 characters and completes 34021 to 340210000. Only totalling
    // adds the last three characters from the account, 171 or 172, and sorts the lines by part.
    report->take_imported(table_of({text_field(col::chet, 12), text_field(col::kod, 20), amount_field(debit)},
                                   {"121002171|00011301995050|1", "121002172|00011301995050000|2", "34021||4"}),
                          {.source = ImportSource::one_c});
    EXPECT_THAT(lines_of(details_of(*report), {col::rasdel, col::chet, col::kod}),
                ElementsAre("2|121002171|00011301995050000", "1|121002172|00011301995050000", "0|340210000|"));
    report->total();
    EXPECT_THAT(
        lines_of(filled(details_of(*report)), {col::rasdel, col::chet, col::kod, debit}),
        ElementsAre("0|340210000||4", "1|121002172|00011301995050000172|2", "2|121002171|00011301995050000171|1"));
}

TEST_F(Form110, ThirdSectionTakesWhatWasChargedAgainstIncome) {
    const std::string income = "140110131|901|" + services.substr(3) + "|0702|";
    // Two postings with 191 are added: 100 + 20 = 120 in column 4. The one without 191 is left
    // out, and so is the last one, which is not on an account of income. The 7 of stocks goes to
    // column 5, with a dash for the КОСГУ.
    post({post::nd, post::adm, post::rasdd, post::rasdr1, post::nk, post::st1, post::prik, post::gsum},
         {income + "110960211|211|191|100", income + "110960211|211|191|20", income + "110960211|211||1",
          income + "110536440|440|191|7", "140120272|901||0702|110536440|440|191|2"});
    // An older line without codes is in the table. It keeps the report from being saved before the
    // calculation, and it shows afterwards that calculating has not touched the table.
    store(u"kgr_1103", school, {col::chet, c[4]}, {"140110131|1"});

    const auto report = open("0503110gr3");
    EXPECT_FALSE(report->save_click().done);
    report->calculate();
    const Columns shown{col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5]};
    const Lines expected{"140110131|" + services + "|0702|211|120|0", "140110131|" + services + "|0702|-|0|7",
                         "Итого||||120|7"};
    EXPECT_EQ(lines_of(report->rows(), shown), expected);
    EXPECT_EQ(stored(u"kgr_1103").size(), 1u);
    ASSERT_TRUE(report->save_click().done);

    // The consolidation of the one saved report must give the same lines, in any order.
    const auto sum = open("0503110gr13", chief);
    sum->calculate();
    EXPECT_THAT(lines_of(sum->rows(), shown), testing::UnorderedElementsAreArray(expected));
}

TEST_F(Form110, ThirdSectionNeedsTheCodesOfItsCostsOnly) {
    const Columns lines{col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5]};
    // The window totals what it loads, and so marks the stocks, which have no КОСГУ; a batch saves what it finds.
    const std::tuple<std::string, Caller, bool> cases[] = {
        {"140110131||||0|100", Caller::window, true},
        {"140110131||||0|100", Caller::batch, false},
        {"140110131|" + services + "|0702||100|0", Caller::window, false},
        {"140110131|" + services + "||211|100|0", Caller::window, false},
        {"140110131|" + services + "|0702|211|100|0", Caller::batch, true},
    };
    // The third line has no КОСГУ and the fourth no section, each with a cost of 100, and neither
    // is saved. The last one has all its codes and is saved even in a batch.
    for (const auto& [line, caller, saved] : cases) {
        store(u"kgr_1103", school, lines, {line});
        EXPECT_EQ(open("0503110gr3", school, caller)->save_click().done, saved) << line << ' ' << int(caller);
    }
}

TEST_F(Form110, ThirdSectionPicksAccountsOfResultsAndNoKosguForStocks) {
    store(u"kgr_1103", school, {col::chet, c[4], c[5]}, {"140110131|1|0", "140110131|0|2"});
    const auto report = open("0503110gr3");
    const std::size_t stocks = report->rows().find(equals(c[5], 2))->index();
    // The refusal comes before any dialog, so no pick is queued for it.
    const Outcome refused = report->replace_code(stocks, col::eco_st);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "При заполненой графе 5 графа 3 не заполняется");
    EXPECT_EQ(refused.messages[0].title, "Возврат");

    // The picked account begins with 0, and the line must get it as 140110132, with the first
    // digit 1.
    dialogs.will_pick(table_of({text_field(col::chet, 9)}, {"040110132"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(report->rows().find(equals(c[4], 1))->index(), col::chet);
    EXPECT_EQ(report->rows().find(equals(c[4], 1))->value(col::chet), Value(u"140110132"_s));
    const PickRequest& request = dialogs.pick_requests.back();
    EXPECT_EQ(request.form_voc, "FVoc_Chet");
    const Table offered = folder().read(u"pbchet").filter(request.filter);
    EXPECT_FALSE(offered.empty());
    // Seven characters after the first digit are compared, so the accounts 4011013 are offered
    // whatever stands in the first or the last place.
    EXPECT_FALSE(offered.any([](ConstRow account) { return slice(account[col::chet], 2, 7) != u"4011013"; }));

    const std::size_t rows = report->rows().size();
    // Adding a row at a total must do nothing.
    report->add_row(report->rows().find(equals(col::calc_mark, true))->index());
    EXPECT_EQ(report->rows().size(), rows);
}

TEST_F(Form110, ThirdSectionPutsEachRuleOnTheIncomeAccountOppositeIt) {
    // A rule names an account, its side of the posting, the column, and a condition. The minus in
    // -5 turns the sign, so 7 is shown as -7. The first rule's condition is tried on each posting:
    // 100 passes and 20 does not, although their sum would.
    put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f1103"), TextColumn(u"u1103")},
        {"110960211|к|4|c4>50", "110536440|к|-5|", "110960226|д|4|"});
    post({post::nd, post::adm, post::rasdd, post::rasdr, post::st, post::nk, post::adm1, post::rasdd1, post::rasdr1,
          post::st1, post::prik, post::gsum},
         {"140110131|901|11301995050000130|||110960211|||0702|211|191|100",
          "140110131|901|11301995050000130|||110960211|||0702|211|191|20",  // fails the rule's condition
          "140110131|901|11301995050000130|||110536440|||0702|440|191|7",
          "140110131|901|11301995050000130|||110960211|||0702|211||1000",  // not under 191н
          "140110131|901|11301995050000130|||110960211|||0702|211|33|1000",
          "110960226|||0113|226|140110135|902|11302995050000135|||191|50",
          "110960226|903|11303995050000130|0104|225|110960211|904|11304995050000130|0105|224|191|80"});
    const Columns shown{col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5]};
    const auto report = open("0503110gr3");
    report->calculate();
    // The last posting has accounts with rules on both sides, so it makes two lines of 80. Each
    // line takes the account and code of the side opposite the rule, and the section and КОСГУ of
    // the rule's own side. The total is 100 + 50 + 80 + 80 = 310.
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("110960211|90411304995050000130|0104|225|80|0", "110960226|90311303995050000130|0105|224|80|0",
                    "140110131|90111301995050000130|0702|211|100|0", "140110131|90111301995050000130|0702|-|0|-7",
                    "140110135|90211302995050000135|0113|226|50|0", "Итого||||310|-7"));

    set_scheme_options(u"templ10", "", "voc_adm");
    const auto without_administrators = open("0503110gr3");
    without_administrators->calculate();
    EXPECT_THAT(lines_of(details_of(*without_administrators), {col::kod}),
                ElementsAre("00011304995050000130", "00011303995050000130", "00011301995050000130",
                            "00011301995050000130", "00011302995050000135"));
}

// The administration hands equipment to the school: both report it, and their chief administrator does not.
TEST(Form110OnDemo, ConsolidationExcludesTheTransferAndAgreesWith0503121) {
    DemoContext demo;
    const auto calculated = [&](const QString& form_num, int org_id) {
        // Reports are made for month 12 and saved at once, because the later ones are calculated
        // from those saved before.
        const auto report = make_report(demo.context, demo.context.forms().at(form_num), {org_id, 12, Caller::batch});
        report->load();
        report->calculate();
        EXPECT_TRUE(report->save_click().done);
        static constexpr int takes_any_code = 6;  // a mark, and no error
        EXPECT_FALSE(report->rows().any([](ConstRow row) { return !one_of(row[col::id], 0, takes_any_code); }))
            << form_num.toStdString();
        return report->rows();
    };
    // This is the credit less the debit of the details. Subtotals are skipped, since they begin
    // with the same digits and would count the amounts twice.
    const auto balance = [](const Table& rows, QStringView account) {
        const auto is_on_account = [&](ConstRow row) {
            return !row[col::calc_mark] && row[col::chet].startsWith(account);
        };
        return rows.sum(credit, is_on_account) - rows.sum(debit, is_on_account);
    };
    for (const int org_id : {1, 2, 3, 4}) {
        calculated("130404000", org_id);
        const Table certificate = calculated("0503110gr", org_id);
        EXPECT_EQ(balance(certificate, u"130404"), Decimal(org_id == 1 ? -120000 : org_id == 2 ? 120000 : 0));
        EXPECT_EQ(balance(certificate, u"1401"), calculated("0503121", org_id).sum(c[4], equals(col::str_num, 300)));
    }
    // After the consolidation both lines of the transfer are empty, each with a correction of
    // -120000 on its own side.
    const Table transfers = calculated("0503110gr", 5).filter([](ConstRow row) {
        return row[col::chet] == u"130404310" && !row[col::kod].isEmpty();
    });
    EXPECT_THAT(lines_of(transfers, {debit, credit, ckorbd, ckorbk}), ElementsAre("0|0|-120000|0", "0|0|0|-120000"));
}

// The district's budget certificate leaves out only what its own participants settled with each other (element 05,
// within the district's ОКТМО): of the transfers, 300 inside the district. The 20 and 4000 paid to the settlements'
// budgets (10, 13) stay the district's expenses, as the 1 paid to the region (02) does. The 50 that the financial body
// declares it paid inside its own chapter, 992, its chapter's consolidation has already left out: it stays too.
TEST(Form110OnDemo, ABudgetLeavesOutOnlyWhatItsParticipantsSettled) {
    namespace settled = settlement_col;
    DemoContext demo(demo::Role::financial_body);
    const std::string whose = std::to_string(demo::financial_body.id) + "|12|", transfer = "99201040000000000540";
    demo.put(u"kfo_110", {col::org_id, col::month_n, col::rasds, col::rasdel, col::chet, col::kod, debit, credit},
             {whose + "1|2|140120251|" + transfer + "|100000|0"});
    // The cells after the common prefix are element, ОКТМО, kod_ppp, debit and credit. So
    // "05|98601000|901|300|0" is the one settlement to be left out, 300 paid within 98601000.
    const Columns settlement{col::org_id,     col::month_n,     col::rasdel,     col::kod,
                             settled::f_chet, col::chet,        settled::korrch, settled::vidb,
                             settled::okato,  settled::kod_ppp, settled::debit,  settled::credit};
    const std::string paid = whose + "2|" + transfer + "|140120251|140120251|130251730|";
    demo.put(u"m_125", settlement,
             {paid + "02|98000000||1|0", paid + "10|98601410||20|0", paid + "05|98601000|901|300|0",
              paid + "13|98601101||4000|0", paid + "05|98601000|992|50|0"});
    // This scheme maps the transfers out of the certificate (the demo's leaves them in).
    demo.folder().transact([](Transaction& change) {
        change.update(u"templ25", {.where = equals(col::chet, u"140120251"_s)},
                      [](Row line) { line.set(ColumnName(u"z_110fo"), u"-140120251"_s); });
    });

    const auto report =
        make_report(demo.context, demo.context.forms().at(u"0503110"_s), {demo::budget_id, 12, Caller::batch});
    report->load();
    report->calculate();
    const Table transfers =
        report->rows().filter([](ConstRow row) { return !row[col::calc_mark] && row[col::chet] == u"140120251"; });
    // Had the other settlements been excluded as well, the amount would be lower by 1, 20, 4000 or
    // 50. The distinct sums show which one came in.
    EXPECT_EQ(transfers.sum(debit), Decimal(100000 - 300));
    EXPECT_EQ(transfers.sum(ckorbd), Decimal(-300));
}

// Codes that differ only after the characters that the scheme keeps are offered as the report shows them, one of each;
// an account with group codes of its own has them where the classifier does.
TEST_F(Form110, IncomeCodesAreOfferedInTheOrderOfTheirCutCodes) {
    // The prefix is the 000 of the administrator and the ten characters that are kept. After the
    // cut, the first and third codes are one, and it has the name of the first, Штрафы.
    set_option(u"templ10", ColumnName(u"kol_zn"), 10, equals(col::rasdel, int(incomes)));
    const std::string fines = "0001139999905";
    folder().transact([&](Transaction& change) {
        change.append(u"dohod", rows_of(folder().structure(u"dohod"), {col::kod, col::k_name},
                                        {fines + "0000140|Штрафы", fines + "1000130|Услуги", fines + "2000140|Пени"}));
    });
    store(u"kgr_110", school, balances, {"1|1|140110174||0|0", "1|1|140110172||0|0"});
    const auto offered = [&](const QString& account) {
        const auto report = open("0503110gr");
        dialogs.will_pick(std::nullopt);
        report->add_codes(report->rows().find(equals(col::chet, account))->index(), col::kod);
        Table codes = *dialogs.pick_requests.back().rows;
        return lines_of(
            codes.filter([&](ConstRow code) { return code[col::kod].startsWith(QString::fromStdString(fines)); }),
            {col::kod, col::k_name});
    };
    // On 140110174 the cut codes are sorted, so the ending 130 comes before 140. On 140110172 they
    // stay in the classifier's order, in which 140 comes first.
    EXPECT_THAT(offered("140110174"), ElementsAre(fines + "0000130|Услуги", fines + "0000140|Штрафы"));
    EXPECT_THAT(offered("140110172"), ElementsAre(fines + "0000140|Штрафы", fines + "0000130|Услуги"));
}

// A month without postings of the funds in temporary disposal leaves nothing of an earlier calculation or save.
TEST_F(Form110, SecondSectionOfAMonthWithoutPostingsIsEmpty) {
    become_budget(OrganisationType::financial_body);
    context.settings.qmembud.inn_bud = "7700000001";
    store(u"kfo_110", school, balances, {"2|0|340210510||0|8"});
    // The posting is of February, while the report is of March, so the calculation finds none of
    // its month. The file is written here because post() would stamp it with March.
    Table postings = rows_of(Table(posting_fields()), {post::nd, post::nk, post::gsum}, {"320211510|340210510|500"});
    postings.fill(col::inn, u"7700000001"_s);
    postings.fill(post::mes, u"02"_s);
    write_dbf(turnover_file(context.workplace.dfoxusf, "7700000001"), postings);

    const auto report = open("0503110fo2");
    // The saved 8 has to be there before the calculation; otherwise the empty result below would
    // prove nothing.
    ASSERT_FALSE(filled(details_of(*report)).empty());
    report->calculate();
    EXPECT_THAT(filled(report->rows()).size(), 0U);
}

// An account kept without codes by the scheme keeps no КОСГУ in a code that a line brings to it.
TEST_F(Form110, SecondSectionEndsTheCodeOfAnUncodedAccountInZeros) {
    become_budget(OrganisationType::financial_body);
    // The line is of part 0, so the ending 130 of its code becomes 000. The rest of the code, with
    // its administrator, and the amount stay.
    store(u"kfo_110", school, balances, {"2|0|340210510|90111301995050000130|0|8"});
    EXPECT_THAT(lines_of(filled(details_of(*open("0503110fo2"))), {col::chet, col::kod, credit}),
                ElementsAre("340210510|90111301995050000000|8"));
}

// A part of the section keeps its КОСГУ: a code cut to 17 characters takes the account's, a whole one keeps its own.
// Two codes that the cut makes one are one line, netted as one.
TEST_F(Form110, SecondSectionCutsItsCodesBeforeItNetsThem) {
    become_budget(OrganisationType::financial_body);
    const RowTest line = equals(col::str_num, 230);
    set_option(u"templ10", col::rasdel, 1, line);
    set_option(u"templ10", col::chet, u"340210000"_s, line);
    set_option(u"templ10", by_kosgu, true, line);
    set_option(u"templ10", scheme_col::kol_zn, 14, line);
    const Columns shown{col::chet, col::kod, debit, credit, c[4], c[5], c[6], c[7]};
    // The first code has 17 characters and gets 131 from its account; the second is whole and
    // keeps 130. So they stay two lines of 5 and 7.
    store(u"kfo_110", school, balances,
          {"2|1|340210131|90111301995050000|0|5", "2|1|340210131|90111301995050000130|0|7"});
    EXPECT_THAT(
        lines_of(filled(details_of(*open("0503110fo2"))), shown),
        ElementsAre("340210131|90111301995050000130|0|7|7|0|0|7", "340210131|90111301995050000131|0|5|5|0|0|5"));

    set_option(u"templ10", scheme_col::kol_zn, 10, line);
    // Cut to ten characters, both codes become 90111301995050000130. The two sides then meet on
    // one line, 100 - 30 = 70, where netting before the cut would leave a line of 100 and a line
    // of 30.
    store(u"kfo_110", school, balances,
          {"2|1|340210131|90111301995050000130|100|0", "2|1|340210131|90111301995051111130|0|30"});
    EXPECT_THAT(lines_of(filled(details_of(*open("0503110fo2"))), shown),
                ElementsAre("340210131|90111301995050000130|70|0|0|70|70|0"));
}

// A budget, whose code is short, reads no table of accounts without codes; a row without its code is of part 0 there.
TEST_F(Form110, SecondSectionOfABudgetReadsThreeTablesOfKrista) {
    become_budget(OrganisationType::financial_body);
    const auto report = open("05031102", chief);
    const auto imported = [&](const QString& name) { return from_krista(*report, section2_page_of_krista(name)); };
    const Columns shown{col::rasdel, col::chet, col::kod, debit, col::rasds};
    // The same row is of part 3 under qf110it3 and of part 1 under qf110it1. Section 2 is set on
    // both rows, and the row without a code is of part 0 in either table.
    EXPECT_THAT(lines_of(imported("qf110it3"), shown),
                ElementsAre("3|340210131|04811301995050000131|1|2", "0|340210510||2|2"));
    EXPECT_THAT(lines_of(imported("qf110it1"), shown),
                ElementsAre("1|340210131|04811301995050000131|1|2", "0|340210510||2|2"));
    EXPECT_TRUE(imported("qf110it4").empty());
}

}  // namespace
}  // namespace zelmina::f110
