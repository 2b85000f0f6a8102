/*
 * Writes one workbook to a temporary folder, then times reading it through the import maps against
 * a headless soffice converting it. The constructor does all the preparation, and both import and
 * convert start from the saved file on each call. Either throws when its result is wrong, so a
 * failed side cannot pass for a fast one.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/foreign/foreign_import.h"
#include "measure.h"
#include "platform/workbook.h"
#include "quiet_station.h"

namespace zelmina::bench {
namespace {

constexpr int rows = 20'000;

// A Парус workbook of the incomes of 0503127 with 20,000 lines, read through its delivered map; against the office's
// own conversion of the same workbook to CSV from the command line.
class ForeignWorkbook {
public:
    ForeignWorkbook() {
        // Empty cells fill the heading up to the nine columns that the data rows have.
        CellBlock cells{{Value(u"Наименование показателя"_s),
                         Value(u"Код строки"_s),
                         Value(u"Код дохода"_s),
                         {},
                         {},
                         {},
                         {},
                         {},
                         {}}};
        for (int line = 0; line < rows; ++line) {
            const Decimal plan = Decimal::scaled(line * 12345 + 7, 2), fact = Decimal::scaled(line * 1001, 2);
            // Twelve fixed digits and the line padded to eight make a code of 20 digits, different
            // in every row.
            cells.push_back({Value(u"Доход бюджета № %1"_s.arg(line)), Value(u"010"_s),
                             Value(u"182101020100%1"_s.arg(line, 8, 10, QChar(u'0'))), Value(plan), Value(fact),
                             Value(Decimal()), Value(Decimal()), Value(fact), Value(plan - fact)});
        }
        // A closing row that is not an income line: import accepts exactly 20,000 rows, so neither
        // this one nor the heading may be counted.
        cells.push_back({Value(u"Руководитель"_s), {}, {}, {}, {}, {}, {}, {}, {}});
        const Workbook book = Workbook::create();
        book.sheet(1).write(1, 1, cells);
        book.save(path_);
        maps_ = ImportMaps::read(station_.context().folder());
    }

    void import() {
        const ImportedRows read = import_workbook(
            maps_, {.path = path_, .output = u"qf127_d"_s, .key = u"0503127_d"_s, .type = map_source::parus});
        if (read.rows.size() != rows) throw Error(u"Прочитано %1 строк вместо %2"_s.arg(read.rows.size()).arg(rows));
    }

    void convert() const {
        QProcess office;
        // With a profile of its own the office does not hand the job to an instance already
        // running under the user's profile.
        const QString profile = u"-env:UserInstallation=file://"_s + profile_.path();
        office.start(QStandardPaths::findExecutable(u"soffice"_s),
                     {profile, u"--headless"_s, u"--convert-to"_s, u"csv"_s, u"--outdir"_s, out_.path(), path_});
        // The limit is five minutes. waitForFinished also returns false when soffice was not found
        // and nothing started.
        if (!office.waitForFinished(300'000) || office.exitCode() != 0)
            throw Error(u"Офис не преобразовал книгу в CSV"_s);
    }

private:
    QuietStation station_;
    // Declared before path_, which is built from folder_ when the members are initialised.
    QTemporaryDir folder_, out_, profile_;
    const QString path_ = folder_.filePath(u"parus.xls"_s);
    ImportMaps maps_;
};

void import_20000_rows(benchmark::State& state) {
    ForeignWorkbook book;
    book.convert();  // the profile is made by the first run
    report_ratio(
        state, [&] { book.import(); }, [&] { book.convert(); }, 3);
}
ZELMINA_BENCHMARK(import_20000_rows);

}  // namespace
}  // namespace zelmina::bench
