// 0503766, the measures financed by subsidies and budget investments: a row for each measure with its subsidy,
// purpose code, the approved and the executed amount, what is not executed and why, and a total "Всего". It is typed
// in, the purpose codes picked from the target articles; the consolidating organisation adds up the others' measures
// of its kind of support in the report month.

#include "app/row_terms.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn approved = c[4], executed = c[5], unexecuted{u"c60"};
constexpr TextColumn subsidy{u"st_name"}, reason{u"c6"}, explanation{u"c7"};
const Columns amounts{approved, executed, unexecuted};

constexpr int measure_line = 1, total_line = 2;

bool is_measure(ConstRow row) {
    return !is_total(row);
}

bool has_figures(ConstRow row) {
    return row[approved] != 0 || row[executed] != 0;
}

// A measure with figures names its subsidy, purpose and itself; one not fully executed says why. Figures that
// cancel out are figures all the same.
bool is_incomplete(ConstRow row) {
    if (!is_measure(row)) return false;
    const bool unnamed = is_blank(row[col::cst]) || is_blank(row[col::k_name]) || is_blank(row[subsidy]);
    return (has_figures(row) && unnamed) || (row[approved] - row[executed] != 0 && is_blank(row[reason]));
}

bool is_empty_measure(ConstRow row) {
    return is_measure(row) && is_blank(row[col::cst]) && is_blank(row[col::k_name]) && is_blank(row[subsidy]) &&
           !has_figures(row) && is_blank(row[reason]);
}

class b_766 : public creport {
public:
    using creport::creport;

    // The whole report is printed, whatever the grid shows.
    Printout print_proc(const Table&) const override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    bool can_remove(ConstRow row) const override { return is_measure(row); }
    // A row without a code and without figures is no row to fill yet: a double click on its code adds measures.
    bool adds_codes_on(ConstRow row, const ColumnName& column) const override {
        return column == col::cst && is_blank(row[col::cst]) && !has_figures(row);
    }
    void open_voc(const std::optional<CodeCell>& cell) override;
};

const ReportClass<b_766> registered("b_766");

FormDescription b_766::describe() const {
    const auto missing = [](const TextColumn& field) {
        return [=](ConstRow row) { return is_measure(row) && has_figures(row) && is_blank(row[field]); };
    };
    const auto text = [](const TextColumn& field, QStringView caption, int width) {
        return key_column(field, caption, width).editable();
    };
    return {
        .columns =
            {
                text(subsidy, u"1.Наименование субсидии", 150).red_if(missing(subsidy)),
                text(col::cst, u"2.Код цели", 80).read_only().picker().red_if(missing(col::cst)),
                text(col::k_name, u"3.Наименование мероприятия", 150).red_if(missing(col::k_name)).wrapped(),
                text(col::k_name1, u"Наименование мероприятия", 150).continues(col::k_name),
                text(col::k_name2, u"Наименование мероприятия", 150).continues(col::k_name),
                amount_column(approved, u"4.Утверждено"),
                amount_column(executed, u"5.Исполнено"),
                amount_column(unexecuted, u"6.Неисполнено").read_only(),
                plain_column(reason, u"7.Код причины неисполнения", 70).role(ReportColumn::Role::key),
                plain_column(explanation, u"8.Пояснения", 150).role(ReportColumn::Role::key).wrapped(),
                hidden_column(col::str_num).not_exchanged(),
            },
        .uni_key = {col::cst, col::k_name, subsidy, reason},
        .candkey = {col::org_id, col::str_num, col::cst, col::k_name, subsidy, reason},
        .dynamic999 = false,
        // The members' measures are one by their subsidy, code and the first two parts of their name.
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .sum_by = {subsidy, col::cst, col::k_name, col::k_name1},
                    .summed = amounts},
        .saving = {.del_save_kont = is_empty_measure,
                   .kont_save = is_incomplete,
                   .refusal = {"Не заполнены графы 1, 2, 3, 7", "Запись не может быть осуществлена"},
                   .soer = "(ош.Граф)",
                   .checks_totals = true,
                   .saves_in_batch = true,
                   .del_save =
                       [](ConstRow row) {
                           return !is_blank(row[col::k_name]) || !is_blank(row[subsidy]) || !is_blank(row[col::cst]) ||
                                  has_figures(row);
                       }},
        .prints = {{.templ_name = "f_766",
                    .title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ МЕРОПРИЯТИЙ В РАМКАХ СУБСИДИЙ НА ИНЫЕ ЦЕЛИ И НА ЦЕЛИ "
                             "ОСУЩЕСТВЛЕНИЯ КАПИТАЛЬНЫХ ВЛОЖЕНИЙ",
                    .okud = "0503766",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {print_name(subsidy, u"Наименование субсидии", 24),
                                            print_code(col::cst, u"Код субсидии"),
                                            print_name(col::k_name, u"Наименование мероприятия", 36),
                                            print_amount(approved, u"Утверждено"), print_amount(executed, u"Исполнено"),
                                            print_amount(unexecuted, u"Не исполнено"),
                                            print_code(reason, u"Причины неисполнения|код"),
                                            print_name(explanation, u"Причины неисполнения|пояснения", 24)}}}}},
    };
}

// Like measures are one; the total stands last, whatever the names of the subsidies.
Table b_766::itog_click(Table rows, const Totals&) {
    claim_unowned(rows);
    rows.fill(col::month_n, month());
    Table lines = rows.filter(is_measure);
    lines.fill(col::str_num, measure_line);
    lines.fill(col::calc_mark, false);
    lines =
        lines.sum_by({col::org_id, col::month_n, subsidy, col::cst, col::k_name, col::k_name1, col::k_name2}, amounts);
    lines.append(subtotals(lines, {.label = [](Row total) {
                               total[subsidy] = u"Всего"_s;
                               total[col::str_num] = total_line;
                           }}));
    for (Row line : lines) line[unexecuted] = line[approved] - line[executed];
    return lines.sorted_by({col::org_id, col::str_num});
}

// A double click replaces the row's purpose code, and the articles open on it; a row with figures but no code yet
// has one chosen for it all the same. A code that the report has, whatever it calls its subsidy, is neither added again
// nor given to another row.
void b_766::open_voc(const std::optional<CodeCell>& cell) {
    CodePicker purposes = own_dictionary([](std::optional<ConstRow> current, bool replaces) {
        if (!replaces || !current) return std::optional(PickOffer{});
        const QString code = (*current)[col::cst].trimmed();
        return std::optional(PickOffer{.request = {.replaced_code = code.isEmpty() ? u"1"_s : code}});
    });
    purposes.present_by = {col::cst};
    pick_codes(purposes, cell ? std::optional(cell->row) : current_row(), cell.has_value());
}

Printout b_766::print_proc(const Table&) const {
    Table printed = rows();
    printed.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : printed) row[col::k_name] = long_name(row);
    return {.tables = {printed}};
}

}  // namespace
}  // namespace zelmina
