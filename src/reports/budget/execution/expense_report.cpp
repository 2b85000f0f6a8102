#include "reports/budget/execution/expense_report.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/expense_subtotals.h"
#include "calc/totals/list_totals.h"
#include "table/amounts.h"
#include "table/lookup.h"
#include "calc/columns.h"
#include "app/row_terms.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

const Columns row_order = Columns{col::org_id, col::month_n} + expense_code_parts;

// Subtotals that lack some parts of the code are made anew at every load.
bool has_whole_code_or_none(ConstRow row) {
    const auto empty = std::ranges::count_if(row.key(expense_code_parts), &Value::is_empty);
    return empty == 0 || empty == std::ssize(expense_code_parts);
}

}  // namespace

void name_by_kind(Table& rows, const Table& kinds) {
    const Lookup by_code(kinds, trimmed(col::vid));
    for (Row row : rows) {
        const auto kind = by_code.find({row[col::vid].trimmed()});
        if (kind && row[col::eco_st].isEmpty()) row[col::eco_name] = (*kind)[col::v_name];
    }
}

int printed_expense_line(ConstRow row) {
    return QString::number(row[col::str_num]).left(3).toInt();
}

bool has_short_article(ConstRow row) {
    return is_detail(row) && row[col::cst].trimmed().size() < kolscst;
}

FormDescription ExpenseReport::expense_form(const ReportColumns& amounts, const RowTest& wrong_pair) const {
    ReportColumns columns{
        key_column(col::eco_name, u"1.Наименование показателя", 254),
        key_column(col::schem_str, u"2.Код строки", 30),
        key_column(col::ved, u"3.ГРБС", 30).picker(),
        key_column(col::rasd, u"Р,Пр", 30).picker().red_if(wrong_pair),
        key_column(col::cst, u"ЦСР", 72).picker().red_if(has_short_article),
        key_column(col::vid, u"ВР", 60).picker().red_if(wrong_pair),
    };
    columns.insert(columns.end(), amounts.begin(), amounts.end());
    columns.push_back(hidden_column(col::eco_st));
    return {
        .columns = columns,
        .working_fields = {text_field(col::schem_str, 10)},
        .uni_key = expense_code_parts,
        .candkey = row_order,
        .dynamic999 = false,
        .saving = {.kont_save = has_short_article,
                   .refusal = {"Длина целевой статьи не соответствует 10 знакам", "Запись не может быть осуществлена"},
                   .soer = "(Нет кода)",
                   .del_save = has_whole_code_or_none},
        .traits = {.expense_levels = true}};
}

int ExpenseReport::total_line() const {
    return section_lines().first(col::str_num).value_or(vvsras);
}

void ExpenseReport::open_voc(const std::optional<CodeCell>& cell) {
    const Table codes = folder().read(u"ras_cl").distinct(expense_code_parts).sorted_by(expense_code_parts);
    const auto as_code_row = [this](Row row) {
        row[col::str_num] = total_line() + 1;
        row[col::eco_st] = "";
    };
    pick_codes({.request = {.form_voc = "FVoc_Ras_cl",
                            .rows = codes.select(expense_code_parts + Columns{col::calc_mark, col::eco_name})},
                .prepare = as_code_row},
               cell);
}

Table ExpenseReport::expense_kinds() {
    Table kinds = folder().read(u"vid_ras");
    if (!kinds.any(is_total)) tell({"Выполните обновление классификатора видов расxодов"});
    return kinds;
}

Table ExpenseReport::code_rows(const Table& rows, const Table& kinds) {
    const Lookup total_kinds(kinds.filter(is_total), trimmed(col::vid));
    const auto is_usable = [&](ConstRow row) {
        return !row[col::ved].isEmpty() && !total_kinds.contains({row[col::vid].trimmed()});
    };
    const Table entered =
        rows.filter([&](ConstRow row) { return is_detail(row) && row[col::str_num] != total_line(); });
    tell_dropped(entered.filter(std::not_fn(is_usable)));
    return entered.filter(is_usable);
}

Table ExpenseReport::paid_transfers() const {
    return cash_settlements().filter([](ConstRow row) { return slice(row[korrch], 2, 8) == u"30405251"; });
}

