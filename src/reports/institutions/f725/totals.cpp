// 0503725: bringing the rows to the account's shape, and the total lines.

#include "app/lookups.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/code_template.h"
#include "calc/totals/list_totals.h"
#include "reports/institutions/f725/f725.h"

namespace zelmina::f725 {
namespace {

using namespace account_part;

constexpr FlagColumn voc_bk_nul{u"voc_bk_nul"};  // codes end in "000"
constexpr int by_account_line = 510;

bool lists(ConstRow account, const TextColumn& total_lines, int line) {
    return account[total_lines].contains(u"%1"_s.arg(line, 3, 10, QChar(u'0')));
}

// "Итого по ..." of the account's lists: grouped by what the lists name. Nothing when the line is in none.
Columns grouping_of(ConstRow account, int line, bool every_kosgu) {
    Columns grouping;
    for (const auto& [total_lines, field] : {std::pair{it_gr1, ColumnName(f_chet)},
                                             {it_gr2, kod_ppp},
                                             {it_gr5, col::kod},
                                             {it_gr51, col::chet},
                                             {it_gr8, korrch}}) {
        if (lists(account, total_lines, line)) grouping.push_back(field);
    }
    // When the form's account stands for all its КОСГУ, totals by code or subdivision are also
    // split by the row's account; otherwise amounts of different КОСГУ would fall into one line.
    // The check keeps `chet` from being added twice.
    const bool by_code = contains(grouping, ColumnName(col::kod)) || contains(grouping, ColumnName(kod_ppp));
    if (every_kosgu && by_code && !contains(grouping, ColumnName(col::chet))) grouping.push_back(col::chet);
    return grouping;
}

// What the account's columns hold on a total line: both sides, one of them, or one side for both.
void shape_amounts(Table& totals, ConstRow account) {
    // With both columns the amounts are gathered on one side; with one column the other side is
    // cleared, so a total never holds an amount that its form doesn't show.
    if (account[has_debit] && account[has_credit]) return gather_on_one_side(totals, account);
    if (!account[has_credit]) totals.fill(credit, 0);
    if (!account[has_debit]) totals.fill(debit, 0);
}

}  // namespace

QString b_725::shown_code(const QString& kod) const {
    if (kod.isEmpty()) return kod;
    // The first 17 characters stay and the last three become "000". An empty code has returned
    // before this, so it never turns into a bare "000".
    const QString code = account()[voc_bk_nul] ? slice(kod, 1, 17) + "000" : kod;
    const QString administrator = own_administrator();
    return administrator.isEmpty() ? code : with_administrator(code, administrator);
}

void b_725::unify_accounts(Table& rows) {
    const QString own = account_code();
    const auto has_account = [](ConstRow row) { return !row[col::chet].isEmpty(); };
    // Accounts are cut to six characters and "000", so "130404310" becomes "130404000". The rules
    // below don't apply to such an account.
    if (account()[voc_nul]) {
        for (Row row : rows) row[col::chet] = row[col::chet].left(6) + "000";
        return;
    }
    const auto lacks_kosgu = [](ConstRow row) { return is_detail(row) && kosgu(row[col::chet]) == u"000"; };
    if (rows.any(lacks_kosgu)) {
        if (!own.contains(u"30404000")) {
            // One detail row without КОСГУ is enough to put the form's own account into all rows
            // that have an account. Rows with an empty one stay empty, so the check at the save
            // still finds them.
            rows.update(has_account, [&](Row row) { row[col::chet] = own; });
        } else if (dialogs().confirm(
                       {.text = "Выполнить замену КОСГУ \"000\" счета " + own + "\n на КОСГУ из корр.счета?",
                        .preselected = Answer::no})) {
            // Account "130404000" with a correspondent account ending in 226 becomes "130404226".
            // If the user declines, the rows keep "000".
            rows.update(lacks_kosgu, [](Row row) { row[col::chet] = with_kosgu(row[col::chet], kosgu(row[korrch])); });
        }
    }
    if (own.contains(u"30406000") && takes_30406_by_side(folder())) {
        // Credits take 730 and debits 830. The debit pass runs second, so a row with amounts on
        // both sides ends with 830.
        rows.update([](ConstRow row) { return !row[credit].is_zero(); },
                    [](Row row) { row[col::chet] = with_kosgu(row[col::chet], u"730"); });
        rows.update([](ConstRow row) { return !row[debit].is_zero(); },
                    [](Row row) { row[col::chet] = with_kosgu(row[col::chet], u"830"); });
    }
}

Table b_725::total_lines(const Table& details) const {
    const ConstRow account = this->account();
    Table all = details.structure();
    for (ConstRow line : scheme().filter(is_total)) {
        const int number = line[col::str_num];
        const Columns grouping = grouping_of(account, number, covers_every_kosgu());
        if (grouping.empty()) continue;

        std::vector<KeptPart> key(grouping.begin(), grouping.end());
        Columns kept{f_chet};
        if (lists(account, it_gr5, number)) kept.push_back(col::chet);
        Table totals = subtotals(details, {.key = key,
                                           .over = settlement_condition(context(), scheme(), number),
                                           .from_last_row = kept,
                                           .label = [&](Row total) {
                                               total.assign(line, {col::str_num, col::k_name});
                                           }});

        // Only these three lines have a `usl_` column in the scheme's row, so its name is built
        // for them alone.
        const bool has_template = one_of(number, by_account_line, monetary_line, non_monetary_line);
        const QString code_template = has_template ? account[TextColumn(u"usl_%1"_s.arg(number))].trimmed() : "";
        if (!code_template.isEmpty()) {
            const CodeTemplate code(code_template);
            for (Row total : totals) {
                if (!total[col::kod].isEmpty()) total[col::kod] = code.applied(total[col::kod]);
            }
        } else if (number == by_account_line) {
            totals.fill(col::kod, QString());
        }
        totals = totals.sum_by(Columns{col::org_id} + grouping);
        shape_amounts(totals, account);
        all.append(totals);
    }
    return all;
}

Table b_725::itog_click(Table rows, const Totals&) {
    if (rows.empty()) return rows;
    // Old totals go first, or a second run would count them as details.
    rows.erase_if(is_total);
    rows.update(equals(col::org_id, 0), [&](Row row) { row[col::org_id] = org_id(); });
    // Accounts and codes are brought to their final form before the summing, so that rows which
    // become alike merge into one.
    unify_accounts(rows);
    for (Row row : rows) row[col::kod] = shown_code(row[col::kod]);

    const Columns order{col::str_num, col::k_name, col::kod, col::chet, kod_ppp, korrch};
    const Table details = rows.sum_by(Columns{col::org_id} + order, {debit, credit});
    rows = details.sorted_by(order);
    // Totals are made from the merged details and sorted apart, so they all follow the detail
    // rows.
    rows.append(total_lines(details).sorted_by(order));
    // Sections come last, because they depend on the final codes and the total rows need them too.
    find_sections(rows, true);
    return rows;
}

}  // namespace zelmina::f725
