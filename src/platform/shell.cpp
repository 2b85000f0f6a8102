/*
 * Starts programs and hands documents and addresses to the desktop's opener, all as detached
 * processes. File names pass through program_file() first, so stored Windows names find their
 * files here. The result tells only whether the process started, not how it ended.
 */
#include "platform/shell.h"

#include <QDir>
#include <QProcess>
#include <QUrl>

#include "base/text.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr auto opener = "xdg-open";

ShellResult start(const QString& program, const QStringList& parameters, const QString& folder) {
    return QProcess::startDetached(program, parameters, folder) ? ShellResult::started : ShellResult::cannot_start;
}

// Files of a shared drive often all count as executable, so a program is told by having no extension too.
bool is_program(const QFileInfo& file) {
    return file.isFile() && file.isExecutable() && one_of(file.suffix().toLower(), u"", u"sh", u"bat");
}

}  // namespace

QString program_file(const QString& stored_name) {
    const QString name = stored_name.trimmed().replace(u'\\', u'/');
    // "Bin\ZELM26.EXE" becomes "Bin/ZELM26"; the case of the rest is kept.
    return name.endsWith(".exe", Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QString program_path(const QString& folder, const QString& stored_name) {
    return resolve_path(QDir(folder).absoluteFilePath(program_file(stored_name)));
}

ShellResult shellexe(const QString& file, const ShellOptions& options) {
    if (is_blank(file)) return ShellResult::nothing_given;
    if (!one_of(options.operation.trimmed().toLower(), u"", u"open")) return ShellResult::cannot_start;
    const QString folder = is_blank(options.folder) ? QDir::currentPath() : resolve_path(options.folder.trimmed());
    const QFileInfo target(program_path(folder, file));
    if (!target.exists()) return ShellResult::not_found;
    // Only a program receives the parameters; a document goes to the opener alone.
    if (is_program(target)) return start(target.filePath(), options.parameters, folder);
    return start(opener, {target.filePath()}, folder);
}

ShellResult GoURL(const QString& address, const QString& site) {
    const QString wanted = is_blank(address) ? site : address;
    if (is_blank(wanted)) return ShellResult::nothing_given;
    // A bare host name is given the http scheme here, so it passes the check below. Other schemes,
    // such as file, are refused.
    const QUrl url = QUrl::fromUserInput(wanted.trimmed());
    if (!one_of(url.scheme(), u"http", u"https", u"mailto")) return ShellResult::cannot_start;
    return start(opener, {url.toString(QUrl::FullyEncoded)}, QDir::tempPath());
}

void deldir(const QString& folder) {
    if (is_blank(folder)) return;
    const QString path = resolve_path(folder);
    // For a link only the link itself is removed; going through it would empty the folder it
    // points to.
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
    } else {
        QDir(path).removeRecursively();
    }
}

}  // namespace zelmina
