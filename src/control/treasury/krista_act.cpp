/*
 * Puts report and workbook amounts for the same expense code on one row and works out how far they
 * differ. Both sides are written into tables of one layout, the report in one set of amount
 * columns and the workbook in another, so appending one to the other and summing by code brings
 * them together. A stored act the user wants to keep is returned before either side is read. The
 * new act is stored only after the last point at which the user can stop, so an abandoned run
 * leaves the stored act as it was.
 */
#include "control/treasury/krista_act.h"

#include <QFileInfo>

#include "app/context.h"
#include "app/foreign/foreign_import.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/amount_text.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/scheme_options.h"
#include "control/treasury/acts.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace act_col;

// The key of both sums below: rows that differ in any one of these five parts stay apart.
const Columns code_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
// Runs parallel to `sum_of` and `otkl_of`: position 0 is the plan in all three, 1 the limit, 2 the
// execution. Changing the order here alone would subtract unlike amounts.
const std::array reported{col::plan, limit, col::k_fact};

// The widths of the codes are those of 0503127's expenses.
Table act_table_of() {
    // The same layout serves the report's rows, the workbook's rows and the finished act, which is
    // what lets them be appended to one another.
    return Table{text_field(col::ved, 4),  text_field(col::rasd, 5),     text_field(col::cst, 11),
                 text_field(col::vid, 4),  text_field(col::eco_st, 4),   integer_field(col::org_id),
                 amount_field(col::plan),  amount_field(limit),          amount_field(col::k_fact),
                 amount_field(sum_of[0]),  amount_field(sum_of[1]),      amount_field(sum_of[2]),
                 amount_field(otkl_of[0]), amount_field(otkl_of[1]),     amount_field(otkl_of[2]),
                 text_field(pr, 1),        logical_field(col::calc_mark)};
}

// Both sides write this word into `cst` and leave the other code parts blank, so their totals fall
// into one row when summed.
const QString whole_act = u"ВСЕГО"_s;

// The row of the whole act, which has no administrator. A line of the workbook may have none either: its target
// article tells it from the total.
bool is_whole_act_row(ConstRow row) {
    return is_blank(row[col::ved]) && row[col::cst].trimmed() == whole_act;
}

// A cell that already holds a number is taken as it is; any other is read as text, and text that
// gives no amount counts as 0.
Decimal amount_of(const Value& value) {
    if (const Decimal* amount = value.get_if<Decimal>()) return *amount;
    return amount_in_text(value.to_string()).value_or(0);
}

}  // namespace