void ExpenseReport::add_settlement_control(Table& details, const Table& transfers) const {
    details.fill(col::gsum1, 0);
    for (ConstRow transfer : transfers) {
        const Row control =
            details.append({{col::str_num, total_line() + 1}, {col::gsum1, transfer[debit] - transfer[credit]}});
        control.assign(transfer, {col::org_id, col::month_n});
        set_expense_code(control, transfer[col::kod]);
    }
}

bool ExpenseReport::keep_chosen_levels(Table& details, const Totals& totals) {
    if (totals.entry() || totals.mode == Totals::Mode::by_month) return true;
    const ExpenseLevels& on = totals.options.levels;
    const bool articles = on.chc0, sections = on.chr0 || on.chp0, kinds = on.ch01 || on.ch02 || on.ch0;
    if (!articles) details.fill(col::cst, "");
    if (!sections) details.fill(col::rasd, "");
    if (!kinds) details.fill(col::vid, "");
    if (!sections && !(kinds && articles)) details.fill(col::ved, "");
    return articles && sections && kinds;
}

Table ExpenseReport::with_total_line(const Table& details, const Table& kinds, const Totals& totals) const {
    Table merged = details.sum_by(row_order);
    name_by_kind(merged, kinds);

    Table lines = subtotals(merged, {});
    if (lines.empty() && totals.entry()) lines.append({{col::org_id, org_id()}, {col::month_n, month()}});
    for (Row total : lines) {
        total[col::calc_mark] = true;
        total[col::str_num] = total_line();
        total[col::eco_name] = section_lines().first(col::k_name, equals(col::str_num, total_line())).value_or("");
        if (!section_lines().empty()) total.assign(section_lines().front(), {col::maska});
    }
    lines.append(merged);
    return lines.sorted_by(row_order);
}

Table ExpenseReport::with_subtotals(Table lines, const Totals& totals, Hierarchy hierarchy) {
    // The total of expenses must not keep the amounts of rows that the classifiers turn away.
    const Columns amounts = amount_columns(lines);
    lines.update(is_total, [&](Row total) { clear_amounts(total, amounts); });
    const auto build = hierarchy == Hierarchy::by_section ? itog_click2_16 : itog_clickcst;
    const ExpenseSubtotals result =
        build(folder(), lines, {totals.options.levels, /*consolidation=*/!totals.entry(), totals.options.ks_check});
    tell_dropped(result.dropped);
    // Some choices of levels make one line twice, and a cross table adds up the rows of a code.
    return totals.cross() ? result.rows.distinct(row_order + amounts) : result.rows;
}

void ExpenseReport::set_printed_codes(Table& lines) {
    lines.update([](ConstRow row) { return row[col::str_num] != 0 && row[col::rasd].isEmpty(); },
                 [](Row row) { row[col::schem_str] = QString::number(printed_expense_line(row)); });
}

bool ExpenseReport::check_sections_and_kinds(Table& lines, bool has_whole_codes) {
    if (!folder().has(u"pril6")) {
        tell({"Выполните в Сервисе Корректировку структуры БД", "Внимание!"});
        return false;
    }
    const Table pairs = folder().read(u"pril6");
    if (pairs.empty()) {
        tell(
            {"В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и видов расходов\"",
             "Внимание!"});
        return false;
    }
    if (!has_whole_codes) return true;

    const KeyOf section = trimmed(col::rasd);
    const KeyOf section_and_kind = [](ConstRow row) { return row[col::rasd].trimmed() + row[col::vid].trimmed(); };
    const Lookup admitted(pairs.filter(is_detail), section_and_kind);
    const Lookup restricted(admitted.table(), section);
    const auto admits_any_kind = [&](ConstRow row) {
        return is_detail(row) && row[col::rasd].trimmed() != u"0000" && !restricted.contains(section(row));
    };
    const Lookup exempt(folder().read(u"rasdel", {.where = admits_any_kind}), section);
    mark_rows(lines, kind_not_of_section, [&](ConstRow row) {
        return is_detail(row) && !exempt.contains(section(row)) && !admitted.contains(section_and_kind(row));
    });
    return true;
}

