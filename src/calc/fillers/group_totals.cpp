// Forms of a budget or a chief administrator that are the sums of the other organisations' saved ones.

#include "calc/fillers/fillers.h"
#include "calc/other_reports.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn bal_name{u"bal_name"};

Table rows_of_group(const FillerRun& run, QStringView table, const QString& plat_mark, const RowTest& where = {}) {
    const Organisation head{.id = run.orgid(), .inn = run.finn, .plat_mark = plat_mark};
    return rows_of_members(run.context, table, head, run.month, {.same_kind = true}, where);
}

}  // namespace

Filling zap120s(FillerRun& run) {
    const int type = run.context.OrgType();
    if (!one_of(type, 4, 5)) {
        run.context.dialogs().inform({"Расчет для данного статуса не предусмотрен", "Возврат"});
        return {};
    }
    Table rows = rows_of_group(run, type == 5 ? u"g_120" : u"g_130", run.plat_mark1);
    if (type == 4) rows.append(rows_of_group(run, u"g_140", run.plat_mark1));

    const Columns amounts(col::c.begin() + 4, col::c.begin() + 10);
    const Lookup lines(run.table(u"templs20").distinct({col::str_num}), {col::str_num});
    rows = join(rows.select(Columns{col::org_id, col::month_n, col::str_num} + amounts), {col::str_num}, lines,
                {col::str_num, col::chet, bal_name, col::calc_mark}, type == 5 ? Join::inner : Join::left);
    return {.rows = rows.sum_by({col::str_num}, amounts)};
}

// The investments are summed by account without its KOSGU, and by issuer.
Filling zap160gr(FillerRun& run) {
    const Columns key{col::rasdel, col::kod, col::c[3], col::c[4]};
    Table rows = rows_of_group(run, run.fali, run.fplat, [](ConstRow row) {
                     return row[col::c[2]] != 0;
                 }).select(key + Columns{col::org_id, col::month_n, col::c[2], col::calc_mark});
    for (Row row : rows) {
        const QString code = row[col::kod];
        row[col::kod] = slice(code, 1, 17) + slice(code.trimmed().right(9), 1, 6) + "000";
    }
    return {.rows = rows.sum_by(key, {col::c[2]})};
}

}  // namespace zelmina
