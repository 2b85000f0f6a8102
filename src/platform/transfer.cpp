/*
 * Exchanges files with an FTP server through libcurl, fetches single files over HTTP and keeps the
 * transfer settings in an XML file. Load or fill the settings before openinternet(), which copies
 * address, user and password into the connection; the FTP operations return false until it has
 * succeeded. Each of them enters its server folder through begin_transfer(), which also clears the
 * list of failed names, then moves files one by one and reports the failures together. One curl
 * handle serves all requests, so every request starts from Connection::reset().
 */
#include "platform/transfer.h"

#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <filesystem>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/http.h"
#include "platform/secret.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr long seconds_to_connect = 15;
// Counts only time in which the transfer stands still, so a large file may take as long as it
// needs.
constexpr long seconds_without_progress = 60;
// 256 << 20 is 268,435,456 bytes, or 256 MiB.
constexpr qsizetype largest_web_file = 256 << 20;
constexpr char sections_path[] = "Settings/Sections/Section";

const char* folder_title = " Информация";

void inform(Dialogs& dialogs, const QString& text, const QString& title, Icon icon) {
    dialogs.inform({text, title, icon});
}

QString with_slash(QString folder) {
    // A backslash at the end counts as well, so a path in Windows form does not get a second
    // separator.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    return folder;
}

// The unanchored conversion leaves out the anchors, so they are added here to make the mask cover
// the whole name. "base*.zip" matches "BASE1.ZIP" but not "base1.zip.old".
QRegularExpression mask_pattern(const QString& mask) {
    return QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion)
            .prepend(u'^')
            .append(u'$'),
        QRegularExpression::CaseInsensitiveOption);
}

// Curl takes any count other than the one it passed as a write error, so even ignored data has to
// be reported as taken.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, QByteArray* into) {
    into->append(data, qsizetype(size * count));
    return size * count;
}

// A failed write returns -1, which becomes a huge unsigned number. It differs from the count that
// curl passed, as a short write does, and so ends the transfer with an error.
std::size_t to_file(char* data, std::size_t size, std::size_t count, QFile* file) {
    return std::size_t(file->write(data, qint64(size * count)));
}

std::size_t from_file(char* data, std::size_t size, std::size_t count, QFile* file) {
    const qint64 read = file->read(data, qint64(size * count));
    // Zero tells curl that the file has ended, so a read error needs the separate abort code;
    // otherwise a cut-off file would count as sent.
    return read < 0 ? CURL_READFUNC_ABORT : std::size_t(read);
}

// A server's path, each part of it escaped for the address.
QString address_path(const QString& folder) {
    // Splitting comes before escaping, so the slashes between parts survive. "in\new files"
    // becomes "/in/new%20files/", and an empty folder becomes "/". The result always ends in a
    // slash, which lets callers append an escaped name directly.
    QStringList parts;
    for (const QString& part : QString(folder).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    return parts.isEmpty() ? u"/"_s : u'/' + parts.join(u'/') + u'/';
}

// A name that the server lists is a file of the server folder and lands in the local one: one that leads out of it is
// no name of a file there.
bool is_plain_name(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

// The mask of names: a beginning, "*" and an ending that is ".*" when empty.
QString name_mask(const QString& beginning, const QString& ending) {
    // "base" with an empty ending gives "base*.*", which matches "base1.zip" but not "base1",
    // because the dot is taken literally.
    return beginning + u'*' + (ending.isEmpty() ? u".*"_s : ending);
}

}  // namespace

// One curl handle and the server address it works with. Keeping the handle between requests lets
// curl reuse the open connection instead of logging in each time.
struct TransferClient::Connection {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(), curl_easy_cleanup};
    QString base;  // "ftp://host:port"

    // Undoes what the previous request set, since curl keeps options until they are changed.
    // Without it a download after a listing would still send MLSD and write into a buffer that no
    // longer exists. Login, timeouts and protocol are left alone. Options for the next request
    // must be set after this call.
    CURL* reset() const {
        CURL* curl = handle.get();
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        return curl;
    }
    // The path has to be escaped already. Curl copies the address, so the temporary string may go
    // at the end of the statement.
    CURLcode perform(const QString& path) const {
        CURL* curl = handle.get();
        curl_easy_setopt(curl, CURLOPT_URL, (base + path).toUtf8().constData());
        return curl_easy_perform(curl);
    }
};

