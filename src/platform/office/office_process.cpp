#include "platform/office/office_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <csignal>

#include "platform/workbook.h"

namespace zelmina {
namespace {

constexpr int asks_for_restart = 81;

QString find_program_folder() {
    const QString launcher = QStandardPaths::findExecutable("soffice");
    if (launcher.isEmpty()) throw NoOffice();
    return QFileInfo(QFileInfo(launcher).canonicalFilePath()).path();
}

// Texts as execve() takes them.
struct CStrings {
    explicit CStrings(const QStringList& list) {
        for (const QString& text : list) texts << text.toUtf8();
        for (QByteArray& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }

    QByteArrayList texts;
    std::vector<char*> pointers;
};

}  // namespace

OfficeProcess::OfficeProcess()
    : program_folder_(find_program_folder()), pipe_("zelmina_" + QUuid::createUuid().toString(QUuid::Id128)) {
    if (!folder_.isValid()) throw NoOffice();
    start();
}

OfficeProcess::~OfficeProcess() {
    if (id_ > 0) {
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
    }
    QFile::remove(u"/tmp/OSL_PIPE_%1_%2"_s.arg(getuid()).arg(pipe_));
}

QString OfficeProcess::scratch_file(const QString& extension) {
    return folder_.filePath(u"%1.%2"_s.arg(++scratch_files_).arg(extension));
}

bool OfficeProcess::keeps_running() {
    int status = 0;
    if (id_ > 0 && waitpid(id_, &status, WNOHANG) != 0) {
        id_ = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == asks_for_restart) start();
    }
    return id_ > 0;
}

// The office itself is started, not its launcher, so that its death is seen and ours is its end.
void OfficeProcess::start() {
    const CStrings arguments({program_folder_ + "/soffice.bin", "--headless", "--norestore", "--nologo", "--nodefault",
                              "--nolockcheck", "--accept=pipe,name=" + pipe_ + ";urp;",
                              "-env:UserInstallation=" + QUrl::fromLocalFile(folder_.filePath("profile")).toEncoded()});
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("TMPDIR", folder_.path());
    variables.insert("LC_ALL", "C.UTF-8");  // number formats and formulas are written in English
    const CStrings environment(variables.toStringList());

    id_ = fork();
    if (id_ < 0) throw NoOffice();
    if (id_ > 0) return;

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nothing = open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
    closefrom(STDERR_FILENO + 1);  // it must not keep the year folder's locks
    execve(arguments.pointers[0], arguments.pointers.data(), environment.pointers.data());
    _exit(EXIT_FAILURE);
}

bool is_open_in_office(const QString& path) {
    const QFileInfo file(path);
    return file.exists() &&
           (file.dir().exists(".~lock." + file.fileName() + u'#') || file.dir().exists("~$" + file.fileName()));
}

}  // namespace zelmina
