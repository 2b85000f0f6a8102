#include "reports/budget/f125/f125.h"

#include "app/row_terms.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"
#include "table/cross_tab.h"

namespace zelmina::f125 {
namespace {

const std::string transfer_in = "90120230024050000150", gift = "90101040000000000244";

class Form125 : public ReportsTest {
protected:
    // Rows of "f_chet|chet|kod_ppp|vidb|kod|korrch|debit|credit", described in full and added to what is saved.
    void settle(int org_id, const Lines& lines, int month = march, const QString& own_inn = {}) {
        Table rows = rows_of(folder().structure(u"m_125"),
                             {f_chet, col::chet, kod_ppp, vidb, col::kod, korrch, debit, credit}, lines);
        for (const auto& [column, value] : {std::pair<ColumnName, Value>{col::org_id, org_id},
                                            {col::month_n, month},
                                            {col::k_name, u"Район"_s},
                                            {inn125, u"7700000005"_s},
                                            {okato, u"45000000"_s}}) {
            rows.fill(column, value);
        }
        if (!own_inn.isEmpty()) rows.fill(inn1251, own_inn);
        folder().transact([&](Transaction& change) { change.append(u"m_125", rows); });
    }

    void set_of(const QString& account, QStringView column, const Value& value) {
        set_option(u"templ25", ColumnName(column), value, equals(col::chet, account));
    }
};

TEST_F(Form125, TotalLinesFollowTheAccountsLists) {
    const std::string row = "120551660|120551660|800|02|" + transfer_in;
    settle(school, {row + "|121002151|3|100", row + "|121002151|0|20", row + "|140110151|0|7"});
    set_of("120551660", u"usl_530", u"(1-3)+'000'+(18-3)"_s);

    const auto report = open("120551660");
    EXPECT_THAT(lines_of(report->rows(), {kod_ppp, col::kod, korrch, debit, credit, col::id}),
                ElementsAre("800|" + transfer_in + "|121002151|0|120|0", "800|" + transfer_in + "|140110151|0|7|0",
                            "|||0|127|0", "|" + transfer_in + "||0|127|0", "800|901000150|121002151|0|120|0",
                            "800|" + transfer_in + "|140110151|0|7|0"));

    // Without a template the line by account carries no code.
    set_of("120551660", u"usl_510", QString());
    EXPECT_THAT(lines_of(open("120551660")->rows().filter(equals(col::str_num, 510)), {col::kod, credit}),
                ElementsAre("|127"));
}

// The totals bring the rows to the account's shape. By hand, on a transfer received (1 205 51 660) and on the other
// creditors (1 304 06 000): an account of a row without its КОСГУ becomes the form's; with `voc_nul` every account
// loses its КОСГУ instead; `voc_bk_nul` ends the code in "000" and, without `voc_bk`, the code keeps only its last
// three characters; with `voc_adm` and `voc_adm1` the code takes the school's own chapter 875 as its administrator;
// where the rules of the calculation take 30406 by its sides, a credit goes to 730 and a debit to 830; and the wear
// (1 304 04 000) may borrow the КОСГУ of the correspondent account.
TEST_F(Form125, TheTotalsBringTheRowsToTheAccountsShape) {
    folder().transact([&](Transaction& change) {
        change.update(u"org", {}, [&](Row row) {
            if (row[col::id] == school) row[kod_ppp] = "875";
        });
    });
    const std::string row = "|800|02|" + transfer_in + "|121002151|";
    const std::string received = "120551660|120551000" + row + "0|5", other = "120551660|120551660" + row + "0|3";
    const Lines plain{"120551660|" + transfer_in + "|8"};
    const std::tuple<QString, QString, Lines> cases[] = {
        {"", "", plain},
        {"voc_nul", "", {"120551000|" + transfer_in + "|8"}},
        {"voc_bk_nul", "", {"120551660|90120230024050000000|8"}},
        {"", "voc_bk", {"120551660|00000000000000000150|8"}},
        {"voc_adm voc_adm1", "", {"120551660|875" + transfer_in.substr(3) + "|8"}},
    };
    for (const auto& [on, off, expected] : cases) {
        put(u"m_125", {col::org_id}, {});
        settle(school, {received, other});
        set_scheme_options(u"templ25", u"voc_bk"_s, u"voc_nul voc_bk_nul voc_adm voc_adm1"_s);
        set_scheme_options(u"templ25", on, off);
        const auto report = open("120551660");
        EXPECT_THAT(lines_of(details_of(*report), {col::chet, col::kod, credit}), testing::ElementsAreArray(expected))
            << on.toStdString() << off.toStdString();
    }

    set_scheme_options(u"templ25", {}, u"voc_adm voc_adm1"_s);
    put(u"ndnk", {TextColumn(u"dk"), TextColumn(u"bch"), IntColumn(u"f125")}, {"к|03040673|1", "д|03040683|1"});
    const std::string creditor = "130406000|130406000|901|05|" + gift;
    settle(school, {creditor + "|110134310|0|30", creditor + "|110134410|100|0"});
    EXPECT_THAT(lines_of(details_of(*open("130406000")), {col::chet, debit, credit}),
                ElementsAre("130406730|0|30", "130406830|100|0"));

    // The wear of an asset without its КОСГУ takes that of its correspondent account, when the user says so.
    settle(school, {"130404000|130404000|901|05|" + gift + "|110134410|60|0"});
    for (const auto& [answer, account] : {std::pair{Answer::no, "130404000"}, {Answer::yes, "130404410"}}) {
        dialogs.will_answer("на КОСГУ из корр.счета?", answer);
        EXPECT_THAT(lines_of(details_of(*open("130404000")), {col::chet}), ElementsAre(account));
    }
}

TEST_F(Form125, TotalsGatherOnOneSideUnlessTheToolBarKeepsThemApart) {
    set_of("120551000", u"gr7", true);  // an account of both columns
    settle(school, {"120551000|120551000|800|02|" + transfer_in + "||100|0"});
    settle(library, {"120551000|120551000|800|05|" + transfer_in + "||0|30",
                     "120551000|120551000|800||" + transfer_in + "||0|1"});
    const auto totals = [&](const SettlementOptions& chosen) {
        const Table rows = consolidated("120551000", {.options = {.settlements = chosen}}).rows;
        return lines_of(rows.filter(equals(col::calc_mark, true)), {col::str_num, debit, credit});
    };
    EXPECT_THAT(totals({}), ElementsAre("500|70|0"));
    EXPECT_THAT(totals({.only_line_500 = false, .columns_apart = true}), ElementsAre("500|100|30", "510|100|30"));
    EXPECT_THAT(totals({.elements = {"05"}}), ElementsAre("500|-30|0"));
    EXPECT_THAT(totals({.i121 = true}), IsEmpty());

    set_of("120551000", u"sit_gr7", QString());
    set_of("120551000", u"sit_gr6", u"7"_s);
    EXPECT_THAT(totals({}), ElementsAre("500|0|130"));
    set_of("120551000", u"sit_gr6", u"-7"_s);
    EXPECT_THAT(totals({}), ElementsAre("500|0|-70"));
    EXPECT_THAT(totals({.only_line_500 = false, .columns_apart = true}), ElementsAre("500|100|30", "510|100|30"));
}

TEST_F(Form125, RowsAreMarkedWithTheDigitsOfTheirErrors) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    const std::tuple<QString, std::string, int> cases[] = {
        {"140110151", "05|" + transfer_in + "|120551560|0|1", 0},
        {"140110151", "10|" + transfer_in + "|120551560|0|1", 1},
        {"140110151", "13|" + transfer_in + "|120551560|0|1", 0},  // a rural settlement's: 01, 02, 04, 05 and 13
        {"140110151", "05|" + transfer_in + "|121002151|0|1", 2},
        {"140110151", "05|" + transfer_in + "|110134410|0|1", 3},
        {"140110151", "05|90129999999990000150||0|1", 67},
        {"140120251", "05|90114030000000000540|130251730|1|0", 0},
        {"140120251", "05|90101020000000000111|130251730|1|0", 68},
        // No code: missing, and no section with a kind of expense; a kind that is not there is not checked.
        {"140120251", "05||130251730|1|0", 66},
    };
    for (const auto& [account, cells, digits] : cases) {
        put(u"m_125", {col::org_id}, {});
        settle(school, {(account + '|' + account + "|800|").toStdString() + cells});
        EXPECT_EQ(open(account)->rows().front()[col::id], digits) << cells;
    }
}

// After the totals the cursor stands on the first row that a check has marked; with no mark, on the top.
TEST_F(Form125, TheTotalsStandOnTheFirstMarkedRow) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    const std::string row = "140110151|140110151|800|";
    settle(school, {row + "05|" + transfer_in + "|120551560|0|1", row + "10|" + transfer_in + "|120551560|0|2"});
    const auto report = open("140110151");
    const Outcome marked = report->total();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {vidb, col::id}),
                ElementsAre("05|0", "10|1"));
    EXPECT_EQ(marked.focus, 1u);

    put(u"m_125", {col::org_id}, {});
    settle(school, {row + "05|" + transfer_in + "|120551560|0|1"});
    EXPECT_EQ(open("140110151")->total().focus, 0u);
}

