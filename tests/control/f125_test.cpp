// The checks of 0503125 across organisations.

#include <QFile>

#include "app/organisation_types.h"
#include "app/organisations.h"
#include "base/text.h"
#include "calc/filler_fixture.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "control/f125/control_scheme.h"
#include "control/f125/scheme_check.h"
#include "control/f125/settlement_checks.h"
#include "delivery/demo/municipality.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "support/context.h"
#include "support/december.h"
#include "support/settlements_as_members.h"

namespace zelmina {
namespace {

using namespace fmbt_col;
using namespace pairing_col;
using testing::ElementsAre;

void write_file(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(ControlScheme, HoldsItsLinesInOrderAndIsWrittenAnew) {
    StarterContext office;
    office.put(u"org", {col::id}, {});
    office.folder().transact([](Transaction& change) {
        Table stray{text_field(ns, 4)};
        stray.append({{ns, u"x"_s}});
        change.create(u"fmbt", stray);
    });
    const Table scheme = rebuild_control_scheme(office.folder());
    EXPECT_EQ(office.folder().read(u"fmbt"), scheme);
    ASSERT_EQ(scheme.size(), 37u);
    EXPECT_EQ(scheme.count(equals(ur, between_administrators)), 12u);
    EXPECT_EQ(scheme.count([](ConstRow line) { return is_heading(line); }), 7u);
    EXPECT_EQ(scheme.back()[pri], QString(42, u'_'));
    EXPECT_EQ(lines_of(scheme.filter(equals(ns, u"2.6"_s)), {chetpo, ndpo, nkpo, chetad, ndad, nkad}),
              Lines{"120651000|120651000||120551000|120551000|"});
}

TEST(ControlScheme, AStarStandsForAnyCharacterOfAnAccount) {
    struct Case {
        const char16_t *account, *pattern;
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{u"110105410", u"110***410", true},
                                           {u"110410410", u"110***410", true},
                                           {u"111105410", u"110***410", false},
                                           {u"110105310", u"110***410", false},
                                           {u"120651000", u"120651000", true},
                                           {u"120651001", u"120651000", false}}) {
        EXPECT_EQ(fits_account(c.account, c.pattern), c.fits) << QString::fromUtf16(c.account).toStdString();
    }
}

// A small scheme: a line whose first side has no credit account, one of patterns, one whose first-side account is
// the second side's of another, a group without postings, and between administrators one of any accounts whose
// second side counts with the opposite sign.
struct SmallScheme {
    const Columns line_columns{ns, ur, chetpo, ndpo, nkpo, chetad, ndad, nkad, znad, pri};
    const Table scheme = rows_of(
        control_scheme().structure(), line_columns,
        {"1.|0||||||||Расчеты", "1.1|0|120651000|120651000||120551000|120551000|||Аванс",
         "1.2|0|140120000|140120***|130251***|140110000|120551***|140110***||Трансферт",
         "1.3|0|120551000|120551000|121002000|121002000|121002000|120551000||Возврат",
         "1.4|0|130300000|1303*****|110***410|||||Прочие расчеты", "2.|0||||||||Прочие", "8.|3||||||||Между ПБС",
         "8.1|3|130404000|*|*|130404000|*|*|-|Внутренние", "9.|0||||||||Не сопоставлено"});
    Table accounts{text_field(col::chet, 9), integer_field(col::rasdel)};
    SmallScheme() {
        accounts.append({{col::chet, u"120651000"_s}, {col::rasdel, 2}});
        accounts.append({{col::chet, u"120551000"_s}, {col::rasdel, 1}});
    }

    // "nd|nk|sum125|org|vidb|f_chet|inn"
    Lines paired(ConsolidationLevel level, const Lines& postings, bool by_kosgu = false) const {
        const Table rows = rows_of(postings_table(), {nd, nk, sum125, org, vidb, f_chet, col::inn}, postings);
        const PairingPass pass{.scheme = scheme, .accounts = accounts, .level = level, .own_inn = u"1"_s};
        return lines_of(merged_result(paired_rows(pass, rows), by_kosgu),
                        {ns, ndpo, nkpo, ndad, nkad, vidbpo, vidbad, sumpo, sumad});
    }
};

TEST(Pairing, EachSideFitsItsLinesAndWhatFitsNoneIsListedOnce) {
    const SmallScheme small;
    // An advance without a credit account pairs; with one it does not. The transfer's two sides meet on one row,
    // each side's stars filled from the other's accounts, and the return that pairs neither way is listed once.
    const Lines postings{"120651000||100|05|10|120651000|", "120651000|130405000|7|05|10|120651000|",
                         "140120251|130251830|50|05|10|140120000|", "120551251|140110830|50|10|05|140110000|",
                         "120551000|999999999|3|10|05|120551000|"};
    EXPECT_EQ(small.paired(ConsolidationLevel::district, postings),
              (Lines{"1.|||||||0|0", "1.1|120651000||120551000||10|05|100|0",
                     "1.2|140120251|130251830|120551251|140110830|10|05|50|50", "9.|||||||0|0",
                     "9.|||120551000|999999999|10|05|0|3", "9.|120651000|130405000|||10|05|7|0"}));
    // A balance is a debit or a credit posting without a correspondent: a credit one does not answer a line that
    // wants a debit without a credit, and is listed apart, however the two accounts would read run together.
    Lines balances = postings;
    balances.push_back("|120651000|4|05|10|120651000|");
    EXPECT_EQ(small.paired(ConsolidationLevel::district, balances),
              (Lines{"1.|||||||0|0", "1.1|120651000||120551000||10|05|100|0",
                     "1.2|140120251|130251830|120551251|140110830|10|05|50|50", "9.|||||||0|0",
                     "9.|||120551000|999999999|10|05|0|3", "9.||120651000|||10|05|4|0",
                     "9.|120651000|130405000|||10|05|7|0"}));

    // By КОСГУ the accounts keep their last three characters, so rows that differ before them merge.
    const Lines others{"130301251|110105410|50|05|10|130300000|", "130302251|110106410|20|05|10|130300000|"};
    EXPECT_EQ(small.paired(ConsolidationLevel::district, others),
              (Lines{"1.|||||||0|0", "1.4|130301251|110105410|||10|05|50|0", "1.4|130302251|110106410|||10|05|20|0"}));
    EXPECT_EQ(small.paired(ConsolidationLevel::district, others, true),
              (Lines{"1.|||||||0|0", "1.4| 251| 410|||10|05|70|0"}));

    // Between administrators the own posting is the first side and another's the second, each with its own accounts
    // on both sides; the second's -100 counts as 100. Every posting that pairs nowhere is listed.
    EXPECT_EQ(small.paired(ConsolidationLevel::administrators,
                           {"130404000|140110180|100|901||130404000|1", "130404000|140110180|-100|901||130404000|2",
                            "120551000|121002000|5|902||120551000|2"}),
              (Lines{"8.|||||||0|0", "8.1|130404000|140110180|130404000|140110180|901|901|100|100", "9.|||||||0|0",
                     "9.|||120551000|121002000|902|902|0|5"}));
}

// A district's budget (1), a settlement's (2), each with its level, in the folder that sums budgets.
struct Budgets : StarterContext {
    explicit Budgets(OrganisationType type = OrganisationType::budgets) {
        context.settings.qmembase.month_bas = 3;
        context.settings.qmembase.set_type(type, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "9801";
        context.settings.qmembud.inn_bud = "9801000062";
        put(u"org_sv", {col::id, col::inn}, {"1|3", "2|4"});
        put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
            {"1|9801000062|1|Район|1", "2|22|2|Поселение|2"});
    }

    // "org|f_chet|chet|korrch|vidb|kod_ppp|kod|debit|credit", and the line when it is not 10.
    void report(const Lines& lines) {
        using namespace settlement_col;
        Lines with_month;
        for (const std::string& line : lines) {
            with_month.push_back("3|" + line + (std::ranges::count(line, '|') == 8 ? "|10" : ""));
        }
        put(u"m_125",
            {col::month_n, col::org_id, f_chet, col::chet, korrch, vidb, kod_ppp, col::kod, debit, credit,
             col::str_num},
            with_month);
    }

