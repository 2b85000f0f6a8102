#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "base/code_page.h"
#include "exchange/krista/krista_run.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/context.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn lic_ch{u"lic_ch"};
constexpr TextColumn str_kod{u"str_kod"};
constexpr TextColumn dk{u"dk"};
constexpr IntColumn pst{u"pst"};
constexpr IntColumn kind{u"plat_mark"};  // the kind of support as a number

// What the forms' tables hold for the preparation: keys, codes and the amounts c2 to c13.
Fields base_fields() {
    Fields fields{integer_field(col::org_id),
                  integer_field(col::month_n),
                  integer_field(col::str_num),
                  integer_field(col::rasdel),
                  text_field(col::kod, 20),
                  text_field(col::chet, 9),
                  text_field(col::ved, 3),
                  text_field(col::rasd, 4),
                  text_field(col::cst, 10),
                  text_field(col::vid, 3),
                  text_field(col::eco_st, 3),
                  text_field(str_kod, 3),
                  text_field(dk, 1),
                  text_field(TextColumn(u"kodbk"), 20),
                  logical_field(col::calc_mark)};
    for (int n = 2; n <= 13; ++n) fields.push_back(amount_field(c[n]));
    return fields;
}

// Organisations 1 and 2 take part under their accounts, with the kinds of support БД (digit 4) and ПДД (2).
struct Folder {
    std::map<QString, Table> tables{
        {u"org"_s, table_of({integer_field(col::id), text_field(lic_ch, 30), logical_field(ColumnName(u"exp_kr")),
                             integer_field(IntColumn(u"sv_id")), text_field(col::plat_mark, 30)},
                            {"1|111|T|1|БД", "2|222|T|1|ПДД"})},
        {u"org_vbd"_s,
         table_of({text_field(col::plat_mark, 30), text_field(TextColumn(u"vbd"), 1)}, {"БД|4", "ПДД|2"})},
    };
    int organisation_type = 2;
    std::vector<QString> absent;  // tables that the year folder lacks
    QString second_kind = u"ПДД"_s;

    void put(const QString& name, const Columns& columns, const Lines& lines) {
        tables[name] = rows_of(Table(base_fields()), columns, lines);
    }
    // Any form's table that the test has not filled is there and empty.
    std::vector<Table> prepare(const KristaRequest& request) const {
        const KristaSources sources{.table = [this](const QString& name) -> std::optional<Table> {
                                        if (std::ranges::find(absent, name) != absent.end()) return std::nullopt;
                                        const auto found = tables.find(name);
                                        if (found != tables.end()) return found->second;
                                        return Table(base_fields());
                                    },
                                    .organisation_type = organisation_type,
                                    .second_kind = second_kind};
        return prepare_krista(sources, request).tables;
    }
};

KristaRequest request_for(std::vector<QString> forms, int grouping = 1, bool from_directory = true) {
    return {.forms = std::move(forms),
            .accounts_from_directory = from_directory,
            .grouping = grouping,
            .facial_account = u"77"_s,
            .month = 3,
            .region = u"45"_s};
}

TEST(KristaPreparation, AFormRunsTheBlocksOfItsWholeNumberOnly) {
    const Folder folder;
    struct Case {
        std::vector<QString> forms;
        KristaChoice chosen;
        std::vector<std::string> tables;
    };
    const Case cases[] = {
        // Neither the blocks of 0503173 nor of 0503177, whose numbers end in the same digits.
        {{"0503773"}, KristaChoice::quarterly, {"qf7731", "qf7732"}},
        {{"b_0503730"}, KristaChoice::quarterly, {"qf730it1", "qf730s1"}},
        {{"0503730", "s_0503730"}, KristaChoice::quarterly, {}},
        {{"s_0503830"}, KristaChoice::quarterly, {"qf830it1", "qf830s1"}},
        {{"0503738_2"}, KristaChoice::quarterly, {"qf7381"}},
        {{"05037102"}, KristaChoice::quarterly, {"qf7101"}},
        {{"0503761"}, KristaChoice::quarterly, {"qf7611"}},
        {{"0503164", "0503364"}, KristaChoice::quarterly, {"qf164d1", "qf164r1", "qf164i1"}},
        {{"0503121", "0503324"}, KristaChoice::quarterly, {"qf1211", "qf324", "qf32420"}},
        {{"0503121", "0503324", "0503128b"}, KristaChoice::monthly, {"qf324", "qf32420"}},
        {{"0503121", "0503128b"}, KristaChoice::one_form, {"qf1281", "qf1282"}},
        {{"s_0503130"}, KristaChoice::quarterly, {"qf1301", "qf1301s"}},
    };
    for (const Case& test : cases) {
        KristaRequest request = request_for(test.forms);
        request.chosen = test.chosen;
        EXPECT_EQ(names_of(folder.prepare(request)), test.tables) << test.forms.front().toStdString();
    }
}

TEST(KristaPreparation, SumsAreSentForEveryAmountOfAGroup) {
    struct Case {
        const char* form;
        QString base;
        const char* table;
        const char* column;   // of the table
        AmountColumn amount;  // of the base
    };
    const Case cases[] = {
        {"0503773", u"g_773"_s, "qf7731", "c6", c[6]},    {"0503769", u"g_769"_s, "qf76900", "c6", c[6]},
        {"0503169", u"g_169"_s, "qf169", "c3", c[3]},     {"0503173", u"g_173"_s, "qf1730", "c8", c[8]},
        {"0503182", u"g_182"_s, "qf182d1", "pric", c[6]}, {"0503710", u"k_710"_s, "qf7101", "c13", c[13]},
    };
    for (const Case& test : cases) {
        Folder folder;
        folder.put(test.base, {col::org_id, col::month_n, col::str_num, col::rasdel, c[2], c[3], test.amount},
                   {"1|3|10|1|1|1|1", "1|3|10|1|1|1|2"});
        for (int grouping : {2, 3}) {
            const auto tables = folder.prepare(request_for({test.form}, grouping));
            const Table& table = named(tables, test.table);
            EXPECT_THAT(lines_of(table, {ColumnName(QString::fromLatin1(test.column))}), ElementsAre("3"))
                << test.form << " " << grouping;
        }
    }
}

TEST(KristaPreparation, SummedByAccountTheKindOfSupportComesBeforeOrAfterTheLevelAsEachPageHasIt) {
    const Folder folder;
    const auto tables = folder.prepare(request_for(
        {"0503173", "0503178", "0503164", "0503169", "0503168", "0503779", "0503737", "0503769", "0503768"}, 2));
    const Columns kind_first{lic_ch, kind, IntColumn(u"sv_id")};
    const Columns level_first{lic_ch, IntColumn(u"sv_id"), kind};
    const std::pair<const char*, const Columns*> cases[] = {
        {"qf1730", &kind_first},   {"qf1731", &kind_first},     {"qf1781", &kind_first}, {"qf7791", &kind_first},
        {"qdox7371", &kind_first}, {"qf164d1", &level_first},   {"qf169", &level_first}, {"qf168it", &level_first},
        {"qf76900", &level_first}, {"qf768it10", &level_first},
    };
    for (const auto& [name, first] : cases) {
        const Columns columns = named(tables, name).columns();
        EXPECT_EQ(Columns(columns.begin(), columns.begin() + 3), *first) << name;
    }
}

// Two debts of one supplier that arose within the year, 500.00 and 250.50 at the end of the period, are one debt of
// 750.50 under our account; a line of nothing stays behind. The account takes the digit of its kind of support.
TEST(KristaPreparation, DebtsThatAroseWithinTheYearGoWithTheirEndOfThePeriod) {
    const struct {
        const char* form;
        QString base;
        const char* table;
        const char* account;
    } cases[] = {{"0503169", u"g_169"_s, "qf169", "130226000"}, {"0503769", u"g_769"_s, "qf76900", "430226000"}};
    for (const auto& test : cases) {
        Folder folder;
        folder.tables[test.base] =
            table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(dk, 1),
                      text_field(col::kod, 50), text_field(TextColumn(u"kodbk"), 20), integer_field(col::rasdel),
                      logical_field(col::calc_mark), amount_field(c[2]), amount_field(c[9])},
                     {"1|3|к|030226000||0|F|0|500", "1|3|к|030226000||0|F|0|250.5", "1|3|к|030234000||0|F|0|0"});
        const auto tables = folder.prepare(request_for({test.form}, 3));
        EXPECT_THAT(lines_of(named(tables, test.table), {col::kod, c[2], c[9]}),
                    ElementsAre(std::string(test.account) + "|0|750.5"))
            << test.form;
    }
}

// Every amount of a line goes: assets of 1 000.00 bought in the year (c5), none at its start, are 1 000.00 at its
// end (c11); of 100.00 at the start 30.00 were written off (c8), 120.00 at the end after 50.00 came; a balance of
// 1 000.00 at the end of the last year (c1) is 1 200.00 at the start of this one (c2), changed by 200.00 under
// reason 06 (c9).
TEST(KristaPreparation, ALineGoesWithEveryAmountOfItsForm) {
    const struct {
        const char* form;
        QString base;
        const char* table;
        Columns amounts;
        const char* line;  // those amounts of line 10, as saved and as sent
    } cases[] = {
        {"0503168", u"g_268"_s, "qf168it", {c[4], c[5], c[8], c[11]}, "0|1000|0|1000"},
        {"0503768", u"g_768"_s, "qf768it10", {c[4], c[5], c[8], c[11]}, "100|50|30|120"},
        {"0503173", u"g_173"_s, "qf1730", {c[1], c[2], c[3], c[9]}, "1000|1200|200|200"},
        {"0503773", u"g_773"_s, "qf7731", {c[1], c[2], c[3], c[9]}, "1000|1200|200|200"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.form);
        Fields fields{integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                      integer_field(col::str_num), logical_field(col::calc_mark)};
        for (const ColumnName& amount : test.amounts) fields.push_back(amount_field(amount));
        Folder folder;
        folder.tables[test.base] = table_of(fields, {std::string("1|3|1|10|F|") + test.line});
        const auto tables = folder.prepare(request_for({test.form}));
        const Table& sent = named(tables, test.table);
        for (const ColumnName& amount : test.amounts) ASSERT_TRUE(sent.has(amount)) << test.form;
        EXPECT_THAT(lines_of(sent, test.amounts), ElementsAre(test.line)) << test.form;
    }
}

TEST(KristaPreparation, UnknownGroupingWritesNoGroupedTable) {
    const Folder folder;
    EXPECT_THAT(names_of(folder.prepare(request_for({"0503110", "0503776", "0503737"}, 4))), IsEmpty());
    // The forms sent straight under our account do not depend on it.
    EXPECT_THAT(names_of(folder.prepare(request_for({"0503123"}, 4))), ElementsAre("qdox231"));
}

TEST(KristaPreparation, ClosingCertificateGoesBySectionsAndByTheAccountsOfRowsWithout) {
    Folder folder;
    folder.put(u"kgr_110"_s, {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2], c[6]},
               {"1|3|1||401100000|5|0", "1|3|0|00010102|121002211|1|0", "1|3|0|000|999999999|1|0",
                "1|3|2|000|302000000|0|7", "1|4|1|000|401100000|5|0"});
    folder.put(u"klik_110"_s, {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[3]},
               {"2|3|2|00020304|302110000|2"});
    folder.tables[u"tspgs"_s] = table_of({text_field(TextColumn(u"st"), 3), integer_field(col::rasdel)}, {"211|2"});

    const auto tables = folder.prepare(request_for({"0503110"}));
    EXPECT_THAT(names_of(tables), ElementsAre("qf11011", "qf11012", "qf11013", "qf11014"));
    const Columns shown{lic_ch, col::rasdel, ColumnName(u"adm"), col::kod, col::chet, c[0], c[1]};
    EXPECT_THAT(lines_of(named(tables, "qf11011"), shown), ElementsAre("111|1|0|00000000000000|401100000|5|0"));
    EXPECT_THAT(lines_of(named(tables, "qf11012"), shown), ElementsAre("222|2|0|20304000000000|302110000|0|2"));
    // Without a section the code stays as it is, padded to fourteen, and an empty one stays empty.
    EXPECT_THAT(lines_of(named(tables, "qf11014"), shown),
                ElementsAre("111|0|0||999999999|1|0", "111|0|0|10102000000000|121002211|1|0"));

    // An institution's own certificate: a row without a section goes where its account or KOSGU belongs.
    folder.organisation_type = 4;
    folder.tables[u"k_110"_s] = folder.tables[u"kgr_110"_s];
    const auto own = folder.prepare(request_for({"0503110"}));
    EXPECT_THAT(names_of(own), ElementsAre("qf11011", "qf11012", "qf11013"));
    EXPECT_THAT(lines_of(named(own, "qf11011"), {col::rasdel, col::chet}), ElementsAre("0|121002211", "1|401100000"));
    EXPECT_THAT(lines_of(named(own, "qf11012"), {col::rasdel, col::chet}), ElementsAre("0|121002211"));
    EXPECT_THAT(lines_of(named(own, "qf11013"), {col::rasdel, col::chet}), IsEmpty());

    // Of the fifth type: the group's certificate and the separated one's, split in the same way.
    folder.organisation_type = 5;
    const auto group = folder.prepare(request_for({"0503110"}));
    EXPECT_THAT(names_of(group), ElementsAre("qf11011", "qf11012", "qf11013"));
    EXPECT_THAT(lines_of(named(group, "qf11011"), {lic_ch, col::rasdel, col::chet}),
                ElementsAre("111|0|121002211", "111|1|401100000"));
    EXPECT_THAT(lines_of(named(group, "qf11012"), {lic_ch, col::rasdel, col::chet}),
                ElementsAre("111|0|121002211", "222|2|302110000"));
}

