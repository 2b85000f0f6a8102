/*
 * Turns a 0503151 report of the treasury into rows of section, key and amount, whichever supported
 * kind of file it comes in. read_0503151 picks the reader by source: workbooks and documents go
 * through the import maps in three passes, one for each section, the text kinds are split into
 * numbered fields, and the document of all municipalities is handed to municipality_rows. The map
 * readers compute the totals and the result of execution themselves, while the text reader takes
 * them from the file's own total lines. The import with its warnings, the empty working table and
 * the change to reporting codes also serve municipality_rows.
 */
#include "control/treasury/treasury_files.h"

#include <QFile>
#include <QFileInfo>

#include "app/code_rules.h"
#include "app/context.h"
#include "app/foreign/foreign_import.h"
#include "base/amount_text.h"
#include "base/code_page.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "control/treasury/acts.h"
#include "control/treasury/municipalities.h"
#include "output/word_tables.h"
#include "platform/workbook.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// The map key of each pass, in the order of the sections: section 1 is read with the first,
// section 3 with the last.
const std::array<QString, 3> passes_151{u"0503151_d"_s, u"0503151_r"_s, u"0503151_i"_s};

// The map type under which a source's layout is looked up; 0 stands for the sources that are not
// read through a map.
int map_type(TreasurySource source) {
    switch (source) {
        case TreasurySource::workbook: return 4;
        case TreasurySource::document: return map_source::treasury_other;
        case TreasurySource::municipalities: return map_source::treasury_third;
        case TreasurySource::new_workbook: return map_source::treasury_fourth;
        default: return 0;
    }
}

// Runs one pass of the import. The district narrows the call for the plain workbook alone; the
// other sources pass it empty. For a document `path` is already the workbook written from it.
Table mapped_rows(const Context& context, TreasurySource source, const QString& path, const QString& key) {
    const ForeignImport call{
        .path = path,
        .output = u"q151"_s,
        .key = key,
        .type = map_type(source),
        .budget_code = context.KodB(),
        .district = source == TreasurySource::workbook ? context.settings.qmembud.kodra_bud : QString()};
    return imported_treasury_rows(ImportMaps::read(context.folder()), context.dialogs(), call,
                                  source == TreasurySource::document)
        .rows;
}

// Adds the total of each section, and the result after the expenses.
void add_totals(Table& rows, const std::vector<int>& sections) {
    for (int section : sections) {
        // Rows that are totals themselves are left out, so a total already in the table is not
        // counted twice.
        const Decimal sum = rows.sum(
            act_col::sumofk, [&](ConstRow row) { return row[col::rasdel] == section && !is_total_key(row[col::kod]); });
        rows.append({{col::rasdel, section}, {col::kod, section_total(section)}, {act_col::sumofk, sum}});
    }
}

// Works from the total rows and not from the codes, so the totals of sections 1 and 2 must already
// be in `rows`. Totals of 500 and 620 give a result of -120.
void add_result(Table& rows) {
    const auto total = [&](int section) {
        return rows.sum(act_col::sumofk, [&](ConstRow row) {
            return row[col::rasdel] == section && row[col::kod] == section_total(section);
        });
    };
    rows.append({{col::rasdel, 2}, {col::kod, execution_result}, {act_col::sumofk, total(1) - total(2)}});
}

// One section of a workbook that gives whole codes: "xls" and "rtf".
void read_whole_codes(const Table& read, int section, const KeyRules& rules, Table& out) {
    for (ConstRow row : read) {
        // A code comes whole or in its groups, after the no-break space that the document's conversion puts before
        // every cell; without its blanks, a code still too long has a sign before it, which goes.
        QString code = without_blanks(mapped_text(row, 1));
        if (code.size() > 20) code = code.mid(1);
        // A short code of sources that ends in 0 is filled up with zeros in front, so that the
        // length check below lets it through: 16 characters get four zeros. A short code with
        // another ending is dropped there, as are headings and blank lines.
        if (section == 3 && !code.isEmpty() && code.endsWith(u'0')) code = code.rightJustified(20, u'0');
        if (code.size() < 20) continue;
        // The two forms differ when a code is still longer than 20 characters: for expenses the
        // tail is cut off, for the other sections it stays in the key.
        const QString rest = section == 2 ? slice(code, 4, 17) : code.mid(3);
        out.append({{col::rasdel, section},
                    {col::kod, administrator_part(code, rules.keeps_administrator) + rest},
                    {act_col::sumofk, mapped_amount(row, 2)}});
    }
}

