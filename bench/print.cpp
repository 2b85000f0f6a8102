#include <QTemporaryDir>

#include "measure.h"
#include "output/template_filler.h"
#include "quiet_station.h"
#include "templates/template_design.h"

namespace zelmina::bench {
namespace {

// 5,000 rows of 11 columns, every fifth a total, through a generated template; against opening that template,
// writing the same cells as one block and saving.
void print_5000_rows(benchmark::State& state) {
    Table rows{text_field(col::k_name, 254), text_field(col::kod, 20)};
    PrintSheet sheet{.columns = {print_name(col::k_name, u"Наименование"), print_code(col::kod, u"Код", 22)}};
    for (int number = 3; number <= 11; ++number) {
        const ColumnName amount(u"c%1"_s.arg(number));
        rows.add_column(amount_field(amount));
        sheet.columns.push_back(print_amount(amount, u"Сумма"));
    }
    const Columns printed = rows.columns();
    rows.add_column(integer_field(ColumnName(u"formatline")));
    CellBlock cells;
    for (int line = 0; line < 5000; ++line) {
        const Row row =
            rows.append({{col::k_name, u"Прочая закупка товаров, работ и услуг для нужд учреждения № %1"_s.arg(line)},
                         {col::kod, u"9010104%1244"_s.arg(line, 10, 10, QChar(u'0'))}});
        for (int amount = 2; amount < 11; ++amount) row.set(amount, Decimal::scaled(line * 1234 + amount, 2));
        row.set(11, line % 5 == 0 ? 1 : 0);
        cells.push_back(row.key(printed));
    }

    const QTemporaryDir folder;
    form_template({.title = "Отчет", .sheets = {sheet}}).save(folder.filePath("f.xlt"));
    CExportTableToExcel filler("f.xlt", QDate::currentDate(), QDate::currentDate());
    filler.SetPath(folder.path(), folder.path());
    filler.set_tables({}, [&](const QString&) { return rows; });
    QuietStation station;

    const auto write_bare = [&] {
        const Workbook book = Workbook::open(folder.filePath("f.xlt"));
        book.sheet(1).write(40, 1, cells);
        book.save(folder.filePath("bare.xls"));
    };
    report_ratio(
        state, [&] { filler.ExportToExel(station.context().dialogs()).value(); }, write_bare, 5);
}
ZELMINA_BENCHMARK(print_5000_rows);

}  // namespace
}  // namespace zelmina::bench
