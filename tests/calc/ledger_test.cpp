#include "calc/derived/ledger.h"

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
    put(u"templ27", {FlagColumn{u"voc_adm"}}, {"T"});
    const auto grouped = raschet(context, u"kras_127", 1, "7700000001", " БД ");
    ASSERT_TRUE(grouped && grouped->expenses);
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
    EXPECT_THAT(lines_of(*ctabmo(context, 9, "7701"), {col::org_id, nd, col::kod, col::rasdel, sumst}),
                ElementsAre("9|40201|00007024219900|2|85"));
    EXPECT_THAT(lines_of(*ctabmo(context, 9, "77010001"), {col::kod, sumst}), ElementsAre("00007024219900|100"));
    EXPECT_FALSE(ctabmo(context, 9, " "));
}

TEST_F(Ledger, TheLedgerHasARowForEachCodedSideAndTheUnknownGoToOthersOnce) {
    const QString accounting = make_folder(files.path() + "/accounting");
    write_file(resolve_path(context.WorkDir(), "ZeMem.mem"), memory_file({{"MEMMONTH", u"3"_s}}));
    write_file(resolve_path(folder().path(), "basemem.mem"), memory_file({{"MEMBASEVEMOOT", accounting}}));
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД"});
    put(u"org_vbd", {col::plat_mark, TextColumn{u"vbd"}, TextColumn{u"vbdi"}}, {"БД|1|1", "ПДД|2|2"});
    write_dbf(accounting + "/bsporg1.dbf", table_of({text(u"nrs", 3), text(u"nomb", 1), text(u"korg", 20),
                                                     text(u"krn", 12), text(u"inn", 12), text(u"inn1", 12)},
                                                    {"001|1|Школа||7700000001|", "002|1|Чужая||7799999999|"}));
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
    ASSERT_TRUE(vedom(context));
    const Table others = folder().read(u"org").filter([](ConstRow row) { return row[col::inn].contains(u"Прочие"); });
    ASSERT_EQ(others.size(), 1u);
    const QString other_id = QString::number(int(others.front()[col::id]));
    EXPECT_THAT(lines_of(read_dbf(resolve_path(folder().path(), "vedom1.dbf")),
                         {col::inn, col::plat_mark, col::org_id, TextColumn{u"st"}, sumst, AmountColumn{u"sumst1"}}),
                ElementsAre("7700000001|БД|1|225|0|100", "7700000001|БД|1|226|100|0",
                            "Прочие||" + other_id.toStdString() + "|226|40|0"));
}

// An INN with two kinds of support that both admit the debit account gives its rows to each; a kind that names another
// bank account takes none.
TEST_F(Ledger, ARowGoesToEachKindOfSupportOfItsInnThatAdmitsItsAccount) {
    const QString accounting = make_folder(files.path() + "/accounting");
    write_file(resolve_path(context.WorkDir(), "ZeMem.mem"), memory_file({{"MEMMONTH", u"3"_s}}));
    write_file(resolve_path(folder().path(), "basemem.mem"), memory_file({{"MEMBASEVEMOOT", accounting}}));
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000001|ПДД", "3|7700000001|ВБ"});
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
    EXPECT_THAT(lines_of(read_dbf(resolve_path(folder().path(), "vedom1.dbf")), {col::plat_mark, col::org_id, sumst}),
                testing::UnorderedElementsAre("БД|1|100", "ПДД|2|100"));
}

}  // namespace
}  // namespace zelmina
