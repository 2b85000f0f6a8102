// The reference checks that set two saved forms side by side, or this year's against last year's.

#include <QTemporaryDir>

#include "app/organisation_types.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/cash_settlements.h"
#include "control/references/changed_reporting.h"
#include "control/references/currency_changes.h"
#include "control/references/debts_by_code.h"
#include "control/references/expense_sections.h"
#include "control/references/obligation_sections.h"
#include "control/references/reference_scope.h"
#include "control/references/target_articles.h"
#include "delivery/demo/municipality.h"
#include "support/context.h"
#include "support/december.h"
#include "support/folders.h"

namespace zelmina {
namespace {

using namespace reference_col;

// A starter folder in March whose directory the test writes; `run()` takes the organisations of these ids.
struct PairedForms : StarterContext {
    PairedForms() { context.settings.qmembase.month_bas = 3; }

    void organisations(const Lines& lines) { put(u"org", {col::id, col::inn, col::plat_mark, col::org_name}, lines); }

    ReferenceScope scope(const std::vector<int>& ids) const { return {Organisations(folder(), ids).all(), 3}; }
    ReferenceRun run(const std::vector<int>& ids, const QString& kind = u"БД"_s) const {
        return {.context = context,
                .situation = {.kind = kind, .type = context.OrgType(), .budget_code = context.KodB(), .shown_month = 3},
                .scope = scope(ids)};
    }
};

// Last year's folder beside this year's, with the tables that the test gives it.
struct LastYear {
    explicit LastYear(Context& context) { context.settings.qmembase.puthpg_bas = path(); }

    void put(const YearFolder& now, QStringView table, const Columns& columns, const Lines& lines) {
        const Table rows = rows_of(now.structure(table), columns, lines).select(columns);
        folder.transact([&](Transaction& change) {
            if (!folder.has(table)) change.create(table, now.structure(table));
            change.replace(table, {}, rows);
        });
    }

    QTemporaryDir root;
    QString path() const { return root.path() + "/last"; }
    YearFolder folder{make_folder(path()), {.durable = false}};
};

TEST(CurrencyChanges, OneInnMeetsItselfAndSeveralTakeEveryOrganisationOfTheKindsOnBothLevels) {
    PairedForms folder;
    // The financial body and its institution share 7701; 7702 reports for other purposes, 7703 its own income.
    folder.organisations({"1|7701|БД|Финорган", "2|7701|ГМЗ|Школа", "3|7702|СИЦ|Bибл", "4|7703|ПДД|Клуб",
                          "5|7704|БД|Администрация", "6|7705|ПДД|Вне отчета"});
    folder.put(u"g_173", {col::org_id, col::month_n, col::str_num, col::chet, col::c[5], col::calc_mark},
               {"1|3|10|010100000|-300|F", "1|3|20|020100000|50|F", "5|3|20|020100000|25|F", "1|4|20|020100000|9|F"});
    folder.put(u"g_773", {col::org_id, col::month_n, col::str_kod, col::chet, col::c[5], col::calc_mark},
               {"2|3|010|010100000|300|F", "3|3|020|020100000|40|F", "4|3|030|030100000|7|F"});

    const Columns shown{line_code, of_173, of_773, otkl};
    // Sizes are compared: -300 against 300 is no difference. A line of one form only is its own amount.
    EXPECT_EQ(lines_of(currency_changes(folder.context, folder.scope({1, 2}), false), shown),
              (Lines{"010|-300|300|0", "020|75|40|35", "030|0|7|-7"}));
    EXPECT_EQ(lines_of(currency_changes(folder.context, folder.scope({1}), false), shown),
              (Lines{"010|-300|300|0", "020|50|0|50"}));
    // Each organisation by its own name, every one of the budget's kind whatever was chosen, against the
    // institutions of a state task only: other purposes (Bибл) and own income (Клуб) count above and not here.
    for (const std::vector<int>& chosen : {std::vector{1, 2}, std::vector{1}}) {
        EXPECT_EQ(lines_of(currency_changes_by_organisation(folder.context, folder.scope(chosen), u"020"_s),
                           {col::org_name, line_code, of_173, of_773, otkl}),
                  (Lines{"Администрация|020|25|0|25", "Финорган|020|50|0|50"}));
        EXPECT_EQ(lines_of(currency_changes_by_organisation(folder.context, folder.scope(chosen), u"010"_s),
                           {col::org_name, line_code, of_173, of_773, otkl}),
                  (Lines{"Финорган|010|300|0|300", "Школа|010|0|300|-300"}));
    }
    EXPECT_TRUE(currency_changes_by_organisation(folder.context, folder.scope({1, 2}), u"030"_s).empty());

    // A line that either form totals is the check's total too, on both levels, so that a column's sum leaves it out.
    folder.put(u"g_173", {col::org_id, col::month_n, col::str_num, col::chet, col::c[5], col::calc_mark},
               {"1|3|10|010100000|100|F", "1|3|190|Итого|100|T"});
    folder.put(u"g_773", {col::org_id, col::month_n, col::str_kod, col::chet, col::c[5], col::calc_mark},
               {"2|3|010|010100000|90|F", "2|3|190|Итого|90|F"});
    EXPECT_EQ(
        lines_of(currency_changes(folder.context, folder.scope({1, 2}), false), {line_code, otkl, col::calc_mark}),
        (Lines{"010|10|F", "190|10|T"}));
    EXPECT_EQ(lines_of(currency_changes_by_organisation(folder.context, folder.scope({1, 2}), u"190"_s),
                       {col::org_name, col::calc_mark}),
              (Lines{"Финорган|T", "Школа|T"}));

    // The consolidated budget reads 0503373 when it runs for itself alone.
    folder.context.settings.qmembud.kodb_bud = u"7701"_s;
    ReferenceSituation situation{.type = OrganisationType::budgets, .budget_code = u"7701"_s};
    EXPECT_TRUE(reads_0503373(situation, folder.scope({1})));
    EXPECT_FALSE(reads_0503373(situation, folder.scope({1, 5})));
    situation.type = OrganisationType::financial_body;
    EXPECT_FALSE(reads_0503373(situation, folder.scope({1})));
    situation.budget_kind = 1;
    EXPECT_TRUE(reads_0503373(situation, folder.scope({1})));
}

// This year's school (1) and kindergarten (2) were 11 and 12 last year; 13 was the school's state task.
struct DebtsOfTwoYears : PairedForms {
    DebtsOfTwoYears() {
        organisations({"1|7701|БД|Школа", "2|7702|БД|Сад"});
        last.put(folder(), u"org", {col::id, col::inn, col::plat_mark}, {"11|7701|БД", "12|7702|БД", "13|7701|ГМЗ"});
        const Columns scheme{debt_col::rasdeln, col::rasdel, IntColumn(u"kol_zn"), FlagColumn(u"voc_adm")};
        put(u"templ69", scheme, {"1|2|14|T"});
        last.put(folder(), u"templ69", scheme, {"1|2|10|T"});
        put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"130205000|T", "140110000|T", "120551000|F"});
        const Columns debts{col::org_id, col::month_n,    debt_col::dk, debt_col::rasdeln, debt_col::rasdell,
                            col::kod,    debt_col::kodbk, debt_col::c2, debt_col::c4,      col::calc_mark};
        put(u"g_169", debts,
            {"1|3|к|1|2|130205000|90101049900000110244|100|5|F", "2|3|к|1|2|130205000|90101049900000110226|50|0|F",
             "1|3|д|1|2|140110000|90101049900000110244|70|0|F",   // 401: last year's only
             "1|3|д|1|2|120551000|90101049900000110244|8|0|F",    // not in the form
             "1|3|д|2|2|130205000|90101049900000110244|9|0|F"});  // part 2
        const Columns closing{col::org_id, col::month_n,    debt_col::dk, debt_col::rasdeln, debt_col::rasdell,
                              col::kod,    debt_col::kodbk, debt_col::c9, debt_col::c11,     col::calc_mark};
        last.put(
            folder(), u"g_169", closing,
            {"11|12|к|1|2|130205000|90101049900000999999|-100|0|F", "12|12|к|1|2|230205000|90101049900000110226|30|0|F",
             "13|12|к|1|2|130205000|90101049900000110244|1|0|F", "11|12|д|1|2|140110000|90101049900000110244|70|0|F",
             "11|11|д|1|2|140110000|90101049900000110244|500|0|F"});
    }
    LastYear last{context};
};

