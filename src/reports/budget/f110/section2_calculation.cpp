// "Расчет" of section 2 of 0503110. Only the program's own organisation and the budget are calculated.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/budget_codes.h"
#include "calc/closing_marks.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section2.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

// «Справочно: результат по кассовым операциям бюджета для справки ф. 0503110» of the balance 0503120, whose columns
// of funds in temporary disposal the certificate reads.
constexpr int cash_result_line = 800;
constexpr int change_of_funds_line = 240;  // of the certificate

bool serves_cash_balance(ConstRow line) {
    return line[col::rasds] == 2 && line[scheme_col::imot].contains(u"140");
}

// The turnovers of the accounts, without the closing entries.
Table turnovers(const QString& file, const QString& inn, int month) {
    const Columns seen = post::accounts + Columns{col::inn};
    const auto counts = [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn && !touches(posting, r40203);
    };
    return Postings::read(file, month, seen + Columns{post::gsum}).filter(seen, counts).summed_by(post::accounts);
}

}  // namespace

Calculation f_1102::from_postings() {
    if (!org_id() || organisation().inn != context().inn()) return {};
    const QString own_file = turnover_file(context().workplace.dfoxusf, context().inn());
    if (!file_exists(own_file)) return {};

    const Table lines = from_turnover_files(own_file);
    folder().transact([&](Transaction& change) { mark_closed_accounts(change, lines, {serves_cash_balance}); });
    update_voc();
    return Calculation::of(lines);
}

Table f_1102::from_turnover_files(const QString& own_file) const {
    Table postings = turnovers(own_file, context().inn(), month());
    if (const QString budget = context().KodB(); !budget.isEmpty() && budget != context().inn()) {
        const QString file = budget_turnover_file(context().workplace.dfoxusf, budget);
        if (file_exists(file)) postings.append(turnovers(file, budget, month()));
    }

    const Lookup places(scheme().filter(serves_cash_balance), account_head);
    Table lines = rows().structure();
    for (ConstRow posting : postings) {
        for (const PostingSide& side : both_sides) {
            for (ConstRow place : places.all({slice(posting[side.account], 1, 6)})) {
                lines
                    .append(
                        {{col::chet, posting[side.account]}, {side.is_debit() ? debit : credit, posting[post::gsum]}})
                    .assign(place, {col::rasdel, col::str_num, col::calc_mark});
            }
        }
    }
    lines = lines.sum_by({col::str_num, col::chet, col::rasdel}).filter(holds_amounts({debit, credit}));
    for (Row line : lines) fold_to_larger(line, debit, credit);
    return lines;
}

Calculation f_1102::from_members() {
    const Table saved = members_rows();
    if (context().OrgType() == OrganisationType::budgets) return Calculation::of(of_budgets(saved));
    const bool falls_back = saved.empty() && context().OrgType() == OrganisationType::financial_body;
    return Calculation::of(falls_back ? from_balance() : saved);
}

// The budgets' certificates, with their codes cut as the scheme's sections want them.
Table f_1102::of_budgets(Table saved) const {
    const Scheme section = section_scheme();
    if (!section.keeps_administrator()) set_administrator(saved, col::kod, "000");
    for (Row row : saved) {
        if (row[col::kod].isEmpty() || !has_code_part(row)) continue;
        CodeRule rule = CodeRule::of(scheme().find(equals(col::rasdel, int(row[col::rasdel]))));
        rule.kosgu = section.rule(row[col::rasdel]).kosgu;
        row[col::kod] = rule.cut(row[col::kod]);
    }
    return saved.sum_by({col::rasdel, col::chet, col::kod});
}

// Without the members' certificates, the year's change of the funds in temporary disposal is read from the budget's
// balance: from its line of the result of cash operations, at the start of the year and at the end of the period.
Table f_1102::from_balance() const {
    const AmountColumn opening = col::c[4], closing = col::c[7];
    const Table funds = saved_section(u"k_120").filter([&](ConstRow line) {
        return line[col::str_num] == cash_result_line && has_amounts(line, {opening, closing});
    });
    Table lines = rows().structure();
    if (funds.empty() || !scheme().any(equals(col::str_num, change_of_funds_line))) return lines;

    const Decimal growth = funds.sum(closing) - funds.sum(opening);
    lines.append({{col::str_num, change_of_funds_line},
                  {col::chet, growth > 0 ? u"340210510"_s : u"340220610"_s},
                  {growth > 0 ? credit : debit, abs(growth)}});
    return lines;
}

}  // namespace zelmina::f110
