// 0503169 part 1 as it comes from other programs and from packages.

#include <set>

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/imported_lines.h"
#include "reports/budget/f169/part1.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;
using account_part::synthetic;

constexpr FlagColumn voc_imp{u"voc_imp"};
constexpr int marked_line = 999;

const Columns current_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11};

void as_lines_of(Table& rows, const QString& side) {
    for (Row row : rows) as_imported_line(row, 1, side);
}

// A row stands once in each section that the chart gives its synthetic account, the first two digits of its
// `rasdel`, or in the only one and in none; a row of twenty "0" stands once, in the highest. The sections that its
// code does not belong to are left out after.
Table in_sections(const Table& rows, const YearFolder& folder) {
    QHash<QString, std::set<int>> sections;  // 0: no section
    QHash<QString, int> highest;
    for (ConstRow account : folder.read(u"pbchet")) {
        const std::vector<int> digits = account_part::section_digits(account[col::rasdel]);
        const QString of_account = synthetic(account[col::chet].trimmed());
        sections[of_account].insert({digits.front(), digits.size() > 1 ? digits[1] : 0});
        highest[of_account] = std::max(highest.value(of_account), std::ranges::max(digits));
    }
    Table placed = rows.structure();
    for (ConstRow row : rows) {
        const QString of_account = synthetic(row[col::kod]);
        const auto found = sections.constFind(of_account);
        const std::set<int> own = found == sections.cend() ? std::set<int>{0}
                                  : row[kodbk] == no_code  ? std::set<int>{highest.value(of_account)}
                                                           : *found;
        for (const int section : own) placed.append(row)[rasdell] = section;
    }
    return placed;
}

// A code stays in its own section only: an income under incomes, a source under sources, any other under neither.
// Codes are told apart without their administrator, which the classifiers do not hold.
void keep_sections_of_codes(Table& rows, const YearFolder& folder) {
    QSet<QString> incomes, sources;
    for (ConstRow code : folder.read(u"dohod")) {
        if (!is_blank(code[col::kod_ot])) incomes.insert(classification_of(code[col::kod_ot]));
    }
    for (ConstRow code : folder.read(u"ist_fin")) {
        if (!is_blank(code[col::kod_ot])) sources.insert(slice(code[col::kod_ot], 4, 17));
    }
    rows.erase_if([&](ConstRow row) {
        if (row[kodbk] == no_code) return false;
        const bool is_income = incomes.contains(classification_of(row[kodbk]));
        const bool is_source = sources.contains(slice(row[kodbk], 4, 17));
        const int section = row[rasdell];
        return is_income != (section == 1) || is_source != (section == 3);
    });
}

// The program's total of a synthetic account brings last year's figures that its lines do not have: they go to the
// account and section of the line before it.
void take_synthetic_totals(Table& rows) {
    std::optional<std::pair<QString, int>> before;
    for (Row row : rows) {
        if (row[rasdell] != 0) {
            before = {row[col::kod].trimmed(), row[rasdell]};
            continue;
        }
        if (!before || !row[kodbk].contains(u"синтет") || !has_amounts(row, {c12, c13, c14})) continue;
        row[col::kod] = before->first;
        row[rasdell] = before->second;
        row[kodbk] = QString();
        clear_amounts(row, current_amounts);
        before.reset();
    }
}

}  // namespace

