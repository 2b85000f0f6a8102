/*
 * Describes the form of an expense section and turns its detail rows into printed lines. Entered
 * rows are sifted by code_rows(), control amounts are appended, levels that were not chosen are
 * levelled out, and with_total_line() merges what now has the same key and adds the total line.
 * with_subtotals() then builds the other levels on that result. The code parts, with the
 * organisation and month, are the key throughout, so a step that changes a part must come before
 * the merge.
 */
#include "reports/budget/execution/expense_report.h"

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/totals/expense_subtotals.h"
#include "calc/totals/list_totals.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

// Serves as the merge key, the sort order and the candidate key of the form, so a change here
// touches all three.
const Columns row_order = Columns{col::org_id, col::month_n} + expense_code_parts;

// Subtotals that lack some parts of the code are made anew at every load.
bool has_whole_code_or_none(ConstRow row) {
    // A code row has every part and a total line has none; whatever lies between is a subtotal of
    // some level.
    const auto empty = std::ranges::count_if(row.key(expense_code_parts), &Value::is_empty);
    return empty == 0 || empty == std::ssize(expense_code_parts);
}

}  // namespace

void name_by_kind(Table& rows, const Table& kinds) {
    const Lookup by_code(kinds, trimmed(col::vid));
    for (Row row : rows) {
        const auto kind = by_code.find({row[col::vid].trimmed()});
        // Rows with a KOSGU code keep the name they have, and so do rows whose kind is not in the
        // table.
        if (kind && row[col::eco_st].isEmpty()) row[col::eco_name] = (*kind)[col::v_name];
    }
}

int printed_expense_line(ConstRow row) {
    // Keeps the first three digits: 2000000 prints as 200, and so does 2000001. It undoes the
    // zeros that ExpenseImport::number_lines() adds on the right.
    return QString::number(row[col::str_num]).left(3).toInt();
}

bool has_short_article(ConstRow row) {
    // Total lines are exempt, as their article may rightly be missing.
    return is_detail(row) && row[col::cst].trimmed().size() < kolscst;
}

// The caller brings its amount columns and the test for a wrong pair of section and kind; the
// latter reddens both cells, since either may be the one at fault.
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
    // The first line of the section is its total. Code rows are numbered one above it, and
    // code_rows() tells the two apart by this number.
    return section_lines().first(col::str_num).value_or(vvsras);
}

void ExpenseReport::open_voc(const std::optional<CodeCell>& cell) {
    // `ras_cl` may hold several rows with the same parts, so the list offers each whole code once.
    const Table codes = folder().read(u"ras_cl").distinct(expense_code_parts).sorted_by(expense_code_parts);
    const auto as_code_row = [this](Row row) {
        row[col::str_num] = total_line() + 1;
        row[col::eco_st] = "";
    };
    const auto offer = [=](std::optional<ConstRow>, bool) {
        return std::optional(
            PickOffer{.request = {.form_voc = "FVoc_Ras_cl",
                                  .rows = codes.select(expense_code_parts + Columns{col::calc_mark, col::eco_name})},
                      .take = [=](Row row, ConstRow chosen) {
                          row.assign(chosen);
                          as_code_row(row);
                      }});
    };
    pick_codes(own_dictionary(offer), cell ? std::optional(cell->row) : current_row(), cell.has_value());
}

Table ExpenseReport::expense_kinds() {
    Table kinds = folder().read(u"vid_ras");
    // A classifier without a single total kind is taken for one that needs updating. The table is
    // returned all the same, and code_rows() then has no total kinds to turn away.
    if (!kinds.any(is_total)) tell({"Выполните обновление классификатора видов расxодов"});
    return kinds;
}

Table ExpenseReport::code_rows(const Table& rows, const Table& kinds) {
    const Lookup total_kinds(kinds.filter(is_total), trimmed(col::vid));
    const auto is_usable = [&](ConstRow row) {
        return !row[col::ved].isEmpty() && !total_kinds.contains({row[col::vid].trimmed()});
    };
    // Detail rows that stand on the total line are left out without a message; the user hears only
    // of code rows that have no administrator or name a total kind.
    const Table entered =
        rows.filter([&](ConstRow row) { return is_detail(row) && row[col::str_num] != total_line(); });
    tell_dropped(entered.filter(std::not_fn(is_usable)));
    return entered.filter(is_usable);
}

Table ExpenseReport::paid_transfers() const {
    return cash_settlements().filter([](ConstRow row) { return slice(row[korrch], 2, 8) == u"30405251"; });
}

