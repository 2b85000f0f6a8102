// The reference checks that lay out one organisation's postings by the rules of a form.

#include <QFileInfo>

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/filler_fixture.h"
#include "control/references/balance_grouping.h"
#include "control/references/obligation_decoding.h"
#include "delivery/demo/municipality.h"
#include "support/december.h"

namespace zelmina {
namespace {

using namespace reference_col;
using namespace post;

class FromTurnovers : public FromPostings {
protected:
    Organisation school_() const { return Organisations(folder()).at(school); }
    const Columns sides{nd, nk, gsum, n_org, n_org_d, n_org_k, prik};
    static constexpr int march = 3;  // the month of the fixture's file, and its report month
};

// Cash (201 11) opens with 100 and pays a payable (302 05) that opens with 70, and an advance (206 31) in two
// postings that the file tells apart by their common counterparty.
class BalanceByAccounts : public FromTurnovers {
protected:
    BalanceByAccounts() {
        // An advance counts only above 50: its two postings are weighed together.
        put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f130"), TextColumn(u"u130")},
            {"0201|д|1|", "0201|к|-1|", "0302|д|-1|", "0302|к|1|", "0206|д|1|gsum > 50", "0401|к|1|"});
        // 302 is listed whole and by its sub-account, and counts once.
        put(u"templ30", {col::str_num, TextColumn(u"chet1")},
            {"200|020100000д", "210|020600000д", "400|030200000к", "410|030205000к", "420|030400000к"});
        write_postings(sides,
                       {"120111000||100||Банк||191", "130205000|120111000|40||Поставщик|Банк|191",
                        "|130205000|70|||Поставщик|191", "130205000|120111000|999||Поставщик|Банк|33",
                        "120631000|120111000|30|А|Подрядчик|Банк|191", "120631000|120111000|30|Б|Подрядчик|Банк|191"});
    }
    const Columns shown{scheme_line, synthetic_account, col::kod,  n_org,     nd,
                        nk,          col::c[3],         col::c[4], col::c[5], col::c[6]};
};

TEST_F(BalanceByAccounts, EachAccountHasItsBalancesTurnoversAndTotalsAndTheLinesGatherThem) {
    EXPECT_EQ(lines_of(balance_by_accounts(context, school_(), u"БД"_s, march), shown),
              (Lines{"0|120111000||Банк|||100|0|0|0",
                     "0|120111000||Банк|120631000|120111000|0|0|60|0",
                     "0|120111000||Банк|130205000|120111000|0|0|40|0",
                     "0|120111000|ИТОГО по счету||||100|0|100|0",
                     "0|120111000|ИТОГО АКТИВ||||100|0|100|0",
                     "0|120100000|ВСЕГО по счету||||100|0|100|0",
                     "0|120100000|ВСЕГО АКТИВ||||100|0|100|0",
                     "0|120631000||Подрядчик|||0|0|0|60",
                     "0|120631000||Подрядчик|120631000|120111000|0|60|0|0",
                     "0|120631000|ИТОГО по счету||||0|60|0|60",
                     "0|120631000|ИТОГО АКТИВ||||0|60|0|60",
                     "0|120600000|ВСЕГО по счету||||0|60|0|60",
                     "0|120600000|ВСЕГО АКТИВ||||0|60|0|60",
                     "0|130205000||Поставщик|||70|0|0|30",
                     "0|130205000||Поставщик|130205000|120111000|0|0|40|0",
                     "0|130205000|ИТОГО по счету||||70|0|40|30",
                     "0|130205000|ИТОГО ПАССИВ||||70|0|40|30",
                     "0|130200000|ВСЕГО по счету||||70|0|40|30",
                     "0|130200000|ВСЕГО ПАССИВ||||70|0|40|30",
                     "0||АКТИВ||||0|0|0|0",
                     "200|020100000д|||||100|0|0|0",
                     "210|020600000д|||||0|0|0|60",
                     "0||ПАССИВ||||0|0|0|0",
                     "400|030200000к|||||70|0|0|30",
                     "410|030205000к|||||70|0|0|30"}));
}

TEST_F(BalanceByAccounts, TheKindChoosesInstructionAndAccountsAndAConditionWeighsTheWholeRow) {
    const auto closing_of = [&](const QString& kind) {
        return lines_of(balance_by_accounts(context, school_(), kind, march).filter([](ConstRow row) {
            return row[col::kod].contains(u"ИТОГО по счету");
        }),
                        {synthetic_account, col::c[6]});
    };
    // Only one of the advance's postings: 30 is not above 50.
    write_postings(sides, {"120111000||100||Банк||191", "120631000|120111000|30|А|Подрядчик|Банк|191"});
    EXPECT_EQ(closing_of(u"БД"_s), (Lines{"120111000|70"}));
    // Beside the budget's own books, an opening balance without a counterparty is theirs.
    write_postings(sides, {"120111000||100||Банк||191", "120111000||5|Банк|Банк||191"});
    EXPECT_EQ(closing_of(u"БД"_s), (Lines{"120111000|105"}));
    context.settings.qmembud.kodb_bud = u"0001"_s;
    write_postings(sides, {}, u"0001"_s);
    EXPECT_EQ(closing_of(u"БД"_s), (Lines{"120111000|5"}));
    context.settings.qmembud.kodb_bud.clear();
    // Other purposes take their own accounts (5) and those of capital investments (6), and the other instruction.
    write_postings(sides, {"520111000||100||Банк||33", "620111000||5||Банк||33", "420111000||7||Банк||33",
                           "520111000||1000||Банк||191"});
    EXPECT_EQ(closing_of(u"СИЦ"_s), (Lines{"520111000|100", "620111000|5"}));
    EXPECT_EQ(closing_of(u"ГМЗ"_s), (Lines{"420111000|7"}));
    EXPECT_THAT(
        [&] { balance_by_accounts(context, school_(), u"все"_s, march); },
        testing::ThrowsMessage<Error>(testing::StrEq("Для выбранного вида деятельности расчет не предусмотрен")));
    put(u"templ30", {col::str_num, TextColumn(u"chet1")}, {"200|"});
    EXPECT_THAT([&] { balance_by_accounts(context, school_(), u"БД"_s, march); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("В схеме ф.0503130 нет строк")));
    EXPECT_THAT([&] { balance_by_accounts(context, Organisations(folder()).at(library), u"БД"_s, march); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("Не найден файл с исходными данными ")));
}

// A month chosen in the main window for viewing lays out that month's postings, whatever month the settings report:
// the report month left at another month lays out nothing of the file.
TEST_F(BalanceByAccounts, TheMonthShownIsLaidOutWhateverTheReportMonth) {
    context.settings.qmembase.month_bas = 8;
    EXPECT_EQ(lines_of(balance_by_accounts(context, school_(), u"БД"_s, march).filter([](ConstRow row) {
                  return row[scheme_line] != 0;
              }),
                       {scheme_line, col::c[3], col::c[6]}),
              (Lines{"200|100|0", "210|0|60", "400|70|30", "410|70|30"}));
    EXPECT_EQ(lines_of(balance_by_accounts(context, school_(), u"БД"_s, 8), {scheme_line, col::c[3], col::c[6]}),
              (Lines{"0|0|0", "0|0|0"}));
}

// A balance splits by its sign: cash owed to one counterparty (-30) is a liability, a payable overpaid (-40) an asset;
// a turnover belongs to the side of its account.
TEST_F(BalanceByAccounts, EachBalanceGoesToTheSideItsSignGivesAndEachTurnoverToItsAccountsSide) {
    write_postings(sides, {"120111000||100||Банк||191", "120111000||-30||Касса||191",
                           "130205000|120111000|40||Поставщик|Банк|191"});
    EXPECT_EQ(
        lines_of(balance_by_accounts(context, school_(), u"БД"_s, march).filter([](ConstRow row) {
            return row[col::calc_mark];
        }),
                 {scheme_line, synthetic_account, col::kod, col::c[3], col::c[4], col::c[5], col::c[6]}),
        (Lines{"0|120111000|ИТОГО по счету|70|0|40|30", "0|120111000|ИТОГО АКТИВ|100|0|40|60",
               "0|120111000|ИТОГО ПАССИВ|30|0|0|30", "0|120100000|ВСЕГО по счету|70|0|40|30",
               "0|120100000|ВСЕГО АКТИВ|100|0|40|60", "0|120100000|ВСЕГО ПАССИВ|30|0|0|30",
               "0|130205000|ИТОГО по счету|0|0|40|-40", "0|130205000|ИТОГО АКТИВ|0|0|0|40",
               "0|130205000|ИТОГО ПАССИВ|0|0|40|0", "0|130200000|ВСЕГО по счету|0|0|40|-40",
               "0|130200000|ВСЕГО АКТИВ|0|0|0|40", "0|130200000|ВСЕГО ПАССИВ|0|0|40|0", "200|020100000д||100|0|0|60"}));
}

// An income receivable (205 11) opens with 100 and grows by 50 against the income of the year (401 10): the code is
// the administrator's and the income's, the receivable's turnover increases it, and the income, neither an asset nor
// a liability, has its balance and its account's total but no turnover and no part of either side.
TEST_F(BalanceByAccounts, IncomesAreCodedByTheirCodesResultsHaveNoSideAndTransfersOpenInTheBudgetsBooks) {
    put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f130"), TextColumn(u"u130")},
        {"0205|д|1|", "0205|к|-1|", "0401|к|1|", "0401|д|-1|"});
    put(u"templ30", {col::str_num, TextColumn(u"chet1")}, {"200|020500000д", "400|040100000к"});
    const QString income = u"10000000000000120"_s;
    write_postings(sides + Columns{adm, adm1, rasdd, rasdd1},
                   {"120511000||100||Плательщик||191|901||" + income.toStdString() + "|",
                    "120511000|140110000|50||Плательщик|Плательщик|191|901|901|" + income.toStdString() + "|" +
                        income.toStdString()});
    const std::string code = "901" + income.toStdString();
    EXPECT_EQ(
        lines_of(balance_by_accounts(context, school_(), u"БД"_s, march),
                 {scheme_line, synthetic_account, col::kod, n_org, nd, nk, col::c[3], col::c[4], col::c[5], col::c[6]}),
        (Lines{"0|120511000|" + code + "|Плательщик|||100|0|0|150",
               "0|120511000|" + code + "|Плательщик|120511000|140110000|0|50|0|0",
               "0|120511000|ИТОГО по счету||||100|50|0|150", "0|120511000|ИТОГО АКТИВ||||100|50|0|150",
               "0|120500000|ВСЕГО по счету||||100|50|0|150", "0|120500000|ВСЕГО АКТИВ||||100|50|0|150",
               "0|140110000|" + code + "|Плательщик|||0|0|0|50", "0|140110000|ИТОГО по счету||||0|0|0|50",
               "0|140100000|ВСЕГО по счету||||0|0|0|50", "0||АКТИВ||||0|0|0|0", "200|020500000д|||||100|0|0|150",
               "0||ПАССИВ||||0|0|0|0"}));

