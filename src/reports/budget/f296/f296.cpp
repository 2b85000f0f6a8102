// 0503296, the execution of court decisions on the budget's monetary obligations: part 1 by the lines of its scheme,
// part 2 the writs that are not executed, by KOSGU code. Both are typed in; the consolidating organisation adds up
// the others' forms of the report month.

#include "reports/budget/f296/f296.h"

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f296 {
namespace {

using col::c;

// Part 1.
// The revaluation is entered on the lines and on the totals alike: no total adds it up.
const Columns added_up{c[3], c[4], c[5], c[6], unexecuted_at_end};

// Part 2.
constexpr TextColumn kosgu{u"st"};
constexpr AmountColumn writs = c[2], writ_sum = c[3];
constexpr int total_line = 888;
constexpr ErrorDigit differs_from_part_1{4};

bool is_negative(const AmountColumn& amount, ConstRow row) {
    return row[amount] < 0;
}

ReportColumn unexecuted(const AmountColumn& field, QStringView caption) {
    return amount_column(field, caption).red_if([field](ConstRow row) { return is_negative(field, row); });
}

bool holds_writs(ConstRow row) {
    return row[writs] != 0 || row[writ_sum] != 0;
}

const ReportClass<f_2961> part_1("f_2961");
const ReportClass<f_2962> part_2("f_2962");

}  // namespace

FormDescription f_2961::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование", 254),
                key_column(col::str_num, u"2.Код строки", 60),
                unexecuted(c[3], u"3.Не исполнено ден. обязательств на начало года"),
                unexecuted(c[4], u"4.Принято ден. обязательств с начала года"),
                unexecuted(c[5], u"5.Принято решение об уменьшении ден. обязательств"),
                unexecuted(c[6], u"6.Исполнено ден. обязательств"),
                // No total adds the revaluation up, so the total line takes the figure typed on it.
                amount_column(revaluation, u"7.Переоценка ден. обязательств")
                    .typed_on_totals()
                    .yellow_if([](ConstRow row) { return row[revaluation] != 0 && row[col::str_num] < 20; }),
                unexecuted(unexecuted_at_end, u"8.Не исполнено ден. обязательств на конец отчетного периода"),
            },
        .members = {.consolidator = Consolidator::either, .report_month_only = true, .sum_by = {col::str_num}},
        .prints = {{.templ_name = "f_2961",
                    .title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ СУДЕБНЫХ РЕШЕНИЙ ПО ДЕНЕЖНЫМ ОБЯЗАТЕЛЬСТВАМ БЮДЖЕТА",
                    .sheets = {{.heading = "1. Сведения об исполнении судебных решений",
                                .columns = {print_name(col::k_name, u"Наименование показателя"),
                                            print_code(col::str_num, u"Код строки"),
                                            print_amount(c[3], u"Не исполнено на начало года"),
                                            print_amount(c[4], u"Принято с начала года"),
                                            print_amount(c[5], u"Принято решение об уменьшении"),
                                            print_amount(c[6], u"Исполнено"), print_amount(revaluation, u"Переоценка"),
                                            print_amount(unexecuted_at_end,
                                                         u"Не исполнено на конец отчетного периода")}}}}},
    };
}

Table f_2961::itog_click(Table rows, const Totals&) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    // A sign with ">" keeps the greater amount on any line; only a computed line takes the sum.
    total_by_links(lines, {.passes = 2, .amounts = added_up, .takes = by_sign_of_total});
    lines.fill(col::month_n, month());
    return lines;
}

// Part 2.

FormDescription f_2962::describe() const {
    return {
        .columns =
            {
                key_column(kosgu, u"1.Код по КОСГУ", 170).picker(),
                amount_column(writs, u"2.Количество всего").mask(u"99999999").red_if([](ConstRow row) {
                    return (row[writs] == 0 && row[writ_sum] != 0) || row[writs] < 0;
                }),
                amount_column(writ_sum, u"3.Сумма всего").red_if([](ConstRow row) {
                    return differs_from_part_1(row) || (row[writs] != 0 && row[writ_sum] == 0) || row[writ_sum] < 0;
                }),
            },
        .uni_key = {kosgu},
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rows = [](ConstRow row) { return is_detail(row) && holds_writs(row); }},
        // The total that disagrees with part 1 is only shown: the report is saved, and a batch lists it apart.
        .saving = {.del_save_kont = std::not_fn(holds_writs),
                   .kont_save = differs_from_part_1,
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .only_warns = true},
        .prints = {{.templ_name = "f_2962",
                    .title = "СПРАВОЧНАЯ ТАБЛИЦА ПО НЕИСПОЛНЕННЫМ ИСПОЛНИТЕЛЬНЫМ ДОКУМЕНТАМ",
                    .sheets = {{.heading = "2. Сведения о неисполненных исполнительных документах",
                                .columns = {print_code(kosgu, u"Код по КОСГУ"), print_code(writs, u"Количество"),
                                            print_amount(writ_sum, u"Сумма")}}}}},
    };
}

Table f_2962::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.filter(is_detail).sum_by({col::org_id, col::month_n, kosgu}, {writs, writ_sum});
    lines.fill(col::calc_mark, false);
    const Table filled = lines.filter(holds_writs);
    for (const Table& own : filled.group_by({col::org_id, col::month_n})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {kosgu, QString("Всего")},
                      {col::str_num, total_line},
                      {writs, own.sum(writs)},
                      {writ_sum, own.sum(writ_sum)},
                      {col::calc_mark, true}});
    }
    if (totals.entry()) {
        const Table part_1_lines =
            folder().read(part_1_table(), {.organisations = {{org_id()}}, .month = month(), .where = is_total});
        const Decimal unexecuted = part_1_lines.sum(unexecuted_at_end);
        mark_rows(lines, differs_from_part_1,
                  [&](ConstRow line) { return is_total(line) && line[writ_sum] != unexecuted; });
    }
    return lines;
}

// A row for a code still to be chosen.
void f_2962::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    const Row row = lines.insert(current ? *current + 1 : lines.size());
    row[col::org_id] = org_id();
    row[col::month_n] = month();
    row[col::str_num] = 1;
    set_rows(lines);
    focus(row.index());
}

// A row of another program has only its code.
Table f_2962::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        if (row[col::str_num] == 0) row[col::str_num] = row[kosgu].trimmed().toInt();
    }
    return rows;
}

}  // namespace zelmina::f296