    SchemeCheck check(SchemeCheckRequest request) { return check_by_scheme(context, request); }

    // The district's territory and the settlement's for the transfers check: the budgets' levels, and the directory's
    // "id|inn|krn|name|sv_id|chapter|okato" of each organisation, all of the budget's kind.
    void territories(const Lines& organisations) {
        context.settings.qmembud.okato_bud = "98601000";
        put(u"org_sv", {col::id, col::inn, TextColumn(u"zna")}, {"1|3|05", "2|4|10"});
        const std::string kind = SupportKinds(folder()).b_plat_mark().toStdString();
        Lines rows;
        for (const std::string& organisation : organisations) rows.push_back(organisation + "|" + kind);
        put(u"org",
            {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id"), settlement_col::kod_ppp,
             settlement_col::okato, col::plat_mark},
            rows);
    }
};

const Columns shown{ns, vidbpo, vidbad, sumpo, sumad};

TEST(SchemeCheck, PutsTheTwoPartiesOfATransferSideBySideAndListsWhatFitsNoLine) {
    Budgets budgets;
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "1|120651560|120651560|130405999|10||00011111111111111111|5|0",
                    "2|120551660|120551660|121002151|05||00020215001100000150|0|999.99"});
    const SchemeCheck check = budgets.check({.level = ConsolidationLevel::district});
    // The advance paid against another account fits no line; its account is one of the expenses, of the giving side.
    EXPECT_EQ(lines_of(check.result, shown), (Lines{"1.|||0|0", "1.2|10|05|1000|999.99", "9.|||0|0", "9.|10|05|5|0"}));
    EXPECT_TRUE(check.compares);
    EXPECT_EQ(check.title, u"Контроль по счетам ф.0503125");

    // Behind the receiving side: the settlement's posting and a total.
    const Table behind = postings_behind(budgets.context, check.postings, check.result[1], true);
    EXPECT_EQ(lines_of(behind, {org_name, nd, nk, sum125, col::calc_mark}),
              (Lines{"Поселение|121002151|120551660|999.99|F", "|||999.99|T"}));
    const Table given = postings_behind(budgets.context, check.postings, check.result[1], false);
    EXPECT_EQ(lines_of(given, {org_name, sum125, den}), (Lines{"Район|1000|д", "|1000|"}));

    // By КОСГУ the accounts keep their last three characters.
    const SchemeCheck by_kosgu = budgets.check({.level = ConsolidationLevel::district, .by_kosgu = true});
    EXPECT_EQ(lines_of(by_kosgu.result.filter(equals(ns, u"1.2"_s)), {ndpo, nkpo, ndad, nkad}),
              Lines{" 560| 251| 151| 660"});
}

// A city's budget lends the settlement as the district's does. Behind each side of a pair are the postings of that
// pair of budgets alone, so that their total is the amount shown.
TEST(SchemeCheck, BehindASideAreThePostingsOfItsOwnPairOfBudgets) {
    Budgets budgets;
    budgets.put(u"org_sv", {col::id, col::inn}, {"1|3", "2|4", "3|5"});
    budgets.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
                {"1|9801000062|1|Район|1", "2|22|2|Поселение|2", "3|33|3|Город|3"});
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "3|120651560|120651560|130405251|10||00011111111111111111|500|0",
                    "2|120551660|120551660|121002151|05||00020215001100000150|0|999.99"});
    const SchemeCheck check = budgets.check({.level = ConsolidationLevel::district});
    ASSERT_EQ(lines_of(check.result, shown), (Lines{"1.|||0|0", "1.2|10|05|1000|999.99", "1.2|10|13|500|0"}));
    const auto behind = [&](std::size_t row, bool second_side) {
        return lines_of(postings_behind(budgets.context, check.postings, check.result[row], second_side),
                        {org_name, sum125, col::calc_mark});
    };
    EXPECT_EQ(behind(1, false), (Lines{"Район|1000|F", "|1000|T"}));
    EXPECT_EQ(behind(2, false), (Lines{"Город|500|F", "|500|T"}));
    EXPECT_EQ(behind(1, true), (Lines{"Поселение|999.99|F", "|999.99|T"}));
    EXPECT_EQ(behind(2, true), Lines{});

    // Between budgets the internal settlements of the district's own administration fit no line, and are listed
    // with every posting behind them, its own organisation's too.
    budgets.report({"1|130404000|130404000|140110180|10||00011111111111111111|7|0"});
    const SchemeCheck internal = budgets.check({.level = ConsolidationLevel::district});
    ASSERT_EQ(lines_of(internal.result, shown), (Lines{"9.|||0|0", "9.|05|10|0|7"}));
    EXPECT_EQ(lines_of(postings_behind(budgets.context, internal.postings, internal.result[1], true),
                       {org_name, sum125, col::calc_mark}),
              (Lines{"Район|7|F", "|7|T"}));
}

// The financial body of a district sums its settlements' budgets as well as its own administrators'.
TEST(SchemeCheck, InTheFinancialBodysFolderASettlementsReceiptMeetsTheDistrictsAdvance) {
    Budgets office(OrganisationType::financial_body);  // of a municipal district: its own element is "05"
    office.context.settings.qmembud.okato_bud = "98601000";
    office.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
               {"1|9801000062|1|Район|1", "2|22|2|Поселение|2", "3|33|3|Администрация|0"});
    office.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                   "2|120551660|120551660|121002151|05||00020215001100000150|0|1000",
                   "3|140120251|140120251|110105410|10||00011111111111111111|7|0",
                   "2|120551660|120551660|121002151|02||00020215001100000150|0|50"});
    // The settlement's receipt keeps its settlement's element and meets the advance on one row; the
    // administration, of no budget level, reports as the district's budget.
    EXPECT_EQ(lines_of(office.check({.level = ConsolidationLevel::district}).result, shown),
              (Lines{"1.|||0|0", "1.2|10|05|1000|1000", "5.|||0|0", "5.1|10|05|7|0"}));
    // Towards the subject every posting is the district's budget's, the settlement's too.
    EXPECT_EQ(lines_of(office.check({.level = ConsolidationLevel::subject}).result, shown),
              (Lines{"1.|||0|0", "1.2|05|02|0|50"}));
    // There the two sides are to agree while «Импорт отчёта» is ticked, whether or not a package was chosen.
    EXPECT_FALSE(office.check({.level = ConsolidationLevel::subject}).compares);
    EXPECT_TRUE(office.check({.level = ConsolidationLevel::subject, .imports_report = true}).compares);
}

// A settlement chosen at the district's level meets what the district reports against it; what the district gave
// a city is not the settlement's.
TEST(SchemeCheck, ASettlementChosenAtTheDistrictsLevelMeetsWhatTheDistrictReportsAgainstIt) {
    Budgets budgets;
    budgets.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id"), settlement_col::okato},
                {"1|9801000062|1|Район|1|98601000", "2|22|2|Поселение|2|98601410"});
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "1|120651560|120651560|130405251|13||00011111111111111111|500|0",
                    "2|120551660|120551660|121002151|05||00020215001100000150|0|999.99"});
    budgets.folder().transact([](Transaction& change) {
        change.update(u"m_125", {}, [](Row row) {
            const Decimal given = row[settlement_col::debit];
            row[settlement_col::okato] = given == 1000 ? u"98601410"_s : given == 500 ? u"98601101"_s : u"98601000"_s;
        });
    });
    const SchemeCheck check = budgets.check({.level = ConsolidationLevel::district, .org_id = 2});
    EXPECT_EQ(lines_of(check.result, shown), (Lines{"1.|||0|0", "1.2|10|05|1000|999.99"}));
    EXPECT_TRUE(check.compares);
}

