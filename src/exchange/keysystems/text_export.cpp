#include "exchange/keysystems/text_export.h"

#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "dictionaries/columns.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/keysystems/text_files.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const TextColumn form_num(u"form_num"), kod_budp(u"kod_budp");

bool all_digits(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isDigit(); });
}

// The INN whose forms are the sums of the others'; any other INN is a subordinate one.
bool is_subordinate(const Context& context, const QString& inn) {
    if (is_blank(inn)) return false;
    const QString head = context.OrgType() >= OrganisationType::financial_body ? context.KodB() : context.kppp();
    return inn.trimmed() != head;
}

// The code under which the recipient's system knows the INN; for a consolidated INN the largest of its members'.
QString recipient_code(const Context& context, const Shipment& shipment) {
    const YearFolder& folder = context.folder();
    if (shipment.consolidated_inn.isEmpty()) {
        return voc_temp(folder, u"org_rek", kod_budp, equals(col::inn, shipment.inn)).value_or("").trimmed();
    }
    const auto level = voc_temp(folder, u"org_sv", col::id, equals(col::inn, shipment.consolidated_inn));
    if (!level) return {};
    QStringList members;
    for (ConstRow row : read_if_present(folder, u"org", {.where = equals(voc::sv_id, *level)})) {
        members << row[col::inn].trimmed();
    }
    QString largest;
    for (ConstRow row : read_if_present(folder, u"org_rek")) {
        const QString code = row[kod_budp].trimmed();
        if (members.contains(row[col::inn].trimmed()) && compare_text(code, largest) > 0) largest = code;
    }
    return largest;
}

// The source kind and budget element of a subordinate INN's files: its budget's code.
QString budget_code_of_subordinate(const Context& context) {
    if (context.OrgType() == OrganisationType::budgets) return "15";
    switch (context.budget_level()) {
        case BudgetLevel::region: return "2";
        case BudgetLevel::city_district: return "4";
        case BudgetLevel::municipal_district: return "15";
        case BudgetLevel::rural_settlement: return "БС";
        case BudgetLevel::urban_settlement: return "БГ";
        default: return "1";
    }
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

QDate last_day(int year, int month) {
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

Names values_of_run(const Context& context, const Shipment& shipment, const KeysystemsSettings& settings,
                    const QString& letter) {
    const QDate last = last_day(context.year(), shipment.month);
    return {{"my_inn", shipment.sender()},
            {"mm", shipment.month},
            {"memfod", QString::number(context.year())},
            {"ddd", last},
            {"ddff", last.toString("dd.MM.yyyy")},
            {"krn", context.KodB()},
            {"mmokat", context.okat()},
            {"vv", settings.form_fk_vv.trimmed()},
            {"p", letter}};
}

}  // namespace

Sent send_keysystems_texts(const Context& context, const Shipment& shipment, const QString& folder) {
    if (!context.folder().has(u"textfk02")) {
        return Sent::refused({"Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание."});
    }
    const KeysystemsSettings settings = KeysystemsSettings::load(context);
    if (!settings.is_complete()) {
        return Sent::refused(
            {"На вкладке \"Настройки\" не заполнены код источника и наименование организации", "Прерывание."});
    }
    KeysystemsHeader header{.rdt = settings.form_fk_rdt,
                            .vid = settings.form_fk_vid,
                            .ist = settings.form_fk_ist,
                            .prd = settings.form_fk_prd,
                            .vb = settings.form_fk_vb};
    QString target = folder;
    if (is_subordinate(context, shipment.sender())) {
        const QString code = recipient_code(context, shipment);
        if (code.isEmpty()) {
            return Sent::refused(
                {"В \"НСИ\" в \"Реквизиты организаций\" не заполнен \"Код бюджетополучателя в "
                 "Кейсистемс\" для ИНН " +
                     shipment.sender(),
                 "Возврат"});
        }
        const QString inn = shipment.sender().trimmed();
        if (!all_digits(inn) || !all_digits(code)) {
            return Sent::refused(
                {"ИНН и код бюджетополучателя в Кейсистемс должны состоять из цифр: " + inn + "_" + code, "Возврат"});
        }
        target = make_folder(resolve_path(folder, inn + "_" + code));
        header.ist = code;
        header.vid = header.vb = budget_code_of_subordinate(context);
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
    QStringList elsewhere;
    const std::vector<KeysystemsForm> forms = text_template.forms_of(base_tables, &elsewhere);
    if (!elsewhere.isEmpty()) {
        throw not_available("Запись во внутреннем формате Кейсистемс форм " + elsewhere.join(", "));
    }

    const Names run = values_of_run(context, shipment, settings, letter);
    Sent sent;
    for (const KeysystemsForm& form : forms) {
        KeysystemsHeader of_form = header;
        of_form.prd = period_of_form.contains(form.kodf) ? period_of_form.at(form.kodf) : header.prd;
        const KeysystemsText file =
            text_template.write(form, shipment.tables, of_form, letter, settings.form_fk_vv, run);
        if (file.rows == 0) continue;
        write_file(resolve_path(context.TmpDir(), file.name), file.bytes);
        write_file(resolve_path(target, file.name), file.bytes);
        sent.files << file.name;
    }
    if (sent.files.isEmpty()) return Sent::refused({"Сбой при передаче отчетов.", "Прерывание."});
    sent.done = true;
    sent.messages.push_back({"В папке " + target + " готовы отчеты: \n" + sent.files.join(", "), "Текстовые файлы."});
    return sent;
}

}  // namespace zelmina
