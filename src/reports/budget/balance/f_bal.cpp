// The four balances. They differ only in their schemes, their prints and in who sums them.

#include <algorithm>

#include "app/row_terms.h"
#include "base/error.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/balance/balance.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/import_choices.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr FlagColumn voc_prn{u"voc_prn"};      // the working lines are printed too
constexpr FlagColumn vkl_gr345{u"vkl_gr345"};  // an import takes the opening balances from the earlier report

// Values of the scheme's `rasdel`. print_proc() makes its tables in this order, which must stay
// that of the sheets in describe().
constexpr int assets = 1, liabilities = 2;

// The order is relied on: import_old_layout() pairs these columns one by one with the old names.
const Columns amounts{c[3], c[4], c[5], c[6], c[7], c[8]};

// One amount column of the window. `error` is the digit that check() sets and that describe()
// turns into a red cell, so both take it from here. With `is_sum` the column is read-only, as
// itog_click() computes it.
struct BalanceColumn {
    AmountColumn field;
    QStringView caption;
    ErrorDigit error;
    bool is_sum = false;
};

constexpr BalanceColumn printed_columns[] = {
    {c[3], u"3.На начало года: бюджетная деятельность", {1}},
    {c[4], u"4.На начало года: средства во временном распоряжении", {3}},
    {c[5], u"5.Итого на начало года", {4}, true},
    {c[6], u"6.На конец отчетного периода: бюджетная деятельность", {5}},
    {c[7], u"7.На конец отчетного периода: средства во временном распоряжении", {7}},
    {c[8], u"8.Итого на конец отчетного периода", {8}, true},
};

// What sets one balance's print apart. `table` is compared with the form's `param_str`; without
// `by_sections` the balance is printed as a single sheet instead of one for assets and one for
// liabilities.
struct Print {
    QStringView table, templ_name, title;
    bool by_sections = true;
};

constexpr Print prints[] = {
    {u"k_120", u"f_120", u"БАЛАНС ИСПОЛНЕНИЯ БЮДЖЕТА"},
    {u"k_130", u"f_130",
     u"БАЛАНС главного распорядителя, распорядителя, получателя бюджетных средств, главного администратора, "
     u"администратора источников финансирования дефицита бюджета, главного администратора, администратора доходов "
     u"бюджета"},
    {u"k_230", u"f_230",
     u"РАЗДЕЛИТЕЛЬНЫЙ (ЛИКВИДАЦИОННЫЙ) БАЛАНС главного распорядителя, распорядителя, получателя бюджетных средств, "
     u"главного администратора, администратора источников финансирования дефицита бюджета, главного администратора, "
     u"администратора доходов бюджета"},
    {u"k_140", u"f_140", u"БАЛАНС ПО ПОСТУПЛЕНИЯМ И ВЫБЫТИЯМ БЮДЖЕТНЫХ СРЕДСТВ", false},
};

PrintSheet sheet(QStringView side) {
    return {.columns = {print_name(col::bal_name, side),
                        print_code(col::str_num, u"Код строки"),
                        {c[3], "На начало года|бюджетная деятельность"},
                        {c[4], "На начало года|средства во временном распоряжении"},
                        {c[5], "На начало года|итого"},
                        {c[6], "На конец отчетного периода|бюджетная деятельность"},
                        {c[7], "На конец отчетного периода|средства во временном распоряжении"},
                        {c[8], "На конец отчетного периода|итого"}}};
}

// A line that the official form lacks.
bool is_working_line(ConstRow line) {
    // The mark is looked for in the scheme's lines, which of_lines() and print_proc() pass here,
    // not in the saved rows.
    return line[col::chet].contains(u"**");
}

// An account that is closed at the end of each year, so that it has no opening balance.
bool is_closed_yearly(ConstRow line) {
    // One asterisk is enough, so a working line with its two counts as well, unless it names 40130
    // or 40230.
    const QString accounts = line[col::chet];
    return accounts.contains(u'*') && !accounts.contains(u"40130") && !accounts.contains(u"40230");
}

bool is_never_negative(ConstRow line) {
    const QString account = line[col::chet];
    return occurs(slice(account, 2, 3), u"201*206*208*302") ||
           occurs(slice(account, 2, 5), u"30402*30301*30403*30401") ||
           (line[col::str_num] >= 10 && line[col::str_num] <= 140);
}

// The scheme's mask has no positions for the two totals.
QString with_total_positions(const QString& maska) {
    // A mask has a position for each amount column, two for the opening and two for the closing.
    // The totals' positions go after each pair: "0102" becomes "019029", and "xxxx" just grows to
    // six.
    if (maska.startsWith(u"xxxx")) return "xxxxxx";
    return slice(maska, 1, 2) + u'9' + slice(maska, 3, 2) + u'9';
}