// Pairs each XML element name with the member that holds it. Loading and saving walk the same
// table, so a setting added here is both read and written.
const std::vector<TransferSettings::Element>& TransferSettings::elements() {
    static const std::vector<Element> all{
        {"AdressIP", &TransferSettings::AdressIP},
        {"User", &TransferSettings::User},
        {"Password", &TransferSettings::Password},
        {"LocalDirIn", &TransferSettings::LocalDirIn},
        {"LocalDirOut", &TransferSettings::LocalDirOut},
        {"LocalFileOut", &TransferSettings::LocalFileOut},
        {"LocalMaskBodyOut", &TransferSettings::LocalMaskBodyOut},
        {"LocalMaskExtOut", &TransferSettings::LocalMaskExtOut},
        {"RemoteDirIn", &TransferSettings::RemoteDirIn},
        {"RemoteDirOut", &TransferSettings::RemoteDirOut},
        {"RemoteFileOut", &TransferSettings::RemoteFileOut},
        {"RemoteMaskBodyOut", &TransferSettings::RemoteMaskBodyOut},
        {"RemoteMaskExtOut", &TransferSettings::RemoteMaskExtOut},
    };
    return all;
}

// Without a key file the user's default one is used. The clock is kept as a pointer and has to
// outlive the client; with a null clock the system time is taken.
TransferClient::TransferClient(Dialogs& dialogs, const QString& folder, const QString& key_file, const Clock* clock)
    : dialogs_(dialogs),
      folder_(folder),
      key_file_(key_file.isEmpty() ? default_key_file() : key_file),
      clock_(clock),
      settings_file_(QDir(folder).filePath("ftp_settings.xml")) {}

// Defined here because Connection is a complete type only in this source, and deleting it needs
// the complete type.
TransferClient::~TransferClient() = default;

void TransferClient::set_settings_section(const QString& name) {
    // Blank text selects section "1".
    section_ = name.trimmed().isEmpty() ? u"1"_s : name;
}

void TransferClient::set_settings_file(const QString& path) {
    settings_file_ = path;
}

// Reads or writes one section, chosen by its name attribute; blank arguments fall back to the
// client's own file and section. Writing changes only elements that the section already has and
// adds none. A file without the section is no error: the settings stay as they are and the result
// is true.
bool TransferClient::load_settings(bool writing, const QString& path, const QString& section) {
    const QString file = path.trimmed().isEmpty() ? settings_file_ : path;
    const QString name = section.trimmed().isEmpty() ? section_ : section;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        inform(dialogs_, "Нет возможности прочитать настройки - нет файла настроек.", folder_title, Icon::information);
        return false;
    }
    // The step goes into the error message: 1 is reading the file, 2 is going through its
    // elements, 3 is saving.
    int step = 1;
    try {
        const XmlDocument document = XmlDocument::load(file);
        step = 2;
        for (const XmlNode& found : document.elements(sections_path)) {
            if (found.attribute("name") != name) continue;
            // Cleared first, so that an element missing from this section ends up empty instead of
            // keeping the value of a section loaded earlier.
            if (!writing) settings = {};
            for (const XmlNode& element : found.children()) {
                for (const auto& [element_name, setting] : TransferSettings::elements()) {
                    if (element.name() != QLatin1String(element_name)) continue;
                    const bool is_password = setting == &TransferSettings::Password;
                    if (writing) {
                        // An empty password is written as empty text, not as an encrypted empty
                        // string. If protect() throws, the handler is reached before save(), so
                        // the file on disk stays as it was.
                        element.set_text(is_password && !settings.Password.isEmpty()
                                             ? protect(settings.Password, key_file_)
                                             : settings.*setting);
                    } else {
                        // A password written before it was protected is taken as it stands.
                        settings.*setting = is_password ? unprotect(element.text(), key_file_).value_or(element.text())
                                                        : element.text();
                    }
                }
            }
        }
        step = 3;
        if (writing) document.save(file);
        return true;
    } catch (const Error& error) {
        inform(dialogs_, u"error №: %1 message: %2 !!!"_s.arg(step).arg(error.message()), " Error !", Icon::error);
        return false;
    }
}

bool TransferClient::save_settings(const QString& path, const QString& section) {
    return load_settings(true, path, section);
}

