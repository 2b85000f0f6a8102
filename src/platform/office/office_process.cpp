#include "platform/office/office_process.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>
#include <condition_variable>
#include <csignal>

#include "platform/workbook.h"

namespace zelmina {
namespace {

constexpr int asks_for_restart = 81;

using Time = std::chrono::steady_clock::time_point;
constexpr auto watch_interval = std::chrono::milliseconds(200);

int open_requests = 0;
std::atomic<Time> deadline = Time::max();
std::atomic<bool> overdue = false;

// The beginning and the end of a nested request show that the office is alive.
void renew_deadline() {
    deadline = open_requests > 0 ? std::chrono::steady_clock::now() + OfficeRequest::patience : Time::max();
}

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

OfficeRequest::OfficeRequest() {
    if (open_requests++ == 0) overdue = false;
    renew_deadline();
}

OfficeRequest::~OfficeRequest() {
    --open_requests;
    renew_deadline();
}

void OfficeRequest::throw_if_overdue() const {
    if (overdue) throw Error(NoOffice().message() + "\nОфис не отвечает и был закрыт. Повторите команду.");
}

OfficeProcess::OfficeProcess()
    : program_folder_(find_program_folder()), pipe_("zelmina_" + QUuid::createUuid().toString(QUuid::Id128)) {
    if (!folder_.isValid()) throw NoOffice();
    start();
    watchdog_ = std::jthread([this](const std::stop_token& stop) { watch(stop); });
}

OfficeProcess::~OfficeProcess() {
    watchdog_ = {};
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

void OfficeProcess::watch(const std::stop_token& stop) const {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any pause;
    while (!pause.wait_for(lock, stop, watch_interval, [&] { return stop.stop_requested(); })) {
        const pid_t office = id_;
        if (office <= 0 || std::chrono::steady_clock::now() < deadline.load()) continue;
        overdue = true;
        kill(office, SIGKILL);
    }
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

OfficeLock read_office_lock(const QString& text) {
    QStringList fields{QString()};
    for (qsizetype at = 0; at < text.size() && text[at] != u';' && text[at] != u'\n'; ++at) {
        if (text[at] == u'\\' && at + 1 < text.size()) {
            fields.back() += text[++at];
        } else if (text[at] == u',') {
            fields.push_back({});
        } else {
            fields.back() += text[at];
        }
    }
    if (fields.size() < 3) return {};
    return {.user = fields[1], .host = fields[2]};
}

namespace {

// Whether an office of this user runs on this machine, other than the one that serves this program's requests.
bool users_office_runs() {
    const QString user = QString::number(getuid()), ours = QString::number(getpid());
    for (const QString& process : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/" + process + "/comm");
        if (!name.open(QIODevice::ReadOnly) || !name.readAll().trimmed().startsWith("soffice")) continue;
        QFile status("/proc/" + process + "/status");
        if (!status.open(QIODevice::ReadOnly)) continue;
        QString owner, parent;
        for (const QString& line : QString::fromLatin1(status.readAll()).split(u'\n')) {
            const QStringList words = line.simplified().split(u' ');
            if (words.size() > 1 && words[0] == u"Uid:") owner = words[1];
            if (words.size() > 1 && words[0] == u"PPid:") parent = words[1];
        }
        if (owner == user && parent != ours) return true;
    }
    return false;
}

// A LibreOffice lock that this user left on this machine while no office of theirs runs was left by an office that
// died with the file open: nobody has the file open.
bool is_stale(const QString& lock) {
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const OfficeLock owner = read_office_lock(QString::fromUtf8(file.readAll()));
    const passwd* account = getpwuid(getuid());
    return account && owner.user == QString::fromLocal8Bit(account->pw_name) &&
           owner.host == QSysInfo::machineHostName() && !users_office_runs();
}

}  // namespace

bool is_open_in_office(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) return false;
    if (file.dir().exists("~$" + file.fileName())) return true;
    const QString lock = file.dir().filePath(".~lock." + file.fileName() + u'#');
    if (!QFileInfo::exists(lock)) return false;
    // A stale lock would make the office ask, at the next opening, whether the file is someone else's.
    if (is_stale(lock)) return !QFile::remove(lock);
    return true;
}

}  // namespace zelmina
