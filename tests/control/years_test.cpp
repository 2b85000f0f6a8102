#include "control/control.h"
#include "control/last_year_side.h"
#include "formulas_fixture.h"
#include "support/folders.h"

namespace zelmina {
namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::IsSupersetOf;

// This year's directory is the fixture's; last year the school (11) was number 21 and had its deposits (23), the
// museum (22) was number 22, and an organisation that is gone (30) had the INN 33.
class BetweenYears : public FormulasTest {
protected:
    BetweenYears() {
        context.settings.qmembase.puthpg_bas = last_year_.path();
        const std::string deposits = SupportKinds(folder()).plat_mark(Funding::temporary_disposal).toStdString();
        had(u"org", "id|inn|plat_mark|org_name",
            {"21|11|БД|Школа", "23|11|" + deposits + "|Залоги", "22|22|БД|Музей", "30|33|БД|Клуб"});
        for (const QStringView table : {u"k_130", u"k1_324", u"k_190"}) {
            had(table, "month_n|org_id", {});
            save(table, "str_num", {});
        }
    }

    // Replaces the rows of last year's table. Each line begins with its month and org_id.
    void had(QStringView table, const QString& names, const Lines& lines) {
        const Table rows = rows_of(folder().structure(table), columns(names), lines);
        last_year_.folder.transact([&](Transaction& change) {
            if (!last_year_.folder.has(table)) change.create(table, folder().structure(table));
            change.replace(table, {}, rows);
        });
    }

    // What the lines do not give is of formula 1, for every period and budget.
    void set_year_formulas(const QString& names, Lines lines, QStringView table = mdkgod) {
        using namespace control_col;
        const Table& fields = table == mdkgod ? year_fields_ : consolidated_fields_;
        Table rows = rows_of(fields, columns(names), lines);
        for (Row row : rows) row[nin] = int(row.index()) + 1;
        for (const auto& [column, value] :
             std::vector<std::pair<ColumnName, Value>>{{nn, 1}, {bn, "1"}, {kv, "мкпг"}, {vidbud, "0123"}}) {
            if (!contains(columns(names), column)) rows.fill(column, value);
        }
        folder().transact([&](Transaction& change) {
            if (!folder().has(table)) change.create(table, fields);
            change.replace(table, {}, rows);
        });
    }

