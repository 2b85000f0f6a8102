#pragma once

#include <QTemporaryDir>

namespace zelmina {

// A hidden folder in which files are made whole before they are renamed into their places.
// Whatever is still in it goes with it.
class ZipStaging {
public:
    // `parent` is on the same disk as the places.
    explicit ZipStaging(const QString& parent) : folder_(parent + "/.zip-XXXXXX") {}

    bool is_ready() const { return folder_.isValid(); }
    QString path(std::size_t number) const { return folder_.filePath(QString::number(number)); }

    // Whether the target is absent or a file that may be written.
    static bool can_take(const QString& target);
    void move(std::size_t number, const QString& target) const;

private:
    QTemporaryDir folder_;
};

}  // namespace zelmina