// A budget of the territory settles, besides the region and the state, with the budgets of the levels beside its own
// (its group in `org_sv`): a district with the settlements, a settlement with the district and the other settlements.
TEST_F(Form125, ABudgetOfTheTerritoryMarksTheElementsThatItsLevelDoesNotSettleWith) {
    consolidate_as_budget();
    put(u"org_sv", {col::id, col::inn}, {"7|3", "8|4", "9|5"});
    const std::tuple<int, std::string, int> cases[] = {
        {7, "05", 1}, {7, "10", 0}, {7, "13", 0}, {8, "05", 0}, {8, "10", 1}, {8, "13", 0},
        {9, "05", 0}, {9, "10", 0}, {9, "13", 1}, {0, "05", 1}, {0, "02", 0},
    };
    for (const auto& [sv, element, digits] : cases) {
        folder().transact([&](Transaction& change) {
            change.update(u"org", {}, [&](Row row) {
                if (row[col::id] == school) row[IntColumn(u"sv_id")] = sv;
            });
        });
        put(u"m_125", {col::org_id}, {});
        settle(school, {"140110151|140110151|800|" + element + "|" + transfer_in + "|120551560|0|1"});
        EXPECT_EQ(open("140110151")->rows().front()[col::id], digits) << sv << " " << element;
    }
}

