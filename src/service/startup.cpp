#include "service/startup.h"

#include <QFileInfo>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/session.h"
#include "base/error.h"
#include "platform/zip_staging.h"
#include "service/archive_dates.h"
#include "service/arguments.h"
#include "service/clean_up.h"
#include "service/installation.h"
#include "service/maintenance.h"
#include "service/structure_correction.h"
#include "service/takeover.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// For a change that the program can do without; it is tried again at the next start.
void if_possible(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error&) {
    }
}

void add_accounting_office_columns(YearFolder& folder) {
    constexpr TextColumn ruk_cb{u"ruk_cb"}, buh_cb{u"buh_cb"};
    if (folder.structure(u"membud").has(ruk_cb)) return;
    folder.transact([&](Transaction& change) {
        Table rows = change.read(u"membud");
        rows.add_columns({text_field(ruk_cb, 100), text_field(buh_cb, 100)});
        change.create(u"membud", rows);
    });
}

// The year that the folder on the command line is named for, when it is the folder that opened. A folder that is not
// there must not move the year of the one in use.
int year_named_for(const StartArguments& arguments, const QString& work_dir, const YearFolder& folder) {
    const QString named = stored_folder(work_dir, arguments.year_folder);
    return !named.isEmpty() && named == folder.path() ? year_of_folder(named) : 0;
}

// The year and month that the accounting program asks for become those of every station; its INN only this run's.
void apply_arguments(const StartArguments& arguments, const QString& work_dir, YearFolder& folder, Settings& settings) {
    if (!arguments.given) return;
    Membase& base = settings.qmembase;
    const Membase stored = base;
    const int named_year = year_named_for(arguments, work_dir, folder);
    if (!arguments.inn.isEmpty() && std::abs(named_year - base.god_bas) == 1) base.god_bas = named_year;
    base.month_bas = arguments.month.value_or(base.month_bas);
    settings.qmembud.inn_bud = arguments.inn;
    if (base == stored) return;

    if_possible([&] {
        folder.transact([&](Transaction& change) {
            change.update(u"membase", {}, [&](Row row) {
                if (base.god_bas != stored.god_bas) row[IntColumn{u"god_bas"}] = base.god_bas;
                row[IntColumn{u"month_bas"}] = base.month_bas;
            });
        });
    });
}

Settings read_settings(YearFolder& folder, const StartArguments& arguments, const QString& work_dir, Dialogs& dialogs) {
    if_possible([&] { add_accounting_office_columns(folder); });
    // The program must start even so, or the table could not be restored from a backup.
    Settings settings = load_settings(folder, [&](const QString& problem) {
        dialogs.inform({problem, "Настройки не прочитаны", Icon::warning});
    });
    apply_arguments(arguments, work_dir, folder, settings);
    return settings;
}

// Older folders leave the admitted digits of a kind empty, meaning its own digit.
void complete_kinds_of_support(YearFolder& folder) {
    constexpr TextColumn vbd{u"vbd"}, vbdi{u"vbdi"};
    const Selection incomplete{
        .where = [&](ConstRow kind) { return kind.get(vbdi) == QString() && !is_blank(kind[vbd]); }};
    if (read_if_present(folder, u"org_vbd", incomplete).empty()) return;
    folder.transact(
        [&](Transaction& change) { change.update(u"org_vbd", incomplete, [&](Row kind) { kind[vbdi] = kind[vbd]; }); });
}

bool wants_calculation(const Context& context, const StartArguments& arguments) {
    // A folder named like "MO2026" only gathers reports that are made elsewhere.
    const bool consolidation_only = context.BasePath().toUpper().contains("MO" + QString::number(context.year()));
    if (arguments.inn.isEmpty() || !arguments.month || context.settings.qmembase.zapot_bas != 1 || consolidation_only) {
        return false;
    }
    const std::vector<Organisation> rows = Organisations(context.folder()).with_inn(arguments.inn);
    if (rows.empty() || !rows.front().iskl_ras) return true;
    context.dialogs().inform({"В  <НСИ. Организации> установлен режим \"Не выполнять расчет.\"", "Прерывание."});
    return false;
}

