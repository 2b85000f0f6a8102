/*
 * Builds one text file for each `kodf` of `textfk01` whose rows name a base table of a shipped
 * form. For each code the rows are taken in `str_num` order, the settlement forms get a block of
 * rows for each account, and the shared writer of the text files turns the rows into lines. The
 * settings, the folder and the list of finished files travel together in one `KeysystemsRun`, and
 * the result is judged by the files that list holds at the end. The changes made to template rows
 * on the way stay in the table held in memory.
 */
#include "exchange/keysystems/older_text_export.h"

#include "app/lookups.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/keysystems/internal_format.h"
#include "exchange/keysystems/text_files.h"
#include "exchange/keysystems/xml_exports.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const TextColumn kodf(u"kodf"), kod(u"kod"), vbd(u"vbd"), fil(u"fil"), const_line(u"const"), pri(u"pri");
const TextColumn f_chet(u"f_chet");
const Column<Decimal> str_num(u"str_num");

// `account_key` opens a block here and is also handed to `write_template_rows`, which reads the
// current account from the line that carries it.
const QString account_key = "КСБУ=", end_mark = "#&";

// The settlement forms of the older template: 0503125 as the consolidating finance body's 425, or as 225, and
// 0503725.
bool has_account_blocks(const QString& code) {
    // The first two codes must match exactly, while "325" may stand anywhere in the code: "0325"
    // has blocks, "1225" has none.
    return code == u"425" || code == u"225" || code.contains(u"325");
}

// The kind of support that a form of the template describes: its first row's, or that whose lists name the form.
QString digit_of_form(const Table& rows, const SupportKinds& kinds) {
    if (rows.empty()) return {};
    // The first row's own `vbd` wins; the lists of the kinds are searched only when it is blank,
    // and the first kind that names the form decides.
    const QString own = rows.front()[vbd].trimmed();
    if (!own.isEmpty()) return own;
    const QString form = rows.front()[kod].trimmed();
    for (const SupportKind& kind : kinds.all()) {
        if (kind.ot_form.contains(form) || kind.ot_form1.contains(form)) return kind.vbd.trimmed();
    }
    return {};
}

// The rows with the block of "КСБУ" repeated for each account, each copy naming its account, the territory and the
// line kind 500; the last row before the rows that follow the blocks ends them with "#&".
Table with_account_blocks(const Table& rows, const QStringList& accounts, const QString& territory) {
    const auto first = rows.find([](ConstRow row) { return row[const_line].startsWith(account_key); });
    Table built = rows.structure();
    // Rows before the first "КСБУ=" line are copied once. Without such a line the head is the
    // whole template.
    const std::size_t head = first ? first->index() : rows.size();
    for (std::size_t at = 0; at < head; ++at) built.append(rows[at]);
    for (const QString& account : accounts) {
        // The block is picked by the mark in `pri`, not by position, and keeps the template's
        // order within each copy. A block of 4 rows and 2 accounts give 8 rows: four for the first
        // account, then four for the second.
        for (ConstRow row : rows) {
            if (!row[pri].contains(u"КСБУ")) continue;
            Row copy = built.append(row);
            const QString text = copy[const_line];
            if (text.startsWith(account_key)) copy[const_line] = account_key + account;
            if (text.startsWith(u"ОКАТО=")) copy[const_line] = "ОКАТО=" + territory;
            if (text.startsWith(u"ПРП=")) copy[const_line] = QString("ПРП=500");
        }
    }
    // The mark overwrites the constant of the last row built and adds no row, so that row is
    // written as a plain line.
    if (!built.empty()) built[built.size() - 1][const_line] = end_mark;
    // The tail starts after the template's own "#&" row, which is left out here because the mark
    // has just been set above. A template without that row has no tail.
    if (const auto end = rows.find([](ConstRow row) { return row[const_line].trimmed() == end_mark; })) {
        for (std::size_t at = end->index() + 1; at < rows.size(); ++at) built.append(rows[at]);
    }
    return built;
}

}  // namespace