TEST_F(Form125, SavingInsistsOnTheAccountsColumnsAndTouchesNoOtherAccount) {
    settle(school, {"140110151|140110151|800||" + transfer_in + "|120551560|0|5", "140110151|140110151|||||0|0",
                    "140120251|140120251|800|05|" + gift + "|130251730|9|0"});
    EXPECT_EQ(open("140110151", school, Caller::batch)->save_click().soer, "(ош.Граф)");

    set_of("140110151", u"gr4", false);
    const auto report = open("140110151");
    EXPECT_EQ(std::ranges::count(entry_columns(report->description(), report->rows()), ColumnName(vidb),
                                 &ReportColumn::field),
              0);
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(
        lines_of(stored(u"m_125").filter(equals(col::calc_mark, false)).sorted_by({f_chet}), {f_chet, debit, credit}),
        ElementsAre("140110151|0|5", "140120251|9|0"));
}

TEST_F(Form125, NewReportComesFromMonetarySettlementsAnEarlierMonthOrTheScheme) {
    const Columns shown{col::rasdel, col::chet, korrch, credit};
    const auto created = [&](const QString& account) {
        const auto report = open(account);
        report->create();
        return lines_of(details_of(*report), shown);
    };
    EXPECT_THAT(created("130404000"), ElementsAre("1|130404000||0", "2|130404000||0"));

    settle(school, {"140110151|140110151|800|02|" + transfer_in + "|120551560|0|5"}, 1);
    dialogs.will_answer("схемы  из отчета на 01/02/", Answer::yes);
    EXPECT_THAT(created("140110151"), ElementsAre("1|140110151|120551560|0"));

    settle(school, {"120551660|120551660|800|02|" + transfer_in + "|121002151|0|8"});
    set_of("140110151", u"soz_korr", u"120551560"_s);
    set_of("140110151", u"voc_sum", true);
    dialogs.will_answer("данных со счета 120551660?", Answer::yes);
    EXPECT_THAT(created("140110151"), ElementsAre("1|140110151|120551560|8"));
}

