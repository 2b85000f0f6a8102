// Filling forms from a large turnover file, against SQLite importing the same postings and grouping them once.

#include <QFile>

#include "app/form_list.h"
#include "app/organisations.h"
#include "base/error.h"
#include "calc/postings/postings.h"
#include "calc/zapot.h"
#include "delivery/demo/turnover_file.h"
#include "measure.h"
#include "quiet_station.h"
#include "reports/engine/registry.h"
#include "service/operational_data.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

// The demo, with a school that has this many postings.
class BusySchool {
public:
    explicit BusySchool(int postings) {
        const Table rows = demo::turnover_rows(demo::busy_books(ZELMINA_YEAR, postings), 12, demo::Detail::documents);
        write_dbf(resolve_path(context_.workplace.dfoxusf, file_), rows);
        write_csv(csv_, rows);
    }

    Work one_form(bool copies) {
        return [this, copies] {
            if (copies) forget_copy();
            zapot(context_, {*context_.forms().find_report(u"kras_127"), school_, 12, {}});
        };
    }
    // As the button «Расчет всех отчетов» does it: filling, then the totals pass, which calculates some forms again.
    Work all_reports(bool copies) {
        return [this, copies] {
            if (copies) forget_copy();
            if (!calculate_all_reports(context_, &school_)) throw Error("nothing was calculated");
        };
    }
    // One read of the file, of every column.
    Work one_read() const {
        return [this] { Postings::read(resolve_path(context_.workplace.dfoxusf, file_), 12); };
    }
    Work all_forms() {
        return [this] {
            forget_copy();
            zapot_all_forms(context_, school_.inn, school_.plat_mark);
        };
    }
    // The copy into a year folder that waits for the disk, over the copy of an earlier export.
    Work keep_copy() {
        if (!kept_) kept_ = std::make_unique<YearFolder>(make_folder(station_.path() + "/kept"), YearFolder::Options{});
        return [this] { kept_->transact([&](Transaction& change) { change.copy_file(file_, turnover_file()); }); };
    }
    // The same as any file is copied, waiting for the disk too.
    Work plain_copy() const {
        return [this] { copy_file(turnover_file(), make_folder(station_.path() + "/plain") + u'/' + file_); };
    }
    // 0503169 part 1 as "Расчет" makes it: the debts of one side by counterparty, then by account and code, totalled.
    Work debts() {
        return [this] {
            const auto report = make_report(context_, *context_.forms().find(u"0503169.1_к"),
                                            {.org_id = school_.id, .month = 12, .caller = Caller::batch});
            report->load();
            report->calculate();
            if (report->rows().empty()) throw Error("no debts were calculated");
        };
    }
    Work sqlite_debts() const {
        return [this] {
            run_sqlite(import_csv(csv_, "postings") +
                       "select nd, nk, adm, adm1, rasdr, rasdr1, cst, cst1, cstv, cstv1, n_org_d, n_org_k, sum(gsum) "
                       "from postings group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;");
        };
    }
    Work sqlite() const {
        return [this] {
            run_sqlite(import_csv(csv_, "postings") +
                       "select nd, nk, rasdr, cst, cstv, sum(gsum) from postings group by 1, 2, 3, 4, 5;");
        };
    }

private:
    QString turnover_file() const { return resolve_path(context_.workplace.dfoxusf, file_); }
    // So that every round pays for copying the file into the year folder, as the first after an export does.
    void forget_copy() const { QFile::remove(resolve_path(context_.BasePath(), file_)); }

    QuietStation station_{Edition::demo};
    Context& context_ = station_.context();
    const Organisation school_ = Organisations(context_.folder()).at(demo::school.id);
    const QString file_ = demo::turnover_file_name(demo::school);
    const QString csv_ = station_.path() + "/postings.csv";
    std::unique_ptr<YearFolder> kept_;
};

BusySchool& usual_school() {
    static BusySchool school(200'000);
    return school;
}

// With the copy of the turnover file into the year folder, as the first calculation after an export makes it, and
// without, as every later one finds it made: the difference is the disk's share.
void fill_one_form(benchmark::State& state) {
    const bool copies = state.range(0) != 0;
    report_peak_memory(state, usual_school().one_form(copies), 500);
    report_ratio(state, usual_school().one_form(copies), usual_school().sqlite(), 0.5);
}
ZELMINA_BENCHMARK(fill_one_form)->ArgName("copy")->Arg(1)->Arg(0);

void calculate_debts(benchmark::State& state) {
    report_ratio(state, usual_school().debts(), usual_school().sqlite_debts(), 0.5);
}
ZELMINA_BENCHMARK(calculate_debts);

void calculate_all_reports_against_one_read(benchmark::State& state) {
    report_ratio(state, usual_school().all_reports(state.range(0) != 0), usual_school().one_read(), 3);
}
ZELMINA_BENCHMARK(calculate_all_reports_against_one_read)->ArgName("copy")->Arg(1)->Arg(0);

// The copy is the file's whole content: the file that it replaces is renamed, not kept in the journal.
void keep_copy_of_postings(benchmark::State& state) {
    report_ratio(state, usual_school().keep_copy(), usual_school().plain_copy(), 1);
}
ZELMINA_BENCHMARK(keep_copy_of_postings);

void fill_all_forms(benchmark::State& state) {
    report_peak_memory(state, usual_school().all_forms(), 500);
    report_ratio(state, usual_school().all_forms(), usual_school().sqlite(), 1.5);
}
ZELMINA_BENCHMARK(fill_all_forms);

void fill_twice_the_postings(benchmark::State& state) {
    BusySchool doubled(400'000);
    report_ratio(state, doubled.all_forms(), usual_school().all_forms(), 2.2);
}
ZELMINA_BENCHMARK(fill_twice_the_postings);

}  // namespace
}  // namespace zelmina::bench
