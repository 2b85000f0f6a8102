#pragma once

// The file-transfer client: exchanges files with an FTP server by the settings of a section of `ftp_settings.xml`,
// and downloads single files from the web. Directions are named from the station's side: files come from the server
// folder RemoteDirOut into LocalDirIn, and go from LocalDirOut into RemoteDirIn.
//
// Each operation tells the user what went wrong through the dialogs and returns false; only a local folder that
// cannot be made throws, naming it. A download is written beside its file and renamed only when it is whole, so a
// failure leaves the earlier copy as it was.
//
//     TransferClient client(dialogs, working_folder);
//     if (client.load_settings() && client.openinternet()) {
//         client.getfiles();
//         client.closeinternet();
//     }

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace zelmina {

class Clock;
class Dialogs;

// The thirteen settings, under the names of their elements in the file.
struct TransferSettings {
    QString AdressIP, User, Password;
    QString LocalDirIn, LocalDirOut, LocalFileOut, LocalMaskBodyOut, LocalMaskExtOut;
    QString RemoteDirIn, RemoteDirOut, RemoteFileOut, RemoteMaskBodyOut, RemoteMaskExtOut;

    struct Element {
        const char* name;
        QString TransferSettings::*setting;
    };
    static const std::vector<Element>& elements();
};

// The newest file of the server folder, as check_last_file() found it.
struct LastFile {
    QString name;
    qint64 size = 0;
    QDateTime time = QDateTime(QDate(1000, 1, 1), QTime(0, 0));
    QString date_part;  // the eight characters after the name's beginning: a date YYYYMMDD
    QString rest_part;  // what follows them, less the last four characters of the name
};

class TransferClient {
public:
    // `folder` is where relative local folders and the settings file lie; `key_file` keeps the password's key.
    TransferClient(Dialogs& dialogs, const QString& folder, const QString& key_file = {}, const Clock* clock = nullptr);
    ~TransferClient();
    TransferClient(const TransferClient&) = delete;
    TransferClient& operator=(const TransferClient&) = delete;

    TransferSettings settings;
    QString port = "21";
    const QString& section() const { return section_; }
    const QString& settings_file() const { return settings_file_; }
    // An empty or blank name chooses section "1"; an empty path makes every later load or save report the missing file.
    void set_settings_section(const QString& name);
    void set_settings_file(const QString& path);

    // Reads the section into the settings, or with `writing` writes them into the elements that it has; the path and
    // section, when given, are for this call only. A section that is not there changes nothing and is no failure.
    bool load_settings(bool writing = false, const QString& path = {}, const QString& section = {});
    bool save_settings(const QString& path = {}, const QString& section = {});

    bool openinternet();
    bool closeinternet();

    // From RemoteDirOut into LocalDirIn: RemoteFileOut alone, or every file of the mask. False when any failed.
    bool getfiles();
    // From LocalDirOut into RemoteDirIn, the time stamp before each server name when asked.
    bool putfiles(bool stamped);
    bool check_last_file();
    const LastFile& last_file() const { return last_file_; }
    bool get_one_file(const QString& name, const QString& local_folder = {}, const QString& remote_folder = {});
    // "20181221_14053333_": the date, the time and its seconds once more.
    QString get_mask_datetime() const;

    // Into `folder` (by default "in" under the client's folder) as `name` (by default the address's last part).
    bool get_file_on_http(const QString& address, const QString& folder = {}, const QString& name = {});

    // The files that the last transfer could not move.
    const QStringList& failed() const { return failed_; }

private:
    struct Connection;
    struct Listed {
        QString name;
        qint64 size;
        QDateTime time;
    };

    QString local_folder(const QString& setting, const QString& fallback) const;
    bool enter(const QString& remote_folder);
    bool begin_transfer(const QString& remote_folder);
    std::optional<std::vector<Listed>> listing(const QString& mask);
    bool download(const QString& name, const QString& local_path);
    bool upload(const QString& local_path, const QString& name);
    void report_failures(const QString& what);

    Dialogs& dialogs_;
    QString folder_, key_file_;
    const Clock* clock_;
    QString section_ = "1";
    QString settings_file_;
    std::unique_ptr<Connection> connection_;
    QString remote_folder_;
    LastFile last_file_;
    QStringList failed_;
};

}  // namespace zelmina
