#include "app/turnover_files.h"

#include <QFileInfo>
#include <map>
#include <mutex>
#include <set>

#include "app/context.h"
#include "base/error.h"
#include "storage/dbf.h"
#include "storage/file_system.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr TextColumn mes{u"mes"};
constexpr DateColumn dv{u"dv"};

bool is_turn_of_year(const Context& context) {
    const QDate today = context.clock().today();
    if (today.month() > 3) return false;
    if (context.ReportMonth() == 12) return context.year() + 1 == today.year();
    return context.ReportMonth() > 2 || context.year() == today.year();
}

// The accounting program exports one month: its first posting tells which. Its postings are dated, the opening
// balances on 1 January of their year, and a few may be dated before it, such as next year's appropriations brought
// to the books in December. So a file is of every year in which some posting is dated, and one of an older program,
// whose postings carry no date, is of any year.
struct Period {
    Decimal month;
    std::set<int> years;  // none: any

    bool is_of_year(int year) const { return years.empty() || years.contains(year); }
    int latest_year() const { return *years.rbegin(); }
};

Period read_period(const QString& file) {
    Period period{Decimal::leading(read_dbf_first(file, {mes}).first(mes).value_or(""))};
    const Table fields(read_dbf_fields(file));
    if (!fields.has(dv) || fields.field(dv).kind() != Value::Kind::date) return period;
    const std::vector<DistinctColumn> dates = read_dbf_distinct(file, {dv});
    for (const Value& date : dates.front().values) {
        if (!date.is_empty()) period.years.insert(date.as<QDate>().year());
    }
    return period;
}

// The years of a file take a pass over all its postings, and each form of a calculation asks for them again: what
// was read is kept for as long as the file stays the one it was.
Period period_of(const QString& file) {
    static std::mutex guard;
    static std::map<QString, std::pair<FileStamp, Period>> known;
    const std::optional<FileStamp> stamp = real_files().stamp(file);
    if (!stamp) return read_period(file);
    {
        const std::scoped_lock lock(guard);
        if (const auto found = known.find(file); found != known.end() && found->second.first == *stamp) {
            return found->second.second;
        }
    }
    Period period = read_period(file);
    const std::scoped_lock lock(guard);
    known.insert_or_assign(file, std::pair{*stamp, period});
    return period;
}

bool is_of_month(const QString& file, const Context& context) {
    if (!file_exists(file)) return false;
    const Period period = period_of(file);
    return period.month == context.ReportMonth() && period.is_of_year(context.year());
}

Error of_other_year(const QString& file, int its_year, int year) {
    return Error(QString("Файл с отчётными данными %1 содержит проводки %2 года, а отчеты "
                         "составляются за %3 год.\nРасчет по нему не выполняется.")
                     .arg(file)
                     .arg(its_year)
                     .arg(year));
}

bool is_copy_of(const QFileInfo& copy, const QFileInfo& source) {
    return copy.exists() && copy.size() == source.size() && copy.lastModified() == source.lastModified();
}

}  // namespace

QString checked_inn(const QString& inn) {
    const QString code = inn.trimmed();
    if (!std::ranges::all_of(code, [](QChar c) { return c.isLetterOrNumber(); })) {
        throw Error(QString("Недопустимый ИНН: %1").arg(code));
    }
    return code;
}

QString turnover_file(const QString& folder, const QString& inn) {
    return resolve_path(folder, checked_inn(inn).mid(2, 8) + ".dbf");
}

QString budget_turnover_file(const QString& folder, const QString& KodB) {
    return resolve_path(folder, checked_inn(KodB) + ".dbf");
}

QString own_turnover_file(const QString& folder, const QString& inn) {
    return checked_inn(inn).size() == 4 ? budget_turnover_file(folder, inn) : turnover_file(folder, inn);
}

void keep_copy(const QString& file, const QString& folder) {
    make_folder(folder);
    for (const char* extension : {".fpt", ".dbf"}) {
        const QString name = QFileInfo(file).completeBaseName() + extension;
        const QString source = resolve_path(QFileInfo(file).path(), name), copy = resolve_path(folder, name);
        if (file_exists(source) && !is_copy_of(QFileInfo(copy), QFileInfo(source))) copy_file(source, copy);
    }
}

// A copy made in a transaction keeps its source's time of modification, and the accounting program writes the file
// anew at each export, which gives it a new time. So a kept copy of the same size and time is of the same export,
// and is not read. One of another time, such as a copy made before copies kept the time, is compared byte by byte.
bool is_kept_copy_of(const QString& copy, const QString& source) {
    const auto kept = real_files().stamp(copy), original = real_files().stamp(source);
    if (!kept || !original || kept->size != original->size) return false;
    return kept->modified == original->modified || read_file(copy) == read_file(source);
}

std::map<QString, QString> files_to_copy(const QString& file, const QString& folder) {
    std::map<QString, QString> files;
    for (const char* extension : {".fpt", ".dbf"}) {
        const QString name = QFileInfo(file).completeBaseName() + extension;
        const QString source = resolve_path(QFileInfo(file).path(), name), copy = resolve_path(folder, name);
        if (file_exists(source) && !is_kept_copy_of(copy, source)) files[QFileInfo(copy).fileName()] = source;
    }
    return files;
}

std::function<void(Transaction&)> copies_on_save(const QStringList& files, const YearFolder& folder) {
    const Catalogue tables = folder.catalogue();
    std::map<QString, QString> copies;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        if (tables.contains(name.toLower())) {
            throw Error(QString("Файл оборотов %1 назван как таблица папки года %2 и не может быть в нее скопирован.")
                            .arg(file, name));
        }
        copies.merge(files_to_copy(file, folder.path()));
    }
    if (copies.empty()) return {};
    return [copies](Transaction& change) {
        for (const auto& [name, source] : copies) change.copy_file(name, source);
    };
}

void check_turnover_year(const Context& context, const QString& file) {
    if (!file_exists(file)) return;
    const Period period = period_of(file);
    if (!period.is_of_year(context.year())) throw of_other_year(file, period.latest_year(), context.year());
}

TurnoverFolder main_fil(const Context& context, const QString& inn) {
    // Inside a calculation `dfoxusf` may already be the year's copies, which have no copies of their own.
    const QString& res = context.workplace.dfoxusf_0;
    const bool turn_of_year = is_turn_of_year(context);
    QStringList files{turnover_file(res, inn)};
    if (!file_exists(files.front())) return {.dfoxusf = res, .fits = !turn_of_year};
    if (!context.KodB().isEmpty() && file_exists(budget_turnover_file(res, context.KodB()))) {
        files << budget_turnover_file(res, context.KodB());
    }

    const QString copies = resolve_path(res, QString::number(context.year()));
    TurnoverFolder chosen{res};
    for (const QString& file : files) {
        const Period period = period_of(file);
        const bool of_year = period.is_of_year(context.year());
        if (of_year && !turn_of_year) continue;
        if (of_year && period.month == context.ReportMonth()) {
            keep_copy(file, copies);
        } else if (is_of_month(resolve_path(copies, QFileInfo(file).fileName()), context)) {
            chosen = {.dfoxusf = copies, .is_copy = true};
        } else if (!of_year) {
            throw of_other_year(file, period.latest_year(), context.year());
        } else {
            chosen.fits = false;
            break;
        }
    }
    return chosen;
}

}  // namespace zelmina