    // The opening of the balance's line 10 is last year's closing.
    void set_balance_formula() { set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_130|1|10|3|+", "f_130|0|10|6|="}); }

    ControlResult run(const std::vector<int>& ids, ControlPeriod period = ControlPeriod::annual) {
        return mdkprgod(context, request(ids, period), sink);
    }

    const Table year_fields_ = folder().structure(mdkgod), consolidated_fields_ = folder().structure(mdkufgod);

    struct LastYearFolder {
        QTemporaryDir root;
        QString path() const { return root.path() + "/last"; }
        YearFolder folder{make_folder(path()), {.durable = false}};
    } last_year_;
};

TEST_F(BetweenYears, EachKindCountsForTheBaseOrganisationOfItsInnInBothYears) {
    const SupportKinds kinds(folder());
    const QString deposits = kinds.plat_mark(Funding::temporary_disposal);
    const YearMap::Kinds of_budget{.base = "БД", .others = {deposits}, .others_of_several = {}};

    YearMap alone(Organisations(folder()), request({1}).chosen, of_budget);
    alone.match(Organisations(last_year_.folder));
    EXPECT_THAT(alone.member_ids(), ElementsAre(1, 3));
    EXPECT_THAT(alone.base_ids(), ElementsAre(1));
    EXPECT_EQ(alone.base_of(3)->id, 1);
    EXPECT_EQ(alone.this_years(21), 1);
    EXPECT_EQ(alone.this_years(23), 3);
    EXPECT_EQ(alone.this_years(22), 0) << "the museum is not in the run";

    // Several chosen leave the deposits out; the deposits chosen stand for their school.
    YearMap several(Organisations(folder()), request({2, 3}).chosen, of_budget);
    several.match(Organisations(last_year_.folder));
    EXPECT_THAT(several.member_ids(), ElementsAre(1, 2));
    EXPECT_EQ(several.this_years(22), 2);
    EXPECT_EQ(several.this_years(30), 0);
    EXPECT_EQ(several.base_of(3), nullptr);

    // The school chosen with its deposits is still one organisation, which keeps them.
    YearMap with_deposits(Organisations(folder()), request({1, 3}).chosen, of_budget);
    EXPECT_THAT(with_deposits.member_ids(), ElementsAre(1, 3));
    EXPECT_THAT(with_deposits.base_ids(), ElementsAre(1));
    EXPECT_EQ(with_deposits.base_of(3)->id, 1);

    // Deposits whose INN has no budget organisation this year count for nobody: nothing stands for it.
    put(u"org", columns("id|inn|plat_mark|org_name"), {"5|55|" + deposits.toStdString() + "|Фонд"});
    had(u"org", "id|inn|plat_mark|org_name", {"25|55|БД|Фонд", "26|55|" + deposits.toStdString() + "|Фонд"});
    YearMap without_budget(Organisations(folder()), request({5}).chosen, of_budget);
    without_budget.match(Organisations(last_year_.folder));
    EXPECT_THAT(without_budget.base_ids(), testing::IsEmpty());
    EXPECT_EQ(without_budget.base_of(5), nullptr);
    EXPECT_EQ(without_budget.this_years(25), 0);
}

TEST_F(BetweenYears, AKopeckChangedInLastYearsDecemberBalanceIsFound) {
    set_balance_formula();
    save(u"k_130", "str_num|c3", {"1|10|1500.00", "3|10|200.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.00", "12|23|10|200.00", "11|21|10|9.00"});
    EXPECT_EQ(run({1}).status, ControlStatus::clean);
    EXPECT_THAT(dialogs.messages, ElementsAre("Контроль выполнен успешно: МДК с прошлым годом по пр.191. Ошибок нет"));

    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.01", "12|23|10|200.00"});
    const ControlResult result = run({1});
    ASSERT_EQ(result.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(result, "suma|org_id"), ElementsAre("-0.01|1"));
    const Table operands = result.rows.filter(equals(control_col::kodf, "f_130"));
    EXPECT_THAT(lines_of(operands, columns("ngod|suma|korg")),
                ElementsAre("01.01.2027|1700|Школа", "01.01.2026|1700.01|Школа"))
        << "the periods are shown as the dates they stand for, each year's figure under this year's school";
    EXPECT_THAT(lines_of(result.rows.filter(is_separator_row), columns("ngod")), ElementsAre("____"));
}

// The comparison of the years, worked by hand on the school's off-balance reference: this year's opening of line 10
// is 100.00 and of line 20 30.00; last December closed line 10 with 100.00 and line 20 with 29.99. The relation
// row says that its figure equals, is at least, or is at most the sum of the other side; a sum without one is to
// be zero. A constant splits a formula, and the part that finds no relation of its own is compared again over all
// of them, except on the forms whose constant only says where a figure was read (0503125: 5.00 in both years).
TEST_F(BetweenYears, EachRelationComparesTheSumOfItsOtherSideAsTheFormulaSays) {
    save(u"g_130", "str_num|c4", {"1|10|100.00", "1|20|30.00"});
    had(u"g_130", "month_n|org_id|str_num|c5", {"12|21|10|100.00", "12|21|20|29.99"});
    save(u"m_125", "chet|c6", {"1|120511000|5.00"});
    had(u"m_125", "month_n|org_id|chet|c6", {"12|21|120511000|5.00"});
    struct Case {
        const char* what;
        Lines rows;  // kodf|ngod|nstr|ngr|signal|suma|pr
        Lines deviations;
    };
    const std::vector<Case> cases{
        {"a kopeck", {"s_130|1|20|4|+|0|", "s_130|0|20|5|=|0|"}, {"0.01"}},
        {"at least: 100.00 against 30.00", {"s_130|1|20|4|+|0|", "s_130|0|10|5|>=|0|"}, {}},
        {"but not 29.99 against 100.00", {"s_130|1|10|4|+|0|", "s_130|0|20|5|>=|0|"}, {"70.01"}},
        {"at most: 29.99 against 100.00", {"s_130|1|10|4|+|0|", "s_130|0|20|5|<=|0|"}, {}},
        {"but not 100.00 against 30.00", {"s_130|1|20|4|+|0|", "s_130|0|10|5|<=|0|"}, {"-70"}},
        {"an unknown relation", {"s_130|1|10|4|+|0|", "s_130|0|20|5|>|0|"}, {}},
        {"a sum alone", {"s_130|1|10|4|+|0|", "s_130|0|20|5|-|0|"}, {"70.01"}},
        {"constants apart",
         {"s_130|1|20|4|+|1|", "s_130|0|20|5|=|1|", "s_130|1|10|4|+|2|", "s_130|0|20|5|=|2|"},
         {"0.01", "70.01"}},
        {"a constant without its relation takes the first", {"s_130|1|10|4|+|1|", "s_130|0|10|5|=|2|"}, {}},
        {"but not on 0503125", {"f_125|1|120511000|6|+|1|", "f_125|0|120511000|6|=|2|"}, {"5"}},
        {"a negative result marked \"-\" drops its formula", {"s_130|1|20|4|-|0|-", "s_130|0|10|5|=|0|"}, {}},
        {"unmarked, it is listed", {"s_130|1|20|4|-|0|", "s_130|0|10|5|=|0|"}, {"-130"}},
        {"a negative result marked \"-\" that holds drops its formula where another constant deviates",
         {"s_130|1|20|4|-|1|-", "s_130|0|20|5|>=|1|", "s_130|1|10|4|+|2|", "s_130|0|20|5|=|2|"},
         {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        set_year_formulas("kodf|ngod|nstr|ngr|signal|suma|pr", one.rows);
        EXPECT_THAT(deviations(run({1})), ElementsAreArray(one.deviations));
    }
}

// However its text writes it, a line is found by its number, in a column of numbers as in one of texts; a line
// without a number (0 or a word) finds no row, not even one of line 0.
TEST_F(BetweenYears, ALineIsFoundByItsNumber) {
    set_year_formulas("nn|kodf|ngod|nstr|ngr|signal",
                      {"1|f_130|1|010|3|+", "1|f_130|0| 10.0|6|=", "2|f_130|1|Всего|3|+",
                       "2|f_130|0|0|6|=", "3|f_387|1|0100|6|+", "3|f_387|0|100|4|="});
    save(u"k_130", "str_num|c3", {"1|10|1500.00", "1|0|7.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.00", "12|21|0|9.00"});
    put(u"k_387m", columns("month_n|org_id|ctr|c5"), {"12|1| 100|4.00"});
    had(u"k_387m", "month_n|org_id|ctr|c4", {"12|21|0100|4.00"});
    EXPECT_EQ(run({1}).status, ControlStatus::clean);

    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.01"});
    had(u"k_387m", "month_n|org_id|ctr|c4", {"12|21|0100|4.02"});
    EXPECT_THAT(deviations(run({1}), "nn|suma"), ElementsAre("1|-0.01", "3|-0.02"));
}

// This year's changes of the balance (0503173) and cash (0503178) take part: the balance's line 10 opens at last
// year's closing with its change, and each kind's cash at the start of the year is the balance's, the funds in
// temporary disposal under their own code and for the school whose INN they share.
TEST_F(BetweenYears, TheChangesOfTheBalanceAndTheCashOfEachKindAreThisYears) {
    set_year_formulas("nn|kodf|ngod|nstr|ngr|signal",
                      {"1|f_130|1|10|3|+", "1|f_173.1|1|10|3|-", "1|f_130|0|10|6|=", "2|f_178|1|020111000|3|+",
                       "2|f_130|1|200|3|=", "3|f_178t|1|020111000|3|+", "3|f_130|1|200|4|="});
    save(u"k_130", "str_num|c3|c4", {"1|10|1500.00|0.00", "1|200|300.00|50.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1400.00"});
    save(u"g_173", "str_num|c3", {"1|10|100.00"});
    save(u"g_178", "chet|c3", {"1|020111000|300.00", "3|020111000|50.00"});
    EXPECT_EQ(run({1}).status, ControlStatus::clean);

    save(u"g_173", "str_num|c3", {"1|10|100.01"});
    save(u"g_178", "chet|c3", {"1|020111000|300.00", "3|020111000|50.02"});
    EXPECT_THAT(deviations(run({1}), "nn|suma"), ElementsAre("1|-0.01", "3|0.02"));
}

// So do this year's settlements (0503125) and debts (0503172). A formula row of 0503125 with a correspondent account
// takes only that account's turnover, one without takes all of them; 0503172 is read by the section of its code, and
// the total rows of its analytics are left out.
TEST_F(BetweenYears, TheSettlementsAndTheDebtsAreThisYears) {
    set_year_formulas("nn|kodf|ngod|nstr|ngr|kod|signal",
                      {"1|f_125|1|130404310|6||+", "1|f_130|1|10|3||=", "2|f_125|1|130404310|8|140110151|+",
                       "2|f_130|1|20|3||=", "3|f_172.2|1|030200000|2||+",
                       "3|f_130|1|30|3||=", "4|f_172.3|1|030200000|5||+", "4|f_130|1|40|3||="});
    save(u"k_130", "str_num|c3", {"1|10|100.00", "1|20|25.00", "1|30|5.00", "1|40|9.00"});
    const auto settlements = [&](const char* credit) {
        save(u"m_125", "chet|korrch|c6|c7",
             {"1|130404310|140110151|60.00|" + std::string(credit), "1|130404310|120551660|40.00|30.00"});
    };
    settlements("25.00");
    const auto debts = [&](const char* of_section_1) {
        save(u"g_172", "rasdeln|chet|c2", {"1|1|030200000|" + std::string(of_section_1), "1|2|030200000|5.00"});
    };
    debts("7.00");
    const auto analytics = [&](const char* total) {
        save(u"g3_172", "rasdeln|chet|c5|calc_mark",
             {"1|3|030200000|9.00|F", "1|3|030200000|" + std::string(total) + "|T"});
    };
    analytics("9.00");
    EXPECT_EQ(run({1}).status, ControlStatus::clean);

    settlements("25.01");
    debts("8.00");
    analytics("9.50");
    EXPECT_THAT(deviations(run({1}), "nn|suma"), ElementsAre("2|0.01"));
}

// Last year's side of the other forms. Each case holds this year's figure of 10.00 against last year's of 9.00, beside
// rows that the block must pass over (another month, section, column, kind or line), so that it deviates by 1.00.
TEST_F(BetweenYears, LastYearsFormsAreReadByTheirOwnLinesMonthsAndColumns) {
    struct Case {
        const char* what;
        Lines formulas;  // kodf|ngod|nstr|ngr|kod|suma|signal
        QStringView table;
        QString names;
        Lines rows;
        QStringView last_table;
        QString last_names;
        Lines last_rows;
    };
    const std::vector<Case> cases{
        {"0503178 at the opening, by the account, in December, column 6",
         {"f_178|1|020111000|3|||+", "f_178|0|020111000|6|||="},
         u"g_178",
         "chet|c3",
         {"1|020111000|10.00"},
         u"g_178",
         "month_n|org_id|chet|bchet|c5|c6",
         {"12|21|020111000|40101|50.00|9.00", "11|21|020111000|40101|0.00|7.00"}},
        {"0503178 a year ago, by the bank account",
         {"f_178|1|020111000|3|||+", "f_178|3|40101|6|||="},
         u"g_178",
         "chet|c3",
         {"1|020111000|10.00"},
         u"g_178",
         "month_n|org_id|chet|bchet|c6",
         {"12|21|020111000|40101|9.00", "12|21|40101|777|5.00"}},
        {"0503178 of the funds in temporary disposal, of their own kind only",
         {"f_178t|1|020111000|3|||+", "f_178t|0|020111000|6|||="},
         u"g_178",
         "chet|c3",
         {"3|020111000|10.00"},
         u"g_178",
         "month_n|org_id|chet|c6",
         {"12|23|020111000|9.00", "12|21|020111000|100.00"}},
        {"0503172 at the opening: the closing column of its section, without computed rows",
         {"f_172.1|1|020500000|2|||+", "f_172.1|0|020500000|3|||="},
         u"g_172",
         "rasdeln|chet|c2",
         {"1|1|020500000|10.00"},
         u"g_172",
         "month_n|org_id|rasdeln|chet|c2|c3|calc_mark",
         {"12|21|1|020500000|50.00|9.00|F", "12|21|2|020500000|0.00|30.00|F", "12|21|1|020500000|0.00|40.00|T",
          "11|21|1|020500000|0.00|20.00|F"}},
        {"0503168 at the opening, by its line's number, in the section of the constant",
         {"f_168|1|010|4||1|+", "f_168|0|10|11||1|="},
         u"g_268",
         "rasdel|str_voc|c4",
         {"1|1|010|10.00"},
         u"g_268",
         "month_n|org_id|rasdel|str_num|str_voc|c11",
         {"12|21|1|10|010|9.00", "12|21|2|10|010|50.00", "12|21|1|20|020|7.00"}},
        {"0503168 of the base kind alone in both years: the deposits' 5.00 and 7.00 are none of the school's",
         {"f_168|1|010|4||1|+", "f_168|0|10|11||1|="},
         u"g_268",
         "rasdel|str_voc|c4",
         {"1|1|010|10.00", "3|1|010|5.00"},
         u"g_268",
         "month_n|org_id|rasdel|str_num|str_voc|c11",
         {"12|21|1|10|010|9.00", "12|23|1|10|010|7.00"}},
        {"last year's 0503169 of the base kind alone, this year's of every kind: 6.00 + 4.00 against 9.00",
         {"f_169д|1|20521|2|||+", "f_169д|0|20521|9|||="},
         u"g_169",
         "rasdeln|rasdel|dk|kod|c2",
         {"1|1|0|д|120521000|6.00", "3|1|0|д|120521000|4.00"},
         u"g_169",
         "month_n|org_id|rasdeln|rasdel|dk|kod|c9",
         {"12|21|1|0|д|120521000|9.00", "12|23|1|0|д|120521000|5.00"}},
        {"0503127's incomes a year ago, by the last digits of the code",
         {"f_130|1|10|3|||+", "f_127|3|110|4||1|="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"kdoh_127",
         "month_n|org_id|kod|plan|fact",
         {"12|21|00010000000000000110|50.00|9.00", "11|21|00010000000000000110|0.00|5.00",
          "12|21|00010000000000000120|0.00|6.00"}},
        {"0503127's expenses a year ago, by the kind of expense",
         {"f_130|1|10|3|||+", "f_127|3|244|4||2|="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"kras_127",
         "month_n|org_id|vid|fact",
         {"12|21|244|9.00", "12|21|111|3.00"}},
        {"0503127's incomes a year ago, by the group of the code and its last digits",
         {"f_130|1|10|3|||+", "f_127|3|000100|4|130|1|="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"kdoh_127",
         "month_n|org_id|kod|fact",
         {"12|21|00010000000000000130|9.00", "12|21|00020000000000000130|5.00", "12|21|00010000000000000120|6.00"}},
        {"0503127's sources a year ago, by the last digits of the code, row by row",
         {"f_130|1|10|3|||+", "f_127|3|610|4||3|="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"kist_127",
         "month_n|org_id|kod|fact",
         {"12|21|00001050201050000610|4.00", "12|21|00001050201050000610|5.00", "12|21|00001050201050000510|6.00"}},
        {"0503172's analytics at the opening: the closing column of section 3, without computed rows",
         {"f_172.3|1|020500000|5|||+", "f_172.3|0|020500000|6|||="},
         u"g3_172",
         "rasdeln|chet|calc_mark|c5",
         {"1|3|020500000|F|10.00", "1|3|020500000|T|10.00"},
         u"g3_172",
         "month_n|org_id|rasdeln|chet|calc_mark|c6",
         {"12|21|3|020500000|F|9.00", "12|21|3|020500000|T|9.00"}},
        {"0503125 at the opening, by the account whatever correspondent account the formula names",
         {"f_125|1|020500000|6|401||+", "f_125|0|020500000|6|401||="},
         u"m_125",
         "chet|korrch|calc_mark|c6",
         {"1|020500000|401|F|10.00", "1|020500000|302|F|4.00"},
         u"m_125",
         "month_n|org_id|chet|korrch|calc_mark|c6",
         {"12|21|020500000|401|F|5.00", "12|21|020500000|302|F|4.00"}},
        {"0503123 a year ago, its period's column whatever the formula's",
         {"f_130|1|10|3|||+", "f_123.1|3|50|5|||="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"m_123",
         "month_n|org_id|str_num|str_kod|k_name|c4|c5",
         {"12|21|50|110|Поступления|9.00|70.00", "11|21|50|110|Поступления|5.00|0.00"}},
        {"this year's 0503123 by its line, against last December's balance",
         {"f_123.1|1|50|4|||+", "f_130|0|10|6|||="},
         u"m_123",
         "str_num|str_num1|c4|c5",
         {"1|50|1|10.00|70.00"},
         u"k_130",
         "month_n|org_id|str_num|c6",
         {"12|21|10|9.00", "12|21|20|3.00"}},
        {"0503123's part 4 a year ago: a line without a code, of the rows without an article",
         {"f_130|1|10|3|||+", "f_123.4|3|010||||="},
         u"k_130",
         "str_num|c3",
         {"1|10|10.00"},
         u"m2_123",
         "month_n|org_id|str_voc|eco_st|c5",
         {"12|21|010||4.00", "12|21|010||5.00", "12|21|010|211|6.00"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        set_year_formulas("kodf|ngod|nstr|ngr|kod|suma|signal", one.formulas);
        save(one.table, one.names, one.rows);
        had(one.last_table, one.last_names, one.last_rows);
        EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre("1|Школа"));
    }
}

// A row of 0503123 whose condition fails counts as zero.
TEST_F(BetweenYears, AFailedConditionOf0503123LeavesAZero) {
    save(u"m_123", "str_num|str_num1|c4", {"1|50|1|10.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|9.00"});
    for (const auto& [condition, expected] :
         std::vector<std::pair<std::string, std::string>>{{"suma>100", "-9|Школа"}, {"suma>5", "1|Школа"}}) {
        set_year_formulas("kodf|ngod|nstr|ngr|signal|usl00", {"f_123.1|1|50|4|+|" + condition, "f_130|0|10|6|=|"});
        EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre(expected)) << condition;
    }
}

// A condition of 0503123 and of 0503296 is tested on each row that a formula row takes: this year's 10.00 passes
// "suma>5" and the 3.00 beside it on the same line does not, so 10.00 meets last December's 10.00.
TEST_F(BetweenYears, AConditionIsTestedOnEachRowOfALine) {
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|10.00"});
    struct Case {
        std::string kodf_and_column;
        QStringView table;
        QString names;
        Lines rows;
    };
    for (const auto& [kodf_and_column, table, names, rows] : std::vector<Case>{
             {"f_123.1|1|50|4", u"m_123", "str_num|str_num1|c4", {"1|50|1|10.00", "1|50|2|3.00"}},
             {"f_296.1|1|50|3", u"g1_296", "str_num|c3", {"1|50|10.00", "1|50|3.00"}},
         }) {
        SCOPED_TRACE(kodf_and_column);
        set_year_formulas("kodf|ngod|nstr|ngr|signal|usl00", {kodf_and_column + "|+|suma>5", "f_130|0|10|6|=|"});
        save(table, names, rows);
        EXPECT_EQ(run({1}).status, ControlStatus::clean);
    }
}

// This year's 0503123, 0503190 and 0503296 are those of the organisations chosen themselves: the school chosen alone
// takes its own 10.00, not the 5.00 that its deposits (3) saved on the same line, against last December's 10.00.
TEST_F(BetweenYears, ThisYearsCashFlowsExpensesAndCourtDecisionsAreOfTheChosenAlone) {
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|10.00"});
    struct Case {
        std::string kodf_and_column;
        QStringView table;
        QString names;
        std::string line;
    };
    for (const auto& [kodf_and_column, table, names, line] : std::vector<Case>{
             {"f_123.1|1|50|4", u"m_123", "str_num|str_num1|c4", "50|1"},
             {"f_190|1|50|17", u"k_190", "str_num|c17", "50"},
             {"f_296.1|1|50|3", u"g1_296", "str_num|c3", "50"},
         }) {
        SCOPED_TRACE(kodf_and_column);
        set_year_formulas("kodf|ngod|nstr|ngr|signal", {kodf_and_column + "|+", "f_130|0|10|6|="});
        save(table, names, {"1|" + line + "|10.00", "3|" + line + "|5.00"});
        EXPECT_EQ(run({1}).status, ControlStatus::clean);
        // Chosen with the school, the deposits count for it.
        EXPECT_THAT(deviations(run({1, 3}), "suma|korg"), ElementsAre("5|Школа"));
    }
}

// The computed side is compared to the kopeck: 10.00 / 3.00 is 3.33, which last year's 3.33 matches and 3.34 does not.
TEST_F(BetweenYears, TheComputedSideIsRoundedToTheKopeck) {
    set_year_formulas("kodf|ngod|nstr|ngr|sigr|signal",
                      {"f_130|1|10|3|+|", "f_130|1|20|3|/|", "f_130|0|10|6||+", "|1|Итого|||="});
    save(u"k_130", "str_num|c3", {"1|10|10.00", "1|20|3.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|3.33"});
    const ControlResult matched = run({1});
    EXPECT_EQ(matched.status, ControlStatus::clean);
    EXPECT_TRUE(matched.rows.empty()) << "no deviation below half a kopeck is listed";

    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|3.34"});
    EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre("0.01|Школа"));
}

// A formula's comments stay on its operands: the result, its deviation and the separator show none, while the
// computed side shows that of its last operand. A separator leaves the code blank and shows the constant of its
// block's last row. Line 10 opens at 7.00 against last year's 5.00, line 20 at 4.00 against 1.00 + 2.00.
TEST_F(BetweenYears, TheCommentsOfAFormulaStayWithItsOperands) {
    set_year_formulas(
        "nn|kodf|ngod|nstr|ngr|suma|sigr|signal|coment",
        {"1|f_130|1|10|3|2||+|на начало года", "1|f_130|0|10|6|2||=|на конец прошлого года",
         "2|f_130|1|20|3|||+|строка 20", "2|f_130|0|20|6||+||", "2|f_130|0|30|6||+||сумма строк", "2||1|Итого||||=|"});
    save(u"k_130", "str_num|c3", {"1|10|7.00", "1|20|4.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|5.00", "12|21|20|1.00", "12|21|30|2.00"});
    const ControlResult result = run({1});
    EXPECT_THAT(lines_of(result.rows, columns("nn|kodf|nstr|suma|coment")),
                ElementsAre("1|f_130|10|7|на начало года", "1|рез.|10 рез.|7|", "1|откл.|10 откл|2|",
                            "1|f_130|10|5|на конец прошлого года", "1|______|___________|0|", "2|f_130|20|4|строка 20",
                            "2|рез.|Итого рез.|4|", "2|откл.|Итого откл|1|", "2|f_130|20|1|",
                            "2|f_130|30|2|сумма строк", "2|Итого|Итого|3|сумма строк", "2|______|___________|0|"));
    EXPECT_THAT(lines_of(result.rows.filter(is_separator_row), columns("nn|kod|const")), ElementsAre("1||2", "2||0"));
}

// Last December's closing column by the formula's column: the balance's 7 and 8 are their own and 18 is none; the
// off-balance reference's 18 is none and any other is its column 5; 0503140 (of the financial body's own reports)
// has no exception for 18.
TEST_F(BetweenYears, LastYearsClosingIsReadFromTheColumnTheFormulaNames) {
    struct Case {
        QStringView table;
        std::string kodf, ngr, deviation;  // this year's 1.00 less last year's column
    };
    context.settings.qmembud.inn_bud = "1122334455";
    had(u"org", "id|inn|plat_mark|org_name", {"21|11|БД|Школа", "29|1122334455|БД|Финорган"});
    put(u"org", columns("id|inn|plat_mark|org_name"), {"1|11|БД|Школа", "8|1122334455|БД|Финорган"});
    for (const auto& [table, kodf, ngr, deviation] : std::vector<Case>{{u"k_130", "f_130", "6", "-5"},
                                                                       {u"k_130", "f_130", "7", "-6"},
                                                                       {u"k_130", "f_130", "8", "-7"},
                                                                       {u"k_130", "f_130", "18", "1"},
                                                                       {u"g_130", "s_130", "4", "-4"},
                                                                       {u"g_130", "s_130", "18", "1"},
                                                                       {u"k_140", "f_140", "18", "-5"},
                                                                       {u"g_140", "s_140", "18", "1"}}) {
        SCOPED_TRACE(kodf + " " + ngr);
        const bool own = kodf.ends_with("140");
        context.settings.qmembase.orgtyp_bas =
            int(own ? OrganisationType::financial_body : OrganisationType::chief_administrator);
        set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_130|1|10|3|+", kodf + "|0|10|" + ngr + "|="});
        save(u"k_130", "str_num|c3", {std::string(own ? "8" : "1") + "|10|1.00"});
        const std::string whose = own ? "12|29|10|" : "12|21|10|";
        if (kodf.starts_with("s_")) {
            had(table, "month_n|org_id|str_num|c4|c5", {whose + "4.00|5.00"});
        } else {
            had(table, "month_n|org_id|str_num|c5|c6|c7|c8", {whose + "5.00|6.00|7.00|8.00"});
        }
        EXPECT_THAT(deviations(run({own ? 8 : 1})), ElementsAre(deviation));
    }
}

// A debt named by its expense kind is read from the last three characters of the budget code, in both years. The
// second row's target article has "244" where an expense kind of an older, shorter code stood; it is of kind 111.
TEST_F(BetweenYears, ADebtIsFoundByTheExpenseKindOfItsBudgetCodeInBothYears) {
    set_year_formulas("kodf|ngod|nstr|ngr|kod|signal", {"f_169д|1|20521|2|244|+", "f_169д|0|20521|9|244|="});
    const std::string of_kind_244 = "|1|0|д|120521000|90107020110011100244|",
                      of_kind_111 = "|1|0|д|120521000|90107020110011244111|";
    save(u"g_169", "rasdeln|rasdel|dk|kod|kodbk|c2", {"1" + of_kind_244 + "10.00", "1" + of_kind_111 + "7.00"});
    const auto last_december = [&](const std::string& of_244) {
        had(u"g_169", "month_n|org_id|rasdeln|rasdel|dk|kod|kodbk|c9",
            {"12|21" + of_kind_244 + of_244, "12|21" + of_kind_111 + "3.00"});
    };
    // This year's 10.00 of kind 244 against last December's 10.00, and then against its 9.00.
    last_december("10.00");
    EXPECT_EQ(run({1}).status, ControlStatus::clean);
    last_december("9.00");
    EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre("1|Школа"));
}

// A condition of 0503169 is tested on each account and code of the debts it takes, their sections together, and what
// passes is added up: this year's 10.00 of 120511000 against last December's 10.00, whatever else the group holds.
TEST_F(BetweenYears, AConditionOf0503169IsTestedOnEachAccountAndCode) {
    had(u"g_169", "month_n|org_id|rasdeln|rasdel|dk|kod|c9", {"12|21|1|0|д|120511000|10.00"});
    struct Case {
        const char* what;
        std::string condition;
        Lines rows;  // rasdell|kod|c2
    };
    for (const auto& [what, condition, rows] : std::vector<Case>{
             {"another account's -3.00 fails alone", "suma>0", {"1|120511000|10.00", "1|120521000|-3.00"}},
             {"two sections of one account pass together", "suma>5", {"1|120511000|6.00", "2|120511000|4.00"}},
         }) {
        SCOPED_TRACE(what);
        set_year_formulas("kodf|ngod|nstr|ngr|signal|usl00", {"f_169д|1|205|2|+|" + condition, "f_169д|0|205|9|=|"});
        Lines saved;
        for (const std::string& row : rows) saved.push_back("1|1|0|д|" + row);
        save(u"g_169", "rasdeln|rasdel|dk|rasdell|kod|c2", saved);
        EXPECT_EQ(run({1}).status, ControlStatus::clean);
    }
}

// 0503296's condition leaves a line out, in either year, and the line then counts as zero: this year's 4.00 against
// last December's 4.00.
TEST_F(BetweenYears, AFailedConditionOf0503296LeavesAZero) {
    put(u"g1_296", columns("month_n|org_id|str_num|c3|c8"), {"12|1|10|4.00|0.00", "9|1|10|0.00|6.00"});
    had(u"g1_296", "month_n|org_id|str_num|c8", {"12|21|10|4.00"});
    struct Case {
        std::string now, last_year, three_months_earlier;
        Lines deviations;
    };
    for (const auto& [now, last_year, earlier, expected] : std::vector<Case>{
             {"", "", "", {}},
             {"suma>5", "", "", {"-4"}},
             {"", "suma>5", "", {"4"}},
             {"suma>1", "c8>1", "", {}},
             // September's 6.00 is at least this year's 4.00, unless its condition leaves it out.
             {"", "", "suma>7", {"4"}},
         }) {
        SCOPED_TRACE(now + " " + last_year + " " + earlier);
        set_year_formulas("nn|kodf|ngod|nstr|ngr|signal|usl00",
                          {"1|f_296.1|1|10|3|+|" + now, "1|f_296.1|0|10|8|=|" + last_year, "2|f_296.1|1|10|3|+|",
                           "2|f_296.1|4|10|8|>=|" + earlier});
        EXPECT_THAT(deviations(run({1})), ElementsAreArray(expected));
    }
}

// 0503324's part 1 is compared by its total line of the target funds' movement, a computed row as the form saves it:
// this year's opening 50.00 against last December's closing 49.99, the articles' lines apart.
TEST_F(BetweenYears, TheTargetFundsOf324AreComparedByTheirSavedTotalLine) {
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_324.1|1|Всего|5|+", "f_324.1|0|Всего|12|="});
    save(u"k1_324", "k_name|c5|calc_mark", {"1|Движение целевых средств|50.00|T", "1|Питание|50.00|F"});
    had(u"k1_324", "month_n|org_id|k_name|c12|calc_mark",
        {"12|21|Движение целевых средств|49.99|T", "12|21|Питание|49.99|F", "11|21|Движение целевых средств|50.00|T"});
    dialogs.will_answer("ф.324", Answer::yes);
    EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre("0.01|Школа"));
}

// This year's total line is the school's own, without its deposits' 5.00; last December's counts the deposits' 4.00
// beside the school's 5.00, as the balance does.
TEST_F(BetweenYears, TheTargetFundsOf324AreTheBaseKindsThisYear) {
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_324.1|1|Всего|5|+", "f_324.1|0|Всего|12|="});
    save(u"k1_324", "k_name|c5|calc_mark", {"1|Движение целевых средств|9.00|T", "3|Движение целевых средств|5.00|T"});
    had(u"k1_324", "month_n|org_id|k_name|c12|calc_mark",
        {"12|21|Движение целевых средств|5.00|T", "12|23|Движение целевых средств|4.00|T"});
    EXPECT_EQ(run({1}).status, ControlStatus::clean);
}

// Last year's 0503190 at the opening is read from the month of this year's report: a March run compares this
// year's column 17 with last March's column 20, whatever last December holds.
TEST_F(BetweenYears, LastYears190AtTheOpeningIsOfTheSameMonth) {
    context.settings.qmembase.month_bas = 3;
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_190|1|10|17|+", "f_190|0|10|20|="});
    put(u"k_190", columns("month_n|org_id|str_num|c17"), {"3|1|10|50.00"});
    for (const auto& [march, expected] :
         std::vector<std::pair<std::string, Lines>>{{"50.00", {}}, {"49.99", {"0.01"}}}) {
        had(u"k_190", "month_n|org_id|str_num|c20", {"3|21|10|" + march, "12|21|10|70.00"});
        EXPECT_THAT(deviations(run({1}, ControlPeriod::quarterly)), ElementsAreArray(expected)) << march;
    }
}

// A financial body that checks several of its recipients together checks them as its chief administrator's
// consolidated ones (the formulas of budget kinds 1 and 2), unless the directory's row without an INN marks them as
// not consolidated; so the school's 1.00 of a formula of kind 2 alone, and of their total, is found only then.
TEST_F(BetweenYears, SeveralRecipientsOfAFinancialBodyAreConsolidatedUnlessTheDirectorySaysNot) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    set_year_formulas("nn|kodf|ngod|nstr|ngr|signal|vidbud",
                      {"1|f_130|1|10|3|+|2", "1|f_130|0|10|6|=|2", "2|f_130|1|20|3|+|1", "2|f_130|0|20|6|=|1"});
    save(u"k_130", "str_num|c3", {"1|10|10.00", "1|20|8.00", "2|10|5.00", "2|20|5.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|9.00", "12|21|20|6.00", "12|22|10|5.00", "12|22|20|5.00"});
    EXPECT_THAT(deviations(run({1, 2}), "nn|suma|korg"),
                ElementsAre("1|1|  Всего", "1|1|Школа", "2|2|  Всего", "2|2|Школа"));

    folder().transact([&](Transaction& change) {
        Table rows = folder().read(u"org");
        rows.append({{col::id, 7}, {col::plat_mark, "БД"}, {TextColumn(u"krn"), "0"}, {col::org_name, "Свод"}});
        change.replace(u"org", {}, rows);
    });
    EXPECT_THAT(deviations(run({1, 2}), "nn|suma|korg"), ElementsAre("2|2|  Всего", "2|2|Школа"));
}

TEST_F(BetweenYears, AnOrganisationWithoutLastYearIsComparedWithNothing) {
    set_balance_formula();
    save(u"k_130", "str_num|c3", {"2|10|5.00"});
    const ControlResult result = run({2});
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("5|Музей"));

    had(u"org", "id|inn|plat_mark", {"30|33|БД"});
    EXPECT_THAT(deviations(run({2}), "suma|korg"), ElementsAre("5|Музей"));
}

TEST_F(BetweenYears, ARunThatCannotHappenIsNotRunAndSaysWhy) {
    set_balance_formula();
    folder().transact([&](Transaction& change) { change.drop(mdkgod); });
    EXPECT_EQ(run({1}).reason, "Нет файла контрольных соотношений.");

    set_balance_formula();
    last_year_.folder.transact([&](Transaction& change) { change.drop(u"k_130"); });
    const ControlResult result = run({1});
    EXPECT_EQ(result.status, ControlStatus::not_run);
    EXPECT_EQ(result.reason, "Контроль не выполнен. В базе данных прошлого года нет таблицы k_130.dbf.");

    context.settings.qmembase.puthpg_bas = last_year_.path() + "/gone";
    EXPECT_EQ(run({1}).reason, "Контроль не выполнен. В Сервисе неверно установлен путь к базе данных прошлого года");
}

// Before April nothing was saved three months earlier, so a figure of then is zero, and a relation with it still
// stands: this year's -5.00 is not above it, 5.00 is.
TEST_F(BetweenYears, AFigureOfThreeMonthsEarlierIsZeroInTheFirstQuarter) {
    context.settings.qmembase.month_bas = 2;
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_296.1|1|10|3|+", "f_296.1|4|10|8|>="});
    for (const auto& [typed, expected] : std::vector<std::pair<std::string, Lines>>{{"-5.00", {}}, {"5.00", {"5"}}}) {
        put(u"g1_296", columns("month_n|org_id|str_num|c3|c8"), {"2|1|10|" + typed + "|0.00", "11|1|10|0.00|7.00"});
        EXPECT_THAT(deviations(run({1}, ControlPeriod::monthly)), ElementsAreArray(expected)) << typed;
    }
}

// In March and September 0503169, 0503123 and 0503173 are quarterly only where the composition of forms says so.
TEST_F(BetweenYears, AQuarterWithoutTheDebtsFormLeavesItsFormulasOut) {
    set_year_formulas("nn|kodf|ngod|nstr|ngr|kod|signal|kv", {"1|f_169д|1|20521|2||+|к", "1|f_130|1|99|3||=|к",
                                                              "2|f_173.1|1|10|3||+|к", "2|f_130|1|98|3||=|к"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503169|F", "0503173|T"});
    put(u"g_169", columns("month_n|org_id|rasdeln|rasdel|dk|kod|c2"),
        {"3|1|1|1|д|120521000|7.00", "6|1|1|1|д|120521000|7.00"});
    put(u"g_173", columns("month_n|org_id|str_num|c3"), {"3|1|10|4.00", "6|1|10|4.00"});
    for (const auto& [month, expected] : std::vector<std::pair<int, Lines>>{{3, {"2|4"}}, {6, {"1|7", "2|4"}}}) {
        context.settings.qmembase.month_bas = month;
        EXPECT_THAT(deviations(run({1}, ControlPeriod::quarterly), "nn|suma"), ElementsAreArray(expected)) << month;
    }
}

// The financial body that checks its budget's own reports compares the budget's balance 0503120, in both years.
TEST_F(BetweenYears, TheBudgetsOwnReportsAreComparedByTheBudgetsBalance) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    had(u"org", "id|inn|plat_mark|org_name", {"21|11|БД|Школа", "29|9801|БД|Бюджет"});
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_120|1|10|3|+", "f_120|0|10|6|="});
    save(u"k_120", "str_num|c3", {"9|10|10.00"});
    had(u"k_120", "month_n|org_id|str_num|c6|c7", {"12|29|10|9.00|4.00"});
    save(u"k_130", "str_num|c3", {"9|10|50.00"});
    EXPECT_THAT(deviations(run({9}), "suma|korg"), ElementsAre("1|Бюджет"));
}

// Each organisation's deviation counts, even when the total of several cancels it; the total's block lists its own
// deviation and no sum, since the sums that are listed are the organisations'.
TEST_F(BetweenYears, DeviationsOfTheOrganisationsCountAndTheirTotalAloneDoesNot) {
    set_balance_formula();
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|100.00", "12|22|10|100.00"});
    struct Case {
        std::string school, museum;
        Lines deviations;
    };
    for (const auto& [school, museum, expected] : std::vector<Case>{
             {"105.00", "95.00", {"5|Школа", "-5|Музей"}},
             {"105.00", "100.00", {"5|  Всего", "5|Школа"}},
             {"100.00", "100.00", {}},
         }) {
        SCOPED_TRACE(school + " " + museum);
        save(u"k_130", "str_num|c3", {"1|10|" + school, "2|10|" + museum});
        const ControlResult result = run({1, 2});
        EXPECT_EQ(result.status, expected.empty() ? ControlStatus::clean : ControlStatus::deviations);
        EXPECT_THAT(deviations(result, "suma|korg"), ElementsAreArray(expected));
        const Table of_total = result.rows.filter(is_over_all_organisations);
        if (!expected.empty()) {
            EXPECT_EQ(result.vsego, !of_total.empty()) << "the view by the total needs one";
        }
        EXPECT_FALSE(of_total.any(equals(control_col::kodf, "рез."))) << "the total's sum is not listed";
    }
}

// The total of several lists no result of its own, so a negative one marked "-" takes nothing away: the school's
// opening of -50.00 gives +50.00 against last year's 40.00, the museum's 80.00 gives -80.00 as it closed, and their
// total of -30.00 deviates from -40.00 by the school's 10.00.
TEST_F(BetweenYears, ANegativeResultOfTheTotalAloneKeepsItsFormula) {
    set_year_formulas("kodf|ngod|nstr|ngr|signal|pr", {"s_130|1|10|4|-|-", "s_130|0|10|5|=|"});
    save(u"g_130", "str_num|c4", {"1|10|-50.00", "2|10|80.00"});
    had(u"g_130", "month_n|org_id|str_num|c5", {"12|21|10|40.00", "12|22|10|-80.00"});
    EXPECT_THAT(deviations(run({1, 2}), "suma|korg"), ElementsAre("10|  Всего", "10|Школа"));
}

// Of two formula rows that carry a relation, the first of the operands decides, and last year's come first.
TEST_F(BetweenYears, LastYearsRelationRowDecidesOverThisYears) {
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_130|1|20|3|+", "f_130|1|10|3|=", "f_130|0|10|6|="});
    save(u"k_130", "str_num|c3", {"1|10|7.00", "1|20|7.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|5.00"});
    EXPECT_THAT(deviations(run({1}), "suma|korg"), ElementsAre("2|Школа")) << "7.00 of line 20 against 5.00";
}

// A negative figure of 0503387 takes its formula away from every organisation, whichever year it stands in and
// whether or not its organisation takes part: the museum alone is controlled, the school is not chosen, and the club
// of last year has no organisation this year.
TEST_F(BetweenYears, ANegativeExecutionDropsItsFormulaForEveryOrganisation) {
    set_year_formulas("nn|kodf|ngod|nstr|ngr|signal",
                      {"1|f_387|1|100|6|+", "1|f_387|0|100|4|=", "2|f_387|1|200|6|+", "2|f_387|0|200|4|="});
    struct Case {
        std::string negative;
        Lines now, before, deviations;
    };
    for (const auto& [negative, now, before, expected] : std::vector<Case>{
             {"none",
              {"12|1|100|3.00", "12|2|100|4.00", "12|2|200|5.00"},
              {"12|22|100|1.00", "12|22|200|2.00"},
              {"3|Музей", "3|Музей"}},
             {"the museum's of this year", {"12|2|100|-4.00", "12|2|200|5.00"}, {"12|22|200|2.00"}, {"3|Музей"}},
             {"the school's, which is not chosen",
              {"12|1|100|-3.00", "12|2|100|4.00", "12|2|200|5.00"},
              {"12|22|100|1.00", "12|22|200|2.00"},
              {"3|Музей"}},
             {"the gone club's of last year",
              {"12|2|100|4.00", "12|2|200|5.00"},
              {"12|22|100|1.00", "12|22|200|2.00", "12|30|100|-1.00"},
              {"3|Музей"}},
         }) {
        SCOPED_TRACE(negative);
        put(u"k_387m", columns("month_n|org_id|ctr|c5"), now);
        had(u"k_387m", "month_n|org_id|ctr|c4", before);
        EXPECT_THAT(deviations(run({2}), "suma|korg"), ElementsAreArray(expected));
    }
}

// 0503190's opening is last December's closing, by line, object and its numbers, over the run's organisations: a key
// that only one year has deviates by its amount, with the sign of its side; computed rows and rows without an object
// are no part of either year, nor are another month's rows, nor those of an organisation outside the run.
TEST_F(BetweenYears, TheOpeningOf190IsLastDecembersClosingByObject) {
    save(u"k_190", "str_num|k_name|inn3|c6|c7|c17|calc_mark",
         {"1|10|Школа|11|А1|Б1|100.00|F", "1|10|Школа|11|А2|Б1|30.00|F", "1|10|Школа|11|А1|Б1|500.00|T",
          "1|10||11|А1|Б1|700.00|F"});
    had(u"k_190", "month_n|org_id|str_num|k_name|inn3|c6|c7|c20|calc_mark",
        {"12|21|10|Школа|11|А1|Б1|90.00|F", "12|21|10|Школа|11|А3|Б1|40.00|F", "6|21|10|Школа|11|А1|Б1|1000.00|F",
         "12|21|10|Школа|11|А1|Б1|300.00|T", "12|21|10||11|А1|Б1|800.00|F", "12|30|10|Школа|11|А1|Б1|50.00|F",
         "12|22|10|Школа|11|А1|Б1|60.00|F"});
    set_balance_formula();
    dialogs.will_answer("В отчете ф.190 обнаружено расхождение", Answer::yes);
    EXPECT_EQ(run({1}).status, ControlStatus::clean) << "the accountant went on, and the formulas pass";
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_EQ(dialogs.listings[0].title, "Обнаружено расхождение в ф.0503190 с прошлым годом");
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("c6|c17|c20|otkl")),
                ElementsAre("А1|100|90|-10", "А2|30|0|-30", "А3|0|40|40"));
}

// An object's line is numbered apart from its total line, and the list shows the code that the form prints it under:
// this year's rows carry it, last year's older table does not; a line that no row prints keeps its number.
TEST_F(BetweenYears, TheOpeningOf190ListsEachObjectUnderItsPrintedLineCode) {
    save(u"k_190", "str_num|str_voc|k_name|inn3|c6|c17", {"1|101|100|Школа|11|А1|100.00"});
    had(u"k_190", "month_n|org_id|str_num|k_name|inn3|c6|c20",
        {"12|21|101|Школа|11|А1|90.00", "12|21|201|Школа|11|А2|40.00"});
    set_balance_formula();
    dialogs.will_answer("В отчете ф.190 обнаружено расхождение", Answer::yes);
    run({1});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("str_num|c6|otkl")), ElementsAre("100|А1|-10", "201|А2|40"));
}

// Two buildings of one street are two objects, however long their names: a kopeck that moved from one to the other
// since last December would cancel out in a sum of both.
TEST_F(BetweenYears, TheOpeningOf190TellsObjectsApartByTheirWholeNames) {
    const std::string street = "Административное здание по улице Центральной, дом ";
    ASSERT_EQ(QString::fromStdString(street).size(), 50);
    save(u"k_190", "str_num|k_name|inn3|c6|c17",
         {"1|10|" + street + "5|11|А1|100.00", "1|10|" + street + "7|11|А1|200.00"});
    had(u"k_190", "month_n|org_id|str_num|k_name|inn3|c6|c20",
        {"12|21|10|" + street + "5|11|А1|100.01", "12|21|10|" + street + "7|11|А1|199.99"});
    set_balance_formula();
    dialogs.will_answer("В отчете ф.190 обнаружено расхождение", Answer::yes);
    run({1});
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("k_name|c17|c20|otkl")),
                ElementsAre(street + "5|100|100.01|0.01", street + "7|200|199.99|-0.01"));
}

