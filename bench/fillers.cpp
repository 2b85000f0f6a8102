// Filling forms from a large turnover file, against SQLite importing the same postings and grouping them once.

#include <QTemporaryDir>

#include "app/context.h"
#include "app/form_list.h"
#include "app/organisations.h"
#include "calc/zapot.h"
#include "delivery/demo/demo_folder.h"
#include "delivery/demo/turnover_file.h"
#include "delivery/working_folder.h"
#include "measure.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

class AgreeingDialogs : public Dialogs {
    void inform(const Message&) override {}
    Answer ask(const Question&) override { return Answer::yes; }
    void notice(const QString&) override {}
    void list(const Listing&) override {}
    std::optional<Table> pick_codes(const PickRequest&) override { return {}; }
    std::optional<QString> choose_path(const PathRequest&) override { return {}; }
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}
};

// The demo, with a school that has this many postings.
class BusySchool {
public:
    explicit BusySchool(int postings) {
        demo::write_demo(root_.path(), ZELMINA_YEAR);
        const Table rows = demo::turnover_rows(demo::busy_books(ZELMINA_YEAR, postings), 12, demo::Detail::documents);
        const QString res = postings_folder_in(root_.path());
        write_dbf(resolve_path(res, demo::turnover_file_name(demo::school)), rows);
        write_csv(root_.filePath("postings.csv"), rows);

        const auto year = std::make_shared<YearFolder>(year_folder_in(root_.path(), ZELMINA_YEAR));
        context_.emplace(year, load_settings(*year), Workplace{.dialogs = &dialogs_, .clock = &clock_, .dfoxusf = res});
        school_ = Organisations(*year).at(demo::school.id);
    }

    Work one_form() {
        return [this] { zapot(*context_, {*context_->forms().find_report(u"kras_127"), school_, 12, {}}); };
    }
    Work all_forms() {
        return [this] { zapot_all_forms(*context_, school_.inn, school_.plat_mark); };
    }
    Work sqlite() const {
        return [this] {
            run_sqlite(import_csv(root_.filePath("postings.csv"), "postings") +
                       "select nd, nk, rasdr, cst, cstv, sum(gsum) from postings group by 1, 2, 3, 4, 5;");
        };
    }

private:
    QTemporaryDir root_;
    AgreeingDialogs dialogs_;
    FixedClock clock_{QDateTime(QDate(ZELMINA_YEAR, 12, 28), QTime(9, 30))};
    std::optional<Context> context_;
    Organisation school_;
};

BusySchool& usual_school() {
    static BusySchool school(200'000);
    return school;
}

void fill_one_form(benchmark::State& state) {
    report_peak_memory(state, usual_school().one_form(), 500);
    report_ratio(state, usual_school().one_form(), usual_school().sqlite(), 0.5);
}
ZELMINA_BENCHMARK(fill_one_form);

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