    // Beside the budget's own books, what the transfers' receivable opens with on the credit is theirs.
    const auto closing = [&] {
        return lines_of(balance_by_accounts(context, school_(), u"БД"_s, march).filter([](ConstRow row) {
            return row[col::kod].contains(u"ИТОГО по счету");
        }),
                        {synthetic_account, col::c[3], col::c[6]});
    };
    write_postings(sides,
                   {"120551000||500|Трансферты из области|Бюджет||191", "|120551000|40|Трансферты района||Бюджет|191"});
    EXPECT_EQ(closing(), (Lines{"120551000|460|460"}));
    context.settings.qmembud.kodb_bud = u"0001"_s;
    write_postings(sides, {}, u"0001"_s);
    EXPECT_EQ(closing(), (Lines{"120551000|500|500"}));
}

// Obligations of 0503128: 502 12 credited (column 9) and 502 13 taken back; a payable of 302 26 whose balance
// at the start was 300 and grew by 700.
class DecodedObligations : public FromTurnovers {
protected:
    DecodedObligations() {
        put(u"ndnk",
            {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f1282"), TextColumn(u"u1282"), IntColumn(u"f128"),
             TextColumn(u"u128")},
            {"050212|к|9|||", "050213|к|-9|c9k < 0||", "050211|д|4|||", "0302|к|||9|## Кредиторская"});
    }
    const Columns coded = sides + Columns{adm, adm1, rasdr, rasdr1, cst, cst1, cstv, cstv1, st, st1, mes};
    const Columns shown{nd, correspondent, col::kod, n_org, by_debit, by_credit, note};
};

