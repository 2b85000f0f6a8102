/*
 * Stops a save before a different step each time, by a kill or by an error, and checks that the
 * folder then holds the old state or the new, never a mixture. WatchedFiles passes the name of
 * each step to before_change: a first run records the names, and later runs count the calls to
 * choose where to stop. The change counts once zelmina.jnl has been renamed. The checks compare
 * both what a YearFolder reads and the bytes of the files, and each round needs the old files back
 * before it starts.
 */
#include <csignal>

#include "fixture.h"
#include "watched_files.h"

namespace zelmina {
namespace {

using Files = std::map<QString, QByteArray>;

class Crashes : public FolderTest {
protected:
    Crashes() {
        YearFolder(path, quick).transact([](Transaction& change) {
            change.create(u"expenses", report({"1|3|p|1|старая", "2|3|q|2|старая"}));
            change.create(u"outdated", report({"1|3|r|1|"}));
        });
        // Taken after the commit above, so that it matches old_state and restore_old_files() can
        // return to it.
        old_files = files();
    }

    // Writes in place, grows one file, shrinks another, makes one and removes one.
    static void save(YearFolder& folder) {
        folder.transact([](Transaction& change) {
            change.replace(u"income", month_of(1, 3), report({"1|3|x|5|новая", "1|3|y|6|", "1|3|z|7|"}));
            change.erase(u"expenses", month_of(1, 3));
            change.pack(u"expenses");
            change.create(u"fresh", report({"1|3|s|1|"}), {});
            change.drop(u"outdated");
        });
    }

    Files files() const {
        Files files;
        for (const QString& name : QDir(path).entryList(QDir::Files)) {
            if (!is_working_file(name)) files[name] = read_file(path + u'/' + name);
        }
        return files;
    }

    // Removing everything first matters: fresh.dbf, which only save() makes, would otherwise
    // survive. The folder opened here does not use watched, so these changes are neither recorded
    // nor interrupted.
    void restore_old_files() const {
        YearFolder(path, quick).transact([&](Transaction& change) {
            for (const auto& [name, content] : files()) change.remove_file(name);
            for (const auto& [name, content] : old_files) change.put_file(name, content);
        });
    }

    static std::string state(const YearFolder& folder) {
        std::string text = codes(folder, month_of(1, 3));
        for (const QString& table : folder.tables()) {
            text += " " + table.toStdString();
            for (const std::string& line : lines_of(folder.read(table), {col::kod, note})) text += " " + line;
        }
        return text;
    }

    // The steps of save(), after which the old files are back.
    QStringList steps() {
        YearFolder folder(path, {.files = &watched});
        QStringList steps;
        watched.before_change = [&](const QString& step) { steps.append(step); };
        save(folder);
        // The hook above refers to the local list, so it must be gone before this method returns.
        watched.before_change = [](const QString&) {};
        restore_old_files();
        return steps;
    }

    // Needs a process of its own, since SIGKILL ends it without running destructors. The expected
    // failure also proves that the step was reached: with an index of -1, from a step name not
    // found, the save would finish and the check would fail.
    void save_and_die_at(int fatal_step) {
        EXPECT_FALSE(succeeds(start_process([&] {
            YearFolder dying(path, {.files = &watched});
            watched.before_change = [&, step = 0](const QString&) mutable {
                if (step++ == fatal_step) std::raise(SIGKILL);
            };
            save(dying);
        })));
    }

