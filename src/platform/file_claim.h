#pragma once

#include <QString>

namespace zelmina {

// Holds a file, made with its folder when missing, against every other claim. The system releases it when the
// program dies, so a claim is never left behind.
class FileClaim {
public:
    explicit FileClaim(QString path);
    FileClaim(FileClaim&& other) noexcept;
    FileClaim& operator=(FileClaim&&) = delete;
    ~FileClaim();

    const QString& path() const { return path_; }
    bool held() const { return error_ == 0; }
    // The system's number of the failure.
    int error() const { return error_; }

private:
    QString path_;
    int descriptor_ = -1;
    int error_ = 0;
};

}  // namespace zelmina
