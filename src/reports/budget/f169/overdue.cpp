/*
 * Makes the lines, totals, columns and export step of overdue debts. New lines come from sums of
 * part 1 through append_overdue() or from members' lines through summed_as_own(); both stamp part
 * 2, the organisation and the month and clear the calculation mark, which append_total() sets. The
 * functions keep no state but the constant key of line_key().
 */
#include "reports/budget/f169/overdue.h"

#include <utility>

#include "app/codes.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "reports/engine/creport.h"
#include "table/lookup.h"

namespace zelmina::overdue {

using namespace debt_col;

const Columns& line_key() {
    static const Columns key{dk, rasdeln, col::kod, col::rasdel, kodbk, rasdell, arose, due, party_inn};
    return key;
}

namespace {

// Total lines name no reason, so the test is kept to detail lines. The column is captured by copy
// because the returned test outlives this call.
RowTest lacks(const TextColumn& column) {
    return [column](ConstRow row) { return is_detail(row) && is_blank(row[column]); };
}

}  // namespace

ReportColumn arose_column() {
    return key_column(arose, u"3.Дата возникновения ", 80).editable().mask(dat_mask).red_if(ErrorDigit{5});
}

ReportColumn due_column() {
    return key_column(due, u"4.Дата исполнения по правовому основанию ", 80)
        .editable()
        .mask(dat_mask)
        .red_if(ErrorDigit{6});
}

ReportColumn reason_column(CodePicker pick) {
    return key_column(reason, u"7.Код причины образования", 50).picker(std::move(pick)).red_if(lacks(reason));
}

ReportColumn explanation_column(CodePicker pick) {
    return key_column(explanation, u"8.Пояснения причины образования ", 200)
        .editable()
        .picker(std::move(pick))
        .red_if(lacks(explanation));
}

void append_overdue(Table& rows, const Table& sums, int org_id, int month) {
    for (ConstRow sum : sums) {
        const Row row = rows.append();
        // The dates, debtor and reason are not set here: a sum of part 1 is known by account and
        // code alone, and the rest is entered on the new line.
        row.assign(sum, {dk, col::rasdel, rasdell, col::kod, kodbk});
        row[amount] = sum[c11];
        row[rasdeln] = 2;
        row[col::org_id] = org_id;
        row[col::month_n] = month;
        row[col::calc_mark] = false;
    }
}

Table summed_as_own(const Table& rows, int org_id, int month) {
    // The reason and explanation are not in the key, so two debts of 100 and 50 that differ in
    // these alone become one line of 150; another date or debtor keeps them apart.
    Table sums = rows.sum_by({dk, col::kod, kodbk, rasdell, col::rasdel, arose, due, party_inn}, {amount});
    for (Row row : sums) {
        row[col::org_id] = org_id;
        row[col::month_n] = month;
        row[rasdeln] = 2;
        row[col::calc_mark] = false;
    }
    return sums;
}

void append_total(Table& lines, ConstRow like, const Table& covered, const QString& caption, int role) {
    // The copy brings the side, organisation and month of `like`; the fields that would name a
    // single debt are then overwritten or emptied.
    const Row line = lines.append(like);
    line[col::kod] = caption;
    line[col::rasdel] = role;
    line[rasdell] = 0;
    line[kodbk] = QString();
    line[amount] = covered.sum(amount);
    for (const TextColumn& column : {arose, due, party_inn, party_name, reason, explanation}) line[column] = QString();
    line[col::calc_mark] = true;
}

std::vector<PrintColumn> printed_columns(bool with_account_names) {
    std::vector<PrintColumn> columns{print_name(col::kod, u"Номер (код) счета бюджетного учета", 18)};
    if (with_account_names) columns.push_back(print_name(TextColumn(u"ch_name"), u"Наименование счета", 24));
    for (PrintColumn column :
         {print_code(kodbk, u"Код по бюджетной классификации", 22), print_amount(amount, u"Сумма, руб."),
          print_code(arose, u"Дата|возникновения", 9), print_code(due, u"Дата|исполнения по правовому основанию", 9),
          print_code(party_inn, u"Дебитор (кредитор)|ИНН", 12),
          print_name(party_name, u"Дебитор (кредитор)|наименование", 30),
          print_code(reason, u"Причины образования|код", 6),
          print_name(explanation, u"Причины образования|пояснения", 30)}) {
        columns.push_back(std::move(column));
    }
    return columns;
}

QString package_code(const QString& code) {
    // Blanks go first so that they do not count towards the twenty: "0702 244" becomes "0702244"
    // and thirteen "0". A longer code is cut, and one of blanks alone stays empty instead of
    // turning into zeros.
    const QString joined = QString(code).remove(u' ');
    return joined.isEmpty() ? joined : joined.leftJustified(20, u'0', true);
}

KeysystemsStep debtors_and_reasons(const creport& report, bool without_totals) {
    // The step keeps a reference to `report`, so the report must live until the step has run.
    return {"debtors and reasons", {}, [&report, without_totals](Table rows, KeysystemsExport&) {
                if (without_totals) rows.erase_if(is_total);
                const Lookup reasons(report.context().folder().read(u"klas169"), {col::kod});
                for (Row row : rows) {
                    // Rows that give no part are taken for part 2; those of another part pass
                    // unchanged.
                    if (row.get(rasdeln).value_or(2) != 2) continue;
                    row[party_inn] = row[party_inn].trimmed().left(10);
                    const auto found = reasons.find({row[reason].trimmed()});
                    // An explanation already on the line is replaced, and a reason that the
                    // classifier lacks leaves it empty.
                    row[explanation] = found ? (*found).get(TextColumn(u"k_name1")).value_or(QString()) : QString();
                }
                return rows;
            }};
}

}  // namespace zelmina::overdue
