/*
 * Lays the rows of one section on the scheme's lines, one block of lines per organisation, and
 * works out the totals in fifteen passes. Amounts are found by organisation and trimmed code and
 * kept in a separate list while the passes run; they reach the table when the passes are done, and
 * `saldo` is taken last, from the finished plan and fact. Empty input skips the passes and gives a
 * single block with zero amounts for `org_id`.
 */
#include "calc/derived/fresh_scheme317.h"

#include <map>
#include <set>

#include "app/codes.h"
#include "calc/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr int passes = 15;
constexpr FlagColumn iskl{u"iskl"};  // left out of the report

IntColumn link_of(int pass) {
    return IntColumn{QStringLiteral("itog%1").arg(pass)};
}

Fields fields_of(const Columns& amounts, bool with_saldo) {
    Fields fields{integer_field(col::org_id),     text_field(col::k_name, 254), text_field(col::kod, 20),
                  text_field(col::schem_str, 10), text_field(col::str_num, 10), integer_field(col::rasdel)};
    for (const ColumnName& amount : amounts) fields.push_back(amount_field(amount));
    if (with_saldo) fields.push_back(amount_field(col::saldo));
    fields.push_back(logical_field(col::calc_mark));
    fields.push_back(logical_field(col::show_flag));
    for (int pass = 1; pass <= passes; ++pass) fields.push_back(integer_field(link_of(pass)));
    return fields;
}

}  // namespace

Table on_fresh_scheme317(const Table& scheme, const Table& rows, const FreshScheme317& how) {
    const bool single = !how.single.empty();
    const Columns amounts = single ? Columns{how.single} : Columns{col::plan, col::fact};
    const bool empty = rows.empty();

    std::vector<int> organisations;
    if (empty) {
        organisations = {how.org_id};
    } else {
        std::set<int> found;
        // The set keeps each organisation once, in ascending order of id, and so fixes the order
        // of the blocks in the result.
        for (ConstRow row : rows) found.insert(row[col::org_id]);
        organisations.assign(found.begin(), found.end());
    }
    // With an `org_id` and some rows, the lines of all sections are laid, yet amounts are looked
    // up for `how.section` alone: lines of other sections start at zero and can change only
    // through links.
    const bool only_section = how.org_id == 0 || empty;
    const Table lines = scheme.filter([&](ConstRow line) {
        return !line.get(iskl).value_or(false) && (!only_section || line[col::rasdel] == how.section);
    });

    // The first row of each organisation and code.
    std::map<std::pair<int, QString>, std::size_t> first;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        first.try_emplace({rows[index][col::org_id], QString(rows[index][col::kod]).trimmed()}, index);
    }

    Table result(fields_of(amounts, !single && !empty), "qtmp_317");
    for (const int organisation : organisations) {
        struct Laid {
            int line;
            bool shown;
            std::array<int, passes> links;
            std::vector<Decimal> amounts;
        };
        std::vector<Laid> laid;
        const std::size_t start = result.size();
        for (ConstRow line : lines) {
            Row row = result.append();
            row[col::org_id] = organisation;
            row[col::k_name] = line[col::k_name];
            row[col::kod] = line[col::kod];
            row[col::schem_str] = str_templ(int(line[col::str317]));
            row.set(col::str_num, str_templ(int(line[col::str_num])));  // a text here
            row[col::rasdel] = line[col::rasdel];
            const bool shown = line.get(col::show_flag).value_or(false);
            // A hidden line loses its total mark, in step with the passes below, which do not
            // overwrite its amounts.
            row[col::calc_mark] = line[col::calc_mark] && shown;
            row[col::show_flag] = shown;
            Laid entry{.line = line[col::str_num], .shown = shown, .links = {}, .amounts = {}};
            for (int pass = 1; pass <= passes; ++pass) {
                entry.links[pass - 1] = line.get(link_of(pass)).value_or(0);
                row[link_of(pass)] = entry.links[pass - 1];
            }
            std::optional<std::size_t> source;
            if (!empty && line[col::rasdel] == how.section) {
                if (const auto found = first.find({organisation, QString(line[col::kod]).trimmed()});
                    found != first.end()) {
                    source = found->second;
                }
            }
            for (const ColumnName& amount : amounts) {
                entry.amounts.push_back(source ? Decimal(rows[*source].value(amount).as<Decimal>()) : Decimal());
            }
            laid.push_back(std::move(entry));
        }
        if (!empty) {
            for (int pass = 0; pass < passes; ++pass) {
                std::map<int, std::vector<Decimal>> sums;
                for (const Laid& entry : laid) {
                    const int link = entry.links[pass];
                    if (link == 0) continue;
                    std::vector<Decimal>& sum = sums[std::abs(link)];
                    sum.resize(amounts.size());
                    for (std::size_t k = 0; k < amounts.size(); ++k) {
                        sum[k] += link < 0 ? -entry.amounts[k] : entry.amounts[k];
                    }
                }
                for (Laid& entry : laid) {
                    if (!entry.shown) continue;
                    // A line that no link of this pass points to keeps what it has, whether a
                    // looked-up amount or the total of an earlier pass.
                    if (const auto sum = sums.find(entry.line); sum != sums.end()) entry.amounts = sum->second;
                }
            }
        }
        // `start` is the first row of this organisation's block, so `laid[k]` and row `start + k`
        // are the same line.
        for (std::size_t k = 0; k < laid.size(); ++k) {
            Row row = result[start + k];
            for (std::size_t a = 0; a < amounts.size(); ++a) row.set(amounts[a], laid[k].amounts[a]);
        }
    }
    if (!single && !empty) {
        for (Row row : result) row[col::saldo] = row[col::plan] - row[col::fact];
    }
    return result;
}

}  // namespace zelmina
