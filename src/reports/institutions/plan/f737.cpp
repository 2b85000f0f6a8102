// 0503737, how an institution has executed its plan of financial and economic activity: the approved plan of each
// income, expense kind, source and return of last years' money, what was executed through the personal accounts, the
// bank, the cash desk and without money, and what is left unexecuted. The consolidating organisation adds up the
// others' forms of its kind of support; any other institution calculates it from its postings by the conditions
// that the scheme's lines hold. Line 951 takes a row for every expense kind that the user adds to it.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/plan/plan_execution.h"
#include "reports/institutions/plan/plan_execution_exchange.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace plan_execution;
using col::c;

constexpr TextColumn str555{u"str555"};  // the printed line code
constexpr FlagColumn prp{u"prp"};        // "Не печатать код строки"
constexpr FlagColumn voc_otkl{u"voc_otkl"};  // "Показывать отрицательное значение в гр.10"

constexpr int free_lines_from = 951;  // the line that takes a row for every expense kind added to it
constexpr int checked_below = 450;    // execution above the plan is an error on the lines before the result
constexpr int internal_settlements = 830;

bool is_free_line(ConstRow row) {
    return row[col::rasdel] == 4 && row[col::str_num] == free_lines_from;
}

bool in_last_section(ConstRow row) {
    return row[col::rasdel] == 4;
}

// The printed line code: three digits at least, nothing for none.
QString printed_code(int line) {
    return line == 0 ? QString() : QString::number(line).rightJustified(3, u'0');
}

class b_737 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    ExportTables export_fns(Table rows) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override {
        if (options.source == ImportSource::keysystems) preview.rows = from_keysystems(preview.rows, scheme());
        if (options.source == ImportSource::parus) preview.rows = from_parus(preview.rows);
    }
    bool mdblclick(ConstRow row, const ColumnName& column) const override {
        return column == c[4] && row[col::maska].startsWith(u'0');
    }

private:
    FormDescription describe() const override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override {
        switch (options.source) {
            case ImportSource::package: return numbered_by_scheme(rows, scheme());
            case ImportSource::parus:
            case ImportSource::one_c:
            case ImportSource::one_c_8:
            case ImportSource::one_c_other: return matched_to_scheme(rows, scheme());
            default: return rows;
        }
    }
    // Only the code of line 951 is chosen, and only in its column.
    void open_voc(const std::optional<CodeCell>& cell) override { pick_in_chosen_column(cell); }
    // Rows are added to line 951 only, each a copy of the current row's line.
    void newstr(std::optional<std::size_t> current, const Columns& copied) override {
        if (rows().empty()) return creport::newstr(current, copied);
        if (!current || rows()[*current][col::calc_mark] || !is_free_line(rows()[*current])) return;
        creport::newstr(current, copied + Columns{col::rasdel, col::org_id, maskvfo, col::maska, col::str_num, str_num1,
                                                  col::znak});
    }

    PlanExecutionTotals totals_rules() const {
        return {.kind = vbd().trimmed().toInt(), .negative_unexecuted = option(voc_otkl)};
    }
};

const ReportClass<b_737> registered("b_737");