// The consolidated report's closing certificate is the tree's 0503310, read from its own table; the own report has
// no such form.
TEST(KristaPreparation, TheConsolidatedClosingCertificateGoesAs0503310) {
    Folder folder;
    folder.put(u"kkon_110"_s, {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2], c[3]},
               {"1|3|1|95101020000000000|401100000|5|2", "2|3|0|000|302000000|0|1.5"});
    KristaRequest consolidated = request_for({"0503310"});
    consolidated.consolidated = true;
    const auto tables = folder.prepare(consolidated);
    EXPECT_THAT(names_of(tables), ElementsAre("qf11011", "qf11012", "qf11013", "qf11014"));
    const Columns shown{lic_ch, col::rasdel, ColumnName(u"adm"), col::kod, col::chet, c[0], c[1]};
    EXPECT_THAT(lines_of(named(tables, "qf11011"), shown), ElementsAre("111|1|951|01020000000000|401100000|5|2"));
    EXPECT_THAT(lines_of(named(tables, "qf11014"), shown), ElementsAre("222|0|0||302000000|0|1.5"));

    EXPECT_THAT(names_of(folder.prepare(request_for({"0503310"}))), IsEmpty());
    consolidated.chosen = KristaChoice::monthly;
    EXPECT_THAT(names_of(folder.prepare(consolidated)), IsEmpty());
}

// A condition fragment reads alike in every form, with or without the "and" that joins it to the conditions before it,
// and also when a form joins two of them.
TEST(KristaPreparation, AConditionFragmentReadsAlikeInEveryForm) {
    Folder folder;
    folder.put(u"g_164"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, c[3]},
               {"1|3|1|10|18210102010010000110|1", "1|3|1|20|18210102010010000120|2"});
    folder.put(u"g_162"_s, {col::org_id, col::month_n, col::str_num, col::kod, c[4]},
               {"1|3|10|0801|5", "1|3|20|0802|6"});
    folder.put(u"g_382"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, c[3]},
               {"1|3|1|10|18210102010010000110|1", "1|3|1|20|18210102010010000120|2"});
    for (const QString& fragment :
         {u"and str_num = 10"_s, u"AND(str_num = 10)"_s, u".AND. str_num = 10"_s, u"str_num = 10"_s}) {
        KristaRequest request = request_for({"0503164", "0503162", "0503382"});
        request.condition = fragment;
        request.condition_125 = u" and c3 > 0"_s;
        request.condition_1251 = fragment;
        const auto tables = folder.prepare(request);
        EXPECT_THAT(lines_of(named(tables, "qf164d1"), {col::str_num}), ElementsAre("10")) << fragment.toStdString();
        EXPECT_THAT(lines_of(named(tables, "qf1621"), {col::rasd}), ElementsAre("801")) << fragment.toStdString();
        EXPECT_THAT(lines_of(named(tables, "q382d"), {col::str_num}), ElementsAre("10")) << fragment.toStdString();
    }
}

TEST(KristaPreparation, ObligationsClearThePlanOrTheLimitsOfTheFlaggedCodes) {
    Folder folder;
    Columns columns{col::org_id, col::month_n, col::rasd, col::eco_st};
    for (int n = 4; n <= 12; ++n) columns.push_back(c[n]);
    folder.put(
        u"kras_128"_s, columns,
        {"1|3|0102|211|4|5|6|7|8|9|10|11|12", "1|3|0102|212|4|5|6|7|8|9|10|11|12", "1|3|0102|213|4|5|6|7|8|9|10|11|12",
         "1|3|0102|290|4|5|6|7|8|9|10|11|12", "1|3||000|4|0|0|0|0|0|0|0|0"});
    const Fields flags{text_field(col::eco_st, 3), logical_field(ColumnName(u"s_plan")),
                       logical_field(ColumnName(u"s_limit"))};
    folder.tables[u"eco_cl"_s] = table_of(flags, {"211|F|T", "212|T|F", "213|T|T", "290|F|F"});
    const Fields options{logical_field(ColumnName(u"s_plan")), logical_field(ColumnName(u"s_limit"))};

    Columns shown{col::str_num, col::rasd, col::eco_st};
    for (int n = 4; n <= 12; ++n) shown.push_back(c[n]);
    folder.tables[u"templ27"_s] = table_of(options, {"T|F"});
    EXPECT_THAT(
        lines_of(named(folder.prepare(request_for({"0503128"})), "qf1281"), shown),
        ElementsAre("200|102|211|0|5|0|0|0|0|0|0|0", "200|102|212|4|0|0|0|0|0|0|0|0", "200|102|213|4|5|0|0|0|0|0|0|0",
                    "200|102|290|4|5|6|7|8|9|10|11|12", "200|9600|0|4|0|0|0|0|0|0|0|0"));
    folder.tables[u"templ27"_s] = table_of(options, {"F|F"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503128"})), "qf1281"), {col::eco_st, c[4], c[5], c[12]}),
                ElementsAre("211|4|5|12", "212|4|5|12", "213|4|5|12", "290|4|5|12", "0|4|0|0"));
}

TEST(KristaPreparation, IncomesOf0503137AreNumberedWithinAccountAndKind) {
    Folder folder;
    folder.tables[u"kdoh_137"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(col::kod, 20),
                  text_field(col::k_name, 50), logical_field(col::calc_mark), amount_field(c[4]), amount_field(c[9])},
                 {"1|3||Итого|T|10|0", "1|3|10102010010000110|Налог|F|6|0", "1|3|10503010010000110|Налог 2|F|4|0",
                  "2|3||Итого|T|3|0", "2|3|10102010010000110|Налог|F|3|1", "2|3|10102010010000110|Налог|F|0|0"});
    const Columns shown{lic_ch, col::str_num, kind, col::kod, pst, c[0], c[5]};
    const auto income = named(folder.prepare(request_for({"0503137_d"}, 3, false)), "qdox1v");
    EXPECT_THAT(lines_of(income, shown),
                ElementsAre("77|10|1|00085000000000000000|0|10|0", "77|20|1|10102010010000110|1|6|0",
                            "77|20|1|10503010010000110|2|4|0", "77|10|2|00085000000000000000|0|3|0",
                            "77|20|2|10102010010000110|1|3|1"));
    EXPECT_THAT(lines_of(income, {ColumnName(u"reg")}), ElementsAre("45", "45", "45", "45", "45"));

    // Under the organisations' own accounts the district is the account's in the table of districts, or ours.
    folder.tables[u"prim2"_s] = table_of({text_field(lic_ch, 30), text_field(TextColumn(u"reg"), 20)}, {"222|46"});
    EXPECT_THAT(
        lines_of(named(folder.prepare(request_for({"0503137_d"})), "qdox1v"), {lic_ch, pst, ColumnName(u"reg")}),
        ElementsAre("111|0|45", "111|1|45", "111|2|45", "222|0|46", "222|1|46"));
}

// Each grouping puts its keys first, in its own order, and the row's number and name before the amounts.
TEST(KristaPreparation, TheTablesOf0503137BeginWithTheKeysOfTheirGrouping) {
    Folder folder;
    folder.put(u"kdoh_137"_s, {col::org_id, col::month_n, col::kod, c[4]}, {"1|3|10102010010000110|1"});
    struct Case {
        int grouping;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {1, {"lic_ch", "str_num", "plat_mark", "kod"}},
        {2, {"lic_ch", "plat_mark", "sv_id", "str_num", "kod"}},
        {3, {"lic_ch", "plat_mark", "str_num", "kod"}},
    };
    for (const Case& test : cases) {
        std::vector<std::string> expected = test.keys;
        expected.insert(expected.end(),
                        {"pst", "k_name", "c0", "c1", "c2", "c3", "c4", "c5", "str_num1", "calc_mark", "reg"});
        EXPECT_EQ(column_names(named(folder.prepare(request_for({"0503137_d"}, test.grouping)), "qdox1v")), expected)
            << test.grouping;
    }
}

TEST(KristaPreparation, TheReferenceOf0503120NumbersTheRowsOfOneLineCode) {
    Folder folder;
    folder.put(u"g_120"_s, {col::org_id, col::month_n, col::str_num, c[4]},
               {"5|3|1|1", "5|3|2|2", "5|3|3|3", "5|3|4|4", "5|3|8|8", "5|3|9|9", "1|3|1|100"});
    folder.tables[u"templs20"_s] = table_of(
        {integer_field(col::str_num), text_field(TextColumn(u"str1"), 10), text_field(TextColumn(u"bal_name"), 50)},
        {"1|A|Первая", "2|A|Вторая", "3|A|Третья", "4|B|Четвертая"});
    KristaRequest request = request_for({"0503120"});
    request.organisation = 5;
    // Lines that the scheme lacks have no line code, and two rows without one are not rows of one line.
    EXPECT_THAT(lines_of(named(folder.prepare(request), "qf1201s"), {lic_ch, col::str_num, pst, col::k_name, c[0]}),
                ElementsAre("77|A|0|Первая|1", "77|A|1|Вторая|2", "77|A|2|Третья|3", "77|B|0|Четвертая|4",
                            "77|NULL|0|NULL|8", "77|NULL|0|NULL|9"));
}

