// The cross-form control grows with the number of organisations, and no faster: 1,000 against 250.

#include "control/formula_control.h"
#include "measure.h"
#include "quiet_station.h"
#include "storage/year_folder.h"

namespace zelmina::bench {
namespace {

// Four rows make one formula, so there are 500 formulas, and each of the 100 lines is checked by
// five of them.
constexpr int formula_rows = 2000, lines_in_form = 100, most_organisations = 1000;

struct Form {
    const char* kodf;
    QStringView table;
    AmountColumn column;
    int section;
};
// The order matters: the first form carries the wrong line, and the position of a form decides its
// sign in the formulas. The last two share a kodf and are told apart by section.
constexpr std::array forms{Form{"f_121", u"k_121", col::c[4], 0}, Form{"f_130", u"k_130", col::c[3], 0},
                           Form{"f_127", u"kdoh_127", col::fact, 1}, Form{"f_127", u"kras_127", col::fact, 2}};

int line_number(const Form& form, int line) {
    return form.section * 1000 + line;
}

// Each formula says that a line is the same in the four forms, and it is, but for the first line of 0503121.
void fill_folder(YearFolder& folder, int organisations, int month) {
    using namespace control_col;
    folder.transact([&](Transaction& change) {
        Table directory = folder.structure(u"org");
        for (int id = 1; id <= organisations; ++id) {
            directory.append({{col::id, id}, {col::inn, QString::number(9800000000 + id)}, {col::plat_mark, "БД"}});
        }
        change.replace(u"org", {}, directory);

        for (const Form& form : forms) {
            Table rows = folder.structure(form.table);
            for (int id = 1; id <= organisations; ++id) {
                for (int line = 1; line <= lines_in_form; ++line) {
                    const bool is_wrong = &form == &forms[0] && line == 1;
                    rows.append({{col::org_id, id},
                                 {col::month_n, month},
                                 {col::str_num, line_number(form, line)},
                                 {form.column, id * line + is_wrong}});
                }
            }
            change.replace(form.table, {}, rows);
        }

        Table formulas = folder.structure(immdk);
        for (int row = 0; row < formula_rows; ++row) {
            const Form& form = forms[row % 4];
            formulas.append({{nin, row + 1},
                             {nn, row / 4 + 1},
                             {bn, "1"},
                             {kv, "г"},
                             {vidbud, "1"},
                             {kodf, form.kodf},
                             {suma, form.section},
                             {nstr, QString::number(line_number(form, row / 4 % lines_in_form + 1))},
                             {control_col::signal, std::array{"+", "-", "+", "="}[row % 4]},
                             {usl00, row % 40 == 0 ? "suma>=0" : ""}});
        }
        change.replace(immdk, {}, formulas);
    });
}

void control_of_many_organisations(benchmark::State& state) {
    QuietStation large, small;
    fill_folder(large.context().folder(), most_organisations, large.context().ReportMonth());
    fill_folder(small.context().folder(), most_organisations / 4, small.context().ReportMonth());

    const auto control = [&](QuietStation& station) {
        const Context& context = station.context();
        // The sink and the run are made anew each time, so the list of reads below belongs to this
        // run alone.
        AskingSink sink(context.dialogs());
        ControlRun run(context, {ControlPeriod::annual, Organisations(context.folder()).all()}, sink,
                       ControlRun::Of::budget_reports);
        const ControlResult result = test_budget_formulas(run);
        // 2000 / 4 / 100 gives the 5 formulas that check the wrong line. Each must yield a
        // deviation row for every entry of strid and one more: 5005 rows for 1000 entries.
        const std::size_t wrong_formulas = formula_rows / 4 / lines_in_form;
        if (result.rows.count(is_deviation_row) != wrong_formulas * (run.strid.size() + 1)) {
            state.SkipWithError("the control did not find the deviations");
        }
        // removeDuplicates returns how many entries it took out: 0 when no table was read twice, 2
        // when one was read three times.
        QStringList reads = run.tables.reads();
        state.counters["tables_read_twice"] = reads.removeDuplicates();
    };
    // Four times the organisations may take 4.2 times as long, which leaves 5% above linear
    // growth.
    report_ratio(
        state, [&] { control(large); }, [&] { control(small); }, 4.2);
}
ZELMINA_BENCHMARK(control_of_many_organisations);

}  // namespace
}  // namespace zelmina::bench