FormDescription b_737::describe() const {
    const int shown_month = month();
    const auto negative_in_last = [](AmountColumn column) {
        return [column](ConstRow row) { return in_last_section(row) && row[column] < 0; };
    };
    const auto free_line_codes = [](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
        if (!current || !is_free_line(*current)) return std::nullopt;
        // A narrow list of the kinds themselves: a group of kinds is no code of a return, and the kinds that the
        // form's other sections hold are not ticked beforehand.
        return PickOffer{.request = {.form_voc = "FVoc_Vid", .filter = is_detail}, .take = [](Row row, ConstRow kind) {
                             row[str_kod] = kind[col::vid];
                             row[col::k_name] = kind[col::v_name];
                             row[col::calc_mark] = false;
                         }};
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование показателя", 200),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(str_kod, u"3.Код аналитики", 50)
                    .picker({.offer = free_line_codes,
                             .added = CodePicker::Added::after_current,
                             .inherited = {col::rasdel, col::str_num, str_num1, col::maska, maskvfo, col::znak}}),
                amount_column(c[4], u"4.Утверждено плановых назначений")
                    .red_if([](ConstRow row) { return above_plan(row) || wrong_sign[0](row); })
                    .yellow_if(plan_filled),
                amount_column(c[5], u"5.Исполнено через лицевые счета")
                    .red_if([=](ConstRow row) { return negative_in_last(c[5])(row) || wrong_sign[1](row); })
                    .yellow_if(personal_filled),
                amount_column(c[6], u"6.Исполнено через банковские счета")
                    .red_if([=](ConstRow row) { return negative_in_last(c[6])(row) || wrong_sign[2](row); })
                    .yellow_if(bank_filled),
                amount_column(c[7], u"7.Исполнено через кассу учреждения")
                    .red_if([=](ConstRow row) {
                        return cash_desk_income(row) || wrong_sign[3](row) || negative_in_last(c[7])(row);
                    })
                    .yellow_if(non_cash_filled),
                amount_column(c[8], u"8.Исполнено некассовыми операциями")
                    .red_if(wrong_sign[4])
                    .yellow_if([](ConstRow row) { return row[c[8]] != 0; }),
                amount_column(c[9], u"9.Итого исполнено").read_only().red_if([=](ConstRow row) {
                    return (row[c[9]] != 0 && row[col::str_num] == internal_settlements && shown_month == 12) ||
                           negative_in_last(c[9])(row);
                }),
                amount_column(c[10], u"10.Не исполнено плановых назначений")
                    .read_only()
                    .red_if([](ConstRow row) { return row[c[10]] < 0 && row[col::str_num] < checked_below; })
                    .yellow_if(unexecuted_filled),
                hidden_column(maskvfo).not_exchanged(),
                hidden_column(str_num1),
            },
        .working_fields = {text_field(col::maska, 7), text_field(col::znak, 2), text_field(maskvfo, 6),
                           text_field(iskl, 10)},
        .uni_key = {str_num1, str_kod},
        .candkey = {col::org_id, str_num1, str_kod},
        .vkl_maska = {c[4], c[5], c[6], c[7], c[8], c[9], c[10]},
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.same_kind = true},
                    .sum_by = {col::rasdel, col::str_num, str_num1, str_kod},
                    .summed = {c[4], c[5], c[6], c[7], c[8], c[9], c[10]}},
        .saving = {.saves_in_batch = true},
        .prints = {{.templ_name = "f_737",
                    .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ УЧРЕЖДЕНИЕМ ПЛАНА ЕГО ФИНАНСОВО-ХОЗЯЙСТВЕННОЙ ДЕЯТЕЛЬНОСТИ",
                    .okud = "0503737",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = "1. Доходы учреждения", .columns = printed_columns()},
                               {.heading = "2. Расходы учреждения", .columns = printed_columns()},
                               {.heading = "3. Источники финансирования дефицита средств",
                                .columns = printed_columns()},
                               {.heading = "4. Сведения о возвратах остатков субсидий и расходов прошлых лет",
                                .columns = printed_columns()}}}},
    };
}

Table b_737::itog_click(Table rows, const Totals& totals) {
    Table lines = plan_execution_lines(rows, scheme(), org_id());
    total_plan_execution(lines, scheme(), totals_rules());
    lines.fill(col::month_n, month());
    if (totals.entry()) check_plan_execution(lines, totals_rules());
    return lines;
}

// From June on, a new form starts with the plan of the form of three months before.
void b_737::new_templ() {
    Table lines = scheme().filter([](ConstRow line) { return line[col::str_num] != 999; });
    Table start = working_form(lines);
    for (Row row : start) row[col::org_id] = org_id();
    if (month() >= 6) {
        const Table earlier = saved_rows(month() - 3).filter([](ConstRow row) { return row[c[4]] != 0; });
        for (ConstRow row : earlier) {
            Row carried = start.append(row);
            for (const AmountColumn& column : {c[5], c[6], c[7], c[8], c[9], c[10]}) carried[column] = 0;
            carried[col::month_n] = month();
        }
    }
    set_rows(start);
    run_totals();
}

Printout b_737::print_proc(const Table& shown) const {
    const Lookup lines(scheme(), {str_num1});
    Table printed = shown;
    printed.add_column(text_field(str555, 10));
    for (Row row : printed) {
        const auto line = lines.find({row[str_num1]});
        const bool unnumbered = line && (*line).has(prp) && (*line)[prp];
        row[str555] = unnumbered ? QString() : printed_code(row[col::str_num]);
    }
    const auto section = [&](int number) {
        return printed.filter([=](ConstRow row) { return row[col::rasdel] == number; });
    };
    return {.tables = {section(1), section(2), section(3), section(4)}};
}

// The tax service's tables name each row's line of the scheme, found by its printed code and code; each takes the
// rows of its kind of support.
ExportTables b_737::export_fns(Table rows) {
    const Lookup lines(scheme(), [](ConstRow line) { return Key{line[col::str_num], line[str_kod].trimmed()}; });
    for (const Field& field : {integer_field(str_num1), text_field(kr_name, 254), text_field(kr1_name, 254)}) {
        if (!rows.has(field.name)) rows.add_column(field);
    }
    for (Row row : rows) {
        if (const auto line = lines.find({row[col::str_num], row[str_kod].trimmed()})) {
            for (const ColumnName& column : {ColumnName(str_num1), ColumnName(kr_name), ColumnName(kr1_name)}) {
                if ((*line).has(column)) row.set(column, (*line).value(column));
            }
        }
    }
    return tax_tables(*this, rows.sorted_by({str_num1}),
                      [](Table taken, ConstRow described) { return of_served_kind(taken, described); });
}

}  // namespace
}  // namespace zelmina