TEST(KristaPreparation, AnOrganisationWith0503810SendsItInPlaceOfItsOwn0503710Only) {
    Folder folder;
    folder.put(u"k_710"_s, {col::org_id, col::month_n, col::kod, col::chet, c[2]},
               {"1|3|00010000000000000|401100000|1", "2|3|00020000000000000|401100000|2"});
    folder.put(u"klik_710"_s, {col::org_id, col::month_n, col::kod, col::chet, c[2]},
               {"1|3|00030000000000000|401100000|3", "1|4|00040000000000000|401100000|4"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503710"})), "qf7101"), {lic_ch, col::kod, c[2]}),
                ElementsAre("111|30000000000000|3", "222|20000000000000|2"));
}

TEST(KristaPreparation, ConsolidatedDebtsTakeTheirSideAndCopyDigit) {
    Folder folder;
    folder.put(u"g_369"_s, {col::org_id, col::month_n, col::kod, dk, col::calc_mark, c[2], c[3]},
               {"1|3|Итого: 9205|д|F|5|7", "2|3|0302|к|F|0|8", "1|3|0303|д|T|1|1", "1|3|0304|д|F|0|0"});
    const auto tables = folder.prepare(request_for({"0503369"}));
    const Columns shown{lic_ch, col::kod, c[2], c[3]};
    EXPECT_THAT(lines_of(named(tables, "q3691"), shown), ElementsAre("77|1205|5|0"));
    EXPECT_THAT(lines_of(named(tables, "q3692"), shown), ElementsAre("77|1302|0|8"));
    EXPECT_THAT(lines_of(named(tables, "q3692v"), shown), ElementsAre("77|2302|0|8"));
}

TEST(KristaPreparation, DescriptionsFollowTheReportAndTheKindOfOrganisation) {
    const auto files = [](const KristaRequest& request, int type) {
        std::vector<std::string> names;
        for (const KristaDescription& description : krista_descriptions(request, type))
            names.push_back(description.file.toStdString());
        return names;
    };
    KristaRequest request;
    request.consolidated = true;
    const auto consolidated = files(request, 2);
    EXPECT_EQ(consolidated.size(), 40u);
    EXPECT_EQ(consolidated[10], "cnd_314.xml");
    EXPECT_EQ(consolidated[33], "cnd_310.xml");
    request.consolidated = false;
    EXPECT_EQ(files(request, 3)[10], "cnd_114.xml");
    EXPECT_EQ(files(request, 3)[33], "cnd_110.xml");
    EXPECT_EQ(files(request, 4)[33], "cnd_110_120.xml");
    for (const KristaDescription& description : krista_descriptions(request, 1))
        EXPECT_FALSE(description.caption_number);

    request.driver = KristaDriver::institutions;
    std::map<std::string, std::optional<int>> numbers;
    for (const KristaDescription& description : krista_descriptions(request, 4))
        numbers[description.file.toStdString()] = description.caption_number;
    EXPECT_EQ(numbers.size(), 45u);
    EXPECT_EQ(numbers["cnd_779_4.xml"], 247);
    EXPECT_EQ(numbers["cnd_779_5.xml"], 56);
    EXPECT_EQ(numbers["cnd_773_4.xml"], 4);
    EXPECT_EQ(numbers["cnd_776.xml"], std::nullopt);
    EXPECT_FALSE(numbers.contains("cnd_725_3.xml"));
}

// The chosen forms that the run sends nothing of are named with their reason: 0503121 goes only from the quarterly
// group, from the monthly group none of the budget's forms and balances goes but 0503324 while the note's
// attachments such as 0503164 go from every group, and no preparation takes 0503127 or 0503387.
TEST(KristaPreparation, TheFormsThatTheRunDoesNotSendAreNamed) {
    const std::vector<QString> forms{u"0503121"_s,   u"0503324"_s,   u"0503127_d"_s, u"0503387"_s,
                                     u"0503110gr"_s, u"b_0503730"_s, u"0503164"_s};
    const auto passed_over = [&](KristaChoice chosen) {
        std::vector<std::string> named;
        for (const QString& line : krista_passed_over({.forms = forms, .chosen = chosen}))
            named.push_back(line.toStdString());
        return named;
    };
    const std::string not_taken = "Не выгружаются в Кристу: 0503127_d, 0503387";
    EXPECT_THAT(passed_over(KristaChoice::quarterly), ElementsAre(not_taken));
    EXPECT_THAT(
        passed_over(KristaChoice::one_form),
        ElementsAre(not_taken, "Только из группы «КВАРТАЛЬНЫЙ ОТЧЁТ» дерева форм выгружается в Кристу: 0503121"));
    EXPECT_THAT(
        passed_over(KristaChoice::monthly),
        ElementsAre(
            not_taken,
            "Из группы «МЕСЯЧНЫЙ ОТЧЁТ» дерева форм не выгружаются в Кристу, их выгружает группа «КВАРТАЛЬНЫЙ ОТЧЁТ»: "
            "0503121, 0503110gr"));
    EXPECT_THAT(krista_passed_over({.forms = {u"0503324"_s, u"0503725"_s}, .chosen = KristaChoice::monthly}),
                IsEmpty());

    // 0503310 is the consolidated report's: ticked for the own one it is named, not passed over in silence.
    const std::vector<QString> closing{u"0503310"_s, u"0503110"_s};
    EXPECT_THAT(krista_passed_over({.forms = closing, .chosen = KristaChoice::quarterly}),
                ElementsAre("Только с консолидированным отчетом бюджета выгружается в Кристу: 0503310"));
    EXPECT_THAT(krista_passed_over({.forms = closing, .consolidated = true, .chosen = KristaChoice::quarterly}),
                IsEmpty());
    EXPECT_THAT(
        krista_passed_over({.forms = closing, .consolidated = true, .chosen = KristaChoice::monthly}),
        ElementsAre(
            "Из группы «МЕСЯЧНЫЙ ОТЧЁТ» дерева форм не выгружаются в Кристу, их выгружает группа «КВАРТАЛЬНЫЙ ОТЧЁТ»: "
            "0503310, 0503110"));
}

// The directory is blamed for an empty form only where its rows go under their organisations' accounts: the
// consolidated forms and those of the organisation of the export go under ours whatever the directory holds. Our
// missing account is blamed only where rows go under it and are not summed under it.
TEST(KristaPreparation, TheFormsWithoutRowsAreNamedWithTheReasonsThatCanApply) {
    const std::string directory =
        "строки организаций без лицевого счета или не отмеченных для Кристы в справочнике не выгружаются";
    const std::string one = "0503114, 0503120 и 0503123 выгружаются только за организацию экспорта";
    const std::string ours = "не указан наш лицевой счет, под которым выгружаются строки";
    struct Case {
        std::vector<QString> forms;
        bool from_directory;
        std::string reasons;
        int grouping = 1;
        QString account = u"01234"_s;
    };
    const std::vector<Case> cases{
        {{u"0503372_3"_s, u"0503369.1_к"_s, u"0503314"_s}, true, ""},
        {{u"0503382"_s, u"0503323_1"_s, u"0503321_t"_s, u"0503320"_s, u"0503368"_s}, true, ""},
        {{u"0503123_1"_s}, true, " (" + one + ")"},
        {{u"0503372_3"_s, u"0503169.1_д"_s}, true, " (" + directory + ")"},
        {{u"0503310"_s, u"0503123_4"_s}, true, " (" + directory + "; " + one + ")"},
        {{u"0503169.1_д"_s}, false, ""},
        {{u"b_0503730"_s}, true, " (" + directory + ")"},
        {{u"0503771"_s}, false, " (" + ours + ")", 1, u" "_s},
        {{u"0503121"_s, u"0503120"_s}, false, " (" + ours + "; " + one + ")", 2, {}},
        {{u"0503771"_s}, false, "", 3, {}},
        {{u"0503771"_s}, true, " (" + directory + ")", 1, {}},
        {{u"0503314"_s, u"0503123_1"_s}, false, " (" + one + ")", 1, {}},
    };
    for (const Case& one_case : cases) {
        const QStringList forms(one_case.forms.begin(), one_case.forms.end());
        const KristaRequest run{.accounts_from_directory = one_case.from_directory,
                                .grouping = one_case.grouping,
                                .facial_account = one_case.account};
        EXPECT_EQ(krista_without_rows(one_case.forms, run).toStdString(),
                  "Нет строк для выгрузки за отчетный месяц: " + forms.join(u", "_s).toStdString() + one_case.reasons)
            << forms.join(u' ').toStdString() << " grouping " << one_case.grouping;
    }
}

TEST(KristaPreparation, ExpensesAndSourcesOf0503137TakeTheirLinesAndCodes) {
    Folder folder;
    folder.put(u"kras_137"_s,
               {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st,
                col::calc_mark, c[4]},
               {"1|3|4500000||||||T|5", "1|3|2000000|951|0102|9900000000|1210|211|F|3",
                "2|3|2000000|951|0102|9900000000|1210|211|F|4", "1|3|2000000|951|||||T|7"});
    folder.put(u"kist_137"_s, {col::org_id, col::month_n, col::str_num, col::kod, col::calc_mark, c[4]},
               {"1|3|5000010||T|9", "1|3|5000020|00001050201100000510|F|2", "1|3|9999999||T|1"});
    folder.tables[u"ist_fin"_s] =
        table_of({text_field(col::kod, 60), integer_field(ColumnName(u"str428"))}, {"00001050201100000510|520"});
    // Two organisations of one level under our account: their rows of one kind, line and code stay apart only
    // under their own accounts.
    const auto tables = folder.prepare(request_for({"0503137_r", "0503137_i"}, 2));
    EXPECT_THAT(lines_of(named(tables, "qras1v"), {lic_ch, col::str_num, col::kod, pst, c[0]}),
                ElementsAre("111|200|00096000000000000000|0|7", "111|200|95101029900000000121211|1|3",
                            "111|450|00079000000000000000|0|5", "222|200|95101029900000000121211|1|4"));
    EXPECT_THAT(lines_of(named(tables, "qist1v"), {lic_ch, col::str_num, col::kod, pst, c[0]}),
                ElementsAre("111|500|00090000000000000000|0|9", "111|520|00001050201100000510|0|2"));

    // A line that is not a total looks up the code it is sent with, also the zeros of a line without a code; a
    // total keeps its own line.
    folder.put(u"kist_137"_s, {col::org_id, col::month_n, col::str_num, col::kod, col::calc_mark, c[4]},
               {"1|3|5000030||F|3", "1|3|5000040||T|4"});
    folder.tables[u"ist_fin"_s] =
        table_of({text_field(col::kod, 60), integer_field(ColumnName(u"str428"))}, {"00000000000000000000|590"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503137_i"}, 2)), "qist1v"),
                         {lic_ch, col::str_num, col::kod, c[0]}),
                ElementsAre("111|500|00000000000000000000|4", "111|590|00000000000000000000|3"));
}

TEST(KristaPreparation, BalancesSendTheirLinesAsTextAndOnlyLinesWithATotal) {
    Folder folder;
    const Fields balance{integer_field(col::org_id),
                         integer_field(col::month_n),
                         integer_field(col::str_num),
                         text_field(col::chet, 20),
                         text_field(TextColumn(u"bal_name"), 50),
                         amount_field(c[3]),
                         amount_field(c[4]),
                         amount_field(c[5]),
                         amount_field(c[6]),
                         amount_field(c[7]),
                         amount_field(c[8])};
    // The totals at the start and at the end are c5 and c8.
    folder.tables[u"k_130"_s] =
        table_of(balance, {"1|3|10|010100000|Основные|5|0|5|0|0|0", "1|3|140|020500000|Расчеты|0|0|0|3|1|3",
                           "1|3|150|020600000|Авансы|7|2|0|7|2|0", "1|3|160|**|Итого|0|0|4|0|0|4",
                           "1|3|999|000000000|Контроль|0|0|9|0|0|9"});
    folder.tables[u"g_130"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  text_field(TextColumn(u"bal_name"), 50), amount_field(c[4]), amount_field(c[5])},
                 {"1|3|10|Имущество|0|0", "1|3|20|Бланки|2|0", "2|3|170|Прочие|0|1.05"});
    folder.tables[u"k_230"_s] = folder.tables[u"k_130"_s];
    folder.tables[u"g_230"_s] = folder.tables[u"g_130"_s];

    const auto tables = folder.prepare(request_for({"0503130", "0503230"}));
    // c0 to c3 the start (budget, other income, temporary, total), c4 to c7 the end; the budget keeps no
    // income-generating activity.
    const Columns shown{lic_ch, col::str_num, col::chet, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
    for (const char* name : {"qf1301", "qf2301"}) {
        EXPECT_THAT(lines_of(named(tables, name), shown),
                    ElementsAre("111|010|010100000|5|0|0|5|0|0|0|0", "111|140|020500000|0|0|0|0|3|0|1|3"))
            << name;
    }
    for (const char* name : {"qf1301s", "qf2301s"}) {
        EXPECT_THAT(lines_of(named(tables, name), {lic_ch, col::str_num, pst, col::k_name, c[0], c[1]}),
                    ElementsAre("111|020|0|Бланки|2|0", "222|170|0|Прочие|0|1.05"))
            << name;
    }
}

TEST(KristaPreparation, TargetedFundsSendTheirZeroRowsButNoComputedOnes) {
    Folder folder;
    Fields first{integer_field(col::org_id), integer_field(col::month_n), text_field(col::ved, 3),
                 text_field(col::cst, 10),   text_field(col::kod, 20),    logical_field(col::calc_mark)};
    for (int n = 5; n <= 13; ++n) first.push_back(amount_field(c[n]));
    folder.tables[u"k1_324"_s] =
        table_of(first, {"1|3|951|0110000000|01|F|0|0|0|0|0|0|0|0|0", "1|3|951|0110000000|02|F|1.5|0|0|0|0|0|0|0|2",
                         "1|3|951|0110000000||T|1.5|0|0|0|0|0|0|0|2"});
    folder.tables[u"k2_324"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(TextColumn(u"adm"), 3),
                  text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3),
                  text_field(col::eco_st, 3), logical_field(col::calc_mark), amount_field(c[4])},
                 {"2|3|951|951|0702|0110000000|612|241|F|0", "2|3|951|951|0702|0110000000|612|241|T|5"});
    KristaRequest request = request_for({"0503324"});
    request.chosen = KristaChoice::monthly;
    const auto tables = folder.prepare(request);
    EXPECT_THAT(lines_of(named(tables, "qf324"), {lic_ch, col::ved, col::cst, col::kod, c[5], c[13]}),
                ElementsAre("111|951|110000000|01|0|0", "111|951|110000000|02|1.5|2"));
    EXPECT_THAT(lines_of(named(tables, "qf32420"),
                         {lic_ch, ColumnName(u"adm"), col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4]}),
                ElementsAre("222|951|951|702|110000000|612|241|0"));
}