// Each failure adds its digit, so that an opening balance of funds in temporary disposal that is both negative and
// on an account closed yearly is marked twice. Budget activity's column is marked once for either.
void check(Table& lines) {
    for (const BalanceColumn& column : printed_columns) {
        const auto is_negative = [&](ConstRow line) { return line[column.field] < 0 && is_never_negative(line); };
        // For a closing column this is false on each line, so the second marking below changes
        // nothing there.
        const auto is_carried_over = [&](ConstRow line) {
            return contains(balance_columns.opening, column.field) && line[column.field] != 0 && is_closed_yearly(line);
        };
        if (column.field == c[3]) {
            mark_rows(lines, column.error, [&](ConstRow line) { return is_negative(line) || is_carried_over(line); });
        } else {
            mark_rows(lines, column.error, is_negative);
            mark_rows(lines, column.error, is_carried_over);
        }
    }
}

class f_bal : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    ExportTables export_fns(Table rows) override;
    Table import_old_layout(Table rows) const override;
    void import_preview(ImportPreview& preview, const ImportOptions&) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions&) override;

    const Print& print() const;
    // The rows whose lines of the scheme pass the test.
    Table of_lines(const Table& rows, const RowTest& test) const;
};

const ReportClass<f_bal> registered("f_bal");

// Finds the print by the form's table. describe() calls this, so a form set up with a table that
// is not among the four fails there with an error and not later at printing.
const Print& f_bal::print() const {
    const Print* found = std::ranges::find(prints, QStringView(form().param_str), &Print::table);
    if (found == std::end(prints)) throw Error("Таблица " + form().param_str + " не является балансом.");
    return *found;
}

// The number of sheets must agree with the number of tables from print_proc(): two by sections,
// otherwise one. Both ask the same `by_sections`.
FormDescription f_bal::describe() const {
    FormDescription form{
        .columns = {key_column(col::bal_name, u"1.Наименование показателя", 290).from_scheme(),
                    key_column(col::chet, u"Код счета", 160).from_scheme().not_exchanged(),
                    key_column(col::str_num, u"2.Код строки", 50).from_scheme()},
        .vkl_maska = amounts,
        .members = {.consolidator = consolidator_of_balance(*this)},
        .saving = {.del_save = holds_amounts(amounts)},
        // The red cells are suspicious, not wrong: the balance opens at its top all the same.
        .traits = {.opens_on_first_error = false},
        .prints = {{.templ_name = print().templ_name.toString(),
                    .title = print().title.toString(),
                    .sheets = print().by_sections ? std::vector{sheet(u"АКТИВ"), sheet(u"ПАССИВ")}
                                                  : std::vector{sheet(u"Наименование показателя")}}},
    };
    for (const BalanceColumn& column : printed_columns) {
        form.columns.push_back(
            amount_column(column.field, column.caption).red_if(column.error).tint_if(Tint::inactive, [](ConstRow row) {
                // The tint only shows that a line has a sign in `znak`; it does not lock the cell.
                // Control lines are left untinted.
                return !is_control_line(row) && !is_blank(row[col::znak]);
            }));
        form.columns.back().is_read_only = column.is_sum;
    }
    return form;
}

// Where the organisation sums nobody's balances, balances_of_members() gives no rows, only their
// structure. The rows it does give already carry the line codes of this scheme, even if the
// member's form numbers its lines otherwise.
Calculation f_bal::from_members() {
    return Calculation::of(lay_on_scheme(balances_of_members(*this), scheme(), org_id()));
}

void f_bal::new_templ() {
    // When make_way_for() declines, the present rows stay as they are.
    if (make_way_for(*this)) set_rows(opening_lines(*this, balance_columns));
}

// Brings the rows to their final state: laid on the scheme, totalled, checked and sorted. The
// order of the steps matters, because each one reads the amounts that the step before it left.
Table f_bal::itog_click(Table rows, const Totals&) {
    Table masked = scheme();
    for (Row line : masked) line[col::maska] = with_total_positions(line[col::maska]);

    Table lines = lay_on_scheme(rows, masked, org_id());
    total_within_masks(lines, amounts, {.amounts = amounts});
    // The two totals are set anew from their parts after the masks have been applied, so whatever
    // they held before is lost: 100 in c[3] and 20 in c[4] give 120 in c[5].
    for (Row line : lines) {
        line[c[5]] = line[c[3]] + line[c[4]];
        line[c[8]] = line[c[6]] + line[c[7]];
    }
    // Last of the calculations, as the totals c[5] and c[8] are checked too.
    check(lines);
    return lines.sorted_by({col::org_id, col::str_num});
}

