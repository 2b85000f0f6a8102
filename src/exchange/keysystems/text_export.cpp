#include "exchange/keysystems/text_export.h"

#include <QDir>
#include <QFile>

#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "dictionaries/columns.h"
#include "exchange/keysystems/internal_format.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/keysystems/sender_codes.h"
#include "exchange/keysystems/text_files.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const TextColumn form_num(u"form_num");

bool all_digits(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isDigit(); });
}

// The period code of a form in the composition table, for an annual export the annual one.
QString period_code(const Table& composition, const ShippedForm& form, bool annual) {
    const TextColumn column(annual ? u"prdg" : u"prd");
    if (!composition.has(column)) return {};
    for (const QString& number : {form.form_num, slice(form.form_name, 3, 7)}) {
        const auto code =
            composition.first(column, [&](ConstRow row) { return row[form_num].trimmed() == number.trimmed(); });
        if (code && !is_blank(*code)) return code->trimmed();
    }
    return {};
}

// The folder of a subordinate INN holds what goes to the recipient for it, so that what an earlier export left there
// (another version, a form that is no longer sent) does not go out with this one's files.
QString emptied_folder(const QString& path) {
    const QString folder = make_folder(path);
    for (const QFileInfo& earlier : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::remove(earlier.filePath())) throw Error("Не удалось удалить прежний файл " + earlier.filePath());
    }
    return folder;
}

// Why each shipped form that no file holds stayed behind, a line for each: the template has no lines of it, it has
// no period code for this export, or the template's lines selected none of its rows.
QStringList left_behind(const KeysystemsRun& run, const KeysystemsTemplate& text_template, const Table& composition,
                        bool annual) {
    QStringList lines;
    for (const ShippedForm& form : run.shipment.forms) {
        const QString alias = form.ei_alias.trimmed();
        const bool sent = std::ranges::any_of(
            run.tables, [&](const QString& table) { return table.compare(alias, Qt::CaseInsensitive) == 0; });
        if (sent) continue;
        const QString why =
            !text_template.describes(form.param_str, alias) ? "в шаблоне экспорта textfk02 нет его строк"
            : !text_template.forms_of({form.param_str}).empty() && period_code(composition, form, annual).isEmpty()
                ? "в составе форм klassot нет его кода периодичности"
                : "строки шаблона не отобрали ни одной его строки";
        const QString line = form.form_num.trimmed() + ": " + why;
        if (!lines.contains(line)) lines << line;
    }
    return lines;
}

}  // namespace

Sent send_keysystems_texts(const Context& context, const Shipment& shipment, const QString& folder) {
    if (!context.folder().has(u"textfk02")) {
        return Sent::refused({"Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание."});
    }
    KeysystemsRun run{context, shipment, KeysystemsSettings::load(context), folder};
    if (const auto missing = run.settings.missing_sender()) return Sent::refused(*missing);
    // The period is that of this export, whatever was saved; the next opening of the settings is titled by it.
    run.settings.form_fk_prd = keysystems_period_code(shipment.period);
    run.settings.save(context);
    const KeysystemsSettings& settings = run.settings;
    KeysystemsHeader header{.rdt = settings.form_fk_rdt,
                            .vid = settings.form_fk_vid,
                            .ist = settings.form_fk_ist,
                            .prd = settings.form_fk_prd,
                            .vb = settings.form_fk_vb};
    const QString inn = shipment.sender().trimmed();
    if (is_subordinate(context, inn)) {
        const QString code = recipient_code(context, shipment);
        if (code.isEmpty()) {
            return Sent::refused(
                {"В \"НСИ\" в \"Реквизиты организаций\" не заполнен \"Код бюджетополучателя в "
                 "Кейсистемс\" для ИНН " +
                     inn,
                 "Возврат"});
        }
        // The folder is named by them, and nothing else may come into its name.
        if (!all_digits(inn) || !all_digits(code)) {
            return Sent::refused(
                {"ИНН и код бюджетополучателя в Кейсистемс должны состоять из цифр: " + inn + "_" + code, "Возврат"});
        }
        run.folder = emptied_folder(resolve_path(folder, inn + "_" + code));
        header.ist = code;
        header.vid = header.vb = subordinate_budget_code(context, inn, subordinate_codes());
    }

    const QString letter = period_letter(settings.form_fk_prd);
    const Table composition = read_if_present(context.folder(), u"klassot");
    const bool annual = settings.form_fk_prd.trimmed() == u"5";
    const KeysystemsTemplate text_template(context.folder().read(u"textfk02"));
    QStringList base_tables;
    std::map<QString, QString> period_of_form;  // by `kodf`: that of the first shipped form that it covers
    for (const ShippedForm& form : shipment.forms) {
        const QString code = period_code(composition, form, annual);
        if (code.isEmpty()) continue;
        base_tables << form.param_str;
        for (const KeysystemsForm& each : text_template.forms_of({form.param_str})) {
            period_of_form.try_emplace(each.kodf, code);
        }
    }

    const QString tipsa = keysystems::type_of_institution(run, "Сводный");
    for (const KeysystemsForm& form : text_template.forms_of(base_tables)) {
        KeysystemsHeader of_form = header;
        of_form.prd = period_of_form.contains(form.kodf) ? period_of_form.at(form.kodf) : header.prd;
        keysystems::remove_stale_archive(run, form.kodf);
        const Names names = keysystems::names_of(run, form.kodf, form.kod, form.vbd, tipsa);
        keysystems::keep(
            run, text_template.write(form, shipment.tables, of_form, letter, settings.form_fk_vv, names, &context));
    }

    // The settlement forms and those of several parts have writers of their own.
    const auto has_form = [&](const std::function<bool(const ShippedForm&)>& test) {
        return std::ranges::any_of(shipment.forms, test);
    };
    std::optional<Message> refusal;
    if (has_form([](const ShippedForm& f) { return f.param_str.contains(u"25") && !f.param_str.contains(u"725"); })) {
        refusal = write_settlements(run, is_consolidating_finance_body(context, inn) ? SettlementFile::consolidated_425
                                                                                     : SettlementFile::own_125);
    }
    if (!refusal && has_form([](const ShippedForm& f) { return f.param_str.contains(u"725"); })) {
        refusal = write_settlements(run, SettlementFile::institutions_725);
    }
    if (!refusal) refusal = write_multi_part_forms(run);
    if (refusal) return Sent::refused(*refusal);

    // What stayed behind, and why, follows the message.
    const QStringList behind = left_behind(run, text_template, composition, annual);
    if (run.files.isEmpty()) {
        return Sent::refused(
            {"Сбой при передаче отчетов." + (behind.isEmpty() ? "" : "\n" + behind.join("\n")), "Прерывание."});
    }
    Sent sent{.done = true, .files = run.files, .tables = run.tables};
    sent.messages.push_back({"В папке " + run.folder + " готовы отчеты: \n" + run.files.join(", ") +
                                 (behind.isEmpty() ? "" : "\nНе переданы:\n" + behind.join("\n")),
                             "Текстовые файлы."});
    return sent;
}

}  // namespace zelmina