// Chooses the setting or, when it is blank, the fallback, and returns the folder with a separator
// at its end. A network path, a leading slash or a drive letter counts as absolute. Others lie
// under the client's folder: with "/srv/app", the setting "in\new" gives "/srv/app/in/new/".
QString TransferClient::local_folder(const QString& setting, const QString& fallback) const {
    QString folder = setting.trimmed();
    if (folder.isEmpty()) folder = fallback;
    const bool absolute =
        folder.startsWith(u"\\\\") || folder.startsWith(u'/') || (folder.size() > 1 && folder[1] == u':');
    if (!absolute) folder = QDir(folder_).filePath(QString(folder).replace(u'\\', u'/'));
    return with_slash(make_folder(folder));
}

// Builds a new connection and tests it by listing the root folder, since curl contacts the server
// only when a request runs. The client takes the new connection over only after that succeeds, so
// a failed attempt leaves an earlier connection in use.
bool TransferClient::openinternet() {
    auto connection = std::make_unique<Connection>();
    CURL* curl = connection->handle.get();
    if (!curl) return false;
    connection->base =
        u"ftp://%1:%2"_s.arg(settings.AdressIP.trimmed(), port.trimmed().isEmpty() ? u"21"_s : port.trimmed());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.User.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.Password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds_to_connect);
    // Together with the next option this ends a transfer that stays below 1 byte per second for 60
    // seconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds_without_progress);
    // A server folder that does not exist makes the request fail instead of being created.
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
    // Has to come before DIRLISTONLY is set, because it switches that option off.
    connection->reset();
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    const CURLcode result = connection->perform(u"/"_s);
    // A server name that cannot be resolved is reported as having no network; every other failure
    // gets the message with the time.
    if (result == CURLE_COULDNT_RESOLVE_HOST) {
        inform(dialogs_, "Нет доступа к сети Интернет!", folder_title, Icon::information);
        return false;
    }
    if (result != CURLE_OK) {
        const QTime now = clock_ ? clock_->now().time() : QTime::currentTime();
        inform(dialogs_, now.toString(u"hh:mm:ss") + " - неудачная попытка соединения!", " Ошибка", Icon::error);
        return false;
    }
    connection_ = std::move(connection);
    remote_folder_ = u"/"_s;
    return true;
}

bool TransferClient::closeinternet() {
    if (!connection_) return false;
    // Destroying the connection frees the curl handle and closes its session. A second call finds
    // nothing open and returns false.
    connection_.reset();
    return true;
}

// Checks that the folder can be listed and throws the names away. The folder is remembered in
// escaped form, and only on success, so a failure leaves the previous one current.
bool TransferClient::enter(const QString& remote_folder) {
    if (!connection_) return false;
    const QString path = address_path(remote_folder);
    connection_->reset();
    curl_easy_setopt(connection_->handle.get(), CURLOPT_DIRLISTONLY, 1L);
    if (connection_->perform(path) != CURLE_OK) return false;
    remote_folder_ = path;
    return true;
}

// Lists the files of the current server folder that match the mask. Nothing means that the request
// failed; an empty list means that no file matched. The connection has to be open, as it is not
// checked here.
std::optional<std::vector<TransferClient::Listed>> TransferClient::listing(const QString& mask) {
    CURL* curl = connection_->reset();
    QByteArray lines;
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &lines);
    if (connection_->perform(remote_folder_) != CURLE_OK) return std::nullopt;
    const QRegularExpression pattern = mask_pattern(mask);
    std::vector<Listed> files;
    // "type=file;size=5;modify=20181221100000; a.zip": the facts, a blank and the name.
    for (const QByteArray& line : lines.split('\n')) {
        const QString text = QString::fromUtf8(line).remove(u'\r');
        // Only the first blank separates, so a file name may contain blanks itself. Lines without
        // one, such as the empty piece after the last line break, are skipped.
        const qsizetype blank = text.indexOf(u' ');
        if (blank < 0) continue;
        Listed file{text.mid(blank + 1), 0, {}};
        bool is_file = false;
        for (const QString& fact : text.left(blank).split(u';', Qt::SkipEmptyParts)) {
            const QString key = fact.section(u'=', 0, 0).toLower(), value = fact.section(u'=', 1);
            // Folders, including the entries for the folder itself and its parent, carry other
            // types and are left out below.
            if (key == u"type") is_file = value.toLower() == u"file";
            if (key == u"size") file.size = value.toLongLong();
            if (key == u"modify") {
                // The listing gives the time in UTC; the station reads it by its own clock.
                QDateTime time = QDateTime::fromString(value.left(14), u"yyyyMMddHHmmss");
                // Setting the zone keeps the digits and only says that they are UTC; the next line
                // does the shift. 10:00 becomes 13:00 on a station three hours ahead.
                time.setTimeZone(QTimeZone::utc());
                file.time = time.toLocalTime();
            }
        }
        if (is_file && pattern.match(file.name).hasMatch()) files.push_back(file);
    }
    return files;
}