TEST(KristaPreparation, NoteAttachmentsRecodeTheirRows) {
    Folder folder;
    folder.tables[u"org"_s] =
        table_of({integer_field(col::id), text_field(lic_ch, 30), logical_field(ColumnName(u"exp_kr")),
                  integer_field(IntColumn(u"sv_id")), text_field(col::plat_mark, 30)},
                 {"1|111|T|1|БД", "2|222|T|1|ПДД", "3|333|T|1|ГМЗ"});
    // The changes by reason code keep their kopecks, and kinds of support that org_vbd lacks have no number.
    folder.put(u"g_173"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, c[3], c[6], c[7]},
               {"1|3|1|10|1|12.35|0.5", "1|3|1|10|2|12.75|0.5", "3|3|1|10|4|0|0"});
    // An account's first digit tells the kind of support: 2 for ПДД, 1 for any other.
    folder.put(u"g_169"_s, {col::org_id, col::month_n, col::kod, dk, col::calc_mark, c[2]},
               {"2|3|020500000|д|F|1", "1|3|220500000|д|F|2", "1|3|320500000|д|T|4"});
    // Line 900 is sent under section 9600 whatever its own.
    folder.put(u"g_177"_s, {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::eco_st, c[4]},
               {"1|3|900|951|0102|000|5", "1|3|200|951|0102|310|3", "1|3|210|951|0104|310|0"});
    const Fields investments{integer_field(col::org_id), integer_field(col::month_n), text_field(col::kod, 30),
                             logical_field(col::calc_mark), amount_field(c[2])};
    // The eighteenth character 0 gives the account "1" and the last eight characters, any other the last nine.
    const Lines invested{"1|3|95101029900000000020511560|F|7", "1|3|95101029900000000302011211|F|8"};
    folder.tables[u"g_171"_s] = table_of(investments, invested);
    folder.tables[u"g_371"_s] = table_of(investments, invested);

    const auto tables = folder.prepare(request_for({"0503173", "0503169", "0503177", "0503171"}));
    EXPECT_THAT(lines_of(named(tables, "qf1730"), {lic_ch, kind, col::str_num, c[6], c[7], c[3]}),
                ElementsAre("111|4|10|12.35|0.5|1", "111|4|10|12.75|0.5|2", "333|NULL|10|0|0|4"));
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503173"}, 2)), "qf1730"), {lic_ch, c[6], c[3]}),
                ElementsAre("111|12.35|1", "111|12.75|2", "333|0|4"));
    EXPECT_THAT(lines_of(named(tables, "qf169"), {lic_ch, kind, col::kod, c[2]}),
                ElementsAre("111|1|120500000|2", "222|2|220500000|1"));
    EXPECT_THAT(lines_of(named(tables, "qf177i"), {col::str_num, col::rasd, col::eco_st, c[4]}),
                ElementsAre("200|102|310|3", "900|9600|0|5"));
    const Columns shown{ColumnName(u"adm"), col::kod, col::chet, c[2]};
    EXPECT_THAT(lines_of(named(tables, "qf171i"), shown),
                ElementsAre("951|01029900000000|120511560|7", "951|01029900000000|302011211|8"));
    KristaRequest consolidated = request_for({"0503371"});
    consolidated.consolidated = true;
    EXPECT_THAT(lines_of(named(folder.prepare(consolidated), "qf171i"), shown),
                ElementsAre("0|01029900000000|120511560|7", "0|01029900000000|302011211|8"));
}

TEST(KristaPreparation, ProgrammesAreSummedByTheirArticleAloneUnderAnAccount) {
    const Fields programmes{
        integer_field(col::org_id), integer_field(col::month_n), text_field(TextColumn(u"st_name"), 50),
        text_field(col::cst, 10),   text_field(col::k_name, 50), logical_field(col::calc_mark),
        amount_field(c[4]),         amount_field(c[5]),          text_field(c[6], 20)};
    const Lines rows{"1|3|Программа А|0110000000|Мероприятие А|F|10|4|01",
                     "1|3|Программа Б|0110000000|Мероприятие Б|F|5.5|0|02",
                     "2|3|Программа А|0110000000|Мероприятие А|F|1|1|01", "1|3|Всего||Итого|T|100|0|"};
    struct Case {
        const char* form;
        QString base;
        const char* table;
        std::vector<std::string> lines;
    };
    // One row of an article takes the names and the reason of the group's last row; 0503166 leaves its total
    // out, and 0503766 sends it as a row of its own.
    const Case cases[] = {
        {"0503166",
         u"g_166"_s,
         "qf1661",
         {"111|1|110000000|Программа Б|Мероприятие Б|15.5|4|02", "222|1|110000000|Программа А|Мероприятие А|1|1|01"}},
        {"0503766",
         u"g_766"_s,
         "qf7661",
         {"111|1|0|Всего|Итого|100|0|", "111|1|110000000|Программа Б|Мероприятие Б|15.5|4|02",
          "222|1|110000000|Программа А|Мероприятие А|1|1|01"}},
    };
    for (const Case& test : cases) {
        Folder folder;
        folder.tables[test.base] = table_of(programmes, rows);
        EXPECT_THAT(
            lines_of(named(folder.prepare(request_for({test.form}, 2)), test.table),
                     {lic_ch, IntColumn(u"sv_id"), col::cst, TextColumn(u"st_name"), col::k_name, c[4], c[5], c[6]}),
            testing::ElementsAreArray(test.lines))
            << test.form;
    }
}

TEST(KristaPreparation, TheLinesOfParticipantsStayApartWhenSummed) {
    Folder folder;
    // The form's own layout: its lines by number, no code column.
    folder.tables[u"g_161"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  text_field(col::k_name, 50), amount_field(c[3]), amount_field(c[4]), text_field(c[5], 50),
                  logical_field(col::calc_mark)},
                 {"1|3|10|Учреждения|5|6||F", "2|3|10|Учреждения|1|1||F", "1|3|20|Прочие|2|0|Реорганизация|F"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503161"}, 3)), "qf1611"), {lic_ch, col::kod, c[3], c[4]}),
                ElementsAre("77|10|6|7", "77|20|2|0"));
}

TEST(KristaPreparation, UnsummedRowsComeInTheOrderOfTheirPage) {
    Folder folder;
    // 0503166 by the name of its programme, not by its article.
    folder.tables[u"g_166"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(TextColumn(u"st_name"), 50),
                  text_field(col::cst, 10), logical_field(col::calc_mark), amount_field(c[4])},
                 {"1|3|Благоустройство|0220000000|F|1", "1|3|Архивы|0330000000|F|2"});
    // 0503773's discrepancies by their account group alone, in the form's order within a group.
    folder.tables[u"g2_773"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), text_field(col::chet, 50),
                  amount_field(c[2]), text_field(c[3], 3), text_field(c[4], 11), text_field(c[5], 50)},
                 {"1|3|1|5|951|45000000|Ошибка", "1|3|1|6|100|45000000|Пересчет", "1|3|0|7|951|45000000|Прочее"});
    const auto tables = folder.prepare(request_for({"0503166", "0503773"}));
    EXPECT_THAT(lines_of(named(tables, "qf1661"), {TextColumn(u"st_name"), col::cst, c[4]}),
                ElementsAre("Архивы|330000000|2", "Благоустройство|220000000|1"));
    EXPECT_THAT(lines_of(named(tables, "qf7732"), {col::chet, c[3], c[2]}),
                ElementsAre("0|951|7", "1|951|5", "1|100|6"));
}

TEST(KristaPreparation, ExecutionRowsKeepTheirOrderWithinALineWhenUnsummed) {
    Folder folder;
    folder.put(u"g_182"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, c[3]},
               {"1|3|2|200|95101020000000000213|1", "1|3|2|200|95101020000000000211|2",
                "1|3|2|200|95101020000000000212|3", "1|3|2|210|95101020000000000211|4"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503182"})), "qf182r1"),
                         {col::str_num, col::kod, ColumnName(u"kod1"), c[3]}),
                ElementsAre("200|95101020000000000213|0|1", "200|95101020000000000211|1|2",
                            "200|95101020000000000212|2|3", "210|95101020000000000211|0|4"));
    // Summed, the rows of a line come by their codes.
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503182"}, 3)), "qf182r1"),
                         {col::str_num, col::kod, ColumnName(u"kod1"), c[3]}),
                ElementsAre("200|95101020000000000211|0|2", "200|95101020000000000212|1|3",
                            "200|95101020000000000213|2|1", "210|95101020000000000211|0|4"));
}

TEST(KristaPreparation, ObligationsOfInstitutionsAreSentAsLine200) {
    Folder folder;
    folder.put(u"kras_738"_s,
               {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st,
                col::calc_mark, c[4], c[11]},
               {"1|3|10|951||||000|F|5|0", "1|3|20|951|0702|0110000000|612|241|F|0|3.33",
                "1|3|30|951|0702|0110000000|612|241|T|8|8"});
    EXPECT_THAT(lines_of(named(folder.prepare(request_for({"0503738_1"})), "qf7381"),
                         {lic_ch, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4], c[11]}),
                ElementsAre("111|200|951|702|110000000|612|241|0|3.33", "111|200|951|9600|0|0|0|5|0"));
}

TEST(KristaPreparation, TheCertificateOfSettlementsTellsMonetaryOnesAndSplitsTheCorrespondentAccount) {
    Folder folder;
    const Fields fields{integer_field(col::org_id),
                        integer_field(col::month_n),
                        integer_field(col::str_num),
                        text_field(TextColumn(u"f_chet"), 9),
                        text_field(col::kod, 20),
                        text_field(col::chet, 26),
                        text_field(TextColumn(u"korrch"), 9),
                        text_field(TextColumn(u"kod_ppp"), 10),
                        text_field(col::k_name, 50),
                        logical_field(col::calc_mark),
                        amount_field(c[6]),
                        amount_field(c[7])};
    folder.tables[u"m_725"_s] =
        table_of(fields, {"1|10|3|020500000|00010000000000000|020511560|402011211||Налог|F|5|0",
                          "1|3|10|020500000|00010000000000000|020511560|402011211||Налог|F|2|0",
                          "1|3|20|020500000|00010000000000000|020511560|402011211||Налог|F|0|0",
                          "1|3|30|030200000|00010000000000000|030211730|201011510||Зарплата|F|0|4",
                          "1|3|40|020600000|00010000000000000|020611560|402011211||Аванс|F|8|0"});
    folder.tables[u"templ725"_s] =
        table_of({integer_field(col::str_num), text_field(col::chet, 9), text_field(TextColumn(u"v_chet"), 100),
                  logical_field(ColumnName(u"voc_den1")), logical_field(col::calc_mark)},
                 {"10|020500000||T|F", "20|030200000||T|F", "25|020600000||F|F", "530||str_num = 10|F|F"});
    const auto table = named(folder.prepare(request_for({"0503725"})), "qf7251");
    EXPECT_THAT(lines_of(table, {lic_ch, ColumnName(u"den"), col::chet, ColumnName(u"st"), ColumnName(u"vedd"),
                                 ColumnName(u"korrch"), ColumnName(u"f_st"), kind, c[6], c[7]}),
                ElementsAre("111|0|20511560|560|4|2011|211|4|2|0", "111|1|30211730|730|2|1011|510|4|0|4"));

    // Without an account marked in the scheme nothing is sent.
    folder.tables[u"templ725"_s] = table_of({integer_field(col::str_num), text_field(TextColumn(u"v_chet"), 100),
                                             logical_field(ColumnName(u"voc_den1")), logical_field(col::calc_mark)},
                                            {"10||F|F", "20||T|T", "530|str_num = 10|F|F"});
    EXPECT_THAT(names_of(folder.prepare(request_for({"0503725"}))), IsEmpty());
}

TEST(KristaPreparation, TheAnalysisOfExecutionCompletesTheCodesOfItsTotals) {
    Folder folder;
    folder.put(u"g_164"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3]},
               {"1|3|1|10||T|1", "1|3|2|200|95101020000000000211|T|2", "1|3|3|450||T|3", "1|3|4|500|01234|T|4",
                "1|3|4|520||T|5", "1|3|4|720|00001050000000000000|F|6", "1|3|4|700|00001050000000000000|F|7"});
    const auto tables = folder.prepare(request_for({"0503164"}));
    const Columns shown{col::str_num, ColumnName(u"adm"), col::kod, c[3]};
    EXPECT_THAT(lines_of(named(tables, "qf164d1"), shown), ElementsAre("10||00085000000000000000|1"));
    EXPECT_THAT(lines_of(named(tables, "qf164r1"), shown),
                ElementsAre("200|951|00096000000000000000|2", "450||00079000000000000000|3"));
    // A total that has a code keeps it, and line 720 is sent as a second line 700.
    EXPECT_THAT(lines_of(named(tables, "qf164i1"), shown),
                ElementsAre("500|012|01234|4", "520||00001000000000000000|5", "700|000|00001050000000000000|6",
                            "700|000|00001050000000000000|7"));
}

