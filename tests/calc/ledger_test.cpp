/*
 * Checks the way of accounting documents into a ledger and on into reports, with DBF files as the
 * link between the steps. vedom reads the documents of an accounting folder, finds their
 * organisations and writes vedom1.dbf into the reporting folder, where raschet takes its expenses
 * from a file of that name. ctabmo and vipis work from vedom2.dbf in the temporary folder, which
 * the tests write themselves. Files and tables must be in place before a call; a refusal shows as
 * an empty or false result, at times with a message in dialogs.
 */
#include "calc/derived/ledger.h"

#include "app/organisations.h"
#include "calc/derived/ledger_statement.h"

#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/memory_files.h"

namespace zelmina {
namespace {

Field text(const char16_t* name, int width) {
    return text_field(TextColumn(name), width);
}

Field amount(const char16_t* name) {
    return amount_field(AmountColumn(name));
}

const AmountColumn gsum{u"gsum"}, gsum1{u"gsum1"}, sumst{u"sumst"};
const TextColumn nd{u"nd"};

// March is the report month: raschet leaves out the row of 1 April and writes 3 into month_n.
struct Ledger : testing::Test, StarterContext {
    Ledger() { context.settings.qmembase.month_bas = 3; }
};

TEST_F(Ledger, TheOrganisationsSidesUpToTheReportMonthGiveItsExpensesDebitLessCredit) {
    // A line of 100 on its first side and one of 30 on its second, with the same codes; April, another kind of
    // support and another INN do not count.
    write_dbf(resolve_path(folder().path(), "vedom1.dbf"),
              table_of({text(u"inn", 12), text(u"plat_mark", 3), date_field(DateColumn{u"dv"}), text(u"nd", 10),
                        text(u"nk", 10), text(u"rk", 3), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3),
                        text(u"pvid", 2), text(u"st", 6), amount(u"sumst"), amount(u"sumst1")},
                       {"7700000001|БД|2026-03-02|40201|30223|902|0702|4219900|244||226|100|0",
                        "7700000001|БД|2026-03-05|40201|30223|902|0702|4219900|244||226|0|30",
                        "7700000001|БД|2026-04-01|40201|30223|902|0702|4219900|244||226|1000|0",
                        "7700000001|ПДД|2026-03-02|40201|30223|902|0702|4219900|244||226|500|0",
                        "7700000002|БД|2026-03-02|40201|30223|902|0702|4219900|244||226|700|0"}));
    // With T the sides keep the administrator 902, with F the same rows come out under 000. The
    // option is read again on each call, so changing the table in between is enough.
    put(u"templ27", {FlagColumn{u"voc_adm"}}, {"T"});
    // The blanks around БД must not keep it from matching the ledger's БД. The 1 is not looked up
    // in the file, which has no org_id here, but is put on the expenses.
    const auto grouped = raschet(context, u"kras_127", 1, "7700000001", " БД ");
    ASSERT_TRUE(grouped && grouped->expenses);
    // Two ledger rows with equal codes make one, 100 from the first and 30 from the second; the
    // expenses then net them to 100 - 30 = 70.
    EXPECT_THAT(lines_of(grouped->sides, {col::ved, gsum, gsum1}), ElementsAre("902|100|30"));
    EXPECT_THAT(lines_of(*grouped->expenses, {col::org_id, col::month_n, col::rasd, col::eco_st, gsum}),
                ElementsAre("1|3|0702|226|70"));