TEST(DebtsByCode, OpeningMeetsLastDecembersClosingByTheShorterCodeAndGoesDownByOrganisation) {
    DebtsOfTwoYears folder;
    // Both years' codes keep the administrator and the shorter year's ten characters of the expense code.
    const std::string code = "90101049900000000000";
    const Columns shown{debt_col::dk, col::rasdel, col::chet, col::kod, debt_col::c2, debt_col::c9, otkl, otkl2};
    EXPECT_EQ(lines_of(debts_against_last_year(folder.context, folder.scope({1, 2})), shown),
              (Lines{"д|2|040110000|" + code + "|0|70|-70|0", "д|2|040110000|Итого по коду счета: 040110000|0|70|-70|0",
                     "к|2|030205000|" + code + "|150|-69|81|5",
                     "к|2|030205000|Итого по коду счета: 030205000|150|-69|81|5", "|0|ВСЕГО||150|1|149|5"}));
    // The school alone: last year's school of its kind only.
    EXPECT_EQ(lines_of(debts_against_last_year(folder.context, folder.scope({1})).filter(is_detail),
                       {col::chet, debt_col::c2, debt_col::c9, otkl}),
              (Lines{"040110000|0|70|-70", "030205000|100|-100|0"}));

    // Signed by organisation: last year's state task has no organisation this year.
    const QString key = u"к2030205000"_s + QString::fromStdString(code);
    EXPECT_EQ(lines_of(debts_against_last_year_by_organisation(folder.context, folder.scope({1, 2}), key),
                       {col::org_id, col::org_name, debt_col::c2, debt_col::c9, otkl}),
              (Lines{"0||0|1|-1", "1|Школа|100|-100|200", "2|Сад|50|30|20"}));
    EXPECT_TRUE(debts_against_last_year_by_organisation(folder.context, folder.scope({1, 2}), u"ВСЕГО"_s).empty());

    // Last year's scheme kept no administrator: the two years' codes differ in it and never meet.
    folder.last.put(folder.folder(), u"templ69",
                    {debt_col::rasdeln, col::rasdel, IntColumn(u"kol_zn"), FlagColumn(u"voc_adm")}, {"1|2|10|F"});
    EXPECT_EQ(lines_of(debts_against_last_year(folder.context, folder.scope({1})).filter(is_detail),
                       {col::chet, col::kod, debt_col::c2, debt_col::c9, otkl}),
              (Lines{"040110000|00001049900000000000|0|70|-70", "030205000|00001049900000000000|0|-100|-100",
                     "030205000|90101049900000000000|100|0|100"}));

    folder.put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"130205000|F"});
    EXPECT_THAT([&] { debts_against_last_year(folder.context, folder.scope({1})); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("нет счетов, отмеченных для ф.0503169")));
    folder.context.settings.qmembase.puthpg_bas.clear();
    EXPECT_THAT([&] { debts_against_last_year(folder.context, folder.scope({1})); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("не установлен путь к базе данныx прошлого года")));
}