    // In income, x and y take the places of a and c, and z goes to the end, which is why the order
    // changes from a b c d to x b y d z.
    const std::string old_state = "ac expenses p|старая q|старая income a|первая b| c|третья d| outdated r|";
    const std::string new_state = "xyz expenses q|старая fresh s| income x|новая b| y| d| z|";
    Files old_files;
    WatchedFiles watched;
};

TEST_F(Crashes, AKillAtAnyStepLeavesTheOldStateOrTheNew) {
    const QStringList all = steps();
    const YearFolder reader(path, {.read_only = true});
    // Both folders stay open through all the rounds, so they must notice what another process did
    // to the files.
    YearFolder survivor(path, quick);
    for (int step = 0; step < all.size(); ++step) {
        SCOPED_TRACE(all[step].toStdString());
        ASSERT_EQ(state(survivor), old_state);
        save_and_die_at(step);

        // The kill comes before the named step is carried out. Dying at the rename itself
        // therefore still leaves the old state, and the new one counts from the step after it.
        const bool committed = step > all.indexOf("rename zelmina.jnl");
        EXPECT_EQ(state(reader), committed ? new_state : old_state);
        // Whoever comes next mends the files: one that writes, one that reads, or one that starts.
        if (step % 3 == 0) survivor.transact([](Transaction&) {});
        if (step % 3 == 1) survivor.has(u"income");
        if (step % 3 == 2) YearFolder{path};
        EXPECT_EQ(files() == old_files, !committed);
        EXPECT_EQ(state(survivor), committed ? new_state : old_state);
        if (committed) restore_old_files();
    }
}

TEST_F(Crashes, AFailureAtAnyStepIsReportedAndLeavesTheOldState) {
    const QStringList all = steps();
    YearFolder folder(path, {.files = &watched});
    // A passing failure hits one step and lets the undoing succeed; a lasting one makes the
    // undoing fail too, so the old state must come back once the hook is cleared. The flag counts
    // as 1 in the bound below, which leaves out the last step, the folder sync after the rename of
    // zelmina.jnl.
    for (const bool lasting : {false, true}) {
        // A disk that fails for good after the journal is gone leaves no way back.
        for (int failing = 0; failing < all.size() - lasting; ++failing) {
            SCOPED_TRACE(all[failing].toStdString());
            watched.before_change = [&, step = -1](const QString&) mutable {
                if (++step == failing || (lasting && step > failing)) throw Error("на диске нет места");
            };
            EXPECT_THAT(error_of([&] { save(folder); }), HasSubstr("на диске нет места"));
            watched.before_change = [](const QString&) {};
            EXPECT_EQ(state(folder), old_state);
            ASSERT_TRUE(files() == old_files);
        }
    }
    // The same folder object must still be able to save after all those failures.
    save(folder);
    EXPECT_EQ(state(folder), new_state);
}

TEST_F(Crashes, RecoveryMayItselfBeInterrupted) {
    // Opened before the kill, because opening a folder afterwards would already mend it.
    YearFolder folder(path, {.files = &watched});
    save_and_die_at(steps().indexOf("rename zelmina.jnl"));
    int attempts = 0;
    do {
        // Attempt n lets n steps of the recovery pass and fails the next, and each attempt starts
        // from what the one before left half done. The count grows only after an error, so it ends
        // as the number of steps in a recovery that ran through.
        watched.before_change = [&, step = 0](const QString&) mutable {
            if (step++ == attempts) throw Error("ошибка диска");
        };
    } while (error_of([&] { folder.has(u"income"); }) != "no error" && ++attempts);
    EXPECT_GT(attempts, 10);
    EXPECT_TRUE(files() == old_files);
}

TEST_F(Crashes, ADamagedJournalIsNeitherAppliedNorIgnored) {
    save_and_die_at(steps().indexOf("rename zelmina.jnl"));
    QByteArray journal = read_file(file("zelmina.jnl"));
    // One flipped bit keeps the size of the journal, so only a check of its contents can tell.
    journal[journal.size() / 2] ^= 1;
    write_file(file("zelmina.jnl"), journal);
    EXPECT_THAT(error_of([&] { YearFolder{path}; }), HasSubstr("zelmina.jnl"));
}

// What a loss of power keeps depends on this order.
TEST_F(Crashes, TheJournalIsOnTheDiskBeforeTheTablesChangeAndLeavesAfterThem) {
    const QStringList all = steps();
    // The first rename gives the journal its name, the second takes that name away.
    const qsizetype renamed = all.indexOf("rename zelmina.jnl.tmp"), left = all.indexOf("rename zelmina.jnl");
    EXPECT_EQ(all.mid(renamed - 1, 3), (QStringList{"sync zelmina.jnl.tmp", "rename zelmina.jnl.tmp", "sync folder"}));
    EXPECT_EQ(all.mid(left - 1), (QStringList{"sync folder", "rename zelmina.jnl", "sync folder"}));
    for (const QString name : {"income.dbf", "income.fpt", "expenses.dbf", "fresh.dbf", "zebase.dbc"}) {
        // The step at renamed + 1 is the sync of the folder, so no table is written until the name
        // of the journal is on the disk as well. A step that is missing has the index -1 and fails
        // here too.
        EXPECT_GT(all.indexOf("write " + name), renamed + 1);
        EXPECT_GT(all.indexOf("sync " + name), all.lastIndexOf("write " + name));
    }
}

// The journal is written over the one before: a short one after a long one keeps none of the long one's bytes, so
// that a kill after it has its name is still undone.
TEST_F(Crashes, AJournalWrittenOverALongerOneIsStillUndone) {
    YearFolder folder(path, quick);
    save(folder);
    EXPECT_FALSE(succeeds(start_process([&] {
        YearFolder dying(path, {.files = &watched});
        watched.before_change = [&](const QString& step) {
            if (step.startsWith("write tiny")) std::raise(SIGKILL);
        };
        dying.transact([](Transaction& change) { change.create(u"tiny", report({"1|3|t|1|"})); });
    })));
    // Without a journal left by the kill, the next check would prove nothing about undoing.
    ASSERT_TRUE(file_exists(file("zelmina.jnl")));
    EXPECT_EQ(state(YearFolder(path, quick)), new_state);
}

// A file of the folder replaced by a copy of another, as a turnover file is kept with the reports made from it.
class CopyCrashes : public testing::Test {
protected:
    void start_over(bool kept_before) {
        QDir(temporary.path()).removeRecursively();
        create_year_folder(path, {{"income", report({"1|3|a|1|первая"})}}, quick);
        if (kept_before) YearFolder(path, quick).transact([](Transaction& change) { make_kept(change, "oldkod"); });
        create_year_folder(export_path, {}, quick);
        YearFolder(export_path, quick).transact([](Transaction& change) { make_kept(change, "newkod"); });
    }