// One section of "xls новый", whose map gives the code in parts. A part may be written in its groups,
// "1 01 02010 01 1000 110": the blanks between them are no part of the code.
void read_code_parts(const Table& read, int section, const KeyRules& rules, Table& out) {
    const auto part = [](ConstRow row, int number) { return without_blanks(mapped_text(row, number)); };
    for (ConstRow row : read) {
        const QString administrator = administrator_part(part(row, 1), rules.keeps_administrator);
        if (section == 2) {
            // The key of an expense is put together from four fields: administrator, 4 characters,
            // 10 of the article and 3 more, with the amount in the fifth. The length of the
            // article alone decides whether the row is taken.
            const QString article = part(row, 3);
            if (article.size() < 10) continue;
            out.append({{col::rasdel, 2},
                        {col::kod, administrator + part(row, 2).left(4) + article.left(10) + part(row, 4).left(3)},
                        {act_col::sumofk, mapped_amount(row, 5)}});
        } else {
            // Income and sources have the administrator in the first field, the other 17
            // characters in the second and the amount in the third. A shorter second field marks a
            // row without a full code.
            const QString rest = part(row, 2);
            if (rest.size() < 17) continue;
            out.append({{col::rasdel, section},
                        {col::kod, administrator + rest.left(17)},
                        {act_col::sumofk, mapped_amount(row, 3)}});
        }
    }
}

Table read_workbook(const Context& context, TreasurySource source, const QString& path, const KeyRules& rules) {
    Table rows = treasury_rows();
    for (int section = 1; section <= 3; ++section) {
        // Each section is built in a table of its own, so that its keys and total are settled
        // before it joins the others.
        Table section_rows = treasury_rows();
        const Table read = mapped_rows(context, source, path, passes_151[section - 1]);
        if (source == TreasurySource::new_workbook) {
            read_code_parts(read, section, rules, section_rows);
        } else {
            read_whole_codes(read, section, rules, section_rows);
        }
        // Income is brought to reporting codes for every source read here, the sources section
        // just for the new layout; expenses keep their codes.
        const bool mapped_codes = section == 1 || (section == 3 && source == TreasurySource::new_workbook);
        if (mapped_codes) to_reporting_keys(context, section_rows, rules);
        add_totals(section_rows, {section});
        rows.append(section_rows);
        // The result needs the totals of income and expenses, which are both in `rows` from this
        // pass on. It therefore stands between the expenses and the sources.
        if (section == 2) add_result(rows);
    }
    return rows;
}

// The treasury's own text: "|" between fields, lines of "RD" and a section digit, the line code in the second field.
Table read_rd_text(const QString& path, int amount_field, const KeyRules& rules) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) throw Error(u"Нет файла %1"_s.arg(path));
    // The layout is made up here instead of being read from the stored maps: seven fields, of
    // which the first three are text and the rest numbers, on lines that begin with RD.
    ChosenMap layout;
    layout.sheets.push_back({.begkey = u"RD"_s});
    for (int field = 1; field <= 7; ++field) {
        layout.fields.push_back({.f_num = field, .f_typ = field <= 3 ? u"C"_s : u"N"_s});
    }
    const Table lines = text_lines(decode(file.readAll(), CodePage::windows_1251), layout, {.path = path});

    Table rows = treasury_rows();
    for (ConstRow line : lines) {
        const QString kind = mapped_text(line, 1).left(3), line_code = mapped_text(line, 2).left(3),
                      code = mapped_text(line, 3).left(20).trimmed();
        // A line counts when its line code fills all three characters; the rest are passed over.
        if (!kind.contains(u"RD") || line_code.trimmed().size() != 3) continue;
        // The section is the third character of the first field: "RD2" gives 2.
        const int section = kind.mid(2, 1).toInt();
        QString key;
        // A line with no code, or with asterisks in its place, is a total, and its line code says
        // which: 200 is the total of expenses, 450 the result. Other line codes leave the key
        // empty, and the line is dropped below.
        if (code.isEmpty() || code.contains(u"***")) {
            key = line_code == u"010"   ? income_total
                  : line_code == u"200" ? expense_total
                  : line_code == u"450" ? execution_result
                  : line_code == u"500" ? sources_total
                                        : QString();
        } else {
            key = administrator_part(code, rules.keeps_administrator) + code.mid(3);
        }
        if (key.trimmed().isEmpty()) continue;
        rows.append({{col::rasdel, section}, {col::kod, key}, {act_col::sumofk, mapped_amount(line, amount_field)}});
    }
    // Lines that end up with the same section and key are added into one row, for instance when
    // codes differ only in an administrator that the rules do not keep.
    return rows.sum_by({col::rasdel, col::kod}, {act_col::sumofk});
}

// The fields of a map's output or of a line of text, by their number: `n1` ... A field that is absent is empty, and
// an amount that the file writes as text is read by the one parser of amounts (0 when it holds none).
ColumnName mapped_field(int number) {
    return ColumnName(u"n"_s + QString::number(number));
}

}  // namespace

QString mapped_text(ConstRow row, int number) {
    return row.has(mapped_field(number)) ? row.value(mapped_field(number)).to_string() : QString();
}

Decimal mapped_amount(ConstRow row, int number) {
    if (!row.has(mapped_field(number))) return 0;
    const Value value = row.value(mapped_field(number));
    if (const Decimal* amount = value.get_if<Decimal>()) return *amount;
    return amount_in_text(value.to_string()).value_or(0);
}

