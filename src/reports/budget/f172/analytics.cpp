// 0503172, section 3: the analytic detail of the credits granted (data marker 2) and of the debt (3), a line for each
// account, source code, kind of debt instrument, document, repayment date and counterparty, with a subtotal for each
// group of accounts and a grand total. Calculated from the turnover file, or else laid out from the saved sections 1
// and 2 for the user to break down; the totals compare each account and code with those sections.

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "reports/budget/f172/debt_analytics.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace debt;

class f_1723 : public Analytics {
public:
    using Analytics::Analytics;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    CodePicker code_picker() const override;
};

const ReportClass<f_1723> registered("f_1723");

FormDescription f_1723::describe() const {
    FormDescription form = analytic_description(u"8.Код контрагента по ИНН/ОКСМ");
    // The budget's detail, under whichever of its rows, is that of the members of its own activity.
    form.members.rule = {.left_out = MemberRule::LeftOut::nobody, .budget_kind = true};
    form.saving = {.del_save_kont =
                       [](ConstRow row) {
                           return !has_amounts(row, analytic_balances()) &&
                                  (is_blank(row[col::kod]) || lacks_texts(row));
                       },
                   .kont_save =
                       [](ConstRow row) {
                           return has_analytic_balance(row) &&
                                  (row[col::kod].trimmed().size() != 20 || lacks_texts(row) || row[col::id] != 0);
                       },
                   .refusal = {"Возможно:\nномера счета нет в разделах 1,2 или\nне заполнены графы     2, 3, 4, 7 "
                               "или\nне совпадает сумма с разделами 1, 2",
                               "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .only_warns = true};
    form.prints = {{.templ_name = "f_1723",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503172",
                    .sheets = {{.heading = "3. Аналитическая информация",
                                .columns = analytic_print_columns(u"Контрагент|код по ИНН/ОКСМ")}}}};
    return form;
}

// The postings on the accounts of credits and debt; without a turnover file, the lines of the saved sections. Where
// neither gives a line, the report is left empty: a detail laid out before does not outlive its sources.
Calculation f_1723::from_postings() {
    const std::optional<Postings> postings = debt_postings(*this, analytic_posting_columns());
    const Table lines = postings ? from_turnover(*postings) : from_sections(u"g_172");
    return Calculation::of(own_form(with_completion(lines)));
}

Table f_1723::itog_click(Table rows, const Totals& totals) {
    const QString chief = chief_part(*this);
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        if (totals.entry()) line[col::kod] = normalised_code(line[col::kod]);
        if (!chief.isEmpty() && !is_blank(line[col::kod])) line[col::kod] = with_administrator(line[col::kod], chief);
        // A line that came without its section is this one's, so that the totals and the lines agree.
        if (int(line[rasdeln]) == 0) line[rasdeln] = analytic_section;
        line[col::id] = 0;
    }
    lines = lines.sum_by(Columns{col::org_id} + analytic_key(), analytic_balances());
    if (totals.entry()) reconcile(lines, u"g_172", false);

    const Table details = lines;
    for (const Table& group : details.group_by([](ConstRow row) {
             return Key{row[col::org_id], row[col::rasdel], slice(row[col::chet], 1, 6)};
         })) {
        lines.append({{col::org_id, group.front()[col::org_id]},
                      {col::month_n, group.front()[col::month_n]},
                      {rasdeln, analytic_section},
                      {col::rasdel, group.front()[col::rasdel]},
                      {col::chet, slice(group.front()[col::chet], 1, 6) + "000"},
                      {year_start, group.sum(year_start)},
                      {period_end, group.sum(period_end)},
                      {col::calc_mark, true}});
    }
    append_totals(lines, analytic_section, grand_total, analytic_balances());
    lines.fill(col::str_num, 1);
    // A subtotal stands after the lines of its accounts, as if its code were all nines.
    return lines.sorted_by([](ConstRow row) {
        return Key{row[col::org_id],   row[col::rasdel],
                   row[col::chet],     is_total(row) ? QString(20, u'9') : QString(row[col::kod]),
                   row[instrument],    row[document],
                   row[document_date], row[repayment],
                   row[party_code]};
    });
}

// Last December's closing balances, when the user wants them; otherwise the calculation.
void f_1723::new_templ() {
    const QString chief = chief_part(*this);
    open_with(last_year_balances(
        *this, {.closing = {period_end}, .opening = {year_start}, .administrator = chief.isEmpty() ? "000" : chief}));
}

// Source codes of the groups of credits on a credit line with an account, of debt otherwise.
CodePicker f_1723::code_picker() const {
    return source_picker(
        *this,
        [this](ConstRow line) {
            const bool of_credits = line[col::rasdel] == credits && !is_blank(line[col::chet]);
            return section_line(scheme(), analytic_section, of_credits ? credits : debts).code_groups;
        },
        [this](const QString& chosen) { return picked_code(chosen, kept(), chief_part(*this)); });
}

}  // namespace
}  // namespace zelmina