TEST(SchemeCheck, TheFirstLevelIsNarrowedToTheChaptersOrTheBudgetsThatTheMonthNames) {
    using namespace scheme_code_col;
    // 921 is named first as a settlement's budget and then as a chapter; 930 as a district's budget only.
    const Lines reported{"1|140120251|140120251|120651560|10|921|00011111111111111111|1|0",
                         "1|140120251|140120251|120651560|02|921|00011111111111111111|1|0",
                         "1|140120251|140120251|120651560|02|901|00011111111111111111|1|0",
                         "1|140120251|140120251|120651560|05|930|00011111111111111111|1|0"};
    const Lines chapters{"921|Финансовое управление", "901|Администрация"};
    Budgets budgets;
    budgets.report(reported);
    budgets.put(u"ved_cl", {col::ved, TextColumn(u"ved_name")}, chapters);
    EXPECT_EQ(lines_of(scheme_check_codes(budgets.context), {code, name}),
              (Lines{"901|Администрация", "921|Финансовое управление"}));

    Budgets chief(OrganisationType::chief_administrator);
    chief.report(reported);
    chief.put(u"ved_cl", {col::ved, TextColumn(u"ved_name")}, chapters);
    EXPECT_EQ(lines_of(scheme_check_codes(chief.context), {code, name}), (Lines{"921|Финансовое управление", "930|"}));
    // With the classifier of OKATO the budgets are its own: those of a code above 1030, or without a place.
    chief.folder().transact([](Transaction& change) {
        Table places{text_field(TextColumn(u"org"), 60), text_field(settlement_col::okato, 11),
                     text_field(col::inn, 12)};
        places.append(
            {{TextColumn(u"org"), u"Город"_s}, {settlement_col::okato, u"98601000"_s}, {col::inn, u"9802"_s}});
        places.append(
            {{TextColumn(u"org"), u"Поселение"_s}, {settlement_col::okato, u"98601410"_s}, {col::inn, u"0012"_s}});
        places.append({{TextColumn(u"org"), u"Район"_s}, {col::inn, u"9801"_s}});
        change.create(u"okato", places);
    });
    EXPECT_EQ(lines_of(scheme_check_codes(chief.context), {code, name}), (Lines{"9801|Район", "9802|Город"}));
}

TEST(SchemeCheck, OnlyTheMonetaryOrTheOtherSettlementsWhenOneBoxIsTicked) {
    Budgets budgets;
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "1|140120251|140120251|110105410|10||00011111111111111111|7|0"});
    const auto sums = [&](bool monetary, bool other) {
        const SchemeCheck check =
            budgets.check({.level = ConsolidationLevel::district, .monetary = monetary, .non_monetary = other});
        return check.result.sum(sumpo);
    };
    EXPECT_EQ(sums(true, true), 1007);
    EXPECT_EQ(sums(false, false), 1007);
    EXPECT_EQ(sums(true, false), 1000);
    EXPECT_EQ(sums(false, true), 7);
}

TEST(SchemeCheck, BetweenTheAdministratorsOfABudgetTheOwnPostingsAreTheFirstSide) {
    Budgets office(OrganisationType::financial_body);
    office.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name}, {"1|9801000062|1|Финансы", "2|22|2|Школа"});
    office.report({"1|130404000|130404000|140110180||901|00011111111111111111|100|0",
                   "2|130404000|130404000|140110180||901|00011111111111111111|0|100",
                   "2|130404000|130404000|140110180|05|901|00011111111111111111|0|9",
                   "1|230404000|230404000|240110180||901|00011111111111111111|40|0",
                   "2|230404000|230404000|240110180||901|00011111111111111111|0|40"});
    const SchemeCheck check = office.check({.level = ConsolidationLevel::administrators});
    EXPECT_EQ(lines_of(check.result, shown), (Lines{"8.|||0|0", "8.1|901|901|100|100", "8.2|901|901|40|40"}));
    EXPECT_TRUE(check.compares);
    // Behind each side of a line of any accounts are the postings of its own party alone, whatever the account.
    for (std::size_t row = 1; row < check.result.size(); ++row) {
        for (const bool second_side : {false, true}) {
            const Table behind = postings_behind(office.context, check.postings, check.result[row], second_side);
            EXPECT_EQ(behind.first(sum125, equals(col::calc_mark, true)),
                      check.result[row][second_side ? sumad : sumpo])
                << check.result[row][ns].toStdString() << (second_side ? " Адм" : " ПО");
        }
    }
    // The two sides are to agree while no district or settlement is chosen: a school chosen counts as none.
    EXPECT_TRUE(office.check({.level = ConsolidationLevel::administrators, .org_id = 2}).compares);
    office.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
               {"1|9801000062|1|Финансы|1", "2|22|2|Школа|0"});
    EXPECT_FALSE(office.check({.level = ConsolidationLevel::administrators, .org_id = 1}).compares);

    // Run at once, the check takes the scheme as the folder holds it, here without its line 8.1.
    office.folder().transact([](Transaction& change) { change.erase(u"fmbt", {.where = equals(ns, u"8.1"_s)}); });
    const SchemeCheck as_held = office.check({.level = ConsolidationLevel::administrators, .rebuilds_scheme = false});
    EXPECT_EQ(lines_of(as_held.result.filter(equals(ns, u"8.1"_s)), shown), Lines{});
}

// Between the administrators of a district's budget a row without a chapter stands for the budget itself: "777" in
// the years before 2009, "444" since. Its credit turnover is a posting on the same accounts with the minus, under the
// administrator of its code.
TEST(SchemeCheck, BetweenAdministratorsARowWithoutAChapterIsTheDistrictsBudgetOfItsYear) {
    for (const auto& [year, chapter] : {std::pair{2008, "777"}, std::pair{2009, "444"}}) {
        Budgets office(OrganisationType::financial_body);
        office.context.settings.qmembase.god_bas = year;
        office.report({"2|130404000|130404000|140110180|||90101049900000110121|0|100"});
        const SchemeCheck check = office.check({.level = ConsolidationLevel::administrators});
        EXPECT_EQ(lines_of(check.postings, {nd, nk, sum125, org, vidb}),
                  Lines{std::string("130404000|140110180|-100|") + chapter + "|901"})
            << year;
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace cross_col;
using settlement_col::credit;
using settlement_col::debit;
using settlement_col::korrch;

TEST(PairedAccounts, EachRowIsComparedWithTheTotalsOfItsPairAgainstTheSameCounterparty) {
    Budgets budgets;
    // The transfers accrued (140120251) are held against the payables that they raised only (130251830, the seventh
    // character apart), and meet the payables settled; a line of 500 and above takes no part.
    budgets.report({"1|130251830|130251830|120651660|10|923|00011111111111111111|5|0|510",
                    "1|140120251|140120251|130251730|10|921|00011111111111111111|100|0",
                    "1|140120251|140120251|130251830|10|921|00011111111111111111|50|0",
                    "1|140120251|140120251|130405251|10|921|00011111111111111111|9|0",
                    "1|130251830|130251830|130405251|10|921|00011111111111111111|150|0",
                    "1|140120251|140120251|130251730|10|922|00011111111111111111|70|0",
                    "1|140120251|140120251|130251730|10|923|00011111111111111111|30|0",
                    "1|130251830|130251830|120651660|10|923|00011111111111111111|30|0"});
    const std::optional<CrossCheck> check = paired_accounts(budgets.context, 0);
    ASSERT_TRUE(check);
    const std::string line = "_____________|_________|___|0|0";
    // 100 and 50 against 921 each differ from the pair's 150, although the totals agree: the whole block is marked.
    // Against 922 the pair has nothing, and against 923 it has 30.
    EXPECT_EQ(lines_of(check->rows, {org_name, f_chet, kod_ppp, debit, c00}),
              (Lines{"Район|140120251|921|100|1", "Район|140120251|921|50|1", "Район|130251830|921|150|1", line,
                     "Район|140120251|922|70|1", "Район|130251830|922|0|1", line, "Район|140120251|923|30|0",
                     "Район|130251830|923|30|0", line}));

    // Two organisations of one name are one block: each has a partner row of zero, which differs from the other's
    // 100, and one line of underscores closes the block.
    budgets.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
                {"1|9801000062|1|Район|1", "2|22|2|Район|2"});
    budgets.report({"1|140120251|140120251|130251730|10|921|00011111111111111111|100|0",
                    "2|130251830|130251830|130405251|10|921|00011111111111111111|100|0"});
    const std::optional<CrossCheck> together = paired_accounts(budgets.context, 0);
    ASSERT_TRUE(together);
    EXPECT_EQ(lines_of(together->rows, {org_name, f_chet, debit, c00}),
              (Lines{"Район|140120251|100|1", "Район|140120251|0|1", "Район|130251830|100|1", "Район|130251830|0|1",
                     "_____________|_________|0|0"}));

    budgets.put(u"m_125", {col::org_id}, {});
    EXPECT_FALSE(paired_accounts(budgets.context, 0));
    EXPECT_THAT(budgets.dialogs.messages, ElementsAre(" : По выбранной организации не обнаружено отчетов ф.0503125"));
}

// One organisation chosen in the main window: only its rows take part and its name closes the title. Its two
// lines of one account against one counterparty add up before they are weighed against the pair.
TEST(PairedAccounts, OneChosenOrganisationIsCheckedAloneUnderItsName) {
    Budgets budgets;
    budgets.report({"1|140120251|140120251|130251730|10|921|00011111111111111111|60|0|10",
                    "1|140120251|140120251|130251730|10|921|00011111111111111111|40|0|20",
                    "1|130251830|130251830|130405251|10|921|00011111111111111111|100|0",
                    "2|140120251|140120251|130251730|10|921|00011111111111111111|5|0"});
    const std::optional<CrossCheck> check = paired_accounts(budgets.context, 1);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->title, "Проверка отчетов ф.0503125 по парным счетам. Район");
    EXPECT_EQ(lines_of(check->rows, {org_name, f_chet, debit, c00}),
              (Lines{"Район|140120251|100|0", "Район|130251830|100|0", "_____________|_________|0|0"}));
    EXPECT_EQ(paired_accounts(budgets.context, 0)->title, "Проверка отчетов ф.0503125 по парным счетам. ");
}