TEST_F(BetweenYears, ADeclinedOpeningCheckLeavesTheRunNotPassed) {
    set_balance_formula();
    save(u"k1_324", "ved|cst|kod|c5", {"1|901|0100|10|100.00"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12", {"12|21|901|0100|10|90.00", "6|21|901|0100|10|100.00"});
    dialogs.will_answer("В отчете ф.324 обнаружено расхождение, требуется пояснение ", Answer::no);
    const ControlResult declined = run({1});
    EXPECT_EQ(declined.status, ControlStatus::stopped);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Ошибок нет"))));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("kod|c12|c5|otkl")), ElementsAre("10|90|100|-10"));

    // From the export both checks always run to the end, and their tables go to pages of their own.
    save(u"k_190", "k_name|inn3|c17", {"1|Школа|11|7.00"});
    CollectingSink collecting(dialogs);
    ControlRequest exporting = request({1});
    exporting.caller = ControlCaller::export_window;
    EXPECT_EQ(mdkprgod(context, exporting, collecting).status, ControlStatus::clean);
    std::vector<QString> pages;
    for (const Finding& finding : collecting.pages()) pages.push_back(finding.page);
    EXPECT_THAT(pages, ElementsAre("q224_224", "q190_190"));
}

// A declined check of 0503324 is the end of the checks: 0503190 is not looked at, however it differs.
TEST_F(BetweenYears, ADeclinedOpeningOf324LeavesTheOpeningOf190Unchecked) {
    set_balance_formula();
    save(u"k1_324", "ved|cst|kod|c5", {"1|901|0100|10|100.00"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12", {"12|21|901|0100|10|100.01"});
    save(u"k_190", "str_num|k_name|inn3|c6|c17", {"1|10|Школа|11|А1|5.00"});
    had(u"k_190", "month_n|org_id|str_num|k_name|inn3|c6|c20", {"12|21|10|Школа|11|А1|6.00"});
    dialogs.will_answer("В отчете ф.324 обнаружено расхождение, требуется пояснение ", Answer::no);
    EXPECT_EQ(run({1}).status, ControlStatus::stopped);
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_EQ(dialogs.listings[0].title, "Обнаружено расхождение в ф.0503324.1 с прошлым , требуется пояснение");
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("kod|c12|c5|otkl")), ElementsAre("10|100.01|100|0.01"));
}

// A March run opens 0503324 with March's column 5, which it compares with last December's column 12.
TEST_F(BetweenYears, AQuarterOpens324WithItsOwnMonth) {
    set_balance_formula();
    context.settings.qmembase.month_bas = 3;
    put(u"k1_324", columns("month_n|org_id|ved|cst|kod|c5"), {"3|1|901|0100|10|10.00", "12|1|901|0100|10|100.25"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12", {"12|21|901|0100|10|150.00", "3|21|901|0100|10|10.00"});
    dialogs.will_answer("В отчете ф.324 обнаружено расхождение, требуется пояснение ", Answer::yes);
    run({1}, ControlPeriod::quarterly);
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("kod|c12|c5|otkl")), ElementsAre("10|150|10|140"));
}

// The consolidated report is the budget's (9, INN 9801), which last year was number 29, whoever is chosen.
class ConsolidatedBetweenYears : public BetweenYears {
protected:
    ConsolidatedBetweenYears() {
        had(u"org", "id|inn|plat_mark|org_name", {"21|11|БД|Школа", "29|9801|БД|Бюджет", "22|22|БД|Музей"});
    }

    void set_formulas(const QString& names, const Lines& lines) { set_year_formulas(names, lines, mdkufgod); }

    ControlResult run(ControlPeriod period = ControlPeriod::annual,
                      ControlCaller caller = ControlCaller::control_window, decltype(&mdkgoduf) control = mdkgoduf) {
        ControlRequest asked = request({1}, period);
        asked.caller = caller;
        if (caller == ControlCaller::control_window) return control(context, asked, sink);
        CollectingSink collecting(dialogs);
        ControlResult result = control(context, asked, collecting);
        pages.clear();
        for (const Finding& finding : collecting.pages()) pages.push_back(finding.page);
        return result;
    }

    // The operands of the result, each as "year|ngr|suma".
    static Lines operands(const ControlResult& result) {
        const Table of_forms = result.rows.filter([](ConstRow row) { return row[control_col::kodf].startsWith("f_"); });
        return lines_of(of_forms, columns("ngod|ngr|suma"));
    }

    std::vector<QString> pages;
    const std::string clean = "Контроль выполнен успешно: " + std::string(19, ' ') + "Ошибок нет";
};

TEST_F(ConsolidatedBetweenYears, AKopeckChangedInLastYearsDecemberBalanceIsFoundForTheBudgetWhoeverIsChosen) {
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_320|1|10|5|+", "f_320|0|10|18|="});
    save(u"k_320", "str_num|c5", {"9|10|1500.00", "1|10|7.00"});
    had(u"k_320", "month_n|org_id|str_num|c18", {"12|29|10|1500.00", "12|21|10|3.00", "11|29|10|9.00"});
    EXPECT_EQ(run().status, ControlStatus::clean);
    EXPECT_THAT(dialogs.messages, ElementsAre(clean));
    EXPECT_THAT(
        dialogs.notices,
        Contains("Выполняется расчет контрольных соотношений с прошлым годом консолидированного отчета УФ и НП"));
    EXPECT_THAT(dialogs.withdrawn, ElementsAre("Выполняется расчет контрольных соотношений с прошлым годом "
                                               "консолидированного отчета УФ и НП"))
        << "the run takes its line away when it ends";

    had(u"k_320", "month_n|org_id|str_num|c18", {"12|29|10|1500.01"});
    const ControlResult result = run();
    ASSERT_EQ(result.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(result, "suma|org_id|korg|inn"), ElementsAre("-0.01|9|Бюджет|9801"));
    EXPECT_THAT(operands(result), ElementsAre("2026|5|1500", "2025|18|1500.01")) << "periods are shown as years";
}

// Where the form has no line for a formula row, the row counts as zero, so that a relation that found nothing does
// not pass against any amount.
TEST_F(ConsolidatedBetweenYears, AFormulaRowThatFindsNothingCountsAsZero) {
    set_formulas("nn|kodf|ngod|nstr|ngr|signal", {"1|f_368|1|10|6|+", "1|f_368|0|10|25|=", "2|f_368|1|20|6|+",
                                                  "2|f_368|0|20|25|=", "3|f_372.1|1|1101|2|+", "3|f_372.1|0|1101|3|="});
    save(u"g_468", "str_num|c6", {"9|10|5.00", "9|20|4.00"});
    had(u"g_468", "month_n|org_id|str_num|c25", {"12|29|20|4.00"});
    save(u"g_372", "rasdeln|chet|c2", {"9|1|1101|8.00"});
    had(u"g_372", "month_n|org_id|rasdeln|chet|c3", {"12|29|2|1101|8.00"});
    const ControlResult result = run();
    EXPECT_THAT(deviations(result, "nn|suma"), ElementsAre("1|5", "3|8"));
    EXPECT_THAT(lines_of(result.rows.filter(equals(control_col::nn, 3)), columns("kodf|ngod|suma")),
                IsSupersetOf({"f_372.1|2026|8", "f_372.1|2025|0"}))
        << "last year's section 2 is not section 1";
}

// The row "Всего" carries the relation of a computed side, and a form whose lines were found has no figure for it:
// the side is compared with what its lines add up to (5 + 4 this year, 9 last December), in both sets of blocks.
// Without a computed side, "Всего" is a line like any other, which the form lacks: a zero.
TEST_F(ConsolidatedBetweenYears, TheTotalRowOfAComputedSideIsNoZeroOfItsForm) {
    set_formulas(
        "nn|kodf|ngod|nstr|ngr|signal|sigr",
        {"1|f_368|1|10|6||+", "1|f_368|1|20|6||+", "1|f_368|1|Всего|6|=|", "1|f_320|1|10|5|+|", "2|f_368|0|10|25||+",
         "2|f_368|0|Всего|25|=|", "2|f_320|1|10|5|+|", "3|f_368|1|10|6|+|", "3|f_368|1|Всего|6|=|"});
    save(u"g_468", "str_num|c6", {"9|10|5.00", "9|20|4.00"});
    had(u"g_468", "month_n|org_id|str_num|c25", {"12|29|10|9.00"});
    had(u"k_320", "month_n|org_id", {});
    for (const auto control : {mdkgoduf, mdkgoduf0}) {
        for (const auto& [balance, expected] : std::vector<std::pair<std::string, Lines>>{
                 {"9.00", {"3|5|Всего откл"}}, {"10.00", {"1|1|Итого откл", "2|1|Итого откл", "3|5|Всего откл"}}}) {
            save(u"k_320", "str_num|c5", {"9|10|" + balance});
            const ControlResult result = run(ControlPeriod::annual, ControlCaller::control_window, control);
            EXPECT_THAT(deviations(result, "nn|suma|nstr"), ElementsAreArray(expected)) << balance;
            const Table computed = result.rows.filter([](ConstRow row) { return row[control_col::nn] <= 2; });
            EXPECT_THAT(lines_of(computed, columns("nstr")), testing::Not(Contains("Всего"))) << balance;
        }
    }
}

// Each form is read from its own column in each year: 0503324's part 1 by its total line of the target funds'
// movement, last year's 0503320 by its closing column of that year's layout, every line of 0503387 that has the
// number; 0503387's "Всего" is no operand, only the relation of the computed side.
TEST_F(ConsolidatedBetweenYears, EachFormIsReadFromItsOwnColumnInEachYear) {
    set_formulas(
        "nn|kodf|ngod|nstr|ngr|signal|sigr",
        {"1|f_324.1|1|Всего|5|+|", "1|f_324.1|0|Всего|12|=|", "2|f_320|1|10|5|+|", "2|f_320|0|10|18|=|",
         "3|f_387|1|100|5|+|", "3|f_368|1|10|6|=|", "4|f_387|1|100|5||+", "4|f_387|1|Всего|5|=|", "4|f_368|1|10|6|+|"});
    save(u"k1_324", "k_name|c5", {"9|Движение целевых средств|50.00", "9|Питание|7.00"});
    had(u"k1_324", "month_n|org_id|k_name|c12",
        {"12|29|Движение целевых средств|49.99", "12|29|Питание|1.00", "11|29|Движение целевых средств|50.00"});
    save(u"k_320", "str_num|c5", {"9|10|1500.00"});
    had(u"k_320", "month_n|org_id|str_num|c15|c18", {"12|29|10|1500.00|1499.99"});
    save(u"k_387", "ctr|c5", {"9|100|4.00", "9|100|6.00", "9|000|3.00"});
    save(u"g_468", "str_num|c6", {"9|10|10.01"});
    had(u"g_468", "month_n|org_id", {});

    // 50 − 49.99; 1500 − 1499.99 by the later layout's column 18, nothing by 2016's column 15;
    // 4 + 6 − 10.01 on the two lines 100; 10.01 − (4 + 6) against the computed side.
    for (const auto& [year, expected] : std::vector<std::pair<int, Lines>>{
             {2026, {"1|0.01", "2|0.01", "3|-0.01", "4|0.01"}}, {2016, {"1|0.01", "3|-0.01", "4|0.01"}}}) {
        context.settings.qmembase.god_bas = year;
        EXPECT_THAT(deviations(run(ControlPeriod::monthly), "nn|suma"), ElementsAreArray(expected)) << year;
    }
}

TEST_F(ConsolidatedBetweenYears, TheOpeningOf324IsComparedWithLastYearsClosingExceptInAMonth) {
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_320|1|10|5|+", "f_320|0|10|18|="});
    had(u"k_320", "month_n|org_id", {});
    context.settings.qmembase.month_bas = 3;
    put(u"k1_324", columns("month_n|org_id|ved|cst|kod|c5|calc_mark"),
        {"3|9|901|0100|10|60.00|F", "3|9|901|0100|10|40.00|F", "3|9|901|0100|20|5.00|F", "3|9|901|0100|30|7.00|T",
         "3|1|901|0100|40|1.00|F"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12|calc_mark",
        {"12|29|901|0100|10|100.00|F", "12|29|901|0100|50|3.00|F", "6|29|901|0100|20|5.00|F",
         "12|21|901|0100|60|2.00|F"});

    EXPECT_EQ(run(ControlPeriod::monthly).status, ControlStatus::clean) << "no check in a monthly run";
    EXPECT_THAT(dialogs.listings, IsEmpty());

    dialogs.will_answer("Продолжить МДК?: В отчете ф.324 обнаружено расхождение , требуется пояснение", Answer::no);
    const ControlResult declined = run(ControlPeriod::quarterly);
    EXPECT_EQ(declined.status, ControlStatus::stopped) << "the formulas pass, but the run does not";
    EXPECT_TRUE(declined.evaluated);
    EXPECT_TRUE(declined.when_clean.isEmpty()) << "so that nobody stamps it as passed";
    EXPECT_THAT(dialogs.messages, ElementsAre(clean, clean))
        << "the declined run's formulas say that they found nothing";
    ASSERT_EQ(dialogs.listings.size(), 1u);
    const Listing& listing = dialogs.listings[0];
    EXPECT_EQ(listing.title, "Обнаружено расхождение в ф.0503324.1 с прошлым годом, требуется пояснение");
    EXPECT_THAT(dialogs.notices_before_listing, ElementsAre(1))
        << "only the monthly run's: this one's follows the check";
    EXPECT_THAT(lines_of(listing.rows, columns("kod|c12|c5|otkl")), ElementsAre("20|0|5|-5", "50|3|0|3"));
    std::vector<QString> captions;
    for (const auto& column : listing.columns) captions.push_back(column.caption);
    EXPECT_THAT(captions, ElementsAre("Код главы", "Код целевой статьи", "Код дохода", "Гр.12 2025 г.", "Гр.5 2026 г.",
                                      "Отклонение"));

    dialogs.will_answer("ф.324", Answer::yes);
    EXPECT_EQ(run(ControlPeriod::quarterly).status, ControlStatus::clean);

    // The export is asked nothing: the table goes to its page.
    EXPECT_EQ(run(ControlPeriod::quarterly, ControlCaller::export_window).status, ControlStatus::clean);
    EXPECT_THAT(pages, ElementsAre("q224_224"));
    EXPECT_EQ(dialogs.listings.size(), 2u);
}

// Without the budget in last year's directory, nothing of last year is its closing: every code that opens this year
// with an amount differs by all of it, and one that opens with none does not.
TEST_F(ConsolidatedBetweenYears, WithoutLastYearsBudgetEveryOpeningOf324Differs) {
    had(u"org", "id|inn|plat_mark|org_name", {"21|11|БД|Школа", "22|22|БД|Музей"});
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_320|1|10|5|+", "f_320|0|10|18|="});
    had(u"k_320", "month_n|org_id", {});
    context.settings.qmembase.month_bas = 3;
    put(u"k1_324", columns("month_n|org_id|ved|cst|kod|c5|calc_mark"),
        {"3|9|901|0100|10|60.00|F", "3|9|901|0100|20|0.00|F"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12|calc_mark", {"12|21|901|0100|10|60.00|F"});
    dialogs.will_answer("ф.324", Answer::yes);
    EXPECT_EQ(run(ControlPeriod::quarterly).status, ControlStatus::clean);
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("kod|c12|c5|otkl")), ElementsAre("10|0|60|-60"));
}

TEST_F(ConsolidatedBetweenYears, ARunThatLacksATableIsNotRunAndSaysWhich) {
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_320|1|10|5|+", "f_320|0|10|18|="});
    folder().transact([&](Transaction& change) { change.drop(mdkufgod); });
    context.settings.qmembase.month_bas = 3;
    const ControlResult without_formulas = run(ControlPeriod::quarterly, ControlCaller::export_window);
    EXPECT_EQ(without_formulas.status, ControlStatus::not_run) << "so that a quarterly export does not pass";
    EXPECT_FALSE(without_formulas.evaluated);
    EXPECT_EQ(without_formulas.reason, "Нет файла контрольных соотношений.");

    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_320|1|10|5|+", "f_320|0|10|18|="});
    EXPECT_EQ(run().reason, "Контроль не выполнен. В базе данных прошлого года нет таблицы k_320.dbf.");
    had(u"k_320", "month_n|org_id|str_num|c18", {});
    folder().transact([&](Transaction& change) { change.drop(u"k_320"); });
    EXPECT_EQ(run().reason, "Контроль не выполнен. В базе данных нет таблицы k_320.dbf.");
}

// A formula's separator shows the code of its last row, where the other runs' separators show "___".
TEST_F(ConsolidatedBetweenYears, ASeparatorShowsTheCodeOfTheFormulasLastRow) {
    save(u"m_125", "chet|korrch|c6|calc_mark", {"9|120551000|120651000|10.00|F"});
    had(u"m_125", "month_n|org_id|chet|c6|calc_mark", {"12|29|120551000|7.00|F"});
    // 10.00 of this year's turnover with 120651000 against last December's 7.00.
    for (const auto& [formulas, code] : std::vector<std::pair<Lines, std::string>>{
             {{"f_125|0|120551000||6|=", "f_125|1|120551000|120651000|6|+"}, "120651000"},
             {{"f_125|1|120551000|120651000|6|+", "f_125|0|120551000||6|="}, ""}}) {
        set_formulas("kodf|ngod|nstr|kod|ngr|signal", formulas);
        const ControlResult result = run();
        EXPECT_THAT(deviations(result, "suma|kod"), ElementsAre("3|120651000"));
        EXPECT_THAT(lines_of(result.rows.filter(is_separator_row), columns("kod")), ElementsAre(code)) << code;
    }
}

// Last year's 0503125 is the budget's own for an unmarked formula row, and the other budgets' of the territory for
// one marked "*", ">" (what they are owed) or "<" (what they owe).
TEST_F(ConsolidatedBetweenYears, LastYearsSettlementsAreTheBudgetsOwnOrTheTerritorysByTheMark) {
    context.settings.qmembud.okato_bud = "98601000";
    Lines formulas;
    for (const auto& [nn, pr] :
         std::vector<std::pair<int, std::string>>{{1, ""}, {2, "*"}, {3, ">"}, {4, "<"}, {5, "x"}}) {
        formulas.push_back(std::to_string(nn) + "|f_125|0|120551000|6|+|" + pr);
        formulas.push_back(std::to_string(nn) + "|f_125|1|120551000|6|=|");
    }
    set_formulas("nn|kodf|ngod|nstr|ngr|signal|pr", formulas);
    save(u"m_125", "chet|c6", {});
    had(u"m_125", "month_n|org_id|chet|vidb|okato|c6|calc_mark",
        {"12|29|120551000|5|98601|10.00|F", "12|29|120551000|5|98601|1.00|T", "12|22|120551000|10|98601000|4.00|F",
         "12|21|120551000|13|98601|-3.00|F", "12|21|120551000|7|98601|100.00|F", "12|22|120551000|5|12345|50.00|F",
         "11|22|120551000|5|98601|70.00|F"});
    EXPECT_THAT(deviations(run(), "nn|suma"), ElementsAre("1|10", "2|1", "3|4", "4|-3"));
}

// 0503369 names an account by its synthetic digits (five) or its group (three), on the side of its code. Last year's
// synthetic accounts count where last year's account settings show them in the form.
TEST_F(ConsolidatedBetweenYears, DebtsArePairedByTheDigitsOfTheirAccountOnTheirSide) {
    set_formulas("nn|kodf|ngod|nstr|ngr|signal",
                 {"1|f_369д|1|20521|2|+", "1|f_369д|1|99999|2|=", "2|f_369к|1|20521|2|+",
                  "2|f_369к|1|99999|2|=", "3|f_369к|1|302|2|+", "3|f_369к|1|99999|2|=", "4|f_369д|1|205|3|+",
                  "4|f_369д|1|99999|2|=", "5|f_369д|0|20521|5|+", "5|f_369д|1|99999|2|=", "6|f_369д|0|20511|4|+",
                  "6|f_369д|1|99999|2|=", "7|f_369д|0|205|4|+", "7|f_369д|1|99999|2|="});
    save(u"g_369", "dk|kod|c2|c3|calc_mark",
         {"9|д|120521000|7.00|2.00|F", "9|к|130211000|5.00|0.00|F", "9|д|120521000|100.00|0.00|T"});
    had(u"g_369", "month_n|org_id|dk|kod|c4|c5|calc_mark",
        {"12|29|д|120521000|6.00|1.00|F", "12|29|д|120511000|9.00|0.00|F", "12|21|д|120521000|50.00|50.00|F"});
    had(u"ndnk", "bch|f169", {"120521000|1", "120511000|0"});
    EXPECT_THAT(deviations(run(), "nn|suma"), ElementsAre("1|7", "3|5", "4|2", "5|1", "7|15"));
}

// In March and September 0503369 and 0503373 are quarterly only where the composition of forms says so; the older
// run keeps their formulas all the same.
TEST_F(ConsolidatedBetweenYears, AQuarterWithoutTheDebtsFormLeavesItsFormulasOut) {
    set_formulas("nn|kodf|ngod|nstr|ngr|kod|signal|kv", {"1|f_369д|1|20521|2||+|к", "1|f_369д|1|99999|2||=|к",
                                                         "2|f_373.1|1|10|3|05|+|к", "2|f_373.1|1|99|3|05|=|к"});
    put(u"klassot", columns("form_num|kv_inc"), {"0503369|F", "0503373|T"});
    put(u"g_369", columns("month_n|org_id|dk|kod|c2"), {"3|9|д|120521000|7.00", "6|9|д|120521000|7.00"});
    put(u"g_373", columns("month_n|org_id|tip|str_num|c3"), {"3|9|05|10|4.00", "6|9|05|10|4.00"});
    for (const auto& [month, control, expected] : std::vector<std::tuple<int, decltype(&mdkgoduf), Lines>>{
             {3, mdkgoduf, {"2|4"}}, {3, mdkgoduf0, {"1|7", "2|4"}}, {6, mdkgoduf, {"1|7", "2|4"}}}) {
        context.settings.qmembase.month_bas = month;
        EXPECT_THAT(deviations(run(ControlPeriod::quarterly, ControlCaller::control_window, control), "nn|suma"),
                    ElementsAreArray(expected))
            << month;
    }
}

// The relations worked on 0503368's lines 10 (5.00), 20 (4.00) and 30 (0.00) of this year: "=" deviates by the
// sum less the relation's figure, ">=" only where the sum is above it, "<=" only where it is below, ">" and "<" alone
// never. A sum of 0 is not listed while its deviation is, and a sum without a relation passes, whatever it is.
TEST_F(ConsolidatedBetweenYears, EachRelationComparesTheSumWithItsFigure) {
    set_formulas("nn|kodf|ngod|nstr|ngr|signal",
                 {"1|f_368|1|10|6|+", "1|f_368|1|20|6|>=", "2|f_368|1|20|6|+", "2|f_368|1|10|6|>=", "3|f_368|1|20|6|+",
                  "3|f_368|1|10|6|<=", "4|f_368|1|10|6|+", "4|f_368|1|20|6|<=", "5|f_368|1|10|6|+", "5|f_368|1|20|6|>",
                  "6|f_368|1|20|6|+", "6|f_368|1|10|6|<", "7|f_368|1|30|6|+", "7|f_368|1|10|6|=", "8|f_368|1|10|6|+",
                  "8|f_368|1|20|6|+"});
    save(u"g_468", "str_num|c6", {"9|10|5.00", "9|20|4.00", "9|30|0.00"});
    had(u"g_468", "month_n|org_id", {});
    const ControlResult result = run();
    EXPECT_THAT(deviations(result, "nn|suma|nstr"), ElementsAre("1|1|20 откл", "3|-1|10 откл", "7|-5|10 откл"));
    EXPECT_THAT(lines_of(result.rows.filter(equals(control_col::nn, 7)), columns("kodf|suma")),
                ElementsAre("f_368|0", "откл.|-5", "f_368|5", "______|0"))
        << "the deviation stands under the row of the sum it was taken from";
}

// A relation row that finds two lines of 0503387 counts by the first alone (4.00 against the sum of 5.00), and the
// deviation is admissible as its summed row says; the constants of a formula's rows neither split it nor are reset;
// a computed side without a formula row "Всего" relates as its last row does, and where that row carries no relation
// the formula has none (its sum passes).
TEST_F(ConsolidatedBetweenYears, TheFirstOperandOfARelationRowIsItsFigure) {
    set_formulas("nn|kodf|ngod|nstr|ngr|signal|sigr|suma|treb",
                 {"1|f_368|1|10|6|+||0|*", "1|f_387|1|100|5|=||0|", "2|f_368|1|10|6|+||7|", "2|f_368|1|20|6|=||3|",
                  "3|f_368|1|10|6|||0|", "3|f_368|1|20|6||+|0|", "3|f_368|1|30|6|+||0|"});
    save(u"g_468", "str_num|c6", {"9|10|5.00", "9|20|4.00", "9|30|2.00"});
    had(u"g_468", "month_n|org_id", {});
    save(u"k_387", "ctr|c5", {"9|100|4.00", "9|100|6.00"});
    const ControlResult result = run();
    EXPECT_THAT(deviations(result, "nn|suma|treb"), ElementsAre("1|1|*", "2|1|"));
    EXPECT_THAT(lines_of(result.rows.filter(equals(control_col::nn, 2)), columns("kodf|const|suma")),
                IsSupersetOf({"f_368|7|5", "f_368|3|4", "откл.|7|1"}));
}

// A result below zero on a formula row marked "-" takes its whole number out of the result, once it deviates.
TEST_F(ConsolidatedBetweenYears, ANegativeResultMarkedMinusDropsItsNumber) {
    set_formulas("nn|nfo|kodf|ngod|nstr|ngr|signal|pr",
                 {"1|a|f_368|1|10|6|+|-", "1|a|f_368|1|99|6|=|", "1|b|f_368|1|20|6|+|", "1|b|f_368|1|99|6|=|",
                  "2|a|f_368|1|30|6|+|-", "2|a|f_368|1|99|6|=|", "3|a|f_368|1|10|6|+|-", "3|a|f_368|1|10|6|=|",
                  "3|b|f_368|1|20|6|+|", "3|b|f_368|1|99|6|=|"});
    save(u"g_468", "str_num|c6", {"9|10|-5.00", "9|20|4.00", "9|30|6.00"});
    had(u"g_468", "month_n|org_id", {});
    EXPECT_THAT(deviations(run(), "nn|nfo|suma"), ElementsAre("2|a|6", "3|b|4"))
        << "a negative result that does not deviate drops nothing";
}

// The older set of blocks reads 0503317 and 0503387 by other columns, shows 0503317's under their later numbers,
// makes no check of 0503324 and marks no deviation as admissible.
TEST_F(ConsolidatedBetweenYears, TheOlderRunReadsItsOwnColumns) {
    set_formulas("nn|kodf|ngod|nstr|ngr|signal|treb",
                 {"1|f_317|1|010|13|+|*", "1|f_317|1|010|16|=|", "2|f_317|1|010|17|+|", "2|f_317|1|010|23|=|",
                  "3|f_387|1|100|12|+|", "3|f_387|0|100|10|=|", "4|f_387|1|Всего|12|+|", "4|f_387|0|Всего|12|=|"});
    save(u"kist_317", "kod|c13|c16|c17|c19|calc_mark",
         {"9|00001000000000000010|5.00|6.00|2.00|90.00|F", "9|00001000000000000010|1.00|1.00|1.00|1.00|T"});
    save(u"k_387", "ctr|c8", {"9|100|12.00", "9|000|3.00"});
    had(u"k_387", "month_n|org_id|ctr|c7|c8", {"12|29|100|2.00|0.00", "12|29|000|0.00|1.00"});
    save(u"k1_324", "ved|cst|kod|c5", {"9|901|0100|10|100.00"});

    const ControlResult result = run(ControlPeriod::annual, ControlCaller::control_window, mdkgoduf0);
    EXPECT_THAT(dialogs.listings, IsEmpty());
    EXPECT_THAT(deviations(result, "nn|suma|treb"), ElementsAre("1|-1|", "2|-4|", "3|10|", "4|2|"));
    ControlResult of_317 = result;
    of_317.rows = result.rows.filter([](ConstRow row) { return row[control_col::nn] <= 2; });
    EXPECT_THAT(operands(of_317), ElementsAre("2026|16|5", "2026|20|6", "2026|21|2", "2026|23|6"));

    // 0503387's column 7 is its `c10`, which the form no longer has.
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_387|1|100|7|+", "f_387|0|100|7|="});
    const ControlResult without_column = run(ControlPeriod::annual, ControlCaller::control_window, mdkgoduf0);
    EXPECT_EQ(without_column.status, ControlStatus::not_run);
    EXPECT_THAT(without_column.reason.toStdString(), HasSubstr("В таблице k_387 нет колонки"));
}

// The older run takes last year's 0503125 of the budget alone, whatever the mark of the formula row, and gathers
// nothing of 0503324's part 1. Last December the budget held 10.00 on the account and another budget of the territory
// 4.00; this year holds nothing there. The target funds open with 50.00 against a closing of 49.99.
TEST_F(ConsolidatedBetweenYears, TheOlderRunTakesTheBudgetsOwnSettlementsAndNoTargetFunds) {
    context.settings.qmembud.okato_bud = "98601000";
    set_formulas("nn|kodf|ngod|nstr|ngr|signal|pr",
                 {"1|f_125|0|120551000|6|+|*", "1|f_125|1|120551000|6|=|", "2|f_125|0|120551000|6|+|<",
                  "2|f_125|1|120551000|6|=|", "3|f_324.1|1|Всего|5|+|", "3|f_324.1|0|Всего|12|=|"});
    save(u"m_125", "chet|c6", {});
    had(u"m_125", "month_n|org_id|chet|vidb|okato|c6|calc_mark",
        {"12|29|120551000|5|98601|10.00|F", "12|22|120551000|5|98601|-4.00|F"});
    save(u"k1_324", "k_name|c5", {"9|Движение целевых средств|50.00"});
    had(u"k1_324", "month_n|org_id|k_name|c12", {"12|29|Движение целевых средств|49.99"});
    for (const auto& [control, expected] : std::vector<std::pair<decltype(&mdkgoduf), Lines>>{
             {mdkgoduf, {"1|-4", "2|-4", "3|0.01"}}, {mdkgoduf0, {"1|10", "2|10"}}}) {
        EXPECT_THAT(deviations(run(ControlPeriod::monthly, ControlCaller::control_window, control), "nn|suma"),
                    ElementsAreArray(expected))
            << (control == mdkgoduf ? "current" : "older");
    }
}

// The form of `g_376` is read by its line in both years, last December's from column 3 since 2014 and from column 4
// before.
TEST_F(ConsolidatedBetweenYears, TheOlderRunReadsLastYears376ByTheLayoutOfItsYear) {
    set_formulas("kodf|ngod|nstr|ngr|signal", {"f_376|1|10|3|+", "f_376|0|10|3|="});
    // No form of the system fills the table, and the new base does not hold it.
    const Table fields =
        table_of({number_field(col::month_n, 2), integer_field(col::org_id), number_field(col::str_num, 3),
                  logical_field(col::calc_mark), amount_field(col::c[3]), amount_field(col::c[4])},
                 {});
    folder().transact([&](Transaction& change) { change.create(u"g_376", fields); });
    last_year_.folder.transact([&](Transaction& change) { change.create(u"g_376", fields); });
    save(u"g_376", "str_num|c3", {"9|10|7.00", "9|20|100.00"});
    had(u"g_376", "month_n|org_id|str_num|c3|c4", {"12|29|10|7.00|5.00", "11|29|10|1.00|1.00"});
    had(u"k_387", "month_n|org_id", {});
    for (const auto& [year, expected] : std::vector<std::pair<int, Lines>>{{2014, {}}, {2013, {"1|2"}}}) {
        context.settings.qmembase.god_bas = year;
        const ControlResult result = run(ControlPeriod::annual, ControlCaller::control_window, mdkgoduf0);
        EXPECT_EQ(result.status, expected.empty() ? ControlStatus::clean : ControlStatus::deviations) << year;
        EXPECT_THAT(deviations(result, "nn|suma"), ElementsAreArray(expected)) << year;  // 7 − 5 before 2014
    }
}

}  // namespace
}  // namespace zelmina