TEST_F(DecodedObligations, ColumnNineTakesTheRulesFactorsAndWeighsTheMarkedDebts) {
    write_postings(
        coded, {
                   "150211000|150212000|500|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "150211000|150213000|50|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "|130226000|300|||Поставщик|191|901|901||0702||0110100590||244||226|03",
                   "110611000|130226000|700|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "150211000|150212000|999|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "140130000|150212000|999|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   // An earlier month's block, which the report month's holds already.
                   "150211000|150212000|777|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|02",
               });
    const QString code = u"901 0702 0110100590 244 226"_s;
    const Table rows = decoded_obligations(context, school_(), DecodedColumn::of_0503128, march);
    EXPECT_EQ(lines_of(rows, {nd, col::kod, n_org, by_debit, by_credit, note, col::calc_mark}),
              (Lines{"130226000|" + code.toStdString() + "|Поставщик|0|700|Кредиторская|F",
                     "1302|ВСЕГО по счету||0|700||T", "150212000|" + code.toStdString() + "|Поставщик|0|500||F",
                     "150213000|" + code.toStdString() + "|Поставщик|0|-50||F", "1502|ВСЕГО по счету||0|450||T",
                     "|ВСЕГО||0|1150||T"}));
    EXPECT_EQ(rows[2][correspondent], u"150211000");
    // A month chosen in the main window for viewing decodes its own block, whatever month the settings report.
    context.settings.qmembase.month_bas = 8;
    EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503128, 2).filter([](ConstRow row) {
                  return row[col::kod] == u"ВСЕГО";
              }),
                       {by_credit}),
              (Lines{"777"}));
}

