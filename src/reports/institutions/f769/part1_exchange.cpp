// 0503769 part 1 as it comes from other programs and packages, and as it goes to Keysystems and the tax service.

#include <QHash>
#include <algorithm>
#include <numeric>
#include <utility>

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/f769/part1.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina::f769 {
namespace {

using namespace debt_col;
using account_part::synthetic;

constexpr FlagColumn voc_imp{u"voc_imp"}, show_flag2{u"show_flag2"};
constexpr TextColumn priz{u"priz"}, st{u"st"};
constexpr int marked_line = 999, imported_line = 100;

const Columns current_amounts{c2, c3, c4, c55, c5, c6, c77, c7, c8, c9, c10, c11};

// The lowest section that the chart gives the accounts of these positions of `kod`.
int section_by_chart(const Table& chart, QStringView kod, int from, int length) {
    int lowest = 0;
    for (ConstRow account : chart) {
        if (!account[show_flag2] || slice(account[col::chet].trimmed(), from, length) != slice(kod, from, length)) {
            continue;
        }
        const QString digits = QString::number(account[col::rasdel]);
        const int first = digits.left(1).toInt();
        if (lowest == 0 || first < lowest) lowest = first;
    }
    return lowest;
}

// Whether a code is worth nothing as a number: its leading digits, if any, are zeros. A code of twenty digits may be
// larger than any machine word, so it is not converted.
bool is_of_zeros(QStringView code) {
    for (const QChar c : code.trimmed()) {
        if (!c.isDigit()) return true;
        if (c != u'0') return false;
    }
    return true;
}

// The key of a line as the tax service reads it: a line's account; a total's, the account or synthetic account that
// it sums; the report's own total, "99999".
QString tax_key(ConstRow row) {
    const QString key = row[chet].trimmed();
    if (key == u"99999" || row[col::rasdel] == all_debts) return u"99999   "_s;
    if (!is_total(row)) return key + "000";
    const QString covered = row[col::rasdel] == of_synthetic ? slice(key, 2, 3) : slice(key, 2, 5);
    return u'0' + covered + "00000";
}

}  // namespace

// A file just read: the layout of the program that wrote it made this form's, and the rows whose codes the totals
// would refuse marked with line 999 for the import window.
void b_7691::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& rows = preview.rows;
    if (!rows.has(c55) || !rows.has(kodbk)) return;
    totals_of_turnovers(rows);
    const ImportSource source = options.source;
    const bool is_keysystems = source == ImportSource::keysystems;
    if (is_keysystems) {
        for (Row row : rows) {
            if (row[kodbk].contains(u'*')) row[kodbk] = QString();
        }
        rows.erase_if([](ConstRow row) { return row[kodbk].trimmed().isEmpty() && row[c12].is_zero(); });
        rows.update([](ConstRow row) { return row[kodbk].trimmed().isEmpty(); },
                    [](Row row) {
                        for (const AmountColumn& column : {c2, c3, c4, c55, c6, c77, c8, c9, c10, c11}) row[column] = 0;
                    });
    }
    if (source != ImportSource::package && source != ImportSource::tax_service) {
        const Table chart = folder().read(u"pbchet1");
        if (source == ImportSource::parus) {
            Table kept = rows.structure();
            for (Row row : rows) {
                const QString kod = without_blanks(row[col::kod]);
                if (row[chet].trimmed().isEmpty()) row[chet] = kod.right(9);
                if (kod.contains(u"000")) row[kodbk] = kod.left(17);
                if (kod.contains(u"синтетич")) row[kodbk] = kod;
                row[col::kod] = row[chet];
                if (!row[kodbk].contains(u"000") && !row[kodbk].contains(u"синтетич")) continue;
                const Row line = kept.append(row);
                if (line[kodbk].contains(u"синтетич")) {
                    line[kodbk] = QString();
                    for (const ColumnName& column : debt_amounts) line[AmountColumn(column)] = 0;
                }
            }
            rows = kept;
        }
        QSet<QString> kinds, kosgu_of_incomes;
        for (ConstRow kind : read_if_present(folder(), u"vid_ras")) kinds.insert(kind[col::vid].trimmed());
        for (ConstRow article : read_if_present(folder(), u"tspgs")) {
            if (occurs(u"1", QString::number(article.get(col::rasdel).value_or(0)))) {
                kosgu_of_incomes.insert(article[st].trimmed());
            }
        }
        for (Row row : rows) {
            QString kod = row[col::kod].trimmed().remove(u".00"_s).remove(u' ');
            row[rasdeln] = 1;
            row[dk] = side_of(*this);
            row[col::rasdel] = 0;
            row[col::str_num] = imported_line;
            row[col::calc_mark] = false;
            QString code = row[kodbk].trimmed();
            if (!code.isEmpty() && kod.size() == 26) code = "000" + kod.left(17);
            if (code.size() == 17) code = "000" + code;
            row[kodbk] = code;
            const QString ending = code.right(3);
            int section = 0;
            if (!code.isEmpty() && ending != u"000" && kinds.contains(ending)) section = 2;
            if (section == 0 && !code.isEmpty() && ending != u"000" && kosgu_of_incomes.contains(ending)) section = 1;
            if (is_keysystems && kod.contains(u"40160")) section = 2;
            const bool uncoded = code.isEmpty() || (source == ImportSource::parus && code == no_code);
            if ((source == ImportSource::parus || is_keysystems) && uncoded) {
                if (const int by_chart = section_by_chart(chart, kod.right(9), 2, 3)) section = by_chart;
            }
            if (source == ImportSource::one_c_other && is_of_zeros(code)) {
                if (const int by_chart = section_by_chart(chart, kod.right(9), 2, 5)) section = by_chart;
            }
            row[rasdell] = section;
            row[col::kod] = stored_digit + kod.right(8);
        }
        rows.erase_if([](ConstRow row) { return row[rasdell] == 0 || !has_amounts(row, debt_amounts); });
    }
    if (!DebtScheme::of(scheme()).keeps_codes) return;
    Table checked = rows;
    if (!checked.has(col::id)) checked.add_column(integer_field(col::id));
    if (!checked.has(col::maska)) checked.add_column(text_field(col::maska, 15));
    for (Row row : checked) row[col::id] = 0;
    check_codes(checked, DebtScheme::of(scheme()));
    for (ConstRow row : checked) {
        if (ErrorDigit{3}(row)) rows[row.index()][col::str_num] = marked_line;
    }
}

