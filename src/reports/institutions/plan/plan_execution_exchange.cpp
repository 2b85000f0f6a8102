#include "reports/institutions/plan/plan_execution_exchange.h"

#include "app/row_terms.h"
#include "table/lookup.h"

namespace zelmina::plan_execution {
namespace {

using col::c;

constexpr FlagColumn prp{u"prp"};  // "Не печатать код строки": the code alone finds the line

QString code_of(ConstRow row) {
    return row[str_kod].trimmed();
}

// Columns 5 to 9 take what stood one column to the left; the plan is left empty.
void shift_right(Row row) {
    for (int k = 9; k > 4; --k) row[c[k]] = row[c[k - 1]];
    row[c[4]] = 0;
}

// What the other program numbers by its groups of lines: each group opens on a line and gives the rows that follow
// the lines of their codes.
struct Group {
    int opened_by;
    std::vector<std::pair<QStringView, int>> lines;  // the first of these found in the code
    int last;                                        // the line that ends the group
};

const Group coded_groups[] = {
    {520,
     {{u"171", 521}, {u"520", 522}, {u"620", 523}, {u"540", 524}, {u"640", 525}, {u"710", 528}, {u"810", 529}},
     529},
    {620, {{u"171", 621}, {u"720", 625}, {u"820", 626}}, 626},
    {910, {{u"130", 911}, {u"180", 912}}, 912},
};

}  // namespace

Table from_keysystems(Table rows, const Table& scheme) {
    const Lookup by_line_and_code(
        scheme, [](ConstRow line) { return Key{QString(QString::number(line[col::str_num]) + code_of(line))}; });
    const Lookup by_code(scheme.filter([](ConstRow line) { return line.get(prp).value_or(false); }),
                         [](ConstRow line) { return Key{code_of(line)}; });
    for (Row row : rows) {
        if (row[str_kod].contains(u'*')) row[str_kod] = QString();
        if (const auto line = by_line_and_code.find({QString(QString::number(row[col::str_num]) + code_of(row))})) {
            row.assign(*line, {col::rasdel, col::calc_mark, col::k_name, str_num1});
        }
        if (row.value(str_num1).is_null() || row[str_num1] == 0) {
            if (const auto line = by_code.find({code_of(row)})) {
                row.assign(*line, {col::str_num, col::calc_mark, col::rasdel, col::k_name, str_num1});
            }
        }
        if (row[col::rasdel] == 4) shift_right(row);
    }
    return rows;
}

// The rows are read in their order under one group at a time: a group that opens ends the one before it, also where
// that one's last line never came.
Table from_parus(Table rows) {
    int free_group = 0;  // 200, or 951 for the rows after line 950
    const Group* group = nullptr;
    for (Row row : rows) {
        const int line = row[col::str_num];
        const QString code = code_of(row);
        if (line == 200 || line == 950) {
            free_group = line == 200 ? 200 : 951;
            group = nullptr;
            continue;
        }
        if (free_group != 0) {
            if (!code.isEmpty()) {
                row[col::str_num] = free_group;
                continue;
            }
            if (line != 0) free_group = 0;
        }
        if (const auto opened = std::ranges::find_if(
                coded_groups, [&](const Group& g) { return g.opened_by == line && (line != 910 || code.size() < 3); });
            opened != std::end(coded_groups)) {
            group = &*opened;
            continue;
        }
        if (!group) continue;
        const auto found =
            std::ranges::find_if(group->lines, [&](const auto& entry) { return code.contains(entry.first); });
        if (found == group->lines.end()) continue;
        row[col::str_num] = found->second;
        if (found->second == group->last) group = nullptr;
    }
    rows.erase_if([](ConstRow row) { return row[col::str_num] == 0; });
    for (Row row : rows) {
        if (row[col::str_num] > 900) shift_right(row);
    }
    return rows;
}

Table numbered_by_scheme(Table rows, const Table& scheme) {
    if (rows.sum(str_num1) != 0) return rows;
    const Lookup lines(scheme, [](ConstRow line) { return Key{line[col::rasdel], line[col::str_num], code_of(line)}; });
    for (Row row : rows) {
        if (const auto line = lines.find({row[col::rasdel], row[col::str_num], code_of(row)})) {
            row[str_num1] = (*line)[str_num1];
        }
    }
    return rows;
}

Table matched_to_scheme(Table rows, const Table& scheme) {
    rows.erase_if([](ConstRow row) {
        return row[str_kod].contains(u"Код") || (is_blank(row[str_kod]) && row[col::str_num] == 0);
    });
    int above = 0;
    for (Row row : rows) {
        if (code_of(row).size() != 3) row[str_kod] = QString();
        if (row[col::str_num] == 0) row[col::str_num] = above;
        above = row[col::str_num];
        const int line = row[col::str_num];
        row[col::rasdel] = line <= 100 ? 1 : line < 500 ? 2 : line < 910 ? 3 : 4;
    }
    const auto key = [](ConstRow row) {
        const bool by_code = row[col::rasdel] <= 2 && !code_of(row).isEmpty();
        return by_code ? Key{row[col::rasdel], code_of(row), 0} : Key{row[col::rasdel], QString(), row[col::str_num]};
    };
    const auto scheme_key = [](ConstRow line) {
        const bool by_code = line[col::rasdel] <= 2 && !code_of(line).isEmpty();
        return by_code ? Key{line[col::rasdel], code_of(line), 0}
                       : Key{line[col::rasdel], QString(), line[col::str_num]};
    };
    const Lookup lines(scheme, scheme_key);
    Columns taken{col::k_name, col::str_num, str_num1};
    if (rows.has(maskvfo)) taken.push_back(maskvfo);
    Table matched = rows.structure();
    for (ConstRow row : rows) {
        const auto line = lines.find(key(row));
        if (!line) continue;
        Row kept = matched.append(row);
        kept.assign(*line, taken);
    }
    return matched.sorted_by({col::str_num});
}

}  // namespace zelmina::plan_execution
