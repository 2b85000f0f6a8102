// The fix-ups that the Keysystems template names. Each is written for the export table of one form and reads its
// columns; a column that the table lacks throws.

#include "app/context.h"
#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/settlements.h"
#include "exchange/keysystems/text_files.h"

namespace zelmina {
namespace {

const TextColumn kod(u"kod"), chet(u"chet"), str_kod(u"str_kod"), korrch(u"korrch"), kod_ppp(u"kod_ppp");
const TextColumn vidb(u"vidb"), okato(u"okato"), okat(u"okat"), c8(u"c8"), ved(u"ved"), adm(u"adm"), rasd(u"rasd");
const TextColumn cst(u"cst"), vid(u"vid"), kodbk(u"kodbk"), c40(u"c40"), k_name(u"k_name"), uks(u"uks");
const TextColumn pst(u"pst"), pst00(u"pst00"), str_voc(u"str_voc"), nstr(u"nstr"), plat_mark(u"plat_mark");
const TextColumn ctr(u"ctr"), eco_st(u"eco_st");
const Column<Decimal> str_num(u"str_num");
const Column<bool> calc_mark(u"calc_mark");
const IntColumn rasdel(u"rasdel"), month_n(u"month_n");

// Stars fill a code column to its full width where a total has no code of its own.
QString stars(int count) {
    return QString(count, u'*');
}

// Text that is already wider is trimmed but not cut: "123" to width 5 gives "00123", while
// "123456" stays whole.
QString zeros_before(const QString& text, int width) {
    return text.trimmed().rightJustified(width, u'0');
}

// Line numbers in the order of the rows, from 1.
void numbered(Table& rows, const RowTest& which = {}) {
    // Rows that `which` rejects keep their number and use none up, so the numbers given have no
    // gaps. Without a test each row is numbered.
    int position = 0;
    for (Row row : rows) {
        if (!which || which(row)) row[str_num] = Decimal(++position);
    }
}

// A column that the fix-up adds, or the one that the table has.
void ensure_text(Table& rows, const TextColumn& column, int width) {
    if (!rows.has(column)) rows.add_column(text_field(column, width));
}

// The rows, less some, ordered by a key, with a first column numbered in that order.
Table numbered_first(const Table& rows, const TextColumn& column, int width) {
    // The column must come first in the layout, so the table is built anew; a column of that name
    // in the old table is dropped with its values. The new one is left blank for the caller to
    // fill.
    Fields fields{text_field(column, width)};
    for (const Field& field : rows.fields()) {
        if (field.name != ColumnName(column)) fields.push_back(field);
    }
    Table built(fields);
    for (ConstRow row : rows) {
        Row added = built.append();
        for (const Field& field : rows.fields()) {
            if (field.name != ColumnName(column)) added.set(field.name, row.value(field.name));
        }
    }
    return built;
}

QString digits(int number, int width) {
    return QString::number(number).rightJustified(width, u'0');
}

// For the fix-ups that read tables of the year's folder: it stops them with a message when the
// place has no context.
const Context& context_of(const FixUpPlace& place) {
    if (!place.context) throw Error("Процедуре обработки нужна папка года");
    return *place.context;
}

// The rows of a month, a section and perhaps a key, each summed into a total row by the fix-up's own making.
void append_totals(Table& rows, const std::vector<Table>& groups, const std::function<void(Row, ConstRow)>& made,
                   const Columns& summed) {
    // The groups are tables of their own, so the rows appended here do not enter the sums. `made`
    // receives the group's last row to copy the month and section from. Sums are written after it
    // and therefore prevail over what it put into those columns. Empty groups give no total, and
    // summed columns that the table lacks are skipped.
    for (const Table& group : groups) {
        if (group.empty()) continue;
        Row total = rows.append();
        made(total, group.back());
        for (const ColumnName& column : summed) {
            if (rows.has(column)) total.set(column, group.sum(column));
        }
    }
}

// Fills only totals whose code is blank; a code that the form has already written stays.
void code_of_totals(Table& rows, const QString& code) {
    for (Row row : rows) {
        if (row[calc_mark] && is_blank(row[kod])) row[kod] = code;
    }
}

// The table is built at the first call and kept. Its keys are in lower case because the lookup
// lowers the name that it is given.
const std::map<QString, KeysystemsFixUp>& fix_ups() {
    static const std::map<QString, KeysystemsFixUp> all{
        {"ff364",
         [](Table& rows, const FixUpPlace& place) {
             const Table sources = read_if_present(context_of(place).folder(), u"ist_fin");
             const IntColumn str428(u"str428");
             for (Row row : rows) {
                 const int section = row[rasdel];
                 // The code of a total depends on its section. Sections other than 1 to 3 get none
                 // here.
                 if (row[calc_mark] && is_blank(row[kod])) {
                     if (section == 1) row[kod] = "00085000000000000000";
                     if (section == 2) row[kod] = "00096000000000000000";
                     if (section == 3) row[kod] = "00079000000000000000";
                 }
                 if (!row[calc_mark] && section != 2 && rows.has(c8) && is_blank(row[c8])) row[c8] = "00";
                 // Section 4 takes a blank code from `ist_fin`, by the row whose `str428` equals
                 // the line number. A line that is not found there stays blank.
                 if (section == 4 && is_blank(row[kod]) && sources.has(str428)) {
                     const int line = row[str_num].to_int();
                     row[kod] = sources.first(col::kod, equals(str428, line)).value_or(QString());
                 }
             }
         }},
        {"ff372",
         [](Table& rows, const FixUpPlace&) {
             // Section 9 is starred over the full 17 characters; elsewhere the code is padded with
             // zeros to the same width.
             for (Row row : rows) row[kod] = row[rasdel] == 9 ? stars(17) : zeros_before(row[kod], 17);
             numbered(rows);
         }},
        {"ff125",
         [](Table& rows, const FixUpPlace& place) {
             ensure_text(rows, okat, 11);
             const QString territory = context_of(place).okat().left(8);
             for (Row row : rows) {
                 row[okat] = territory;
                 // Writes only into blank columns, so whatever the form has given is kept.
                 const auto fill = [&](const TextColumn& column, const QString& text) {
                     if (is_blank(row[column])) row[column] = text;
                 };
                 // Three kinds of rows are told apart: details get zeros in their blank columns,
                 // totals without an account are starred throughout, and totals of an account get
                 // stars only where they are blank.
                 if (!row[calc_mark]) {
                     fill(kod_ppp, "000");
                     fill(vidb, "00");
                     fill(okato, QString(11, u'0'));
                     fill(korrch, QString(9, u'0'));
                 } else if (is_blank(row[chet])) {
                     // These are written without looking at what is there, unlike in the other two
                     // branches; the territory set above is replaced by stars as well.
                     row[kod_ppp] = "***";
                     row[vidb] = "**";
                     row[okato] = stars(11);
                     row[chet] = stars(9);
                     row[kod] = stars(20);
                     row[korrch] = stars(9);
                     row[okat] = stars(8);
                 } else {
                     fill(vidb, "**");
                     fill(okato, stars(11));
                     fill(kod_ppp, "***");
                     fill(kod, stars(20));
                     fill(korrch, stars(9));
                 }
             }
         }},
        {"ff725",
         [](Table& rows, const FixUpPlace& place) {
             const Context& context = context_of(place);
             const RowTest monetary = settlement_condition(context, context.folder().read(u"templ725"), monetary_line);
             const Table copies =
                 rows.filter([](ConstRow row) { return row[str_num] == Decimal(530) || row[str_num] == Decimal(540); });
             for (ConstRow copy : copies) {
                 Row added = rows.append(copy);
                 added[chet] = QString();
                 added[korrch] = QString();
             }
             // Sorting comes before the numbering below, as `pst0` and `pst` hold the position in
             // this order.
             Table ordered = rows.sorted_by({korrch, k_name});
             ensure_text(ordered, TextColumn(u"priz"), 1);
             ensure_text(ordered, uks, 40);
             ensure_text(ordered, pst, 5);
             const IntColumn pst0(u"pst0");
             if (!ordered.has(pst0)) ordered.add_column(number_field(pst0, 5));
             int position = 0;
             for (Row row : ordered) {
                 const int line = row[str_num].to_int();
                 const QString kind = line == 500 ? "  " : line == 510 ? "ИП" : line == 530 ? "ДР" : "НР";
                 const QString account = row[chet].trimmed(), correspondent = row[korrch].trimmed();
                 row[TextColumn(u"priz")] = monetary(row) ? "1" : "0";
                 row[uks] = QString(10, u'0') + (account.isEmpty() ? QString(9, u'0') : account) +
                            (correspondent.isEmpty() ? QString(9, u'0') : correspondent) + kind;
                 row[pst0] = ++position;
                 row[pst] = digits(position, 5);
             }
             rows = std::move(ordered);
         }},
        {"ff162",
         [](Table& rows, const FixUpPlace& place) {
             const Context& context = context_of(place);
             for (Row row : rows) {
                 if (!row[calc_mark] && !row[kod].contains(u"Итого")) row[str_num] = Decimal(10);
                 if (row[str_num] == Decimal(888888)) row[str_num] = Decimal(20);
                 if (row[str_num] == Decimal(898989)) row[str_num] = Decimal(30);
             }
             const Table scheme = read_if_present(context.folder(), u"templ62");
             const FlagColumn voc_adm(u"voc_adm");
             // Only the first row of the scheme decides. Without the scheme, its column or a set
             // switch the administrator is written as "000".
             const bool named = !scheme.empty() && scheme.has(voc_adm) && scheme.front()[voc_adm];
             ensure_text(rows, adm, 3);
             const IntColumn str_num4(u"str_num4");
             if (!rows.has(str_num4)) rows.add_column(number_field(str_num4, 6));
             // The code is printed with leading zeros to three characters, and the recipient reads it so too.
             const QString administrator =
                 named && !context.kppp().isEmpty() ? context.kppp().rightJustified(3, u'0') : u"000"_s;
             int position = 0;
             for (Row row : rows) {
                 row[adm] = administrator;
                 row[str_num4] = ++position;
             }
         }},
        {"ff163",
         [](Table& rows, const FixUpPlace&) {
             const TextColumn k1(u"k1"), k2(u"k2"), k3(u"k3"), k4(u"k4"), k5(u"k5"), c5(u"c5");
             const Columns summed{ColumnName(u"c2"), ColumnName(u"c3"), ColumnName(u"c4")};
             // Each entry holds a section, the code of its total and the texts for `k2` to `k5`.
             for (const auto& [section, code, parts] :
                  {std::tuple{2, u"00096000000000000000"_s, QStringList{"0000000", "000", "000", ""}},
                   std::tuple{3, u"00090000000000000000"_s, QStringList{"0000", "00", "0000", "000"}}}) {
                 const Table own = rows.filter(equals(rasdel, section));
                 // One total for each month of the section, with the sums of `c2` to `c4`.
                 append_totals(
                     rows, own.group_by({month_n}),
                     [&](Row total, ConstRow last) {
                         // Skips a column that the table lacks and an empty text; section 2 thus
                         // leaves `k5` untouched.
                         const auto put = [&](const TextColumn& column, const QString& text) {
                             if (rows.has(column) && !text.isEmpty()) total[column] = text;
                         };
                         total[month_n] = last[month_n];
                         total[rasdel] = section;
                         if (rows.has(calc_mark)) total[calc_mark] = true;
                         put(k1, "***");
                         put(kod, code);
                         put(k2, parts[0]);
                         put(k3, parts[1]);
                         put(k4, parts[2]);
                         put(k5, parts[3]);
                         // The dash fits only a text column; a numeric `c5` is left alone.
                         if (rows.has(c5) && rows.field(c5).is_text()) total[c5] = "-";
                     },
                     summed);
             }
         }},
        {"ff738",
         [](Table& rows, const FixUpPlace& place) {
             const Table kinds = read_if_present(context_of(place).folder(), u"org_vbd");
             ensure_text(rows, TextColumn(u"vbd"), 1);
             for (Row row : rows) {
                 const QString kind = row[plat_mark].trimmed();
                 // A kind of support that `org_vbd` does not list gets a blank.
                 row[TextColumn(u"vbd")] =
                     kinds.first(TextColumn(u"vbd"), [&](ConstRow k) { return k[plat_mark].trimmed() == kind; })
                         .value_or(QString());
             }
         }},
        {"ff3241",
         [](Table& rows, const FixUpPlace&) {
             for (Row row : rows) {
                 // The first blank level marks a total. With `ved` blank all three columns are
                 // starred; with `ved` filled and `cst` blank the row is a subtotal that keeps its
                 // `ved`. A row with both is a detail and is left as it is.
                 if (is_blank(row[ved]))
                     row[ved] = "***";
                 else if (!is_blank(row[cst]))
                     continue;
                 row[cst] = stars(10);
                 row[kod] = stars(20);
             }
         }},
        {"ff3242",
         [](Table& rows, const FixUpPlace&) {
             for (Row row : rows) {
                 // The same scheme one level higher: a blank `adm` is starred, a filled one with a
                 // blank `ved` is kept, and in both cases the columns below are starred. A row
                 // with both is passed over.
                 if (is_blank(row[adm]))
                     row[adm] = "***";
                 else if (!is_blank(row[ved]))
                     continue;
                 row[ved] = "***";
                 row[rasd] = "****";
                 row[cst] = stars(10);
                 row[vid] = "***";
             }
         }},
        {"ff369",
         [](Table& rows, const FixUpPlace&) {
             for (Row row : rows) {
                 if (row[kod].trimmed() == u"Всего") row[kod] = stars(9);
                 if (row[calc_mark]) row[kodbk] = stars(20);
                 // Leaves the bare account of a subtotal: "Итого по коду счета: 120500000" becomes
                 // "120500000".
                 row[kod] = QString(row[kod]).remove(u"Итого по коду счета: "_s);
             }
         }},
        {"ff371",
         [](Table& rows, const FixUpPlace&) {
             numbered(rows);
             for (Row row : rows) {
                 // Section 8 keeps the last nine characters behind 17 stars, which makes 26, the
                 // same width as the stars of section 9.
                 if (row[rasdel] == 8) row[kod] = stars(17) + row[kod].trimmed().right(9);
                 if (row[rasdel] == 9) row[kod] = stars(26);
                 if (row[calc_mark]) row[c40] = "**";
             }
         }},
        {"ff325",
         [](Table& rows, const FixUpPlace&) {
             ensure_text(rows, uks, 120);
             // A column that the table lacks contributes nothing to the key instead of throwing.
             const auto text = [](ConstRow row, const char16_t* column) {
                 return row.has(ColumnName(column)) ? row.value(ColumnName(column)).to_string().trimmed() : QString();
             };
             for (Row row : rows) {
                 // The key joins the parts that identify a row. The territory is padded to 11
                 // characters and `vidb` to two, so "5" becomes "05"; without this, shorter values
                 // would shift the parts after them and spoil the order.
                 row[uks] = text(row, u"inn125") + text(row, u"kod_ppp") + text(row, u"okato").leftJustified(11, u' ') +
                            text(row, u"vidb").rightJustified(2, u'0') + slice(row[kod], 1, 17) + text(row, u"korrch") +
                            text(row, u"inn1251") + text(row, u"kod_ppp1") +
                            text(row, u"okato1").leftJustified(11, u' ') + text(row, u"pst");
             }
             // The order by key is fixed before the rows are numbered, since `pst00` records the
             // position in it.
             Table built = numbered_first(rows.sorted_by({uks}), pst00, 5);
             int position = 0;
             for (Row row : built) row[pst00] = digits(++position, 5);
             rows = std::move(built);
         }},
        {"ff768",
         [](Table& rows, const FixUpPlace& place) {
             // Without `vbd0` in the run the digit is empty, and the accounts below stay as they
             // are.
             const QString digit = place.run.find("vbd0") ? place.run.find("vbd0")->to_string().trimmed() : QString();
             const Table scheme = read_if_present(context_of(place).folder(), u"templ768");
             for (Row row : rows) {
                 const QString account = row[chet].trimmed();
                 // Only the first character is exchanged, and only in accounts of nine: with the
                 // digit 4, "120500000" becomes "420500000".
                 if (account.size() == 9 && !digit.isEmpty()) row[chet] = digit.left(1) + account.mid(1);
             }
             // Drops the lines that the scheme lists without a name. A line that the scheme does
             // not know stays.
             rows.erase_if([&](ConstRow row) {
                 const auto line = scheme.find([&](ConstRow l) { return l[str_num] == row[str_num]; });
                 return line && is_blank((*line)[k_name]);
             });
             static const QStringList kept{"month_n", "inn",  "org_name", "plat_mark", "calc_mark", "mdk", "rasdel",
                                           "k_name",  "chet", "str_num",  "c4",        "c5",        "c6",  "c7",
                                           "c8",      "c9",   "c10",      "c11",       "maskvfo"};
             // The layout stays complete: columns outside the list above remain in the table but
             // come out without their values.
             Table refilled = rows.structure();
             for (ConstRow row : rows) {
                 Row added = refilled.append();
                 for (const Field& field : rows.fields()) {
                     if (kept.contains(field.name.name(), Qt::CaseInsensitive))
                         added.set(field.name, row.value(field.name));
                 }
                 // The name is copied with the other columns and then blanked, so the column is
                 // there without text.
                 if (refilled.has(k_name)) added[k_name] = QString();
             }
             rows = std::move(refilled);
         }},
        {"ff387mf",
         [](Table& rows, const FixUpPlace& place) {
             const Table scheme = read_if_present(context_of(place).folder(), u"templ487");
             ensure_text(rows, rasd, 4);
             ensure_text(rows, eco_st, 3);
             for (Row row : rows) {
                 const QString line = row[ctr].trimmed();
                 // The line is matched by `ctr`, trimmed on both sides. Both columns below are cut
                 // from the code found, and they become null rather than blank when there is none.
                 const auto code = scheme.has(ctr)
                                       ? scheme.first(col::kod, [&](ConstRow s) { return s[ctr].trimmed() == line; })
                                       : std::nullopt;
                 row.set(rasd, code ? Value(slice(*code, 4, 4)) : Value());
                 row.set(eco_st, code ? Value(code->trimmed().right(3)) : Value());
             }
         }},
        {"ff7372",
         [](Table& rows, const FixUpPlace&) {
             for (Row row : rows) {
                 if (row[str_num] == Decimal(450)) {
                     row[str_num] = Decimal(200);
                     row[str_kod] = "790";
                 }
             }
             for (Row row : rows) {
                 if (row[str_num] == Decimal(200) && is_blank(row[str_kod])) row[str_kod] = "960";
             }
         }},
        {"ff771",
         [](Table& rows, const FixUpPlace&) {
             if (rows.empty()) return;
             // Padding to 26 comes first, because the groups and the totals rely on the last nine
             // characters of the code.
             for (Row row : rows) row[kod] = zeros_before(row[kod], 26);
             // A copy taken before any total is added. Both kinds of totals are summed from it;
             // summing `rows` the second time would count the subtotals again.
             const Table details = rows;
             const auto made = [&](const QString& eights) {
                 return [&, eights](Row total, ConstRow last) {
                     total[month_n] = last[month_n];
                     total[rasdel] = last[rasdel];
                     // A subtotal has 17 eights and the nine characters of its group, the grand
                     // total 26 eights, so both are as long as a detail's code.
                     total[kod] = eights + (eights.size() == 17 ? last[kod].trimmed().right(9) : QString());
                     total[str_num] = Decimal(0);
                     if (rows.has(calc_mark)) total[calc_mark] = true;
                 };
             };
             // Subtotals by month, section and the last nine characters: two details with the same
             // ending and 100 and 50 in `c2` give one row with 150.
             append_totals(rows, details.group_by([](ConstRow row) {
                 return Key{row.value(month_n), row.value(rasdel), Value(row[kod].trimmed().right(9))};
             }),
                           made(QString(17, u'8')), {ColumnName(u"c2")});
             // The grand total of each month and section, from the same details.
             append_totals(rows, details.group_by({month_n, rasdel}), made(QString(26, u'8')), {ColumnName(u"c2")});
         }},
        {"ff190",
         [](Table& rows, const FixUpPlace&) {
             // Details are moved before the totals, each group in its former order.
             Table ordinary = rows.filter([](ConstRow row) { return !row[calc_mark]; });
             ordinary.append(rows.filter([](ConstRow row) { return row[calc_mark]; }));
             Table built = numbered_first(ordinary, nstr, 5);
             int position = 0;
             for (Row row : built) {
                 // Only details advance the counter: three of them get "00001" to "00003" wherever
                 // totals stood between them. A total shows a star and the start of its `str_voc`
                 // instead.
                 row[nstr] = row[calc_mark] ? "*" + slice(row[str_voc], 1, 2).trimmed() : digits(++position, 5);
             }
             rows = std::move(built);
         }},
        {"ff171", [](Table&, const FixUpPlace&) {}},
        {"ff172", [](Table& rows, const FixUpPlace&) { numbered(rows); }},
        {"ff1841", [](Table& rows, const FixUpPlace&) { code_of_totals(rows, "00085000000000000000"); }},
        {"ff1843",
         [](Table& rows, const FixUpPlace&) {
             code_of_totals(rows, "00001000000000000000");
             for (Row row : rows) {
                 if (row[str_num] == Decimal(710)) row[kod] = stars(20);
             }
         }},
        {"ff3243",
         [](Table& rows, const FixUpPlace&) {
             // The numbers must be given first, as the line code is made from them: the seventh
             // row gets "007".
             numbered(rows);
             if (!rows.has(str_kod)) rows.add_column(text_field(str_kod, 3));
             for (Row row : rows) row[str_kod] = zeros_before(row[str_num].to_string(0), 3);
         }},
        {"ff761",
         [](Table& rows, const FixUpPlace&) {
             Table ordinary = rows.filter([](ConstRow row) { return !row[calc_mark]; });
             // Numbered before the totals are appended, so these keep the line numbers that they
             // have.
             numbered(ordinary);
             ordinary.append(rows.filter([](ConstRow row) { return row[calc_mark]; }));
             rows = std::move(ordinary);
         }},
        {"ff772",
         [](Table& rows, const FixUpPlace&) {
             for (Row row : rows) {
                 // A code of exactly 20 characters is not rewritten; one of 17 gets three zeros in
                 // front.
                 if (row[kod].trimmed().size() != 20) row[kod] = zeros_before(row[kod], 20);
             }
         }},
        {"ff140",
         [](Table& rows, const FixUpPlace&) {
             // Counts from 0, unlike the other numberings here: the first row gets "000", the
             // second "001".
             for (int position = 0; Row row : rows) row[chet] = zeros_before(QString::number(position++), 3);
         }},
    };
    return all;
}

}  // namespace

// Spaces around the name and its case do not matter. An unknown name gives null, which the caller
// has to test. The pointer stays valid until the program ends, because the table is static and is
// not changed.
const KeysystemsFixUp* keysystems_fix_up(const QString& name) {
    const auto found = fix_ups().find(name.trimmed().toLower());
    return found == fix_ups().end() ? nullptr : &found->second;
}

}  // namespace zelmina
