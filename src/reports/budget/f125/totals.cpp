// 0503125: bringing the rows to the account's shape, and the total lines.

#include "calc/budget_codes.h"
#include "calc/code_template.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

constexpr int by_account_line = 510;

constexpr FlagColumn voc_bk_nul{u"voc_bk_nul"};  // codes lose their last three characters
constexpr FlagColumn voc_bk{u"voc_bk"};          // codes keep their first seventeen

// The total lines that are grouped by the form's account, by the row's account, and by the code.
constexpr TextColumn it_gr1{u"it_gr1"}, it_gr51{u"it_gr51"}, it_gr5{u"it_gr5"};

bool has_code(ConstRow row) {
    return !row[col::kod].isEmpty();
}

bool lists(ConstRow account, const TextColumn& total_lines, int line) {
    // The number is padded to three characters, as in "510". A descriptor without a column of
    // total lines is never listed.
    return !total_lines.empty() && account[total_lines].contains(u"%1"_s.arg(line, 3));
}

void clear_absent_columns(Table& rows, ConstRow account) {
    for (Row row : rows) row[okato] = row[okato].left(8);
    for (const Descriptor& descriptor : descriptors) {
        // These three stay even when the account lacks them, since later steps still read them:
        // unify_accounts, for one, can borrow the КОСГУ from the correspondent.
        const bool is_always_kept = one_of(descriptor.field, col::k_name, col::kod, korrch);
        if (!is_always_kept && !account[descriptor.present]) rows.fill(descriptor.field, QString());
    }
    if (!account[has_debit]) rows.fill(debit, 0);
    if (!account[has_credit]) rows.fill(credit, 0);
}

void shape_codes(Table& rows, ConstRow account, const QString& chapter) {
    for (Row row : rows) {
        if (row[col::kod].isEmpty()) continue;
        // Positions 18 to 20 become zeros here, and positions 1 to 17 in the next step, so an
        // account may keep either part, both or neither. Empty codes stay empty.
        if (account[voc_bk_nul]) row[col::kod] = overlay(row[col::kod], 18, u"000");
        if (!account[voc_bk]) row[col::kod] = overlay(row[col::kod], 1, QString(17, u'0'));
    }
    // Comes last, or the seventeen zeros would wipe out the chapter just written.
    set_administrator(rows, col::kod, chapter);
}

Table total_line(const f_125& report, const Table& details, ConstRow line, const Columns& grouping) {
    const ConstRow account = report.account();
    const int number = line[col::str_num];
    Table totals = subtotals(
        details, {.key = {grouping.begin(), grouping.end()},
                  .over = settlement_condition(report.context(), report.scheme(), number),
                  .from_last_row = lists(account, it_gr5, number) ? Columns{f_chet, col::chet} : Columns{f_chet},
                  .label = [&](Row total) {
                      total.assign(line, {col::str_num, col::k_name});
                  }});

    if (one_of(number, by_account_line, monetary_line, non_monetary_line)) {
        const QString code_template = account[TextColumn(u"usl_%1"_s.arg(number))];
        if (!is_blank(code_template)) {
            const CodeTemplate code(code_template);
            totals.update(has_code, [&](Row total) { total[col::kod] = code.applied(total[col::kod]); });
        } else if (number == by_account_line) {
            totals.fill(col::kod, QString());
        }
    }
    // The template can make different codes equal, so lines that now agree in the grouping are
    // added together once more.
    return totals.sum_by(Columns{col::org_id} + grouping);
}

}  // namespace

Columns grouping_of(ConstRow account, int total_line) {
    Columns grouping;
    if (lists(account, it_gr1, total_line)) grouping.push_back(f_chet);
    for (const Descriptor& descriptor : descriptors) {
        if (lists(account, descriptor.total_lines, total_line)) grouping.push_back(descriptor.field);
    }
    // Under an account that ends in "000" the rows may have different КОСГУ, and a total by code
    // must not mix them. The column is added once even if it_gr51 asks for it too.
    const bool code_needs_account = kosgu(account[col::chet]) == u"000" && contains(grouping, col::kod);
    if (code_needs_account || lists(account, it_gr51, total_line)) grouping.push_back(col::chet);
    return grouping;
}

void f_125::unify_accounts(Table& rows) {
    const QString own = account_code();
    const auto has_account = [](ConstRow row) { return !row[col::chet].isEmpty(); };
    const auto take_own = [&](Row row) { row[col::chet] = own; };
    if (context().year() == 2019 && own.contains(u"20551")) rows.update(has_account, take_own);
    if (account()[voc_nul]) {
        rows.update(has_account, [](Row row) { row[col::chet] = with_kosgu(row[col::chet], u"000"); });
        // All endings are "000" by now, and that is final: the steps below would put a КОСГУ back.
        return;
    }

    const auto lacks_kosgu = [](ConstRow row) { return kosgu(row[col::chet]) == u"000"; };
    const auto can_borrow = [&](ConstRow row) { return lacks_kosgu(row) && !row[korrch].isEmpty(); };
    if (of_any_kind(own) != u"30404000") {
        // One row without a КОСГУ is enough: all rows that have an account then take the form's,
        // even those with an ending of their own.
        if (rows.any(lacks_kosgu)) rows.update(has_account, take_own);
    } else if (rows.any(can_borrow) &&
               dialogs().confirm({.text = "Выполнить замену КОСГУ \"000\" счета " + own + "\nна КОСГУ из корр.счета?",
                                  .preselected = Answer::no})) {
        // Rows without a correspondent have nothing to borrow and keep "000".
        rows.update(can_borrow, [](Row row) { row[col::chet] = with_kosgu(row[col::chet], kosgu(row[korrch])); });
    }

    if (own.contains(u"30406000") && takes_30406_by_side(folder())) {
        rows.update(is_settled, [](Row row) {
            // A row with credit 100 and no debit gets "730"; one with a debit gets "830".
            row[col::chet] = with_kosgu(row[col::chet], row[debit].is_zero() ? u"730" : u"830");
        });
    }
}

Table f_125::itog_click(Table rows, const Totals& totals) {
    const ConstRow account = this->account();
    // Old totals go first, so that a repeated calculation does not count them as details.
    rows.erase_if(is_total);
    clear_absent_columns(rows, account);
    unify_accounts(rows);
    shape_codes(rows, account, own_chapter());
    find_sections(rows);
    // The steps above can make rows alike, by emptying a column or zeroing part of a code; such
    // rows are merged here. Totals are computed from this table and not from `rows`, which grows
    // in the loop, so no total enters another.
    const Table details = rows.sum_by(description().candkey + Columns{col::rasdel});

    const SettlementOptions& chosen = totals.options.settlements;
    // Both sides must exist in the account. The wish to keep the columns apart is ignored in a
    // cross table.
    const bool nets = account[has_debit] && account[has_credit] && (!chosen.columns_apart || totals.cross());
    rows = details;
    for (ConstRow line : scheme().filter(is_total)) {
        const Columns grouping = grouping_of(account, line[col::str_num]);
        // Lines are hidden just outside data entry; in entry the whole set is shown whatever the
        // option says.
        const bool is_hidden = !totals.entry() && chosen.only_line_500 && line[col::str_num] != grand_total_line;
        if (grouping.empty() || is_hidden) continue;
        Table lines = total_line(*this, details, line, grouping);
        if (nets) gather_on_one_side(lines, account);
        rows.append(lines);
    }
    // Runs after the totals are appended, so the check receives them along with the details.
    check_rows(rows, totals.entry());
    return rows;
}

}  // namespace zelmina::f125
