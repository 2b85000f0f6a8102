// From turnover files to the postings of a run, and the checks of their codes.

#include <QRandomGenerator>

#include "calc/filler_fixture.h"
#include "calc/fillers/dispatch.h"
#include "calc/postings/code_checks.h"
#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {
namespace {

using namespace post;

const Columns entry{nd, nk, gsum};

// Nine columns of 300 values each overflow the number that a combination is first given; the shortened `cst` has
// ten.
TEST(PostingStore, AnswersAsAPlainTableDoes) {
    const Columns key{nd, nk, cst, cst1, n_org, n_org_d, n_org_k, im, pri};
    Table plain = Postings().rows(key + Columns{gsum});
    QRandomGenerator random(7);
    for (int n = 0; n < 3000; ++n) {
        const Row row = plain.append({{gsum, Decimal::scaled(random.bounded(100'000), 2)}});
        QRandomGenerator repeating(random.bounded(1000));
        for (const ColumnName& column : key) row.set(column, QString::number(repeating.bounded(300)));
    }
    const RowTest is_kept = [](ConstRow row) { return row[nd] < row[nk]; };
    const RowChange shorten = [](Row row) { row[cst] = row[cst].left(1); };

    Postings postings = Postings(plain).filter(accounts, is_kept);
    postings.append(Postings(plain));
    postings.update({cst}, shorten);
    Table expected = plain.filter(is_kept);
    expected.append(plain);
    expected.update([](ConstRow) { return true; }, shorten);

    EXPECT_TRUE(postings.rows(plain.columns()) == expected);
    EXPECT_TRUE(postings.summed_by(key) == expected.sum_by(key, {gsum}));
    // A key of one column, of two whose combinations are few, of three whose combinations are many, and of four, six
    // and seven whose every combination still has a number of one machine word.
    for (const Columns& shorter :
         {Columns{cst}, Columns{cst, nd}, Columns{nd, nk, cst}, Columns{nd, nk, cst, cst1},
          Columns{nd, nk, cst, cst1, n_org, n_org_d}, Columns{nd, nk, cst, cst1, n_org, n_org_d, n_org_k}}) {
        EXPECT_EQ(lines_of(postings.summed_by(shorter)),
                  lines_of(expected.sum_by(shorter, {gsum}), shorter + Columns{gsum}));
        EXPECT_TRUE(postings.distinct(shorter) == expected.distinct(shorter).select(shorter));

        // Each posting is of the kind of its own cells, and reads them without a row.
        const Postings::Kinds kinds = postings.kinds(shorter);
        EXPECT_TRUE(kinds.rows == postings.distinct(shorter));
        ASSERT_EQ(std::size_t(kinds.of_posting.size()), expected.size());
        for (const ColumnName& column : shorter) {
            const Postings::Cells cells = postings.cells(column);
            for (std::size_t row = 0; row < expected.size(); ++row) {
                const Value& cell = expected[row].value(column);
                ASSERT_TRUE(kinds.rows[kinds.of_posting[row]].value(column).is_identical(cell)) << row;
                ASSERT_TRUE(cells[row].is_identical(cell)) << row;
            }
        }
    }
}

// A key whose combinations would outnumber a vector of all of them is numbered column after column: the first two
// columns make only 100 pairs of their 50 values each, so that their combinations with the third are numbered through
// a vector again, and those with the fourth, already many, through a hash table. Each posting keeps its own
// combination, and the combinations come in the order in which they first occur, in whichever order the key names
// its columns.
TEST(PostingStore, KeysOfManyColumnsAreNumberedColumnAfterColumn) {
    Table plain = Postings().rows({nd, nk, cst, cst1, gsum});
    for (int n = 0; n < 2000; ++n) {
        const int pair = n % 100;
        const Row row = plain.append({{gsum, Decimal::scaled(n, 2)}});
        row.set(nd, QString::number(pair % 50));
        row.set(nk, QString::number((pair % 50 + pair / 50) % 50));
        row.set(cst, QString::number(n / 7 % 50));
        row.set(cst1, QString::number(n / 3 % 40));
    }
    const Postings postings(plain);
    EXPECT_EQ(postings.distinct({nd, nk}).size(), 100U);
    for (const Columns& key : {Columns{nd, nk, cst}, Columns{nd, nk, cst, cst1}, Columns{cst1, cst, nk, nd}}) {
        EXPECT_TRUE(postings.distinct(key) == plain.distinct(key).select(key));
        EXPECT_EQ(lines_of(postings.summed_by(key)), lines_of(plain.sum_by(key, {gsum}), key + Columns{gsum}));
        const Postings::Kinds kinds = postings.kinds(key);
        ASSERT_EQ(std::size_t(kinds.of_posting.size()), plain.size());
        for (std::size_t row = 0; row < plain.size(); ++row) {
            for (const ColumnName& column : key)
                ASSERT_TRUE(kinds.rows[kinds.of_posting[row]].value(column).is_identical(plain[row].value(column)))
                    << row;
        }
    }
}

// A filter leaves the columns that it does not look at to be taken when they are first read: filters in turn, and
// copies made before and after a column was read, each see the rows they kept.
TEST(PostingStore, FiltersInTurnKeepTheRowsOfEveryColumn) {
    Table plain = Postings().rows({nd, nk, cst, gsum});
    for (int n = 0; n < 12; ++n) {
        plain.append(
            {{nd, QString::number(n % 3)}, {nk, QString::number(n % 4)}, {cst, QString::number(n)}, {gsum, n}});
    }
    const RowTest not_first = [](ConstRow row) { return row[nd] != "0"; },
                  even = [](ConstRow row) { return row[cst].toInt() % 2 == 0; };
    const Postings first = Postings(plain).filter({nd}, not_first);
    const Postings copy = first;
    const Postings both = first.filter({cst}, even);  // reads `cst` of `first`, not yet of `copy`
    const Postings nk_first = copy.filter({nk}, [](ConstRow row) { return row[nk] != "1"; }).filter({cst}, even);

    EXPECT_EQ(lines_of(both.rows({nd, nk, cst, gsum})), lines_of(plain.filter(not_first).filter(even)));
    EXPECT_EQ(lines_of(nk_first.rows({cst, gsum})), (Lines{"2|2", "4|4", "8|8", "10|10"}));
    EXPECT_TRUE(copy.is_identical(first));
    EXPECT_EQ(lines_of(copy.rows({cst})), lines_of(plain.filter(not_first), {cst}));
    EXPECT_TRUE(copy.is_identical(first));
    EXPECT_FALSE(copy.is_identical(both));
}

// While a calculation keeps the combinations that postings were grouped by, what a grouping gives follows what the
// postings hold: after a change, in a copy changed apart, and in postings made anew where others were freed.
TEST(PostingStore, KeptCombinationsFollowWhatThePostingsHold) {
    const TurnoverReadings once;
    const auto postings_of = [](const std::vector<QString>& accounts) {
        Table rows = Postings().rows({nd, gsum});
        for (const QString& account : accounts) rows.append({{nd, account}, {gsum, 1}});
        return Postings(rows);
    };
    const auto sums_of = [](const Postings& postings) { return lines_of(postings.summed_by({nd}), {nd, gsum}); };
    using testing::ElementsAre;

    Postings postings = postings_of({"A", "B", "A"});
    EXPECT_THAT(sums_of(postings), ElementsAre("A|2", "B|1"));
    Postings changed = postings;
    changed.update({nd}, [](Row posting) { posting[nd] = u"A"_s; });
    EXPECT_THAT(sums_of(changed), ElementsAre("A|3"));
    EXPECT_THAT(sums_of(postings), ElementsAre("A|2", "B|1"));
    EXPECT_THAT(sums_of(postings.filter({nd}, equals(nd, "B"))), ElementsAre("B|1"));

    for (int round = 0; round < 4; ++round) {
        const bool even = round % 2 == 0;
        const Postings made =
            postings_of(even ? std::vector<QString>{"C", "C", "D"} : std::vector<QString>{"D", "C", "D"});
        EXPECT_THAT(sums_of(made), even ? ElementsAre("C|2", "D|1") : ElementsAre("C|1", "D|2")) << round;
    }
}

// While a calculation keeps what filters gave, a filter that keeps the same rows gives them again only of the same
// postings: not of others whose rows lie alike, of the same postings changed since, or of postings made anew where
// others were freed; and what one caller changes in the postings it got, another does not see.
TEST(PostingStore, KeptFiltersFollowWhatThePostingsHold) {
    const TurnoverReadings once;
    const auto postings_of = [](const std::vector<std::pair<QString, int>>& cells) {
        Table rows = Postings().rows({nd, gsum});
        for (const auto& [account, amount] : cells) rows.append({{nd, account}, {gsum, amount}});
        return Postings(rows);
    };
    const RowTest is_a = equals(nd, "A");
    const auto sums_of = [&](const Postings& postings) {
        return lines_of(postings.filter({nd}, is_a).summed_by({nd}), {nd, gsum});
    };
    using testing::ElementsAre;

    Postings postings = postings_of({{"A", 1}, {"B", 2}, {"A", 4}});
    const Postings other = postings_of({{"A", 10}, {"B", 20}, {"A", 40}});
    EXPECT_THAT(sums_of(postings), ElementsAre("A|5"));
    EXPECT_THAT(sums_of(other), ElementsAre("A|50"));
    EXPECT_THAT(sums_of(postings), ElementsAre("A|5"));
    EXPECT_THAT(lines_of(postings.filter({nd}, equals(nd, "B")).summed_by({nd}), {nd, gsum}), ElementsAre("B|2"));

    // The same rows kept, the amounts changed in one copy of what the filter gave and then in the postings.
    Postings got = postings.filter({nd}, is_a);
    got.update({gsum}, [](Row posting) { posting[gsum] = 7; });
    EXPECT_THAT(lines_of(got.summed_by({nd}), {nd, gsum}), ElementsAre("A|14"));
    EXPECT_THAT(sums_of(postings), ElementsAre("A|5"));
    postings.update({gsum}, [](Row posting) {
        const Decimal amount = posting[gsum];
        posting[gsum] = amount * 3;
    });
    EXPECT_THAT(sums_of(postings), ElementsAre("A|15"));

    for (int round = 0; round < 4; ++round) {
        const Postings made = postings_of({{"A", round}, {"B", 1}, {"A", 1}});
        EXPECT_THAT(sums_of(made), ElementsAre("A|" + std::to_string(round + 1))) << round;
    }
}

// While a calculation keeps the sums that it asked for, postings made again with the same cells in the same places
// get the same sums, and postings that differ by one amount, by the places of two accounts, by an account that all of
// them share or by their number get their own.
TEST(PostingStore, KeptSumsFollowWhatThePostingsHold) {
    const TurnoverReadings once;
    const auto postings_of = [](const Lines& given) {
        return Postings(rows_of(Table(posting_fields()), entry, given));
    };
    const auto sums_of = [](const Postings& postings, const Columns& key) {
        return lines_of(postings.summed_by(key), key + Columns{gsum});
    };
    const Lines usual{"A|X|1", "B|X|2", "A|Y|4"};
    const struct {
        Lines given;
        Columns key;
        Lines sums;
    } cases[] = {
        {usual, {nd}, {"A|5", "B|2"}},
        {usual, {nk, nd}, {"X|A|1", "X|B|2", "Y|A|4"}},
        {{"A|X|1", "B|X|2", "A|Y|4.01"}, {nd}, {"A|5.01", "B|2"}},
        {{"B|X|1", "A|X|2", "A|Y|4"}, {nd}, {"A|6", "B|1"}},
        {{"A|X|1", "A|X|1"}, {nd, nk}, {"A|X|2"}},
        {{"B|X|1", "B|X|1"}, {nd, nk}, {"B|X|2"}},
        {{"B|X|1", "B|X|1", "B|X|1"}, {nd, nk}, {"B|X|3"}},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [given, key, sums] : cases) {
            EXPECT_EQ(sums_of(postings_of(given), key), sums) << given.front() << " " << round;
        }
    }
    // What one caller changes in the sums it got, the next does not see.
    Table got = postings_of(usual).summed_by({nd});
    got[0][gsum] = 0;
    EXPECT_EQ(sums_of(postings_of(usual), {nd}), (Lines{"A|5", "B|2"}));
}

// While a calculation keeps its groupings, postings that hold one value in each column asked about are all of one
// kind, and each get as many places of it as they are, whatever the postings of other numbers asked before them.
TEST(PostingStore, PostingsOfOneKindGetAPlaceForEachPosting) {
    const TurnoverReadings once;
    const std::pair<int, const char*> cases[] = {{3, "A|X|6"},  {1, "A|X|1"},  {4, "A|X|10"}, {2, "A|X|3"},
                                                 {6, "A|X|21"}, {5, "A|X|15"}, {3, "A|X|6"},  {0, nullptr}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& [size, sum] : cases) {
            Lines given;
            for (int amount = 1; amount <= size; ++amount) given.push_back("A|X|" + std::to_string(amount));
            const Postings postings(rows_of(Table(posting_fields()), entry, given));
            Postings::Kinds kinds = postings.kinds({nd, nk});
            EXPECT_EQ(kinds.of_posting, QList<quint32>(size, 0)) << size << " " << round;
            EXPECT_EQ(lines_of(postings.summed_by({nd, nk}), entry), sum ? Lines{sum} : Lines{}) << size;
            EXPECT_EQ(postings.filter({nd}, equals(nd, "A")).size(), std::size_t(size));
            EXPECT_TRUE(postings.filter({nd}, equals(nd, "B")).empty());
            kinds.of_posting.fill(7);  // which the next postings of that number do not see
        }
    }
}

// A column keeps each different value once, also one that the rows a filter left no longer hold: none passing
// tells that no posting holds one that would.
TEST(PostingStore, MayHoldAValueOnlyWhereOneOfItsDifferentValuesPasses) {
    const Postings postings(rows_of(Table(posting_fields()), entry, {"A|X|1", "B|Y|2", "A|Z|4"}));
    const Postings of_a = postings.filter({nd}, equals(nd, "A"));
    const auto is = [](const char* wanted) { return [wanted](const Value& value) { return value == wanted; }; };
    const struct {
        const Postings& postings;
        const char* value;
        bool nd_may, nk_may;
    } cases[] = {{postings, "B", true, false}, {postings, "Z", false, true}, {postings, "C", false, false},
                 {of_a, "B", true, false},     {of_a, "Y", false, true},     {of_a, "Z", false, true}};
    for (const auto& [given, value, nd_may, nk_may] : cases) {
        EXPECT_EQ(given.may_hold(nd, is(value)), nd_may) << value;
        EXPECT_EQ(given.may_hold(nk, is(value)), nk_may) << value;
    }
}

TEST(InstructionTag, SharedKindsFollowTheRestOfTheFile) {
    const std::pair<Lines, Lines> cases[] = {
        {{"1|4|191", "2|2|"}, {"33", "33"}},
        {{"1|1|", "3|3|", "2|2|33"}, {"191", "191", "33"}},
        {{"1|1|191", "4|4|33", "2|3|"}, {"191", "33", "191"}},
        {{"1|1|", "4|4|", "2|2|"}, {"191", "33", ""}},
    };
    for (const auto& [given, tags] : cases) {
        Postings postings(rows_of(Table(posting_fields()), {nd, nk, prik}, given));
        tag_instructions(postings);
        EXPECT_EQ(lines_of(postings.rows({prik})), tags) << given.front();
    }
}

class Preparation : public FromPostings {
protected:
    FillerRun prepared(FillerRequest request) {
        request.month = 3;
        request.choice = postings_for(request.fali);
        FillerRun run(context, request);
        EXPECT_TRUE(read_month(run));
        select_postings(run);
        register_organisations(run);
        return run;
    }
    FillerRun prepared() { return prepared({"kdoh_127", school_inn, "БД"}); }
};

TEST_F(Preparation, TakesTheMonthOfOneOrganisationOrOfAllKinds) {
    write_postings(Columns{mes, col::inn} + entry + Columns{n_org, cst},
                   {"03|7700000001|120531560|140110131|1||", "02|7700000001|120531560|140110131|2||",
                    "03|7700000003|120531560|140110131|3||", "03|7700000001|320111510|330401730|4||",
                    "03|7700000001|420111510|420531660|5||", "03|7700000001|120551560|140110151|6|Трансферты|",
                    "03|7700000001|140120211|130211730|7||0110100"});

    const FillerRun run = prepared();
    EXPECT_THAT(lines_of(run.q01.rows({gsum, col::plat_mark, vbdi, adm})), ElementsAre("1|БД|1|000"));
    EXPECT_THAT(lines_of(dialogs.listings.at(0).rows, {gsum}), ElementsAre("7"));
    // The copy of the postings is kept with the reports made from them, so none is there before they are saved.
    const QString copy = files.year_path() + "/00000001.dbf";
    EXPECT_FALSE(file_exists(copy));
    folder().transact([&](Transaction& change) { run.staged.write_files(change); });
    EXPECT_EQ(read_file(copy), read_file(turnover_file(files.postings_path(), school_inn)));

    for (int time = 0; time < 2; ++time) {
        EXPECT_THAT(lines_of(prepared({}).q01.rows({gsum, col::plat_mark, ndnk127})),
                    ElementsAre("1|БД|f127_b", "3|БД|f127_b", "4|ВР|", "5|ГМЗ|"));
    }
    EXPECT_THAT(lines_of(folder().read(u"org"), owner),
                ElementsAre("7700000001|БД", "7700000002|БД", "7700000001|ВР", "7700000001|ГМЗ", "7700000003|БД"));
}

// A short article of either side leaves its posting out of the calculation, and a code that some postings lack is
// completed in those alone.
TEST_F(Preparation, LeavesOutAShortArticleOfEitherSideAndCompletesTheCodesThatSomePostingsLack) {
    write_postings(entry + Columns{adm, adm1, cst, cst1}, {"120531560|140110131|1|901||0110100590|0110100590",
                                                           "140120211|130211730|2|901|901|0110100590|0110100",
                                                           "140120211|130211730|4|901|901|0110100590|0110100590"});
    const FillerRun run = prepared();
    EXPECT_THAT(lines_of(run.q01.rows({gsum, adm, adm1})), ElementsAre("1|901|000", "4|901|901"));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings.front().rows, {gsum, cst1}), ElementsAre("2|0110100"));
}

// The kind digits of a run are those of the month's postings under instruction 191, whatever its kind admits.
TEST_F(Preparation, TakesTheKindDigitsOfTheMonthsPostingsUnderInstruction191) {
    const std::pair<const char*, Lines> cases[] = {{"191", {"1", "2"}}, {"33", {"1"}}};
    for (const auto& [tag, amounts] : cases) {
        write_postings(entry + Columns{prik}, {"120531560|140110131|1|", "220531560|240110131|2|" + std::string(tag),
                                               "320531560|340110131|3|33"});
        EXPECT_EQ(lines_of(prepared().q01.rows({gsum})), amounts) << tag;
    }
}

TEST_F(Preparation, KindsOfSupportChooseTheirBankAccounts) {
    write_postings(entry + Columns{bchet}, {"110536000||1|40201", "110536000||2|40302", "110536000||3|"});
    const std::pair<const char*, Lines> cases[] = {{"40201,40204|", {"1"}}, {"|40201", {"2", "3"}}};
    for (const auto& [lists, amounts] : cases) {
        put(u"org_vbd", {col::plat_mark, vbd, vbdi, TextColumn(u"v_bch"), TextColumn(u"i_bch")},
            {std::string("БД|1|1|") + lists});
        for (const char* form : {"kdoh_127", "k_130"}) {
            const Postings own = prepared({form, school_inn, "БД"}).q01.filter({vbd}, equals(vbd, "1"));
            EXPECT_EQ(lines_of(own.rows({gsum})), amounts) << lists << form;
        }
    }
}

// What the calculation says when it ends, or what its caller lists, is not read under a line that it still runs.
TEST_F(Preparation, TheWaitOfACalculationEndsWithIt) {
    write_postings(entry, {"120531560|140110131|1"});
    const std::string wait = "Выполняется расчёт формы ";
    calculate("kdoh_127");
    EXPECT_EQ(dialogs.notices.front(), wait);
    EXPECT_THAT(dialogs.withdrawn, ElementsAre(wait)) << "one form";
    ASSERT_TRUE(zapot_all_forms(context, school_inn, "БД"));
    EXPECT_THAT(dialogs.withdrawn, ElementsAre(wait, wait)) << "all forms";
}

TEST_F(Preparation, RegistersChiefAdministratorsOfTransfersOnce) {
    set_option(u"ndnk", u"voc_adm", true);
    write_postings(entry + Columns{grbs}, {"110536000||1|901", "110536000||2|"});
    prepared();
    prepared();
    EXPECT_THAT(lines_of(folder().read(u"org"), owner + Columns{krn}),
                ElementsAre("7700000001|БД|", "7700000002|БД|", "901|МБТ|0"));
    EXPECT_EQ(folder().read(u"org_vbd").count(equals(col::plat_mark, "МБТ")), 1u);
}

TEST_F(Preparation, ReadsNullsAsBlanksAndRefusesAColumnOfAnotherType) {
    const QString file = turnover_file(files.postings_path(), school_inn);
    Fields fields{text_field(mes, 2), text_field(nd, 12), text_field(n_org, 20), amount_field(gsum)};
    for (Field& field : fields) field.nullable = true;
    write_dbf(file, table_of(fields, {"03|110536000|NULL|NULL", "NULL|110536000||7", "03|110536000||5"}));
    EXPECT_THAT(lines_of(Postings::read(file, 3).summed_by({nd, nk, n_org})), ElementsAre("110536000|||5"));

    write_dbf(file, Table{text_field(mes, 2), text_field(gsum, 10)});
    EXPECT_THAT(error_of([&] { Postings::read(file, 3); }), HasSubstr("00000001.dbf"));
}

// A reading answers as the file would, with the other months and columns left out, until the file changes or a
// column is asked for that it lacks. A file that cannot be read says so every time.
TEST_F(Preparation, AReadingOfTheFileAnswersUntilItChanges) {
    const QString file = turnover_file(files.postings_path(), school_inn);
    const Fields fields{text_field(mes, 2), text_field(nd, 12), text_field(nk, 12), amount_field(gsum)};
    write_dbf(file, table_of(fields, {"03|110536000|140110000|5", "04|110536000|140110000|7"}));
    const int before = Postings::files_read();
    const auto reads = [&] { return Postings::files_read() - before; };

    const TurnoverReadings once;
    EXPECT_THAT(lines_of(Postings::read(file, std::nullopt, entry).summed_by({mes, nd, nk})),
                ElementsAre("03|110536000|140110000|5", "04|110536000|140110000|7"));
    EXPECT_THAT(lines_of(Postings::read(file, 4, {nd, gsum}).summed_by({nd, nk})), ElementsAre("110536000||7"));
    EXPECT_EQ(reads(), 1);

    EXPECT_THAT(lines_of(Postings::read(file, 4, {nk, prik, gsum}).summed_by({nk, prik})), ElementsAre("140110000||7"));
    EXPECT_EQ(reads(), 2);

    write_dbf(file, table_of(fields, {"04|110536000|140110000|9"}));
    EXPECT_THAT(lines_of(Postings::read(file, 4, entry).summed_by({nd})), ElementsAre("110536000|9"));
    EXPECT_EQ(reads(), 3);

    write_dbf(file, Table{text_field(mes, 2), text_field(gsum, 10)});
    for (int time = 0; time < 2; ++time) {
        EXPECT_THAT(error_of([&] { Postings::read(file, 4, entry); }), HasSubstr("неверный тип колонки gsum"));
    }
}

// A result worked out from postings is handed out again only for the same work on identical inputs, down to a
// trailing blank that comparing texts lets pass, and only while the reading lives.
TEST(TurnoverResults, AreHandedOutOnlyForIdenticalInputs) {
    const Fields fields{text_field(nd, 12), text_field(nk, 12), amount_field(gsum)};
    const Postings postings(table_of(fields, {"140120226|130226730|100"}));
    const Table rules = table_of({text_field(bch, 12), text_field(dk, 1), integer_field(IntColumn(u"f169"))},
                                 {"030226|к|1", "020611|д|1"});
    const WorkedFrom from{u"debts"_s, {postings}, {rules}, {"mainobject.ReportMonth", 3}, {u"01"_s}};
    int worked = 0;
    const auto work = [&] { return ++worked; };
    const auto ask = [&](const WorkedFrom& inputs) { return TurnoverReadings::remembered<int>(inputs, work); };

    EXPECT_EQ(ask(from), 1);
    EXPECT_EQ(ask(from), 2);  // no reading in charge: each time

    const TurnoverReadings once;
    EXPECT_EQ(ask(from), 3);
    EXPECT_EQ(ask(from), 3);

    std::vector<WorkedFrom> others(7, from);
    others[0].work = u"obligations"_s;
    others[1].postings = {Postings(table_of(fields, {"140120226|130226830|100"}))};
    others[2].postings = {Postings(table_of(fields, {"140120226|130226730|100.01"}))};
    others[3].tables = {table_of(rules.fields(), {"030226|к|-1", "020611|д|1"})};
    others[4].names = {"mainobject.ReportMonth", 4};
    others[5].values = {u"01 "_s};
    others[6].postings = {postings, postings};
    for (const WorkedFrom& other : others) {
        const int before = worked;
        EXPECT_EQ(ask(other), before + 1);
        EXPECT_EQ(ask(other), before + 1);
    }
    EXPECT_EQ(ask(from), 3);

    const WorkedFrom failing{u"failing"_s, {postings}, {}, {}};
    const auto fails = [&]() -> int { throw Error("no rules"); };
    EXPECT_THROW(TurnoverReadings::remembered<int>(failing, fails), Error);
    EXPECT_EQ(ask(failing), worked + 1);
}

TEST_F(Preparation, GivesBalancesCompanionsOnlyBesideBareDigits) {
    write_postings(entry, {"110536000||100", "|130221000|30"});
    EXPECT_EQ(prepared().q01.size(), 2u);

    write_postings(entry, {"110536000||100", "|130221000|30", "110134000|1|500"});
    const FillerRun run = prepared();
    EXPECT_THAT(lines_of(run.q01.rows(entry)), ElementsAre("110536000|1|-100", "1|130221000|-30", "110536000||100",
                                                           "|130221000|30", "110134000|1|500"));
    EXPECT_EQ(run.q02g.size(), 3u);
}

TEST_F(Preparation, ReadsTheBudgetsFileOnceForItselfItsBodyOrAChapter) {
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"org", {col::id, col::inn, col::plat_mark, krn}, {"1|7700000001|БД|", "2|123|БД|0"});
    write_postings(entry, {"120531560|140110131|1"});
    write_postings(entry + Columns{adm1, n_org, prik},
                   {"120211510|140210111|10|182||191", "120211510|140210131|20|123||191", "|120551000|30||Район|191"},
                   "9801");

    const std::pair<QString, Lines> cases[] = {
        {school_inn, {"1", "10", "20"}}, {"9801", {"10", "20"}}, {"123", {"20"}}};
    for (const auto& [inn, amounts] : cases) {
        EXPECT_EQ(lines_of(prepared({"mdoh_124", inn, "БД"}).q01.rows({gsum})), amounts) << inn.toStdString();
    }
    EXPECT_THAT(lines_of(prepared({"m_125", school_inn, "БД"}).qf125.value().rows({gsum})), ElementsAre("30"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// The forms of one calculation share the preparation of its postings: each run gets what it would get alone, for its
// organisation, kind of support and choice, and is told of the same faults.
TEST_F(Preparation, RunsOfOneCalculationGetWhatEachGetsAlone) {
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::financial_body);
    put(u"org", {col::id, col::inn, col::plat_mark, krn}, {"1|7700000001|БД|", "2|123|БД|0", "3|7700000001|ГМЗ|"});
    write_postings(Columns{mes} + entry + Columns{n_org, cst},
                   {"03|120531560|140110131|1||", "03|420111510|420531660|5||", "03|140120211|130211730|7||0110100",
                    "03|120551560|140110151|6|Трансферты|"});
    write_postings(Columns{mes} + entry + Columns{adm1, n_org, prik},
                   {"03|120211510|140210111|10|182||191", "03|120211510|140210131|20|123||191",
                    "03|120551000||30|123|Район|191", "03|120551000||40|123|Трансферты федеральные|191"},
                   "9801");
    const FillerRequest requests[] = {{"kdoh_127", school_inn, "БД"}, {"kdoh_127", school_inn, "ГМЗ"},
                                      {"m_125", school_inn, "БД"},    {"k1_324", school_inn, "БД"},
                                      {"mdoh_124", "9801", "БД"},     {"mdoh_124", "123", "БД"},
                                      {"k_121", school_inn, "БД"},    {}};
    const auto seen = [&](const FillerRequest& request) {
        const std::size_t listed = dialogs.listings.size();
        const FillerRun run = prepared(request);
        Lines lines{run.kind.vbdi.toStdString() + '|' + run.grkrn.toStdString() + '|' + (run.pruf ? "pruf" : ""),
                    "listed " + std::to_string(dialogs.listings.size() - listed)};
        for (const Postings* postings : {&run.q01, &run.q02g, &run.q324, run.qf125 ? &*run.qf125 : nullptr}) {
            lines.push_back("--");
            if (postings) std::ranges::copy(lines_of(postings->rows()), std::back_inserter(lines));
        }
        return lines;
    };
    std::vector<Lines> alone;
    for (const FillerRequest& request : requests) alone.push_back(seen(request));
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[4], alone[5]);
    EXPECT_EQ(alone[0][1], "listed 1");

    const TurnoverReadings once;
    for (int time = 0; time < 2; ++time) {
        for (std::size_t at = 0; at < std::size(requests); ++at) EXPECT_EQ(seen(requests[at]), alone[at]) << at;
    }
}

TEST_F(Preparation, ChecksNameUnknownCodesAndMarkTheirPostings) {
    write_postings(
        {gsum, nd, adm, rasdd, ist, rasdr, cst, cstv},
        {"1|12|901|11301995050100130||||", "2|12|901|19999999990000130||||", "3|12|901|18888888880000130||||",
         "-3|12|901|18888888880000130||||", "4|12|901||01050201050000000|||", "5|12|901||09999999990000710|||",
         "6|12|902|||0702|0110100590|244", "7|12|902|||0702|0110100590|299"});
    FillerRun run = prepared();
    provdoh(run, true);
    provist(run, false);
    provras(run, true);
    provras(run, true);

    EXPECT_EQ(dialogs.messages.at(0), "Внимание!: В отчёт не попадут коды доходов:    90119999999990000130");
    EXPECT_EQ(dialogs.messages.at(1), "Внимание!: В отчёт не попадут коды ИФДБ:    00009999999990000710");
    EXPECT_THAT(dialogs.messages.at(2), HasSubstr("Нет видов расходов -299"));
    EXPECT_THAT(lines_of(run.q02g.rows({soo_erro})),
                ElementsAre("", "См. код доходов", "", "", "", "См. код ИФДБ", "", "См. код ВР"));
    EXPECT_THAT(lines_of(folder().read(u"ved_cl"), {col::ved}), ElementsAre("000", "901", "902"));
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), {col::ved, col::vid}), ElementsAre("902|244"));
    EXPECT_THAT(lines_of(run.qfk, {col::ved, col::rasd, col::cst, col::vid}), ElementsAre("902|0702|0110100590|244"));
}

