// 0503125 as other programs write it. An imported table may hold the rows of several accounts.

#include "app/row_terms.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"
#include "reports/engine/import_choices.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

constexpr TextColumn v_kosgu{u"v_kosgu"};  // the ending of the codes that come from Криста
constexpr FlagColumn voc_inn1{u"voc_inn1"};
constexpr int municipalities_group = 7;  // of `org_sv`

// Keyed by the trimmed account, so padded text must be trimmed before it is looked up. Total lines
// are left out, and an account without a detail line counts as unknown.
Lookup accounts_of(const Table& scheme) {
    return {scheme.filter(is_detail), trimmed(col::chet)};
}

// The rows with every column of the form, and room for the codes as they are written.
void widen(Table& rows, const Table& form) {
    rows.add_columns(form.fields());
    for (const TextColumn& column : {col::kod, col::chet, korrch, okato, vidb, kod_ppp}) {
        // Forty characters leave room for a code with its spaces and dots, or for a code and an
        // account in one cell, until the cleaning below shortens them.
        rows.alter_column(column, text_field(column, 40));
    }
}

// The zeros are struck out before the number is read: "00000000" leaves nothing and the column is
// emptied, while "0104" leaves 14 and keeps its text.
void clear_if_zero(Row row, const TextColumn& column) {
    if (Decimal::leading(QString(row[column]).remove(u'0')).is_zero()) row[column] = QString();
}

void offer_incomplete_rows(ImportPreview& preview, const Table& scheme) {
    preview.rows.add_column(text_field(col::inn, 17));
    preview.rows = preview.rows.sorted_by({col::inn, f_chet, col::str_num, col::k_name});
    // A row is incomplete when it has amounts, its account is in the scheme, and an identifying
    // column that the account has is empty, for example the correspondent. Rows of unknown
    // accounts are not offered.
    const auto is_incomplete = [accounts = accounts_of(scheme)](ConstRow row) {
        const auto account = accounts.find({row[f_chet].trimmed()});
        return account && is_detail(row) && is_settled(row) &&
               std::ranges::any_of(descriptors, [&](const Descriptor& column) {
                   return column.identifies && (*account)[column.present] && row[column.field].isEmpty();
               });
    };
    // The offer is made by account. For a package, import_rows later finds the answer under the
    // same f_chet and drops the declined accounts.
    if (preview.rows.any(is_incomplete)) offer_codes(preview, {f_chet, "Вкл. без параметров"}, is_incomplete);
}

void from_one_c(Row row) {
    const QString correspondent = QString(row[korrch]).remove(u' ').remove(u'.'), code = row[col::kod].trimmed();
    // A correspondent shorter than nine characters gets a leading "1": "303 05 730" becomes
    // "30305730" and then "130305730". An empty one stays empty.
    row[korrch] = !correspondent.isEmpty() && correspondent.size() < 9 ? "1" + correspondent : correspondent;
    // A code of 18 characters is opened after its twelfth and gets "00" there: 12 + 2 + 6 = 20.
    if (!code.isEmpty() && code.size() < 20) row[col::kod] = code.left(12) + "00" + code.right(6);
}

// Keysystems fills with asterisks what a line does not have.
void from_keysystems(Row row) {
    // One asterisk is enough to empty these columns. The code below loses just its runs of three,
    // so "***" with 17 digits leaves the 17 that from_printed_form works with.
    for (const TextColumn& column : {okato, vidb, okato1}) {
        if (row[column].contains(u'*')) row[column] = QString();
    }
    row[col::kod] = QString(row[col::kod]).remove(u"***"_s);
}

// A printed form has the code, of 17 characters, and the account in one cell.
void from_printed_form(Row row, const QString& own_account, const QString& administrator) {
    for (const TextColumn& column : {col::kod, korrch}) row[column] = QString(row[column]).remove(u' ');
    for (const TextColumn& column : {okato, vidb}) row[column] = QString(row[column]).remove(u".00"_s).trimmed();
    row[col::chet] = row[col::chet].trimmed();
    if (row[f_chet].isEmpty()) row[f_chet] = own_account;
    // This default comes before the cell is split, so that an account found in the cell replaces
    // it. A row with neither code nor account keeps its account empty.
    if (row[col::chet].isEmpty() && !row[col::kod].isEmpty()) row[col::chet] = own_account;

    const QString cell = row[col::kod];
    // 26 characters are a code of 17 and an account of 9; 9 characters are an account alone, which
    // leaves the code empty.
    if (cell.size() == 26 || cell.size() == 9) {
        row[col::chet] = cell.right(9);
        row[col::kod] = cell.chopped(9);
    }
    // Zeros must go before the next two steps: "0" in vidb would otherwise become "00", and a code
    // of zeros would get an administrator and no longer count as empty.
    for (const TextColumn& column : {kod_ppp, vidb, col::kod, korrch}) clear_if_zero(row, column);
    if (row[vidb].size() == 1) row[vidb] = "0" + row[vidb];
    // The last 17 characters are kept, so a code of 20 has its first three replaced and a code of
    // 17 grows to 20.
    if (!row[col::kod].isEmpty()) row[col::kod] = administrator + row[col::kod].right(17);
}

