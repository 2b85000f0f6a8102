#include "service/takeover.h"

#include <QDir>

#include "app/folder_paths.h"
#include "app/form_list.h"
#include "base/error.h"
#include "platform/shell.h"
#include "service/archive_dates.h"
#include "service/installation.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr DateColumn ddata{u"ddata"};

bool copied(const QString& from, const QString& to) try {
    copy_file(from, to);
    // A program must still be one.
    if (QFileInfo(from).isExecutable()) QFile::setPermissions(to, QFile::permissions(from));
    return true;
} catch (const Error&) {
    return false;
}

// Next year's program is delivered as "zelm271.exe", so that it never overwrites one in use.
void install_next_program(const QString& work_dir, const Zemem& zemem) {
    const QString next = "zelm" + two_digits(program_year({}, zemem) + 1);
    const QString delivered = program_path(work_dir, next + "1.exe"), installed = program_path(work_dir, next + ".exe");
    if (file_exists(delivered) && !file_exists(installed)) copied(delivered, installed);
}

// The first installation of the launcher, which leaves no previous one, is made from the settings.
void install_launcher(const QString& work_dir) {
    const QString delivered = program_path(work_dir, "vemotrax1.exe");
    const QString in_use = program_path(work_dir, "vemo_trax.exe");
    const QString previous = program_path(work_dir, "vemotrax0.exe");
    if (!file_exists(previous) || !is_outdated(in_use, delivered)) return;
    if (!file_exists(in_use) || copied(in_use, previous)) copied(delivered, in_use);
}

QDate latest_date(const Table& rows) {
    QDate latest;
    for (ConstRow row : rows) {
        if (!row[record_deleted]) latest = std::max(latest, row.get(ddata).value_or(QDate()));
    }
    return latest;
}

// A damaged copy is not offered. A damaged dictionary is reported when it is used.
bool is_update(const QString& copy_path, const YearFolder& folder, const QString& dictionary) try {
    const Selection dates{.columns = {ddata}, .with_deleted = true, .with_record_numbers = true};
    const Table copy = read_dbf(copy_path, dates), current = folder.read(dictionary, dates);
    const QDate in_use = latest_date(current);
    return !copy.empty() && (current.empty() || latest_date(copy) > (in_use.isValid() ? in_use : QDate(2015, 1, 1)));
} catch (const Error&) {
    return false;
}

}  // namespace

void admobnov(const Workplace& place, const Zemem& zemem, int resgod, int year) {
    const QString source = stored_folder(place.WorkDir, zemem.zead);
    const auto take_over = [&](const QString& name) {
        if (source.isEmpty()) return;
        const QString from = program_path(source, name), to = program_path(place.WorkDir, name);
        if (is_outdated(to, from)) copied(from, to);
    };

    install_next_program(place.WorkDir, zemem);
    take_over("vemotrax1.exe");
    install_launcher(place.WorkDir);
    take_over(structure_archive_stem(resgod) + ".zip");
    take_over("sxem" + two_digits(year) + ".zip");
    if (year + 1 == place.clock->today().year()) take_over("sxem" + two_digits(year + 1) + ".zip");
    const QString templates = "templ_" + two_digits(year) + ".zip";
    take_over(file_exists(resolve_path(source, templates)) ? templates : "templ_12.zip");
}

QString klobnov(const Context& context) {
    QString names;
    const QDir updates(resolve_path(context.BasePath(), "NEWVOC"));
    for (const QFileInfo& copy : updates.entryInfoList({"?*.dbf"}, QDir::Files)) {
        const QString dictionary = copy.completeBaseName().toLower().chopped(1);  // "orgv" is a copy of "org"
        const FormRow* editor = context.forms().find_editor(dictionary);
        if (editor && context.folder().has(dictionary) && is_update(copy.filePath(), context.folder(), dictionary)) {
            names += editor->form_name.trimmed() + "\n\n";
        }
    }
    return names;
}

}  // namespace zelmina
