/*
 * Spreads entered rows over the full set of scheme lines, totals them and marks the errors.
 * plan_execution_lines builds the table for each organisation, copying signs and masks from the
 * scheme. total_plan_execution then changes that table in place: it narrows the masks to one kind
 * of support, computes the execution columns and carries amounts up through five passes of links.
 * check_plan_execution comes last, since it reads the computed columns and the masks that the
 * totals leave behind.
 */
#include "reports/institutions/plan/plan_execution.h"

#include <map>

#include <set>
#include "calc/totals/link_totals.h"
#include "table/lookup.h"

namespace zelmina::plan_execution {
namespace {

using col::c;

constexpr int free_line = 951;
constexpr int checked_below = 450;
constexpr int warned_line = 100;
constexpr int state_task = 4;  // the kind of support of the state task's subsidies
constexpr int own_income = 2;  // the kind whose cash desk may take incomes
const int balance_changes[] = {710, 720};
// One link column of the scheme for each pass. It holds the str_num1 of the line to add to; a
// negative number means that the amounts are subtracted there.
constexpr std::array links{IntColumn{u"itog1"}, IntColumn{u"itog2"}, IntColumn{u"itog3"}, IntColumn{u"itog4"},
                           IntColumn{u"itog5"}};
constexpr int passes = int(links.size());

const Columns amount_columns(amounts.begin(), amounts.end());

QString code3(ConstRow row) {
    return row[str_kod].trimmed().left(3);
}

// A line's mask with a character for each of the seven columns.
QString mask_of(ConstRow row) {
    // Short masks are padded with blanks and long ones cut, so indexes 0 to 6 can be read whatever
    // was stored. Index 0 stands for column 4, index 3 for column 7.
    return row[col::maska].leftJustified(int(amounts.size()), u' ', true);
}

bool changes_balances(ConstRow row) {
    return std::ranges::find(balance_changes, row[col::str_num]) != std::end(balance_changes);
}

// Which character of `maskvfo` belongs to the kind of support.
int position_of_kind(int kind) {
    // Positions count from 1, as slice expects: kind 5 reads the third character, and every kind
    // not listed shares the fifth.
    switch (kind) {
        case 2: return 1;
        case 4: return 2;
        case 5: return 3;
        case 6: return 4;
        default: return 5;
    }
}

// The position counts from 1 here, unlike the indexes into amounts: 1 is column 4 and 4 is column
// 7. The mask is stored back at its full seven characters.
void set_mask_character(Row row, int position, QChar character) {
    QString mask = mask_of(row);
    mask[position - 1] = character;
    row[col::maska] = mask;
}

void execute_across(Row line, bool negative_unexecuted) {
    line[c[9]] = line[c[5]] + line[c[6]] + line[c[7]] + line[c[8]];
    line[c[10]] = line[c[4]] - line[c[9]];
    // With a plan of 100 and 120 executed, column 10 would be -20 and becomes 0. Without a plan it
    // is 0 as well, whatever its sign.
    if (!negative_unexecuted && (line[c[10]] < 0 || line[c[4]] == 0)) line[c[10]] = 0;
}

void hide_negative_unexecuted(Table& lines, bool negative_unexecuted) {
    if (negative_unexecuted) return;
    for (Row line : lines) {
        if (line[c[10]] < 0 || line[c[4]] == 0) line[c[10]] = 0;
    }
}

using Sums = std::array<Decimal, amounts.size()>;

// What a line that a pass totals into takes of the sum, column by column.
void take_sum(Row line, const Sums& sum, bool plans_of_balances) {
    const QString sign = line[col::znak].trimmed();
    const QString mask = mask_of(line);
    const bool horizontal = !is_blank(line[iskl]);
    const bool totals = line[col::calc_mark] && (sign == u"=" || sign.isEmpty());
    // A line with this sign takes the sum only where its own amount is not larger in magnitude: 80
    // against a sum of 100 becomes 100, while 120 stays.
    const bool at_least = sign == u">=";
    if (!totals && !at_least) return;
    for (std::size_t k = 0; k < amounts.size(); ++k) {
        const AmountColumn& column = amounts[k];
        // On a line counted across, column 10 is later derived from the line's own columns, so the
        // sum from below is not taken.
        if (column == c[10] && horizontal) continue;
        const bool open = mask[int(k)] != u'0';
        if (totals) {
            // When the changes of balances have a plan, column 4 of a total takes its sum even if
            // the mask closes it with 0.
            if (open || (k == 0 && plans_of_balances)) line[column] = sum[k];
        } else if (open && abs(line[column]) <= abs(sum[k])) {
            line[column] = sum[k];
        }
    }
}

}  // namespace

Table plan_execution_lines(const Table& rows, const Table& scheme, int org_id) {
    const Table ordered = scheme.sorted_by({str_num1});
    std::set<int> free_lines;
    // Tells the codes that the scheme itself gives a line from those the user has added to a free
    // line.
    std::set<std::pair<int, QString>> scheme_keys;
    for (ConstRow line : ordered) {
        scheme_keys.insert({line[str_num1], code3(line)});
        if (line[col::rasdel] == 4 && line[col::str_num] == free_line) free_lines.insert(line[str_num1]);
    }

    using Key = std::tuple<int, int, QString>;
    std::map<Key, Sums> sums;
    std::map<std::pair<int, int>, std::vector<std::size_t>> extra;  // the first row of each further code of line 951
    std::map<Key, std::size_t> extra_named;
    std::vector<int> organisations;
    for (ConstRow row : rows) {
        const int org = row.value(col::org_id).is_null() ? org_id : row[col::org_id];
        if (std::ranges::find(organisations, org) == organisations.end()) organisations.push_back(org);
        const int line = row[str_num1];
        QString code = code3(row);
        const bool further = free_lines.contains(line) && !scheme_keys.contains({line, code});
        // An added code is kept whole, so 24401 and 24402 make two rows if the scheme has no 244
        // on that line; elsewhere both would be summed under 244. Its key cannot meet a scheme
        // line's own key, because its first three characters are not among that line's codes.
        if (further) code = row[str_kod].trimmed();
        Sums& sum = sums[{org, line, code}];
        for (std::size_t k = 0; k < amounts.size(); ++k)
            if (!row.value(amounts[k]).is_null()) sum[k] += row[amounts[k]];
        if (further) {
            // Each code enters extra once, by its first row, while extra_named moves on to the
            // latest row. The name shown is thus that of the last row with the code.
            const auto [at, added] = extra_named.insert({Key{org, line, code}, row.index()});
            if (added) extra[{org, line}].push_back(row.index());
            at->second = row.index();
        }
    }
    std::ranges::sort(organisations);
    // Without rows the scheme's lines are still produced once, with zero amounts, for the
    // organisation given.
    if (organisations.empty()) organisations.push_back(org_id);

    // Copying and clearing keeps the columns of the incoming rows, so the result has their
    // structure.
    Table lines = rows;
    lines.clear();
    for (const int org : organisations) {
        for (ConstRow line : ordered) {
            Row row = lines.append();
            for (const ColumnName& column : {ColumnName(col::rasdel), ColumnName(col::str_num), ColumnName(str_num1),
                                             ColumnName(col::k_name), ColumnName(col::calc_mark), ColumnName(col::znak),
                                             ColumnName(col::maska), ColumnName(maskvfo), ColumnName(iskl)}) {
                if (lines.has(column) && line.has(column)) row.set(column, line.value(column));
            }
            row[col::org_id] = org;
            row[str_kod] = code3(line);
            const auto sum = sums.find({org, line[str_num1], code3(line)});
            for (std::size_t k = 0; k < amounts.size(); ++k)
                row[amounts[k]] = sum == sums.end() ? Decimal() : sum->second[k];
            const auto further = extra.find({org, line[str_num1]});
            if (further == extra.end()) continue;
            std::vector<QString> codes;
            for (const std::size_t first : further->second) codes.push_back(rows[first][str_kod].trimmed());
            std::ranges::sort(codes);
            for (const QString& code : codes) {
                // The added row starts as a copy of the scheme line and keeps its str_num1, so in
                // the passes it feeds the same totals as that line. It is marked as a detail,
                // since its amounts are its own.
                Row added = lines.append(row);
                added[str_kod] = code;
                added[col::k_name] = rows[extra_named.at({org, line[str_num1], code})][col::k_name];
                added[col::calc_mark] = false;
                const Sums& own = sums.at({org, line[str_num1], code});
                for (std::size_t k = 0; k < amounts.size(); ++k) added[amounts[k]] = own[k];
            }
        }
    }
    return lines;
}

void total_plan_execution(Table& lines, const Table& scheme, const PlanExecutionTotals& rules) {
    const int own = position_of_kind(rules.kind);
    for (Row line : lines) {
        QString kind_mark = slice(line[maskvfo], own, 1);
        // A 2 in the fourth place of the mask opens the cash desk to kind 2; for another kind the
        // column is closed and emptied.
        if (rules.kind != own_income && mask_of(line)[3] == u'2') {
            set_mask_character(line, 4, u'x');
            line[c[7]] = 0;
        }
        if (kind_mark.trimmed().isEmpty()) kind_mark = u"9"_s;
        // The mask of kinds shrinks to one character, so this function needs the full mask that
        // plan_execution_lines copies from the scheme. With 909, kind 2 reads 9 and keeps its
        // line, while kind 4 reads 0 and has the line emptied and closed.
        line[maskvfo] = kind_mark;
        if (kind_mark != u"9") {
            for (const AmountColumn& column : amounts) line[column] = 0;
            line[col::maska] = u"xxxxxxx"_s;
        }
    }

    // The change of balances keeps its plan through the first masking, for the totals above it.
    for (Row line : lines) {
        if (changes_balances(line)) set_mask_character(line, 1, u'9');
    }
    update_maska(lines, amount_columns);
    for (Row line : lines) {
        if (changes_balances(line)) set_mask_character(line, 1, u'x');
    }
    // Columns 9 and 10 must be ready before the passes, which sum them like the entered ones.
    for (Row line : lines) execute_across(line, rules.negative_unexecuted);
    Decimal plans_of_balances;
    for (ConstRow line : lines) {
        if (changes_balances(line)) plans_of_balances += line[c[4]];
    }

    const Lookup targets(scheme, {str_num1});
    for (int pass = 1; pass <= passes; ++pass) {
        const IntColumn& link = links[pass - 1];
        // All sums of a pass are gathered before any line takes one. A pass therefore sees the
        // results of earlier passes but not its own, and a total of totals needs a later link
        // column.
        std::map<std::pair<int, int>, Sums> sums;
        for (ConstRow line : lines) {
            const auto source = targets.find({line[str_num1]});
            const int target = source && (*source).has(link) && !(*source).value(link).is_null() ? (*source)[link] : 0;
            if (target == 0) continue;
            Sums& sum = sums[{line[col::org_id], std::abs(target)}];
            for (std::size_t k = 0; k < amounts.size(); ++k)
                sum[k] += target < 0 ? -line[amounts[k]] : line[amounts[k]];
        }
        for (Row line : lines) {
            const auto sum = sums.find({line[col::org_id], line[str_num1]});
            if (sum != sums.end()) take_sum(line, sum->second, plans_of_balances != 0);
        }
    }

    // Lines counted across are computed again from the totals they have just received. Negative
    // remainders are let through here because the next step applies the rule to all lines at once.
    for (Row line : lines) {
        if (!is_blank(line[iskl])) execute_across(line, true);
    }
    hide_negative_unexecuted(lines, rules.negative_unexecuted);
    // The passes have written into the columns since the first masking, so the masks are applied
    // again.
    update_maska(lines, amount_columns);

    // Removed at the very end, when the passes no longer need the line as a target. One non-zero
    // column is enough to keep it.
    const auto empty_control = lines.find([](ConstRow line) {
        return line[col::str_num] == 999 &&
               std::ranges::all_of(amounts, [&](const AmountColumn& column) { return line[column] == 0; });
    });
    if (empty_control) lines.erase_if([at = empty_control->index()](ConstRow line) { return line.index() == at; });
}

void check_plan_execution(Table& lines, const PlanExecutionTotals& rules) {
    lines.fill(col::id, 0);
    // Magnitudes are compared, so a plan of -100 with -120 executed is marked as well. Lines whose
    // plan is closed by x, such as the changes of balances, are exempt.
    mark_rows(lines, above_plan, [](ConstRow line) {
        return abs(line[c[4]]) < abs(line[c[9]]) && mask_of(line)[0] != u'x' && line[col::str_num] < checked_below;
    });
    if (rules.kind != own_income) {
        mark_rows(lines, cash_desk_income, [](ConstRow line) { return line[c[7]] != 0 && line[col::rasdel] == 1; });
    }
    // wrong_sign has five digits against seven amounts, so the loop ends at column 8 and the
    // computed columns 9 and 10 are not tested. A minus line may not be positive; an unsigned
    // detail of section 3 may not be negative.
    for (std::size_t k = 0; k < wrong_sign.size(); ++k) {
        const AmountColumn column = amounts[k];
        mark_rows(lines, wrong_sign[k], [column](ConstRow line) {
            const QString sign = line[col::znak].trimmed();
            return (sign == u"-" && line[column] > 0) ||
                   (sign.isEmpty() && line[column] < 0 && line[col::rasdel] == 3 && !line[col::calc_mark]);
        });
    }
    // Cleared before the return below, so that other kinds of support keep no letters either.
    clear_cell_marks(lines);
    if (rules.kind != state_task) return;
    const auto on_line = [](AmountColumn column) {
        return [column](ConstRow line) { return line[col::str_num] == warned_line && line[column] != 0; };
    };
    mark_cells(lines, plan_filled, on_line(c[4]));
    mark_cells(lines, personal_filled, on_line(c[5]));
    mark_cells(lines, bank_filled, on_line(c[6]));
    mark_cells(lines, non_cash_filled, on_line(c[8]));
    mark_cells(lines, unexecuted_filled, on_line(c[10]));
}

// Columns 5 to 9 repeat the same text before the bar, the heading they have in common.
std::vector<PrintColumn> printed_columns() {
    return {print_name(col::k_name, u"Наименование показателя", 40),
            print_code(ColumnName(u"str555"), u"Код строки"),
            print_code(str_kod, u"Код аналитики"),
            print_amount(c[4], u"Утверждено плановых назначений"),
            print_amount(c[5], u"Исполнено плановых назначений|через лицевые счета"),
            print_amount(c[6], u"Исполнено плановых назначений|через банковские счета"),
            print_amount(c[7], u"Исполнено плановых назначений|через кассу учреждения"),
            print_amount(c[8], u"Исполнено плановых назначений|некассовыми операциями"),
            print_amount(c[9], u"Исполнено плановых назначений|итого"),
            print_amount(c[10], u"Не исполнено плановых назначений")};
}

}  // namespace zelmina::plan_execution