// Receives into a ".part" file beside the target and renames it once the transfer is complete, so
// a broken transfer leaves an earlier copy untouched. The name must have passed is_plain_name(),
// as the callers see to.
bool TransferClient::download(const QString& name, const QString& local_path) {
    const QString partial = local_path + u".part"_s;
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    CURL* curl = connection_->reset();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, to_file);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const bool received =
        connection_->perform(remote_folder_ + QString::fromLatin1(QUrl::toPercentEncoding(name))) == CURLE_OK;
    // Closing writes out what QFile still buffers, so it has to come before the rename.
    file.close();
    std::error_code renamed;
    // This rename replaces an existing target, which QFile::rename() refuses to do.
    if (received) std::filesystem::rename(partial.toStdString(), local_path.toStdString(), renamed);
    if (!received || renamed) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool TransferClient::upload(const QString& local_path, const QString& name) {
    QFile file(local_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    CURL* curl = connection_->reset();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, from_file);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return connection_->perform(remote_folder_ + QString::fromLatin1(QUrl::toPercentEncoding(name))) == CURLE_OK;
}

// Server folders are named from the root, whatever folder the last operation was in.
bool TransferClient::begin_transfer(const QString& remote_folder) {
    failed_.clear();
    return connection_ && enter(remote_folder);
}

void TransferClient::report_failures(const QString& what) {
    if (failed_.isEmpty()) return;
    inform(dialogs_, what + failed_.join(u", "), " Ошибка", Icon::warning);
}

// Fetches the one named file or, without a name, every file that matches the remote mask. A
// failure is noted and the rest still go on. A folder with no matching file counts as success,
// unlike in putfiles().
bool TransferClient::getfiles() {
    const QString local = local_folder(settings.LocalDirIn, "in");
    if (!begin_transfer(settings.RemoteDirOut)) return false;
    QStringList names;
    if (!settings.RemoteFileOut.trimmed().isEmpty()) {
        names << settings.RemoteFileOut.trimmed();
    } else {
        const auto listed = listing(name_mask(settings.RemoteMaskBodyOut, settings.RemoteMaskExtOut));
        if (!listed) return false;
        for (const Listed& file : *listed) names << file.name;
    }
    for (const QString& name : names) {
        // The name is checked before the download, because it becomes part of a local path.
        if (!is_plain_name(name) || !download(name, local + name)) failed_ << name;
    }
    report_failures("Не удалось получить с сервера файлы: ");
    return failed_.isEmpty();
}

// Sends the one named file or every file of the local folder that matches the mask, in order of
// name. When stamped, a time prefix is put before the name on the server, while the local file
// keeps its own.
bool TransferClient::putfiles(bool stamped) {
    const QString local = local_folder(settings.LocalDirOut, "out");
    if (!begin_transfer(settings.RemoteDirIn)) return false;
    QStringList names;
    if (!settings.LocalFileOut.trimmed().isEmpty()) {
        // The settings' file choice gives a whole path; only its name goes to the server.
        names << settings.LocalFileOut.trimmed();
    } else {
        const QRegularExpression pattern = mask_pattern(name_mask(settings.LocalMaskBodyOut, settings.LocalMaskExtOut));
        for (const QString& name : QDir(local).entryList(QDir::Files, QDir::Name)) {
            if (pattern.match(name).hasMatch()) names << name;
        }
        // Nothing to send gives false without a message.
        if (names.isEmpty()) return false;
    }
    for (const QString& name : names) {
        // A whole path is used as it is; a bare name is looked for in the local folder.
        const QFileInfo file(QFileInfo(name).isAbsolute() ? name : local + name);
        const QString sent = (stamped ? get_mask_datetime() : QString()) + file.fileName();
        if (!upload(file.filePath(), sent)) failed_ << file.fileName();
    }
    report_failures("Не удалось отправить на сервер файлы: ");
    return failed_.isEmpty();
}