void recognise_total(Row row, const Table& scheme) {
    // The added space lets " денежн" match at the start of a name without matching inside
    // "неденежные".
    const QString name = " " + row[col::k_name].trimmed().toLower();
    for (const QString& words : {u" итого"_s, u"неденежн"_s, u" денежн"_s, u"по номеру "_s}) {
        // The word " итого" must open the name, while the others may stand anywhere in it. The
        // first that fits ends the search.
        if (words == u" итого" ? !name.startsWith(words) : !name.contains(words)) continue;
        const auto is_named = [&](ConstRow line) {
            return is_total(line) && QString(" " + line[col::k_name]).toLower().contains(words);
        };
        // Replaces the number that the row got from its account; it is 0 when no total line of the
        // scheme has these words.
        row[col::str_num] = scheme.first(col::str_num, is_named).value_or(0);
        row[col::calc_mark] = true;
        return;
    }
}

// "МО Северного района" as Криста's workbooks have it: "СЕВЕРНЫЙРАЙОН".
QString nominative(QString name) {
    // The ending "ого " is recognised by its space, so spaces are removed after it. "МО Северного
    // района" passes through "СЕВЕРНИЙРАЙОН", which the irregular names, written in capitals, then
    // turn into "СЕВЕРНЫЙРАЙОН".
    name = name.remove(u"МО"_s).replace(u"района"_s, u"район"_s).replace(u"ого "_s, u"ий "_s).remove(u' ').toUpper();
    const std::pair<QString, QString> irregular[] = {
        {"БЕРДСКА", "БЕРДСК"}, {"ИСКИТИМА", "ИСКИТИМ"}, {"ОБИ", "ОБЬ"}, {"СЕВЕРНИЙ", "СЕВЕРНЫЙ"}, {"ЗЕРНИЙ", "ЗЕРНЫЙ"}};
    for (const auto& [from, to] : irregular) name.replace(from, to);
    return name.left(100);
}

void name_municipalities(Table& rows, const YearFolder& folder) {
    QHash<QString, Organisation> by_name;
    for (const Organisation& organisation : Organisations(folder).all()) {
        // When two names reduce to the same key, the later organisation replaces the earlier one.
        if (organisation.sv_id == municipalities_group) by_name.insert(nominative(organisation.org_name), organisation);
    }
    for (Row row : rows) {
        const auto found = by_name.constFind(QString(row[col::k_name]).remove(u' ').toUpper());
        if (found == by_name.cend()) continue;
        row[col::k_name] = found->full_name;
        row[okato] = found->okato;
        row[kod_ppp] = found->kod_ppp;
        row[vidb] = found->full_name.contains(u"район") ? "05" : "04";
    }
}

// Such a workbook has only names, codes and amounts. The accounts and the side are those of the monetary settlements.
void from_krista_workbook(Table& rows, const f_125& report) {
    const YearFolder& folder = report.context().folder();
    // A form with at most one row has nothing to learn the accounts from, so the saved rows of
    // this account are read instead.
    const bool is_open = report.rows().size() > 1;
    const Table known = is_open
                            ? report.rows().filter(is_settled)
                            : folder.read(report.form().param_str, {.where = equals(f_chet, report.account_code())});
    const auto model = known.find([](ConstRow row) { return row[col::k_name].contains(u"денеж"); });
    for (Row row : rows) {
        if (model) {
            row.assign(*model, {col::chet, korrch});
            // The whole amount moves to the side that the model uses: 100 read as debit becomes
            // credit 100 when the model's debit is zero. Without a model the row keeps its
            // accounts and sides.
            const Decimal amount = row[debit] + row[credit];
            row[debit] = (*model)[debit].is_zero() ? Decimal() : amount;
            row[credit] = amount - row[debit];
        }
        clear_if_zero(row, col::kod);
    }
    rows.fill(f_chet, report.account_code());
    rows.fill(col::str_num, report.account()[col::str_num]);
    name_municipalities(rows, folder);
}

// A chief administrator lends its place and INN to the rows of its chapter, except to a counterparty that a longer
// code of the chapter names: an institution under the chapter keeps its own.
void complete_from_chapters(Table& rows, const YearFolder& folder) {
    const Table directory = folder.read(u"ved_cl");
    const auto is_chapter = [](ConstRow entry) { return entry[col::ved].trimmed().size() == 3; };
    const Lookup chapters(directory.filter(is_chapter), [](ConstRow chapter) {
        return Key{chapter[col::ved].trimmed(), chapter[vidb]};
    });
    const auto is_member = [](ConstRow entry) { return entry[col::ved].trimmed().size() > 3; };
    const Lookup members(directory.filter(is_member), [](ConstRow member) {
        // Names are cut to 94 characters here and in the search below, so that longer ones still
        // meet.
        return Key{member[col::ved].left(3), member[col::ved_name].left(94)};
    });
    for (Row row : rows) {
        auto found = members.find({row[kod_ppp], row[col::k_name].left(94)});
        // The chapter is tried only when no member matches. A member with a blank place or INN
        // does not fall back to the chapter: the row then keeps its own value.
        if (!found) found = chapters.find({row[kod_ppp], row[vidb]});
        if (found && !is_blank((*found)[okato])) row[okato] = (*found)[okato];
        if (found && !is_blank((*found)[col::inn])) row[inn125] = (*found)[col::inn];
    }
}

