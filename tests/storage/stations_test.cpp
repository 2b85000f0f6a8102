/*
 * Runs several stations against one year folder and checks what each sees of the others. Some are
 * forked processes, others are further YearFolder objects in the same process. The tests cover
 * locking, what is visible before a commit, exclusive and read-only use, and when a station must
 * read a table again. To observe that last point they put WatchedFiles under a station and count
 * the bytes it reads.
 */
#include "fixture.h"
#include "storage/dbf.h"
#include "watched_files.h"

namespace zelmina {
namespace {

using namespace std::chrono_literals;
using Stations = FolderTest;

// `count` rows with an amount of 1, coded from 0.
Lines month_lines(int organisation, int count) {
    Lines lines;
    for (int n = 0; n < count; ++n) lines.push_back(QString("%1|9|%2|1|строка").arg(organisation).arg(n).toStdString());
    return lines;
}

TEST_F(Stations, EightProcessesLoseNoRowAndSeeNoHalfOfATransaction) {
    constexpr int rounds = 30;
    // Gives 0 to 10 rows, so a station's share grows, shrinks and is at times empty: organisation
    // 5 has 22 % 11 = 0 rows in round 1.
    const auto size_in = [](int round, int organisation) { return (round * 7 + organisation * 3) % 11; };
    // This temporary YearFolder is gone before the first fork, so no station inherits it; each
    // opens its own.
    YearFolder(path, quick).transact([](Transaction& change) { change.create(u"twin", report()); });

    std::vector<pid_t> stations;
    for (int organisation = 1; organisation <= 8; ++organisation) {
        // Capturing the loop variable by reference is enough, as the forked child works on its own
        // copy of the memory.
        stations.push_back(start_process([&] {
            YearFolder folder(path, quick);
            for (int round = 1; round <= rounds; ++round) {
                const Table rows = report(month_lines(organisation, size_in(round, organisation)));
                folder.transact([&](Transaction& change) {
                    for (const auto table : {u"income", u"twin"})
                        change.replace(table, month_of(organisation, 9), rows);
                });
                // No other station writes this organisation, so whatever the others do, exactly
                // the rows just committed must come back.
                if (folder.read(u"income", month_of(organisation, 9)) != rows) throw Error("rows are lost");
                folder.at_one_moment([&] {
                    // Both counts belong to one moment; otherwise a commit between the two reads
                    // would make them differ. Month 9 leaves out the four rows that `income` had
                    // from the start, while `twin` began empty.
                    if (folder.read(u"income", {.month = 9}).size() != folder.read(u"twin").size()) {
                        throw Error("half of a transaction is seen");
                    }
                });
            }
        }));
    }
    for (const pid_t station : stations) EXPECT_TRUE(succeeds(station));

    const YearFolder folder(path);
    for (int organisation = 1; organisation <= 8; ++organisation) {
        EXPECT_EQ(lines_of(folder.read(u"income", month_of(organisation, 9))),
                  month_lines(organisation, size_in(rounds, organisation)));
    }
    EXPECT_EQ(codes(folder, {.month = 3}), "abc");
    // A station never has more than 10 rows, so 80 records are enough if deleted ones are reused.
    // Appending in every round would exceed that.
    EXPECT_LE(folder.read(u"twin", {.with_deleted = true}).size(), 8 * 10);
}

TEST_F(Stations, WritersTakeTurnsWhileReadersSeeWhatIsCommitted) {
    // The short wait makes the second station give up soon when it meets a lock that this same
    // thread holds and cannot release meanwhile.
    YearFolder first(path, quick), second(path, {.lock_wait = 20ms});
    const auto second_erases = [&] { replace(second, month_of(2, 3), {}); };
    first.transact([&](Transaction& change) {
        change.erase(u"income", month_of(1, 3));
        EXPECT_EQ(codes(second), "abcd");
        EXPECT_THAT(error_of(second_erases), HasSubstr("zelmina.lck заблокирован"));
    });
    // Readers that need one moment hold writers off too, though they change nothing themselves.
    first.at_one_moment([&] { EXPECT_THAT(error_of(second_erases), HasSubstr("заблокирован")); });
    EXPECT_EQ(codes(second, month_of(2, 3)), "b");
    second_erases();
    EXPECT_EQ(codes(first), "(a)(b)(c)d");
}

TEST_F(Stations, ExclusiveUseNeedsAndKeepsEveryoneElseOut) {
    YearFolder folder(path, quick);
    {
        // Even a station that only reads stands in the way of exclusive use, until it closes at
        // the end of this block.
        const YearFolder last_year_reader(path, {.read_only = true});
        EXPECT_FALSE(folder.try_exclusive_use());
    }
    auto alone = folder.try_exclusive_use();
    ASSERT_TRUE(alone);
    // The holder may ask again. This second grant ends with the statement, yet the folder stays
    // closed to others, as the refusal below shows.
    EXPECT_TRUE(folder.try_exclusive_use());
    replace(folder, {}, {});
    // The braces matter: YearFolder(path); would declare a variable named `path` and open nothing.
    EXPECT_THAT(error_of([&] { YearFolder{path}; }), HasSubstr("в монопольном режиме"));
    alone.reset();
    // Others may open the folder again, but `folder` is still open, so the newcomer cannot have it
    // alone.
    EXPECT_FALSE(YearFolder(path).try_exclusive_use());
}

TEST_F(Stations, ReadingNeedsNoRightToWrite) {
    const QStringList names = QDir(path).entryList();
    YearFolder last_year(path, {.read_only = true});
    EXPECT_EQ(codes(last_year, month_of(1, 3)), "ac");
    EXPECT_THAT(error_of([&] { replace(last_year, {}, {}); }), HasSubstr("только для чтения"));

    WatchedFiles protected_files;
    // Throws at the first attempt to open a file for more than reading, so the guest can list the
    // codes only if reading never asks for that.
    protected_files.before_change = [](const QString&) { throw Error("нет прав доступа"); };
    YearFolder guest(path, {.files = &protected_files});
    EXPECT_EQ(codes(guest), "abcd");
    EXPECT_THAT(error_of([&] { replace(guest, {}, {}); }), HasSubstr("нет прав доступа"));
    EXPECT_EQ(QDir(path).entryList(), names);
}

TEST_F(Stations, ATableIsScannedAgainOnlyAfterAnotherStationHasChangedIt) {
    WatchedFiles watched;
    // With the times at zero, a station has to notice changes by something other than file times.
    watched.timeless = true;
    YearFolder mine(path, {.files = &watched}), other(path, quick);
    // Enough rows that reading the whole table passes the limit of 20'000 bytes used below, while
    // small reads stay under it.
    replace(other, month_of(7, 9), month_lines(7, 2000));
    const auto scans = [&](const std::function<void()>& work) {
        watched.bytes_read = 0;
        work();
        return watched.bytes_read > 20'000;
    };
    EXPECT_TRUE(scans([&] { codes(mine, month_of(1, 3)); }));

    other.transact([](Transaction& change) { change.create(u"expenses", report()); });
    // Neither another station's commit to a different table nor this station's own change of
    // `income` may cause a new scan.
    EXPECT_FALSE(scans([&] {
        replace(mine, month_of(1, 3), {"1|3|x|0|", "1|3|y|0|", "1|3|z|0|"});
        EXPECT_EQ(codes(mine, month_of(1, 3)), "xyz");
    }));

    // Takes over the record of b, the second one, so w appears between x and y. With neither size
    // nor time changed, the change must still be noticed.
    replace(other, month_of(2, 3), {"1|3|w|0|"});  // the file keeps its size
    EXPECT_EQ(codes(mine, month_of(1, 3)), "xwyz");
}

TEST_F(Stations, ARememberedTableIsReadAgainOnlyWhenItHasChanged) {
    WatchedFiles watched;
    watched.timeless = true;
    YearFolder mine(path, {.files = &watched}), other(path, quick);
    replace(other, month_of(7, 9), month_lines(7, 2000));
    const auto remembered = [&] { return lines_of(mine.read(u"income", {.remembered = true})).size(); };
    const auto reads_file = [&](const std::function<std::size_t()>& work, std::size_t rows) {
        watched.bytes_read = 0;
        EXPECT_EQ(work(), rows);
        return watched.bytes_read > 20'000;
    };
    EXPECT_TRUE(reads_file(remembered, 2004));
    EXPECT_FALSE(reads_file(remembered, 2004));

    // Changed in the transaction that reads it: the changes are seen, and not kept beyond it.
    EXPECT_EQ(error_of([&] {
                  // Erasing a and c leaves 2002 of the 2004 rows inside the transaction; the throw
                  // brings them back, and the remembered table must not stay at 2002.
                  mine.transact([&](Transaction& change) {
                      change.erase(u"income", month_of(1, 3));
                      EXPECT_EQ(change.read(u"income", {.remembered = true}).size(), 2002u);
                      throw Error("undone");
                  });
              }),
              "undone");
    EXPECT_EQ(remembered(), 2004u);

    // One row becomes two, hence 2005. Then `mine` erases the 2000 rows of organisation 7, and 5
    // remain.
    replace(other, month_of(2, 3), {"2|3|w|0|", "2|3|v|0|"});  // another station
    EXPECT_TRUE(reads_file(remembered, 2005));
    replace(mine, month_of(7, 9), {});
    EXPECT_EQ(remembered(), 5u);
    EXPECT_THAT(error_of([&] { mine.read(u"income", {.month = 3, .remembered = true}); }),
                HasSubstr("запоминается только целиком"));
}

TEST_F(Stations, ChangesByOtherProgramsAreNoticed) {
    YearFolder folder(path, quick);
    replace(folder, month_of(1, 6), {"1|6|e|0|"});
    {
        QByteArray bytes = read_file(file("income.dbf"));
        // Writes past YearFolder, as a foreign program would. The month is two characters wide and
        // stands right before the code, so " 6e" becoming " 3e" moves record e to month 3 without
        // shifting a byte.
        real_files().open(file("income.dbf"), FileSystem::Access::write)->write(0, bytes.replace(" 6e", " 3e"));
    }
    EXPECT_EQ(codes(folder, month_of(1, 3)), "ace");

    for (const char* name : {"income.dbf", "income.fpt", "zelmina.lck"}) QFile::remove(file(name));
    write_dbf(file("INCOME.DBF"), report({"2|3|p|0|", "1|3|q|0|примечание"}));
    replace(folder, month_of(2, 3), {"1|3|r|0|"});
    EXPECT_EQ(lines_of(read_dbf(file("INCOME.DBF"))), (Lines{"1|3|r|0|", "1|3|q|0|примечание"}));
    // The lock file in use when `folder` was opened has been deleted, yet `folder` must still
    // count as a user.
    EXPECT_FALSE(YearFolder(path).try_exclusive_use());
}

}  // namespace
}  // namespace zelmina