TEST(Transfers, SetWhatOneBudgetTransferredBesideWhatTheOtherReceived) {
    Budgets budgets(OrganisationType::financial_body);
    budgets.territories({"1|9801000062|1|Район|1|901|98601000", "4|24|0|Администрация поселения|0|921|98601410",
                         "2|22|2|Поселение|2|921|98601410"});
    // The settlements (2, and 4 that the directory leaves out) report from the district's territory, the others from
    // the settlement's. The district's transfer names the settlement's codes, which its administration shares: it is
    // taken to go to the settlement, which takes part.
    const auto report = [&](const Lines& lines) {
        budgets.report(lines);
        budgets.folder().transact([](Transaction& change) {
            change.update(u"m_125", {}, [](Row row) {
                const bool of_settlement = row[col::org_id] == 2 || row[col::org_id] == 4;
                row[settlement_col::okato] = of_settlement ? u"98601000"_s : u"98601410"_s;
            });
        });
    };
    // The settlement's administration, left out of the consolidation, declares the receipt as its budget does: it
    // is not counted a second time.
    const Lines reported{"1|140120251|140120251|120651560|10|921|00011111111111111111|1000|0",
                         "2|140110151|140110151|120551560|05|901|00011111111111111111|0|999.99",
                         "4|140110151|140110151|120551560|05|901|00011111111111111111|0|999.99"};
    report(reported);
    const Columns parties{f_chet, org_name, kod_ppp, debit, pp_chet, org_name1, settlement_col::kod_ppp1, c60, pr};
    const std::optional<CrossCheck> check = transfers(budgets.context);
    ASSERT_TRUE(check);
    EXPECT_EQ(lines_of(check->rows, parties), (Lines{"140120251|Район|921|1000|140110151|Поселение|901|999.99|1",
                                                     "140120251|ИТОГО||1000|140110151|ИТОГО||999.99|5"}));
    // The chapter that the directory lacked comes with the element and the place that the report names, and the
    // name of the first organisation of that chapter and place in the directory.
    EXPECT_THAT(lines_of(budgets.folder().read(u"ved_cl").filter(equals(col::ved, u"921"_s)),
                         {col::ved, settlement_col::vidb, settlement_col::okato, TextColumn(u"ved_name")}),
                ElementsAre("921|10|98601410|Администрация поселения"));

    // A financial body leaves its settlements' budgets out of its own forms; their reports still answer its
    // transfers, and the administration stays out: what the budget received meets what the district transferred.
    budgets.folder().transact([](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, 2)}, [](Row row) { row[TextColumn(u"krn")] = u"0"_s; });
    });
    EXPECT_EQ(lines_of(transfers(budgets.context)->rows, parties),
              (Lines{"140120251|Район|921|1000|140110151|Поселение|901|999.99|1",
                     "140120251|ИТОГО||1000|140110151|ИТОГО||999.99|5"}));
    report({"1|140120251|140120251|120651560|10|921|00011111111111111111|1000|0",
            "2|140110151|140110151|120551560|05|901|00011111111111111111|0|1000",
            "4|140110151|140110151|120551560|05|901|00011111111111111111|0|1000"});
    EXPECT_EQ(lines_of(transfers(budgets.context)->rows, parties),
              (Lines{"140120251|Район|921|1000|140110151|Поселение|901|1000|0",
                     "140120251|ИТОГО||1000|140110151|ИТОГО||1000|5"}));

    // What an organisation that the directory lacks transferred stays, with no name or codes of its own, and so no
    // receiving party; it counts in the total.
    Lines with_unknown = reported;
    with_unknown.push_back("3|140120251|140120251|120651560|10|921|00011111111111111111|40|0");
    report(with_unknown);
    EXPECT_EQ(lines_of(transfers(budgets.context)->rows, parties),
              (Lines{"140120251|Район|921|1000|140110151|Поселение|901|999.99|1", "140120251||921|40|140110151|||0|1",
                     "140120251|ИТОГО||1040|140110151|ИТОГО||999.99|5"}));

    // The settlement names the district by an element that is not its level's (13, where the district's is 05): the
    // two declarations of one transfer no longer meet, and each stands marked beside a zero.
    report({"1|140120251|140120251|120651560|10|921|00011111111111111111|1000|0",
            "2|140110151|140110151|120551560|13|901|00011111111111111111|0|1000"});
    Columns with_element = parties;
    with_element.insert(with_element.begin() + 7, vidb1);
    EXPECT_EQ(lines_of(transfers(budgets.context)->rows, with_element),
              (Lines{"140120251|Район|921|1000|140110151|Поселение|901|05|0|1",
                     "140120251|Район|921|0|140110151|Поселение|901|13|1000|1",
                     "140120251|ИТОГО||1000|140110151|ИТОГО|||1000|5"}));
}

// An organisation numbered above 999 comes after the total of its account, which is numbered 999: the order is
// that of the numbers, not of their digits.
TEST(Transfers, AnOrganisationNumberedAbove999FollowsTheTotalOfItsAccount) {
    Budgets budgets(OrganisationType::financial_body);
    budgets.territories({"1|9801000062|1|Район|1|901|98601000", "2|22|2|Поселение|2|921|98601410",
                         "1000|33|3|Отдел района|1|905|98601000"});
    budgets.report({"1|140120251|140120251|120651560|10|921|00011111111111111111|1000|0",
                    "1000|140120251|140120251|120651560|10|921|00011111111111111111|40|0",
                    "2|140110151|140110151|120551560|05|901|00011111111111111111|0|1000"});
    budgets.folder().transact([](Transaction& change) {
        change.update(u"m_125", {}, [](Row row) {
            row[settlement_col::okato] = row[col::org_id] == 2 ? u"98601000"_s : u"98601410"_s;
        });
    });
    const std::optional<CrossCheck> check = transfers(budgets.context);
    ASSERT_TRUE(check);
    EXPECT_EQ(
        lines_of(check->rows, {col::org_id, org_name, kod_ppp, debit, org_name1, settlement_col::kod_ppp1, c60, pr}),
        (Lines{"1|Район|921|1000|Поселение|901|1000|0", "999|ИТОГО||1040|ИТОГО||1000|5",
               "1000|Отдел района|921|40|Поселение|905|0|1"}));
}