bool is_krista_workbook(const ImportOptions& options) {
    return options.source == ImportSource::krista && options.excel_variant;
}

}  // namespace

KristaMap f_125::krista_map() const {
    using enum KristaColumn::Conversion;
    // Криста's account fills both f_chet and the row's own account. The line number starts as 0,
    // and after_krista sets it where the scheme knows the account.
    return {.columns = {
                {col::chet, f_chet, text},
                {col::chet, col::chet, text},
                {kod_ppp, kod_ppp, leading_zeros, 3},
                {okato, okato, trailing_zeros, 11},
                {ColumnName(u"vidb0"), vidb, leading_zeros, 2},
                {ColumnName(u"ppp"), col::kod, code_of_administrator},
                {ColumnName(u"korrch0"), korrch, text},
                {col::k_name, col::k_name},
                {debit, debit},
                {credit, credit},
                {.to = col::str_num, .conversion = fixed, .fixed = 0},
            }};
}

// The code ends in the КОСГУ that the account's line of the scheme names, or in that of one of the accounts.
Table f_125::after_krista(Table converted, const Table&) const {
    const Lookup accounts = accounts_of(scheme());
    for (Row row : converted) {
        const QString own = row[col::chet];
        // The code arrives without its last three characters; "000" fills positions 18 to 20,
        // which the ending found below overwrites. A row of an unknown account keeps the zeros.
        row[col::kod] = row[col::kod] + "000";
        // A correspondent of zeros would otherwise supply "000" as the ending and keep the row's
        // own account from being asked.
        clear_if_zero(row, korrch);

        const auto account = accounts.find({own});
        if (!account) continue;
        row[col::str_num] = (*account)[col::str_num];
        QString ending = (*account)[v_kosgu].trimmed();
        if (ending.isEmpty() && (*account)[kod_korrch]) ending = kosgu(row[korrch]).trimmed();
        if (ending.isEmpty() && (*account)[kod_chet]) ending = kosgu(own);
        row[col::kod] = overlay(row[col::kod], 18, ending);
    }
    return converted;
}

void f_125::import_preview(ImportPreview& preview, const ImportOptions& options) {
    Table& read = preview.rows;
    const Table form = rows().without({col::id, col::org_id, col::month_n, col::klient});
    // These tables need no cleaning of codes: they get the form's columns, and their incomplete
    // rows are offered.
    if (!is_krista_workbook(options) && one_of(options.source, ImportSource::package, ImportSource::krista)) {
        read.add_columns(form.fields());
        return offer_incomplete_rows(preview, scheme());
    }
    widen(read, form);
    if (is_krista_workbook(options)) return from_krista_workbook(read, *this);

    const bool takes_kppp = option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && !context().kppp().isEmpty();
    const Lookup accounts = accounts_of(scheme());
    read = read.filter(is_settled);
    for (Row row : read) {
        if (options.source == ImportSource::one_c_other) from_one_c(row);
        if (options.source == ImportSource::keysystems) from_keysystems(row);
        // Runs after the cleaning for the source, because it tells the contents of a cell by its
        // length, which stray asterisks would change.
        from_printed_form(row, account_code(), takes_kppp ? context().kppp() : "000");
        const auto account = accounts.find({row[f_chet]});
        row[col::str_num] = account ? (*account)[col::str_num] : 0;
        recognise_total(row, scheme());
    }
}

Table f_125::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package && has_code_offer(rows, f_chet)) {
        const Lookup declined(rows.filter([](ConstRow row) { return is_declined(row, f_chet); }), {f_chet});
        // One declined row removes all rows of its account.
        rows.erase_if([&](ConstRow row) { return declined.contains({row[f_chet]}); });
    }
    rows = working_form(rows).filter(is_detail);
    if (is_krista_workbook(options)) {
        rows.erase_if([](ConstRow row) {
            const QString name = row[col::k_name].trimmed();
            return name.startsWith(u"Итого") || name.startsWith(u"Район") || name.startsWith(u'n');
        });
    }
    complete_from_chapters(rows, folder());
    // The organisation's own details overwrite whatever the table brought in these columns, in all
    // rows, but just when its INN is known.
    if (const Organisation& own = organisation(); option(voc_inn1) && !is_blank(own.inn_kontr)) {
        rows.fill(inn1251, own.inn_kontr);
        rows.fill(kod_ppp1, own.kod_ppp);
        rows.fill(okato1, own.okato);
    }
    find_sections(rows);
    return rows;
}

}  // namespace zelmina::f125
