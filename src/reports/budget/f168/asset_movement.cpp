/*
 * Lays reported rows on a scheme's lines, reads from a line's mask and sign how its figures are
 * worked out, and turns settlements into amounts to exclude. In the totals of 0503168 the order
 * matters: movement_lines comes first, by_sign then steers the adding up of parts, and end_rule
 * with closing_balance gives the balance at the end. The exclusions take a path of their own, from
 * by_synthetic_account to exclusions_by_line.
 */
#include "reports/budget/f168/asset_movement.h"

#include "base/text.h"
#include "calc/settlements.h"

namespace zelmina::asset_movement {

Table movement_lines(const Table& rows, const Table& scheme, int org_id, bool with_off_balance) {
    constexpr IntColumn prasd{u"prasd"};
    const Table lines_shown =
        scheme.filter([&](ConstRow line) { return with_off_balance || line[col::rasdel] != off_balance_section; });
    Table lines =
        lay_on_scheme(rows, lines_shown.filter([](ConstRow line) { return line[col::str_num] != 0; }), org_id);
    // Headings have line number 0 and skip lay_on_scheme, so they need the organisation set here.
    // The sort below then puts each ahead of the positive line numbers of its sub-section.
    for (ConstRow heading : lines_shown.filter(equals(col::str_num, 0))) {
        lines.append(heading).set(col::org_id, org_id);
    }
    return lines.sorted_by({col::org_id, col::rasdel, prasd, col::str_num});
}

bool unspread(ConstRow line) {
    // The sums of the parts must already be filled in by the totals; columns 6, 7, 9 and 10 are
    // not compared.
    return line[spread] && (line[at_start] != line[parts_at_start] || line[came] != line[parts_came] ||
                            line[went] != line[parts_went] || line[at_end] != line[parts_at_end]);
}

Takes by_sign(ConstRow line, bool keeps_entered) {
    const QString znak = line[col::znak].trimmed();
    if (znak == u">=") return Takes::larger;
    // Without `keeps_entered` a "#" line falls through to the last test, fails it and takes
    // nothing, even with `calc_mark` set.
    if (keeps_entered && znak == u"#") return Takes::sum_where_empty;
    return (znak.isEmpty() || znak == u"=") && line[col::calc_mark] ? Takes::sum : Takes::nothing;
}

QString mask_part(ConstRow line, int from, int length) {
    return slice(line[col::maska], from, length);
}

bool is_open(ConstRow line, int position) {
    return mask_part(line, position, 1) == u"9";
}

bool receipts_closed(ConstRow line) {
    return !is_open(line, 2);
}

std::optional<EndRule> end_rule(ConstRow line, bool always_net) {
    // `always_net` has to be tested before the closed receipts: a mask with "x9" here would
    // otherwise give net_of_value.
    if (mask_part(line, 2, 2) == u"99" || always_net) return EndRule::net;
    if (receipts_closed(line)) return EndRule::net_of_value;
    if (mask_part(line, 2, 2) == u"9x") return EndRule::both_added;
    return std::nullopt;
}

Decimal closing_balance(EndRule rule, const Decimal& start, const Decimal& in, const Decimal& out) {
    switch (rule) {
        case EndRule::net: return start + in - out;
        // `in` is left out, so the caller must have moved any receipts into `out`. From 100 with
        // 30 in column 8 this gives 130, where net gives 70.
        case EndRule::net_of_value: return start + out;
        case EndRule::both_added: return start + in + out;
    }
    return start;
}

std::vector<PrintColumn> printed_columns(const ColumnName& line_code) {
    return {print_name(col::k_name, u"Наименование показателя"),
            print_code(col::chet, u"Код счета"),
            print_code(line_code, u"Код строки"),
            print_amount(at_start, u"Наличие на начало года"),
            print_amount(came, u"Поступление (увеличение)|всего"),
            print_amount(came_free, u"Поступление (увеличение)|из них: получено безвозмездно"),
            print_amount(found, u"Поступление (увеличение)|оприходовано неучтенных"),
            print_amount(went, u"Выбытие (уменьшение)|всего"),
            print_amount(went_free, u"Выбытие (уменьшение)|из них: передано безвозмездно"),
            print_amount(lost, u"Выбытие (уменьшение)|в результате недостач, хищений"),
            print_amount(at_end, u"Наличие на конец года")};
}

void from_one_c_columns(Row row) {
    constexpr AmountColumn receipts_of_one_c{u"kont5"};
    // All three are copied before any is written, because columns 6 and 8 are both read and
    // overwritten. With kont5 = 50, column 6 = 20 and column 8 = 130, the line ends with 50
    // received, 20 disposed of and 130 at the end.
    const Decimal in = row[receipts_of_one_c], out = row[came_free], end = row[went];
    row[came] = in;
    row[at_end] = end;
    row[went] = out;
    row[came_free] = 0;
}

namespace {
constexpr TextColumn synthetic{u"synthetic"};
}  // namespace

Table by_synthetic_account(const Table& settlements) {
    using namespace settlement_col;
    Table rows = settlements;
    rows.add_column(text_field(synthetic, 5));
    for (Row row : rows) row[synthetic] = slice(row[korrch], 2, 5);
    return rows.sum_by({synthetic}, {debit, credit});
}

Table exclusions_by_line(const Table& by_synthetic, const Table& scheme, const AmountColumn& from_receipts,
                         const AmountColumn& from_disposals) {
    using namespace settlement_col;
    constexpr TextColumn chet1{u"chet1"};
    Table excluded{integer_field(col::str_num), amount_field(from_receipts), amount_field(from_disposals)};
    for (ConstRow line : scheme) {
        if (line[col::str_num] == 0) continue;
        const QString accounts = line[chet1];
        for (ConstRow group : by_synthetic) {
            // An account listed by several lines counts in each of them, and a line that lists
            // several accounts gets several rows, which the sum below merges into one. A line with
            // no match gets no row.
            if (!accounts.contains(group[synthetic])) continue;
            excluded.append(
                {{col::str_num, line[col::str_num]}, {from_receipts, -group[credit]}, {from_disposals, -group[debit]}});
        }
    }
    return excluded.sum_by({col::str_num});
}

}  // namespace zelmina::asset_movement