TEST_F(DecodedObligations, AnUnsettledBalanceIsTakenByItsWholeDebt) {
    put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f128"), TextColumn(u"u128")},
        {"0302|к|9|** Не оплачено", "0302|д|9|** Не оплачено"});
    // 302 26 of X and 302 25 of Y stand unpaid; 302 26 of Y moved, so its balance is not taken although its account
    // is that of one unpaid debt and its counterparty that of another. A balance on the debit is no candidate.
    write_postings(coded,
                   {"|130226000|100|||X|191|901|901||0702||0110100590||244||226|03",
                    "130226000||30||X||191|901|901|0702||0110100590||244||226||03",
                    "|130225000|50|||Y|191|901|901||0702||0110100590||244||225|03",
                    "|130226000|70|||Y|191|901|901||0702||0110100590||244||226|03",
                    "110611000|130226000|20|||Y|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03"});
    EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503128, march).filter(is_detail),
                       {nd, n_org, by_debit, by_credit, note}),
              (Lines{"130225000|Y|0|50|Не оплачено", "130226000|X|0|100|Не оплачено"}));
}

TEST_F(DecodedObligations, OneSidedGroupsThatCancelDropOutAndAnOverpaidDebtTurnsBack) {
    put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f1282"), IntColumn(u"f128"), TextColumn(u"u128")},
        {"0302|д|9||", "0302|к|9||", "0304|д||9|## Долг", "0304|к||9|## Долг"});
    const auto posting = [](const char* debit, const char* credit, const char* amount, const char* party,
                            const char* kosgu) {
        return std::string(debit) + "|" + credit + "|" + amount + "||" + party + "|" + party +
               "|191|901|901|0702|0702|0110100590|0110100590|244|244|" + kosgu + "|" + kosgu + "|03";
    };
    // 1 000 on the debit against 1 000 on the credit leave nothing; against 900 both stay. The overpaid debt of 302
    // has its credit balance turned back and its debit balance left out. Debits of 100 and -100 that two groups keep
    // apart (their credit counterparties differ) match the credit that the debt lacks, 0, and leave nothing either.
    write_postings(coded, {posting("130226000", "", "1000", "X", "226"), posting("", "130226000", "1000", "X", "226"),
                           posting("130225000", "", "1000", "Y", "225"), posting("", "130225000", "900", "Y", "225"),
                           posting("", "130405000", "-300", "Z", "226"), posting("130405000", "", "50", "Z", "226"),
                           "130227000||100||W|A|191|901|901|0702|0702|0110100590|0110100590|244|244|227|227|03",
                           "130227000||-100||W|B|191|901|901|0702|0702|0110100590|0110100590|244|244|227|227|03"});
    EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503128, march).filter(is_detail),
                       {nd, n_org, by_debit, by_credit, note}),
              (Lines{"130225000|Y|1000|0|", "130225000|Y|0|900|", "130405000|Z|0|300|Долг"}));
}