    // Without the administrators' option, all are "000".
    put(u"templ27", {FlagColumn{u"voc_adm"}}, {"F"});
    EXPECT_THAT(lines_of(*raschet(context, u"kras_127", 1, "7700000001", "БД")->expenses, {col::ved, gsum}),
                ElementsAre("000|70"));
    EXPECT_FALSE(raschet(context, u"kras_127", 1, "", "БД"));
    EXPECT_EQ(dialogs.messages.back(), "Возврат: Не выбрана организация!");
}

TEST_F(Ledger, AnExtractTakesTheTargetCodesAndAShortInnTheTotalsOfItsLongOnes) {
    // ctabmo returns kod without its blanks: 000 0702 4219900 becomes 00007024219900. The row for
    // 0801 has an empty kod, so the 900 booked on that key stays out of the totals.
    write_dbf(resolve_path(folder().path(), "ctab.dbf"),
              table_of({text(u"nd", 10), text(u"rasd", 4), text(u"cst", 10), text(u"cstv", 3), text(u"kod", 20),
                        text(u"vo", 2)},
                       {"40201|0702|4219900|244|000 0702 4219900|2", "40201|0801|0800000|244||2"}));
    // Two INNs of eight under 7701; the second line's debit has no code, its credit is on the first line's key.
    write_dbf(resolve_path(context.TmpDir(), "vedom2.dbf"),
              table_of({text(u"nd", 10), text(u"nk", 10), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3),
                        text(u"inn", 12), amount(u"sumst"), amount(u"sumst1")},
                       {"40201|30223|0702|4219900|244|77010001|100|0", "30223|40201|0702|4219900|244|77010002|0|15",
                        "40201|30223|0801|0800000|244|77010002|900|0"}));
    // 7701 is taken as the beginning of an INN, so both organisations count: the 100 of 77010001
    // less the 15 that 77010002 has on the credit of the same account makes 85.
    EXPECT_THAT(lines_of(*ctabmo(context, 9, "7701"), {col::org_id, nd, col::kod, col::rasdel, sumst}),
                ElementsAre("9|40201|00007024219900|2|85"));
    EXPECT_THAT(lines_of(*ctabmo(context, 9, "77010001"), {col::kod, sumst}), ElementsAre("00007024219900|100"));
    // A blank INN gives no table, rather than passing for a beginning that every INN shares.
    EXPECT_FALSE(ctabmo(context, 9, " "));
}

TEST_F(Ledger, TheLedgerHasARowForEachCodedSideAndTheUnknownGoToOthersOnce) {
    const QString accounting = make_folder(files.path() + "/accounting");
    write_file(resolve_path(context.WorkDir(), "ZeMem.mem"), memory_file({{"MEMMONTH", u"3"_s}}));
    // vedom is given only the context, so it learns of the accounting folder through
    // MEMBASEVEMOOT; this file has to be written before the call.
    write_file(resolve_path(folder().path(), "basemem.mem"), memory_file({{"MEMBASEVEMOOT", accounting}}));
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД"});
    put(u"org_vbd", {col::plat_mark, TextColumn{u"vbd"}, TextColumn{u"vbdi"}}, {"БД|1|1", "ПДД|2|2"});
    // nrs and nomb lead from a document to its organisation: 001|1 to an INN that org knows, 002|1
    // to one it lacks, whose 40 therefore ends under "Прочие".
    write_dbf(accounting + "/bsporg1.dbf", table_of({text(u"nrs", 3), text(u"nomb", 1), text(u"korg", 20),
                                                     text(u"krn", 12), text(u"inn", 12), text(u"inn1", 12)},
                                                    {"001|1|Школа||7700000001|", "002|1|Чужая||7799999999|"}));
    // The first document fills both groups of codes, st 226 and st1 225, with one amount. It gives
    // two ledger rows, the 100 standing in sumst for the first group and in sumst1 for the second.
    // The document of 002 leaves the second group empty and gives a single row.
    write_dbf(accounting + "/td01.dbf",
              table_of({text(u"nrs", 3), text(u"nomb", 1), date_field(DateColumn{u"dv"}), text(u"nd", 10),
                        text(u"nk", 10), text(u"rk", 3), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3),
                        text(u"pvid", 2), text(u"st", 6), text(u"rasdr1", 4), text(u"cst1", 10), text(u"cstv1", 3),
                        text(u"pvid1", 2), text(u"st1", 6), amount(u"sumst"), text(u"chet", 20)},
                       {"001|1|2026-03-02|140201|130223|902|0702|4219900|244||226|0702|4219900|244||225|100|",
                        "002|1|2026-03-03|140201|130223||0801|0800000|244||226||||||40|",
                        "001|1|2026-04-01|140201|130223|902|0702|4219900|244||226||||||9|"}));
    // The school's line has both sides, in the order of their КОСГУ; the unknown organisation's goes to "Прочие"; April
    // is after the month.
    ASSERT_TRUE(vedom(context));
    // A second run must change nothing: it finds the "Прочие" that the first one added to org
    // instead of adding another, and the ledger is made anew, not appended to, so it still has
    // three rows.
    ASSERT_TRUE(vedom(context));
    const Table others = folder().read(u"org").filter([](ConstRow row) { return row[col::inn].contains(u"Прочие"); });
    ASSERT_EQ(others.size(), 1u);
    const QString other_id = QString::number(int(others.front()[col::id]));
    EXPECT_THAT(lines_of(read_dbf(resolve_path(folder().path(), "vedom1.dbf")),
                         {col::inn, col::plat_mark, col::org_id, TextColumn{u"st"}, sumst, AmountColumn{u"sumst1"}}),
                ElementsAre("7700000001|БД|1|225|0|100", "7700000001|БД|1|226|100|0",
                            "Прочие||" + other_id.toStdString() + "|226|40|0"));
}