TEST(KristaPreparation, TheConsolidatedExecutionIsSentUnderOurAccountWithItsCodesInParts) {
    Folder folder;
    folder.put(u"g_382"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3]},
               {"1|3|1|10||T|1", "2|3|1|20|18210102010011000110|F|2", "1|3|2|200||T|3", "1|3|2|210|951010299000002|F|4",
                "1|3|4|500||T|5", "1|3|4|510|00001050201000000510|F|0"});
    KristaRequest request = request_for({"0503382"});
    request.empty_codes = {u"00010000000000000000"_s, u"00096000000000000000"_s, u"00079000000000000000"_s,
                           u"00090000000000000000"_s};
    const auto tables = folder.prepare(request);
    EXPECT_THAT(lines_of(named(tables, "q382d"), {lic_ch, col::str_num, ColumnName(u"adm"), col::kod, c[3]}),
                ElementsAre("77|10|0|10000000000000000|1", "77|20|182|10102010011000110|2"));
    // An expense code shorter than twenty is padded on the left; its parts leave as numbers.
    EXPECT_THAT(lines_of(named(tables, "q382r"),
                         {col::str_num, ColumnName(u"adm"), col::rasd, col::cst, col::vid, col::eco_st, c[3]}),
                ElementsAre("200|0|9600|0|0|0|3", "210|0|95|1010299|0|2|4"));
    EXPECT_THAT(lines_of(named(tables, "q382i"), {col::str_num, col::kod}), ElementsAre("500|90000000000000000"));
}

// Where the year names no kind of own income, a row of no kind is not taken for it: an organisation missing from
// the directory and one that names no kind both send their debts under the digit 1.
TEST(KristaPreparation, ARowOfNoKindIsNeverTheSecondKind) {
    Folder folder;
    folder.second_kind.clear();
    folder.tables[u"org"_s] =
        table_of({integer_field(col::id), text_field(lic_ch, 30), logical_field(ColumnName(u"exp_kr")),
                  integer_field(IntColumn(u"sv_id")), text_field(col::plat_mark, 30)},
                 {"1|111|T|1|"});
    folder.put(u"g_169"_s, {col::org_id, col::month_n, col::kod, dk, col::calc_mark, c[2]},
               {"1|3|220500000|д|F|1", "5|3|230200000|д|F|2"});
    const auto tables = folder.prepare(request_for({"0503169"}, 1, false));
    EXPECT_THAT(lines_of(named(tables, "qf169"), {lic_ch, kind, col::kod, c[2]}),
                ElementsAre("77|1|120500000|1", "77|1|130200000|2"));
}

TEST(KristaPreparation, ExecutionNumbersTheRepeatsOfALine) {
    Folder folder;
    folder.put(u"g_182"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, c[3]},
               {"1|3|1|0|18210102010011000110|1", "1|3|1|10|18210102010011000110|1", "1|3|2|200|95101020000000000211|1",
                "1|3|2|200|95101020000000000212|1", "1|3|2|200|95101020000000000213|1"});
    const auto tables = folder.prepare(request_for({"0503182"}));
    EXPECT_THAT(lines_of(named(tables, "qf182d1"), {col::str_num, ColumnName(u"kod1")}), ElementsAre("0|1", "10|0"));
    EXPECT_THAT(lines_of(named(tables, "qf182r1"), {col::str_num, ColumnName(u"kod1")}),
                ElementsAre("200|0", "200|1", "200|2"));
}

TEST(KristaPreparation, ConsolidatedFlowsKeepTheirTotalsOnlyWithTheirOwnCodes) {
    Folder folder;
    folder.put(u"kdoh_314"_s, {col::org_id, col::month_n, col::kod, col::calc_mark, c[9]},
               {"1|3|00085000000000000000|T|1", "1|3|00010000000000000000|T|2", "1|3|18210102010011000110|F|3"});
    folder.put(u"kras_314"_s, {col::org_id, col::month_n, col::kod, col::calc_mark, c[9]},
               {"1|3|00096000000000000000|T|1", "1|3|00079000000000000000|T|2", "1|3|00011000000000000000|T|3"});
    folder.put(u"kist_314"_s, {col::org_id, col::month_n, col::kod, col::calc_mark, c[9]},
               {"1|3|00090000000000000000|T|1", "1|3|00001000000000000000|T|2", "1|3|00001050201000000510|F|3"});
    folder.tables[u"ist_fin"_s] =
        table_of({text_field(col::kod, 60), integer_field(ColumnName(u"str428"))}, {"00090000000000000000|500"});
    folder.tables[u"k_323"_s] = table_of(
        {integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num), amount_field(c[16])},
        {"1|3|199|1", "1|3|200|1", "1|3|360|1", "1|3|361|1", "1|3|100|0"});
    const auto tables = folder.prepare(request_for({"0503314", "0503323"}));
    EXPECT_THAT(lines_of(named(tables, "qdox314"), {col::kod, c[9]}),
                ElementsAre("00085000000000000000|1", "18210102010011000110|3"));
    EXPECT_THAT(lines_of(named(tables, "qras314"), {col::rasd, c[9]}), ElementsAre("9600|1", "7900|2"));
    EXPECT_THAT(lines_of(named(tables, "qist314"), {col::str_num, col::kod, c[9]}),
                ElementsAre("500|00090000000000000000|1", "NULL|00001050201000000510|3"));
    EXPECT_THAT(lines_of(named(tables, "q3231"), {col::str_num}), ElementsAre("199"));
    EXPECT_THAT(lines_of(named(tables, "q3232"), {col::str_num}), ElementsAre("200", "360"));
    EXPECT_THAT(lines_of(named(tables, "q3233"), {col::str_num}), ElementsAre("361"));
    EXPECT_THAT(lines_of(named(tables, "q3234")), IsEmpty());
}

// The year folder keeps no consolidated table of 0503323: the flows go without it, and a missing table of the
// flows themselves stops the run with its name.
TEST(KristaPreparation, ConsolidatedFlowsGoWithoutTheirConsolidatedTable) {
    Folder folder;
    folder.absent = {u"kons_323"_s};
    folder.tables[u"k_323"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  text_field(str_kod, 3), amount_field(c[4]), amount_field(c[16])},
                 {"1|3|100|510|12.5|3", "1|3|300|610|0|4"});
    const auto tables = folder.prepare(request_for({"0503323_1"}));
    EXPECT_THAT(names_of(tables), ElementsAre("q3231", "q3232", "q3233", "q3234"));
    EXPECT_THAT(lines_of(named(tables, "q3231"), {lic_ch, col::str_num, str_kod, c[4], c[16]}),
                ElementsAre("77|100|510|12.5|3"));
    EXPECT_THAT(lines_of(named(tables, "q3232"), {lic_ch, col::str_num, str_kod, c[4], c[16]}),
                ElementsAre("77|300|610|0|4"));
    EXPECT_THAT(lines_of(named(tables, "q3234")), IsEmpty());
    EXPECT_THAT(column_names(named(tables, "q3234")),
                ElementsAre("lic_ch", "kod", "c3", "c4", "c5", "c6", "c7", "c8", "c9"));

    folder.absent = {u"k_323"_s};
    EXPECT_THAT(error_of([&] { folder.prepare(request_for({"0503323_1"})); }), HasSubstr("нет таблицы k_323"));
}

// A territory's results and cash flows keep the amount of each level of budgets in the form's own column: the
// municipal district's in c13, the urban and the rural settlements' in c14 and c15, their consolidation in c6 (and
// its copy c4). A line goes when a level holds an amount; a line that none holds stays behind.
TEST(KristaPreparation, TheTerritorysResultsAndFlowsGoByTheAmountsOfTheirLevels) {
    Folder folder;
    Fields fields{integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  text_field(str_kod, 3)};
    for (const int n : {4, 6, 13, 14, 15}) fields.push_back(amount_field(c[n]));
    const Columns columns{col::org_id, col::month_n, col::str_num, str_kod, c[4], c[6], c[13], c[14], c[15]};
    // Incomes of 63 280 280.07 of the district alone; taxes of 2 967 800 and 1 483 900 of the settlements alone,
    // 4 451 700 together; a line of nothing.
    const Lines lines{"1|3|10|100|63280280.07|63280280.07|63280280.07|0|0",
                      "1|3|21|111|4451700|4451700|0|2967800|1483900", "1|3|30|120|0|0|0|0|0"};
    folder.tables[u"k_321"_s] = rows_of(Table(fields), columns, lines);
    folder.tables[u"k_323"_s] = rows_of(Table(fields), columns, lines);
    const Columns sent{lic_ch, col::str_num, str_kod, c[4], c[6], c[13], c[14], c[15]};
    const auto tables = folder.prepare(request_for({"0503321_1", "0503323_1"}));
    EXPECT_THAT(lines_of(named(tables, "q321"), sent), ElementsAre("77|10|100|63280280.07|63280280.07|63280280.07|0|0",
                                                                   "77|21|111|4451700|4451700|0|2967800|1483900"));
    EXPECT_THAT(lines_of(named(tables, "q3231"), sent), ElementsAre("77|10|100|63280280.07|63280280.07|63280280.07|0|0",
                                                                    "77|21|111|4451700|4451700|0|2967800|1483900"));
}

// The territory's balance keeps the start of the year in c5 to c15 (c12 the municipal district's, c14 the rural
// settlements') and the end of the period in c18 to c28 (c25, c27); its certificate of off-balance accounts the
// start in c5 to c14 and the end in c16 to c25. A line that the year closed, with nothing at its end, goes with its
// start; a line of nothing stays behind.
TEST(KristaPreparation, TheTerritorysBalanceSendsTheLinesThatTheYearClosed) {
    Folder folder;
    Fields fields{integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  text_field(TextColumn(u"bal_name"), 254)};
    for (int n = 3; n <= 28; ++n) fields.push_back(amount_field(c[n]));
    // The 400 000 that the district lent and was repaid within the year; the rural settlement's 2 000 000 of fixed
    // assets at both dates; a line of nothing.
    folder.tables[u"k_320"_s] =
        rows_of(Table(fields), {col::org_id, col::month_n, col::str_num, c[5], c[12], c[14], c[18], c[27]},
                {"1|3|270|400000|400000|0|0|0", "1|3|10|2000000|0|2000000|2000000|2000000", "1|3|30|0|0|0|0|0"});
    // The guarantee of 3 000 000 that ended in the year; a line of nothing.
    folder.tables[u"g_320"_s] = rows_of(Table(fields), {col::org_id, col::month_n, col::str_num, c[5], c[11]},
                                        {"1|3|90|3000000|3000000", "1|3|100|0|0"});
    const auto tables = folder.prepare(request_for({"b_0503320"}));
    EXPECT_THAT(lines_of(named(tables, "q3201"), {lic_ch, col::str_num, c[5], c[12], c[14], c[18], c[27]}),
                ElementsAre("77|270|400000|400000|0|0|0", "77|10|2000000|0|2000000|2000000|2000000"));
    EXPECT_THAT(lines_of(named(tables, "q3202"), {lic_ch, col::str_num, c[5], c[11]}),
                ElementsAre("77|90|3000000|3000000"));
}

// The consolidated movement of non-financial assets goes by its section, once under each of the two conditions: a
// line goes when one of the amounts at the start, the increase, the decrease or the end of a group is not zero,
// also a negative one (c4, c13, c17, c25 here); a line of other columns alone (c5, c26), one of another section
// and one of another month stay behind.
TEST(KristaPreparation, TheConsolidatedAssetsGoBySectionUnderEachCondition) {
    Fields fields{integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                  integer_field(col::rasdel)};
    for (int n = 3; n <= 26; ++n) fields.push_back(amount_field(c[n]));
    Folder folder;
    folder.tables[u"g_468"_s] = rows_of(
        Table(fields),
        {col::org_id, col::month_n, col::str_num, col::rasdel, c[3], c[4], c[5], c[13], c[17], c[25], c[26]},
        {"1|3|10|1|2|100|0|0|0|0|0", "1|3|12|1|0|0|0|4.5|0|0|0", "1|3|14|1|8|0|7|0|0|0|9", "1|3|20|2|0|0|0|0|0|50|0",
         "1|3|22|2|0|0|0|0|-3|0|0", "1|3|30|3|0|1|0|0|0|0|0", "1|2|40|1|0|9|0|0|0|0|0"});
    KristaRequest request = request_for({"0503368"});
    request.condition_125 = u" and str_num <> 12"_s;
    request.condition_1251 = u" and str_num <> 22"_s;
    const auto tables = folder.prepare(request);
    EXPECT_THAT(names_of(tables), ElementsAre("q3681", "q368v1", "q3682", "q368v2"));
    const Columns sent{lic_ch, col::str_num, c[3], c[4], c[13], c[17], c[25]};
    EXPECT_THAT(lines_of(named(tables, "q3681"), sent), ElementsAre("77|10|2|100|0|0|0"));
    EXPECT_THAT(lines_of(named(tables, "q368v1"), sent), ElementsAre("77|10|2|100|0|0|0", "77|12|0|0|4.5|0|0"));
    EXPECT_THAT(lines_of(named(tables, "q3682"), sent), ElementsAre("77|20|0|0|0|0|50", "77|22|0|0|0|-3|0"));
    EXPECT_THAT(lines_of(named(tables, "q368v2"), sent), ElementsAre("77|20|0|0|0|0|50"));
    Lines expected{"lic_ch", "str_num"};
    for (int n = 3; n <= 26; ++n) expected.push_back("c" + std::to_string(n));
    EXPECT_EQ(column_names(named(tables, "q3681")), expected);
}

