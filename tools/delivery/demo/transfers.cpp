/*
 * Cuts the fixed-width codes of the regional transfers into fields and appends them as rows to the
 * year's tables; it doesn't look for rows already there, so a second call on the same content adds
 * them again.
 */
#include "delivery/demo/transfers.h"

#include "delivery/year_content.h"
#include "table/columns.h"

namespace zelmina::demo {
namespace {

int add_row(Table& dictionary, std::initializer_list<std::pair<ColumnName, Value>> cells) {
    const Row row = dictionary.append(cells);
    // The size already counts the new row, so an empty table starts at 1; ids stay unique only
    // while rows are numbered this way and none is removed.
    row[col::id] = int(dictionary.size());
    return row[col::id];
}

QString part(QStringView code, int from, int length) {
    return code.mid(from, length).toString();
}

}  // namespace

void add_regional_expense_codes(YearContent& content, bool of_financial_body) {
    Table& statya = content[u"statya"];
    for (const RegionalTransfer& transfer : {meals_transfer, roads_transfer}) {
        add_row(statya, {{col::cst, part(transfer.code, 9, 10)}, {col::st_name, transfer.name.toString()}});
    }
    if (!of_financial_body) return;
    const RegionalTransfer& transfer = meals_transfer;
    // The offsets count the spaces between groups: the meals' code gives 812, 0702, 02202R3040 and
    // 521.
    add_row(content[u"dop_cl"], {{col::ved, part(transfer.code, 0, 3)},
                                 {col::rasd, part(transfer.code, 4, 4)},
                                 {col::cst, part(transfer.code, 9, 10)},
                                 {col::vid, part(transfer.code, 20, 3)},
                                 {TextColumn(u"kod_dop"), transfer.funds.toString()},
                                 {TextColumn(u"kod_c"), transfer.purpose.toString()},
                                 {col::k_name, transfer.name.toString()},
                                 {col::show_flag, true}});
}

}  // namespace zelmina::demo
