#include "support/office.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "base/text.h"

namespace zelmina {

// An office that has just ended, to be started again, may still be listed.
void signal_office(int signal) {
    QFile children(u"/proc/self/task/%1/children"_s.arg(getpid()));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    int office = 0;
    for (const QByteArray& child : children.readAll().simplified().split(' ')) {
        QFile stat(u"/proc/%1/stat"_s.arg(QString::fromLatin1(child)));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();  // "pid (name) state ..."
        const qsizetype name_end = line.lastIndexOf(')');
        if (line.contains("(soffice.bin)") && name_end > 0 && line.mid(name_end + 2, 1) != "Z") office = child.toInt();
    }
    ASSERT_GT(office, 0);
    kill(office, signal);
    if (signal != SIGSTOP) return;
    // The signal takes effect as each of the office's threads is next scheduled, which on a busy machine may be
    // after the request has been answered: wait until every one has stopped.
    const QDir threads(u"/proc/%1/task"_s.arg(office));
    const auto stopped = [&] {
        const QStringList ids = threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !ids.isEmpty() && std::ranges::all_of(ids, [&](const QString& id) {
            QFile stat(threads.filePath(id + "/stat"));
            if (!stat.open(QIODevice::ReadOnly)) return true;  // ended
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        });
    };
    for (int wait = 0; wait < 500; ++wait) {
        if (stopped()) return;
        QThread::msleep(10);
    }
    FAIL() << "the office did not stop";
}

}  // namespace zelmina