QString TransferClient::get_mask_datetime() const {
    const QDateTime now = clock_ ? clock_->now() : QDateTime::currentDateTime();
    return now.toString(u"yyyyMMdd_hhmmss") + now.toString(u"ss") + u'_';
}

// Finds the newest matching file on the server without fetching it and keeps its details in
// last_file_. The date in the name decides first, then the file time. True means that the listing
// worked; when nothing matched, last_file_ stays empty.
bool TransferClient::check_last_file() {
    last_file_ = {};
    if (!begin_transfer(settings.RemoteDirOut)) return false;
    const QString beginning = settings.RemoteMaskBodyOut;
    const QString mask = settings.RemoteFileOut.trimmed().isEmpty() ? name_mask(beginning, settings.RemoteMaskExtOut)
                                                                    : settings.RemoteFileOut.trimmed();
    const auto listed = listing(mask);
    if (!listed) return false;
    // Takes the mask's beginning and the last four characters, meant for an extension like ".zip",
    // off the name and splits the rest after eight characters. With "base_" the name
    // "base_20240131_01.zip" gives "20240131" and "_01". The bounds keep a short name from being
    // cut by more than it has.
    const auto parts = [&](const QString& name) -> std::pair<QString, QString> {
        if (beginning.isEmpty()) return {};
        const QString rest =
            name.mid(beginning.size())
                .chopped(std::min<qsizetype>(4, std::max<qsizetype>(0, name.size() - beginning.size())));
        return rest.isEmpty() ? std::pair<QString, QString>{} : std::pair{rest.left(8), rest.mid(8)};
    };
    // Reads the leading digits only, so "2024013a" counts as 2024013 and a part without digits as
    // 0. With an empty beginning all files get 0, and the file time alone decides.
    const auto date_value = [](const QString& part) {
        qsizetype digits = 0;
        while (digits < part.size() && part[digits].isDigit()) ++digits;
        return part.left(digits).toLongLong();
    };
    const Listed* best = nullptr;
    for (const Listed& file : *listed) {
        if (!best) {
            best = &file;
            continue;
        }
        const auto mine = date_value(parts(file.name).first), theirs = date_value(parts(best->name).first);
        if (mine > theirs || (mine == theirs && file.time > best->time)) best = &file;
    }
    if (best) {
        const auto [date, rest] = parts(best->name);
        last_file_ = {best->name, best->size, best->time, date, rest};
    }
    return true;
}

// Fetches a single file; an empty folder argument falls back to the one in the settings. An empty
// name returns false before any folder or server is touched.
bool TransferClient::get_one_file(const QString& name, const QString& local_folder_given,
                                  const QString& remote_folder) {
    if (name.isEmpty()) return false;
    const QString local = local_folder(local_folder_given.isEmpty() ? settings.LocalDirIn : local_folder_given, "in");
    if (!begin_transfer(remote_folder.isEmpty() ? settings.RemoteDirOut : remote_folder)) return false;
    if (is_plain_name(name) && download(name, local + name)) return true;
    failed_ << name;
    report_failures("Не удалось получить с сервера файлы: ");
    return false;
}

// Fetches over HTTP and needs no openinternet(). Without a name the part after the last slash of
// the address is used, so an address that ends in a slash is turned down with a message.
bool TransferClient::get_file_on_http(const QString& address, const QString& folder, const QString& name) {
    if (address.isEmpty()) {
        inform(dialogs_, "Что собственно качаем ?", " Сообщение", Icon::warning);
        return false;
    }
    const QString file_name = name.isEmpty() ? address.section(u'/', -1) : name;
    if (file_name.isEmpty()) {
        inform(dialogs_, "Не удалось распознать имя файла !", " Сообщение", Icon::warning);
        return false;
    }
    const QString target =
        with_slash(make_folder(folder.isEmpty() ? QDir(folder_).filePath("in") : folder)) + file_name;
    try {
        // Written beside and renamed: a failed download leaves the earlier copy.
        write_file(target, http_get(address, largest_web_file));
        // Reached only when both the download and the writing went through, as either failure
        // throws.
        return true;
    } catch (const Unreachable&) {
        inform(dialogs_, "Нет доступа к сети Интернет!", folder_title, Icon::information);
        return false;
    } catch (const Error&) {
        inform(dialogs_, "Файл принять не удалось !\nПроверте соединение с Интернет !", " Ошибка", Icon::warning);
        return false;
    }
}

}  // namespace zelmina