void f_1691::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& rows = preview.rows;
    if (!rows.has(c55) || !rows.has(kodbk)) return;
    totals_of_turnovers(rows);
    const Table part = part_lines(scheme(), 1);
    for (const int section : {1, 2, 3}) {
        if (!part.first(scheme_col::voc_bk, equals(col::rasdel, section)).value_or(false)) continue;
        rows.update(
            [&](ConstRow row) {
                return is_detail(row) && row[rasdell] == section && row[kodbk].trimmed().size() != 20 &&
                       !has_amounts(row, {c12, c13, c14}) && has_amounts(row, current_amounts);
            },
            [](Row row) { row[col::str_num] = marked_line; });
    }
    const QString side = side_of(*this);
    const CodeLengths lengths(part, col::rasdel);
    const bool keeps_codes = part.first(scheme_col::voc_bk).value_or(false);
    const bool keeps_administrator = scheme().first(scheme_col::voc_adm).value_or(false);
    const auto shape = [&](Row row) {
        if (!keeps_codes) return;
        QString code = row[kodbk];
        if (code.isEmpty()) code = no_code.toString();
        if (!keeps_administrator) code = overlay(code, 1, u"000");
        row[kodbk] = lengths.reduce(code, row[rasdell]);
    };

    if (options.source == ImportSource::keysystems && options.way.contains(u"ФК")) {
        as_lines_of(rows, side);
        sections_by_chart_or_code(rows, folder());
    } else if (options.source == ImportSource::keysystems) {
        rows.erase_if([](ConstRow row) { return row[col::kod].contains(u"888"); });
        // A line "РД=2" begins the lines of that section; the account text holds the code and then the account.
        int section = 0;
        Table kept = rows.structure();
        for (ConstRow read : rows) {
            const QString text = read[col::kod].trimmed();
            for (const int digit : {1, 2, 3}) {
                if (text.contains(u"РД="_s + QString::number(digit))) section = digit;
            }
            if (text.contains(u"РД") || !has_amounts(read, current_amounts + Columns{c12, c13, c14})) continue;
            if (text.left(20) == no_code) continue;
            const Row row = kept.append(read);
            as_imported_line(row, 1, side);
            row[kodbk] = text.left(20);
            row[col::kod] = chart_digit + text.right(8);
            // The section is that of the code; the line is a debt like any other, not a total.
            row[rasdell] = section;
            shape(row);
        }
        rows = kept;
    } else if (options.source == ImportSource::tax_service) {
        const QString chief = chief_administrator_code(scheme(), context().kppp());
        as_lines_of(rows, side);
        for (Row row : rows) {
            const QString text = row[col::kod].trimmed();
            row[kodbk] = (chief.isEmpty() ? u"000"_s : chief) + text.left(17);
            row[col::kod] = chart_digit + text.right(8);
            row[rasdell] = 1;
        }
    } else if (one_of(options.source, ImportSource::parus, ImportSource::one_c, ImportSource::one_c_8,
                      ImportSource::one_c_other)) {
        as_lines_of(rows, side);
        for (Row row : rows) {
            row[kodbk] = without_blanks(row[kodbk]);
            row[col::kod] = without_stray_characters(row[col::kod]);
        }
        split_code_and_account(rows);
        for (Row row : rows) {
            row[col::kod] = chart_digit + row[col::kod].trimmed().right(8);
            if (!row[kodbk].isEmpty()) row[kodbk] = row[kodbk].leftJustified(20, u'0', true);
        }
        rows = in_sections(rows, folder());
        rows.erase_if([](ConstRow row) { return row[kodbk].contains(u"бюдж"); });
        keep_sections_of_codes(rows, folder());
        take_synthetic_totals(rows);
        rows.erase_if([](ConstRow row) { return row[rasdell] == 0; });
        // The accounting program's total of each account would count its lines twice. It is told by its code, and
        // so before the code is cut to what the scheme keeps of it.
        rows.erase_if([](ConstRow row) { return row[kodbk].contains(u"Всегопосчету"); });
        for (Row row : rows) shape(row);
    }
}

// The rows of one organisation, before they become its report: codes as the scheme keeps them, the accounts that
// the side does not admit left out and listed, and last year's columns from last year's folder where the scheme
// asks for it.
Table f_1691::import_rows(Table rows, const ImportOptions&) {
    if (!rows.has(c55)) return rows;
    totals_of_turnovers(rows);
    if (!scheme().first(scheme_col::voc_adm).value_or(false)) {
        rows.update([](ConstRow row) { return !row[kodbk].isEmpty(); },
                    [](Row row) { row[kodbk] = overlay(row[kodbk], 1, u"000"); });
    }
    rows.erase_if(is_total);
    keep_admitted(rows, u"В отчет 0503169 не будут включены счета, недопустимые для ");
    for (Row row : rows) {
        const QString code = without_blanks(row[kodbk]);
        row[kodbk] = code.isEmpty() ? code : code.leftJustified(20, u'0', true);
    }
    if (scheme().first(voc_imp).value_or(false)) {
        const Table carried = last_years_balances();
        if (carried.any([](ConstRow row) { return has_amounts(row, {c12, c13, c14}); })) {
            for (Row row : rows) {
                for (const AmountColumn& column : {c12, c13, c14}) row[column] = 0;
            }
            rows.erase_if([](ConstRow row) { return !has_amounts(row, debt_amounts); });
            rows.append(carried);
        }
    }
    return rows;
}

}  // namespace zelmina::f169