void ExpenseReport::focus_on_short_article(const Table& lines) {
    if (const auto first = lines.find(has_short_article)) focus(first->index());
}

void ExpenseReport::focus_on_first_fault(const Table& lines) {
    if (const auto first = lines.find([](ConstRow row) { return has_short_article(row) || row[col::id] != 0; })) {
        focus(first->index());
    }
}

Table ExpenseReport::printed(const Table& shown) const {
    return printed_expenses(folder(), shown, option(voc_itog));
}

Table printed_expenses(const YearFolder& folder, const Table& shown, bool has_subtotals) {
    Table rows = shown;
    rows.alter_column(col::eco_name, memo_field(col::eco_name));
    rows.add_column(text_field(col::kod, 27));
    for (Row row : rows) {
        row[col::kod] = padded(row[col::ved], 4) + padded(row[col::rasd], 5) + padded(row[col::cst], 11) +
                        padded(row[col::vid], 4) + padded(row[col::eco_st], has_subtotals ? 3 : 0);
    }
    if (!has_subtotals) return rows;

    // Each classifier names the rows that end with its part of the code.
    const std::tuple<const char16_t*, TextColumn, Columns> classifiers[] = {
        {u"ved_cl", col::ved, {col::ved_name}},
        {u"rasdel", col::rasd, {col::r_name}},
        {u"statya", col::cst, {col::st_name, col::st_name1, ColumnName(u"st_name2")}},
        {u"vid_ras", col::vid, {col::v_name, ColumnName(u"v_name1")}},
    };
    Columns later_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    for (const auto& [table, part, names] : classifiers) {
        later_parts.erase(later_parts.begin());
        const Lookup entries(folder.read(table), trimmed(part));
        for (Row row : rows) {
            if (row[part].isEmpty() || !std::ranges::all_of(row.key(later_parts), &Value::is_empty)) continue;
            if (const auto entry = entries.find({row[part].trimmed()})) row[col::eco_name] = long_name(*entry, names);
        }
    }
    return rows;
}

Table ExpenseReport::for_keysystems(Table rows, const KeysystemsFlags& flags) const {
    const QString administrator = flags.administrator(context().kppp());
    if (!administrator.isEmpty()) rows.fill(col::ved, administrator);
    rows.erase_if([](ConstRow row) { return is_total(row) && !row[col::vid].isEmpty(); });

    if (flags.vvv_itog == true) {
        const Columns line = rows.has(col::schem_str) ? Columns{col::schem_str} : Columns{};
        rows = with_kind_totals(rows).sorted_by(line + expense_code_parts + Columns{col::eco_st});
    }
    set_keysystems_lines(rows, administrator.isEmpty() ? "000" : administrator);
    rows.update([](ConstRow row) { return is_total(row) && one_of(row[col::rasd], u"9600", u"7900"); },
                [](Row row) { row[col::eco_st] = "000"; });
    return rows;
}

Table ExpenseReport::with_kind_totals(Table rows) const {
    const Table details = rows.filter(is_detail);
    const auto kind_totals = [&](int digits, const RowTest& over) {
        const KeptPart kind = prefix(col::vid, digits, QString(3 - digits, u'0'));
        return subtotals(details, {{col::ved, col::rasd, col::cst, kind}, over, details.columns()});
    };
    Table levels = kind_totals(1, {});
    levels.append(kind_totals(2, [](ConstRow row) { return slice(row[col::vid], 3, 1) != u"0"; }));
    name_by_kind(levels, folder().read(u"vid_ras"));
    Table articles = subtotals(details, {{col::ved, col::rasd, col::cst}, {}, details.columns()});
    articles.fill(col::vid, "000");
    rows.append(levels);
    rows.append(articles);
    return rows;
}

void ExpenseReport::set_keysystems_lines(Table& rows, const QString& administrator) {
    for (Row row : rows) {
        row[col::str_num] = printed_expense_line(row);
        if (is_detail(row) || !row[col::rasd].isEmpty() || !one_of(int(row[col::str_num]), 200, 450)) continue;
        const QString section = row[col::str_num] == 200 ? "9600" : "7900";
        set_expense_code(row, padded(administrator, 3) + section + QString(13, u'0'));
    }
}

}  // namespace zelmina
