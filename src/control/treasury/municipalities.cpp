/*
 * Cuts the 0503151 of one municipality out of a document that holds many of them and turns it into
 * treasury rows with totals. The document is hashed first: when `aktmo` already holds rows with
 * that hash they are used, otherwise the document is imported, flattened into code, amount and
 * OKATO, and stored. The block of the wanted OKATO is then split at its headings into income,
 * expenses and sources; each section gets its keys and its total, and the result of execution
 * comes last.
 */
#include "control/treasury/municipalities.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/context.h"
#include "app/foreign/foreign_import.h"
#include "base/amount_text.h"
#include "base/error.h"
#include "base/text.h"
#include "control/treasury/acts.h"
#include "control/treasury/treasury_files.h"
#include "output/word_tables.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr QStringView kept_rows = u"aktmo";

namespace aktmo_col {
inline constexpr TextColumn code{u"n1"};  // blanks removed
inline constexpr AmountColumn amount{u"n2"};
inline constexpr TextColumn okato{u"n4"};        // of the block
inline constexpr TextColumn fingerprint{u"n5"};  // of the document's content
}  // namespace aktmo_col

// SHA-1 over the whole content, as 40 hexadecimal digits, which is the width of the `fingerprint`
// field below.
QString fingerprint_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(u"Нет файла %1"_s.arg(path));
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

Table read_document(const Context& context, const QString& path, const QString& content) {
    using namespace aktmo_col;
    const ForeignImport call{
        .path = wd_xl(path), .output = u"q151"_s, .key = u"0503151"_s, .type = map_source::treasury_third};
    const ImportedRows imported =
        imported_treasury_rows(ImportMaps::read(context.folder()), context.dialogs(), call, true);
    const Table& read = imported.rows;
    Table rows{text_field(code, 60), amount_field(amount), text_field(okato, 20), text_field(fingerprint, 40)};
    QString block;
    for (ConstRow row : read) {
        // The no-break space that the document's conversion puts before every cell is no blank, and is dropped here.
        QString text = ltrim(rtrim(row.value(ColumnName(u"n1")).to_string()));
        if (text.size() > 20) text = text.mid(1);
        // trimmed() counts the no-break space as white space, so a cell that holds nothing else is
        // skipped here.
        if (text.trimmed().isEmpty()) continue;
        const Value given = row.value(ColumnName(u"n2"));
        // The heading carries its OKATO in the second field. It and the rows down to the next
        // heading are stored under that block; rows ahead of the first heading get an empty one.
        if (text.contains(u"ОКАТО")) block = given.to_string().trimmed();
        const Decimal* number = given.get_if<Decimal>();
        rows.append({{code, text.remove(u' ').remove(QChar(0xA0))},
                     {amount, number ? *number : amount_in_text(given.to_string()).value_or(0)},
                     {okato, block},
                     {fingerprint, content}});
    }
    return rows;
}

// The rows of `aktmo` for this document: from the table when it holds the document's fingerprint, else read.
Table municipalities_of(const Context& context, const QString& path) {
    const QString fingerprint = fingerprint_of(path);
    YearFolder& folder = context.folder();
    if (folder.has(kept_rows)) {
        Table kept = folder.read(kept_rows);
        // The table is returned whole once one row matches, so it must hold the rows of a single
        // document.
        if (kept.any(equals(aktmo_col::fingerprint, fingerprint))) return kept;
    }
    const Table rows = read_document(context, path, fingerprint);
    folder.transact([&](Transaction& change) { change.create(kept_rows, rows); });
    return rows;
}

}  // namespace

Table municipality_rows(const Context& context, const QString& path, const QString& okato, const KeyRules& rules) {
    using namespace aktmo_col;
    const QString wanted = okato.trimmed();
    const Table all = municipalities_of(context, path);
    // An empty string is contained in any text, so without the check a blank OKATO would take
    // every block.
    const Table own =
        all.filter([&](ConstRow row) { return !wanted.isEmpty() && row[aktmo_col::okato].contains(wanted); });
    if (own.empty()) throw Error(u"ОКАТО %1 не найдено в импортируемом файле"_s.arg(wanted), u"Внимание!"_s);

    // The sections run from the heading of their codes to the next heading, both included; a section without its
    // heading is empty, and so is the one before a missing heading.
    const auto marker = [&](QStringView heading) -> std::size_t {
        // Positions count from 1, which leaves 0 to mean that the heading is absent.
        for (std::size_t at = 0; at < own.size(); ++at) {
            if (own[at][code].contains(heading)) return at + 1;
        }
        return 0;
    };
    // Stored codes have no blanks, so the headings are written without them too. With headings at
    // rows 1, 40 and 90 of 120, the sections run 1 to 40, 40 to 90 and 90 to 120.
    const std::array<std::size_t, 4> bounds{marker(u"Коддохода"), marker(u"Кодрасхода"), marker(u"Кодисточника"),
                                            own.size()};
    Table rows = treasury_rows();
    for (int section = 1; section <= 3; ++section) {
        Table part = treasury_rows();
        const std::size_t from = bounds[section - 1], to = bounds[section];
        // For an absent heading `from` is 0, and without the check `at - 1` would wrap round to a
        // huge index.
        for (std::size_t at = from; from > 0 && at <= to; ++at) {
            const ConstRow row = own[at - 1];
            const QString text = row[code];
            if (text.size() < 20) continue;
            part.append({{col::rasdel, section},
                         {col::kod, administrator_part(text, rules.keeps_administrator) + slice(text, 4, 17)},
                         {act_col::sumofk, row[amount]}});
        }
        if (section != 2) to_reporting_keys(context, part, rules);
        part.append(
            {{col::rasdel, section}, {col::kod, section_total(section)}, {act_col::sumofk, part.sum(act_col::sumofk)}});
        rows.append(part);
    }
    const auto total = [&](int section) {
        return rows.sum(act_col::sumofk, [&](ConstRow row) {
            return row[col::rasdel] == section && row[col::kod] == section_total(section);
        });
    };
    // Income of 500 against expenses of 620 gives -120, kept in section 2.
    rows.append({{col::rasdel, 2}, {col::kod, execution_result}, {act_col::sumofk, total(1) - total(2)}});
    return rows;
}

}  // namespace zelmina