TEST_F(Form125, PickersFillCounterpartiesAndCodes) {
    settle(school, {"140110189|140110189|||90111705050050000180|110134310|0|5"});
    const auto report = open("140110189");
    const Fields code{text_field(col::kod, 20), logical_field(FlagColumn(u"rep_kosgu"))};

    dialogs.will_pick(folder().read(u"ved_cl").filter(equals(col::ved, "048")));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, kod_ppp);
    // 180 is a group of КОСГУ: it goes into the account only when the user ticks it.
    dialogs.will_pick(table_of(code, {"90111701050050000180"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(0, col::kod);
    dialogs.will_pick(table_of(code, {"90111705050050000180|F", "90111715030050000180|T"}));
    dialogs.will_answer("Изменить схему", Answer::yes);
    report->add_codes(0, col::kod);

    EXPECT_THAT(lines_of(details_of(*report), {kod_ppp, vidb, col::kod, col::chet, credit}),
                ElementsAre("048|01|90111701050050000180|140110189|5", "048|01|90111705050050000180|140110189|0",
                            "048|01|90111715030050000180|140110180|0"));
    const Table offered = folder().read(u"dohod").filter(dialogs.pick_requests.back().filter);
    EXPECT_THAT(lines_of(offered, {col::kod}), testing::Each(testing::EndsWith("180")));
}

TEST_F(Form125, ConsolidationSumsTheMembersAndNamesTheCodesThatItDrops) {
    const std::string row = "140110151|140110151|800|02|";
    settle(school, {row + transfer_in + "|120551560|0|5", row + "90129999999990000150|120551560|0|3"});
    settle(library,
           {row + transfer_in + "|120551560|0|7", "140110151|140110151|901|05|" + transfer_in + "|120551560|0|2"});
    settle(outsider, {row + transfer_in + "|120551560|0|1000"});
    set_scheme_options(u"templ25", "voc_grbs", "voc_adm");

    const auto report = open("140110151", chief);
    report->calculate().show(dialogs);
    const std::string code = "000" + transfer_in.substr(3);
    EXPECT_THAT(lines_of(details_of(*report), {kod_ppp, col::kod, credit}),
                ElementsAre("800|" + code + "|12", "901|" + code + "|0"));
    EXPECT_THAT(dialogs.messages, ElementsAre("Внимание!: В отчет не попадут коды 90129999999990000150"));

    ASSERT_TRUE(report->save_click().done);
    set_of("140110151", u"pr_den1", true);
    report->update_voc();
    dialogs.will_answer("Удалить отчет?", Answer::yes);
    report->calculate();
    EXPECT_TRUE(stored(u"m_125", chief).empty());
}

// Without the sub-kinds of incomes, the school's 5.00 and the library's 7.00 of two sub-kinds of one tax come under
// its reporting code, on one line of 12.00 that keeps the administrator; with them, each stays on its own.
TEST_F(Form125, ConsolidatedIncomesOfOneReportingCodeMakeOneLine) {
    put(u"dohod", {col::kod, col::kod_ot, col::calc_mark},
        {"00010102010010000110|00010102010010000110|F", "00010102010011000110|00010102010010000110|F",
         "00010102010012100110|00010102010010000110|F"});
    const std::string row = "140110151|140110151|800|02|";
    settle(school, {row + "18210102010011000110|120551560|0|5"});
    settle(library, {row + "18210102010012100110|120551560|0|7"});
    const std::pair<QString, Lines> cases[] = {
        {"", {"18210102010010000110|12"}},
        {"voc_kodp", {"18210102010011000110|5", "18210102010012100110|7"}},
    };
    for (const auto& [on, expected] : cases) {
        set_scheme_options(u"templ25", "voc_adm " + on, u"voc_adm1 voc_grbs voc_kodp"_s.remove(on));
        const auto report = open("140110151", chief);
        report->calculate();
        EXPECT_THAT(lines_of(details_of(*report), {col::kod, credit}), testing::ElementsAreArray(expected))
            << on.toStdString();
    }
}

// An account of monetary settlements consolidates only what passed through the accounts of cash, and with a
// correspondent account: neither the 3.00 without one nor the 2.00 settled in kind.
TEST_F(Form125, OnlyMonetarySettlementsAreConsolidatedWhereTheAccountAsksForThem) {
    const std::string row = "140110151|140110151|800|10|" + transfer_in;
    settle(school, {row + "|121002151|0|5", row + "||0|3", row + "|120551560|0|2"});
    set_of("140110151", u"pr_den1", true);
    const auto report = open("140110151", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {korrch, credit}), ElementsAre("121002151|5"));
}

TEST_F(Form125, MutualSumIsExcludedOnceFromEachCorrespondentAccount) {
    set_of("130404000", u"z_1251", u"-130404000"_s);
    const std::string row = "130404000|130404310|";
    settle(school, {row + "901|05|" + gift + "|110134410|60|0", row + "902|05|" + gift + "|110134410|40|0",
                    row + "903|02|" + gift + "|110134410|5|0"});
    settle(library,
           {row + "901|05|" + gift + "|110134310|0|100", "130404000|130404340|901|05|" + gift + "|110536340|0|9"});

    const auto report = open("130404000", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), {kod_ppp, korrch, debit, credit}),
                ElementsAre("901|110134310|0|0", "901|110134410|0|0", "902|110134410|0|0", "903|110134410|5|0",
                            "901|110536340|0|9"));
}