void ExpenseReport::add_settlement_control(Table& details, const Table& transfers) const {
    // Zeroed first, so that the control amounts come from these transfers alone.
    details.fill(col::gsum1, 0);
    for (ConstRow transfer : transfers) {
        // Each transfer gets a row of its own: a debit of 500 and a credit of 120 give a control
        // of 380. The merge in with_total_line() later joins it to the form's row of the same
        // code.
        const Row control =
            details.append({{col::str_num, total_line() + 1}, {col::gsum1, transfer[debit] - transfer[credit]}});
        // Both are part of `row_order`; without them the control row would not merge with the row
        // it checks.
        control.assign(transfer, {col::org_id, col::month_n});
        set_expense_code(control, transfer[col::kod]);
    }
}

// Gives all rows one value in the parts that were not chosen, so that rows differing only there
// become one in the merge. The result is true when the codes keep all their parts.
bool ExpenseReport::keep_chosen_levels(Table& details, const Totals& totals) {
    if (totals.entry() || totals.mode == Totals::Mode::by_month) return true;
    const ExpenseLevels& on = totals.options.levels;
    const bool articles = on.chc0, sections = on.chr0 || on.chp0, kinds = on.ch01 || on.ch02 || on.ch0;
    if (!articles) details.fill(col::cst, "");
    if (!sections) details.fill(col::rasd, "");
    if (!kinds) details.fill(col::vid, "");
    // The administrator stays with the sections, or with kinds and articles together. With
    // articles alone, `rasd`, `vid` and `ved` all go and the result is false.
    if (!sections && !(kinds && articles)) details.fill(col::ved, "");
    return articles && sections && kinds;
}

Table ExpenseReport::with_total_line(const Table& details, const Table& kinds, const Totals& totals) const {
    Table merged = details.sum_by(row_order);
    // The names come after the merge, because `eco_name` is not part of its key.
    name_by_kind(merged, kinds);

    Table lines = subtotals(merged, {});
    // Without details there is nothing to total, but entry still needs a total line, so an empty
    // one is made for this organisation and month.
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
    // Only the amounts are cleared; the total lines themselves stay for the builder, along with
    // their numbers and names.
    lines.update(is_total, [&](Row total) { clear_amounts(total, amounts); });
    const auto build = hierarchy == Hierarchy::by_section ? itog_click2_16 : itog_clickcst;
    // Rows turned away by the builder are reported below. The choice of builder decides whether
    // the subtotals follow sections or articles, while the levels come from the same options in
    // both cases.
    const ExpenseSubtotals result =
        build(folder(), lines, {totals.options.levels, /*consolidation=*/!totals.entry(), totals.options.ks_check});
    tell_dropped(result.dropped);
    // Some choices of levels make one line twice, and a cross table adds up the rows of a code.
    return totals.cross() ? result.rows.distinct(row_order + amounts) : result.rows;
}

Table ExpenseReport::as_loaded(Table rows) const {
    set_printed_codes(rows);
    return rows;
}

void ExpenseReport::set_printed_codes(Table& lines) {
    // Rows with a section are code rows or their subtotals and get no printed code; neither does a
    // row numbered 0.
    lines.update([](ConstRow row) { return row[col::str_num] != 0 && row[col::rasd].isEmpty(); },
                 [](Row row) { row[col::schem_str] = QString::number(printed_expense_line(row)); });
}

// False means that the check could not be made, not that it found faults: those are marked on the
// lines, and the result is then still true.
bool ExpenseReport::check_sections_and_kinds(Table& lines, bool has_whole_codes) {
    if (const auto lack = lack_of_section_kinds(folder())) {
        tell(*lack);
        return false;
    }
    // Where levels have been levelled out, a line no longer holds a real pair of section and kind,
    // so there is nothing to compare.
    if (!has_whole_codes) return true;

    // Only the detail entries of `pril6` admit a pair; a total entry there does not.
    const SectionKinds pairs(folder(), folder().read(u"pril6").filter(is_detail));
    mark_rows(lines, kind_not_of_section, [&](ConstRow row) {
        return is_detail(row) && !pairs.admits(row[col::rasd].trimmed(), row[col::vid].trimmed());
    });
    return true;
}

void ExpenseReport::focus_on_short_article(const Table& lines) {
    if (const auto first = lines.find(has_short_article)) focus(first->index());
}

void ExpenseReport::focus_on_first_fault(const Table& lines) {
    // Stops at whichever fault stands first in the table, a short article or a nonzero `id`. Total
    // lines are passed over, and with no fault the focus stays where it was.
    if (const auto first =
            lines.find([](ConstRow row) { return is_detail(row) && (has_short_article(row) || row[col::id] != 0); })) {
        focus(first->index());
    }
}

}  // namespace zelmina
