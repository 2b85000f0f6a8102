// 0503172, sections 1 and 2: the budget credits that the organisation has granted and its state (municipal) debt, a
// line for each account and source code, with the balance at the start of the year and at the end of the period.
// Both sections keep their lines in one table, told apart by `rasdeln`. Calculated from the turnover file, summed by
// the consolidating organisation, carried over from last December, or entered by hand through the pickers.

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "reports/budget/f172/debt_section.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using debt::has_balance;
using debt::lacks_full_code;
using debt::rasdeln;

constexpr AmountColumn year_start = debt::section_start, period_end = debt::section_end;

constexpr int data_line = 3;
constexpr int most_kept = 14;

// A section: 1 the credits granted, claims whose debit balances count plus; 2 the debt, whose credit balances do.
template <int section>
class DebtSection : public debt::SectionForm {
public:
    using SectionForm::SectionForm;

private:
    static constexpr int sign = section == 1 ? 1 : -1;

    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    debt::SectionLine line() const { return debt::section_line(scheme(), section); }
    int kept() const { return std::min(line().kol_zn, most_kept); }
    CodePicker code_picker() const;
};

const ReportClass<DebtSection<1>> credits("f_1721");
const ReportClass<DebtSection<2>> debt_amounts("f_1722");

template <int section>
FormDescription DebtSection<section>::describe() const {
    const QString name = section == 1 ? "1. Предоставленные бюджетные кредиты"
                                      : "2. Сведения о суммах государственного (муниципального) долга";
    return {
        .columns = debt::section_columns(debt::account_picker(*this, u"pbchet", line().accounts), code_picker()),
        .uni_key = debt::section_key(),
        .candkey = debt::section_key(),
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .budget_kind = true},
                    .rows =
                        [](ConstRow row) {
                            const QString code = row[col::kod].trimmed();
                            return row[rasdeln] == section && has_balance(row) && !code.isEmpty() && code != u"Итого" &&
                                   !row[col::chet].trimmed().isEmpty();
                        }},
        // Empty lines go before the check; the total, which has no code either, stays until the totals rebuild it.
        .saving = {.del_save_kont =
                       [](ConstRow row) {
                           return is_detail(row) && !has_balance(row) && row[col::kod].trimmed().isEmpty();
                       },
                   .kont_save = lacks_full_code,
                   .refusal = {"Код БК должен содержать 20 знаков", "Прерывание"},
                   .soer = "(Нет кода)"},
        .prints = {{.templ_name = section == 1 ? "f_1721" : "f_1722",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503172",
                    .sheets = {{.heading = name, .columns = debt::section_print_columns()}}}},
    };
}

template <int section>
Table DebtSection<section>::itog_click(Table rows, const Totals& totals) {
    const QString chief = debt::chief_part(*this);
    for (Row line : rows) {
        if (totals.entry()) line[col::kod] = debt::normalised_code(line[col::kod]);
        if (!chief.isEmpty() && !line[col::kod].trimmed().isEmpty())
            line[col::kod] = with_administrator(line[col::kod], chief);
    }
    return totalled(rows, section);
}

template <int section>
Calculation DebtSection<section>::from_members() {
    Table rows = members_rows().filter(equals(rasdeln, section));
    for (Row row : rows) row[col::kod] = debt::shaped_code(*this, row[col::kod], kept());
    return Calculation::of(own_form(rows.sum_by({rasdeln, col::rasdel, col::chet, col::kod}, debt::balances())));
}

// A posting with both accounts is a turnover of the period; one with a single account the balance it brought.
template <int section>
Calculation DebtSection<section>::from_postings() {
    const std::optional<Postings> postings = debt::debt_postings(*this, {post::adm, post::adm1, post::ist, post::ist1});
    if (!postings) return {};
    const QString common = debt::common_part(*this);
    return Calculation::of(own_form(lines_of_postings(
        *postings, section, data_line, line(), sign,
        [&](const QString& own, const QString& source) { return (common.isEmpty() ? own : common) + source; })));
}

// A new report opens with last December's closing balances, when the user wants them.
template <int section>
void DebtSection<section>::new_templ() {
    const QString chief = debt::chief_part(*this);
    open_with(last_year_balances(*this, {.closing = {period_end},
                                         .opening = {year_start},
                                         .administrator = chief.isEmpty() ? QString("000") : chief}),
              section, data_line);
}

template <int section>
void DebtSection<section>::newstr(std::optional<std::size_t> current, const Columns& copied) {
    add_line(current, copied, section, data_line);
}

template <int section>
Table DebtSection<section>::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        if (is_detail(row) && !row[col::kod].trimmed().isEmpty())
            row[col::kod] = debt::shaped_code(*this, row[col::kod], kept());
        row[rasdeln] = section;
        row[col::rasdel] = data_line;
    }
    return rows;
}

// Source codes of the analytic groups that the section admits, kept as far as the scheme says.
template <int section>
CodePicker DebtSection<section>::code_picker() const {
    return debt::source_picker(
        *this, [this](ConstRow) { return line().code_groups; },
        [this](const QString& chosen) { return debt::picked_code(chosen, kept(), debt::chief_part(*this)); });
}

}  // namespace
}  // namespace zelmina