TEST(AgainstInstitutions, EachFormsDebitMeetsTheOthersCreditPerInn) {
    Budgets budgets;
    budgets.put(u"m_125", {col::org_id, col::month_n, f_chet, korrch, debit, credit},
                {"1|3|130406000|120611560|500|0", "2|3|130405000|120611560|7|0"});
    budgets.put(u"m_725", {col::org_id, col::month_n, f_chet, korrch, debit, credit},
                {"1|3|130406000|120611560|20|500"});
    const CrossCheck check = against_institutions(budgets.context, 0);
    EXPECT_EQ(lines_of(check.rows, {org_name, gr1, debit, c70, credit, c60, mark, mark1}),
              (Lines{"Район|20611|500|500|0|20||1", "Всего||500|500|0|20||1"}));
}

// The budget's and the institution's records of one INN meet; an INN without a record of the budget's kind chooses
// nothing, so every organisation takes part.
TEST(AgainstInstitutions, OneChosenOrganisationNarrowsTheCheckToItsInn) {
    Budgets budgets;
    budgets.put(u"org", {col::id, col::inn, org_name, col::plat_mark},
                {"1|9801000062|Район|БД", "2|9801000062|Район|ПДД", "3|22|Поселение|БД", "4|33|Учреждение|ПДД"});
    budgets.put(u"m_125", {col::org_id, col::month_n, f_chet, korrch, debit, credit},
                {"1|3|130406000|120611560|500|0", "3|3|230406000|120611560|0|40", "4|3|130406000|120811000|9|0"});
    budgets.put(u"m_725", {col::org_id, col::month_n, f_chet, korrch, debit, credit},
                {"2|3|130406000|120611560|0|500"});
    const Columns shown{org_name, gr1, debit, c70, credit, c60, mark, mark1};
    const Lines all{"Поселение|20611|0|0|40|0||1", "Учреждение|20811|9|0|0|0|1|", "Район|20611|500|500|0|0||",
                    "Всего||509|500|40|0|1|1"};
    EXPECT_THAT(lines_of(against_institutions(budgets.context, 0).rows, shown),
                testing::UnorderedElementsAreArray(all));
    EXPECT_THAT(lines_of(against_institutions(budgets.context, 4).rows, shown),
                testing::UnorderedElementsAreArray(all));
    EXPECT_EQ(lines_of(against_institutions(budgets.context, 2).rows, shown),
              (Lines{"Район|20611|500|500|0|0||", "Всего||500|500|0|0||"}));
}

TEST(AgainstBalance, ComparesTheSettlementsOfEachCodeWithTheBalance) {
    Budgets budgets(OrganisationType::financial_body);
    budgets.put(u"templ10", {col::rasdel, scheme_col::kol_zn}, {"1|10", "2|4"});
    budgets.report({"2|140110151|140110151|120551560|05|901|92120215002000015150|100|350",
                    "2|140120251|140120251|120651560|05|901|92101049900000110251|80|0"});
    budgets.put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, col::c[2], col::c[3]},
                {"2|3|1|140110151|92120215002000000150|0|250", "2|3|2|140120251|92101040000000000251|80.01|0"});
    const CrossCheck check = against_balance(budgets.context, 2);
    EXPECT_EQ(lines_of(check.rows, {col::rasdel, col::kod, c110, c125, c110_125, pr}),
              (Lines{"1|00020215002000000150|250|250|0|0", "1|Итого по КОСГУ 151|250|250|0|0",
                     "2|00001040000000000251|80.01|80|0.01|1", "2|Итого по КОСГУ 251|80.01|80|0.01|0"}));
}

// A scheme that keeps the whole code after the administrator keeps no more than its 14 characters before the
// КОСГУ: the settlements' code then meets the balance's own, which keeps them all.
TEST(AgainstBalance, AWholeCodeKeptByTheSchemeMeetsTheBalancesCode) {
    Budgets budgets(OrganisationType::financial_body);
    budgets.put(u"templ10", {col::rasdel, scheme_col::kol_zn}, {"1|17"});
    budgets.report({"2|140110151|140110151|120551560|05|901|92120215002000015150|0|350"});
    budgets.put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, col::c[2], col::c[3]},
                {"2|3|1|140110151|92120215002000015150|0|350"});
    EXPECT_EQ(lines_of(against_balance(budgets.context, 2).rows, {col::kod, c110, c125, pr}),
              (Lines{"00020215002000015150|350|350|0", "Итого по КОСГУ 151|350|350|0"}));
}

// With no organisation chosen neither side has rows: those of the organisation 0, which there is not.
TEST(AgainstBalance, ReadsNoBalanceWhenNoOrganisationIsChosen) {
    Budgets budgets(OrganisationType::financial_body);
    budgets.put(u"templ10", {col::rasdel, scheme_col::kol_zn}, {"1|10", "2|4"});
    budgets.report({"2|140110151|140110151|120551560|05|901|92120215002000015150|0|350"});
    budgets.put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, col::c[2], col::c[3]},
                {"2|3|1|140110151|92120215002000000150|0|250"});
    EXPECT_THAT(lines_of(against_balance(budgets.context, 0).rows, {col::kod, c110, c125}), testing::IsEmpty());
}

// The chosen administrator's settlements in cash of the incomes of code 151 against its 0503127: the code's
// administrator does not count, a correspondent account other than the cash, the budget's account and the
// settlements with the budget leaves a row out, and so does a code of another group.
TEST(AgainstExecution, ComparesTheCashSettlementsOfCode151WithTheExecutedIncomes) {
    Budgets office(OrganisationType::financial_body);
    office.put(u"org", {col::id, col::inn, org_name}, {"1|9801|Финансовый орган", "2|22|Администрация"});
    office.report({"2|140110151|140110151|121002151|10|901|90120215001000000151|0|1000",
                   "2|140110151|140110151|120101510|10|901|90120215001000000151|200|0",
                   "2|140110151|140110151|130405151|10|901|90120225001000000151|0|300",
                   "2|140110151|140110151|140110151|10|901|90120225001000000151|0|999",
                   "2|140110120|140110120|121002120|10|901|90111105010000000120|0|50",
                   "1|140110151|140110151|121002151|10|901|90120215001000000151|0|7777"});
    office.put(u"kdoh_127", {col::org_id, col::month_n, col::kod, col::fact},
               {"2|3|90120215001000000151|800", "2|3|90220225001000000151|300.01", "2|3|90111105010000000120|50",
                "2|3|90120230024000000151|40", "1|3|90120215001000000151|5"});

    const ExecutionCheck check = against_execution(office.context, 2);
    EXPECT_EQ(check.form.number, u"0503127");
    EXPECT_EQ(check.check.title, u"Контроль денежных средств из ф.0503125 с отчетом об исполнении бюджета");
    // 1000 received less 200 returned meet the 800 executed; a kopeck more was executed of the other subsidy, and
    // the third code was executed without any settlement.
    EXPECT_EQ(lines_of(check.check.rows, {col::rasdel, col::kod, c127, c125, c127_125, pr, col::calc_mark}),
              (Lines{"0|00020215001000000151|800|800|0|0|F", "0|00020225001000000151|300.01|300|0.01|1|F",
                     "0|00020230024000000151|40|0|40|1|F", "0|ИТОГО|1140.01|1100|40.01|0|T"}));

    // With no organisation chosen there is nothing to compare.
    EXPECT_EQ(lines_of(against_execution(office.context, 0).check.rows, {col::kod, c127, c125, c127_125}),
              Lines{"ИТОГО|0|0|0"});
}

