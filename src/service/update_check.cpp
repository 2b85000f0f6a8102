/*
 * The release time stated in a downloaded XML description is compared with the modification time
 * of the program file. update_notice makes that decision from its arguments and the file's time,
 * without network or dialogs, and throws on a bad date. check_for_update prepares the folder,
 * downloads the description, calls it and shows either the notice or the error.
 */
#include "service/update_check.h"

#include <QFile>
#include <QFileInfo>

#include "app/folder_paths.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/transfer.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr const char* description_file = "update_ver.xml";
// Only a difference above a minute counts. For a release at 09:30:00, a file of 09:29:00 is 60
// seconds behind and passes as current, while one of 09:28:59 brings the notice.
constexpr int seconds_of_tolerance = 60;

// The last entry holds.
const XmlElement* entry_of(const XmlElement& settings, const QString& file_name) {
    const XmlElement* entry = nullptr;
    for (const XmlElement* section : settings.all("Sections/Section")) {
        if (section->attributes["name"] != u"VemotraxZelmet") continue;
        for (const XmlElement* file : section->all("Files/File")) {
            if (file->attributes["name"].compare(file_name, Qt::CaseInsensitive) == 0) entry = file;
        }
    }
    return entry;
}

QDateTime release_time(const QString& date, const QString& time) {
    const auto part = [&](int number) { return date.section(u'.', number, number).toInt(); };
    // Two-digit years belong to this century: "26.12.26" gives 2026. A part that is missing or not
    // a number reads as 0, which as day or month makes the date invalid and leads to the error
    // below.
    const QDate day(part(2) < 2000 ? 2000 + part(2) : part(2), part(1), part(0));
    const QTime moment = QTime::fromString(time, u"HH:mm:ss");
    if (!day.isValid() || !moment.isValid()) {
        throw Error(QString("Файл %1: неверная дата «%2 %3».").arg(description_file, date, time));
    }
    return {day, moment};
}

}  // namespace

std::optional<QString> update_notice(const QByteArray& description, const QString& program_file) {
    const XmlElement settings = parse_xml(description, description_file);
    const QFileInfo program(program_file);
    const XmlElement* entry = entry_of(settings, program.fileName());
    // A description without an entry for this file name gives no notice and no error. The name is
    // taken without its folder and compared without regard to case.
    if (!entry) return std::nullopt;

    const QString date = entry->text_of("Date").trimmed();
    const QString time = entry->text_of("Time").trimmed();
    const QDateTime released = release_time(date, time);
    // The program's time is read to the second, as the release's is written.
    QDateTime held = program.exists() ? program.lastModified() : released.date().startOfDay();
    held.setTime(QTime(held.time().hour(), held.time().minute(), held.time().second()));
    // The difference is negative when the file is newer than the release, so that gives no notice
    // either. A missing program was dated midnight of the release day: a release at 09:30:00 is
    // then 34200 seconds ahead and is announced.
    if (held.secsTo(released) <= seconds_of_tolerance) return std::nullopt;
    return "Доступно обновление от " + date + "  " + time + ".\nДля установки новой версии выйти из программы.";
}

void check_for_update(const Context& context, const Zemem& zemem) {
    QString address = installation_setting(context.WorkDir(), "update_address").trimmed();
    // Of the values of `zeuv`, just 1, 11, 21 and so on up to 91 pass.
    if (address.isEmpty() || zemem.zeuv % 10 != 1 || zemem.zeuv > 99) return;
    if (!address.endsWith(u'/')) address += u'/';
    // The description is downloaded into the same folder in which the program is looked for.
    const QString folder = is_blank(zemem.zead) ? context.WorkDir() : stored_folder(context.WorkDir(), zemem.zead);
    const QString described = resolve_path(folder, description_file);
    try {
        const Progress busy(context.dialogs(), "Проверка обновлений");
        // The description of an earlier check must not stand for today's. The client tells why a download failed.
        if (file_exists(described) && !QFile::remove(described)) throw Error("Не удалось удалить файл " + described);
        TransferClient web(context.dialogs(), context.WorkDir());
        if (!web.get_file_on_http(address + "get_file.php?name=1", folder, description_file)) return;
        const QByteArray description = read_file(described);
        const QString program = resolve_path(folder, "zelm" + two_digits(context.year()) + "1.exe");
        if (const auto notice = update_notice(description, program)) context.dialogs().inform({*notice, "Внимание!"});
    } catch (const Error& error) {
        // An Error from any step above, such as a bad date or an old description that cannot be
        // deleted, ends here as a warning, and the caller goes on.
        context.dialogs().inform({error.message(), "Проверка обновлений", Icon::warning});
    }
}

}  // namespace zelmina
