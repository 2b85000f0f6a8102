/*
 * Turns rows of other programs' files into detail lines of the form, with their part, side, code,
 * account and section. The functions change the rows in place and share no state. The section is
 * sought by the account and by positions within a twenty-character code, so both fields must be
 * ready before sections_by_chart_or_code() runs.
 */
#include "reports/budget/f169/imported_lines.h"

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/debt_terms.h"
#include "storage/year_folder.h"

namespace zelmina::f169 {

using namespace debt_col;

constexpr int imported_line = 100;

void as_imported_line(Row row, int part, const QString& side) {
    row[rasdeln] = part;
    row[dk] = side;
    row[col::rasdel] = 0;
    row[col::str_num] = imported_line;
    row[col::calc_mark] = false;
}

QString without_stray_characters(QStringView text) {
    constexpr char16_t stray[] = {u' ', 0, 1, 9, 10, 13, 28, 29, 30, 31, 127, 0x98, 0xA0};
    QString kept;
    for (const QChar c : text) {
        if (std::ranges::find(stray, c.unicode()) == std::end(stray)) kept += c;
    }
    return kept;
}

void split_code_and_account(Table& rows) {
    // The first row with an account decides how the whole table is read; the later rows are not
    // examined one by one.
    const std::optional<ConstRow> first =
        std::as_const(rows).find([](ConstRow row) { return !row[col::kod].isEmpty(); });
    if (!first) {
        for (Row row : rows) {
            const QString both = row[kodbk].trimmed();
            // A text of 26 characters parts into 17 of the code and 9 of the account; the "000"
            // below brings the code to 20.
            row[col::kod] = both.right(9);
            row[kodbk] = u"000"_s + both.left(17);
        }
    } else if ((*first)[kodbk].isEmpty()) {
        for (Row row : rows) row[kodbk] = u"000"_s + row[col::kod].left(17);
    } else {
        for (Row row : rows) row[kodbk] = row[kodbk].trimmed().leftJustified(20, u'0', true);
    }
}

void sections_by_chart_or_code(Table& rows, const YearFolder& folder) {
    QHash<QString, int> sections;
    for (ConstRow account : folder.read(u"pbchet")) {
        if (account[FlagColumn(u"show_flag2")] && account[col::rasdel] >= 1 && account[col::rasdel] <= 3) {
            // Keyed without the account's first character, as the lookup below is. Sections
            // outside 1 to 3 are not entered, so the 0 that value() gives for an absent account
            // can mean "unknown".
            sections.insert(account[col::chet].trimmed().mid(1), account[col::rasdel]);
        }
    }
    QSet<QString> incomes, kinds;
    for (ConstRow code : folder.read(u"dohod")) incomes.insert(classification_of(code[col::kod]));
    for (ConstRow kind : folder.read(u"vid_ras").filter(is_detail)) kinds.insert(kind[col::vid].trimmed());
    for (Row row : rows) {
        const QString code = row[kodbk];
        const int known = sections.value(row[col::kod].trimmed().mid(1));
        row[rasdell] = known != 0                                  ? known
                       : incomes.contains(classification_of(code)) ? 1
                       : kinds.contains(slice(code, 18, 3))        ? 2
                                                                   : 3;
    }
}

}  // namespace zelmina::f169