// The form compared follows the chosen organisation, and the button's caption names it, as in the "110-125" check
// but for the budgets' members: their caption says 0503127 while they are compared with their 0503317. For
// 0503317 the settlements with the budget's own elements 10 and 05 do not count.
TEST(AgainstExecution, TakesTheFormThatTheChosenOrganisationMakes) {
    struct Case {
        OrganisationType type;
        BudgetLevel level;
        std::string inn, caption, form, compared;
    };
    using enum OrganisationType;
    for (const Case& c : std::vector<Case>{
             {budgets, BudgetLevel::none, "9801", "317-125", "0503317", "317|3|314"},
             {budgets, BudgetLevel::none, "98010001", "117-125", "0503117", "117|123|-6"},
             {budgets, BudgetLevel::none, "22", "127-125", "0503317", "317|3|314"},
             {financial_body, BudgetLevel::municipal_district, "9801", "117-125", "0503117", "117|123|-6"},
             {financial_body, BudgetLevel::city_district, "9801", "317-125", "0503317", "317|3|314"},
             {financial_body, BudgetLevel::municipal_district, "22", "127-125", "0503127", "127|123|4"},
         }) {
        SCOPED_TRACE(c.inn + " " + c.form);
        Budgets office(c.type);
        office.context.settings.qmembase.set_type(c.type, c.level);
        office.put(u"org", {col::id, col::inn, org_name}, {"1|" + c.inn + "|Бюджет"});
        office.report({"1|140110151|140110151|121002151|10|901|90120215001000000151|0|100",
                       "1|140110151|140110151|121002151|05|901|90120215001000000151|0|20",
                       "1|140110151|140110151|121002151|13|901|90120215001000000151|0|3"});
        office.put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::fact}, {"1|3|90120215001000000151|117"});
        office.put(u"kdoh_317", {col::org_id, col::month_n, col::kod, col::c[13]}, {"1|3|90120215001000000151|317"});
        office.put(u"kdoh_127", {col::org_id, col::month_n, col::kod, col::fact}, {"1|3|90120215001000000151|127"});

        EXPECT_EQ(execution_check_caption(office.context, 1).toStdString(), c.caption);
        const ExecutionCheck check = against_execution(office.context, 1);
        EXPECT_EQ(check.form.number.toStdString(), c.form);
        EXPECT_EQ(lines_of(check.check.rows.filter(equals(col::calc_mark, false)),
                           {check.form.amount, c125, check.form.deviation}),
                  Lines{c.compared});
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The demo's financial body, whose 0503125 agrees with its 0503110, but for a kopeck planted in one row.
TEST(AgainstBalance, FindsAKopeckPlantedInTheDemosSettlements) {
    DemoContext finance(demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = 12;
    save_december_of(finance.context, std::array{demo::financial_body});
    const int id = demo::financial_body.id;
    const auto deviations = [&] {
        return lines_of(
            against_balance(finance.context, id).rows.filter([](ConstRow row) { return row[c110_125] != 0; }),
            {col::kod, c110_125});
    };
    ASSERT_TRUE(against_balance(finance.context, id).rows.any([](ConstRow row) { return row[c125] != 0; }));
    EXPECT_THAT(deviations(), testing::IsEmpty());

    const Selection saved{.organisations = {{id}}, .month = 12};
    Table rows = finance.folder().read(u"m_125", saved);
    const auto planted = rows.find([](ConstRow row) {
        return !row[col::calc_mark] && row[f_chet] == u"140120251" && row[col::kod] == u"99214039900000540540" &&
               row[settlement_col::debit] != 0;
    });
    ASSERT_TRUE(planted);
    (*planted)[settlement_col::debit] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"m_125", saved, rows); });
    EXPECT_EQ(deviations(), (Lines{"00014039900000540540|-0.01", "Итого по КОСГУ 251|-0.01"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// On the demo the district's budget declares the transfers it paid its settlements in advance, accrued and set off,
// and each settlement their receipt and accrual. What the district paid meets what each settlement received, line
// 1.2 of the control scheme, and what it accrued what each settlement accrued, line 1.3; both pairs of the transfers
// check agree: the rural one with 350 000 in cash and the building of 120 000 handed in kind, which both sides book
// as a transfer (251 and 151, the scheme's line 5.1). Every posting answers a line of the scheme, no line shows two
// different amounts (the budget credit that the district lent the urban settlement stands at 400 000 on both), and
// every account agrees with its pair. A kopeck more in one accrual shows in all three
// checks.
TEST(Transfers, TheDemosBudgetsDeclareTheirTransfersAlikeAndAKopeckShows) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    const auto differing = [&] {
        const std::optional<CrossCheck> check = transfers(budgets.context);
        EXPECT_TRUE(check);
        return lines_of(check->rows.filter([](ConstRow row) { return row[pr] == 1; }),
                        {org_name, kod_ppp, debit, org_name1, c60});
    };
    const auto by_scheme = [&] {
        const SchemeCheck check = check_by_scheme(budgets.context, {.level = ConsolidationLevel::district});
        return lines_of(check.result, shown);
    };
    const auto unpaired = [&] {
        const std::optional<CrossCheck> check = paired_accounts(budgets.context, 0);
        EXPECT_TRUE(check);
        return lines_of(check->rows.filter(equals(c00, 1)), {f_chet, kod_ppp, debit});
    };
    EXPECT_THAT(differing(), testing::IsEmpty());
    // The receiver's accrual seen from its income (1.4) and the district's set-off (1.5) have one side only.
    EXPECT_THAT(by_scheme(), ElementsAre("1.|||0|0", "1.2|10|05|350000|350000", "1.2|13|05|700000|700000",
                                         "1.3|10|05|350000|350000", "1.3|13|05|700000|700000", "1.4|10|05|0|350000",
                                         "1.4|13|05|0|700000", "1.5|10|05|350000|0", "1.5|13|05|700000|0", "5.|||0|0",
                                         "5.1|10|05|120000|120000", "6.|||0|0", "6.4|13|05|400000|400000"));
    EXPECT_THAT(unpaired(), testing::IsEmpty());

    const Selection saved{.organisations = {{demo::budget_id}}, .month = 12};
    Table rows = budgets.folder().read(u"m_125", saved);
    const auto accrual = rows.find([](ConstRow row) {
        return row[f_chet] == u"140120251" && row[korrch] == u"130251730" && row[kod_ppp] == u"922";
    });
    ASSERT_TRUE(accrual);
    (*accrual)[debit] += 0.01_dec;
    budgets.folder().transact([&](Transaction& change) { change.replace(u"m_125", saved, rows); });
    EXPECT_THAT(differing(), ElementsAre("Бюджет района|922|700000.01|Бюджет Озерного городского поселения|700000"));
    EXPECT_THAT(by_scheme(), testing::Contains("1.3|13|05|700000.01|700000"));
    EXPECT_THAT(unpaired(), ElementsAre("140120251|922|700000.01", "130251830|922|700000"));
}

// In the financial body's folder the financial body's own 0503125, made from its books, declares the transfers that
// it paid each settlement in advance, accrued on the settlement's report and set off; the administration the
// building that it handed the rural settlement, which names the administration as the giver. Each settlement
// declares what it received and accrued, so the transfers check meets every giver with its receiver, 350 000,
// 700 000 and 120 000; at the level of the district the scheme sets the advance beside the receipt (1.2) and the
// accruals side by side (1.3), and the budget credit of 400 000 that the urban settlement still owes (6.4). Every
// account of a settlement and of the financial body agrees with its pair. A kopeck more in the financial body's
// accrual shows in all three.
TEST(Transfers, TheFinancialBodysBooksMeetTheSettlementsDeclarationsInItsFolder) {
    DemoContext finance(demo::Role::financial_body);
    finance.context.settings.qmembase.month_bas = 12;
    save_december_of(finance.context, std::array{demo::financial_body});
    const auto pairs = [&] {
        const std::optional<CrossCheck> check = transfers(finance.context);
        EXPECT_TRUE(check);
        return lines_of(check->rows, {org_name, kod_ppp, debit, org_name1, settlement_col::kod_ppp1, c60, pr});
    };
    const auto by_scheme = [&] {
        const SchemeCheck check = check_by_scheme(finance.context, {.level = ConsolidationLevel::district});
        return lines_of(check.result.filter([](ConstRow row) { return row[sumpo] != 0 && row[sumad] != 0; }), shown);
    };
    const auto unpaired = [&] {
        Lines found;
        for (const int id : {demo::financial_body.id, demo::settlements[0].id, demo::settlements[1].id}) {
            const std::optional<CrossCheck> check = paired_accounts(finance.context, id);
            EXPECT_TRUE(check);
            for (const std::string& line : lines_of(check->rows.filter(equals(c00, 1)), {f_chet, kod_ppp, debit}))
                found.push_back(line);
        }
        return found;
    };
    // The settlements' administrations, whose reports the folder holds too, declare the district's transfer that they
    // administer as received, as their budgets do; the directory leaves them out of the consolidation, and so out of
    // the check, which meets each transfer with its receipt once: 120 000 + 350 000 + 700 000 = 1 170 000 a side.
    EXPECT_THAT(pairs(),
                ElementsAre("Администрация района|921|120000|Бюджет Заречного сельского поселения|901|120000|0",
                            "Финансовое управление|921|350000|Бюджет Заречного сельского поселения|992|350000|0",
                            "Финансовое управление|922|700000|Бюджет Озерного городского поселения|992|700000|0",
                            "ИТОГО||1170000|ИТОГО||1170000|5"));
    // The check by the scheme leaves out what the directory leaves out of the consolidation: here the settlements'
    // budgets, which the transfers check keeps.
    count_the_settlements_as_members(finance.folder());
    EXPECT_THAT(by_scheme(),
                ElementsAre("1.2|10|05|350000|350000", "1.2|13|05|700000|700000", "1.3|10|05|350000|350000",
                            "1.3|13|05|700000|700000", "5.1|10|05|120000|120000", "6.4|13|05|400000|400000"));
    EXPECT_THAT(unpaired(), testing::IsEmpty());

    const Selection saved{.organisations = {{demo::financial_body.id}}, .month = 12};
    Table rows = finance.folder().read(u"m_125", saved);
    const auto accrual = rows.find(
        [](ConstRow row) { return !row[col::calc_mark] && row[f_chet] == u"140120251" && row[kod_ppp] == u"922"; });
    ASSERT_TRUE(accrual);
    (*accrual)[debit] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"m_125", saved, rows); });
    EXPECT_THAT(pairs(), testing::Contains(
                             "Финансовое управление|922|700000.01|Бюджет Озерного городского поселения|992|700000|1"));
    EXPECT_THAT(by_scheme(), testing::Contains("1.3|13|05|700000.01|700000"));
    EXPECT_THAT(unpaired(), ElementsAre("140120251|922|700000.01", "130251830|922|700000"));

    // A kopeck more in what the rural settlement's budget received shows on the receiving side.
    const Selection rural{.organisations = {{demo::settlements[0].id}}, .month = 12};
    Table received = finance.folder().read(u"m_125", rural);
    const auto receipt = received.find(
        [](ConstRow row) { return !row[col::calc_mark] && row[f_chet] == u"140110151" && row[kod_ppp] == u"992"; });
    ASSERT_TRUE(receipt);
    (*receipt)[settlement_col::credit] += 0.01_dec;
    finance.folder().transact([&](Transaction& change) { change.replace(u"m_125", rural, received); });
    EXPECT_THAT(pairs(), testing::Contains(
                             "Финансовое управление|921|350000|Бюджет Заречного сельского поселения|992|350000.01|1"));
}