TEST(ObligationSections, EachSectionListsTheCodesThatDifferWithTheirSubtotals) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Финорган", "2|7702|БД|Школа"});
    folder.put(u"templ28", {FlagColumn(u"voc_adm")}, {"T"});
    folder.put(u"templ75", {FlagColumn(u"voc_adm")}, {"F"});  // so no code keeps its administrator
    const Columns lines{col::org_id, col::month_n, col::ved,  col::rasd,  col::cst,   col::vid,      col::c[4],
                        col::c[5],   col::c[6],    col::c[8], col::c[11], col::c[12], col::calc_mark};
    folder.put(u"kras_128", lines,
               {"1|3|901|0104|9900000110|244|0|80|100|10|20|30|F", "2|3|902|0104|9900000110|244|0|0|50|0|5|0|F",
                "1|3|901|0104|9900000110|244|1|1|1|1|1|1|T", "1|4|901|0104|9900000110|244|1|1|1|1|1|1|F"});
    folder.put(u"kist_128", {col::org_id, col::month_n, col::kod, col::c[11], col::calc_mark},
               {"1|3|90101050201050000510|7|F"});
    const Columns attached{col::org_id, col::month_n, col::rasdel,   debt_col::kodbk,
                           col::c[2],   col::c[3],    col::calc_mark};
    folder.put(u"g1_175", attached, {"1|3|2|90101049900000110244|25|0|F", "1|3|3|90101050201050000510|7|0|F"});
    folder.put(u"g2_175", attached, {"1|3|2|90101049900000110244|30.01|0|F"});
    folder.put(u"g3_175", attached, {"1|3|2|90101049900000110244|70|0|F"});
    // Section 4 holds what was put to competition, 155; column 6 of 0503128 what is still being accepted, 150.
    folder.put(u"g4_175", attached, {"1|3|2|90101049900000110244|155|9|F", "2|3|2|90101049900000110247|0|4|F"});

    const ObligationSections found = obligation_sections(folder.context, folder.scope({1, 2}), obligations_of_budget());
    // Column 4 is empty, so section 3 weighs column 6 against column 5: 150 less 80, as the attachment has it.
    EXPECT_EQ(found.subtracted, 5);
    // Section 4 weighs only what the contracts accepted, and shows the two other columns beside it.
    EXPECT_EQ(
        lines_of(found.rows, {report_section, col::rasdel, col::kod, col::str_num, col::c[12], cc22, otkl2, col::c[6],
                              cc24, otkl4, col::c[8], cc3, otkl5, col::calc_mark}),
        (Lines{"2|2|00001049900000110244|1|30|30.01|-0.01|0|0|0|0|0|0|F",
               "2|2|Итого по разделу БК:|2|30|30.01|-0.01|0|0|0|0|0|0|T",
               "2|9|Итого по разделу отчета:|3|30|30.01|-0.01|0|0|0|0|0|0|T",
               "4|2|00001049900000110244|1|0|0|0|150|155|0|10|9|1|F", "4|2|00001049900000110247|1|0|0|0|0|0|0|0|4|-4|F",
               "4|2|Итого по разделу БК:|2|0|0|0|150|155|0|10|13|-3|T",
               "4|9|Итого по разделу отчета:|3|0|0|0|150|155|0|10|13|-3|T"}));
    // What was put to competition differing alone lists nothing.
    folder.put(u"g4_175", attached, {"1|3|2|90101049900000110244|155|10|F"});
    for (const char* emptied : {"g1_175", "g2_175", "g3_175"}) folder.put(QString::fromUtf8(emptied), attached, {});
    folder.put(u"kist_128", {col::org_id, col::month_n, col::kod, col::c[11], col::calc_mark}, {});
    folder.put(u"kras_128", lines, {"1|3|901|0104|9900000110|244|0|200|150|10|0|0|F"});
    EXPECT_TRUE(obligation_sections(folder.context, folder.scope({1, 2}), obligations_of_budget()).rows.empty());

    // The institutions' column 5 is what was put to competition, as section 4 has it: it is weighed.
    const Columns institutions{col::org_id, col::month_n, col::ved,  col::rasd,     col::cst,
                               col::vid,    col::c[5],    col::c[7], col::calc_mark};
    folder.put(u"kras_738", institutions, {"1|3|901|0702|0110100590|244|100|90|F"});
    folder.put(u"g4_775", attached, {"1|3|2|90107020110100590244|103|90|F"});
    EXPECT_EQ(lines_of(obligation_sections(folder.context, folder.scope({1, 2}), obligations_of_institutions()).rows,
                       {report_section, col::kod, col::c[5], cc24, otkl4, col::c[7], cc3, otkl5}),
              (Lines{"4|00007020110100590244|100|103|-3|90|90|0", "4|Итого по разделу БК:|100|103|-3|90|90|0",
                     "4|Итого по разделу отчета:|100|103|-3|90|90|0"}));
}

