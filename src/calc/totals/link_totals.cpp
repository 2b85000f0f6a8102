#include "calc/totals/link_totals.h"

#include <algorithm>
#include <set>

#include "app/row_terms.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

Decimal taken(Takes rule, const Decimal& own, const Decimal& sum) {
    switch (rule) {
        case Takes::nothing: return own;
        case Takes::sum: return sum;
        case Takes::larger: return abs(own) > abs(sum) ? own : sum;
        case Takes::sum_where_empty: return own.is_zero() ? sum : own;
    }
    return own;
}

// Some schemes keep their line numbers as text.
Key line_key(ConstRow line, const Columns& within, const Value& number) {
    Key key = line.key(within);
    key.push_back(number.kind() == Value::Kind::text ? Value(Decimal::leading(number.as<QString>())) : number);
    return key;
}

void run_pass(Table& lines, const IntColumn& link, const Columns& amounts, const LinkTotals& options) {
    const auto target_of = [&](ConstRow part) { return line_key(part, options.within, std::abs(part[link])); };
    Table parts =
        lines.filter([&](ConstRow line) { return line[link] != 0 && (!options.feeds || options.feeds(line)); });
    parts.update([&](ConstRow part) { return part[link] < 0; }, [&](Row part) { scale_amounts(part, amounts, -1); });
    const Lookup sums(parts.sum_by(target_of, amounts), target_of);

    for (Row line : lines) {
        const auto sum = sums.find(line_key(line, options.within, line.value(options.key)));
        if (!sum) continue;
        const Takes rule = options.takes(line);
        for (const ColumnName& column : amounts) {
            const AmountColumn amount(column);
            line[amount] = taken(rule, line[amount], (*sum)[amount]);
        }
        if (options.controlled && !options.controlled(line)) continue;
        for (const auto& [of, into] : options.control_sums) line[into] = (*sum)[of];
    }
}

bool is_numerator(ConstRow line) {
    const QString znak = line.get(col::znak).value_or("").trimmed();
    return znak == u"/" || znak == u"/*";
}

bool is_denominator(ConstRow line) {
    const QString znak = line.get(col::znak).value_or("").trimmed();
    return znak == u"//" || znak == u"//*";
}

}  // namespace

Table lay_on_scheme(const Table& rows, const Table& scheme, int org_id, const ColumnName& key) {
    const Columns amounts = amount_columns(rows, {key});
    const Lookup entered(rows.sum_by({col::org_id, key}, amounts), {col::org_id, key});
    const Table captions = scheme.without(amounts + Columns{col::id, col::org_id, col::month_n});

    const std::vector<int> owners = rows.empty() ? std::vector{org_id} : rows.values(col::org_id);
    Table lines = rows.structure();
    lines.add_columns(captions.fields());
    for (const int owner : std::set(owners.begin(), owners.end())) {
        for (ConstRow caption : captions) {
            const auto row = entered.find({owner, caption.value(key)});
            const Row line = row ? lines.append(*row) : lines.append({{col::org_id, owner}});
            line.assign(caption);
        }
    }
    return lines;
}

Takes by_znak(ConstRow line) {
    const QString znak = line.get(col::znak).value_or(QString()).trimmed();
    if (znak == u"=" || (znak.isEmpty() && line[col::calc_mark])) return Takes::sum;
    return znak == u">=" ? Takes::larger : Takes::nothing;
}

void total_by_links(Table& lines, const LinkTotals& options) {
    Columns not_summed{options.key};
    for (const auto& control : options.control_sums) {
        // A later pass adds to what the earlier ones left.
        if (options.first_pass == 1 || !lines.has(control.into)) {
            lines.add_column(amount_field(control.into));
            lines.fill(control.into, 0);
        }
        not_summed.push_back(control.into);
    }
    const Columns amounts = options.amounts.empty() ? amount_columns(lines, not_summed) : options.amounts;
    for (int pass = options.first_pass; pass <= options.passes; ++pass) {
        const IntColumn& link = col::itog[pass - 1];
        if (lines.has(link)) run_pass(lines, link, amounts, options);
    }
}

void ratio_lines(Table& lines, const RatioLines& options) {
    const auto considered = [&](ConstRow line) { return !options.considered || options.considered(line); };
    const Table before = lines;
    for (const int pass : options.passes) {
        const IntColumn& link = col::itog[pass - 1];
        if (!lines.has(link)) continue;
        for (ConstRow numerator : before) {
            if (!is_numerator(numerator) || numerator[link] == 0 || !considered(numerator)) continue;
            const auto denominator = before.find([&](ConstRow line) {
                return is_denominator(line) && line[link] == numerator[link] && considered(line) &&
                       line.key(options.within) == numerator.key(options.within);
            });
            if (!denominator) continue;
            const Key target = line_key(numerator, options.within, numerator[link]);
            for (Row line : lines) {
                if (line_key(line, options.within, line.value(options.key)) != target) continue;
                for (const auto& [column, months] : options.divided) {
                    const Decimal below = (*denominator)[column];
                    line[column] = below == 0 || months == 0 ? Decimal(0)
                                                             : (numerator[column] / below / Decimal(months)).rounded(2);
                }
            }
        }
    }
}

void update_maska(Table& rows, const Columns& columns) {
    if (!rows.has(col::maska)) return;
    for (Row row : rows) {
        const QString maska = row[col::maska];
        for (std::size_t k = 0; k < std::min<std::size_t>(columns.size(), maska.size()); ++k) {
            if (maska[k] == u'x' && row.has(columns[k])) row.set(columns[k], rows.field(columns[k]).empty_value());
        }
    }
}

void total_within_masks(Table& lines, const Columns& columns, const LinkTotals& options) {
    update_maska(lines, columns);
    total_by_links(lines, options);
    update_maska(lines, columns);
}

bool is_masked(ConstRow row, const Columns& columns, const ColumnName& column) {
    const auto found = std::ranges::find(columns, column);
    if (found == columns.end()) return false;
    return slice(row.get(col::maska).value_or(QString()), int(found - columns.begin()) + 1, 1) == u"x";
}

bool is_control_line(ConstRow row) {
    if (!row.has(col::str_num)) return false;
    const QString number = row.value(col::str_num).to_string().trimmed();
    return !number.isEmpty() && number.count(u'9') == number.size();
}

void drop_empty_control_lines(Table& rows) {
    const Columns amounts = amount_columns(rows, {col::gsum1});
    rows.erase_if([&](ConstRow row) { return is_control_line(row) && !has_amounts(row, amounts); });
}

Takes by_total_mark(ConstRow line) {
    if (is_total(line)) return Takes::sum;
    return line[col::znak].trimmed() == u">=" ? Takes::larger : Takes::nothing;
}

Takes by_sign_only(ConstRow line) {
    const QString znak = line[col::znak].trimmed();
    return znak.isEmpty() ? Takes::sum : znak == u">=" ? Takes::larger : Takes::nothing;
}

Takes by_sign_of_total(ConstRow line) {
    const QString znak = line[col::znak].trimmed();
    if (znak.contains(u'>')) return Takes::larger;
    return (znak.isEmpty() || znak == u"=") && line[col::calc_mark] ? Takes::sum : Takes::nothing;
}

}  // namespace zelmina
