// 0503310, the consolidated certificate on the closing of the accounts: the members' certificates of section 1, their
// codes cut as this form's scheme says, laid out on the lines of the certificate's own scheme and closed as it is.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "reports/budget/f110/section1.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;
using col::c;

// The accounts whose totals are formed by each first digit of their КОСГУ.
const QStringList by_group{"40110", "40120", "40210", "40220"};

// The other incomes and the incomes from the disposal of assets take the group codes that their picker offers,
// whatever the КОСГУ of the account.
bool takes_any_ending(ConstRow row) {
    return one_of(row[col::chet].trimmed(), u"140110180", u"140110172") ||
           one_of(row[col::kod].trimmed(), other_income, u"00011109000000000000");
}

// How a line of this form's scheme cuts the codes of its section.
CodeRule cutting(ConstRow line) {
    return {.kol_zn = std::clamp(line[scheme_col::kol_zn], 0, 14), .kosgu = line[by_kosgu]};
}

class k_310 : public f_110 {
public:
    using f_110::f_110;

    // The certificate lays out every account of the members' charts; on paper it has those that were closed.
    Printout print_proc(const Table& shown) const override {
        return f_110::print_proc(shown.filter([](ConstRow row) {
            return has_amounts(row, {c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]});
        }));
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    // Only the body of the budget makes the certificate, from its members': a member's own postings are no part of
    // it, and "Расчет" elsewhere leaves the certificate as it stands.
    Calculation from_postings() override { return {}; }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }

    // The certificate's lines, of the scheme of 0503110; the pickers and the checks go by them too.
    Scheme section_scheme() const override { return {*this, 1, folder().read(u"templ10"), "120"}; }
    QString cut(const QString& code, int part) const;
    // The picker offers the codes cut as this form's own scheme cuts the members'.
    QString offered_code(const Scheme&, const QString& code, int part) const override { return cut(code, part); }
};

const ReportClass<k_310> registered("k_310");

FormDescription k_310::describe() const {
    FormDescription form = f_110::describe();
    // The budget's own consolidating organisation, in the report month.
    form.members = {.consolidator = Consolidator::budget_code, .report_month_only = true};
    // The members' sheet, under the code of the consolidated form.
    form.prints[0].okud = "0503310";
    form.prints[0].sheets[0].heading.clear();
    // Here the captions of the entries on the result accounts have no trailing blank.
    for (ReportColumn& column : form.columns) {
        if (one_of(column.field, c[6], c[7], c[8], c[9])) column.caption = column.caption.trimmed();
        // The accounts are those of the scheme and of the members' certificates: only a code is chosen here.
        if (column.field == col::chet) {
            column.has_picker = false;
            column.code_picker.reset();
        }
    }
    // The body of the budget makes the certificate once, from its members': it has no «Свод» of its own.
    form.columns = without_consolidation(std::move(form.columns));
    // Nor does it refuse what they declared: a balance without its code is marked as a wrong code and saved.
    form.saving = {};
    return form;
}

QString k_310::cut(const QString& code, int part) const {
    if (code.isEmpty() || !one_of(part, incomes, expenses, sources)) return code;
    const QString administered = option(scheme_col::voc_adm) ? code : with_administrator(code, u"000"_s);
    const auto line = scheme().find(equals(col::rasdel, part));
    if (!line) return administered;
    // An expense always keeps its kind: the scheme's flag there is that of the КОСГУ of incomes and sources.
    CodeRule rule = cutting(*line);
    rule.kosgu = rule.kosgu || part == expenses;
    return rule.cut(administered);
}

Calculation k_310::from_members() {
    // Another kind of support has no budget to consolidate: its certificate stays as it stands.
    if (vbd() != u"1" || context().OrgType() < OrganisationType::financial_body) return {};

    const Table& scheme_rows = scheme();
    const auto taken = [&](ConstRow row) {
        return scheme_rows.any([&](ConstRow line) {
            return line[col::show_flag] && line[col::rasdel] == row[col::rasdel] &&
                   slice(line[col::chet], 2, 5) == slice(row[col::chet], 2, 5);
        });
    };
    const bool itself = context().OrgType() < OrganisationType::budgets;
    Table members =
        rows_of_members(context(), u"k_110", organisation(), month(), {.itself = itself}, [&](ConstRow row) {
            return row[col::rasds] == 1 && is_detail(row) &&
                   has_amounts(row, {c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}) && taken(row);
        });
    Table consolidated = own_form(members);
    for (Row row : consolidated) {
        row[ckorbd] = 0;
        row[ckorbk] = 0;
        row[col::kod] = cut(row[col::kod], row[col::rasdel]);
    }
    consolidated = consolidated.sum_by({col::rasdel, col::chet, col::kod});
    consolidated.fill(col::rasds, 1);

    const Scheme lines = section_scheme();
    Table laid_out = own_form(lines.laid_out(lines.shown_accounts(), lines.lines()));
    laid_out.append(consolidated);
    return Calculation::of(std::move(laid_out));
}