TEST(ObligationSections, AboveThePlanIsWhatColumnSixExceedsItByAndNeverLess) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Финорган"});
    const Columns lines{col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::c[4], col::c[6]};
    // 244 accepted 80 of a plan of 100, 247 accepted 130 of 100; a source accepted 10 without a plan of its own.
    folder.put(u"kras_128", lines, {"1|3|901|0104|9900000110|244|100|80", "1|3|901|0104|9900000110|247|100|130"});
    folder.put(u"kist_128", {col::org_id, col::month_n, col::kod, col::c[6]}, {"1|3|90101050201050000510|10"});
    const Columns attached{col::org_id, col::month_n, col::rasdel, debt_col::kodbk, col::c[2]};
    folder.put(u"g3_175", attached, {"1|3|2|90101049900000110244|5", "1|3|2|90101049900000110247|30"});

    const ObligationSections found = obligation_sections(folder.context, folder.scope({1}), obligations_of_budget());
    // The plan of the expenses is there, so the source too is measured against its column 4, 0. Both starter schemes
    // keep the administrator.
    EXPECT_EQ(found.subtracted, 4);
    EXPECT_EQ(lines_of(found.rows, {report_section, col::rasdel, col::kod, col::c[6], above_plan, cc23, otkl3}),
              (Lines{"3|2|90101049900000110244|80|0|5|-5", "3|2|Итого по разделу БК:|80|0|5|-5",
                     "3|3|90101050201050000510|10|10|0|10", "3|3|Итого по разделу БК:|10|10|0|10",
                     "3|9|Итого по разделу отчета:|90|10|5|5"}));
}

// Two codes whose differences cancel leave their budget section a subtotal that differs by nothing: it is a total, and
// stays, so that the accountant sees which codes make it up.
TEST(ObligationSections, DifferencesThatCancelInASectionStillGiveItsSubtotals) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Финорган"});
    folder.put(u"kras_128", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::c[11]},
               {"1|3|901|0104|9900000110|244|105", "1|3|901|0104|9900000110|247|95"});
    folder.put(u"g1_175", {col::org_id, col::month_n, col::rasdel, debt_col::kodbk, col::c[2]},
               {"1|3|2|90101049900000110244|100", "1|3|2|90101049900000110247|100"});

    EXPECT_EQ(lines_of(obligation_sections(folder.context, folder.scope({1}), obligations_of_budget()).rows,
                       {report_section, col::rasdel, col::kod, col::str_num, col::c[11], cc21, otkl1, col::calc_mark}),
              (Lines{"1|2|90101049900000110244|1|105|100|5|F", "1|2|90101049900000110247|1|95|100|-5|F",
                     "1|2|Итого по разделу БК:|2|200|200|0|T", "1|9|Итого по разделу отчета:|3|200|200|0|T"}));
}