// Without its organisations the accounting folder tells no document's owner: the ledger made before stays as it was,
// rather than being made anew with every row under "Прочие".
TEST_F(Ledger, TheLedgerStaysAsItWasWhenTheAccountingFolderHasNoOrganisations) {
    const QString accounting = make_folder(files.path() + "/accounting");
    write_file(resolve_path(context.WorkDir(), "ZeMem.mem"), memory_file({{"MEMMONTH", u"3"_s}}));
    write_file(resolve_path(folder().path(), "basemem.mem"), memory_file({{"MEMBASEVEMOOT", accounting}}));
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД"});
    put(u"org_vbd", {col::plat_mark, TextColumn{u"vbd"}, TextColumn{u"vbdi"}}, {"БД|1|1"});
    // This document would give the school a row of 100 if its owner were known; without
    // bsporg1.dbf nothing ties 001|1 to an INN.
    write_dbf(accounting + "/td01.dbf",
              table_of({text(u"nrs", 3), text(u"nomb", 1), date_field(DateColumn{u"dv"}), text(u"nd", 10),
                        text(u"nk", 10), text(u"rk", 3), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3),
                        text(u"pvid", 2), text(u"st", 6), amount(u"sumst"), text(u"chet", 20)},
                       {"001|1|2026-03-02|140201|130223|902|0702|4219900|244||226|100|"}));
    const QString ledger = resolve_path(folder().path(), "vedom1.dbf");
    // No document has the amount 55, so a ledger made anew could not pass for the old one.
    write_dbf(ledger, table_of({text(u"inn", 12), integer_field(col::org_id), amount(u"sumst")}, {"7700000001|1|55"}));

    EXPECT_FALSE(vedom(context));
    EXPECT_THAT(lines_of(read_dbf(ledger), {col::inn, col::org_id, sumst}), ElementsAre("7700000001|1|55"));
    // The refusal must leave org alone too: a run that makes no ledger may not add "Прочие".
    EXPECT_TRUE(folder().read(u"org").filter([](ConstRow row) { return row[col::inn].contains(u"Прочие"); }).empty());
}

// An INN with two kinds of support that both admit the debit account gives its rows to each; a kind that names another
// bank account takes none.
TEST_F(Ledger, ARowGoesToEachKindOfSupportOfItsInnThatAdmitsItsAccount) {
    const QString accounting = make_folder(files.path() + "/accounting");
    write_file(resolve_path(context.WorkDir(), "ZeMem.mem"), memory_file({{"MEMMONTH", u"3"_s}}));
    write_file(resolve_path(folder().path(), "basemem.mem"), memory_file({{"MEMBASEVEMOOT", accounting}}));
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000001|ПДД", "3|7700000001|ВБ"});
    // The debit account 140201 begins with 1. ПДД takes the row although its vbd is 2, since its
    // vbdi is 1. ВБ has that vbdi as well, but its v_bch names a bank account and the document's
    // chet is empty.
    put(u"org_vbd", {col::plat_mark, TextColumn{u"vbd"}, TextColumn{u"vbdi"}, TextColumn{u"v_bch"}},
        {"БД|1|1|", "ПДД|2|1|", "ВБ|3|1|40701810000000000001"});
    write_dbf(accounting + "/bsporg1.dbf", table_of({text(u"nrs", 3), text(u"nomb", 1), text(u"korg", 20),
                                                     text(u"krn", 12), text(u"inn", 12), text(u"inn1", 12)},
                                                    {"001|1|Школа||7700000001|"}));
    write_dbf(accounting + "/td01.dbf",
              table_of({text(u"nrs", 3), text(u"nomb", 1), date_field(DateColumn{u"dv"}), text(u"nd", 10),
                        text(u"nk", 10), text(u"rk", 3), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3),
                        text(u"pvid", 2), text(u"st", 6), amount(u"sumst"), text(u"chet", 20)},
                       {"001|1|2026-03-02|140201|130223|902|0702|4219900|244||226|100|"}));
    ASSERT_TRUE(vedom(context));
    // Each admitted kind gets the whole 100, which is not shared out between them; their order is
    // left open.
    EXPECT_THAT(lines_of(read_dbf(resolve_path(folder().path(), "vedom1.dbf")), {col::plat_mark, col::org_id, sumst}),
                testing::UnorderedElementsAre("БД|1|100", "ПДД|2|100"));
}