Table k_310::itog_click(Table rows, const Totals&) {
    rows.erase_if(is_total);
    const Scheme lines = section_scheme();
    const bool nets = option(scheme_col::voc_obor);
    for (Row row : rows) {
        const int part = row[col::rasdel];
        if (row[col::kod].isEmpty() || part == expenses || part > sources) continue;
        const QString code = row[col::kod].trimmed();
        if (!lines.rule(part).kosgu) {
            row[col::kod] = overlay(code.leftJustified(20, u'0'), 18, u"000");
        } else if (code.size() != 20) {
            row[col::kod] = code.left(17).leftJustified(17, u'0') + row[col::chet].trimmed().right(3);
        }
    }
    // Only a line whose mask begins with "xx" is closed to balances: one without a mask blocks nothing.
    Table masked_lines = lines.lines();
    for (Row line : masked_lines) {
        if (is_blank(line[col::maska])) line[col::maska] = u"99999999"_s;
    }
    // Codes that the lines make one are one balance: they are merged before they are netted, so that the debit of one
    // and the credit of the other net, and totalling a second time changes nothing.
    rows = merged_on_lines(rows, masked_lines);
    if (nets) {
        for (Row row : rows) {
            for (const auto& [debit_side, credit_side] : {std::pair{2, 3}, {4, 5}, {6, 7}, {8, 9}}) {
                const Decimal net = row[c[debit_side]] - row[c[credit_side]];
                if (row[c[debit_side]].is_zero() || row[c[credit_side]].is_zero()) continue;
                row[c[debit_side]] = std::max(net, Decimal());
                row[c[credit_side]] = std::max(-net, Decimal());
            }
        }
    }
    // The balance on 1 January is written off the account and on to the result of the year. A line that the scheme
    // blocks has nothing to close, and brings nothing to the totals either.
    for (Row row : rows) {
        if (row[col::maska].startsWith(u"xx")) {
            for (int column = 2; column <= 9; ++column) row[c[column]] = 0;
        }
        row[c[5]] = row[debit];
        row[c[6]] = row[debit];
        row[c[4]] = row[credit];
        row[c[7]] = row[credit];
    }
    rows = with_totals(rows, by_group);
    // The codes are checked as this form's own scheme cut them.
    const auto rule_of = [&](const RowTest& line) -> std::optional<CodeRule> {
        const auto found = scheme().find(line);
        return found ? std::optional(cutting(*found)) : std::nullopt;
    };
    const KnownCodes known{.incomes = rule_of(equals(col::rasdel, incomes)),
                           .expenses = rule_of(equals(col::rasdel, expenses)),
                           .sources = rule_of([](ConstRow line) {
                               return line[col::rasdel] == sources && line[col::chet].trimmed() == u"140110000";
                           })};
    // Without the pairs of sections and kinds of expenses the certificate stands, its codes checked, and says what
    // is missing.
    const std::optional<Message> lack = lack_of_section_kinds(folder());
    if (lack) {
        check_known_codes(rows, lines, folder(), known);
    } else {
        check_lines(rows, lines, folder(), takes_any_ending, known);
    }
    // A budget has no balance under the КОСГУ 261, nor one of the unidentified receipts on the other incomes,
    // whichever its side; and a balance of a section of codes has its code, also on an account whose expenses the
    // chart leaves undetailed.
    mark_rows(rows, unknown_code, [](ConstRow row) {
        if (!is_detail(row) || !has_amounts(row, {debit, credit}) || unknown_code(row)) return false;
        return kosgu(row[col::chet]) == u"261" || (row[col::rasdel] != no_code && is_blank(row[col::kod])) ||
               (row[col::rasdel] == incomes && row[col::chet].startsWith(u"14011018") &&
                slice(row[col::kod], 4, 5) == u"11701");
    });
    if (lack) tell(*lack);
    return rows;
}

}  // namespace
}  // namespace zelmina::f110