// What a chief administrator's package carries of its 0503125: the district's transfer of 1000 that its budget
// received, of `month`, with `mppp` the administrator whose report it is.
Table their_transfer(int month, const QString& mppp) {
    Table theirs{text_field(col::inn, 12),
                 text_field(org_name, 100),
                 integer_field(col::month_n),
                 logical_field(col::calc_mark),
                 text_field(f_chet, 9),
                 text_field(col::chet, 9),
                 text_field(settlement_col::korrch, 9),
                 text_field(col::kod, 20),
                 text_field(kod_ppp, 4),
                 text_field(okato, 11),
                 text_field(vidb, 2),
                 text_field(col::k_name, 100),
                 amount_field(settlement_col::debit),
                 amount_field(settlement_col::credit),
                 text_field(TextColumn(u"mppp"), 4)};
    theirs.append({{col::inn, u"7700000001"_s},
                   {org_name, u"ГРБС"_s},
                   {col::month_n, month},
                   {f_chet, u"120551660"_s},
                   {col::chet, u"120551660"_s},
                   {settlement_col::korrch, u"121002151"_s},
                   {col::kod, u"00020215001100000150"_s},
                   {kod_ppp, u"901"_s},
                   {okato, u"98601000"_s},
                   {vidb, u"05"_s},
                   {settlement_col::credit, 1000},
                   {TextColumn(u"mppp"), mppp}});
    return theirs;
}

// A chief administrator's package whose 0503125 answers the district's transfer at the first level.
TEST(SchemeCheck, TakesTheOtherPartysReportFromItsPackageAndLeavesTheStationsFilesAlone) {
    Budgets office(OrganisationType::financial_body);
    office.context.settings.qmembud.okato_bud = "98601000";
    office.report({"2|120651560|120651560|130405251|02|921|00011111111111111111|1000|0"});

    const QString staged = office.context.TmpDir() + u"/f125.dbf"_s;
    write_file(staged, "the station's own");
    const Table theirs = their_transfer(3, u"921"_s);
    QTemporaryDir made;
    write_dbf(made.filePath("f125.dbf"), theirs);
    const QString package = made.filePath("921.zip");
    ziparc archive(package, ziparc::replace);
    archive.add_file({.name = u"f125.dbf"_s}, made.filePath("f125.dbf"));
    archive.add({.name = u"qch_org.dbf"_s}, "not to be unpacked over the station's");
    archive.zipclose();

    const SchemeCheck check =
        office.check({.level = ConsolidationLevel::subject, .code = u"921"_s, .package = package});
    EXPECT_EQ(lines_of(check.result.filter(equals(ns, u"1.2"_s)), shown), Lines{"1.2|02|05|1000|1000"});
    EXPECT_TRUE(check.compares);
    EXPECT_TRUE(check.unpacked);
    QFile own(staged);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "the station's own");
    EXPECT_FALSE(QFile::exists(office.context.TmpDir() + u"/qch_org.dbf"_s));
}

// A file chosen as the package that is no archive is reported, and the check goes on with the year folder's rows.
TEST(SchemeCheck, AFileThatIsNoPackageLeavesTheCheckToTheYearFolder) {
    Budgets office(OrganisationType::financial_body);
    office.context.settings.qmembud.okato_bud = "98601000";
    office.report({"2|120651560|120651560|130405251|02|921|00011111111111111111|1000|0"});
    QTemporaryDir made;
    const QString package = made.filePath("921.zip");
    write_file(package, "not an archive");

    const SchemeCheck check =
        office.check({.level = ConsolidationLevel::subject, .code = u"921"_s, .package = package});
    EXPECT_EQ(lines_of(check.result.filter(equals(ns, u"1.2"_s)), shown), Lines{"1.2|02|05|1000|0"});
    // Its folder is not the one to offer for the next package.
    EXPECT_FALSE(check.unpacked);
    ASSERT_EQ(office.dialogs.messages.size(), 1u);
    EXPECT_THAT(office.dialogs.messages.front(), testing::HasSubstr("921.zip"));
}

// A package of another month and another chief administrator adds nothing and says why; the year folder's rows are
// still laid against what the other party should have reported.
TEST(SchemeCheck, APackageOfAnotherMonthIsNotImportedAndSaysWhoseAndWhichItIs) {
    Budgets office(OrganisationType::financial_body);
    office.context.settings.qmembud.okato_bud = "98601000";
    office.report({"2|120651560|120651560|130405251|02|921|00011111111111111111|1000|0"});
    QTemporaryDir made;
    write_dbf(made.filePath("f125.dbf"), their_transfer(2, u"905"_s));
    const QString package = made.filePath("921.zip");
    ziparc archive(package, ziparc::replace);
    archive.add_file({.name = u"f125.dbf"_s}, made.filePath("f125.dbf"));
    archive.zipclose();

    const SchemeCheck check = office.check(
        {.level = ConsolidationLevel::subject, .code = u"921"_s, .package = package, .imports_report = true});
    EXPECT_EQ(lines_of(check.result.filter(equals(ns, u"1.2"_s)), shown), Lines{"1.2|02|05|1000|0"});
    EXPECT_TRUE(check.compares);
    EXPECT_THAT(
        office.dialogs.messages,
        ElementsAre("Импорт не выполнен.: Отчет содержит данные ГРБС 905 .\nОтчет содержит данные за 02 месяц.\n"));
}

