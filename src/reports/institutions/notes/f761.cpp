// 0503761, the institution's separate subdivisions: a row for each subdivision with its staff at the start and at the
// end of the year, planned and actual, and the reasons for the changes; a total "Всего" comes last. It is typed in,
// carried over from last December, or the sum of the others' subdivisions by code for the consolidating organisation.

#include "app/row_terms.h"
#include "calc/other_reports.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn planned_at_start = c[3], actual_at_start = c[4], planned_at_end = c[5], actual_at_end = c[6];
constexpr TextColumn reasons{u"c7"};
const Columns staff{planned_at_start, actual_at_start, planned_at_end, actual_at_end};

constexpr int subdivision_line = 1, total_line = 2;
constexpr QStringView headcount = u"99999999";  // people, without kopecks

Decimal staff_of(ConstRow row) {
    return row[planned_at_start] + row[actual_at_start] + row[planned_at_end] + row[actual_at_end];
}

bool is_unnamed(ConstRow row) {
    return !is_total(row) && (is_blank(row[col::kod]) || is_blank(row[col::k_name]));
}

class b_761 : public creport {
public:
    using creport::creport;

    // The figures count people, in persons of ОКЕИ 792, whatever units the amounts of other forms are printed in.
    Printout print_proc(const Table& shown) const override {
        return {.tables = {shown}, .texts = {{25, "человек"}, {okei_text, "792"}}};
    }
    PrintUnits print_units(const PrintUnits&) const override { return {}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;
    // A new row is the organisation's, on the current row's line; none is added beside the total.
    void newstr(std::optional<std::size_t> current, const Columns& copied) override {
        if (current && is_total(rows()[*current])) return;
        creport::newstr(current, copied + Columns{col::org_id});
    }

    Table carried_over();
};

const ReportClass<b_761> registered("b_761");

FormDescription b_761::describe() const {
    const RowTest unnamed_with_staff = [](ConstRow row) { return is_unnamed(row) && staff_of(row) != 0; };
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование подразделения", 150).editable().red_if([=](ConstRow row) {
                    return unnamed_with_staff(row) && is_blank(row[col::k_name]);
                }),
                key_column(col::kod, u"2.Код подразделения", 80).editable().red_if([=](ConstRow row) {
                    return unnamed_with_staff(row) && is_blank(row[col::kod]);
                }),
                amount_column(planned_at_start, u"3.Числ.работников на начало года по плану").mask(headcount).counted(),
                amount_column(actual_at_start, u"4.Числ.работников на начало года фактически")
                    .mask(headcount)
                    .counted(),
                amount_column(planned_at_end, u"5.Числ.работников на конец года по плану").mask(headcount).counted(),
                amount_column(actual_at_end, u"6.Числ.работников на конец года фактически").mask(headcount).counted(),
                plain_column(reasons, u"7.Причины изменений", 250).role(ReportColumn::Role::key),
            },
        .uni_key = {col::kod, col::k_name},
        .candkey = {col::org_id, col::str_num, col::k_name, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true},
        .saving = {.del_save_kont = [](ConstRow row) { return is_unnamed(row) && staff_of(row) == 0; },
                   .kont_save = unnamed_with_staff,
                   .refusal = {"Не заполнены графы 1 или 2", "Запись не может быть осуществлена"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .saves_in_batch = true,
                   .del_save =
                       [](ConstRow row) {
                           return !is_blank(row[col::k_name]) || !is_blank(row[col::kod]) || staff_of(row) != 0;
                       }},
        .prints = {{.templ_name = "f_761",
                    .title = "СВЕДЕНИЯ О КОЛИЧЕСТВЕ ОБОСОБЛЕННЫХ ПОДРАЗДЕЛЕНИЙ",
                    .okud = "0503761",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование подразделения", 40),
                                            print_code(col::kod, u"Код подразделения"),
                                            print_code(planned_at_start, u"Численность на начало года|по плану"),
                                            print_code(actual_at_start, u"Численность на начало года|фактически"),
                                            print_code(planned_at_end, u"Численность на конец года|по плану"),
                                            print_code(actual_at_end, u"Численность на конец года|фактически"),
                                            print_name(reasons, u"Причины изменений", 44)}}}}},
    };
}

// Like subdivisions are one; the total stands last, whatever their names.
Table b_761::itog_click(Table rows, const Totals&) {
    claim_unowned(rows);
    rows.fill(col::month_n, month());
    Table lines = rows.filter(is_detail).sum_by({col::org_id, col::month_n, col::k_name, col::kod}, staff);
    lines.fill(col::str_num, subdivision_line);
    lines.append(subtotals(lines, {.label = [](Row total) {
                               total[col::k_name] = u"Всего"_s;
                               total[col::str_num] = total_line;
                           }}));
    return lines.sorted_by({col::org_id, col::str_num, col::k_name, col::kod});
}

// The subdivisions of the same code are one, whatever their names. The members' totals, which have no code, come as
// a total and leave at the totals. Members that report nothing leave the sum empty, not as it was made before.
Calculation b_761::from_members() {
    Table lines = members_rows().sum_by({col::kod}, staff);
    lines.fill(reasons, QString());
    return Calculation::of(lines);
}

// Last December's subdivisions with staff at its end, which this year begins with.
Table b_761::carried_over() {
    const std::optional<Table> december = last_year_rows(context(), form().param_str, organisation());
    if (!december) return {};
    Table rows = own_form(december->filter(
        [](ConstRow row) { return !is_total(row) && (row[planned_at_end] != 0 || row[actual_at_end] != 0); }));
    for (Row row : rows) {
        row[planned_at_start] = row[planned_at_end];
        row[actual_at_start] = row[actual_at_end];
        row[planned_at_end] = 0;
        row[actual_at_end] = 0;
    }
    return rows;
}

void b_761::new_templ() {
    const Table rows = carried_over();
    if (!rows.empty() &&
        dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        set_rows(rows);
        run_totals();
        return;
    }
    set_rows(working_form(Table()));
    newstr(std::nullopt, {});
}

}  // namespace
}  // namespace zelmina