TEST(KristaPreparation, InstitutionsFormsRecodeTheirRows) {
    Folder folder;
    folder.tables[u"g_779"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                  text_field(TextColumn(u"bchet"), 60), text_field(col::chet, 9), logical_field(col::calc_mark),
                  amount_field(c[3])},
                 {"1|3|1|40703810|020111000|F|1", "1|3|1|Итого по счету|020111000|T|2", "1|3|9|Остаток|020111000|T|3",
                  "1|3|9|Всего|020111000|T|4", "1|3|2|Всего за период|020111000|F|5", "1|3|1|Прочие|020111000|T|6"});
    folder.put(u"g_769"_s, {col::org_id, col::month_n, col::rasdel, col::kod, col::calc_mark, c[2]},
               {"1|3|3|020500000|F|1", "2|3|4|120500000|F|2", "1|3|1|030200000|F|3"});
    folder.put(u"k_737"_s, {col::org_id, col::month_n, col::rasdel, col::str_num, c[4]},
               {"1|3|1|10|1", "1|3|2|200|2", "1|3|3|500|3", "1|3|4|900|4"});
    const auto tables = folder.prepare(request_for({"0503779", "0503769", "0503737"}));
    EXPECT_THAT(lines_of(named(tables, "qf7791"), {col::rasdel, ColumnName(u"bchet"), col::chet, c[3]}),
                ElementsAre("1|40703810|020111000|1", "1|Итого по счету|0|2", "2|Всего за период|0|5", "9|Всего|0|4",
                            "9|Остаток|020111000|3"));
    EXPECT_THAT(lines_of(named(tables, "qf76900"), {lic_ch, kind, col::rasdel, col::kod}),
                ElementsAre("111|4|1|420500000", "111|4|0|430200000", "222|2|2|220500000"));
    EXPECT_THAT(lines_of(named(tables, "qdox7371"), {col::str_num}), ElementsAre("10"));
    EXPECT_THAT(lines_of(named(tables, "qras7371"), {col::str_num}), ElementsAre("200"));
    EXPECT_THAT(lines_of(named(tables, "qist7371"), {col::str_num}), ElementsAre("500"));
}

// Summed by facial account, the debts of one account take the digit of their kind of support before they are summed:
// an institution of the budget's kind (digit 4 in 0503769) that wrote the account once as 0 205 00 and once as
// 4 205 00, and a budget (digit 1 in 0503169 for every kind but the second) with 4 205 00 and 5 205 00, send one debt.
TEST(KristaPreparation, AccountsThatTheirKindMakesOneAreSentAsOneDebt) {
    Folder folder;
    folder.put(u"g_769"_s, {col::org_id, col::month_n, col::rasdel, col::kod, dk, col::calc_mark, c[2]},
               {"1|3|3|020500000|д|F|1.25", "1|3|3|420500000|д|F|2.50"});
    folder.put(u"g_169"_s, {col::org_id, col::month_n, col::kod, dk, col::calc_mark, c[2]},
               {"1|3|420500000|д|F|2", "1|3|520500000|д|F|3.01"});
    for (const int grouping : {2, 3}) {
        const auto tables = folder.prepare(request_for({"0503769", "0503169"}, grouping));
        EXPECT_THAT(lines_of(named(tables, "qf76900"), {kind, col::rasdel, col::kod, c[2]}),
                    ElementsAre("4|1|420500000|3.75"))
            << grouping;
        EXPECT_THAT(lines_of(named(tables, "qf169"), {kind, col::kod, c[2]}), ElementsAre("1|120500000|5.01"))
            << grouping;
    }
}

// The forms' own tables keep the budget code and the account in columns of their own: the account is sent from its
// column, not cut from the end of the code. 0503171 puts the digit of budget activity before an account without it.
TEST(KristaPreparation, CodesAndAccountsTakeTheAccountFromItsOwnColumn) {
    const Fields fields{integer_field(col::org_id), integer_field(col::month_n),   text_field(col::kod, 20),
                        text_field(col::chet, 9),   logical_field(col::calc_mark), amount_field(c[2])};
    const Lines rows{"1|3|99201060502050000000|120711000|F|5", "1|3|90101060100050000630|020432000|F|7"};
    struct Case {
        const char* form;
        QString base;
        const char* table;
        bool consolidated;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"0503172_1", u"g_172"_s, "qf1721", false, {"901|01060100050000|20432000|7", "992|01060502050000|120711000|5"}},
        {"0503372_1", u"g_372"_s, "q372", true, {"992|01060502050000|120711000|5", "901|01060100050000|20432000|7"}},
        {"0503171", u"g_171"_s, "qf171i", false, {"901|01060100050000|120432000|7", "992|01060502050000|120711000|5"}},
        {"0503371", u"g_371"_s, "qf171i", true, {"0|01060100050000|120432000|7", "0|01060502050000|120711000|5"}},
        {"0503771", u"g_771"_s, "qf7711", false, {"901|01060100050000|20432000|7", "992|01060502050000|120711000|5"}},
        {"0503772_1", u"g_772"_s, "qf7721", false, {"901|01060100050000|20432000|7", "992|01060502050000|120711000|5"}},
    };
    for (const Case& test : cases) {
        Folder folder;
        folder.tables[test.base] = table_of(fields, rows);
        KristaRequest request = request_for({test.form});
        request.consolidated = test.consolidated;
        EXPECT_THAT(
            lines_of(named(folder.prepare(request), test.table), {ColumnName(u"adm"), col::kod, col::chet, c[2]}),
            testing::ElementsAreArray(test.lines))
            << test.form;
    }
}

TEST(KristaPreparation, DatesOfBorrowingsAreSentAsDigits) {
    Folder folder;
    folder.tables[u"g_772"_s] = table_of({integer_field(col::org_id), integer_field(col::month_n),
                                          text_field(col::kod, 26), logical_field(col::calc_mark), amount_field(c[2]),
                                          date_field(ColumnName(u"c6")), date_field(ColumnName(u"c7"))},
                                         {"1|3|00010000000000000401100000|F|1|2026-03-05|"});
    folder.tables[u"g_172"_s] = folder.tables[u"g_772"_s];
    folder.tables[u"g_172"_s][0].set(ColumnName(u"c7"), QDate(2026, 12, 28));
    const auto tables = folder.prepare(request_for({"0503772", "0503172"}));
    EXPECT_THAT(lines_of(named(tables, "qf7721"), {ColumnName(u"adm"), col::kod, col::chet, c[6], c[7]}),
                ElementsAre("0|10000000000000|401100000|20260305|   00000"));
    EXPECT_THAT(lines_of(named(tables, "qf1721"), {c[6], c[7]}), ElementsAre("5032026|28122026"));
}

TEST(KristaPreparation, TheReportOf0503114IsOneOrganisationsUnderOurAccount) {
    Folder folder;
    folder.put(u"kdoh_114"_s, {col::org_id, col::month_n, col::kod, c[4]},
               {"5|3|18210102010011000110|1", "1|3|18210102010011000110|100"});
    folder.put(u"kras_114"_s, {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::eco_st, c[5]},
               {"5|3|2000000|951|0|0|2", "5|3|4500000|951|0|0|3", "5|3|2000000|951|0102|211|4"});
    folder.put(u"kist_114"_s, {col::org_id, col::month_n, col::str_num, col::kod, c[6]},
               {"5|3|5000010|00001050000000000000|5", "5|3|5000020|00001050201000000510|6", "5|3|9999999||7",
                "5|3|5000030|00001060000000000000|8"});
    folder.tables[u"ist_fin"_s] =
        table_of({text_field(col::kod, 60), integer_field(col::str_num), integer_field(ColumnName(u"str428"))},
                 {"00001050000000000000|5000010|500"});
    folder.tables[u"templ14"_s] =
        table_of({integer_field(col::str_num), integer_field(ColumnName(u"str_voc"))}, {"5000020|510"});
    KristaRequest request = request_for({"0503114_d"}, 2);
    request.organisation_114 = 5;
    const auto tables = folder.prepare(request);
    EXPECT_THAT(names_of(tables), ElementsAre("qdox14", "qras14", "qist14"));
    EXPECT_THAT(lines_of(named(tables, "qdox14"),
                         {ColumnName(u"reg"), lic_ch, col::str_num, ColumnName(u"adm"), col::kod, c[0]}),
                ElementsAre("45|77|10|182|10102010011000110|1"));
    EXPECT_THAT(lines_of(named(tables, "qras14"), {col::str_num, ColumnName(u"adm"), col::rasd, col::eco_st, c[1]}),
                ElementsAre("200|951|9600|0|2", "450|951|7900|0|3", "200|951|102|211|4"));
    EXPECT_THAT(lines_of(named(tables, "qist14"), {col::str_num, col::kod, c[2]}),
                ElementsAre("500|90000000000000000|5", "510|01050201000000510|6", "NULL|01060000000000000|8"));
    // Our account follows the district in each of them.
    EXPECT_THAT(column_names(named(tables, "qdox14")),
                ElementsAre("reg", "lic_ch", "k_name", "str_num", "adm", "kod", "c0", "c1", "c2"));
    EXPECT_THAT(column_names(named(tables, "qras14")),
                ElementsAre("reg", "lic_ch", "str_num", "adm", "rasd", "cst", "vid", "eco_st", "c0", "c1", "c2"));
    EXPECT_THAT(column_names(named(tables, "qist14")),
                ElementsAre("reg", "lic_ch", "str_num", "adm", "kod", "c0", "c1", "c2"));
}

