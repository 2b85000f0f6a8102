/*
 * Settles at start-up which program, year folder and temporary folder a copy works with. The first
 * two are kept in a `Zemem` record, which is loaded from the working folder or built from today's
 * date, corrected against the files that exist, and stored again when it changes. The search for
 * the year folder starts from that record and may update it. The temporary folder is held through
 * a claimed file, so the returned claim has to live as long as the folder is used.
 */
#include "service/installation.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/folder_paths.h"
#include "base/error.h"
#include "platform/shell.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr int first_year = 2013;

// Goes down year by year to the first program file that exists. When there is none, the result is
// the name for 2013, whose file has not been looked for.
QString newest_program(const QString& work_dir, int year) {
    while (year > first_year && !file_exists(program_path(work_dir, program_name(year)))) --year;
    return program_name(std::max(year, first_year));
}

// A working folder that cannot be written does not stop the start.
void remember(const QString& work_dir, const Zemem& zemem) try { save_zemem(work_dir, zemem); } catch (const Error&) {
}

void remember_year_folder(const QString& work_dir, Zemem& zemem, const QString& folder) {
    if (folder == stored_folder(work_dir, zemem.zept)) return;
    zemem.zept = folder_text(folder);
    remember(work_dir, zemem);
}

std::optional<QString> ask_for_year_folder(const Workplace& place) {
    const auto chosen = place.dialogs->choose_path(
        {.title = "Выбор базы данных", .start = place.WorkDir, .filter = "Zebase.dbc (*.dbc)", .button = "Zebase.dbc"});
    if (!chosen || QFileInfo(*chosen).fileName().toLower() != u"zebase.dbc") return std::nullopt;
    return QFileInfo(*chosen).absolutePath();
}

}  // namespace

Zemem prepare_zemem(const QString& work_dir, QDate today) {
    // January is spent on last year's reports.
    const int start_year = std::max(today.addMonths(-1).year(), first_year);
    const std::optional<Zemem> stored = load_zemem(work_dir);
    Zemem zemem = stored.value_or(Zemem{.zept = folder_text(work_dir + "/ze" + QString::number(start_year))});

    const int folder_year = year_of_folder(zemem.zept) != 0 ? year_of_folder(zemem.zept) : start_year;
    // The names are compared as text, so an empty one counts as too old as well. The next step
    // checks that the file exists, and otherwise searches downwards from the folder's year.
    if (zemem.zeprog.trimmed().toLower() < program_name(folder_year)) zemem.zeprog = program_name(start_year);
    if (!file_exists(program_path(work_dir, zemem.zeprog))) zemem.zeprog = newest_program(work_dir, folder_year);
    // Without a stored record the two differ in any case, so the first start writes the file.
    if (zemem != stored) remember(work_dir, zemem);
    return zemem;
}

int program_year(const QString& program, const Zemem& zemem) {
    static const QRegularExpression digits(R"((\d\d)(\.exe)?$)", QRegularExpression::CaseInsensitiveOption);
    const QString name = program.contains(digits) ? program : zemem.zeprog;
    // A name ending in "26.exe" gives 26. When neither name ends in two digits, the capture is
    // empty, converts to 0 and is raised to 13.
    return std::max(digits.match(name).captured(1).toInt(), first_year % 100);
}

QString own_folder_name(const Workplace& place, int resgod) {
    return QString(place.station.user).remove(QRegularExpression(R"([ /\\])")) + u'_' + two_digits(resgod);
}

std::optional<FileClaim> claim_temporary_folder(const Workplace& place, int resgod) {
    const QString first =
        resolve_path(place.dfoxusf, place.zets == 0 ? two_digits(resgod) : own_folder_name(place, resgod));
    for (int attempt = 0; attempt <= 9; ++attempt) {
        const QString folder = attempt == 0 ? first : first + u'/' + QString::number(attempt);
        FileClaim claim(resolve_path(folder, "foxuser.dbf"));
        if (claim.held()) return claim;
        // A yes ends the start; a no goes on to the next sub-folder. After sub-folder 9 the result
        // is nothing, as after a yes.
        if (place.dialogs->confirm({claim.path() + "\nВозможно, Вы загрузили программу повторно. Прервать работу?",
                                    QString("Внимание!%1").arg(claim.error(), 10)})) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<QString> find_year_folder(const Workplace& place, const StartArguments& arguments, Zemem& zemem) {
    QString folder = stored_folder(place.WorkDir, zemem.zept);
    if (const QString named = stored_folder(place.WorkDir, arguments.year_folder);
        !named.isEmpty() && folder_exists(named)) {
        folder = named;
        if (zemem.zets == 0) remember_year_folder(place.WorkDir, zemem, folder);
    }
    // The installation may have been moved as a whole. Otherwise the message names the folder that was stored.
    if (folder.isEmpty() || !folder_exists(folder)) {
        // A stored folder of 2026 that is gone is looked for as "Ze2026" under the working folder.
        // An empty name takes this path even if it does not exist, so that the message has a path
        // to show.
        const QString beside = resolve_path(place.WorkDir, "Ze" + QString::number(year_of_folder(folder)));
        if (folder.isEmpty() || folder_exists(beside)) folder = beside;
    }

    const bool asks = !file_exists(container_in(folder));
    // A cancelled dialog, or a file other than the container, keeps the folder as it was, and the
    // check below then fails.
    if (asks) folder = ask_for_year_folder(place).value_or(folder);
    if (!file_exists(container_in(folder))) {
        place.dialogs->inform({"База данных " + container_in(folder) + " на найдена"});
        return std::nullopt;
    }
    if (asks || !arguments.given) remember_year_folder(place.WorkDir, zemem, folder);
    return folder;
}

QString container_in(const QString& year_folder) {
    return resolve_path(year_folder, "zebase.dbc");
}

}  // namespace zelmina
