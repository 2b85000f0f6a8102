// Section 2 of 0503110 in the layouts of other programs.

#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section2.h"
#include "reports/engine/krista_codes.h"
#include "table/lookup.h"

namespace zelmina::f110 {

using namespace account_part;

// Converts section 2 to and from the layout of Криста and sorts imported rows into parts. On the
// way in, krista_map gives the rows part 0 and after_krista then sets the real part, for which it
// needs the name of the page and the rows as they were read. import_rows finds the part from the
// account instead, and export_krista splits the code into an administrator and the rest.
KristaMap f_1102::krista_map() const {
    using enum KristaColumn::Conversion;
    KristaMap map{.columns = {{.to = col::rasds, .conversion = fixed, .fixed = 2},
                              {col::chet, col::chet, text},
                              {krista_administrator, col::kod, code_of_administrator},
                              {.to = col::rasdel, .conversion = fixed, .fixed = 0}}};
    for (const ColumnName& amount : description().vkl_maska) map.columns.push_back({amount, amount});
    return map;
}

// A row with a code is put under the part that the page holds, and its code ends in the КОСГУ of its account.
Table f_1102::after_krista(Table converted, const Table& page) const {
    // A name that ends in no digit gives 0 and so an empty table, as does a number out of range.
    const int number = page.name().right(1).toInt();
    const bool of_cash_balance = page.name().contains(u"140");
    const bool of_budget = organisation().inn.size() <= 8;
    if (number < 1 || number > (of_budget ? 3 : 4) || (of_budget && of_cash_balance)) return converted.structure();

    for (Row row : converted) {
        // Converted rows are matched with the page by index, so their order must not change before
        // this loop.
        const ConstRow read = page[row.index()];
        const bool has_code = of_budget || of_cash_balance ? !is_zero_code(read[col::kod]) : number != 4;
        if (!has_code) {
            row[col::kod] = "";
            continue;
        }
        // A 4 gets this far only from a "140" page, and is held down to sources.
        row[col::rasdel] = std::min<int>(number, sources);
        row[col::kod] = overlay(row[col::kod] + "000", 18, kosgu(row[col::chet]));
    }
    return converted;
}

Table f_1102::import_rows(Table rows, const ImportOptions& options) {
    if (options.source < ImportSource::parus || options.source > ImportSource::krista) return rows;
    rows = completed_import(rows);
    const auto parts = parts_of_kosgu();
    for (Row row : rows) {
        // The last match wins: an account that serves several parts ends in expenses if it can,
        // then in incomes.
        for (const Part part : {sources, incomes, expenses}) {
            if (!row[col::kod].isEmpty() && serves_section(parts(row), part)) row[col::rasdel] = part;
        }
    }
    return rows;
}

Table f_1102::export_krista(const Table& exported) const {
    const bool is_limited = section_scheme().balance() == u"120";
    const Lookup admitted(scheme().filter(equals(FlagColumn(u"voc_kris"), false)),
                          [](ConstRow line) { return synthetic(line[col::chet]); });
    const auto parts = parts_of_kosgu();

    Table result{exported.field(col::lic_ch), exported.field(col::rasdel), number_field(col::chet, 9),
                 text_field(krista_administrator, 3), text_field(col::kod, 14)};
    for (const ColumnName& amount : description().vkl_maska) result.add_column(exported.field(amount));
    result.add_column(number_field(col::plat_mark, 1));
    for (ConstRow line : exported.filter(is_detail)) {
        if (is_limited && line[col::rasdel] != grand_total && !admitted.contains({synthetic(line[col::chet])}))
            continue;
        // Of a 20-character code the first three go to the administrator and the next 14 to the
        // code, and the last three are left out. An empty code becomes zeros in both.
        const QString code = line[col::kod].isEmpty() ? QString(17, u'0') : line[col::kod];
        const Row row = result.append({{col::chet, Decimal::leading(line[col::chet])},
                                       {krista_administrator, code.left(3)},
                                       {col::kod, code.mid(3, 14)},
                                       {col::plat_mark, 1}});
        row.assign(line, description().vkl_maska + Columns{col::lic_ch, col::rasdel});
        // This must follow the assign, which copies the line's own part over the one set here.
        if (line[col::rasdel] == no_code && parts(line) <= sources) row[col::rasdel] = parts(line);
    }
    return result;
}

}  // namespace zelmina::f110
