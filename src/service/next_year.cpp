/*
 * Builds the base of a new year in an unpacked copy of the empty archive and then installs it in
 * its folder. `create_next_year` first checks the source, the target and the archive, and asks
 * before a present base is replaced. `complete` then fills the unpacked copy with the settings,
 * chapters and organisations of the current base, and only after that does `install` touch the
 * target folder. Errors thrown in these last two steps end in a message and a false result.
 */
#include "service/next_year.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/shell.h"
#include "service/archive_dates.h"
#include "service/backup.h"
#include "service/installation.h"
#include "service/structure_correction.h"
#include "service/table_transfer.h"
#include "service/unpacked_archive.h"
#include "storage/paths.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// Names are often pasted from documents, with their line breaks and runs of blanks.
QString cleaned_name(QString name) {
    static const QRegularExpression unprintable(R"([\x01\t\n\r\x1c-\x1f\x7f\x98\xa0])");
    name = name.remove(unprintable).trimmed();
    // Each pass halves a run of blanks, so three passes bring a run of eight down to one: 8, 4, 2,
    // 1. This comes after the removal of unprintable characters, which can join separate blanks
    // into a run.
    for (int pass = 0; pass < 3; ++pass) name.replace("  ", " ");
    return name;
}

// The old ids are dropped, so a reference to them has no meaning in the new base until it is
// translated, as `carry_organisations` does for `sv_id`.
void add_rows(Transaction& change, QStringView table, const Table& rows) {
    change.append(table, in_structure(rows, change.read(table)).without({col::id}));
}

// Rows already in the new base win: an incoming row with a known key is left out, not merged.
void add_missing(Transaction& change, QStringView table, Table rows, const TextColumn& key) {
    const Lookup known(change.read(table), {key});
    rows.erase_if([&](ConstRow row) { return known.contains({row[key]}); });
    add_rows(change, table, rows);
}

// Chapters of the regional budget ("02") come with the new classifier.
void carry_chapters(const YearFolder& current, Transaction& change, const Membase& base) {
    constexpr TextColumn vidb{u"vidb"};  // вид бюджета
    const bool is_city_district = base.type() == OrganisationType::financial_body && base.vidbud_bas == 1;
    // A chapter without a budget kind is carried only for a financial body whose `vidbud_bas` is
    // 1. With a kind, all but "02" are carried, whatever the organisation.
    const auto is_own = [&](ConstRow row) {
        return is_blank(row[vidb]) ? is_city_district : row[vidb].trimmed() != u"02";
    };
    add_missing(change, u"ved_cl", read_if_present(current, u"ved_cl").filter(is_own), col::ved);
}

void carry_organisations(const YearFolder& current, Transaction& change) {
    constexpr IntColumn sv_id{u"sv_id"};
    const Table levels = read_if_present(current, u"org_sv");
    add_missing(change, u"org_sv", levels, col::inn);

    // Read after the levels have been added, so that it holds the ids that these rows have in the
    // new base.
    const Table new_levels = change.read(u"org_sv");
    Table organisations = read_if_present(current, u"org");
    for (Row row : organisations) {
        const auto level = levels.first(col::inn, equals(col::id, row[sv_id]));
        // The link is translated through the INN. If `sv_id` is 7, the old level 7 gives its INN,
        // and the new row with that INN gives, say, 3, which is stored. A link that leads nowhere
        // becomes 0.
        row[sv_id] = level ? new_levels.first(col::id, equals(col::inn, *level)).value_or(0) : 0;
        for (const auto& name : {TextColumn{u"org_name"}, TextColumn{u"full_name"}})
            row[name] = cleaned_name(row[name]);
    }
    add_rows(change, u"org", organisations);
}