TEST_F(Preparation, ListsEachFaultOfAnIncomePosting) {
    const std::pair<const char*, Lines> cases[] = {
        {"120531560|140110131", {}},
        {"12053А560|150411131", {}},
        {"12100213З|120531660",
         {"В проводкаx присутствуют русские буквы",
          "Несоответствие кода аналитики по кредиту с КОСГУ кода счета по дебету",
          "Код счета по дебету отсутствует в плане счетов",
          "КОСГУ кода счета по дебету не соответствует КОСГУ для кода БК из таблицы соответствия"}},
        {"120521560|140110121",
         {"Аналитика кода счета по дебету не соответствует КОСГУ для кода БК из таблицы соответствия",
          "КОСГУ кода счета по кредиту не соответствует КОСГУ для кода БК из таблицы соответствия"}},
        {"121002131|130404130", {"Итоговый код счета по кредиту", "Код счета по кредиту отсутствует в плане счетов"}},
        // A credit of class 5 leaves only the debit's total KOSGU to be found.
        {"121002130|150411130", {"Итоговый код счета по дебету"}},
        // A blank is no letter, but the account is then off the chart and its analytics are wrong.
        {"12053 560|140110131",
         {"Несоответствие кода аналитики по дебету с КОСГУ кода счета по кредиту",
          "Код счета по дебету отсутствует в плане счетов",
          "Аналитика кода счета по дебету не соответствует КОСГУ для кода БК из таблицы соответствия"}},
        // Three characters are too few to look for in the chart; four are not.
        {"120|121002131", {}},
        {"1200|121002131", {"Код счета по дебету отсутствует в плане счетов"}},
    };
    for (const auto& [pair, faults] : cases) {
        SCOPED_TRACE(pair);
        dialogs.listings.clear();
        write_postings(entry + income_codes, {std::string(pair) + "|5|11301995050000130|11301995050000130"});
        EXPECT_EQ(without_faulty_postings(prepared()).empty(), !faults.empty());
        EXPECT_EQ(dialogs.listings.empty() ? Lines() : lines_of(dialogs.listings[0].rows, {TextColumn(u"pril")}),
                  faults);
    }
}

// The classifier's KOSGU of an income code is looked at from 2019 on, and only where it gives them.
TEST_F(Preparation, AnIncomeCodeWithoutItsKosguPassesTheClassifiersChecks) {
    write_postings(entry + income_codes, {"120521560|140110121|5|11301995050000130|11301995050000130"});
    const auto faults = [&] {
        dialogs.listings.clear();
        without_faulty_postings(prepared());
        return dialogs.listings.size();
    };
    ASSERT_EQ(faults(), 1u);
    context.settings.qmembase.god_bas = 2018;
    EXPECT_EQ(faults(), 0u);
    context.settings.qmembase.god_bas = ZELMINA_YEAR;
    // Every entry of the code's kind and KOSGU, whatever its sub-kind, answers for it.
    const RowTest of_code = [](ConstRow entry) {
        return entry[col::kod].mid(3, 10) == u"1130199505" && entry[col::kod].right(3) == u"130";
    };
    for (const char* none : {"000", ""}) {
        folder().transact([&](Transaction& change) {
            change.update(u"dohod", {.where = of_code}, [&](Row entry) { entry[TextColumn(u"kosgu1")] = none; });
        });
        EXPECT_EQ(faults(), 0u) << none;
    }
}

}  // namespace
}  // namespace zelmina