// The school's documents in the station's extract: January's debit, March's credit, a line of March with one account
// whose codes are the fillers, one whose codes are cut short by "*"; April's and another organisation's stay out.
struct Statement : Ledger {
    // The rows are stored out of date order, nd0 running 1, 4, 3, 2, and vipis has to sort them by
    // dv.
    Statement() {
        write_dbf(resolve_path(context.TmpDir(), "vedom2.dbf"),
                  table_of({integer_field(col::org_id), date_field(DateColumn{u"dv"}), text(u"nd", 10), text(u"nk", 10),
                            text(u"rk", 3), text(u"rasdr", 4), text(u"cst", 10), text(u"cstv", 3), text(u"pvid", 2),
                            text(u"st", 6), amount(u"sumst"), amount(u"sumst1"), text(u"nd0", 20),
                            date_field(DateColumn{u"dd0"}), text(u"pri", 10), text(u"chet", 20), text(u"nbank", 10),
                            text(u"korg", 40)},
                           {"5|2026-01-15|40201|30223|902|0702|4219900|244|01|226|1000|0|1|2026-01-14||||Школа",
                            "5|2026-03-20|40201|30223|902|07**|42199*****|24*|02|22*|300|0|4|2026-03-19||||Школа",
                            "5|2026-03-11|40201||902|9999|9999999999|999||999|0.01|0|3|2026-03-10||||Школа",
                            "5|2026-03-02|30223|40201|902|0702|4219900|244||226|0|1250|2|2026-03-01||||Школа",
                            "5|2026-04-01|40201|30223|902|0702|4219900|244||226|7|0|5|2026-04-01||||Школа",
                            "6|2026-03-05|40201|30223|902|0702|4219900|244||226|9|0|6|2026-03-05||||Чужая"}));
    }

    // The id 5 picks the rows of the extract, while the name goes into the title, where its
    // closing blank must be gone.
    std::optional<AccountStatement> of(QDate first, QDate last) {
        Organisation school;
        school.id = 5;
        school.org_name = "Школа №1 ";
        return vipis(context, {school}, first, last);
    }
};