Sent send_older_keysystems_texts(const Context& context, const Shipment& shipment, const QString& folder,
                                 bool after_site_export) {
    if (!context.folder().has(u"textfk01")) {
        return Sent::refused({"Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание."});
    }
    KeysystemsRun run{context, shipment, KeysystemsSettings::load(context), folder};
    // Must come before the header and the letter are made, since both read this field. The code
    // replaces the loaded one in memory only; this function does not save the settings.
    run.settings.form_fk_prd = keysystems_period_code(shipment.period);
    const KeysystemsSettings& settings = run.settings;
    const KeysystemsHeader header{.rdt = settings.form_fk_rdt,
                                  .vid = settings.form_fk_vid,
                                  .ist = settings.form_fk_ist,
                                  .prd = settings.form_fk_prd,
                                  .vb = settings.form_fk_vb};
    Table steps = context.folder().read(u"textfk01");
    // The consolidating finance body reports its 0503125 as 425; the template says 225, and stays as it is.
    if (context.consolidates_budgets()) {
        for (Row row : steps) {
            if (row[kodf].trimmed() != u"225") continue;
            row[kodf] = QString("425");
            // The code changes in every 225 row, the text only in row 2. This has to precede the
            // collecting of codes below, because the code found there also selects the rows and
            // names the file: "425", not "225".
            if (row[str_num] == Decimal(2)) row[const_line] = QString(row[const_line]).replace(u"225"_s, u"425"_s);
        }
    }

    const SupportKinds kinds(context.folder());
    const Organisations directory(context.folder());
    const QString letter = period_letter(settings.form_fk_prd);
    const QString tipsa = keysystems::type_of_institution(run, "Сводный");
    QStringList codes;
    for (ConstRow row : steps.sorted_by({kodf})) {
        // A blank `param_str` is passed over because every text contains the empty one, and such a
        // form would cover the whole template.
        const bool covered = std::ranges::any_of(shipment.forms, [&](const ShippedForm& form) {
            return !is_blank(form.param_str) && row[fil].contains(form.param_str.trimmed(), Qt::CaseInsensitive);
        });
        if (covered && !codes.contains(row[kodf].trimmed())) codes << row[kodf].trimmed();
    }
    for (const QString& code : codes) {
        // Takes all rows of the code, including those whose `fil` matched no shipped form; the
        // writer skips a row whose export table is not in the shipment.
        Table rows = steps.filter([&](ConstRow row) { return row[kodf].trimmed() == code; }).sorted_by({str_num});
        const QString digit = digit_of_form(rows, kinds);
        const Organisation* organisation = nullptr;
        // The same INN can stand in the directory under several kinds of support, so the digit
        // picks the `plat_mark` to look for. With no digit the organisation stays null and no
        // accounts are read.
        for (const SupportKind& kind : kinds.all()) {
            if (!digit.isEmpty() && kind.vbd.trimmed() == digit)
                organisation = directory.find(shipment.sender().trimmed(), kind.plat_mark);
        }
        if (has_account_blocks(code)) {
            QStringList accounts;
            // The accounts come from the first table named in the first row with a `fil`: "f1, f2"
            // gives "f1". Only rows of this organisation and the exported month count.
            const auto base = rows.find([](ConstRow row) { return !is_blank(row[fil]); });
            const QString table = base ? (*base)[fil].trimmed().section(u',', 0, 0).trimmed() : QString();
            if (organisation && !table.isEmpty() && context.folder().has(table)) {
                for (ConstRow row : context.folder().read(table, {.where = [&](ConstRow r) {
                                                              return r[col::org_id] == organisation->id &&
                                                                     r[col::month_n] == shipment.month;
                                                          }})) {
                    const QString account = row[f_chet].trimmed();
                    if (!account.isEmpty() && !accounts.contains(account)) accounts << account;
                }
                // Each account is listed once, and sorting makes the order of the blocks
                // independent of the order of rows in the table.
                std::ranges::sort(accounts, [](const QString& a, const QString& b) { return compare_text(a, b) < 0; });
            }
            rows = with_account_blocks(rows, accounts, context.okat());
        }
        keysystems::remove_stale_archive(run, code);
        // Constants that begin with a header key take the value from the settings, others pass
        // trimmed. With `account_keys` set, a line "КСБУ=20600" makes "20600" the value of
        // `rf_chet` for the selections after it.
        const LineRules rules{
            .header = [&](const QString& text) { return header.line_for(text).value_or(text.trimmed()); },
            .context = &context,
            .account_keys = {account_key}};
        Names names =
            keysystems::names_of(run, code, rows.empty() ? QString() : rows.front()[kod].trimmed(), digit, tipsa);
        KeysystemsText file;
        try {
            file = write_template_rows(rows, shipment.tables, rules, names);
        } catch (const Error& error) {
            // Adds the form's code to the message. The error ends the whole export, while files of
            // earlier codes have already been passed to `keep`.
            throw Error("Шаблон формы " + code + ": " + error.message());
        }
        // Code "425", period code "4" and version "01" give "425Q01.txt".
        file.name = code + letter + settings.form_fk_vv.trimmed() + ".txt";
        keysystems::keep(run, file);
    }
    // Called once after the loop, however many shipped forms match, and decided by `param_str`
    // alone, not by the template.
    if (std::ranges::any_of(shipment.forms, [](const ShippedForm& f) { return f.param_str.contains(u"387"); })) {
        write_bars_387(run);
    }
    if (run.files.isEmpty()) return Sent::refused({"Сбой при передаче отчетов.", "Прерывание."});
    Sent sent{.done = true, .files = run.files, .tables = QStringList{}};  // nothing is stamped
    if (after_site_export) {
        sent.messages.push_back(
            {"В папке " + run.folder + " готовы отчеты: \n" + run.files.join(", "), "Текстовые файлы."});
    } else {
        context.dialogs().notice("Выполняется подготовка файлов ");
    }
    return sent;
}

}  // namespace zelmina
