/*
 * Drives the calculation offered at program start in two steps: prepare_start_up_calculation
 * decides which organisations of an INN to calculate, and run_start_up_calculation calculates and
 * saves their reports. The first tests script the dialogs on a small folder and look at the
 * questions, the refusals and the directory table org. The later ones work on the demo data of a
 * financial body, where they count file reads and break runs off in the middle of saving. The
 * scripted answers have to be queued before the call that asks, and the recorded messages pile up
 * until a test clears them.
 */
#include "service/start_up_calculation.h"

#include <csignal>

#include "app/form_list.h"
#include "app/turnover_files.h"
#include "calc/postings/postings.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/batch.h"
#include "service/operational_data.h"
#include "storage/dbf.h"
#include "storage/fixture.h"
#include "storage/watched_files.h"
#include "support/context.h"

namespace zelmina {
namespace {

// The run names INN 7700000001, which org does not hold at first, so a test adds the organisations
// or lets the postings supply them.
class StartUpCalculation : public testing::Test, protected StarterContext {
protected:
    StartUpCalculation() { run.argument_inn = "7700000001"; }

    // Each line is inn|nd|nk|korg, in the order of the fields. The path is derived from the INN of
    // the run, so argument_inn has to be set before the call.
    void put_postings(const Lines& lines) {
        const Fields fields{text_field(col::inn, 12), text_field(ColumnName(u"nd"), 9),
                            text_field(ColumnName(u"nk"), 9), text_field(ColumnName(u"korg"), 40)};
        write_dbf(turnover_file(files.postings_path(), run.argument_inn), table_of(fields, lines));
    }

    // Reads org again at each call, so it shows what a call has saved and not only what it
    // returned.
    Lines directory() const { return lines_of(folder().read(u"org"), {col::plat_mark, TextColumn(u"org_name")}); }