// By organisations, a settlement with a correspondent account is told apart by its counterparty's INN as well: the
// school's 5.00 and the library's 7.00 stay on lines of their own.
TEST_F(Form125, ByOrganisationsTheCounterpartysInnKeepsSettlementsApart) {
    set_of("120551660", u"gr10", true);
    const std::string row = "120551660|120551660|800|02|" + transfer_in + "|121002151|0|";
    settle(school, {row + "5"}, march, u"7700000011"_s);
    settle(library, {row + "7"}, march, u"7700000022"_s);
    const Table rows = consolidated("120551660", {.layout = Layout::by_organisation, .amount = credit}).rows;
    EXPECT_THAT(lines_of(rows.filter(equals(col::calc_mark, false)),
                         {korrch, inn1251, cross_column(0), cross_column(school), cross_column(library)}),
                ElementsAre("121002151|7700000011|5|5|0", "121002151|7700000022|7|0|7"));
}

// The reports' total lines carry no budget element: beside the reports as saved they are there all the same, so that
// nothing deviates where the reports agree, and the consolidation by month shows them. Of those, "Без итогов" keeps
// line 500 alone, as it does of the consolidation's own.
TEST_F(Form125, SavedTotalsTakePartBesideTheReportsAsSaved) {
    const std::string row = "140110151|140110151|800|02|" + transfer_in + "|120551560|0|";
    settle(school, {row + "5"});
    settle(library, {row + "7"});
    for (const int member : {school, library}) {
        const auto report = open("140110151", member);
        report->total();
        ASSERT_TRUE(report->save_click().done);
        ASSERT_TRUE(stored(u"m_125", member).any(equals(col::str_num, 510)));
    }
    const Consolidation as_saved = consolidated("140110151", {Layout::by_organisation, credit, {.ks_check = false}});
    EXPECT_THAT(lines_of(as_saved.rows.filter(is_total), {col::str_num, cross_column(0), cross_column(school),
                                                          cross_column(library), cross_column(-1), cross_column(-2)}),
                ElementsAre("500|12|5|7|12|0"));
    const Consolidation by_month = consolidated("140110151", {Layout::by_month, credit});
    EXPECT_THAT(lines_of(by_month.rows.filter(is_total), {col::str_num, cross_column(march)}), ElementsAre("500|12"));
}