std::optional<Act> krista_act(const Context& context, const ActRequest& request) {
    YearFolder& folder = context.folder();
    Dialogs& dialogs = context.dialogs();
    const Organisations organisations(folder);
    const Organisation* whose = request.org_id != 0 ? organisations.find(request.org_id) : nullptr;
    // 0 stands for all organisations, also when the id asked for is not found.
    const int org_id = whose ? whose->id : 0;
    const ImportMaps maps = ImportMaps::read(folder);
    // Checked before the stored act is looked up, so reopening an act needs the map too.
    if (!std::ranges::any_of(maps.sheets, [](const MapSheet& sheet) { return sheet.tip == map_source::krista_127; })) {
        dialogs.inform({u"Выполните Обновление схем отчетов"_s, u"Возврат"_s});
        return std::nullopt;
    }
    // One setting cuts the administrator on both sides; were they cut differently, no code would
    // meet its own.
    const bool keeps_administrator = option_of(read_if_present(folder, u"templ27"), scheme_col::voc_adm);
    const QString title = act_title(context, u"организации: "_s + (whose ? whose->full_name.trimmed() : u"По всем"_s));

    ActFile file(folder, dialogs, ActKind::krista, context.ReportMonth(), context.year());
    if (const std::optional<Table> stored = file.block(org_id)) {
        const bool anew =
            dialogs.confirm({u"Акт сверки с Кристой за %1 месяц существует. Выполнить новый расчет?"_s.arg(
                                 context.ReportMonth(), 2, 10, QChar(u'0')),
                             u"Внимание!"_s, Answer::no});
        if (!anew) return Act{working_copy(*stored, is_whole_act_row), title, org_id};
    }

    // Without an organisation only the month restricts the reading, and the rows of every
    // organisation come in.
    Selection month{.month = context.ReportMonth()};
    if (whose) month.organisations = {{whose->id}};
    const Table expenses = read_if_present(folder, u"kras_127", month);
    Table sides = act_table_of();
    for (ConstRow row : expenses) {
        if (row[col::calc_mark] || (row[col::plan] == 0 && row[limit] == 0 && row[col::k_fact] == 0)) continue;
        const Organisation* of = organisations.find(row[col::org_id]);
        // Only the act of all organisations applies this test: it drops rows whose organisation is
        // unknown or outside the consolidation. An organisation chosen by the user is taken either
        // way.
        if (!whose && (!of || !of->in_consolidation())) continue;
        Row added = sides.append(row);
        added[col::ved] = administrator_part(row[col::ved], keeps_administrator);
        // The appended row may carry its own organisation's id; the act's id replaces it, 0 for
        // the act of all.
        added[col::org_id] = org_id;
    }
    // Codes repeat here when several organisations report them, or when shortening the
    // administrator has made them equal.
    sides = sides.sum_by(code_parts, {col::plan, limit, col::k_fact});
    if (sides.empty()) {
        if (!dialogs.confirm({u"Нет отчета ф.0503127. Расходы"_s, u"Продолжить?"_s, Answer::yes})) return std::nullopt;
    } else {
        // The sums are worked out before the row is appended, so the total does not count itself.
        // An empty report gets no total row, and the act then shows the workbook's amounts alone.
        sides.append({{col::cst, whole_act},
                      {col::org_id, org_id},
                      {col::plan, sides.sum(col::plan)},
                      {limit, sides.sum(limit)},
                      {col::k_fact, sides.sum(col::k_fact)}});
    }
    if (request.source != TreasurySource::krista) {
        dialogs.inform({u"Выберите источник отчета \"Криста\""_s, u"Возврат"_s});
        return std::nullopt;
    }
    const auto path = chosen_act_file(context, request, u"Выбор файла отчета из Кристы"_s,
                                      u"Книги Excel (*.xls *.xlsx *.XLS *.XLSX)"_s);
    if (!path) return std::nullopt;

    const Table read =
        imported_treasury_rows(
            maps, dialogs, {.path = *path, .output = u"q151"_s, .key = u"0503127_r"_s, .type = map_source::krista_127},
            false)
            .rows;
    const Table kosgu = read_if_present(folder, u"eco_cl").filter([](ConstRow row) { return !row[col::calc_mark]; });
    // Where the year's 0503127 codes its expenses without КОСГУ, the workbook's КОСГУ only tells its lines from its
    // subtotals, and its lines meet those of 0503127 by the other parts of the code.
    const bool reported_by_kosgu = sides.any([](ConstRow row) { return !row[col::eco_st].trimmed().isEmpty(); });
    // The total row above has no `eco_st`, so it cannot make the report look coded by it; an empty
    // report counts as not coded.
    Table workbook = act_table_of();
    for (ConstRow row : read) {
        const QString eco = row.value(col::eco_st).to_string().trimmed();
        // Only lines whose `eco_st` is in the unmarked entries of `eco_cl` are details. Letting
        // subtotals through would count their amounts again in the total below.
        if (eco.isEmpty() || !kosgu.any([&](ConstRow entry) { return entry[col::eco_st].trimmed() == eco; })) continue;
        const QString ved = row.value(col::ved).to_string().trimmed();
        // An empty administrator stays empty and is not passed to `administrator_part`.
        workbook.append({{col::ved, ved.isEmpty() ? ved : administrator_part(ved, keeps_administrator)},
                         {col::rasd, row.value(col::rasd).to_string().trimmed()},
                         {col::cst, row.value(col::cst).to_string().trimmed()},
                         {col::vid, row.value(col::vid).to_string().trimmed()},
                         {col::eco_st, reported_by_kosgu ? eco : QString()},
                         {sum_of[0], amount_of(row.value(col::plan))},
                         {sum_of[1], amount_of(row.value(limit))},
                         {sum_of[2], amount_of(row.value(col::k_fact))},
                         {col::org_id, org_id}});
    }
    // Added even when no line was taken; its zero amounts then drop out in the filter below.
    workbook.append({{col::cst, whole_act},
                     {col::org_id, org_id},
                     {sum_of[0], workbook.sum(sum_of[0])},
                     {sum_of[1], workbook.sum(sum_of[1])},
                     {sum_of[2], workbook.sum(sum_of[2])}});
    sides.append(workbook);

    Table rows = act_table_of();
    const std::array amounts{col::plan, limit, col::k_fact, sum_of[0], sum_of[1], sum_of[2]};
    // A line of either side with an amount takes part though the amounts of its code add up to nothing: a workbook
    // that books an amount and takes it back on the same code still shows the code.
    const Table taking_part = sides.filter([&](ConstRow row) {
        return std::ranges::any_of(amounts, [&](const AmountColumn& amount) { return row[amount] != 0; });
    });
    // Each code's two halves merge here. A plan of 500 in the report and 480 in the workbook gives
    // a deviation of 20; a code found only in the workbook with 480 gives -480. Lines of 100 and
    // -100 on one code leave a row of zeros.
    for (ConstRow row : taking_part.sum_by(code_parts, Columns(amounts.begin(), amounts.end()))) {
        Row out = rows.append(row);
        for (int at = 0; at < 3; ++at) out[otkl_of[at]] = row[reported[at]] - row[sum_of[at]];
        out[col::org_id] = org_id;
        out[col::calc_mark] = false;
    }
    // Must come before the return, which moves `rows` away.
    file.store(rows, org_id);
    return Act{working_copy(std::move(rows), is_whole_act_row), title, org_id};
}

}  // namespace zelmina
