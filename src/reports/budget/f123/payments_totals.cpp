// 0503123.4: its calculation, totals and checks.

#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "expr/expression.h"
#include "reports/budget/f123/payments.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace flow_col;

// The postings that have this side on the accounts of a line of 0503123 and meet its condition.
Postings flows_of(const Postings& postings, const PostingSide& side, ConstRow line, const Names& names) {
    const Postings flows =
        postings.filter(post::accounts, [&](ConstRow posting) { return is_flow_on(posting, side, line[col::chet]); });
    if (is_blank(line[scheme_col::usl])) return flows;
    const Expression condition(line[scheme_col::usl]);
    // The list holds the columns the test reads. The amount joins it when the condition uses it,
    // and also when the condition names no column, so that the list is never empty.
    Columns seen = columns_of_condition(line[scheme_col::usl]);
    if (seen.empty() || contains(condition.columns(), post::gsum)) seen.push_back(post::gsum);
    return flows.filter(seen, [&](ConstRow posting) { return condition.holds(posting, names); });
}

Columns code_columns(const PostingSide& side) {
    return {side.kosgu, side.section, side.kind};
}

void take_codes_of(Row row, ConstRow posting, const PostingSide& side) {
    row[col::eco_st] = posting[side.kosgu].trimmed();
    row[col::rasd] = posting[side.section].trimmed();
    row[col::vid] = posting[side.kind].left(3);
}

// The largest of several amounts keeps its row, and takes them all.
void merge_into_largest(Table& details, const RowTest& is_of_line) {
    // The copy is taken before the rows of the line are erased, zero rows among them. The largest
    // is found by sign, not by size: 100, 30 and -200 become the row of 100 with the amount -70.
    // With fewer than two filled rows nothing changes.
    const Table filled = details.filter(is_of_line).filter(std::not_fn(equals(amount, 0)));
    if (filled.size() < 2) return;
    details.erase_if(is_of_line);
    const Table descending = filled.sorted_by([](ConstRow row) { return -row[amount]; });
    details.append(descending.front())[amount] = filled.sum(amount);
}

}  // namespace

// Sums the postings by КОСГУ, section and kind, separately for each side, and joins the two sides
// at the end: 500 on credit and 20 on debit under the same codes leave 480. Without a line of
// payments in the scheme the result is an empty table.
Table f_1232::expenses_from(const Postings& postings, const Table& templ23) const {
    Table spent = rows().structure();
    const auto line = templ23.find(takes_payments);
    if (!line) return spent;
    for (const PostingSide& side : both_sides) {
        for (ConstRow sum : flows_of(postings, side, *line, context().names()).summed_by(code_columns(side))) {
            const Row row = add_detail(spent, expenses);
            take_codes_of(row, sum, side);
            row[amount] = side.is_debit() ? -sum[post::gsum] : sum[post::gsum];
        }
    }
    // From 500 on the codes are those of financial assets and debts, which are no expenses.
    const Lookup known(folder().read(u"eco_cl").filter(is_detail), {col::eco_st});
    return spent.sum_by(codes).filter(
        [&](ConstRow row) { return known.contains({row[col::eco_st]}) && Decimal::leading(row[col::eco_st]) < 500; });
}

// Gives at most one row for a side: the side's whole sum under the codes of its last posting. The
// factor that the line has for that side decides the sign: postings of 300 give 300 with a factor
// of -1, and -300 with a factor of 1.
Table f_1232::refunds_from(const Postings& postings, const Table& templ23) const {
    Table refunded = rows().structure();
    const auto line = templ23.find(equals(col::str_num, refunds_line_123));
    if (!line) return refunded;
    for (const PostingSide& side : both_sides) {
        const Table flows =
            flows_of(postings, side, *line, context().names()).rows(code_columns(side) + Columns{post::gsum});
        // back() below needs at least one row.
        if (flows.empty()) continue;
        const Row row = add_detail(refunded, refunds);
        take_codes_of(row, flows.back(), side);
        row[amount] = -flows.sum(post::gsum) * (*line)[side.is_debit() ? dd : kk];
    }
    return refunded;
}

Calculation f_1232::from_members() {
    Table lines = working_form(summed(members_rows()));
    if (!lines.any(equals(line_code, expenses))) add_detail(lines, expenses);
    return Calculation::of(lines);
}

Calculation f_1232::from_postings() {
    const RowTest has_amount = std::not_fn(equals(amount, 0));
    const Table templ23 = folder().read(u"templ23");
    std::function<void(Transaction&)> copies;
    Postings postings = cash_postings(*this, templ23, copies);
    // Has to precede the two calls below: expenses_from groups by this column and drops what it
    // does not find in the classifier.
    complete_kosgu(postings, credit_side, credit_side.kosgu);
    Table lines = expenses_from(postings, templ23);
    lines.append(refunds_from(postings, templ23));
    lines = lines.filter(has_amount);
    if (lines.empty()) return {};
    Calculation calculation = Calculation::of(lines);
    calculation.on_save = copies;
    return calculation;
}

Table f_1232::prepared_details(Table details) const {
    const Lookup names(folder().read(u"eco_cl"), {col::eco_st});
    for (Row row : details) {
        // Up to August 2018 a КОСГУ that begins with 29 is kept as 290, so 291 becomes 290. The
        // replacement comes before the search, so that the row gets the name of 290.
        if (has_older_kosgu() && row[col::eco_st].startsWith(u"29")) row[col::eco_st] = "290";
        if (const auto entry = names.find({row[col::eco_st]})) row[col::k_name] = (*entry)[col::eco_name];
    }
    // itog_click builds head rows from details alone, so a line without details needs an empty one
    // in order to appear.
    for (const QString& code : {refunds, others}) {
        if (!details.any(equals(line_code, code))) add_detail(details, code);
    }
    if (!sums_members()) merge_into_largest(details, equals(line_code, refunds));
    return details;
}