TEST(ExpenseSections, EachVariantListsEveryCodeWithAnAmountAndTotalsItsSections) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Школа", "2|7701|ГМЗ|Школа", "3|7701|СИЦ|Школа", "4|7702|ГМЗ|Сад"});
    folder.put(u"kras_127", {col::org_id, col::month_n, col::rasd, col::vid, col::fact, col::calc_mark},
               {"1|3|0702|611|100|F", "1|3|0801|244|50|F", "1|3|0801|244|999|T", "1|2|0801|244|7|F"});
    folder.put(u"mras_117", {col::org_id, col::month_n, col::rasd, col::vid, col::fact, col::calc_mark},
               {"1|3|0702|611|100|F"});
    folder.put(u"mist_117", {col::org_id, col::month_n, col::kod, col::fact, col::calc_mark},
               {"1|3|90101050201050000510|-500|F", "1|3|90101050201050000520|3|F"});
    folder.put(u"m2_123",
               {col::org_id, col::month_n, TextColumn(u"str_voc"), col::rasd, col::vid, col::c[5], col::calc_mark},
               {"1|3|900|0702|611|100|F", "1|3|900|0801|244|40|F", "1|3|910|0801|244|5|F"});
    // Line 342 holds a КОСГУ, which no section and kind of expense is: it stands alone, its amount a deviation. Of
    // the cash that came and went, 70 and 30 were funds in temporary disposal, which no execution report holds.
    folder.put(u"m_123", {col::org_id, col::month_n, col::str_num, col::str_kod, col::c[4], col::calc_mark},
               {"1|3|342|241|9|F", "1|3|501|510|-570|F", "1|3|441|510|-70|F", "1|3|502|610|30|F", "1|3|442|610|30|F"});
    folder.put(u"k_737", {col::org_id, col::month_n, col::rasdel, col::str_kod, col::c[9], col::calc_mark},
               {"2|3|2|611|60|F", "3|3|2|611|40|F", "1|3|2|611|1000|F", "4|3|2|611|5|F", "2|3|3|611|8|F"});
    // 0503723 holds the whole institution under each kind's row that it is saved under. Its bonds bought under
    // kind 000 are no expense, which 0503737 holds among its sources.
    folder.put(u"k2_723", {col::org_id, col::month_n, col::str_num, col::vid, col::c[7], col::calc_mark},
               {"3|3|900|611|100|F", "2|3|900|611|100|F", "4|3|900|611|5|F", "2|3|900|000|30|F"});

    const Columns shown{col::rasdel, sections_code, of_first, of_second, otkl};
    const ReferenceRun school = folder.run({1});
    EXPECT_EQ(lines_of(expense_sections(folder.context, school, SectionForms::of_127), shown),
              (Lines{"2|0702 611|100|100|0", "2|0801 244|50|40|-10", "2|241|0|9|9", "2|ИТОГО|150|149|-1"}));
    EXPECT_EQ(lines_of(expense_sections(folder.context, school, SectionForms::of_117), shown),
              (Lines{"2|0702 611|100|100|0", "2|0801 244|0|40|40", "2|241|0|9|9", "2|ИТОГО|100|149|49",
                     "3|510|-500|-500|0", "3|ИТОГО|-500|-500|0"}));
    // Sources whose changes cancel leave their section without a total, which would hold nothing.
    folder.put(u"mist_117", {col::org_id, col::month_n, col::kod, col::fact, col::calc_mark},
               {"1|3|90101050201050000510|-500|F", "1|3|90101050201050000610|500|F"});
    folder.put(u"m_123", {col::org_id, col::month_n, col::str_num, col::str_kod, col::c[4], col::calc_mark},
               {"1|3|501|510|-500|F", "1|3|502|610|500|F"});
    EXPECT_EQ(
        lines_of(expense_sections(folder.context, school, SectionForms::of_117).filter(equals(col::rasdel, 3)), shown),
        (Lines{"3|510|-500|-500|0", "3|610|500|500|0"}));
    // An institution takes all its kinds but the budget's, and its 0503723 once, alone or with others.
    const ReferenceRun institution = folder.run({2}, u"ГМЗ"_s);
    EXPECT_EQ(lines_of(expense_sections(folder.context, institution, SectionForms::of_737), shown),
              (Lines{"2|611|100|100|0", "2|ИТОГО|100|100|0"}));
    EXPECT_EQ(lines_of(expense_sections(folder.context, folder.run({2, 4}, u"ГМЗ"_s), SectionForms::of_737), shown),
              (Lines{"2|611|105|105|0", "2|ИТОГО|105|105|0"}));
    folder.put(u"k_737", {col::org_id, col::month_n, col::rasdel, col::str_kod, col::c[9], col::calc_mark},
               {"2|3|2|611|60|F", "3|3|2|611|40.01|F", "4|3|2|611|5|F"});
    EXPECT_EQ(lines_of(expense_sections(folder.context, folder.run({3, 4}, u"СИЦ"_s), SectionForms::of_737), shown),
              (Lines{"2|611|105.01|105|-0.01", "2|ИТОГО|105.01|105|-0.01"}));
}

// A settlement's budget beside the institutions makes 0503123 and 0503117 but never 0503127.
TEST(ExpenseSections, SeveralOrganisationsAreTakenWhereTheyMakeBothFormsAndOneAlwaysIs) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Школа", "2|9802|БД|Поселение"});
    folder.put(u"kras_127", {col::org_id, col::month_n, col::rasd, col::vid, col::fact, col::calc_mark},
               {"1|3|0702|611|100|F"});
    folder.put(u"mras_117", {col::org_id, col::month_n, col::rasd, col::vid, col::fact, col::calc_mark},
               {"2|3|0104|121|50|F"});
    folder.put(u"m2_123",
               {col::org_id, col::month_n, TextColumn(u"str_voc"), col::rasd, col::vid, col::c[5], col::calc_mark},
               {"1|3|900|0702|611|100.01|F", "2|3|900|0104|121|50|F"});

    const Columns shown{col::rasdel, sections_code, of_first, of_second, otkl};
    EXPECT_EQ(lines_of(expense_sections(folder.context, folder.run({1, 2}), SectionForms::of_127), shown),
              (Lines{"2|0702 611|100|100.01|0.01", "2|ИТОГО|100|100.01|0.01"}));
    EXPECT_EQ(lines_of(expense_sections(folder.context, folder.run({1, 2}), SectionForms::of_117), shown),
              (Lines{"2|0104 121|50|50|0", "2|ИТОГО|50|50|0"}));
    // Alone, an organisation's form that is missing is found.
    EXPECT_EQ(lines_of(expense_sections(folder.context, folder.run({2}), SectionForms::of_127), shown),
              (Lines{"2|0104 121|0|50|50", "2|ИТОГО|0|50|50"}));
}

