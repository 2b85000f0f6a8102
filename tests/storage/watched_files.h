#pragma once

#include <QFileInfo>
#include <functional>

#include "storage/file_system.h"

namespace zelmina {

// The real file system, with a look at each step before it is taken.
class WatchedFiles : public FileSystem {
public:
    // Gets "write income.dbf", "sync folder" ... for each step that changes the disk. It may throw, or end the process;
    // a write has then been made by half.
    std::function<void(const QString& step)> before_change = [](const QString&) {};
    qint64 bytes_read = 0;

    std::unique_ptr<File> open(const QString& path, Access access) override {
        if (access != Access::read) announce("open", path);
        return std::make_unique<WatchedFile>(*this, path, real_files().open(path, access));
    }
    std::optional<FileStamp> stamp(const QString& path) override { return stamps(real_files().stamp(path)); }
    QStringList list(const QString& folder) override { return real_files().list(folder); }
    void remove(const QString& path) override {
        announce("remove", path);
        real_files().remove(path);
    }
    void rename(const QString& from, const QString& to) override {
        announce("rename", from);
        real_files().rename(from, to);
    }
    void sync_folder(const QString&) override { announce("sync", "folder"); }

    // As on a server whose file times move too slowly to tell anything.
    bool timeless = false;

private:
    class WatchedFile : public File {
    public:
        WatchedFile(WatchedFiles& files, QString path, std::unique_ptr<File> real)
            : files_(files), path_(std::move(path)), real_(std::move(real)) {}

        FileStamp stamp() const override { return *files_.stamps(real_->stamp()); }
        void read(qint64 offset, std::span<char> buffer) const override {
            files_.bytes_read += buffer.size();
            real_->read(offset, buffer);
        }
        void write(qint64 offset, QByteArrayView bytes) override {
            real_->write(offset, bytes.first(bytes.size() / 2));
            files_.announce("write", path_);
            real_->write(offset, bytes);
        }
        void resize(qint64 size) override {
            files_.announce("write", path_);
            real_->resize(size);
        }
        void sync() override { files_.announce("sync", path_); }
        void set_modified(qint64 nanoseconds) override { real_->set_modified(nanoseconds); }
        bool try_lock(qint64 byte, Lock lock) override { return real_->try_lock(byte, lock); }

    private:
        WatchedFiles& files_;
        QString path_;
        std::unique_ptr<File> real_;
    };

    void announce(const QString& action, const QString& path) {
        before_change(action + u' ' + QFileInfo(path).fileName());
    }

    std::optional<FileStamp> stamps(std::optional<FileStamp> stamp) const {
        if (stamp && timeless) stamp->modified = stamp->status_changed = 0;
        return stamp;
    }
};

}  // namespace zelmina
