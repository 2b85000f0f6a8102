// Section 1 of 0503110 for the consolidating organisation: the members' certificates, corrected by their 0503125.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/settlements.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section1.h"
#include "table/amounts.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;
namespace settled = settlement_col;

const Columns line_key{col::rasdel, col::chet, col::kod};

// Brings the accounts and codes of all the members to one form.
void unify(Table& rows, const Scheme& scheme, const Context& context) {
    for (const QString& account : {u"30404"_s, u"30405"_s}) {
        const auto is_on_account = [&](ConstRow row) { return row[col::chet].contains(account); };
        if (scheme.all_lines().first(by_kosgu, is_on_account).value_or(false)) continue;
        rows.update(is_on_account, [](Row row) { row[col::chet] = with_kosgu(row[col::chet], u"000"); });
    }
    set_administrator(rows, col::kod,
                      common_administrator(scheme.keeps_administrator(),
                                           context.OrgType() <= OrganisationType::chief_administrator, context.kppp()));
    for (Row row : rows) {
        if (row[col::kod].isEmpty()) continue;
        if (has_code_part(row)) {
            row[col::kod] = scheme.rule(row[col::rasdel]).cut(row[col::kod]);
        } else if (!scheme.rule(no_code).kosgu) {
            row[col::kod] = overlay(row[col::kod], 18, u"000");
        }
    }
}

// What the members settled with each other, by the part, account and code of the certificate. A financial body's
// members are its own budget's participants: what they settled with the settlements' budgets, like what they settled
// with the region, is the budget's own turnover and stays in its certificate. The territory's budgets send their
// certificates corrected already: it takes no settlements (see consolidated_lines()).
Table mutual_settlements(const creport& report, const Scheme& scheme) {
    const Context& context = report.context();
    using enum SettlementRule::Parties;
    Table rows = mapped_settlements(
        context, report.organisation(), report.month(),
        {.mapping = context.OrgType() <= OrganisationType::chief_administrator ? settled::z_110 : settled::z_110fo,
         .left_out_by = settled::i110,
         .needs_voc_kons = true,
         .parties =
             context.OrgType() == OrganisationType::financial_body ? of_the_budget_itself : not_of_higher_budgets,
         .own_chapter = true});
    unify(rows, scheme, context);
    for (Row row : rows) {
        const bool drops_kind = row[col::rasdel] == expenses && !scheme.keeps_expense_kind();
        row[col::kod] = row[col::kod].left(drops_kind ? 17 : 20).trimmed().leftJustified(20, u'0');
        row[col::chet] = ExclusionMapping::of(row).target(row[col::chet]);
    }
    rows = rows.sum_by(line_key, {settled::debit, settled::credit});
    net_settlements(rows);
    return rows;
}

// A settlement stands on the same side of the certificate when its code is the account's, and on the other when the
// code is the correspondent account's.
Decimal correction(ConstRow row, const AmountColumn& same_side, const AmountColumn& other_side) {
    const bool of_account = row[settled::kod_chet], of_correspondent = row[settled::kod_korrch];
    if (of_account && !row[same_side].is_zero()) return row[same_side];
    if (of_correspondent) return row[other_side];
    return of_account ? Decimal() : std::max(row[same_side] - row[other_side], Decimal());
}

Decimal credit_correction(ConstRow row) {
    if (row[settled::kod_korrch] && !row[settled::debit].is_zero()) return row[settled::debit];
    return correction(row, settled::credit, settled::debit);
}

void place_on_scheme(Row row, const Table& lines) {
    const auto is_of_account = [&](ConstRow line) { return account_head(line) == account_head(row); };
    const Table own_lines = lines.filter(is_of_account);
    if (own_lines.empty()) return;
    if (own_lines.front()[col::rasdel] == no_code) {
        row.assign(own_lines.front(), {col::rasdel, col::str_num});
        row[col::kod] = QString();
    } else if (const auto line = own_lines.find(equals(col::rasdel, int(row[col::rasdel])))) {
        row[col::str_num] = (*line)[col::str_num];
    }
}

Table corrections(const creport& report, const Scheme& scheme) {
    Table rows = report.rows().structure();
    for (ConstRow settlement : mutual_settlements(report, scheme)) {
        const Table lines = scheme.lines().filter(
            [&](ConstRow line) { return synthetic(line[col::chet]) == synthetic(settlement[col::chet]); });
        const int sign = settlement[col::chet].startsWith(u'1') ? ExclusionMapping::of(settlement).sign : 0;
        // An account that the scheme shows both with and without codes is corrected in both places.
        for (const Table& kind : {lines.filter(equals(col::rasdel, no_code)), lines.filter(has_code_part)}) {
            if (kind.empty()) continue;
            const Row row = rows.append();
            row.assign(settlement, line_key);
            row[ckorbd] = correction(settlement, settled::debit, settled::credit) * sign;
            row[ckorbk] = credit_correction(settlement) * sign;
            place_on_scheme(row, kind);
        }
    }
    return rows;
}

Table saved_by_members(const creport& report, QStringView table, bool same_kind) {
    return rows_of_members(report.context(), table, report.organisation(), report.month(), {.same_kind = same_kind},
                           [](ConstRow row) { return row[col::rasds] == 1 && is_detail(row); });
}

Table lines_of_members(const creport& report) {
    Table rows = report.rows().structure();
    const OrganisationType type = report.context().OrgType();
    if (type == OrganisationType::budgets) {
        rows.append(saved_by_members(report, u"k_110", true));
    } else if (type == OrganisationType::financial_body) {
        for (const QStringView table : {u"kgr_110", u"kfo_110", u"klik_110"}) {
            rows.append(saved_by_members(report, table, true));
        }
    } else {
        rows.append(saved_by_members(report, report.form().param_str, false)
                        .filter(holds_amounts(report.description().vkl_maska)));
        rows.append(saved_by_members(report, u"klik_110", true));
    }
    // The members' own corrections are in their balances already.
    for (const AmountColumn& column : {ckorbd, ckorbk}) rows.fill(column, 0);
    return rows;
}

}  // namespace

Table consolidated_lines(const creport& report, const Scheme& scheme) {
    const OrganisationType type = report.context().OrgType();
    if (type == OrganisationType::financial_body && scheme.balance() == u"140")
        return saved_by_members(report, u"kfo_110", false);

    Table rows = lines_of_members(report);
    if (type != OrganisationType::budgets) rows.append(corrections(report, scheme));
    unify(rows, scheme, report.context());
    rows = rows.sum_by(line_key);
    if (type == OrganisationType::financial_body) rows = with_amounts(rows);

    for (Row row : rows) {
        for (const int column : {2, 5, 6}) row[col::c[column]] += row[ckorbd];
        for (const int column : {3, 4, 7}) row[col::c[column]] += row[ckorbk];
    }
    return rows;
}

}  // namespace zelmina::f110