// The consolidated budget's sources meet its cash flows' changes of balances in the consolidated column, not in the
// column of what was excluded beside it: the district's and the settlement's cash grew by 90 and 60, and 40 of what
// the district handed the settlement left both.
TEST(ExpenseSections, TheConsolidatedBudgetsSourcesMeetItsCashFlowsByLevel) {
    PairedForms folder;
    folder.organisations({"1|9800|БД|Консолидированный бюджет"});
    const Columns levels_317{col::org_id, col::month_n, col::kod, col::c[19], col::c[26], col::c[28], col::calc_mark};
    folder.put(u"kras_317", levels_317, {"1|3|00014030000000000540|0|40|0|F"});
    folder.put(u"kist_317", levels_317,
               {"1|3|00001050201000000510|-260|-150|-150|F", "1|3|00001050201000000610|110|100|50|F"});
    folder.put(
        u"k2_323",
        {col::org_id, col::month_n, TextColumn(u"str_voc"), col::rasd, col::vid, col::c[7], col::c[14], col::calc_mark},
        {"1|3|900|1403|540|0|40|F"});
    folder.put(u"k_323",
               {col::org_id, col::month_n, col::str_num, col::str_kod, col::c[6], col::c[7], col::c[13], col::c[15],
                col::calc_mark},
               // The district held 40 and 20 of funds in temporary disposal, which came and went with the cash.
               {"1|3|501|510*|-300|40|-190|-150|F", "1|3|441|510*|-40|0|-40|0|F", "1|3|502|610*|130|40|120|50|F",
                "1|3|442|610*|20|0|20|0|F"});

    const Columns shown{col::rasdel, sections_code, col::c[19], col::c[7],  otkl1, col::c[26],
                        col::c[14],  otkl3,         col::c[28], col::c[16], otkl5};
    EXPECT_EQ(lines_of(consolidated_expense_sections(folder.context, folder.run({1})), shown),
              (Lines{"2|1403 540|0|0|0|40|40|0|0|0|0", "2|ИТОГО|0|0|0|40|40|0|0|0|0",
                     "3|510|-260|-260|0|-150|-150|0|-150|-150|0", "3|610|110|110|0|100|100|0|50|50|0",
                     "3|ИТОГО|-150|-150|0|-50|-50|0|-100|-100|0"}));
}

TEST(ExpenseSections, TheVariantFollowsTheKindTheTypeAndTheTree) {
    using enum OrganisationType;
    struct Case {
        const char* kind;
        OrganisationType type;
        const char* chosen;
        bool consolidated_node;
        SectionForms forms;
    };
    for (const Case& c : std::vector<Case>{{"ГМЗ", budgets, "9801", false, SectionForms::of_737},
                                           {"БД", budgets, "7701", false, SectionForms::of_117},
                                           {"БД", budgets, "7701", true, SectionForms::of_127},
                                           {"БД", financial_body, "9801", false, SectionForms::of_117},
                                           {"БД", financial_body, "7701", false, SectionForms::of_127},
                                           {"БД", administrator, "9801", false, SectionForms::of_127}}) {
        const ReferenceSituation situation{.kind = c.kind,
                                           .type = c.type,
                                           .chosen_inn = c.chosen,
                                           .budget_code = u"9801"_s,
                                           .consolidated_node = c.consolidated_node};
        EXPECT_EQ(section_forms(situation), c.forms) << c.kind << int(c.type) << c.chosen;
    }
}

TEST(CashSettlements, PaymentsMeetTheDebtsMovedByMoney) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Школа", "2|7701|ГМЗ|Школа", "3|7701|ПДД|Школа"});
    folder.put(u"m2_123",
               {col::org_id, col::month_n, TextColumn(u"str_voc"), col::rasd, col::eco_st, col::c[5], col::calc_mark},
               {"1|3|900|0702|225|100|F", "1|3|900|0702|231|999|F", "1|3|980|0702|231|10|F", "1|3|900||225|3|F"});
    const Columns debts{col::org_id,     col::month_n, debt_col::dk, debt_col::rasdeln, debt_col::rasdell,
                        debt_col::kodbk, debt_col::c5, debt_col::c7, col::calc_mark};
    // An account's own lines, without a code or under the code of zeros that the calculation gives them, move
    // nothing and make no section.
    folder.put(u"g_169", debts,
               {"1|3|к|1|2|90107029900000110244|50|130|F", "1|3|д|1|2|90107029900000110244|20|10|F",
                "1|3|к|1|2|90108019900000110244|0|5|F", "1|3|к|2|2|90107029900000110244|0|7|F",
                "1|3|д|1|1|90107029900000110244|0|7|F", "1|3|к|1|2||0|0|F", "1|3|к|1|2|00000000000000000000|0|0|F"});
    EXPECT_EQ(lines_of(budget_cash_settlements(folder.context, folder.scope({1})), {col::rasd, paid, settled, otkl}),
              (Lines{"0702|90|90|0", "0801|0|5|-5", "Всего|90|95|-5"}));

    // 0503723 holds the whole institution under each kind's row that it is saved under; 0503769 is by kind. Bonds
    // bought under kind 000 are paid on no debt.
    folder.put(u"k_723", {col::org_id, col::month_n, col::str_num, col::c[4], col::calc_mark},
               {"3|3|421|40|F", "2|3|421|30|F", "2|3|421|10|T", "2|3|422|5|F"});
    folder.put(u"k2_723", {col::org_id, col::month_n, col::str_num, col::rasd, col::vid, col::c[7], col::calc_mark},
               {"3|3|900|0702|244|60.01|F", "2|3|900|0702|244|60.01|F", "2|3|900|0702||9|F", "2|3|900|0000|000|30|F"});
    folder.put(u"g_769", debts,
               {"3|3|к|1|2|90107029900000110244|0|50|F", "2|3|к|1|2|90107029900000110244|0|10.01|F", "2|3|к|1|2||0|0|F",
                "2|3|к|1|2|00000000000000000000|0|0|F"});
    // One institution chosen: all its kinds, 0503723 once. Line 421 stands by itself under "стр.".
    EXPECT_EQ(lines_of(institution_cash_settlements(folder.context, folder.scope({2})),
                       {col::rasd, col::vid, paid, paid_on_line, settled, otkl}),
              (Lines{"0702|244|60.01|0|60.01|0", "стр.|421|0|40|0|40", "Всего||60.01|40|60.01|40"}));
    EXPECT_EQ(lines_of(institution_cash_settlements(folder.context, folder.scope({2, 1})), {col::rasd, paid, settled}),
              (Lines{"0702|60.01|60.01", "стр.|0|0", "Всего|60.01|60.01"}));
}