TEST_F(Form125, ConsolidationFollowsTheAccountsOptions) {
    const auto calculated = [&](const QString& account) {
        const auto report = open(account, chief);
        report->calculate();
        return lines_of(details_of(*report), {col::k_name, kod_ppp, vidb, debit, credit});
    };
    const std::string creditor = "130406000|130406000|901|05|" + gift, income = "140110151|140110151|048|";
    settle(school, {creditor + "|110134310|0|30", creditor + "|110134410|100|0",
                    income + "10|" + transfer_in + "|120551560|0|5", income + "02|" + transfer_in + "|120551560|0|7"});
    set_scheme_options(u"templ25", "voc_grbs kgr2");
    EXPECT_THAT(calculated("130406000"), ElementsAre("|||70|0"));

    ASSERT_TRUE(open("140110151")->save_click().done);
    set_of("140110151", u"kitog", true);
    EXPECT_THAT(calculated("140110151"), ElementsAre("неденежные расчеты|048||0|12"));

    // A consolidation of budgets leaves out its own settlements, and names the others by their chapters.
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "901";
    context.settings.qmembud.okato_bud = "45000999";
    put(u"ved_cl", {col::ved, col::ved_name, vidb},
        {"0481|Учреждение службы|02", "048|Федеральная служба по надзору в сфере природопользования|02"});
    EXPECT_THAT(calculated("140110151"),
                ElementsAre("Федеральная служба по надзору в сфере природопользования|048|02|0|7"));
}

TEST_F(Form125, KristaAndOneCWriteCodesInTheirOwnWays) {
    const auto report = open("120551660", school, Caller::importing);
    const auto number = [](const char16_t* name) { return number_field(ColumnName(name), 12); };
    const Table read = table_of({number(u"chet"), number(u"kod_ppp"), number(u"okato"), number(u"vidb0"),
                                 number(u"ppp"), text_field(col::kod, 14), number(u"korrch0")},
                                {"120551660|48|45286|2|901|20230024050000|121002151"});
    EXPECT_THAT(lines_of(from_krista(*report, read), {col::str_num, kod_ppp, okato, vidb, col::kod}),
                ElementsAre("130|048|45286000000|02|90120230024050000151"));

    ImportPreview preview{table_of({text_field(col::kod, 20), text_field(korrch, 12), amount_field(credit)},
                                   {"901202300240000150|210.02.151|5"})};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::one_c_other});
    EXPECT_THAT(lines_of(preview.rows, {col::kod, korrch}), ElementsAre("00020230024000000150|121002151"));

    settle(library, {"120551660|120551660|800|02|" + transfer_in + "|121002151|0|1"});
    ASSERT_TRUE(open("120551660", library)->save_click().done);
    const ImportOptions workbook{.source = ImportSource::krista, .excel_variant = true};
    preview = {table_of({text_field(col::k_name, 20), amount_field(debit)}, {"Поселок|4", "Итого|4"})};
    hooks_of(*report).import_preview(preview, workbook);
    report->take_imported(preview.rows, workbook);
    EXPECT_THAT(lines_of(report->rows(), {col::chet, korrch, debit, credit}), ElementsAre("120551660|121002151|0|4"));
}

TEST_F(Form125, PrintedLayoutIsBroughtToTheFormsRows) {
    const auto report = open("140110151", school, Caller::importing);
    ImportPreview preview{table_of({text_field(col::k_name, 40), text_field(vidb, 5), text_field(col::kod, 40),
                                    text_field(korrch, 12), amount_field(credit)},
                                   {"Область|2.00|20230024050000150 140110151|1 205 51 561|5", "Без кода|*|***||2",
                                    "Пусто||||0", "ИТОГО||||7", "неденежные расчеты||140110151||7"})};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::keysystems});
    EXPECT_THAT(lines_of(preview.rows, {col::str_num, vidb, col::kod, col::chet, korrch}),
                ElementsAre("60|02|00020230024050000150|140110151|120551561", "60||||", "500||||", "540|||140110151|"));

    report->take_imported(preview.rows, {.source = ImportSource::keysystems});
    ASSERT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"m_125").sum(credit, equals(col::str_num, 500)), Decimal(7));
    // The code that Keysystems left as asterisks is missing when the saved report is opened again.
    const Table reopened = open("140110151")->rows();
    const auto uncoded = reopened.find(equals(col::k_name, u"Без кода"_s));
    ASSERT_TRUE(uncoded);
    EXPECT_TRUE(QString::number((*uncoded)[col::id]).contains(u'6')) << (*uncoded)[col::id];
}

