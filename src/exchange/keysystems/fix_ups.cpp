// The fix-ups that the Keysystems template names. Each is written for the export table of one form and reads its
// columns; a column that the table lacks throws.

#include "base/text.h"
#include "exchange/keysystems/text_files.h"

namespace zelmina {
namespace {

const TextColumn kod(u"kod"), chet(u"chet"), str_kod(u"str_kod");
const Column<Decimal> str_num(u"str_num");
const Column<bool> calc_mark(u"calc_mark");

QString stars(int count) {
    return QString(count, u'*');
}

QString zeros_before(const QString& text, int width) {
    return text.trimmed().rightJustified(width, u'0');
}

// Line numbers in the order of the rows, from 1.
void numbered(Table& rows, const RowTest& which = {}) {
    int position = 0;
    for (Row row : rows) {
        if (!which || which(row)) row[str_num] = Decimal(++position);
    }
}

void code_of_totals(Table& rows, const QString& code) {
    for (Row row : rows) {
        if (row[calc_mark] && is_blank(row[kod])) row[kod] = code;
    }
}

const std::map<QString, KeysystemsFixUp>& fix_ups() {
    static const std::map<QString, KeysystemsFixUp> all{
        {"ff171", [](Table&, const Names&) {}},
        {"ff172", [](Table& rows, const Names&) { numbered(rows); }},
        {"ff1841", [](Table& rows, const Names&) { code_of_totals(rows, "00085000000000000000"); }},
        {"ff1843",
         [](Table& rows, const Names&) {
             code_of_totals(rows, "00001000000000000000");
             for (Row row : rows) {
                 if (row[str_num] == Decimal(710)) row[kod] = stars(20);
             }
         }},
        {"ff3243",
         [](Table& rows, const Names&) {
             numbered(rows);
             if (!rows.has(str_kod)) rows.add_column(text_field(str_kod, 3));
             for (Row row : rows) row[str_kod] = zeros_before(row[str_num].to_string(0), 3);
         }},
        {"ff761",
         [](Table& rows, const Names&) {
             Table ordinary = rows.filter([](ConstRow row) { return !row[calc_mark]; });
             numbered(ordinary);
             ordinary.append(rows.filter([](ConstRow row) { return row[calc_mark]; }));
             rows = std::move(ordinary);
         }},
        {"ff772",
         [](Table& rows, const Names&) {
             for (Row row : rows) {
                 if (row[kod].trimmed().size() != 20) row[kod] = zeros_before(row[kod], 20);
             }
         }},
        {"ff140",
         [](Table& rows, const Names&) {
             for (int position = 0; Row row : rows) row[chet] = zeros_before(QString::number(position++), 3);
         }},
    };
    return all;
}

}  // namespace

const KeysystemsFixUp* keysystems_fix_up(const QString& name) {
    const auto found = fix_ups().find(name.trimmed().toLower());
    return found == fix_ups().end() ? nullptr : &found->second;
}

}  // namespace zelmina
