/*
 * Times a template filler on a large table against the bare workbook calls for the same cells. The
 * Printout constructor prepares the template, the table that the filler asks for and the block of
 * cells, so that neither timed side pays for making them. The start of the office is measured in
 * another process and shown as a counter beside the ratio, not within it.
 */
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>

#include "fresh_process.h"
#include "measure.h"
#include "output/template_filler.h"
#include "quiet_station.h"
#include "templates/template_design.h"

namespace zelmina::bench {
namespace {

// 5,000 rows of 11 columns, every fifth a total, through a generated template; against opening that template,
// writing the same cells as one block and saving.
class Printout {
public:
    // The columns of the table and of the sheet are added in step: two texts and nine amounts make
    // the 11 that are printed.
    Printout() {
        PrintSheet sheet{.columns = {print_name(col::k_name, u"Наименование"), print_code(col::kod, u"Код", 22)}};
        for (int number = 3; number <= 11; ++number) {
            const ColumnName amount(u"c%1"_s.arg(number));
            rows_.add_column(amount_field(amount));
            sheet.columns.push_back(print_amount(amount, u"Сумма"));
        }
        // Taken before formatline is added, so that the bare block holds the printed columns only.
        const Columns printed = rows_.columns();
        rows_.add_column(integer_field(ColumnName(u"formatline")));
        for (int line = 0; line < 5000; ++line) {
            const Row row = rows_.append(
                {{col::k_name, u"Прочая закупка товаров, работ и услуг для нужд учреждения № %1"_s.arg(line)},
                 {col::kod, u"9010104%1244"_s.arg(line, 10, 10, QChar(u'0'))}});
            for (int amount = 2; amount < 11; ++amount) row.set(amount, Decimal::scaled(line * 1234 + amount, 2));
            row.set(11, line % 5 == 0 ? 1 : 0);
            cells_.push_back(row.key(printed));
        }
        form_template({.title = "Отчет", .sheets = {sheet}}).save(folder_.filePath("f.xlt"));
        filler_.SetPath(folder_.path(), folder_.path());
        // The filler keeps a lambda that holds `this`, so the object has to stay where it was
        // built.
        filler_.set_tables({}, [this](const QString&) { return rows_; });
    }

    void print() { filler_.ExportToExel(station_.context().dialogs()).value(); }
    void write_bare() {
        const Workbook book = Workbook::open(folder_.filePath("f.xlt"));
        book.sheet(1).write(40, 1, cells_);
        book.save(folder_.filePath("bare.xls"));
    }

private:
    Table rows_{text_field(col::k_name, 254), text_field(col::kod, 20)};
    CellBlock cells_;
    QTemporaryDir folder_;
    CExportTableToExcel filler_{"f.xlt", QDate::currentDate(), QDate::currentDate()};
    QuietStation station_;
};

// A steady clock, so that setting the system time during the work does not bend the result.
double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// In a process of its own, the first workbook, which starts the office, less the next one.
const FreshWork office_start("office_start", [](const QStringList&) {
    int argc = 1;
    char name[] = "zelm-bench";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const double first = seconds_of([] { Workbook::create(); });
    return QString::number(first - seconds_of([] { Workbook::create(); }));
});

// The fill, with the office running; its start is counted apart.
void print_5000_rows(benchmark::State& state) {
    // The answer comes back from the other process as text in seconds; the counter below is in
    // milliseconds.
    const double started = office_start.run({}).answer.toDouble();
    Printout printout;
    // Both works run three times on the one fixture, so neither may change what the next round
    // reads.
    report_ratio(
        state, [&] { printout.print(); }, [&] { printout.write_bare(); }, 5);
    state.counters["office_start_ms"] = started * 1000;
}
ZELMINA_BENCHMARK(print_5000_rows);

}  // namespace
}  // namespace zelmina::bench