// The number of the account shows an expense by its section, target article and kind of expense, and an income by
// its first seventeen characters, also on an account that holds both.
TEST_F(Form125, PrintedAccountNumberFollowsTheSectionOfTheRow) {
    const std::string grant = "90114030000000000540";
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid}, {"901|1403|0000000000|540"});
    settle(school, {"130404000|130404310|800|05|" + grant + "|110134410|180|0",
                    "130404000|130404310|800|05|" + transfer_in + "|110134410|0|7"});
    const auto report = open("130404000");
    const TextColumn number{u"account_number"};
    const auto printed = [&](bool totals) {
        const Table table = report->print_proc(report->rows()).tables.at(0);
        return lines_of(table.filter(equals(col::calc_mark, totals)), {number});
    };
    EXPECT_THAT(printed(false), ElementsAre("14030000000000540 130404310", "90120230024050000 130404310"));
    EXPECT_THAT(printed(true), testing::IsSupersetOf({"14030000000000540 130404310", "90120230024050000 130404310"}));

    set_of("130404000", u"voc_prin", true);
    report->update_voc();
    EXPECT_THAT(printed(false), ElementsAre(grant + " 130404310", "90120230024050000 130404310"));
}

// An imported row of a chapter takes the chief administrator's place and INN, unless a longer code of the chapter
// names its counterparty, whose own they are; whatever the order of the directory.
TEST_F(Form125, ImportedRowsTakeTheRequisitesOfTheirChapterOrOfTheInstitutionUnderIt) {
    put(u"ved_cl", {col::ved, col::ved_name, vidb, okato, col::inn},
        {"9011|Школа|05|45000001|7700000023", "901|Администрация|05|45000000|7700000016", "902|Управление|02||"});
    const auto report = open("130404000");
    const Table read = rows_of(folder().structure(u"m_125"),
                               {f_chet, col::chet, col::k_name, kod_ppp, vidb, inn125, okato, col::kod, korrch, debit},
                               {"130404000|130404310|Школа|901|05|||" + gift + "|110134410|5",
                                "130404000|130404310|Администрация|901|05|||" + gift + "|110134410|7",
                                "130404000|130404310|Управление|902|02|7700000099|46000000|" + gift + "|110134410|3"});
    ASSERT_TRUE(report->take_imported(read, {}).done);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::k_name, inn125, okato}),
                testing::UnorderedElementsAre("Школа|7700000023|45000001", "Администрация|7700000016|45000000",
                                              "Управление|7700000099|46000000"));
}

TEST_F(Form125, PackageWithAnIncompleteRowIsTakenOnlyWhenTicked) {
    settle(library, {"140110151|140110151|800|02|" + transfer_in + "|120551560|0|5",
                     "140110151|140110151||02|" + transfer_in + "|120551560|0|1"});
    const auto report = open("140110151");
    ImportPreview preview{stored(u"m_125", library)};
    hooks_of(*report).import_preview(preview, {});
    ASSERT_EQ(preview.choices.size(), 1u);

    report->take_imported(preview.rows, {});
    EXPECT_TRUE(report->rows().empty());
    preview.rows[1].set(preview.choices[0].field, true);
    report->take_imported(preview.rows, {});
    EXPECT_EQ(report->rows().size(), 2u);
}

// The consolidating organisation ticks in December what the consolidations of the year leave out; 0503169 is made
// also at the ends of half-years, or of quarters where it is quarterly. A member never sees the boxes.
TEST_F(Form125, ExclusionBoxesFollowTheMonthAndTheConsolidatingOrganisation) {
    const auto boxes = [&](int org_id, int month, bool quarterly_169) {
        put(u"klassot", {TextColumn(u"form_num"), FlagColumn(u"kv_inc")}, {quarterly_169 ? "0503169|T" : "0503169|F"});
        context.settings.qmembase.month_bas = month;
        const auto report = open("140110151", org_id);
        QStringList shown;
        for (const ReportColumn& column : entry_columns(report->description(), report->rows())) {
            if (column.caption.startsWith(u"Искл.при конс.")) shown << column.caption.mid(14);
        }
        return shown.join(u',').toStdString();
    };
    const std::tuple<int, int, bool, std::string> cases[] = {
        {chief, 12, false, "110,121,168,169"},
        {chief, 6, false, "169"},
        {chief, 3, false, ""},
        {chief, 3, true, "169"},
        {chief, 11, true, ""},
        {school, 12, false, ""},
    };
    for (const auto& [org_id, month, quarterly, expected] : cases) {
        EXPECT_EQ(boxes(org_id, month, quarterly), expected) << org_id << " " << month << " " << quarterly;
    }
}