TEST_F(Statement, ThePeriodAndTheYearAreTotalledAndTheYearsBalanceFollows) {
    const Columns shown{TextColumn{u"dv"}, TextColumn{u"korg"}, sumst, AmountColumn{u"sumst1"}};
    // Up to 31 March the year's debit is 1000 + 0.01 + 300 = 1300.01, January counting even where
    // its line is not printed; less the credit of 1250 this leaves 50.01. The year ends with the
    // last day asked for: up to 11 March the debit is 1000.01, and 1250 - 1000.01 = 249.99 stands
    // on the credit side.
    const struct {
        QDate first, last;
        std::vector<std::string> lines;
    } cases[] = {
        // Only the lines with both accounts count in the month's total; the year's counts them all.
        {{2026, 3, 1},
         {2026, 3, 31},
         {"02/03/2026|Школа|0|1250", "11/03/2026|Школа|0.01|0", "20/03/2026|Школа|300|0",
          "ЗА МЕСЯЦ|ИТОГО ЗА МЕСЯЦ|300|1250", "С НАЧ.ГОДА|ИТОГО С НАЧ. ГОДА|1300.01|1250",
          "САЛЬДО|САЛЬДО С НАЧ. ГОДА|50.01|0"}},
        {{2026, 2, 15},
         {2026, 3, 31},
         {"02/03/2026|Школа|0|1250", "11/03/2026|Школа|0.01|0", "20/03/2026|Школа|300|0",
          "ЗА ПЕРИОД|ИТОГО ЗА ПЕРИОД|300|1250", "С НАЧ.ГОДА|ИТОГО С НАЧ. ГОДА|1300.01|1250",
          "САЛЬДО|САЛЬДО С НАЧ. ГОДА|50.01|0"}},
        // From the first of January the period is the year: no total of its own.
        {{2026, 1, 1},
         {2026, 3, 31},
         {"15/01/2026|Школа|1000|0", "02/03/2026|Школа|0|1250", "11/03/2026|Школа|0.01|0", "20/03/2026|Школа|300|0",
          "С НАЧ.ГОДА|ИТОГО С НАЧ. ГОДА|1300.01|1250", "САЛЬДО|САЛЬДО С НАЧ. ГОДА|50.01|0"}},
        // The credit is the larger: the balance stands on the credit side.
        {{2026, 3, 1},
         {2026, 3, 2},
         {"02/03/2026|Школа|0|1250", "ЗА МЕСЯЦ|ИТОГО ЗА МЕСЯЦ|0|1250", "С НАЧ.ГОДА|ИТОГО С НАЧ. ГОДА|1000|1250",
          "САЛЬДО|САЛЬДО С НАЧ. ГОДА|0|250"}},
        // A period whose lines have one account each has no total, and the kopeck still counts in the year's.
        {{2026, 3, 11},
         {2026, 3, 11},
         {"11/03/2026|Школа|0.01|0", "С НАЧ.ГОДА|ИТОГО С НАЧ. ГОДА|1000.01|1250",
          "САЛЬДО|САЛЬДО С НАЧ. ГОДА|0|249.99"}},
    };
    for (const auto& each : cases) {
        const auto statement = of(each.first, each.last);
        ASSERT_TRUE(statement);
        EXPECT_THAT(lines_of(statement->rows, shown), testing::ElementsAreArray(each.lines))
            << each.first.toString().toStdString();
    }
    EXPECT_EQ(of({2026, 3, 1}, {2026, 3, 31})->title,
              "Выписка из лицевого счета. Школа №1. С 01/03/2026 по 31/03/2026");
}

TEST_F(Statement, FillersAreNotPrintedAndTheKindTakesItsExtensionWhereTheSchemeKeepsIt) {
    const Columns codes{TextColumn{u"nd0"},  TextColumn{u"dd0"}, TextColumn{u"rasdr"}, col::cst,
                        TextColumn{u"cstv"}, TextColumn{u"st"},  col::calc_mark};
    // Codes of nines only are printed empty. 07**, 42199***** and 24* each lose one closing star,
    // while 22* in st stays whole. The three closing lines have no codes, and their calc_mark is F
    // like that of the documents.
    EXPECT_THAT(
        lines_of(of({2026, 3, 11}, {2026, 3, 20})->rows, codes),
        ElementsAre("3|10/03/2026|||||F", "4|19/03/2026|07*|42199****|24|22*|F", "||||||F", "||||||F", "||||||F"));

    // A later row of the scheme may keep it; the kind is padded to its column before the extension.
    put(u"templ27", {FlagColumn{u"voc_pvid"}}, {"F", "T"});
    // 244 with the extension 01 gives 24401. 24* first loses its star, is then padded to the three
    // places of cstv and takes 02, hence the blank in "24 02". An empty pvid adds nothing, and a
    // filler stays empty.
    EXPECT_THAT(lines_of(of({2026, 1, 1}, {2026, 3, 20})->rows, {TextColumn{u"cstv"}}),
                ElementsAre("24401", "244", "", "24 02", "", ""));
}

TEST_F(Statement, IsMadeForExactlyOneOrganisationFromTheExtract) {
    Organisation one, other;
    EXPECT_FALSE(vipis(context, {}, {2026, 3, 1}, {2026, 3, 31}));
    EXPECT_FALSE(vipis(context, {one, other}, {2026, 3, 1}, {2026, 3, 31}));
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: Не выбрана организация!", "Возврат: Не выбрана организация!"));

    // The fixture has already written the extract, so it is removed here to reach the refusal for
    // a missing file, which has a message of its own.
    QFile::remove(resolve_path(context.TmpDir(), "vedom2.dbf"));
    EXPECT_FALSE(of({2026, 3, 1}, {2026, 3, 31}));
    EXPECT_EQ(dialogs.messages.back(), "Возврат: Нет файла с оперативными документами");
}

}  // namespace
}  // namespace zelmina