TEST(TargetArticles, TheReportTakesWhatTheAttachmentCarriesAndItsPlanFollowsTheAdministrator) {
    PairedForms folder;
    folder.organisations({"1|7701|БД|Школа", "2|7702|БД|Сад"});
    // 0503162 carries the federal article only; 0503166 the articles of the marked programme 01101, under its code.
    folder.put(u"statya", {col::cst, FlagColumn(u"voc_fed")}, {"0110100590|T", "0220000590|F", "0110100000|F"});
    folder.put(u"statya1", {col::cst, FlagColumn(u"voc_fed")}, {"0110100000|T", "0220000000|F"});
    folder.put(
        u"kras_127", {col::org_id, col::month_n, col::cst, col::plan, col::limit, col::fact, col::calc_mark},
        {"1|3|0110100590|100|90|80|F", "2|3|0220000590|5|5|4|F", "2|3|0110100000|7|6|3|F", "1|3|0110100590|1|1|1|T"});
    folder.put(u"g_162", {col::org_id, col::month_n, col::kod, col::cst, col::c[5], col::c[7], col::calc_mark},
               {"1|3||0110100590|90|80|F", "1|3|Итого расходов|0110100590|999|999|F"});
    folder.put(u"g_166", {col::org_id, col::month_n, col::cst, col::c[4], col::c[5], col::calc_mark},
               {"1|3|0110100000|107|83|F", "2|3|0220000000|5|0|F", "2|3|0220000000|5|0|T"});

    const Columns shown{col::cst, col::plan, note_plan, otkl1, col::fact, note_fact, otkl2, col::calc_mark};
    // Several organisations plan by the limits, unless no chief administrator is set either. The articles that
    // 0503162 never carries are not set against it.
    folder.context.settings.qmembud.ved_bud = u"7709"_s;
    EXPECT_EQ(lines_of(target_articles(folder.context, folder.run({1, 2}), NoteAttachment::results_162), shown),
              (Lines{"0110100590|90|90|0|80|80|0|F", "ИТОГО|90|90|0|80|80|0|T"}));
    EXPECT_TRUE(target_articles(folder.context, folder.run({2}), NoteAttachment::results_162).empty());
    // The chief administrator's own plans by the appropriations, so that its 100 against the attachment's 90 shows.
    folder.context.settings.qmembud.ved_bud = u"7701"_s;
    EXPECT_EQ(
        lines_of(target_articles(folder.context, folder.run({1}), NoteAttachment::results_162), {col::cst, otkl1}),
        (Lines{"0110100590|10", "ИТОГО|10"}));
    // 0503166 always plans by the appropriations: 100 of the programme's article and 7 of the programme's own code
    // make its 107; the unmarked programme's article is left out, but what the attachment holds of it still shows.
    EXPECT_EQ(lines_of(target_articles(folder.context, folder.run({1, 2}), NoteAttachment::programmes_166), shown),
              (Lines{"0110100000|107|107|0|83|83|0|F", "0220000000|0|5|-5|0|0|0|F", "ИТОГО|107|112|-5|83|83|0|T"}));
    // With nothing marked, neither attachment carries an amount of the report.
    folder.put(u"statya", {col::cst}, {});
    folder.put(u"statya1", {col::cst}, {});
    folder.put(u"g_166", {col::org_id}, {});
    EXPECT_EQ(lines_of(target_articles(folder.context, folder.run({1, 2}), NoteAttachment::results_162), shown),
              (Lines{"0110100590|0|90|-90|0|80|-80|F", "ИТОГО|0|90|-90|0|80|-80|T"}));
    EXPECT_TRUE(target_articles(folder.context, folder.run({1, 2}), NoteAttachment::programmes_166).empty());

    // The budget's own 0503117 is read, and named, when the budget alone is in scope, whoever the main window chose.
    ReferenceRun run = folder.run({1, 2});
    run.situation.type = OrganisationType::financial_body;
    run.situation.budget_code = u"7701"_s;
    run.situation.chosen_inn = u"7701"_s;
    EXPECT_EQ(execution_form_of(run), u"127");
    run.scope = folder.scope({1});
    run.situation.chosen_inn.clear();
    EXPECT_EQ(execution_form_of(run), u"117");
}

// The school (7701) kept 0503769 last year as an institution and keeps 0503169 this year; 7799 is not chosen.
struct ChangedForms : PairedForms {
    ChangedForms() {
        organisations({"1|7701|БД|Школа", "2|7702|БД|Сад"});
        last.put(folder(), u"org", {col::id, col::inn, col::plat_mark}, {"11|7701|ГМЗ", "12|7799|ГМЗ", "13|7701|БД"});
        put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"120551000|T", "130205000|T", "140110000|F"});
        const Columns debts{col::org_id,  col::month_n, debt_col::dk,  debt_col::rasdeln, col::kod,
                            debt_col::c2, debt_col::c9, debt_col::c12, col::calc_mark};
        put(u"g_169", debts,
            {"1|3|д|1|120551000|100|0|40|F", "1|3|д|1|140110000|5|0|0|F", "1|3|к|1|130205000|0|0|0|F",
             "1|3|д|1|120551000|1|0|1|T"});
        last.put(folder(), u"g_769", debts,
                 {"11|12|д|1|120551000|0|100|0|F", "11|3|д|1|120551000|0|41|0|F", "12|12|д|1|120551000|0|500|0|F",
                  "11|12|к|1|130205000|0|7|0|F"});
    }
    LastYear last{context};
};

