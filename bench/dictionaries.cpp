/*
 * Generates one table of codes and stores it twice, in a year folder for the editor and as CSV for
 * the sqlite3 shell. The timed work opens the editor, fills a grid from it and filters the grid.
 * The row counts of both sides are compared at the end, so a quick but wrong filter is reported as
 * an error.
 */
#include <QTemporaryDir>

#include "app/context.h"
#include "delivery/starter_tables.h"
#include "dictionaries/editor.h"
#include "measure.h"
#include "storage/year_folder.h"
#include "ui/dictionaries/editor_columns.h"
#include "ui/grid/grid_model.h"

namespace zelmina::bench {
namespace {

Table income_codes(int count) {
    Table rows = starter_table(u"dohod").structure();
    for (int n = 0; n < count; ++n) {
        const int line = int(std::int64_t(n) * 7919 % count);  // stored out of order
        const QString kod = u"000%1"_s.arg(line, 17, 10, QChar(u'0'));
        const QString name = u"Доходы от использования имущества, находящегося в муниципальной собственности, %1"_s;
        rows.append({{col::kod, kod}, {col::kod_ot, kod}, {col::k_name, name.arg(line)}, {col::str_num, line}});
    }
    return rows;
}

// Opening 50,000 income codes and filtering them by name, against the sqlite3 shell importing them to do the same.
void open_and_filter_classifier(benchmark::State& state) {
    const QTemporaryDir root;
    const Table codes = income_codes(50'000);
    create_year_folder(root.path(), {{"dohod", codes}});
    write_csv(root.filePath("dohod.csv"), codes);
    Context context(std::make_shared<YearFolder>(root.path()), {}, {});

    qsizetype our_rows = 0, their_rows = 0;
    const Work ours = [&] {
        const DictionaryEditor editor(context, EditorRequest{"dohod"});
        GridModel grid;
        grid.set_content(editor.rows(), browsing_columns(editor));
        grid.set_view(editor.rows(), editor.shown_rows(), editor.order());
        // Of the numbers 0 to 49,999 that end the names, 95 contain 777.
        grid.set_filters({{.column = 2, .text = "777"}});
        our_rows = grid.rowCount();
    };
    const Work theirs = [&] {
        // Imported columns are text, and 0 + makes str_num sort as a number. The shell prints one
        // code to a line, so the newlines count the rows.
        const QString query = "select kod from dohod where k_name like '%777%' order by 0 + str_num;";
        their_rows = run_sqlite(import_csv(root.filePath("dohod.csv"), "dohod") + query).count(u'\n');
    };
    report_ratio(state, ours, theirs, 1);
    if (our_rows != their_rows) state.SkipWithError("the rows differ");
}
ZELMINA_BENCHMARK(open_and_filter_classifier);

}  // namespace
}  // namespace zelmina::bench
