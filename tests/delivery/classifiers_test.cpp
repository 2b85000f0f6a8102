#include "delivery/starter_tables.h"
#include "support/tables.h"

namespace zelmina {
namespace {

bool is_detail(ConstRow row) {
    return !row[col::calc_mark];
}

// Puts 1 on every detail code and runs the passes of the totals; gives the sum that reaches each line.
std::map<int, int> codes_under_each_line(const Table& classifier) {
    std::map<int, int> sums;
    for (ConstRow row : classifier) {
        if (is_detail(row)) sums[row[col::str_num]] = 1;
    }
    for (const IntColumn& link : col::itog) {
        std::map<int, int> made;
        for (ConstRow row : classifier) {
            if (row[link] != 0 && sums.contains(row[col::str_num])) made[row[link]] += sums[row[col::str_num]];
        }
        for (const auto& [line, sum] : made) {
            EXPECT_TRUE(sums.emplace(line, sum).second) << "line " << line << " is made twice";
            EXPECT_EQ(classifier.first(col::calc_mark, equals(col::str_num, line)), true) << line;
        }
    }
    return sums;
}

TEST(StarterClassifiers, EveryIncomeReachesTheTotalOnce) {
    const Table dohod = starter_table(u"dohod");
    const std::map<int, int> sums = codes_under_each_line(dohod);
    EXPECT_EQ(sums.size(), dohod.size());
    EXPECT_EQ(sums.at(1000100), dohod.count(is_detail));
    EXPECT_EQ(dohod.first(col::kod, equals(col::str_num, 1000100)), u"00085000000000000000"_s);
}

TEST(StarterClassifiers, EverySourceReachesOneOfLines520To700Once) {
    const Table ist_fin = starter_table(u"ist_fin");
    const std::map<int, int> sums = codes_under_each_line(ist_fin);
    EXPECT_EQ(sums.at(5200020) + sums.at(5200900) + sums.at(5201100), ist_fin.count(is_detail));
    EXPECT_EQ(sums.at(5201120), 4);  // increase of balances, for four kinds of local budget
    EXPECT_EQ(sums.at(5201750), 4);
}

TEST(StarterClassifiers, DetailCodesAreUnique) {
    const std::pair<QStringView, Columns> keys[] = {{u"dohod", {col::kod}},           {u"ist_fin", {col::kod}},
                                                    {u"rasdel", {col::rasd}},         {u"vid_ras", {col::vid}},
                                                    {u"eco_cl", {col::eco_st}},       {u"pbchet", {col::chet}},
                                                    {u"pril6", {col::rasd, col::vid}}};
    for (const auto& [name, key] : keys) {
        const Table details = starter_table(name).filter(is_detail);
        EXPECT_EQ(details.distinct(key).size(), details.size()) << name.toString().toStdString();
    }
}

TEST(StarterClassifiers, CorrespondenceTablesNameOnlyDetailCodes) {
    const struct {
        QStringView table;
        TextColumn column;
        QStringView classifier;
        RowTest rows = {};
    } references[] = {{u"pril5", col::vid, u"vid_ras"},
                      {u"pril5", col::eco_st, u"eco_cl"},
                      {u"pril6", col::vid, u"vid_ras"},
                      {u"pril6", col::rasd, u"rasdel"},
                      {u"pril69", col::chet, u"pbchet", equals(TextColumn(u"vfo"), "1")}};
    for (const auto& [table, column, classifier, rows] : references) {
        const std::vector<QString> known = starter_table(classifier).filter(is_detail).values(column);
        for (const QString& code : starter_table(table).filter(rows).distinct({column}).values(column)) {
            EXPECT_TRUE(code.isEmpty() || std::ranges::count(known, code)) << code.toStdString();
        }
    }
    // The institutions' kinds of support name the accounts of their own chart, under their own digit.
    const std::vector<QString> institutions = starter_table(u"pbchet1").filter(is_detail).values(col::chet);
    for (ConstRow row : starter_table(u"pril69").filter([](ConstRow row) { return row[TextColumn(u"vfo")] != u"1"; })) {
        EXPECT_TRUE(std::ranges::count(institutions, u'0' + row[col::chet].mid(1))) << row[col::chet].toStdString();
    }
}

// The cash-flow line of an expense kind is the line of a KOSGU group that the correspondence table admits for it.
TEST(StarterClassifiers, EveryExpenseKindFlowsIntoALineOfOneOfItsKosgu) {
    constexpr IntColumn str_123{u"str_123"};
    constexpr TextColumn str_kod{u"str_kod"};  // the KOSGU of a line
    const Table lines = starter_table(u"templ23").filter(equals(col::rasdel, 2));
    const Table admitted = starter_table(u"pril5");
    int checked = 0;
    for (ConstRow kind : starter_table(u"vid_ras").filter(is_detail)) {
        const QString vid = kind[col::vid].trimmed();
        // Only «Вид расходов не указан» has none: a condition that asks for the line would drop a kind without one.
        if (vid == u"000") continue;
        QString group = lines.first(str_kod, equals(col::str_num, kind[str_123])).value_or(QString()).trimmed();
        while (group.endsWith(u'0')) group.chop(1);
        const bool fits = group.size() > 0 && admitted.count([&](ConstRow row) {
            return row[col::vid].trimmed() == vid && row[col::eco_st].trimmed().startsWith(group);
        }) > 0;
        EXPECT_TRUE(fits) << vid.toStdString() << " -> line " << kind[str_123];
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// The Keysystems text exports of the reasons write the second name, so a reason without one would go out nameless.
TEST(StarterClassifiers, EveryReasonHasItsNameForTheTextExport) {
    for (const QStringView name : {u"klas164", u"klas169"}) {
        const Table reasons = starter_table(name);
        EXPECT_GT(reasons.size(), 5u) << name.toString().toStdString();
        for (ConstRow reason : reasons) {
            EXPECT_FALSE(reason[col::k_name1].trimmed().isEmpty())
                << name.toString().toStdString() << " " << reason[col::kod].toStdString();
        }
    }
}

// The tables of consolidated settlements take the members' 0503125 data, and there is a 0503125 only for an account
// of its scheme: a line that names another account, or a КОСГУ that no account ends in, stays empty in every table.
TEST(StarterSchemes, EveryLineOfTheSettlementTablesNamesAnAccountOfTheCertificate) {
    QSet<QString> accounts, kosgu;
    for (ConstRow account : starter_table(u"templ25")) {
        if (account[col::chet].trimmed().isEmpty()) continue;
        accounts.insert(account[col::chet].trimmed());
        kosgu.insert(account[col::chet].trimmed().right(3));
    }
    const struct {
        const char* table;
        const char* column;
        const QSet<QString>& known;
    } cases[] = {{"temp320k", "kod317", accounts}, {"temp321k", "kosgu", kosgu}};
    for (const auto& c : cases) {
        for (ConstRow line : starter_table(QString(c.table))) {
            const QString named = line[TextColumn(QString(c.column))].trimmed();
            if (line[col::calc_mark] || named.isEmpty()) continue;
            EXPECT_TRUE(c.known.contains(named))
                << c.table << " line " << line[col::str_num] << ": " << named.toStdString();
        }
    }
}

}  // namespace
}  // namespace zelmina