// Only a container that does not open is mended by the correction of the structure; any other table that cannot be
// read names itself in the error that ends the start.
bool container_opens(YearFolder& folder, const Workplace& place, int resgod) {
    const Opening opening = open_or_correct(folder, place, structure_archive_stem(resgod), Icon::none);
    if (opening == Opening::declined) {
        place.dialogs->inform({"База данных разрушена\nКопии в папке " + folder_text(folder.path() + "/Copy")});
    }
    return opening == Opening::opens;
}

// The steps that read the year's tables. A table that cannot be read throws.
std::unique_ptr<Run> open_database(const std::shared_ptr<YearFolder>& folder, const Settings& settings,
                                   const Workplace& place, FileClaim claim, const StartArguments& arguments, int resgod,
                                   const ArchiveState& archives) {
    auto run = std::make_unique<Run>(Context(folder, settings, place), std::move(claim));
    run->resgod = resgod;
    run->archives = archives;
    run->soobnov = klobnov(run->context);
    if_possible([&] { complete_kinds_of_support(*folder); });
    run->argument_inn = arguments.inn;
    run->calculation_requested = wants_calculation(run->context, arguments);
    zeadmin(run->context);
    return run;
}

std::unique_ptr<Run> start(const Launch& launch) {
    Dialogs& dialogs = *launch.dialogs;
    Zemem zemem = prepare_zemem(launch.work_dir, launch.clock->today());
    const int resgod = program_year(launch.program, zemem);

    const QString res = resolve_path(QFileInfo(launch.program).absolutePath(), "res");
    Workplace place{.dialogs = launch.dialogs,
                    .clock = launch.clock,
                    .station = launch.station,
                    .WorkDir = launch.work_dir,
                    .dfoxusf = res,
                    .dfoxusf_0 = res,
                    .zets = zemem.zets};
    if (place.zets != 0) place.own_folder = own_folder_name(place, resgod);
    std::optional<FileClaim> claim = claim_temporary_folder(place, resgod);
    if (!claim) return nullptr;
    place.TmpDir = QFileInfo(claim->path()).absolutePath();
    delfil11(place);

    const StartArguments arguments = parse_arguments(launch.arguments);
    const std::optional<QString> year_path = find_year_folder(place, arguments, zemem);
    if (!year_path) return nullptr;
    const auto folder = std::make_shared<YearFolder>(*year_path);
    const Settings settings = read_settings(*folder, arguments, place.WorkDir, dialogs);

    admobnov(place, zemem, resgod, settings.qmembase.god_bas);
    for (const QString& path : {*year_path, place.dfoxusf, place.WorkDir}) remove_tmp_files(path, launch.clock->now());
    for (const QString& path : {*year_path, resolve_path(*year_path, "Copy"), place.dfoxusf, place.WorkDir}) {
        ZipStaging::remove_abandoned(path, launch.clock->now());
    }

    // What an archive taken over just now leaves to do is told before the container is tried.
    const ArchiveState archives = check_archives(place.WorkDir, folder->path(), resgod, settings.qmembase.god_bas);
    remind_of_archives(archives, *folder, dialogs);
    if (!container_opens(*folder, place, resgod)) return nullptr;
    std::unique_ptr<Run> run = open_database(folder, settings, place, std::move(*claim), arguments, resgod, archives);
    run->zemem = zemem;
    return run;
}

}  // namespace

Run::Run(Context opened, FileClaim temporary_folder)
    : context(std::move(opened)), temporary_folder_(std::move(temporary_folder)) {}

Run::~Run() {
    if_possible([&] { Session(context).close(); });
}

std::unique_ptr<Run> main11(const Launch& launch) {
    try {
        return start(launch);
    } catch (const Error& error) {
        launch.dialogs->inform({error.message(), "Прерывание", Icon::error});
        return nullptr;
    }
}

void zeadmin(Context& context) {
    const std::optional<Session::Opened> session = Session(context).open();
    context.rights = session ? session->client.rights() : Rights{};
    if (!session || !session->alone || !(session->client.vkl_copy || session->client.vkl_reor)) return;
    try {
        ed_pr(context, session->client);
    } catch (const Error& error) {
        context.dialogs().notice(error.message());
    }
}

bool realquit(Run& run, QuitCause cause, const std::function<bool()>& close_windows) {
    bool agreed = true;
    if_possible([&] { agreed = close_windows(); });
    if (!agreed && cause == QuitCause::user) return false;
    if_possible([&] { Session(run.context).close(); });
    return true;
}

}  // namespace zelmina
