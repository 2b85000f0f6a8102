#include "exchange/export/converter.h"

#include <QDir>

#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/export/converter_call.h"
#include "exchange/export/site_files.h"
#include "exchange/export/tax_file_settings.h"
#include "exchange/export/tax_service_files.h"
#include "platform/shell.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

QString converter(const Context& context) {
    return program_path(context.WorkDir(), "parser.exe");
}

Sent converter_missing(const Context& context) {
    return Sent::refused({"Не найден файл " + converter(context), "Возврат"});
}

QString with_separator(const QString& folder) {
    return QDir::cleanPath(folder) + u'/';
}

// The converter expects a blank after every value.
void start(const Context& context, const QString& verb, const QStringList& values) {
    QStringList parameters{verb};
    for (const QString& value : values) parameters << value + u' ';
    if (shellexe(converter(context), {.parameters = parameters}) != ShellResult::started) {
        throw Error("Не удалось запустить программу " + converter(context));
    }
}

Message still_working(const QString& folder) {
    return {"Конвертер запущен. Его файлы появятся в папке " + folder};
}

bool lacks_founder(const Context& context) {
    const auto has_annual_rows = [&](QStringView table) {
        return !read_if_present(context.folder(), table, {.columns = {col::month_n}, .month = 12}).empty();
    };
    return is_blank(context.settings.qmembux.name2_bux) &&
           std::ranges::any_of(std::array<QStringView, 3>{u"k_730", u"k_721", u"k_737"}, has_annual_rows);
}

// Each with the time of its last change, which is invalid when the file is not there.
std::vector<std::pair<QString, QDateTime>> site_files(const QString& folder) {
    std::vector<std::pair<QString, QDateTime>> files;
    for (const int form : site_forms) {
        const QString name = site_file_name(form);
        files.emplace_back(name, QFileInfo(resolve_path(folder, name)).lastModified());
    }
    return files;
}

// The converter writes the files of one INN. An export of many organisations has none to hand it, and the converter
// would only say afterwards that it found no organisation, once the user has been told that its files are coming.
std::optional<Message> for_many(const Shipment& shipment) {
    if (!is_blank(shipment.sender())) return std::nullopt;
    return Message{"Конвертер пишет файлы одной организации: выберите ее в списке организаций", "Прерывание"};
}

}  // namespace

Sent convert_for_tax_service(const Context& context, const Shipment& shipment, const QString& folder,
                             const TaxRecipients& recipients) {
    if (const auto refused = for_many(shipment)) return Sent::refused(*refused);
    const auto kpp = voc_temp(context.folder(), u"org_rek", TextColumn(u"kpp"), equals(col::inn, shipment.sender()));
    if (is_blank(kpp.value_or(""))) {
        return Sent::refused({"В классификаторе \"Реквизитов организаций\" не заполнен КПП", "Выxод"});
    }
    if (!file_exists(converter(context))) return converter_missing(context);
    // Nobody hears what the converter says, so what would make it write nothing is said here, and the files of the
    // period that were sent before stay.
    if (const auto refused = tax_service_refusal(context, shipment.sender())) return Sent::refused(*refused);

    // Only this organisation's files of the period that the converter writes, the one that the dialog saved: another's,
    // or another period's, may not have been sent yet.
    const int month = month_of_tax_period(TaxFileSettings::load_as_saved(context).period);
    const QString owner_and_period = tax_file_owner_and_period(context, shipment.sender(), *kpp, month);
    const QStringList older_files{"NO_BOUCHR*" + owner_and_period + "*.xml", "NO_BOBUDG*" + owner_and_period + "*.xml"};
    for (const QFileInfo& older : QDir(folder).entryInfoList(older_files, QDir::Files)) {
        if (!QFile::remove(older.filePath())) throw Error("Не удалось удалить прежний файл " + older.filePath());
    }
    start(context, "fns",
          {with_separator(folder), shipment.sender(), recipients.fns_intp, recipients.fns_intp1,
           with_separator(context.BasePath()), QString::number(context.year())});
    return {.done = true, .messages = {still_working(folder)}};
}

Sent convert_for_official_site(const Context& context, const Shipment& shipment, const QString& folder,
                               const QString& version) {
    if (const auto refused = for_many(shipment)) return Sent::refused(*refused);
    if (lacks_founder(context)) {
        return Sent::refused(
            {"В \"Сервисе\" на вкладке \"Реквизиты\", \"Реквизиты учредителя, ЦБ\" не заполнено поле \"Орган, "
             "осуществляющий полномочия учредителя\" (ООПУ).\nНаименование ООПУ должно совпадать с наименованием ООПУ, "
             "указанным на едином сайте в Личном кабинете.",
             "Внимание! Экспорт невозможен.", Icon::warning});
    }
    if (!file_exists(converter(context))) return converter_missing(context);

    const auto before = site_files(folder);
    start(context, "bus",
          {with_separator(folder), shipment.sender(), shipment.period == ControlPeriod::annual ? "y" : "m", version,
           QString::number(shipment.month), with_separator(context.BasePath()), QString::number(context.year()),
           context.inn()});

    Sent sent{.done = true};
    QStringList ready;
    for (const auto& file : site_files(folder)) {
        if (!file.second.isValid() || std::ranges::count(before, file) > 0) continue;
        ready << file.first;
        sent.files << resolve_path(folder, file.first);
    }
    sent.messages = {ready.isEmpty() ? still_working(folder)
                                     : Message{u"В папке %1 готовы отчеты: \n %2"_s.arg(folder, ready.join(", "))}};
    return sent;
}

}  // namespace zelmina