TEST_F(DecodedObligations, OneSidedGroupsAreWeighedByTheirCutKindOfExpenseAndKosgu) {
    put(u"ndnk", {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f1282")}, {"0302|д|9", "0302|к|9"});
    const auto posting = [](const char* debit, const char* credit, const char* amount, const char* party,
                            const char* kind, const char* kosgu) {
        return std::string(debit) + "|" + credit + "|" + amount + "||" + party + "|" + party +
               "|191|901|901|0702|0702|0110100590|0110100590|" + kind + "|" + kind + "|" + kosgu + "|" + kosgu + "|03";
    };
    // The debit of X under 2261 and its credit under 2262 are one debt of КОСГУ 226, and so are those of Z under the
    // kinds 24401 and 24402: each pair cancels. Y's 1 000 against 900 of one code both stay, each a row of its own.
    write_postings(
        coded,
        {posting("130226000", "", "1000", "X", "244", "2261"), posting("", "130226000", "1000", "X", "244", "2262"),
         posting("130223000", "", "400", "Z", "24401", "223"), posting("", "130223000", "400", "Z", "24402", "223"),
         posting("130225000", "", "600", "Y", "244", "2251"), posting("130225000", "", "400", "Y", "244", "2252"),
         posting("", "130225000", "900", "Y", "244", "225")});
    EXPECT_EQ(
        lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503128, march).filter(is_detail),
                 {nd, col::kod, n_org, by_debit, by_credit}),
        (Lines{"130225000|901 0702 0110100590 244 225|Y|1000|0", "130225000|901 0702 0110100590 244 225|Y|0|900"}));
}

// Debts of 302 that share an account, a code or a counterparty with one another: 302 26 of X, 302 25 of Y and
// 302 26 of Y. Each is weighed by its own balance and turnovers, so the filled column 9 is what the decoding totals.
TEST_F(DecodedObligations, TheFilledColumnNineIsTheDecodingsTotalDebtByDebt) {
    const auto posting = [](const char* debit, const char* credit, const char* amount, const char* party,
                            const char* kosgu) {
        return std::string(debit) + "|" + credit + "|" + amount + "||" + party + "|" + party +
               "|191|901|901|0702|0702|0110100590|0110100590|244|244|" + kosgu + "|" + kosgu + "|03";
    };
    const struct {
        const char* mark;
        Lines postings;
        Decimal monetary;
    } cases[] = {
        // Unpaid: X 100 and Y on 302 25 50 stand still; Y's 70 on 302 26 was paid 20 of, so it is not taken
        // although its account and code are X's and its counterparty is that of the other unpaid debt: 150, not 220.
        {"**",
         {posting("", "130226000", "100", "X", "226"), posting("", "130225000", "50", "Y", "225"),
          posting("", "130226000", "70", "Y", "226"), posting("130226000", "120111000", "20", "Y", "226")},
         Decimal(150)},
        // Grown: X by 100 and Y on 302 25 by 50; Y on 302 26 fell by 50 (30 accrued, 80 paid) and stays out: 150, not
        // 100. A balance is never a turnover.
        {"??",
         {posting("", "130226000", "900", "X", "226"), posting("110611000", "130226000", "100", "X", "226"),
          posting("110611000", "130225000", "50", "Y", "225"), posting("110611000", "130226000", "30", "Y", "226"),
          posting("130226000", "120111000", "80", "Y", "226")},
         Decimal(150)},
        // Changed: X from 300 to 1 000 gives 700, Y of the same account and code from 200 to 0 gives -200; neither
        // settles the other: 500.
        {"##",
         {posting("", "130226000", "300", "X", "226"), posting("110611000", "130226000", "700", "X", "226"),
          posting("", "130226000", "200", "Y", "226"), posting("130226000", "120111000", "200", "Y", "226")},
         Decimal(500)},
    };
    for (const auto& [mark, postings, monetary] : cases) {
        SCOPED_TRACE(mark);
        const std::string note = std::string(mark) + " Долг";
        put(u"ndnk",
            {TextColumn(u"bch"), TextColumn(u"dk"), IntColumn(u"f1282"), TextColumn(u"u1282"), IntColumn(u"f128"),
             TextColumn(u"u128")},
            {"0302|д|||-9|" + note, "0302|к|||9|" + note});
        write_postings(coded, postings);
        EXPECT_EQ(calculate(u"kras_128"_s).rows.sum(col::c[9]), monetary);
        const Table decoded = decoded_obligations(context, school_(), DecodedColumn::of_0503128, march);
        EXPECT_EQ(decoded.sum(by_credit, [](ConstRow row) { return row[col::kod] == u"ВСЕГО"; }), monetary);
    }
}

