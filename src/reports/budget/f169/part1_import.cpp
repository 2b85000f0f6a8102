// 0503169 part 1 as it comes from other programs and from packages.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/part1.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f169 {
namespace {

using namespace debt_col;
using account_part::synthetic;

constexpr FlagColumn voc_imp{u"voc_imp"}, show_flag2{u"show_flag2"};
constexpr int marked_line = 999, imported_line = 100;

const Columns current_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11};

QString without_blanks(QString text) {
    return text.remove(u' ');
}

// Every imported row is a detail line of this side.
void as_line_of(Row row, const QString& side) {
    row[rasdeln] = 1;
    row[dk] = side;
    row[col::rasdel] = 0;
    row[col::str_num] = imported_line;
    row[col::calc_mark] = false;
}

void as_lines_of(Table& rows, const QString& side) {
    for (Row row : rows) as_line_of(row, side);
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
        QHash<QString, int> sections;
        for (ConstRow account : folder().read(u"pbchet")) {
            if (account[show_flag2] && account[col::rasdel] >= 1 && account[col::rasdel] <= 3) {
                sections.insert(account[col::chet].trimmed().mid(1), account[col::rasdel]);
            }
        }
        QSet<QString> incomes, kinds;
        for (ConstRow code : folder().read(u"dohod"))
            incomes.insert(slice(code[col::kod], 4, 10) + slice(code[col::kod], 18, 3));
        for (ConstRow kind : folder().read(u"vid_ras").filter(is_detail)) kinds.insert(kind[col::vid].trimmed());
        for (Row row : rows) {
            const QString code = row[kodbk];
            const int known = sections.value(row[col::kod].trimmed().mid(1));
            row[rasdell] = known != 0                                                  ? known
                           : incomes.contains(slice(code, 4, 10) + slice(code, 18, 3)) ? 1
                           : kinds.contains(slice(code, 18, 3))                        ? 2
                                                                                       : 3;
        }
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
            as_line_of(row, side);
            row[kodbk] = text.left(20);
            row[col::kod] = chart_digit + text.right(8);
            row[col::rasdel] = section;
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
        QHash<QString, int> sections;  // by synthetic account: the highest section that the chart gives it
        for (ConstRow account : folder().read(u"pbchet")) {
            const int digits = account[col::rasdel];
            const QString of_account = synthetic(account[col::chet].trimmed());
            for (const int digit : account_part::section_digits(digits)) {
                if (digit > sections.value(of_account)) sections.insert(of_account, digit);
            }
        }
        for (Row row : rows) {
            row[kodbk] = without_blanks(row[kodbk]);
            row[col::kod] = chart_digit + without_blanks(row[col::kod]).right(8);
            if (!row[kodbk].isEmpty()) row[kodbk] = row[kodbk].leftJustified(20, u'0', true);
            row[rasdell] = sections.value(synthetic(row[col::kod]));
        }
        // The accounting program's totals of the budget and of each account would count the lines twice.
        rows.erase_if([](ConstRow row) {
            return row[rasdell] == 0 || row[kodbk].contains(u"бюдж") || row[kodbk].contains(u"Всегопосчету");
        });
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
