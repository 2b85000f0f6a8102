// 0503762, the results of the state assignment: a row for each service or work with its unit, the planned and the
// actual quantity and sum, what is not executed and why, and a total "Итого". It is typed in; the consolidating
// organisation adds up the others' services by code and name. The total is known by its text; it is also marked as a
// total line, so that whoever reads the saved rows does not count it twice.

#include "app/row_terms.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn planned_quantity = c[4], planned_sum = c[5], actual_quantity = c[6], actual_sum = c[7];
constexpr AmountColumn unexecuted = c[8];
constexpr TextColumn unit{u"ed_izm"}, reason{u"c9"}, str_voc{u"str_voc"};
const Columns quantities{planned_quantity, planned_sum, actual_quantity, actual_sum};
const Columns amounts = quantities + Columns{unexecuted};

constexpr int service_line = 1, total_line = 888888;
constexpr QStringView total_text = u"Итого";
constexpr ErrorDigit without_code{1}, without_name{2}, without_unit{3};

bool is_total_text(ConstRow row) {
    return row[col::kod].contains(total_text);
}

bool is_service(ConstRow row) {
    return !is_total(row) && !is_total_text(row);
}

// A service that has figures needs its code, its name and its unit.
bool is_described(ConstRow row) {
    return !row[col::calc_mark] && row[col::str_num] < total_line && has_amounts(row, quantities);
}

CodePicker unit_picker() {
    return {.offer = [](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                if (!current || !replaces || is_total(*current)) return std::nullopt;
                return PickOffer{.request = {.form_voc = "FVoc_ed", .replaced_code = (*current)[unit]},
                                 .take = [](Row row, ConstRow chosen) { row[unit] = chosen[TextColumn(u"ed1")]; }};
            },
            .added = CodePicker::Added::none};
}

class b_762 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override { return {{"numbered services", {}, numbered}}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override { newstr(std::nullopt, {}); }
    // A service may be added with the total line chosen too: it goes before the total at the next totals.
    bool can_add_on(ConstRow) const override { return true; }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;

    QString total_mask() const;
    static Table numbered(Table rows, KeysystemsExport&);
};

const ReportClass<b_762> registered("b_762");

FormDescription b_762::describe() const {
    const auto missing = [](const ColumnName& field) {
        return [=](ConstRow row) { return is_described(row) && is_blank(row[TextColumn(field)]); };
    };
    return {
        .columns =
            {
                plain_column(col::kod, u"1.Код", 100).role(ReportColumn::Role::key).red_if(missing(col::kod)),
                plain_column(col::k_name, u"2.Наименование", 160)
                    .role(ReportColumn::Role::key)
                    .red_if(missing(col::k_name)),
                plain_column(col::k_name1, u"Наименование ", 160).role(ReportColumn::Role::key).continues(col::k_name),
                plain_column(col::k_name2, u"Наименование ", 20).role(ReportColumn::Role::key).continues(col::k_name),
                key_column(unit, u"3.Единица измерения", 60).frozen(false).picker(unit_picker()).red_if(missing(unit)),
                amount_column(planned_quantity, u"4.По плану количество"),
                // The sums may be typed on the total line while the services carry none.
                amount_column(planned_sum, u"5.По плану сумма, руб.").typed_on_totals(),
                amount_column(actual_quantity, u"6.По факту количество"),
                amount_column(actual_sum, u"7. По факту сумма, руб.").typed_on_totals().red_if([](ConstRow row) {
                    return row[planned_sum] != 0 && row[actual_sum] != 0 && row[planned_sum] < row[actual_sum];
                }),
                amount_column(unexecuted, u"8. Не исполнено").read_only(),
                plain_column(reason, u"9.Причина неисполнения", 160).wrapped(),
                hidden_column(col::str_num).not_exchanged(),
            },
        .uni_key = {col::str_num, col::kod, col::k_name},
        .candkey = {col::org_id, col::str_num, col::kod, col::k_name},
        .vkl_maska = amounts,
        .members = {.consolidator = Consolidator::either,
                    .rows = [](ConstRow row) { return has_amounts(row, quantities) && !is_total_text(row); }},
        .saving = {.kont_save = [](ConstRow row) { return row[col::id] != 0; },
                   .refusal = {"Не заполнены гр.1, 2 или 3", "Запись не может быть осуществлена"},
                   .soer = "(Нет кода)",
                   .checks_totals = true},
        .prints = {{.templ_name = "f_762",
                    .title = "СВЕДЕНИЯ О РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ УЧРЕЖДЕНИЯ ПО ИСПОЛНЕНИЮ ГОСУДАРСТВЕННОГО "
                             "(МУНИЦИПАЛЬНОГО) ЗАДАНИЯ",
                    .okud = "0503762",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {print_code(col::kod, u"Код услуги (работы)", 22),
                                            print_name(col::k_name, u"Наименование услуги (работы)", 34),
                                            print_code(unit, u"Единица измерения"),
                                            print_amount(planned_quantity, u"По плану|количество"),
                                            print_amount(planned_sum, u"По плану|сумма, руб."),
                                            print_amount(actual_quantity, u"По факту|количество"),
                                            print_amount(actual_sum, u"По факту|сумма, руб."),
                                            print_amount(unexecuted, u"Не исполнено|количество"),
                                            print_name(reason, u"Не исполнено|причина", 24)}}}}},
    };
}