// The school's 0503738 is that of its state assignment, whose accounts begin with 4; the file also holds those of
// its paid services (2).
TEST_F(DecodedObligations, ColumnEightTakesTheMonthsPostingsOfItsKindByTheSchemeAndTheKindsOf0503737) {
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ", "2|7700000002|БД"});
    const Columns kinds{col::plat_mark, TextColumn(u"vbd"), TextColumn(u"vbdi"), TextColumn(u"ot_form")};
    put(u"org_vbd", kinds, {"ГМЗ|4|4|0503737,0503738"});
    put(u"templ738", {col::rasdel, TextColumn(u"chet8"), IntColumn(u"dd8"), IntColumn(u"kk8"), TextColumn(u"usl8")},
        {"2|50212|0|1|SUBSTR(nk,2,5)='50212'", "3|50212|0|1|"});
    put(u"templ737", {col::rasdel, col::str_kod, col::calc_mark}, {"2|244|F", "2|200|T", "3|999|F"});
    write_postings(
        coded, {
                   "450211000|450212000|200|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "450211000|450212000|7|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|999|999|226|226|03",
                   "450211000|450212000|1|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|200|200|226|226|03",
                   "450211000|450212000|30|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|244|244|226|226|04",
                   "450211000|450212000|40|||Поставщик|191|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "150211000|150212000|50|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
                   "250211000|250212000|60|||Поставщик|33|901|901|0702|0702|0110100590|0110100590|244|244|226|226|03",
               });
    EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503738, march),
                       {nd, correspondent, col::kod, n_org, by_debit, by_credit, note}),
              (Lines{"450212000|450211000|901 0702 0110100590 244 226|Поставщик|0|200|SUBSTR(nk,2,5)='50212'",
                     "4502||ВСЕГО по счету||0|200|", "||ВСЕГО||0|200|"}));
    // A note written after "&&" is what the accountant reads; the condition before it still chooses the postings.
    const Columns rules{col::rasdel, TextColumn(u"chet8"), IntColumn(u"dd8"), IntColumn(u"kk8"), TextColumn(u"usl8")};
    for (const auto& [rule, shown] :
         {std::pair{"SUBSTR(nk,2,5)='50212' && Принятые обязательства", Lines{"450212000|200|Принятые обязательства"}},
          {"SUBSTR(nk,2,5)='50211' && Не те", Lines{}}}) {
        put(u"templ738", rules, {std::string("2|50212|0|1|") + rule});
        EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503738, march).filter(is_detail),
                           {nd, by_credit, note}),
                  shown);
    }
    put(u"templ738", rules, {"2|50212|0|1|SUBSTR(nk,2,5)='50212'", "3|50212|0|1|"});
    // Under a kind that makes no 0503738, the paid services' obligation shows too.
    put(u"org_vbd", kinds, {"ГМЗ|4|4|0503737"});
    EXPECT_EQ(lines_of(decoded_obligations(context, school_(), DecodedColumn::of_0503738, march).filter(is_detail),
                       {nd, by_credit}),
              (Lines{"250212000|60", "450212000|200"}));
    // Without rules there is nothing to decode by, which the user is told.
    put(u"templ738", {col::rasdel, TextColumn(u"chet8")}, {"2|50212"});
    EXPECT_THAT([&] { decoded_obligations(context, school_(), DecodedColumn::of_0503738, march); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("В схеме ф.0503738 нет счетов гр.8")));
    put(u"ndnk", {TextColumn(u"bch")}, {"0302"});
    EXPECT_THAT([&] { decoded_obligations(context, school_(), DecodedColumn::of_0503128, march); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("нет счетов гр.9 ф.0503128")));
}