// The rows of one organisation, before they become its report: temporary disposal without codes on 30401 where the
// chart gives it none, the organisation's section in codes that lack one, the accounts that the side does not admit
// left out and listed, and last year's columns from last year's folder where the scheme asks for it.
Table b_7691::import_rows(Table rows, const ImportOptions& options) {
    if (!rows.has(c55)) return rows;
    const Table chart = folder().read(u"pbchet1");
    const auto disposal = chart.find([](ConstRow row) { return row[col::chet].contains(u"30401"); });
    if (disposal && (*disposal)[col::rasdel] == 0) {
        const SupportKinds kinds(folder());
        const SupportKind* kind = kinds.find(organisation().plat_mark);
        if (kind && kind->vbdi.contains(u'3')) {
            rows.update([](ConstRow row) { return row[col::kod].contains(u"30401"); },
                        [](Row row) {
                            row[rasdell] = 0;
                            row[kodbk] = no_code.toString();
                            row[col::str_num] = 1;
                        });
        }
    }
    totals_of_turnovers(rows);
    if (options.source != ImportSource::package && options.source != ImportSource::tax_service) {
        const QString section = section_of_expenses(folder(), org_id());
        if (!section.isEmpty()) {
            rows.update([](ConstRow row) { return slice(row[kodbk], 4, 4) == u"0000"; },
                        [&](Row row) { row[kodbk] = overlay(row[kodbk], 4, section.left(4)); });
        }
    }
    rows.erase_if(is_total);

    // Every account left out is named, with a code or without one: nothing disappears unsaid.
    const DebtSide side = side_terms(folder(), side_of(*this));
    const QStringList refused =
        drop_inadmissible(rows, side_accounts(folder(), side, vbd(), true), vbd(), debt_amounts);
    if (!refused.isEmpty()) {
        tell({"В отчет 0503769 не будут включены счета, недопустимые для " + side.word +
                  " задолженности: " + refused.join(u','),
              "Внимание!", Icon::warning});
    }

    if (scheme().first(voc_imp).value_or(false)) {
        Table carried = last_years(month(), {c12, c13, c14});
        carried.fill(kodbk, no_code.toString());
        if (!carried.empty()) {
            for (Row row : rows) {
                for (const AmountColumn& column : {c12, c13, c14}) row[column] = 0;
            }
            rows.erase_if([](ConstRow row) { return !has_amounts(row, debt_amounts); });
            rows.append(carried);
        }
    }
    return rows;
}

// The copy for Keysystems: the totals under their key codes, lines without a code only where they hold last year's
// figures, and no comparison with last year on the accounts' totals or in the budget's own consolidation.
KeysystemsSteps b_7691::keysystems_steps() {
    return unless_empty({
        {"totals under key codes",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.update(is_total, [](Row row) {
                 row[col::kod] = row[col::rasdel] == all_debts ? u"888888888"_s : row[col::kod].trimmed().right(9);
                 row[kodbk] = QString(20, u'8');
                 row[rasdell] = 1;
             });
             return rows;
         }},
        {"lines without a code hold last year's figures",
         {},
         [](Table rows, KeysystemsExport&) {
             rows.erase_if([](ConstRow row) {
                 return is_detail(row) && row[kodbk].trimmed().isEmpty() && !has_amounts(row, current_amounts);
             });
             return rows;
         }},
        {"last year on the synthetic totals",
         {},
         [this](Table rows, KeysystemsExport&) {
             const bool budgets_own = is_budgets_own();
             rows.update(
                 [&](ConstRow row) { return row[col::rasdel] == of_account || (budgets_own && is_detail(row)); },
                 [](Row row) {
                     for (const AmountColumn& column : {c12, c13, c14}) row[column] = 0;
                 });
             return rows;
         }},
    });
}

// The tables of the tax service: the rows summed by line, with the key of each line as the service orders it.
ExportTables b_7691::export_fns(Table rows) {
    return tax_tables(*this, rows, [](Table taken) {
        taken = taken.sum_by({chet, col::rasdel, dk, col::kod}, debt_amounts);
        taken.add_column(text_field(priz, 1));
        for (Row row : taken) row[chet] = tax_key(row);
        // From the highest key down, a total before the lines of its key; then by side and account.
        std::vector<std::size_t> order(taken.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::ranges::stable_sort(order, [&taken](std::size_t left, std::size_t right) {
            const ConstRow a = std::as_const(taken)[left], b = std::as_const(taken)[right];
            if (const auto by_key = compare_text(b[chet], a[chet]); by_key != 0) return by_key < 0;
            if (a[col::rasdel] != b[col::rasdel]) return a[col::rasdel] > b[col::rasdel];
            if (const auto by_side = compare_text(a[dk], b[dk]); by_side != 0) return by_side < 0;
            return compare_text(a[col::kod], b[col::kod]) < 0;
        });
        return taken.take(order);
    });
}

}  // namespace zelmina::f769
