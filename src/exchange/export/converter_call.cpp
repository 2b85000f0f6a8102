/*
 * Reads a command line into a checked call and then writes the files that it asks for. Parsing
 * settles the verb, the number of values and the numeric ranges; `convert` then compares the year
 * and looks for the export folder before anything is written. From there the tax service's forms
 * are prepared from the saved ones and passed to their writer, while the site's go straight to
 * theirs. Either way the context's report month is set before the forms are touched.
 */
#include "exchange/export/converter_call.h"

#include "base/error.h"
#include "base/text.h"
#include "exchange/export/saved_export.h"
#include "exchange/export/site_files.h"
#include "exchange/export/tax_file_settings.h"
#include "exchange/export/tax_service_files.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The order of values here is the order of the indexes in `parse_converter_call`, so the two
// change together.
const QString usage =
    u"Вызов: parser fns ПАПКА ИНН ПОЛУЧАТЕЛЬ КОНЕЧНЫЙ_ПОЛУЧАТЕЛЬ БАЗА ГОД\n"
    "       parser bus ПАПКА ИНН y|m ВЕРСИЯ МЕСЯЦ БАЗА ГОД ИНН_ОРГАНИЗАЦИИ"_s;

// The tax service's reporting periods and the last month of each.
constexpr std::array<std::pair<QStringView, int>, 4> tax_periods{{{u"21", 3}, {u"31", 6}, {u"33", 9}, {u"34", 12}}};

// The window puts one blank after each value.
QString value_of(const QString& argument) {
    // Just one blank goes, so blanks that belong to the value stay, and an empty value, which
    // arrives as a single blank, becomes empty again.
    return argument.endsWith(u' ') ? argument.chopped(1) : argument;
}

// Both bounds are allowed: for a month 1 and 12 pass, 0 and 13 throw.
int number_of(const QString& value, const QString& what, int low, int high) {
    bool is_number = false;
    const int number = value.toInt(&is_number);
    if (!is_number || number < low || number > high) {
        throw Error(u"Неверное значение «%1»: %2\n%3"_s.arg(value, what, usage));
    }
    return number;
}

Sent with_failures(Sent sent, const Preparation& prepared) {
    for (const QString& failure : prepared.failures) {
        // Each goes to the front, so failures stand before the writer's own messages and the last
        // comes first: A and B read B, A.
        sent.messages.insert(sent.messages.begin(), {"Не подготовлен отчет " + failure, "Ошибка"});
    }
    return sent;
}

Sent for_tax_service(Context& context, const ConverterCall& call) {
    TaxFileSettings settings = TaxFileSettings::load_as_saved(context);
    settings.recipient = call.recipients.fns_intp;
    settings.final_recipient = call.recipients.fns_intp1;
    // The period comes from the saved settings, "33" giving 9, and not from the call, whose month
    // stays 0 for this verb.
    const int month = month_of_tax_period(settings.period);
    context.settings.qmembase.month_bas = month;

    const Preparation prepared =
        prepare_saved(context, export_format(ExportTarget::tax_service), {.inn = call.inn, .month = month});
    QStringList forms;
    for (const ShippedForm& form : prepared.shipment.forms) forms << form.param_str;
    // The refusal carries the failures too, since forms that could not be prepared may be why none
    // is left.
    if (forms.isEmpty()) {
        return with_failures(
            Sent::refused({u"Нет сохраненных отчетов ИНН %1 за %2 месяц"_s.arg(call.inn).arg(month), "Прерывание"}),
            prepared);
    }
    // The window cannot say which of the forms it chose, so every saved form is written: none is left out for the
    // name that another's file took.
    return with_failures(write_tax_service_files(context, settings, prepared.shipment, forms, call.folder,
                                                 TaxServiceExport::Clash::next_number),
                         prepared);
}

}  // namespace

ConverterCall parse_converter_call(const QStringList& arguments) {
    QStringList values;
    for (const QString& argument : arguments.mid(1)) values << value_of(argument);
    // `value(0)` is empty for an empty list, so a call without arguments ends as an unknown
    // command rather than reading past the end.
    const QString verb = arguments.value(0).trimmed();
    if (verb == u"fns" && values.size() == 6) {
        // Folders keep any blanks left after `value_of`, as these may be part of a path; the INN
        // and the recipients are trimmed.
        return {.verb = ConverterCall::Verb::tax_service,
                .folder = values[0],
                .inn = values[1].trimmed(),
                .year_folder = values[4],
                .year = number_of(values[5], "год", 1900, 9999),
                .recipients = {values[2].trimmed(), values[3].trimmed()}};
    }
    if (verb == u"bus" && values.size() == 8) {
        // Checked here because `annual` below would take any text other than "y" for "m".
        if (!one_of(values[2], u"y", u"m")) throw Error(u"Неверное значение «%1»: y или m\n%2"_s.arg(values[2], usage));
        return {.verb = ConverterCall::Verb::official_site,
                .folder = values[0],
                .inn = values[1].trimmed(),
                .year_folder = values[5],
                .year = number_of(values[6], "год", 1900, 9999),
                .annual = values[2] == u"y",
                .version = values[3].trimmed(),
                .month = number_of(values[4], "месяц", 1, 12),
                .sender = values[7].trimmed()};
    }
    // A known verb that gets this far had the wrong number of values, which the next error
    // reports.
    if (!one_of(verb, u"fns", u"bus")) throw Error(u"Неизвестная команда «%1»\n%2"_s.arg(verb, usage));
    throw Error(u"Для команды %1 передано значений: %2\n%3"_s.arg(verb).arg(values.size()).arg(usage));
}

int month_of_tax_period(const QString& code) {
    for (const auto& [period, month] : tax_periods) {
        if (code.trimmed() == period) return month;
    }
    throw Error(u"Неизвестный код отчетного периода «%1»: ожидается 21, 31, 33 или 34"_s.arg(code.trimmed()));
}

QString tax_period_ending_in(int month) {
    for (const auto& [period, last] : tax_periods) {
        if (last == month) return period.toString();
    }
    return u"34"_s;
}

Sent convert(Context& context, const ConverterCall& call) {
    // Compared first, so a wrong year folder is refused before the context's month is changed.
    if (context.year() != call.year) {
        throw Error(u"База данных %1 за %2 год, а отчеты запрошены за %3"_s.arg(call.year_folder)
                        .arg(context.year())
                        .arg(call.year));
    }
    if (!folder_exists(call.folder)) throw Error("Недоступна папка экспорта\n" + call.folder);
    if (call.verb == ConverterCall::Verb::tax_service) return for_tax_service(context, call);

    // Reached for the site alone; the other branch sets the month of its own period.
    context.settings.qmembase.month_bas = call.month;
    return write_site_files(context, {.folder = call.folder,
                                      .inn = call.inn,
                                      .month = call.month,
                                      .annual = call.annual,
                                      .version = call.version,
                                      .sender = call.sender});
}

}  // namespace zelmina