// Old head rows are thrown away and built anew from the details. Only a pass for entry adds empty
// rows and compares with 0503123; any other pass drops the rows without an amount.
Table f_1232::itog_click(Table rows, const Totals& totals) {
    Table details = rows.filter(is_detail);
    details = totals.entry() ? prepared_details(details) : details.filter(std::not_fn(equals(amount, 0)));
    // head_of throws for a line that the scheme lacks, so such rows have to go before the loop.
    details.erase_if([&](ConstRow row) { return !scheme().any(equals(scheme_col::str_voc, row[line_code].toInt())); });
    for (Row row : details) {
        const ConstRow head = head_of(row[line_code]);
        row[col::str_num] = head[col::str_num] + 1;
        row[col::maska] = row[line_code] == others ? head[col::maska] : "999";
        row[kont7] = 0;
        if (row[col::eco_st].contains(u"***")) row[col::eco_st] = "";
    }
    update_maska(details, codes);

    // Details with equal codes become one row, 100 and 50 giving 150. The head rows are summed
    // from `details`, not from `lines`, which they join afterwards.
    Table lines = details.sum_by(Columns{col::org_id, line_code} + codes, {amount});
    for (ConstRow sum : details.sum_by({col::org_id, line_code}, {amount})) {
        add_head(lines, sum[line_code]).assign(sum, {col::org_id, amount});
    }
    lines = lines.sorted_by(description().candkey);
    check_codes(lines);
    if (totals.entry()) {
        compare_with_123(lines);
        focus_on_first_error(lines);
    }
    return lines;
}

// Only marks rows and changes no amounts. A pair is tested when both of its codes are filled; a
// missing code is left to the last loop.
void f_1232::check_codes(Table& lines) const {
    const Lookup by_kosgu(folder().read(u"pril5").filter(is_detail), {col::vid, col::eco_st});
    mark_rows(lines, kind_against_kosgu, [&](ConstRow row) {
        const bool is_tested = !(has_older_kosgu() && row[col::eco_st].startsWith(u"29"));
        return is_tested && !row[col::vid].isEmpty() && !row[col::eco_st].isEmpty() &&
               !by_kosgu.contains(row.key({col::vid, col::eco_st}));
    });

    // A section of the classifier that the table of correspondence does not mention admits every kind.
    const Table pril6 = folder().read(u"pril6").filter(is_detail);
    const Lookup by_section(pril6, {col::rasd, col::vid}), mentioned(pril6, {col::rasd});
    const Lookup sections(folder().read(u"rasdel").filter(is_detail), {col::rasd});
    mark_rows(lines, kind_against_section, [&](ConstRow row) {
        const bool admits_all = sections.contains({row[col::rasd]}) && !mentioned.contains({row[col::rasd]});
        return !admits_all && !row[col::vid].isEmpty() && !row[col::rasd].isEmpty() &&
               !by_section.contains(row.key({col::rasd, col::vid}));
    });

    // In the order of `codes`, because k picks the error, the column and the character of the mask
    // together. With the mask 909 a blank section (k = 1) passes, as the second character is 0.
    const ErrorDigit missing[] = {no_kosgu, no_section, no_kind};
    for (int k = 0; k < 3; ++k) {
        mark_rows(lines, missing[k], [&](ConstRow row) {
            return is_detail(row) && row[amount] != 0 && row.value(codes[k]).is_empty() &&
                   slice(row[col::maska], k + 1, 1) == u"9";
        });
    }
}

void f_1232::compare_with_123(Table& lines) const {
    constexpr int first_financial_line = 3300;  // its calculation number
    const Table flows = saved_cash_flows();
    const Table payments =
        explained_payments(flows).filter([](ConstRow flow) { return flow[str_num1] < first_financial_line; });
    for (Row row : lines) {
        if (is_detail(row)) {
            // The amount of the whole КОСГУ, repeated on each detail row that has it. That is why
            // the comparison below sums the rows by КОСГУ first.
            row[kont7] = payments.first(this_year, equals(col::str_kod, row[col::eco_st])).value_or(0);
        } else if (row[line_code] == expenses) {
            row[kont7] = payments.sum(this_year);
        } else if (row[line_code] == refunds) {
            // Negated as in refunds_from, so that the two amounts have the same sign.
            row[kont7] = -flows.sum(this_year, equals(col::str_num, refunds_line_123));
        }
    }

    // The head row has no КОСГУ, so it is compared together with the rows that still lack theirs.
    const Table spent = lines.filter(equals(line_code, expenses));
    // If 211 is split into 600 and 400, their sum of 1000 is compared, and both rows are marked
    // when it differs. A row of 200 without a КОСГУ is added to a head row of 1000, and 1200 then
    // differs from the 1000 of 0503123.
    const Lookup sums(spent.sum_by({col::eco_st}, {amount}), {col::eco_st});
    // The search always succeeds, since the rows tested are those that `sums` was built from.
    const auto differs = [&](ConstRow row) {
        const bool is_blank_row = is_detail(row) && row[col::eco_st].isEmpty() && row[amount] == 0;
        return !is_blank_row && (*sums.find({row[col::eco_st]}))[amount] != row[kont7];
    };
    const Lookup differing(spent.filter(differs), {col::eco_st});
    mark_rows(lines, differs_from_123, [&](ConstRow row) {
        if (is_total(row)) return row[line_code] == refunds && row[amount] != row[kont7];
        return row[line_code] == expenses && differing.contains({row[col::eco_st]});
    });
}

}  // namespace zelmina