// In the budgets' folder of the demo the district pays each of its two settlements a transfer, 350 000 to the rural
// one and 700 000 to the urban one. Whichever side of whichever line the user looks behind, the postings listed add
// up to the amount shown there, by accounts as by КОСГУ.
TEST(SchemeCheck, OnTheDemoThePostingsBehindEverySideAddUpToItsAmount) {
    DemoContext budgets(demo::Role::budgets);
    budgets.context.settings.qmembase.month_bas = 12;
    for (const bool by_kosgu : {false, true}) {
        const SchemeCheck check =
            check_by_scheme(budgets.context, {.level = ConsolidationLevel::district, .by_kosgu = by_kosgu});
        Lines received;
        for (ConstRow row : check.result) {
            for (const bool second_side : {false, true}) {
                const Decimal shown = row[second_side ? sumad : sumpo];
                if (shown == 0) continue;
                const Table behind = postings_behind(budgets.context, check.postings, row, second_side);
                const auto is_total = [](ConstRow line) { return line[col::calc_mark] == true; };
                EXPECT_EQ(behind.sum(sum125, [&](ConstRow line) { return !is_total(line); }), shown)
                    << row[ns].toStdString() << (second_side ? " Адм" : " ПО") << (by_kosgu ? " КОСГУ" : "");
                EXPECT_EQ(behind.first(sum125, is_total), shown);
                if (row[ns].trimmed() == u"1.2" && second_side) received.push_back(shown.to_string().toStdString());
            }
        }
        EXPECT_THAT(received, testing::UnorderedElementsAre("350000", "700000")) << by_kosgu;
    }
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace pairing_col;
using settlement_col::credit;
using settlement_col::debit;
using settlement_col::f_chet;
using settlement_col::korrch;

const Columns of_level3{ns, ndpo, nkpo, ndad, nkad, sumpo, sumad};

// The participants of one budget, calculated from their books by the chief administrator, chapter 901: the
// administration (1, the user's own organisation) hands its school (2) a machine of 180 worn by 60 through their
// internal settlements, and hands the rural settlement's budget, chapter 921 of the element 10, a building of 120.
class BetweenParticipants : public FromPostings {
protected:
    static constexpr int the_school = library;

    BetweenParticipants() {
        context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::municipal_district);
        context.settings.qmembud.ved_bud = "901";
        put(u"ved_cl", {col::ved, TextColumn(u"ved_name"), col::inn, post::okato, settlement_col::vidb},
            {"000|Без главы||", "901|Администрация района|7700000001|98601000|05",
             "921|Бюджет Заречного сельского поселения|9801000217|98601410|10"});
        const Columns postings =
            post::administrators + post::expense_codes + Columns{post::nd, post::nk, post::gsum, post::n_org, col::ved};
        const std::string codes = "901|901|0702|0110100590|244|0702|0110100590|244|";
        write_postings(postings,
                       {codes + "130404310|110134410|180|Школа|901", codes + "110434411|130404310|60|Школа|901",
                        codes + "140120251|110112410|120|Заречное поселение|921"});
        write_postings(
            postings,
            {codes + "110134310|130404310|180|Администрация|901", codes + "130404310|110434411|60|Администрация|901"},
            library_inn);
        for (const QString& inn : {school_inn, library_inn}) save_untotalled(context, inn, "БД");
    }

    Lines between_participants() {
        return lines_of(check_by_scheme(context, {.level = ConsolidationLevel::administrators}).result, of_level3);
    }
};

// Each side's 0503125 names the other by their common chapter and, since the form of the internal settlements has no
// column of the element, without one, whatever the directory says of the chapter; the building given to another
// budget carries that budget's element. At the level «ПБС» only the first take part. The administration's own
// postings stand on the first side, the school's on the second with the opposite sign: the wear, posted on the same
// accounts by both, meets on one line, 60 a side (the giver's credit as minus 60, the receiver's debit of 60 turned);
// the machine's cost, which the giver writes off its 410 and the receiver takes onto its 310, stands on two lines of
// their own accounts. The building is on no line, not even among the unpaired.
TEST_F(BetweenParticipants, TheirSettlementsWithEachOtherHaveNoElementAndPairAtTheLevelOfTheBudget) {
    const Selection rows{.where = equals(col::calc_mark, false)};
    EXPECT_THAT(
        lines_of(folder().read(u"m_125", rows), {col::org_id, f_chet, col::chet, korrch, kod_ppp, vidb, debit, credit}),
        testing::UnorderedElementsAre(
            "1|130404000|130404310|110134410|901||180|0", "1|130404000|130404310|110434411|901||0|60",
            "1|140120251|140120251|110112410|921|10|120|0", "2|130404000|130404310|110134310|901||0|180",
            "2|130404000|130404310|110434411|901||60|0"));

    EXPECT_THAT(between_participants(),
                testing::UnorderedElementsAre("8.|||||0|0", "8.1|130404310|110134410|130404310|110134410|180|0",
                                              "8.1|130404310|110434411|130404310|110434411|-60|-60",
                                              "8.1|130404310|110134310|130404310|110134310|0|180"));

    // Behind each side the postings add up to what it shows, the second side's turned as its sign says.
    const SchemeCheck check = check_by_scheme(context, {.level = ConsolidationLevel::administrators});
    Lines behind;
    for (ConstRow row : check.result) {
        for (const bool second_side : {false, true}) {
            if (row[second_side ? sumad : sumpo] == 0) continue;
            const Table postings = postings_behind(context, check.postings, row, second_side);
            behind.push_back(row[second_side ? nkad : nkpo].toStdString() + (second_side ? "|Адм|" : "|ПО|") +
                             postings.first(sum125, equals(col::calc_mark, true))->to_string().toStdString());
        }
    }
    EXPECT_THAT(behind, testing::UnorderedElementsAre("110134410|ПО|180", "110434411|ПО|-60", "110434411|Адм|-60",
                                                      "110134310|Адм|180"));

    // A kopeck more typed into the school's wear shows on its line.
    const Selection schools_wear{.organisations = {{the_school}}, .month = 3};
    Table typed = folder().read(u"m_125", schools_wear);
    for (Row row : typed) {
        if (row[korrch] == u"110434411") row[debit] = 60.01_dec;
    }
    folder().transact([&](Transaction& change) { change.replace(u"m_125", schools_wear, typed); });
    EXPECT_THAT(between_participants(), testing::Contains("8.1|130404310|110434411|130404310|110434411|-60|-60.01"));
}

// In the chief administrator's folder of the demo the administration handed its school a machine of 180 000 worn by
// 60 000 through their internal settlements, as both declare them in December. At the level «ПБС» the wear meets on
// one line, 60 000 a side, and the cost stands on the giver's and the receiver's accounts. A kopeck typed into the
// school's wear shows.
TEST(BetweenParticipantsOnTheDemo, TheSchoolsMachineMeetsTheAdministrationsAtTheLevelOfTheBudget) {
    DemoContext chief(demo::Role::chief_administrator);
    chief.context.settings.qmembase.month_bas = 12;
    save_december_of(chief.context, std::array{demo::administration, demo::school});
    const auto between_participants = [&] {
        return lines_of(check_by_scheme(chief.context, {.level = ConsolidationLevel::administrators}).result,
                        of_level3);
    };
    EXPECT_THAT(between_participants(),
                ElementsAre("8.|||||0|0", "8.1|130404310|110134310|130404310|110134310|0|180000",
                            "8.1|130404310|110134410|130404310|110134410|180000|0",
                            "8.1|130404310|110434411|130404310|110434411|-60000|-60000"));

    const Selection schools{.organisations = {{demo::school.id}}, .month = 12};
    Table typed = chief.folder().read(u"m_125", schools);
    const auto wear = typed.find([](ConstRow row) {
        return !row[col::calc_mark] && row[f_chet] == u"130404000" && row[korrch] == u"110434411";
    });
    ASSERT_TRUE(wear);
    (*wear)[debit] += 0.01_dec;
    chief.folder().transact([&](Transaction& change) { change.replace(u"m_125", schools, typed); });
    EXPECT_THAT(between_participants(),
                testing::Contains("8.1|130404310|110434411|130404310|110434411|-60000|-60000.01"));
}

}  // namespace
}  // namespace zelmina