// Without its turnover file an organisation has nothing to decode: the user is told which file is missing.
TEST_F(DecodedObligations, WithoutTheTurnoverFileEitherColumnNamesTheFileMissing) {
    const Organisation library_ = Organisations(folder()).at(library);
    const QString missing = QFileInfo(turnover_file(context.workplace.dfoxusf, library_.inn)).fileName();
    for (const DecodedColumn column : {DecodedColumn::of_0503128, DecodedColumn::of_0503738}) {
        try {
            decoded_obligations(context, library_, column, march);
            ADD_FAILURE() << "decoded without a file";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), testing::StartsWith("Не найден файл с исходными данными "));
            EXPECT_THAT(error.message().toStdString(), testing::EndsWith(missing.toStdString()));
            EXPECT_EQ(error.title(), u"Возврат"_s);
        }
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// On the demo the decoding of column 9 adds up to the expenses of the administration's saved 0503128.
TEST(DemoDecodedObligations, ColumnNineAddsUpToTheSavedReport) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    const int id = demo::administration.id;
    const Table saved = chief.folder().read(u"kras_128", {.organisations = {{id}}, .month = 12});
    const Decimal column_9 = saved.sum(col::c[9], [](ConstRow row) { return !row[col::calc_mark]; });
    ASSERT_GT(column_9, 0);
    const Table decoded =
        decoded_obligations(chief.context, Organisations(chief.folder()).at(id), DecodedColumn::of_0503128, 12);
    EXPECT_EQ(decoded.sum(by_credit, [](ConstRow row) { return row[col::kod] == u"ВСЕГО"; }), column_9);
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// On the demo the decoding of column 8 under each kind of the culture house adds up to the expenses of that kind's
// saved 0503738, though one turnover file holds both.
TEST(DemoDecodedObligations, ColumnEightOfEachKindAddsUpToItsSavedReport) {
    DemoContext culture(demo::Role::culture_house);
    culture.context.settings.qmembase.month_bas = 12;
    save_december_of(culture.context, std::array{demo::culture_house});
    const Organisations directory(culture.folder());
    for (const Organisation& kind : directory.all()) {
        SCOPED_TRACE(kind.plat_mark.toStdString());
        const Table saved = culture.folder().read(u"kras_738", {.organisations = {{kind.id}}, .month = 12});
        const Decimal column_8 = saved.sum(col::c[8], [](ConstRow row) { return !row[col::calc_mark]; });
        ASSERT_GT(column_8, 0);
        const Table decoded = decoded_obligations(culture.context, kind, DecodedColumn::of_0503738, 12);
        EXPECT_EQ(decoded.sum(by_credit, [](ConstRow row) { return row[col::kod] == u"ВСЕГО"; }), column_8);
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// On the demo the lines that the balance shows in detail hold what the administration's saved 0503130 holds.
TEST(DemoBalanceByAccounts, TheSchemesLinesHoldTheSavedBalance) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    const int id = demo::administration.id;
    const Table saved = chief.folder().read(u"k_130", {.organisations = {{id}}, .month = 12});
    const Table lines =
        balance_by_accounts(chief.context, Organisations(chief.folder()).at(id), u"БД"_s, 12).filter([](ConstRow row) {
            return row[scheme_line] != 0;
        });
    ASSERT_FALSE(lines.empty());
    for (ConstRow line : lines) {
        const auto balance = saved.find([&](ConstRow row) { return row[col::str_num] == line[scheme_line]; });
        ASSERT_TRUE(balance) << line[scheme_line];
        EXPECT_EQ(line[col::c[3]], (*balance)[col::c[3]]) << line[scheme_line];
        EXPECT_EQ(line[col::c[6]], (*balance)[col::c[6]]) << line[scheme_line];
    }
}

}  // namespace
}  // namespace zelmina