TEST(ChangedReporting, ThisYearsFormMeetsLastYearsOtherFormOfTheSameInns) {
    ChangedForms folder;
    const Columns shown{debt_col::dk,    col::chet, debt_col::c2, last_december, debt_col::c12,
                        last_same_month, otkl2,     otkl1,        col::calc_mark};
    // 7799 is not among the chosen, so its 0503769 is not set against them.
    EXPECT_EQ(lines_of(debts_of_changed_form(folder.context, folder.run({1, 2}), ChangedForm::to_budget), shown),
              (Lines{"д|120551000|100|100|40|41|0|-1|F", "д|ВСЕГО|100|100|40|41|0|-1|T", "к|130205000|0|7|0|0|-7|0|F",
                     "к|ВСЕГО|0|7|0|0|-7|0|T"}));
    // The other way last year's 0503169 is wanted, which the school did not keep, nor did the chosen ones 0503769.
    EXPECT_THAT([&] { debts_of_changed_form(folder.context, folder.run({1}), ChangedForm::to_institution); },
                testing::ThrowsMessage<Error>(testing::StartsWith("В базе прошлого года нет ф.0503169 выбранных")));
    EXPECT_THAT([&] { debts_of_changed_form(folder.context, folder.run({2}), ChangedForm::to_budget); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("отчитывалась по ф.0503769")));
    // Nor is a month compared in which this year's form holds nothing.
    ReferenceRun april = folder.run({1});
    april.scope = april.scope.in_month(4);
    EXPECT_THAT([&] { debts_of_changed_form(folder.context, april, ChangedForm::to_budget); },
                testing::ThrowsMessage<Error>(testing::StrEq(
                    "За месяц нет ф.0503169 выбранных организаций: сравнивать с ф.0503769 прошлого года нечего.")));

    folder.context.settings.qmembase.puthpg_bas = u" "_s;
    EXPECT_THAT([&] { debts_of_changed_form(folder.context, folder.run({1}), ChangedForm::to_budget); },
                testing::ThrowsMessage<Error>(testing::StrEq("Не установлен путь к базе данных прошлого года")));
}

TEST(ChangedReporting, TheConsolidatedBudgetComparesOnlyTheStartOfTheYear) {
    ChangedForms folder;
    folder.context.settings.qmembud.kodb_bud = u"7701"_s;
    ReferenceRun run = folder.run({1});
    run.situation.type = OrganisationType::budgets;
    run.situation.budget_code = u"7701"_s;
    EXPECT_EQ(budget_debt_form(run.situation, run.scope), u"369");
    folder.put(u"g_369",
               {col::org_id, col::month_n, debt_col::dk, debt_col::rasdeln, col::kod, debt_col::c2, debt_col::c4,
                col::calc_mark},
               {"1|3|д|1|120551000|100|40|F"});
    EXPECT_EQ(lines_of(debts_of_changed_form(folder.context, run, ChangedForm::to_budget),
                       {col::chet, debt_col::c2, last_december, debt_col::c12, last_same_month, otkl1}),
              (Lines{"120551000|100|100|0|0|0", "ВСЕГО|100|100|0|0|0", "130205000|0|7|0|0|0", "ВСЕГО|0|7|0|0|0"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// The district's December as the accounting program leaves it: the execution report and the cash flows agree,
// section by section, and a kopeck in one of them shows.
TEST(DemoReferencePairs, ExpensesMeetTheirPaymentsAndAKopeckShows) {
    DemoContext chief;
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context);
    const ReferenceRun run{.context = chief.context,
                           .situation = {.kind = u"БД"_s, .type = chief.context.OrgType(), .shown_month = 12},
                           .scope = ReferenceScope(Organisations(chief.folder(), {1, 2, 3, 4}).all(), 12)};
    const auto differing = [&] {
        Lines found = lines_of(expense_sections(chief.context, run, SectionForms::of_127).filter([](ConstRow row) {
            return row[otkl] != 0;
        }),
                               {sections_code, otkl});
        for (const std::string& line : lines_of(
                 budget_cash_settlements(chief.context, run.scope).filter([](ConstRow row) { return row[otkl] != 0; }),
                 {col::rasd, otkl}))
            found.push_back("169:" + line);
        return found;
    };
    ASSERT_GT(expense_sections(chief.context, run, SectionForms::of_127).size(), 10u);
    EXPECT_THAT(differing(), testing::IsEmpty());

    chief.folder().transact([&](Transaction& change) {
        change.update(u"m2_123",
                      {.organisations = {{demo::school.id}},
                       .month = 12,
                       .where =
                           [](ConstRow row) {
                               return row[TextColumn(u"str_voc")].trimmed() == u"900" && row[col::rasd] == u"0702" &&
                                      row[col::vid] == u"244" && row[col::eco_st].trimmed() != u"231";
                           }},
                      [done = false](Row row) mutable {
                          if (!std::exchange(done, true)) row[col::c[5]] += 0.01_dec;
                      });
    });
    EXPECT_EQ(differing(), (Lines{"0702 244|0.01", "ИТОГО|0.01", "169:0702|0.01", "169:Всего|0.01"}));
}

}  // namespace
}  // namespace zelmina