// A total line is built anew at every totals pass and no consolidation reads its marks: it offers no box to tick.
TEST_F(Form125, OnlySettlementsOfferTheExclusionBoxes) {
    context.settings.qmembase.month_bas = 12;
    settle(chief, {"140110151|140110151|800|02|" + transfer_in + "|120551560|0|5"}, 12);
    const auto report = open("140110151", chief);
    const FormDescription& form = report->description();
    const auto box = std::ranges::find(form.columns, ColumnName(i110), &ReportColumn::field);
    ASSERT_NE(box, form.columns.end());
    std::vector<std::string> ticked;
    for (ConstRow row : report->rows()) {
        ticked.push_back(u"%1|%2"_s.arg(row[col::str_num]).arg(takes_entry(form, *box, row)).toStdString());
    }
    EXPECT_THAT(ticked, ElementsAre("0|1", "500|0", "510|0", "540|0"));
}

// The body above reads the marks from the consolidated certificate that it receives, so they travel with it.
TEST_F(Form125, MarksThatKeepASettlementOutOfAConsolidationTravelWithTheCertificate) {
    context.settings.qmembase.month_bas = 12;
    const std::string row = "|02|" + transfer_in + "|120551560|0|";
    settle(chief, {"140110151|140110151|800" + row + "5", "140110151|140110151|801" + row + "7"}, 12);
    folder().transact([](Transaction& change) {
        change.update(u"m_125", {}, [](Row row) {
            for (const FlagColumn& box : {i110, i121, i168, i169}) row[box] = false;
            row[row[credit] == 5 ? i121 : i169] = true;
        });
    });

    const auto report = open("140110151", chief);
    EXPECT_THAT(lines_of(details_of(*report), {credit, i110, i121, i168, i169}), ElementsAre("5|F|T|F|F", "7|F|F|F|T"));
    EXPECT_THAT(lines_of(export_table(*report).filter(equals(col::calc_mark, false)), {credit, i121, i169}),
                ElementsAre("5|T|F", "7|F|T"));
    after_its_export(*report, {});
    EXPECT_THAT(lines_of(details_of(*report), {credit, i121, i169}), ElementsAre("5|T|F", "7|F|T"));
}

TEST_F(Form125, KeysystemsGetsNumberedSectionTables) {
    const std::string row = "120551660|120551660|800|02|";
    settle(school, {row + transfer_in + "|121002151|0|5", row + "90120230024057777150|121002151|0|1",
                    row + transfer_in + "|121002151|0|2", "120551000|120551000|800|02|" + transfer_in + "||4|0"});
    Table rows = stored(u"m_125");
    rows.fill(col::rasdel, 1);
    rows[2][inn125] = "7700000006";

    KeysystemsExport run;
    keysystems_layout(*open("120551660", school, Caller::exporting), rows, run);
    ASSERT_EQ(run.other_tables.size(), 1u);
    const auto column = [](const char16_t* name) { return ColumnName(name); };
    EXPECT_THAT(
        lines_of(run.other_tables.at("qf1251"), {column(u"adm"), col::kod, column(u"vfo"), korrch, column(u"pr"),
                                                 credit, column(u"tttvidb"), column(u"pst")}),
        ElementsAre("000|20230024050000150|0|00000000|НДН|0|02|001", "000|20230024050000150|1|21002151|ДЕН|6|02|001",
                    "000|20230024050000150|1|21002151|ДЕН|2|02|002"));
}

}  // namespace
}  // namespace zelmina::f125