// 0503123 and 0503120 go for one organisation under our account, its computed rows too, whatever the run groups
// and whatever its conditions: a run whose grouping is unknown and whose condition would keep no row still sends
// them. Each table places our account where the receiving pages read it.
TEST(KristaPreparation, TheFormsOfOneOrganisationIgnoreTheRunsGroupingAndConditions) {
    Folder folder;
    folder.tables[u"m_123"_s] =
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                  integer_field(col::str_num), text_field(str_kod, 3), text_field(col::k_name, 50),
                  logical_field(col::calc_mark), amount_field(c[4]), amount_field(c[5]), amount_field(c[6])},
                 {"5|3|1|10|010|Поступления|F|1.25|0|0", "5|3|1|900|900|Итого|T|0|2.5|0", "5|3|1|20|020|Пусто|F|0|0|0",
                  "1|3|1|10|010|Чужие|F|100|0|0", "5|4|1|10|010|Апрель|F|7|0|0"});
    // The balance leaves out the control line 999, an account with "**" and a line of zeros.
    folder.put(u"k_120"_s, {col::org_id, col::month_n, col::str_num, col::chet, col::calc_mark, c[3], c[8]},
               {"5|3|10|020111000|F|5.01|0", "5|3|20|0201**000|F|1|0", "5|3|30|020112000|F|0|0",
                "5|3|999|020113000|F|9|0", "5|3|40|020114000|T|0|3", "1|3|10|020111000|F|100|0"});
    KristaRequest request = request_for({"0503123", "0503120"}, 7);
    request.organisation = 5;
    request.condition = u"and str_num = 0"_s;
    const auto tables = folder.prepare(request);

    const Table& flows = named(tables, "qdox231");
    EXPECT_THAT(column_names(flows), ElementsAre("rasdel", "c1", "c2", "c3", "c4", "c5", "c6", "lic_ch", "reg"));
    EXPECT_THAT(lines_of(flows), ElementsAre("1|Поступления|10|10|1.25|0|0|77|45", "1|Итого|900|900|0|2.5|0|77|45"));

    const Table& balance = named(tables, "qf1201");
    EXPECT_THAT(column_names(balance),
                ElementsAre("str_num", "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "lic_ch"));
    EXPECT_THAT(lines_of(balance, {col::str_num, c[0], c[7], lic_ch}), ElementsAre("10|5.01|0|77", "40|0|3|77"));
    EXPECT_THAT(column_names(named(tables, "qf1201s")),
                ElementsAre("str_num", "pst", "k_name", "c0", "c1", "c2", "c3", "c4", "c5", "lic_ch"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The year folder's own descriptions; 0503725's of the own income is missing.
class KristaRun : public testing::Test, public StarterContext {
protected:
    KristaRun() {
        put(u"org", {col::id, lic_ch, ColumnName(u"exp_kr"), IntColumn(u"sv_id"), col::plat_mark},
            {"1|111|T|1|ГМЗ", "2|222|T|1|ПДД"});
        QFile::remove(in_year(u"cnd_725_2.xml"_s));
    }

    QString in_year(const QString& name) const { return resolve_path(folder().path(), name); }

    KristaRunResult run(std::vector<QString> forms) const {
        return run_krista_export(context, {.forms = std::move(forms),
                                           .facial_account = u"01234"_s,
                                           .month = 3,
                                           .year = 2026,
                                           .report_folder = out.path(),
                                           .driver = KristaDriver::institutions});
    }

    QTemporaryDir out;
};

TEST_F(KristaRun, EachKindOfSupportGetsAFileOfItsOwnRows) {
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5", "2|3|10|7", "2|3|20|0"});
    const KristaRunResult result = run({u"0503773"_s});

    EXPECT_THAT(result.written, ElementsAre(out.filePath("0301234_773_2.xml"), out.filePath("0301234_773_4.xml")));
    // Line, kind of support and the change are the values 1, 2 and 3 of the first page.
    const std::string own_income = read_file(out.filePath("0301234_773_2.xml")).toStdString();
    EXPECT_THAT(own_income, HasSubstr("FINT1=\"2\""));
    EXPECT_THAT(own_income, HasSubstr("v0=\"222\" v1=\"10\" v2=\"2\" v3=\"7\""));
    EXPECT_THAT(own_income, Not(HasSubstr("\"111\"")));
    const std::string task = read_file(out.filePath("0301234_773_4.xml")).toStdString();
    EXPECT_THAT(task, HasSubstr("FINT1=\"4\""));
    EXPECT_THAT(task, HasSubstr("v0=\"111\" v1=\"10\" v2=\"4\" v3=\"5\""));
    EXPECT_THAT(task, Not(HasSubstr("\"222\"")));

    // A missing description is reported, and the others are written all the same.
    EXPECT_THAT(result.failures, ElementsAre(testing::Property(&QString::toStdString, HasSubstr("cnd_725_2.xml"))));
    // The data folder of the run is gone with it.
    EXPECT_THAT(QDir(context.TmpDir()).entryList({"krista-*"}, QDir::Dirs), IsEmpty());
}

// Without the template no description can be written: that is said once, not once for each of the 45.
TEST_F(KristaRun, AMissingTemplateIsToldOnce) {
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5"});
    const QString absent = in_year(u"absent.xml"_s);
    const KristaRunResult result = run_krista_export(context, {.forms = {u"0503773"_s},
                                                               .facial_account = u"01234"_s,
                                                               .month = 3,
                                                               .report_folder = out.path(),
                                                               .template_path = absent,
                                                               .driver = KristaDriver::institutions});
    EXPECT_THAT(result.written, IsEmpty());
    EXPECT_THAT(result.failures, ElementsAre("Отсутствует xml-файл шаблона для формирования отчета " + absent));
}

// A request whose forms cannot be prepared is told, and the files of the others are still written and named.
TEST_F(KristaRun, ARequestThatFailsLeavesTheFilesOfTheOthersNamed) {
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5"});
    QFile::remove(in_year(u"m_725.dbf"_s));
    const auto request = [&](const QString& form) {
        return KristaRequest{.forms = {form},
                             .facial_account = u"01234"_s,
                             .month = 3,
                             .report_folder = out.path(),
                             .driver = KristaDriver::institutions};
    };
    const KristaRunResult result =
        run_krista_exports(context, {request(u"0503725"_s), request(u"0503773"_s), request(u"0503725"_s)});
    EXPECT_THAT(result.written, ElementsAre(out.filePath("0301234_773_4.xml")));
    // The missing table once, though two requests lacked it, and the description that the year folder lacks.
    EXPECT_THAT(result.failures, ElementsAre("Форма 0503725 не выгружается в Кристу: в папке года нет таблицы m_725.",
                                             testing::Property(&QString::toStdString, HasSubstr("cnd_725_2.xml"))));
}

// The budget's cash goes in a file for each kind of support, "B", "V" and "T", each with the rows of its kind alone.
TEST_F(KristaRun, TheBudgetsKindsOfSupportGoInFilesOfTheirOwn) {
    put(u"org", {col::id, lic_ch, ColumnName(u"exp_kr"), IntColumn(u"sv_id"), col::plat_mark},
        {"1|111|T|1|БД", "2|222|T|1|ПДД", "3|333|T|1|ВР"});
    put(u"g_178", {col::org_id, col::month_n, col::rasdel, col::chet, col::calc_mark, c[3]},
        {"1|3|1|020111000|F|5", "2|3|1|020111000|F|7", "3|3|1|020111000|F|9.25"});
    const KristaRunResult result = run_krista_export(
        context, {.forms = {u"0503178"_s}, .facial_account = u"01234"_s, .month = 3, .report_folder = out.path()});

    EXPECT_THAT(result.failures, IsEmpty());
    ASSERT_THAT(result.written, ElementsAre(out.filePath("0301234_178B.xml"), out.filePath("0301234_178V.xml"),
                                            out.filePath("0301234_178T.xml")));
    // Account, kind of support and section, then the opening balance as the value 6; no FINT1 in any of them.
    const auto data_of = [&](const char* file) {
        const QString text = QString::fromLatin1(read_file(out.filePath(QString::fromLatin1(file))));
        EXPECT_FALSE(text.contains(u"FINT1"_s)) << file;
        static const QRegularExpression data(u"<Data v0=\"(\\d+)\" v1=\"(\\d)\" v2=\"1\"[^>]* v6=\"([\\d,]+)\"/>"_s);
        std::vector<std::string> rows;
        for (const auto& match : data.globalMatch(text))
            rows.push_back((match.captured(1) + u'|' + match.captured(2) + u'|' + match.captured(3)).toStdString());
        return rows;
    };
    EXPECT_THAT(data_of("0301234_178B.xml"), ElementsAre("111|1|5"));
    EXPECT_THAT(data_of("0301234_178V.xml"), ElementsAre("222|2|7"));
    EXPECT_THAT(data_of("0301234_178T.xml"), ElementsAre("333|3|9,25"));
    EXPECT_THAT(result.unsent_kinds, IsEmpty());

    // An organisation of the state task, whose kind has no file of the budget, and one whose kind the directory of
    // kinds lacks: their rows go into none of the three files, and the user is told so.
    put(u"org", {col::id, lic_ch, ColumnName(u"exp_kr"), IntColumn(u"sv_id"), col::plat_mark},
        {"1|111|T|1|БД", "4|444|T|1|ГМЗ", "5|555|T|1|ЧУЖ"});
    for (const char* rows : {"4|3|1|020111000|F|6", "5|3|1|020111000|F|8"}) {
        put(u"g_178", {col::org_id, col::month_n, col::rasdel, col::chet, col::calc_mark, c[3]},
            {"1|3|1|020111000|F|5", rows});
        const KristaRunResult left = run_krista_export(
            context, {.forms = {u"0503178"_s}, .facial_account = u"01234"_s, .month = 3, .report_folder = out.path()});
        EXPECT_THAT(left.written, ElementsAre(out.filePath("0301234_178B.xml"))) << rows;
        EXPECT_THAT(data_of("0301234_178B.xml"), ElementsAre("111|1|5")) << rows;
        EXPECT_THAT(left.unsent_kinds, ElementsAre("0503178")) << rows;
        EXPECT_THAT(left.unsent, IsEmpty()) << rows;
    }
}

TEST_F(KristaRun, TheTargetedFundsGoUnderTheBudgetCodeOfTheirScheme) {
    put(u"k1_324", {col::org_id, col::month_n, col::ved, col::cst, col::kod, c[5]}, {"1|3|951|0110000000|01|5"});
    const auto budget_code = [&] {
        const KristaRunResult result = run_krista_export(context, {.forms = {u"0503324"_s},
                                                                   .facial_account = u"01234"_s,
                                                                   .month = 3,
                                                                   .year = 2026,
                                                                   .report_folder = out.path()});
        EXPECT_THAT(result.written, ElementsAre(out.filePath("0301234_324.xml")));
        const std::string text = read_file(out.filePath("0301234_324.xml")).toStdString();
        const auto at = text.find("BudgetCode=\"");
        return at == std::string::npos ? std::string() : text.substr(at + 12, text.find('"', at + 12) - at - 12);
    };
    // A scheme without a budget code of its own leaves the description's.
    EXPECT_EQ(budget_code(), "00");
    const TextColumn b_kode{u"b_kode"};
    write_dbf(in_year(u"templ324.dbf"_s), table_of({text_field(b_kode, 10)}, {"1234", "5678"}));
    EXPECT_EQ(budget_code(), "1234");
    write_dbf(in_year(u"templ324.dbf"_s), table_of({text_field(b_kode, 10)}, {"", "5678"}));
    EXPECT_EQ(budget_code(), "00");
}

// The consolidated debts go with every line that holds a debt at either date: one that arose during the year, with
// nothing at its start, goes with its end. A debt at the start leaves its overdue part behind; a line of nothing,
// and the account's subtotal, stay behind.
TEST_F(KristaRun, TheConsolidatedDebtsSendTheDebtsThatAroseDuringTheYear) {
    put(u"g_369", {col::org_id, col::month_n, dk, col::kod, col::calc_mark, c[2], c[3], c[4], c[5]},
        {"1|3|д|020521000|F|0|0|1500.5|0", "1|3|д|020811000|F|2000|300|1200|100", "1|3|д|020911000|F|0|0|0|0",
         "1|3|д|Итого по коду счета: 0208|T|2000|300|1200|100", "1|3|к|030211000|F|0|0|700|700"});
    const KristaRunResult result = run_krista_export(context, {.forms = {u"0503369"_s},
                                                               .consolidated = true,
                                                               .facial_account = u"01234"_s,
                                                               .month = 3,
                                                               .year = 2026,
                                                               .report_folder = out.path()});
    EXPECT_THAT(result.written, ElementsAre(out.filePath("0301234_369B.xml"), out.filePath("0301234_369V.xml")));
    // The pages of a file's data, each as its rows; a zero is left out and a fraction has a comma.
    const auto pages_of = [&](const char* file) {
        const QString text =
            QString::fromLatin1(read_file(out.filePath(QString::fromLatin1(file)))).section(u"<ReportData>"_s, 1);
        std::vector<std::string> pages;
        static const QRegularExpression page(u"<Page Num=\"\\d\">(.*?)</Page>"_s);
        for (const auto& match : page.globalMatch(text)) pages.push_back(match.captured(0).toStdString());
        return pages;
    };
    // The receivables on the first page, the payables on the second, each under the digit of its copy, with the
    // overdue part of the end of the period.
    EXPECT_THAT(pages_of("0301234_369B.xml"),
                ElementsAre(R"(<Page Num="0"><Data v0="01234" v1="120521000" v4="1500,5"/>)"
                            R"(<Data v0="01234" v1="120811000" v2="2000" v4="1200" v5="100"/></Page>)",
                            R"(<Page Num="1"><Data v0="01234" v1="130211000" v4="700" v5="700"/></Page>)"));
    EXPECT_THAT(pages_of("0301234_369V.xml"),
                ElementsAre(R"(<Page Num="0"><Data v0="01234" v1="220521000" v4="1500,5"/>)"
                            R"(<Data v0="01234" v1="220811000" v2="2000" v4="1200" v5="100"/></Page>)",
                            R"(<Page Num="1"><Data v0="01234" v1="230211000" v4="700" v5="700"/></Page>)"));
}

// The tables of consolidated settlements of the territory's balance and results keep a level of budgets in the
// column of its number in the form: the district's transfers of 700 000 to the urban settlement (c9) and 470 000 to
// the rural one (c10), 1 170 000 in all (c12); a line of the rural settlement alone; a line of nothing.
TEST_F(KristaRun, TheConsolidatedSettlementsSendEveryLevelOfBudgetsAndTheirTotal) {
    const Columns columns{col::org_id, col::month_n, col::kod, col::calc_mark, c[9], c[10], c[12]};
    const Lines lines{"1|3|300|T|700000|470000|1170000", "1|3|320|F|0|470000|470000", "1|3|330|F|0|0|0"};
    put(u"kons_321", columns, lines);
    put(u"kons_320", columns, lines);
    const KristaRunResult result = run_krista_export(context, {.forms = {u"0503321_t"_s, u"b_0503320"_s},
                                                               .consolidated = true,
                                                               .facial_account = u"01234"_s,
                                                               .month = 3,
                                                               .year = 2026,
                                                               .report_folder = out.path()});
    for (const char* file : {"0301234_321.xml", "0301234_320.xml"}) {
        ASSERT_THAT(result.written, testing::Contains(out.filePath(QString::fromLatin1(file))));
        const QString text = QString::fromLatin1(read_file(out.filePath(QString::fromLatin1(file))));
        std::vector<std::string> settlements;
        static const QRegularExpression line(u"<Data v0=\"01234\" v1=\"3\\d0\"[^>]*/>"_s);
        for (const auto& match : line.globalMatch(text)) settlements.push_back(match.captured(0).toStdString());
        EXPECT_THAT(settlements, ElementsAre(R"(<Data v0="01234" v1="300" v8="700000" v9="470000" v11="1170000"/>)",
                                             R"(<Data v0="01234" v1="320" v9="470000" v11="470000"/>)"))
            << file;
    }
}

// A debt goes with all the amounts of its line: the supplier's 30 000 at the start of the year, increased by 30 000
// not through money, is 60 000 at the end of the period (c9); the 107 645.24 of works that arose and were paid
// within the year has nothing at the start or at the end; a line of nothing stays behind.
TEST_F(KristaRun, ADebtGoesWithItsEndOfThePeriodAndItsTurnovers) {
    put(u"g_769",
        {col::org_id, col::month_n, dk, col::kod, col::calc_mark, c[2], ColumnName(u"c55"), c[5], c[6],
         ColumnName(u"c77"), c[7], c[9]},
        {"1|3|к|030226000|F|30000|30000|0|30000|0|0|60000",
         "1|3|к|030234000|F|0|107645.24|107645.24|0|107645.24|107645.24|0", "1|3|д|020531000|F|0|0|0|0|0|0|0"});
    const KristaRunResult result = run({u"0503769"_s});
    ASSERT_THAT(result.written, testing::Contains(out.filePath("0301234_769_4.xml")));
    const QString text = decode(read_file(out.filePath("0301234_769_4.xml")), CodePage::windows_1251);
    std::vector<std::string> debts;
    static const QRegularExpression debt(u"<Data v0=\"111\"[^>]*/>"_s);
    for (const auto& match : debt.globalMatch(text)) debts.push_back(match.captured(0).toStdString());
    // The side and the account under the digit of the task's kind; c5 is the value 8, c2 9, c6 11, c55 12, c7 13,
    // c77 14, c9 16.
    EXPECT_THAT(debts, ElementsAre(R"(<Data v0="111" v1="4" v2="к" v3="430226000" v9="30000" v11="30000" v12="30000" )"
                                   R"(v16="60000"/>)",
                                   R"(<Data v0="111" v1="4" v2="к" v3="430234000" v8="107645,24" v12="107645,24" )"
                                   R"(v13="107645,24" v14="107645,24"/>)"));
}

// The budget's off-balance reference goes under the accounts of the delivered scheme: the lines of one account as
// its rows 0, 1, 2 ... in the order in which they stand, each with the scheme's name; a line of nothing stays behind.
TEST_F(KristaRun, TheOffBalanceReferenceGoesUnderItsAccounts) {
    put(u"g_120", {col::org_id, col::month_n, col::str_num, c[4], c[5]},
        {"1|3|10|5|0", "1|3|20|0|0", "1|3|100|0|12.5", "1|3|101|0|10", "1|3|103|0|2.5", "1|3|111|3|0", "2|3|10|7|7"});
    const KristaRunResult result = run_krista_export(context, {.forms = {u"0503120"_s},
                                                               .facial_account = u"01234"_s,
                                                               .month = 3,
                                                               .year = 2026,
                                                               .report_folder = out.path(),
                                                               .organisation = 1});
    ASSERT_THAT(result.written, testing::Contains(out.filePath("0301234_120.xml")));
    const QString text =
        decode(read_file(out.filePath("0301234_120.xml")), CodePage::windows_1251).section(u"<ReportData>"_s, 1);
    static const QRegularExpression page(u"<Page Num=\"1\">(.*?)</Page>"_s);
    // The account, its row, the name, the start and the end of the year, our facial account.
    EXPECT_EQ(page.match(text).captured(1),
              uR"(<Data v0="01" v2="Имущество, полученное в пользование" v3="5" v9="01234"/>)"
              uR"(<Data v0="10" v2="Обеспечение исполнения обязательств, всего" v4="12,5" v9="01234"/>)"
              uR"(<Data v0="10" v1="1" v2="в том числе: задаток" v4="10" v9="01234"/>)"
              uR"(<Data v0="10" v1="2" v2="банковская гарантия" v4="2,5" v9="01234"/>)"
              uR"(<Data v0="11" v2="в том числе: государственные гарантии" v3="3" v9="01234"/>)"_s);
}

// A chosen form whose month has no row to send is named; one whose table has rows, though none of a kind, is not.
TEST_F(KristaRun, TheFormsWithoutRowsOfTheMonthAreNamed) {
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5", "2|3|10|0"});
    put(u"g_776", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|2|10|9", "2|3|10|0"});
    put(u"g_766", {col::org_id, col::month_n, col::cst, c[4]}, {"3|3|0110000000|4"});
    const KristaRunResult result = run({u"0503776"_s, u"0503773"_s, u"0503766"_s});
    EXPECT_THAT(result.written, ElementsAre(out.filePath("0301234_773_4.xml")));
    // 0503776 has a row of February alone and a zero of March; 0503766's organisation is not in the directory.
    EXPECT_THAT(result.without_rows, ElementsAre("0503776", "0503766"));
}

// 0503121 goes in the own report's file of its number; the consolidated report's list has no description of its
// table, and the form is named rather than lost beside the files that were written.
TEST_F(KristaRun, AFormWhoseRowsGoIntoNoFileIsNamed) {
    put(u"k_121", {col::org_id, col::month_n, col::str_num, str_kod, c[4]}, {"1|3|10|100|5"});
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5"});
    const auto request = [&](bool consolidated, std::vector<QString> forms) {
        return KristaRequest{.forms = std::move(forms),
                             .consolidated = consolidated,
                             .facial_account = u"01234"_s,
                             .month = 3,
                             .report_folder = out.path()};
    };
    const KristaRunResult own = run_krista_export(context, request(false, {u"0503121"_s}));
    EXPECT_THAT(own.written, ElementsAre(out.filePath("0301234_121.xml")));
    EXPECT_THAT(own.unsent, IsEmpty());

    KristaRequest institutions = request(false, {u"0503773"_s});
    institutions.driver = KristaDriver::institutions;
    const KristaRunResult both =
        run_krista_exports(context, {request(true, {u"0503121"_s, u"0503324"_s}), institutions});
    EXPECT_THAT(both.written, ElementsAre(out.filePath("0301234_773_4.xml")));
    // 0503324 has no rows and is named as such, not twice.
    EXPECT_THAT(both.without_rows, ElementsAre("0503324"));
    EXPECT_THAT(both.unsent, ElementsAre("0503121"));
    EXPECT_EQ(krista_unsent(both.unsent),
              "Строки форм не вошли ни в один файл: 0503121 (их таблиц нет в описаниях сформированных файлов этого "
              "отчета)");

    // A facial account that no file name can hold fails every description alike: it is told once, and the forms
    // whose files it kept back are named with that reason too.
    KristaRequest spoiled = request(false, {u"0503121"_s});
    spoiled.facial_account = u"01/234"_s;
    const KristaRunResult failed = run_krista_export(context, spoiled);
    EXPECT_THAT(failed.written, IsEmpty());
    EXPECT_THAT(failed.failures, ElementsAre("Лицевой счет «01/234» не годится в имена файлов"));
    EXPECT_THAT(failed.unsent, ElementsAre("0503121"));
    EXPECT_EQ(krista_unsent(failed.unsent, true),
              "Строки форм не вошли ни в один файл: 0503121 (их файлы не сформированы из-за ошибки, о которой сказано "
              "выше, или их таблиц нет в описаниях сформированных файлов этого отчета)");
}

TEST_F(KristaRun, ARunSendsNothingThatAnEarlierRunPrepared) {
    put(u"g_773", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|5"});
    put(u"g_776", {col::org_id, col::month_n, col::str_num, c[3]}, {"1|3|10|9"});
    EXPECT_EQ(run({u"0503773"_s}).written.size(), 1u);
    // Nor a table that stands in the station's temporary folder.
    write_dbf(resolve_path(context.TmpDir(), u"qf7731.dbf"_s),
              table_of({text_field(lic_ch, 30), integer_field(col::str_num), amount_field(c[3])}, {"999|10|1"}));
    EXPECT_THAT(run({u"0503776"_s}).written, ElementsAre(out.filePath("0301234_776.xml")));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

// The demo's saved December through the year folder's own descriptions: each file reads in another XML parser,
// in the encoding that it declares, with a row for each row of the tables that its pages name.
TEST(KristaDemo, TheFilesOfTheSavedFormsReadElsewhere) {
    DemoContext demo(demo::Role::financial_body);
    QTemporaryDir out;
    const KristaRequest request{.forms = {u"0503121"_s, u"0503173"_s, u"0503161"_s, u"0503169"_s},
                                .accounts_from_directory = false,
                                .facial_account = u"77"_s,
                                .month = 12,
                                .year = ZELMINA_YEAR,
                                .report_folder = out.path()};
    const KristaRunResult result = run_krista_export(demo.context, request);
    // The year folder has each description of the list; those of forms that nothing prepares write nothing.
    EXPECT_THAT(result.failures, IsEmpty());
    EXPECT_THAT(result.written, ElementsAre(out.filePath("1277_121.xml"), out.filePath("1277_161.xml"),
                                            out.filePath("1277_169B.xml"), out.filePath("1277_173B.xml")));

    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("/usr/bin/python3", {"-X", "utf8", "-c",
                                      "import sys, xml.etree.ElementTree as tree\n"
                                      "for path in sys.argv[1:]:\n"
                                      "    head = open(path, 'rb').readline()\n"
                                      "    pages = tree.parse(path).getroot().findall('Report/ReportData/Data/Page')\n"
                                      "    print(path[-8:], b'windows-1251' in head, [len(page) for page in pages])\n",
                                      out.filePath("1277_121.xml"), out.filePath("1277_169B.xml")});
    ASSERT_TRUE(python.waitForFinished(60'000));
    const std::vector<Table> tables = [&] {
        const YearFolder& folder = demo.folder();
        return prepare_krista({.table = [&](const QString& name) -> std::optional<Table> {
                                  if (!folder.has(name)) return std::nullopt;
                                  return folder.read(name);
                              }},
                              request)
            .tables;
    }();
    const auto rows_of = [&](const char* name) { return QString::number(named(tables, name).size()); };
    EXPECT_EQ(QString::fromUtf8(python.readAll()),
              QString("_121.xml True [%1]\n169B.xml True [%2]\n").arg(rows_of("qf1211"), rows_of("qf169")));
}

// The territory's budgets each go under the personal account of their row of the directory: the district's and the
// two settlements' results of the year, each at its level.
TEST(KristaDemo, TheBudgetsOfTheTerritoryGoUnderTheirOwnAccounts) {
    DemoContext demo(demo::Role::budgets);
    QTemporaryDir out;
    const KristaRunResult result = run_krista_export(demo.context, {.forms = {u"0503121"_s},
                                                                    .grouping = 2,
                                                                    .facial_account = u"77"_s,
                                                                    .month = 12,
                                                                    .year = ZELMINA_YEAR,
                                                                    .report_folder = out.path()});
    ASSERT_THAT(result.written, ElementsAre(out.filePath("1277_121.xml")));
    std::set<std::string> accounts;
    const QString text = decode(read_file(out.filePath("1277_121.xml")), CodePage::windows_1251);
    static const QRegularExpression account(u"<Data v0=\"(\\d+)\""_s);
    for (const auto& match : account.globalMatch(text)) accounts.insert(match.captured(1).toStdString());
    EXPECT_THAT(accounts, ElementsAre("02983000010", "02983000130", "02983000140"));
    const std::vector<Table> tables = prepare_krista({.table = [&](const QString& name) -> std::optional<Table> {
                                                         if (!demo.folder().has(name)) return std::nullopt;
                                                         return demo.folder().read(name);
                                                     }},
                                                     {.forms = {u"0503121"_s}, .grouping = 2, .month = 12})
                                          .tables;
    std::set<std::string> levels;
    for (ConstRow row : named(tables, "qf1211"))
        levels.insert((row[lic_ch].trimmed() + u'|' + QString::number(row[IntColumn(u"sv_id")])).toStdString());
    EXPECT_THAT(levels, ElementsAre("02983000010|3", "02983000130|4", "02983000140|5"));
}

}  // namespace
}  // namespace zelmina
