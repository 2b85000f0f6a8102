/*
 * Puts a script named xdg-open first on PATH, which writes its first argument to a note that
 * `opened` waits for and reads.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "storage/paths.h"

namespace zelmina {

// Stands in for the desktop, and notes the file that it is asked to open.
class Desktop {
public:
    Desktop() {
        // The note is written under another name, then moved, so one that exists is complete.
        write_file(folder_.filePath("xdg-open"),
                   "#!/bin/sh\nprintf %s \"$1\" > \"$0.new\" && mv \"$0.new\" \"$0.txt\"\n");
        QFile::setPermissions(folder_.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", folder_.path().toUtf8() + ':' + path_);
    }
    ~Desktop() { qputenv("PATH", path_); }

    QString opened() const {
        const QString note = folder_.filePath("xdg-open.txt");
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(note); }, 20'000));
        const QString path = read_file(note);
        // Removed so that the next call waits for a new note.
        QFile::remove(note);
        return path;
    }

private:
    QTemporaryDir folder_;
    QByteArray path_ = qgetenv("PATH");
};

}  // namespace zelmina
