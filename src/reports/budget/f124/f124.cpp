/*
 * Holds the rules that the incomes, expenses and sources of 0503124 have in common. The describe()
 * of a section passes its form through as_0503124, together with the MemberSum that members_124
 * chooses from the organisation. Expenses and sources take their columns from
 * disbursement_columns, where column 5 is read-only because their itog_click fills it by
 * total_disbursements. The functions keep no state between calls: they work from the report, form
 * or table they are given.
 */
#include "reports/budget/f124/f124.h"

#include "calc/totals/list_totals.h"
#include "reports/engine/krista_codes.h"

namespace zelmina {

using namespace cash_col;

ReportColumns disbursement_columns(const RowTest& above_approved) {
    ReportColumns columns{
        amount_column(approved, u"4.Утвержденные бюджетные назначения"),
        amount_column(executed, u"5.Исполнено всего").read_only(),
        amount_column(on_obligations, u"6.Исполнено бюджетных обязательств"),
        amount_column(to_bank_accounts, u"7.Перечислено на банковские счета"),
    };
    if (above_approved) columns.front().colours.push_back({above_approved, Tint::error});
    return columns;
}

void total_disbursements(Table& lines) {
    for (Row line : lines) line[executed] = line[on_obligations] + line[to_bank_accounts];
}

FormDescription as_0503124(FormDescription form, const QString& templ_name, const PrintSheet& sheet,
                           MemberSum members) {
    for (ReportColumn& column : form.columns) {
        column.f_kons = ReportColumn::Role::none;
        if (column.field == col::schem_str) column.is_exchanged = false;
    }
    // Replaces the working fields the form came with, whereas its columns are adjusted in place.
    form.working_fields = {text_field(col::schem_str, 10), text_field(col::maska, 20)};
    form.carry_over = {.keeps_amounts = false, .plan = {approved}};
    form.traits.expense_levels = false;
    form.prints = {{.templ_name = templ_name,
                    .title = "ОТЧЕТ О КАССОВОМ ПОСТУПЛЕНИИ И ВЫБЫТИИ БЮДЖЕТНЫХ СРЕДСТВ",
                    .sheets = {sheet}}};
    form.members = std::move(members);
    return form;
}

MemberSum members_124(const creport& report, MemberRule::LeftOut left_out, const Columns& key) {
    const Context& context = report.context();
    // Both conditions have to hold. Otherwise the empty MemberSum leaves the report to its
    // postings.
    if (context.OrgType() != OrganisationType::financial_body ||
        report.organisation().plat_mark != SupportKinds(context.folder()).b_plat_mark())
        return {};
    return {.consolidator = Consolidator::either, .rule = {.left_out = left_out}, .rows = is_detail, .sum_by = key};
}

bool checks_budget_levels_124(const creport& report) {
    const Context& context = report.context();
    // With org_id 0 a report of `budgets` is not checked, and the INN is not looked at.
    return context.OrgType() == OrganisationType::financial_body ||
           (context.OrgType() == OrganisationType::budgets && report.org_id() != 0 &&
            report.organisation().inn != context.KodB());
}

KristaMap coded_124_krista_map(const Columns& amounts) {
    KristaMap map{.columns = {{col::str_num, col::str_num}}};
    for (const ColumnName& amount : amounts) map.columns.push_back({amount, amount});
    map.columns.push_back({krista_administrator, col::kod, KristaColumn::Conversion::code_of_administrator});
    return map;
}

}  // namespace zelmina