    zelmina::Run run{context, FileClaim(files.path() + "/claim")};
};

TEST_F(StartUpCalculation, AddsTheKindsOfSupportThatThePostingsShow) {
    // The accounts begin with 4, 1 and 4, and 017 adds nothing: the two postings make two kinds of
    // support, ГМЗ and БД, with one entry each. The later posting begins with 2 and 1 and adds ПДД
    // alone, because the other kinds are in the directory by then.
    put_postings({"7700000001|420111510|130221730|Школа", "7700000001|017|430221730|Школа"});
    dialogs.will_answer("ИНН нет в НСИ", Answer::no);
    // Declining has to leave the directory as it was, so the kinds found in the postings may be
    // written only after the answer.
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(directory(), IsEmpty());

    dialogs.will_answer("ИНН нет в НСИ", Answer::yes);
    // БД is the first result although the directory below lists ГМЗ before it, so the result must
    // not be matched to directory rows by position.
    EXPECT_EQ(prepare_start_up_calculation(run).at(0).plat_mark, u"БД"_s);

    put_postings({"7700000001|220111510|130221730|Лицей"});
    dialogs.will_answer("Расчитать отчеты для ИНН 7700000001", Answer::no);
    // No to the calculation does not undo the addition: ПДД|Лицей is in the directory afterwards.
    // The older entries keep the name Школа.
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(directory(), ElementsAre("ГМЗ|Школа", "БД|Школа", "ПДД|Лицей"));
}

TEST_F(StartUpCalculation, IsRefusedWithoutTheRightOrBeforeAnUpdate) {
    run.context.rights.smeta_inn = "7700000002";
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    // Empty rights lift the limit to one INN. Without this the second call would stop at the same
    // refusal and the check of the archives would not be reached.
    run.context.rights = {};
    run.archives.obnovlenie_sxem = false;
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(dialogs.messages, ElementsAre("Функция расчета недоступна.", HasSubstr("после обновления схем")));
}

TEST_F(StartUpCalculation, IsAllowedForAnInnAmongTheClientsOwn) {
    // The INN stands second in the list, so neither a comparison with the whole string nor a look
    // at the first entry alone would let it through. The question about the missing INN comes
    // after the check of rights; its answer ends the call.
    run.context.rights.smeta_inn = "7700000002,7700000001";
    dialogs.will_answer("ИНН нет в НСИ", Answer::no);
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// An INN that has eight kinds of support has them all: its postings are not read, and the question comes at once.
TEST_F(StartUpCalculation, ReadsThePostingsOnlyForAnInnOfFewerThanEightKinds) {
    // Seven kinds are one short of eight, so the postings are needed. The test writes no turnover
    // file, and the error about the missing file is the proof that it was looked for.
    Lines kinds;
    for (int kind = 1; kind <= 7; ++kind)
        kinds.push_back(std::to_string(kind) + "|7700000001|К" + std::to_string(kind));
    put(u"org", {col::id, col::inn, col::plat_mark}, kinds);
    try {
        prepare_start_up_calculation(run);
        ADD_FAILURE() << "the turnover file was not looked for";
    } catch (const Error& missing) {
        EXPECT_THAT(missing.message().toStdString(), testing::StartsWith("Нет файла "));
    }

    // The turnover file is still missing. With the eighth kind the call gets as far as its
    // question without an error.
    kinds.push_back("8|7700000001|К8");
    put(u"org", {col::id, col::inn, col::plat_mark}, kinds);
    dialogs.will_answer("Расчитать отчеты для ИНН 7700000001 за ", Answer::no);
    EXPECT_THAT(prepare_start_up_calculation(run), IsEmpty());
}

// The INN of the command line may have several kinds of support: the warning names the stations at work on any of
// them, and only those.
TEST_F(StartUpCalculation, WarnsOfTheStationsAtWorkOnTheInnAlone) {
    // The third organisation has another INN but the same mark БД, so a warning that went by the
    // mark alone would show up in the first half of the test.
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|БД", "2|7700000001|ПДД", "3|7700000002|БД"});
    const std::vector<Organisation> both = Organisations(folder()).with_inn(u"7700000001");
    ASSERT_EQ(both.size(), 2u);
    // This station has to exist before boris_works_on is used: the update there finds the row of
    // current by klient and has nothing to change without it.
    const Context boris = station("PC2", "boris");
    const auto boris_works_on = [&](const QString& inn) {
        folder().transact([&](Transaction& change) {
            change.update(u"current", {.where = equals(col::klient, u"boris"_s)}, [&](Row row) {
                row[col::inn] = inn;
                row[TextColumn(u"zelm")] = "0503127-ДОХОДЫ";
            });
        });
    };

    const auto done = testing::Contains(testing::StartsWith("Выполнен пересчет итогов: "));
    boris_works_on("7700000002");
    run_start_up_calculation(context, both);
    EXPECT_THAT(dialogs.questions, IsEmpty());
    EXPECT_THAT(dialogs.messages, done);

    // The first run left its message of success in the list. It has to be cleared, or the check
    // that nothing was recalculated would find the old one.
    boris_works_on("7700000001");
    dialogs.messages.clear();
    dialogs.will_answer("станциях \n PC2#boris", Answer::no);
    run_start_up_calculation(context, both);
    EXPECT_THAT(dialogs.messages, testing::Not(done));
}

class FinancialBodyOnTheDemo : public testing::Test, protected DemoContext {
protected:
    FinancialBodyOnTheDemo() : DemoContext(demo::Role::financial_body) {}

    // The counter belongs to the class and runs on through the whole process, so the reads of one
    // piece of work are the difference of two readings.
    static int files_read_by(const std::function<void()>& work) {
        const int before = Postings::files_read();
        work();
        return Postings::files_read() - before;
    }

    // Base classes are constructed before members, so folder() is ready for use in this
    // initializer.
    const std::vector<Organisation> body = Organisations(folder()).with_inn(demo::financial_body.inn);
};

TEST_F(FinancialBodyOnTheDemo, SavesTheFormsInAgreement) {
    run_start_up_calculation(context, body);
    DemoContext& t = *this;

    EXPECT_THAT(t.dialogs.messages, ElementsAre(HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД")));
    for (const auto& [table, executed] : {std::pair{u"kist_127", col::fact}, {u"mist_124", col::c[5]}}) {
        const Table sources = t.folder().read(table);
        // The non-zero sum of row 5000010 shows that the form was filled, so a zero in row 9999999
        // cannot come from an empty table.
        EXPECT_NE(sources.sum(executed, equals(col::str_num, 5000010)), 0);
        EXPECT_EQ(sources.sum(executed, equals(col::str_num, 9999999)), 0);
    }
}

// The financial body's folder holds two turnover files, its own and the budget's. Each is read once, though the totals
// pass alone reads them again, for the forms that it calculates.
TEST_F(FinancialBodyOnTheDemo, ReadsEachTurnoverFileOnceForFillingAndTotals) {
    const BatchRequest totals{
        .month = context.ReportMonth(), .caller = Caller::start_up, .gid = {body.at(0).id}, .calcform = true};
    // The totals pass by itself has to read more than two files. This shows that the counter
    // notices repeated reads, without which the two equalities below would prove little.
    EXPECT_GT(files_read_by([&] { glob_itog(context, totals); }), 2);

    EXPECT_EQ(files_read_by([&] { run_start_up_calculation(context, body); }), 2);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД"));

    dialogs.messages.clear();
    // The calculation of all reports keeps to the same limit of two reads. The messages were
    // cleared first, so the last one belongs to this call.
    EXPECT_EQ(files_read_by([&] { calculate_all_reports(context, &body.at(0)); }), 2);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД"));
}

constexpr TextColumn form_num{u"form_num"};

// The financial body has its forms calculated at start.
class StartUpOfAFinancialBody : public FinancialBodyOnTheDemo {
protected:
    StartUpOfAFinancialBody() {
        // Removed before the snapshot is taken, so every restored folder starts without the copy
        // and its presence later means that a run saved it.
        QFile::remove(postings_copy());
        for (const QString& name : QDir(files.year_path()).entryList(QDir::Files)) {
            if (!is_working_file(name)) old_files[name] = read_file(files.year_path() + u'/' + name);
        }
    }

    QString postings_copy() const { return files.year_path() + u'/' + QFileInfo(postings()).fileName(); }
    QString postings() const { return turnover_file(files.postings_path(), demo::financial_body.inn.toString()); }

    // On a disk of its own, which tests watch.
    void start_up(FileSystem& disk) const {
        // The disk is passed by pointer and has to outlive the folder made here. A separate
        // YearFolder sends the changes of the calculation through that disk, while the fixture's
        // own folder does not use it.
        const auto year = std::make_shared<YearFolder>(files.year_path(), YearFolder::Options{.files = &disk});
        Context watched(year, context.settings, context.workplace);
        run_start_up_calculation(watched, Organisations(*year).with_inn(demo::financial_body.inn.toString()));
    }

    // Removes what stands in the folder before putting the snapshot back, so files that a killed
    // run added do not reach the next one. For a name that occurs in both loops the later put
    // decides.
    void restore_old_files() const {
        folder().transact([&](Transaction& change) {
            for (const QString& name : QDir(files.year_path()).entryList(QDir::Files)) change.remove_file(name);
            for (const auto& [name, content] : old_files) change.put_file(name, content);
        });
    }

    // Each report of the financial body with its stamps, and how many entries the log has.
    struct State {
        std::map<QString, Table> reports;
        std::size_t log = 0;
        bool holds_postings = false;
    };

    State state() const {
        const YearFolder fresh(files.year_path(), {.durable = false});  // rolls back what a dead station left
        const Table stamps = fresh.read(u"data_mdk");
        State found{.log = fresh.read(u"protocol").size(), .holds_postings = file_exists(postings_copy())};
        if (found.holds_postings) {
            // A copy that is there has to equal the original byte for byte, so a half-written one
            // fails here whichever test asks for the state.
            EXPECT_EQ(read_file(postings_copy()), read_file(postings()));
        }
        for (const Organisation& organisation : Organisations(fresh).with_inn(demo::financial_body.inn.toString())) {
            for (const FormRow& form : context.forms().rows()) {
                if (!form.is_report() || !fresh.has(form.param_str)) continue;
                const Selection own{.organisations = {{organisation.id}}, .month = 12, .where = [&](ConstRow row) {
                                        return form.selector.matches(row);
                                    }};
                // Without klient, rows that differ in that column alone compare equal.
                Table rows = fresh.read(form.param_str, own).without({col::klient});
                const RowTest is_stamp = [&](ConstRow row) {
                    return row[col::inn].trimmed() == organisation.inn &&
                           row[col::plat_mark] == organisation.plat_mark &&
                           row[form_num].trimmed() == form.form_num.trimmed();
                };
                // The stamp rows join the rows of the report, so one comparison of tables covers
                // both, and a report saved without its stamp is seen as neither old nor new.
                rows.append(stamps.filter(is_stamp));
                found.reports[QString::number(organisation.id) + u' ' + form.form_num.trimmed()] = rows;
            }
        }
        return found;
    }

    std::map<QString, QByteArray> old_files;
};

// A report is saved whole or not at all: its rows with their totals, its stamp and its log entry, and the first one
// with the copy of the postings that it was made from.
TEST_F(StartUpOfAFinancialBody, AKillAtAnyMomentLeavesEachReportAsItWasOrWhole) {
    const State before = state();
    WatchedFiles counted;
    int steps = 0;
    counted.before_change = [&](const QString&) { ++steps; };
    start_up(counted);
    const State after = state();
    ASSERT_THAT(dialogs.messages, Contains(HasSubstr("Расчитаны отчеты для ИНН:\n9801000062.БД")));
    std::size_t saved = 0;
    // Counts the reports that the run really changed. The log has to grow by this same number, one
    // entry for each.
    for (const auto& [report, rows] : after.reports) saved += rows != before.reports.at(report);
    ASSERT_GT(saved, 10U);
    ASSERT_EQ(after.log, before.log + saved);

    constexpr int kills = 12;
    for (int kill = 0; kill < kills; ++kill) {
        // Spreads the kills over the run: with 120 steps they fall on 0, 11, 22, 30 and so on up
        // to 112. The last is steps * 11 / 12 + 2, which stays below steps from 25 steps upwards;
        // with fewer the child could finish alive and the assertion below would fail.
        const int fatal = steps * kill / kills + kill % 3;  // some in a commit's first steps
        restore_old_files();
        WatchedFiles dying;
        // Steps count from 0 and the hook runs before the change, so exactly fatal changes have
        // been made when the process dies. SIGKILL cannot be caught, so no destructor gets to tidy
        // up.
        dying.before_change = [&, step = 0](const QString&) mutable {
            if (step++ == fatal) std::raise(SIGKILL);
        };
        ASSERT_FALSE(succeeds(start_process([&] { start_up(dying); }))) << "step " << fatal;

        // Opening the folder in state() rolls back the unfinished transaction, so this is what the
        // next station would find.
        const State found = state();
        std::size_t whole = 0;
        for (const auto& [report, rows] : found.reports) {
            const bool is_new = rows == after.reports.at(report), is_old = rows == before.reports.at(report);
            EXPECT_TRUE(is_new || is_old) << report.toStdString() << ", step " << fatal << " of " << steps;
            // A report that the calculation does not alter is old and new at once. It is left out
            // here, because saved, and with it the growth of the log, counts changed reports only.
            whole += is_new && !is_old;
        }
        EXPECT_EQ(found.log, before.log + whole) << "step " << fatal;
        // The copy of the postings goes in with the first saved report: none saved means no copy,
        // and one or more means that it is there.
        EXPECT_EQ(found.holds_postings, whole > 0) << "step " << fatal;
    }
}

// A damaged table of stamps makes every save fail, and no report is changed by the calculation before it.
TEST_F(StartUpOfAFinancialBody, AFailedRunChangesNoSavedReport) {
    const State before = state();
    // Cuts the table to its first 40 bytes, so it still exists but cannot be read as a whole.
    write_file(files.year_path() + "/data_mdk.dbf", read_file(files.year_path() + "/data_mdk.dbf").left(40));
    start_up(real_files());
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("Отчеты не созданы")));
    // The intact table has to be back before state() is called, because that reads the stamps from
    // it.
    folder().transact([&](Transaction& change) { change.put_file("data_mdk.dbf", old_files.at("data_mdk.dbf")); });
    const State found = state();
    for (const auto& [report, rows] : found.reports)
        EXPECT_TRUE(rows == before.reports.at(report)) << report.toStdString();
    EXPECT_EQ(found.log, before.log);
    EXPECT_FALSE(found.holds_postings);
}

}  // namespace
}  // namespace zelmina