// The total line's mask is kept with the results of activity of the budget's form; it never closes column 8.
QString b_762::total_mask() const {
    const Table scheme = folder().read(u"templ62");
    const auto line = scheme.find(equals(col::str_num, total_line));
    return slice(line ? (*line)[col::maska] : QString(), 1, 4).trimmed();
}

Table b_762::itog_click(Table rows, const Totals&) {
    claim_unowned(rows);
    rows.fill(col::month_n, month());
    const Table typed_totals = rows.filter(is_total_text);
    Table lines = rows.filter(is_service);
    lines.fill(col::str_num, service_line);
    lines.fill(col::maska, u"9999"_s);
    lines = lines.sum_by({col::org_id, col::month_n, col::str_num, col::kod, col::k_name, unit}, amounts);

    const QString mask = total_mask();
    Table totals = subtotals(lines, {.from_last_row = {reason}, .label = [&](Row total) {
                                         total[col::kod] = total_text.toString();
                                         total[col::str_num] = total_line;
                                         total[col::maska] = mask;
                                     }});
    // A sum typed on the total line stays as long as the services carry none.
    for (Row total : totals) {
        for (const AmountColumn& column : {planned_sum, actual_sum}) {
            if (total[column].is_zero()) {
                total[column] = typed_totals.sum(column, equals(col::org_id, total[col::org_id]));
            }
        }
    }
    lines.append(totals);
    for (Row line : lines) line[unexecuted] = line[planned_quantity] - line[actual_quantity];
    update_maska(lines, amounts);
    mark_rows(lines, without_code, [](ConstRow row) { return is_described(row) && is_blank(row[col::kod]); });
    mark_rows(lines, without_name, [](ConstRow row) { return is_described(row) && is_blank(row[col::k_name]); });
    mark_rows(lines, without_unit, [](ConstRow row) { return is_described(row) && is_blank(row[unit]); });
    return lines;
}

// Services of the same code and name are one whatever their units. Members without figures of the month leave the
// consolidated form empty: nothing of an earlier consolidation may stand in it.
Calculation b_762::from_members() {
    return Calculation::of(members_rows().sum_by({col::str_num, col::kod, col::k_name, col::k_name1}, amounts));
}

void b_762::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    const Row row = lines.insert(current ? *current + 1 : lines.size());
    row[col::org_id] = org_id();
    row[col::month_n] = month();
    row[col::str_num] = service_line;
    row[col::calc_mark] = false;
    row[col::maska] = u"9999"_s;
    set_rows(lines);
    focus(row.index());
}

Printout b_762::print_proc(const Table& shown) const {
    Table printed = shown;
    printed.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : printed) row[col::k_name] = is_total_text(row) ? QString() : long_name(row);
    return {.tables = {printed}};
}

// Keysystems numbers the services, and orders them by their numbers.
Table b_762::numbered(Table rows, KeysystemsExport&) {
    rows.add_columns({integer_field(col::str_num), text_field(str_voc, 4)});
    int number = 0;
    for (Row row : rows) {
        row[col::str_num] = ++number;
        row[str_voc] = QString::number(number).rightJustified(3, u'0');
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
