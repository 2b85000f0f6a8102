#pragma once

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

namespace zelmina {

class File;

// A hidden folder in which files are made whole before they are renamed into their places.
// Whatever is still in it goes with it.
//
// Its writer holds a lock on a file in it, which ends with the process however that ends. So a folder whose file
// is not locked was left by a writer that died, even one on another station of a shared folder.
class ZipStaging {
public:
    // `parent` is on the same disk as the places.
    explicit ZipStaging(const QString& parent);
    ~ZipStaging();
    ZipStaging(const ZipStaging&) = delete;
    ZipStaging& operator=(const ZipStaging&) = delete;

    bool is_ready() const { return lock_ != nullptr; }
    QString path(std::size_t number) const { return folder_.filePath(QString::number(number)); }

    // Whether the target is absent or a file that may be written.
    static bool can_take(const QString& target);
    void move(std::size_t number, const QString& target) const;

    // Removes the folders in `parent` that dead writers have left. One without the locked file, whose writer died
    // before it could make it, goes once nobody has written to it for an hour.
    static void remove_abandoned(const QString& parent, const QDateTime& now);

private:
    QTemporaryDir folder_;
    std::unique_ptr<File> lock_;  // closed before the folder goes
};

}  // namespace zelmina