// `path` is the unpacked copy, so a failure here leaves the target folder untouched. The settings
// start as those of the current base; the month, the year and the path to the previous base are
// then set for the new one.
void complete(const QString& path, const YearFolder& current, int year) {
    YearFolder next(path, {.durable = false});
    validate_database(next);
    Settings settings = load_settings(current);
    settings.qmembase.month_bas = 1;
    settings.qmembase.god_bas = year;
    settings.qmembase.puthpg_bas = folder_text(current.path());
    next.transact([&](Transaction& change) {
        for (const auto table : {u"current", u"protocol", u"registr"}) change.create(table, next.structure(table));
        save_settings(next, settings);
        carry_chapters(current, change, settings.qmembase);
        carry_organisations(current, change);
        const QString form_options = resolve_path(current.path(), "form_fk.mem");
        if (file_exists(form_options)) change.put_file("form_fk.mem", read_file(form_options));
    });
}

// The files of the sub-folders go in with the tables, so a failure leaves the folder as it was, and a folder made for
// the new base goes again: a base left half-made would later be taken for a whole one.
void install(const QString& completed, const QString& path, bool erase_present, const QString& structure_archive) {
    // Must be found out before `make_folder`, after which the folder exists in any case and a
    // failed new one would not be removed.
    const bool is_new = !folder_exists(path);
    try {
        YearFolder folder(make_folder(path));
        const SoleUse alone = dirall(folder);
        // The copies are staged before the transaction and take their places after it, so a
        // failure in staging comes before any table has changed.
        StagedCopies sub_folders(completed, folder.path(), StagedCopies::sub_folders);
        folder.transact([&](Transaction& change) {
            // Present files go first, so that one which the new base lacks does not stay behind.
            // Without a present base, files that lie in the folder are not removed.
            for (const QString& file : erase_present ? files_in(folder.path()) : QStringList())
                change.remove_file(file);
            put_files(change, completed);
            // The new base is not older than the structure of the year before, and no reminder should say that it is.
            if (file_exists(structure_archive))
                change.copy_file(QFileInfo(structure_archive).fileName(), structure_archive);
        });
        sub_folders.replace_targets();
    } catch (...) {
        // The objects of the `try` block, the folder and its sole use among them, are already
        // destroyed when this runs.
        if (is_new) deldir(path);
        throw;
    }
}

}  // namespace

bool create_next_year(const YearFolder& current, const Workplace& place, const QString& administrator_folder, int year,
                      const QString& path) {
    const auto refuse = [&](const QString& reason) {
        place.dialogs->inform({reason, "Прерывание!"});
        return false;
    };
    if (!file_exists(container_in(current.path()))) {
        return refuse("Исходная база данных " + container_in(current.path()) + " не найдена");
    }
    // With the same folder as source and target, the installation would erase the base it was
    // meant to follow.
    if (path.isEmpty() || resolve_path(path) == current.path()) {
        return refuse("Исходная база данных должна находиться в папке, содержащей год в названии");
    }
    const QString container = container_in(path);
    const bool exists = file_exists(container);
    const Question replacing{"   База данных существует.\n\nЗАМЕНИТЬ ЕЁ ПУСТОЙ БАЗОЙ ДАННЫХ?\n\n", container,
                             Answer::no};
    if (exists && !place.dialogs->confirm(replacing)) return false;

    const QString name = u"ZE_%1.zip"_s.arg(year), archive = resolve_path(place.WorkDir, name);
    // The administrator's folder is consulted only when the working folder has no archive. The
    // copy stays there and serves later calls.
    if (!file_exists(archive) && !administrator_folder.isEmpty() && file_exists(administrator_folder + u'/' + name)) {
        copy_file(administrator_folder + u'/' + name, archive);
    }
    if (!file_exists(archive)) return refuse("Нет архива с исходной базой данных " + archive);

    try {
        // Has to outlive `install`, which still takes its files from this folder.
        const UnpackedArchive base(place, archive);
        complete(base.path(), current, year);
        install(base.path(), path, exists, resolve_path(place.WorkDir, structure_archive_stem(year - 1) + ".zip"));
    } catch (const Error& error) {
        place.dialogs->inform(
            {"База данных не создана\nВозможно испорчен архив " + archive + "\n" + error.message(), "Прерывание"});
        return false;
    }
    place.dialogs->inform({"Создана база данных " + container_in(path) + "\nБаза данных выбрана для работы."});
    return true;
}

}  // namespace zelmina