// The order must follow TreasurySource, as read_any_amount finds a name by the value less one:
// new_workbook is 8 and takes names[7], "xls новый".
QStringList treasury_source_names() {
    return {u"xls"_s, u"txt"_s,        u"ручной ввод"_s, u"свод 0503151"_s, u"rd5"_s,
            u"rtf"_s, u"rtf-все МО"_s, u"xls новый"_s,   u"KS7"_s,          u"Криста"_s};
}

bool read_any_amount(const Context& context, const Table& rows, const QString& path, TreasurySource source) {
    for (const Field& field : rows.fields()) {
        if (!field.name.view().startsWith(u"sumofk")) continue;
        for (ConstRow row : rows) {
            const Value value = row.value(field.name);
            // An amount of zero does not count, so a file in the right layout whose amounts are
            // all zero also leads to the message.
            if (const Decimal* amount = value.get_if<Decimal>(); amount && *amount != 0) return true;
        }
    }
    const QStringList names = treasury_source_names();
    // For `none` this is -1, and the message then names an empty layout.
    const int at = int(source) - 1;
    const QString layout = at >= 0 && at < names.size() ? names[at] : QString();
    context.dialogs().inform(
        {u"В файле %1 нет сумм отчета казначейства в виде «%2». Выберите источник, в виде "
         u"которого написан файл."_s.arg(path, layout),
         u"Прерывание"_s});
    return false;
}

ImportedRows imported_treasury_rows(const ImportMaps& maps, Dialogs& dialogs, const ForeignImport& call,
                                    bool from_document) {
    ImportedRows read;
    try {
        read = from_document ? import_document(maps, call) : import_workbook(maps, call);
    } catch (const NoOffice&) {
        // Only the absence of an office is reworded; other failures of the import go on to the
        // caller as they are.
        throw Error(u"Импорт не произведен. Проверьте правильность выбора файла excel и настройки."_s);
    }
    tell(dialogs, read);
    return read;
}

Table treasury_rows() {
    return Table{number_field(col::rasdel, 1), text_field(col::kod, 30), amount_field(col::fact),
                 amount_field(act_col::sumofk)};
}

// Replaces the codes of sections 1 and 3 and leaves expenses and total rows alone. Codes that
// share a reporting code remain separate rows, since nothing is added up here.
void to_reporting_keys(const Context& context, Table& rows, const KeyRules& rules) {
    if (rules.keeps_reporting_code || rows.empty()) return;
    Table coded = rows;
    for (const CodeKind kind : {CodeKind::income, CodeKind::sources}) {
        // The values of CodeKind are compared with section numbers, so the two numberings must
        // agree.
        const Table part =
            rows.filter([&](ConstRow row) { return row[col::rasdel] == int(kind) && !is_total_key(row[col::kod]); });
        if (part.empty()) continue;
        Table found = nsi_kod(context, part, {.kind = kind, .month = context.ReportMonth(), .voc_kodp = true});
        for (Row row : found) {
            const QString reporting = row[col::kkod_ot].trimmed();
            // The first three characters of the key stay and the rest comes from the reporting
            // code: 18210102010011000110 with 00010102000010000110 becomes 18210102000010000110. A
            // row without a reporting code keeps its key.
            if (!reporting.isEmpty()) row[col::kod] = slice(row[col::kod], 1, 3) + reporting.mid(3);
        }
        // The old rows of the section go out before the recoded ones are put in, otherwise its
        // amounts would be doubled. The recoded rows end up after the totals already present.
        coded =
            coded.filter([&](ConstRow row) { return row[col::rasdel] != int(kind) || is_total_key(row[col::kod]); });
        coded.append(found);
    }
    rows = coded;
}

Table read_0503151(const Context& context, TreasurySource source, const QString& path, const QString& okato,
                   const KeyRules& rules) {
    switch (source) {
        case TreasurySource::workbook:
        case TreasurySource::new_workbook: return read_workbook(context, source, path, rules);
        // A document is read as the workbook into which its tables are written beside it.
        case TreasurySource::document: return read_workbook(context, source, wd_xl(path), rules);
        // Both text kinds have the same lines and differ in the field of the amount: the fifth
        // here, the fourth in "rd5".
        case TreasurySource::text: return read_rd_text(path, 5, rules);
        case TreasurySource::rd5: return read_rd_text(path, 4, rules);
        case TreasurySource::municipalities: return municipality_rows(context, path, okato, rules);
        default: throw Error(u"Выберите источник отчета 0503151"_s);
    }
}

bool has_treasury_map(const Context& context, QStringView form) {
    // Without the table xl_set the answer is no, and the maps are not read.
    if (!context.folder().has(u"xl_set")) return false;
    const ImportMaps maps = ImportMaps::read(context.folder());
    return std::ranges::any_of(maps.sheets, [&](const MapSheet& sheet) { return sheet.vid.contains(form); });
}

}  // namespace zelmina
