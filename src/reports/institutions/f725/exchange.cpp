// 0503725 as other programs write it, and its tables for the tax service.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/f725/f725.h"
#include "table/lookup.h"

namespace zelmina::f725 {
namespace {

constexpr TextColumn n_o{u"n_o"}, pol1{u"pol1"};  // what the tax service's file names a line by

bool is_zero_code(const QString& code) {
    return Decimal::leading(QString(code).remove(u'0')).is_zero();
}

// "Итого", "денежные", "неденежные", "по номеру (коду) счета": a line of totals, as the scheme names it. The scheme
// line is found by the same piece of its name, so "денежные" never finds a line of "неденежные".
void recognise_total(Row row, const Table& scheme) {
    const QString name = row[col::k_name].trimmed().toLower();
    for (const QString& words : {u"итого"_s, u"неденежн"_s, u" денежн"_s, u"по номеру "_s}) {
        const bool is_named = words == u"итого" ? name.startsWith(words) : QString(" " + name).contains(words);
        if (!is_named) continue;
        const auto line =
            scheme.find([&](ConstRow line) { return QString(" " + line[col::k_name]).toLower().contains(words); });
        if (!line) return;
        row[col::str_num] = (*line)[col::str_num];
        row[col::calc_mark] = true;
        return;
    }
}

// A printed form has the code and the account in one cell, and may leave out the КОСГУ of a code, which the account
// then gives. A Keysystems file writes each code whole: one of 17 characters lacks its administrator, which the
// import puts in front of it as "000".
void from_printed_form(Row row, bool codes_are_whole) {
    for (const TextColumn& column : {col::kod, korrch}) row[column] = QString(row[column]).remove(u' ');
    for (const TextColumn& column : {kod_ppp, col::kod, korrch}) {
        if (is_zero_code(row[column])) row[column] = QString();
    }
    const QString cell = row[col::kod];
    if (cell.size() == 26) {
        row[col::chet] = cell.mid(17, 9);
        row[col::kod] = cell.left(17) + cell.mid(23, 3);
    } else if (cell.size() == 9) {
        row[col::chet] = cell;
        row[col::kod] = QString();
    } else if (cell.size() == 17 && codes_are_whole) {
        row[col::kod] = "000" + cell;
    } else if (cell.size() == 17 && !row[col::chet].isEmpty()) {
        row[col::kod] = cell + slice(row[col::chet], 7, 3);
    }
}

}  // namespace

void b_725::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& read = preview.rows;
    read.add_columns(rows().without({col::id, col::org_id, col::month_n, col::klient}).fields());
    if (options.source == ImportSource::package) {
        if (read.has(col::inn)) read = read.sorted_by({col::inn, f_chet, col::str_num, col::k_name});
        return;
    }
    // The codes as they are written may be longer than the form's.
    for (const TextColumn& column : {col::kod, col::chet, korrch, kod_ppp}) {
        read.alter_column(column, text_field(column, 40));
    }
    const bool from_keysystems = options.source == ImportSource::keysystems;
    for (Row row : read) {
        if (options.source == ImportSource::one_c_other) {
            const QString account = QString(row[col::chet]).remove(u'.'),
                          correspondent = QString(row[korrch]).remove(u'.');
            row[col::chet] = account;
            row[korrch] = correspondent.trimmed().size() == 8 ? account.trimmed().left(1) + correspondent.trimmed()
                                                              : correspondent;
        }
        row[f_chet] = account_code();
        row[col::str_num] = account()[col::str_num];
        from_printed_form(row, from_keysystems);
    }
    read.erase_if(std::not_fn(is_settled));
    for (Row row : read) recognise_total(row, scheme().filter(is_total));
}

Table b_725::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package) return rows;
    for (Row row : rows) {
        if (!row[col::chet].isEmpty() && !row[korrch].isEmpty() && is_settled(row)) {
            row[col::kod] = row[col::kod].trimmed().rightJustified(20, u'0');
        }
        if (options.source == ImportSource::keysystems && row[col::k_name].contains(u'*')) row[col::k_name] = QString();
    }
    rows.update(equals(col::rasdel, 0), [&](Row row) { row[col::rasdel] = account()[col::rasdel]; });
    rows.erase_if(is_total);
    return rows;
}

KeysystemsSteps b_725::keysystems_steps() {
    return {{"without total lines", {}, [](Table rows, KeysystemsExport&) {
                 rows.erase_if(is_total);
                 return rows;
             }}};
}

// Each table takes the rows of its kind of support: the totals, and the lines of accounts of that kind.
ExportTables b_725::export_fns(Table exported) {
    const Lookup lines(scheme().distinct({col::str_num}), {col::str_num});
    Table named = join(exported, {col::str_num}, lines, {kr1_name, kr_name, n_o, pol1});
    const SupportKinds kinds(folder());
    return tax_tables(*this, named.sorted_by({col::str_num}), [&](Table taken, ConstRow described) {
        const QString kind = described.get(col::plat_mark).value_or(QString()).trimmed();
        const QString digit = kinds.vbd(kind);
        return taken.filter([&](ConstRow row) {
            const auto line = lines.find({row[col::str_num]});
            const bool of_kind = is_total(row) || (line && !digit.isEmpty() && (*line)[col::chet].startsWith(digit));
            return (kind.isEmpty() || row.get(col::plat_mark).value_or(QString()).trimmed() == kind) && of_kind;
        });
    });
}

}  // namespace zelmina::f725