    static void make_kept(Transaction& change, const char* code) {
        // The code stands in the record and in the memo, so that kept.dbf and kept.fpt both show
        // which copy they belong to.
        change.create(u"kept", report({std::string("1|3|") + code + "|1|" + code + " в памятке"}));
    }

    void save(YearFolder& folder) const {
        folder.transact([&](Transaction& change) {
            change.replace(u"income", month_of(1, 3), report({"1|3|x|5|новая"}));
            for (const char* name : {"kept.dbf", "kept.fpt"}) change.copy_file(name, export_path + u'/' + name);
        });
    }

    static std::string state(const YearFolder& folder) {
        std::string text = lines_of(folder.read(u"income"), {col::kod}).front();
        if (!folder.has(u"kept")) return text + " none";
        for (const std::string& line : lines_of(folder.read(u"kept"), {col::kod, note})) text += " " + line;
        return text;
    }

    // Must be declared before the paths, which are initialised from it.
    const QTemporaryDir temporary;
    const QString path = temporary.filePath("year"), export_path = temporary.filePath("export");
    const YearFolder::Options quick{.durable = false};
    WatchedFiles watched;
};

TEST_F(CopyCrashes, AKillAtAnyStepLeavesTheOldCopyOrTheNewAndTheJournalHoldsNeither) {
    for (const bool kept_before : {true, false}) {
        start_over(kept_before);
        QStringList all;
        YearFolder recorded(path, {.files = &watched});
        watched.before_change = [&](const QString& step) { all.append(step); };
        save(recorded);
        watched.before_change = [](const QString&) {};
        ASSERT_EQ(state(recorded), "x newkod|newkod в памятке");
        ASSERT_EQ(read_file(path + "/kept.dbf"), read_file(export_path + "/kept.dbf"));
        // Written beside, then renamed into place.
        ASSERT_LT(all.indexOf("write kept.dbf.new"), all.indexOf("rename kept.dbf.new"));

        for (int step = 0; step < all.size(); ++step) {
            SCOPED_TRACE(all[step].toStdString() + (kept_before ? ", kept before" : ", none before"));
            // Each kill gets fresh folders, so nothing left over from an earlier step can help or
            // hinder the recovery.
            start_over(kept_before);
            EXPECT_FALSE(succeeds(start_process([&] {
                YearFolder dying(path, {.files = &watched});
                watched.before_change = [&, at = 0](const QString&) mutable {
                    if (at++ == step) std::raise(SIGKILL);
                };
                save(dying);
            })));
            // Before the journal gets its name and after it loses it, there is nothing to look
            // into.
            if (file_exists(path + "/zelmina.jnl")) {
                EXPECT_FALSE(read_file(path + "/zelmina.jnl").contains("oldkod"));
            }

            // The journal that names a copy is renamed, not removed, when the change counts.
            const bool committed = step > all.indexOf("rename zelmina.jnl");
            const std::string expected = committed     ? "x newkod|newkod в памятке"
                                         : kept_before ? "a oldkod|oldkod в памятке"
                                                       : "a none";
            // Read before the survivor below is opened, so the right state must be visible while
            // the files are still as the kill left them.
            EXPECT_EQ(state(YearFolder(path, {.read_only = true})), expected);
            YearFolder survivor(path, quick);
            survivor.transact([](Transaction&) {});
            EXPECT_EQ(state(survivor), expected);
            // Nor is the old copy left for good by a kill after the change counted.
            for (const char* left : {"kept.dbf.new", "kept.fpt.new", "kept.dbf.old", "kept.fpt.old"}) {
                EXPECT_FALSE(file_exists(path + u'/' + left)) << left;
            }
        }
    }
}

}  // namespace
}  // namespace zelmina
