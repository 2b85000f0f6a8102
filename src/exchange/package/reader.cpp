#include "exchange/package/reader.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/context.h"
#include "exchange/package/layout.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr ZipLimits limits = ZipLimits::from_outside();

// A table of a package holds one organisation's month of one form. The longest that are sent, the expenses of a chief
// administrator by every code of the classification, have some thousands of lines, and a whole package some tens of
// thousands. Ten times as many is still far below these limits, which keep what is read into memory below a few
// hundred megabytes.
constexpr std::size_t most_table_rows = 100'000, most_package_rows = 250'000;
constexpr qint64 most_table_bytes = 64 << 20;

// Refused from its header and size before any record is read. `read` counts the rows of the package so far.
Table read_table(const QString& path, std::size_t& read) {
    const std::size_t rows = read_dbf_count(path);
    const QString name = QFileInfo(path).fileName();
    if (rows > most_table_rows || QFileInfo(path).size() > most_table_bytes) {
        throw Error(u"Таблица %1 содержит %2 строк: столько не бывает в отчете одной организации за месяц."_s.arg(
            name, QString::number(rows)));
    }
    read += rows;
    if (read > most_package_rows) {
        throw Error(
            u"В таблицах пакета до %1 включительно %2 строк: столько не бывает в отчетах одной организации "
            u"за месяц."_s.arg(name, QString::number(read)));
    }
    return read_dbf(path);
}

// Amount columns that only the older layouts of a form have; `digits` follow the first letter of its alias.
struct OlderLayout {
    QStringView digits;
    ColumnName column;
};
constexpr OlderLayout older_layouts[] = {
    {u"130", ColumnName(u"b_bud")}, {u"130", col::c[9]}, {u"121", ColumnName(u"bud")}, {u"110", col::c[17]}};

ReadTable::Layout layout_of(const QString& alias, const Table& rows) {
    const bool is_older = std::ranges::any_of(older_layouts, [&](const OlderLayout& older) {
        return slice(alias, 2, 3) == older.digits && rows.has(older.column) && rows.field(older.column).is_numeric();
    });
    return is_older ? ReadTable::Layout::older : ReadTable::Layout::exported;
}

std::optional<QString> find_package(const ReadRequest& request) {
    const Context& context = request.context;
    const QString name = expected_package_name(context, request.target.organisation.inn);
    const QString folder = request.choices.folder.trimmed();
    if (!folder.isEmpty() && file_exists(resolve_path(folder, name))) return resolve_path(folder, name);

    const std::optional<QString> chosen = context.dialogs().choose_path(
        {.title = "Выберите файл " + name, .start = resolve_path(folder), .filter = "Архивы (*.zip *.ZIP)"});
    // The packages of local budgets differ only in their names.
    if (chosen && context.OrgType() == OrganisationType::budgets && !chosen->contains(name, Qt::CaseInsensitive))
        return std::nullopt;
    return chosen;
}

// A note is compared with the stored one by the day on which it was written.
void restore_time(const QString& path, const std::vector<ZipEntry>& entries) {
    const auto entry = std::ranges::find_if(entries, [name = QFileInfo(path).fileName()](const ZipEntry& one) {
        return one.time.isValid() && one.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (entry == entries.end()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(entry->time, QFileDevice::FileModificationTime)) {
        throw Error(u"Не удалось изменить файл %1."_s.arg(path));
    }
}

// The copy is what is read and what is kept, whatever happens to the sender's file meanwhile.
void read_entries(ImportedFile& package, const QString& folder, const ReadRequest& request) {
    if (quint64(QFileInfo(package.path).size()) > limits.all_size) throw Error("Файл слишком велик.");
    copy_file(package.path, package.copy_to_keep);
    unzip(package.copy_to_keep, folder, {.limits = limits});
    const auto entry = [&](const QString& name) {
        const QString path = resolve_path(folder, name);
        return file_exists(path) ? std::optional(path) : std::nullopt;
    };

    std::size_t read = 0;
    for (const QString& alias : request.aliases) {
        if (const auto path = entry(package_table_entry(alias))) {
            const Table rows = read_table(*path, read);
            package.tables[alias] = {rows, layout_of(alias, rows)};
        }
    }
    if (const auto path = entry(package_status_entry.toString())) package.status = read_table(*path, read);
    for (const QStringView note : package_notes) {
        auto path = entry(request.target.organisation.inn + u'_' + package_note_entry(note));
        if (!path) path = entry(package_note_entry(note));
        if (!path) continue;
        restore_time(*path, zip_list(package.copy_to_keep));
        package.notes[note.toString()] = *path;
    }
}

}  // namespace

std::optional<ImportedFile> read_package(const ReadRequest& request) {
    const std::optional<QString> path = find_package(request);
    if (!path) return std::nullopt;

    const QString place = make_folder(resolve_path(request.context.TmpDir(), "IMP"));
    const auto unpacked = std::make_shared<QTemporaryDir>(place + "/XXXXXX");
    if (!unpacked->isValid()) throw Error(u"Не удалось создать временную папку в %1."_s.arg(place));
    ImportedFile package{.path = *path, .copy_to_keep = unpacked->filePath("package.zip"), .unpacked = unpacked};
    const QString entries = unpacked->filePath("entries");
    try {
        read_entries(package, entries, request);
    } catch (const Error& error) {
        const QString reason =
            error.message().replace(package.copy_to_keep, QFileInfo(*path).fileName()).remove(entries + u'/');
        throw Error(u"Файл %1 не принят.\n%2"_s.arg(*path, reason));
    }
    return package;
}

}  // namespace zelmina
