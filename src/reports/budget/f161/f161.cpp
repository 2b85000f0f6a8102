// 0503161, the number of subordinate budget recipients at the start and at the end of the period, with the reasons
// of the changes. It is typed in; the budget's consolidating organisation adds up its recipients' forms.

#include "reports/budget/f161/f161.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr AmountColumn at_start = col::c[3], at_end = col::c[4];
constexpr TextColumn reasons{u"c5"};  // the name of a reason of klas161, or typed
const Columns counts{at_start, at_end};

constexpr int quarter = 3;

// A line whose number changed wants its reason.
bool lacks_reason(ConstRow line) {
    return is_detail(line) && line[at_start] != line[at_end] && line[reasons].trimmed().isEmpty();
}

// A total line with "=" or no sign takes the sum; a line whose sign holds ">" keeps its own number where that is the
// larger.
Takes by_sign(ConstRow line) {
    const QString znak = line[col::znak].trimmed();
    if (znak.contains(u'>')) return Takes::larger;
    return is_total(line) && (znak.isEmpty() || znak == u"=") ? Takes::sum : Takes::nothing;
}

CodePicker reason_picker() {
    return {.offer = [](std::optional<ConstRow> current, bool) -> std::optional<PickOffer> {
                return PickOffer{.request = {.form_voc = "FKlas_161",
                                             .replaced_code = (*current)[reasons],
                                             .shown = {col::kod, col::k_name}},
                                 .take = [](Row row, ConstRow chosen) { row[reasons] = chosen[col::k_name]; }};
            },
            .added = CodePicker::Added::none};
}

}  // namespace

namespace {

const ReportClass<f_161> registered("f_161");

}  // namespace

FormDescription f_161::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Тип учреждения, участника бюджетного процесса", 420).wrapped(),
                key_column(col::str_num, u"2.Код строки", 60),
                amount_column(at_start, u"3. На начало отчетного периода").counted(),
                amount_column(at_end, u"4.На конец отчетного периода").counted(),
                plain_column(reasons, u"5.Причины изменений", 350).picker(reason_picker()).red_if(lacks_reason),
            },
        .dynamic999 = false,
        // "Расчет" that finds nothing to add up, or nothing to fill for a recipient, still lays out the lines.
        .totals_when_empty = true,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.budget_kind = true},
                    .sum_by = {col::str_num},
                    .summed = counts},
        .prints = {{.templ_name = "f_161",
                    .title = "СВЕДЕНИЯ О КОЛИЧЕСТВЕ ПОДВЕДОМСТВЕННЫХ УЧАСТНИКОВ БЮДЖЕТНОГО ПРОЦЕССА",
                    .sheets = {{.columns = {print_name(col::k_name, u"Тип учреждения, участника бюджетного процесса"),
                                            print_code(col::str_num, u"Код строки"),
                                            print_code(at_start, u"Количество|на начало отчетного периода"),
                                            print_code(at_end, u"Количество|на конец отчетного периода"),
                                            print_name(reasons, u"Причины изменений")}}}}},
    };
}

// The recipients' reasons are theirs: the sum has none. Their totals are added up too: a line that keeps the larger
// of its own number and its parts' sum keeps the recipients' own numbers where those are larger.
Calculation f_161::from_members() {
    Table lines = summed(members_rows());
    lines.fill(reasons, QString());
    return Calculation::of(lines);
}

Table f_161::itog_click(Table rows, const Totals&) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    total_by_links(lines, {.passes = 3, .amounts = counts, .takes = by_sign});
    lines.fill(col::month_n, month());
    return lines;
}

// A quarter's opening numbers are those of the quarter before.
void f_161::new_templ() {
    if (month() > quarter) {
        Table earlier = saved_rows(month() - quarter).filter([](ConstRow line) {
            return is_detail(line) && !line[at_start].is_zero();
        });
        if (!earlier.empty() &&
            dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий квартал?"})) {
            for (Row line : earlier) {
                line[at_end] = 0;
                line[reasons] = QString();
            }
            set_rows(own_form(earlier));
            run_totals();
            return;
        }
    }
    set_rows(blank_lines(*this));
}

void f_161::open_voc(const std::optional<CodeCell>& cell) {
    if (!cell) return tell({"Для выбора причины дважды щелкните мышкой"});
    if (cell->column != reasons) return tell({"Выбор производится по графе 5", "Возврат"});
    creport::open_voc(cell);
}

}  // namespace zelmina