// The test sees the scheme's line and not the row, so what a row itself holds in `chet` or
// `rasdel` has no say. A row whose code the scheme lacks is dropped.
Table f_bal::of_lines(const Table& rows, const RowTest& test) const {
    const Lookup lines(scheme().filter(test), {col::str_num});
    return rows.filter([&](ConstRow row) { return lines.contains({row[col::str_num]}); });
}

Printout f_bal::print_proc(const Table& shown) const {
    if (!print().by_sections) return {.tables = {with_printed_line_codes(org_id() ? rows() : shown)}};

    // A working line is left out only while it is empty: a figure of the window that the print lacked would leave
    // its total unexplained.
    const bool prints_all = option(voc_prn) || !scheme().has(voc_prn);
    // Looked up by line code alone: where several organisations are shown, a figure of one keeps
    // the working line for all of them.
    const Lookup with_figures(shown.filter([](ConstRow row) { return has_amounts(row, amounts); }), {col::str_num});
    Printout printout;
    for (const int section : {assets, liabilities}) {
        Table lines = of_lines(shown, [&](ConstRow line) {
            return line[col::rasdel] == section &&
                   (prints_all || !is_working_line(line) || with_figures.contains({line[col::str_num]}));
        });
        for (Row line : lines) {
            // "I." is also found in "II.", "III." and "VI.", but not in "IV.", which is why that
            // one is tested apart.
            const bool is_heading = line[col::bal_name].contains(u"I.") || line[col::bal_name].contains(u"IV.");
            // Has to come before with_printed_line_codes(), which makes the printed code from this
            // number.
            if (is_heading) line[col::str_num] = 0;
        }
        printout.tables.push_back(with_printed_line_codes(lines));
    }
    return printout;
}

// Rows are judged by the account that the scheme gives their line, so rows with a code unknown to
// the scheme leave the export together with the working lines.
KeysystemsSteps f_bal::keysystems_steps() {
    return {{"no working lines", {}, [this](Table rows, KeysystemsExport&) {
                 return of_lines(rows, std::not_fn(is_working_line));
             }}};
}

ExportTables f_bal::export_fns(Table rows) {
    // The control line is dropped first, so that neither the naming nor the tax tables see it.
    rows.erase_if(equals(col::str_num, control_line_999));
    return tax_tables(*this, with_scheme_names(*this, rows), [](const Table& taken) {
        // The two lists match by position: c[3] with c[6], c[4] with c[7], c[5] with c[8].
        return split_by_period(taken, balance_columns.opening, balance_columns.closing);
    });
}

Table f_bal::import_old_layout(Table rows) const {
    Columns older;
    // In the order of `amounts`: "b_bud" goes to c[3], "b_vrem" to c[4], and so on up to "e_total"
    // for c[8].
    for (const auto* name : {u"b_bud", u"b_vrem", u"b_total", u"e_bud", u"e_vrem", u"e_total"}) {
        older.emplace_back(name);
    }
    return with_copied_amounts(std::move(rows), older, amounts);
}

void f_bal::import_preview(ImportPreview& preview, const ImportOptions&) {
    // The caption names the source of the balances: for a report of 2024 without `voc_ost` it
    // speaks of 2023. import_rows() reads the answer from the column `vkl_gr345`.
    offer_choice(preview, vkl_gr345,
                 option(voc_ost) ? "Ост. из кв. отчета" : u"Ост. из отчета за %1г."_s.arg(context().year() - 1));
}

Table f_bal::import_rows(Table imported, const ImportOptions&) {
    // The first row answers for the whole import. Without the choice the rows are returned
    // untouched, not even totalled here.
    if (!imported.first(vkl_gr345).value_or(false)) return imported;
    // Emptied first, so that if new_templ() sets no rows, none of the old ones get into the merge.
    set_rows({});
    new_templ();

    // A report that was moved here brings only its opening balances too.
    Table merged = rows();
    // Each side gives up the half that the other supplies. Otherwise both rows of a line would
    // bring amounts for the same column.
    for (Row row : merged) clear_amounts(row, balance_columns.closing);
    for (ConstRow row : own_form(imported)) clear_amounts(merged.append(row), balance_columns.opening);
    // Until here a line may have two rows, one for each half; laying them on the scheme brings
    // them together, and the totals cleared above are computed again.
    return itog_click(merged, {});
}

}  // namespace
}  // namespace zelmina
