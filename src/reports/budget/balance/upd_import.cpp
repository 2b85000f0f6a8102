// The import of a balance from the oldest layout.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "reports/budget/balance/balance.h"
#include "reports/engine/creport.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// Nothing, after telling the user why, when the imported balances have to stay.
std::optional<Table> earlier_balances(const creport& report) {
    const Context& context = report.context();
    // Unlike a balance that is created, the quarter's balances are asked for in January too: that month has no
    // earlier quarter, so the imported opening balances stay.
    const OpeningSource source(context, report.month(), report.option(voc_ost));
    if (!source.folder()) return std::nullopt;
    const auto lacking = [&](const QString& what, const QString& gap = {}) {
        context.dialogs().inform({what + source.period() + '.' + gap + "Остатки возьмутся из импортируемого отчета."});
        return std::nullopt;
    };

    Organisation organisation = report.organisation();
    organisation.plat_mark = SupportKinds(context.folder()).b_plat_mark();
    if (const Organisations then(*source.folder()); !then.find(organisation.inn, organisation.plat_mark)) {
        return lacking("По выбранной организации не обнаружен отчет за прошлый ", " ");
    }
    // A separating balance follows an ordinary one.
    const QString table = QString(report.form().param_str).replace("230", "130");
    if (!source.folder()->has(table)) return lacking("Не найден файл отчетов за прошлый ");

    const Table balances = source.as_opening(
        rows_in_folder(*source.folder(), table, organisation, source.month()).value(), balance_columns);
    if (!balances.any(holds_amounts(balance_columns.opening))) {
        return lacking("Не обнаружены остатки в балансе за прошлый ");
    }
    return balances;
}

}  // namespace

Table upd_import(const creport& report, const Table& imported, bool membalost) {
    constexpr TextColumn line_code{u"n2"};
    const Columns captions{col::str_num, col::bal_name, col::calc_mark, col::chet};
    const Lookup lines(report.scheme(), {col::str_num});

    Table rows = report.rows().structure();
    for (ConstRow read : imported) {
        const Row row = rows.append();
        row.assign(read, balance_columns.opening + balance_columns.closing);
        if (const auto line = lines.find({Decimal::leading(read[line_code])})) row.assign(*line, captions);
    }
    if (const auto earlier = membalost ? earlier_balances(report) : std::nullopt) {
        for (Row row : rows) clear_amounts(row, balance_columns.opening);
        rows.append(join(earlier->without({col::id}), {col::str_num}, lines, captions));
        rows = rows.sum_by({col::str_num});
    }
    rows.fill(col::org_id, report.org_id());
    rows.fill(col::month_n, report.month());
    return rows;
}

}  // namespace zelmina
