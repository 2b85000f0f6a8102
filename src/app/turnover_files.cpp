#include "app/turnover_files.h"

#include <QFileInfo>

#include "app/context.h"
#include "base/error.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr TextColumn mes{u"mes"};

bool is_turn_of_year(const Context& context) {
    const QDate today = context.clock().today();
    if (today.month() > 3) return false;
    if (context.ReportMonth() == 12) return context.year() + 1 == today.year();
    return context.ReportMonth() > 2 || context.year() == today.year();
}

bool is_of_month(const QString& file, int month) {
    if (!file_exists(file)) return false;
    return Decimal::leading(read_dbf(file, {.columns = {mes}}).first(mes).value_or("")) == month;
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

void keep_copy(const QString& file, const QString& folder) {
    make_folder(folder);
    for (const char* extension : {".fpt", ".dbf"}) {
        const QString name = QFileInfo(file).completeBaseName() + extension;
        const QString source = resolve_path(QFileInfo(file).path(), name), copy = resolve_path(folder, name);
        if (file_exists(source) && !is_copy_of(QFileInfo(copy), QFileInfo(source))) copy_file(source, copy);
    }
}

std::map<QString, QByteArray> files_to_copy(const QString& file, const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const char* extension : {".fpt", ".dbf"}) {
        const QString name = QFileInfo(file).completeBaseName() + extension;
        const QString source = resolve_path(QFileInfo(file).path(), name), copy = resolve_path(folder, name);
        if (!file_exists(source)) continue;
        QByteArray content = read_file(source);
        if (!file_exists(copy) || QFileInfo(copy).size() != content.size() || read_file(copy) != content) {
            files[QFileInfo(copy).fileName()] = std::move(content);
        }
    }
    return files;
}

std::function<void(Transaction&)> copies_on_save(const QStringList& files, const QString& folder) {
    std::map<QString, QByteArray> copies;
    for (const QString& file : files) copies.merge(files_to_copy(file, folder));
    if (copies.empty()) return {};
    return [copies](Transaction& change) {
        for (const auto& [name, content] : copies) change.put_file(name, content);
    };
}

TurnoverFolder main_fil(const Context& context, const QString& inn) {
    const QString& res = context.workplace.dfoxusf;
    if (!is_turn_of_year(context)) return {res};
    QStringList files{turnover_file(res, inn)};
    if (!file_exists(files.front())) return {.dfoxusf = res, .fits = false};
    if (!context.KodB().isEmpty() && file_exists(budget_turnover_file(res, context.KodB()))) {
        files << budget_turnover_file(res, context.KodB());
    }

    const QString copies = resolve_path(res, QString::number(context.year()));
    TurnoverFolder chosen{res};
    for (const QString& file : files) {
        if (is_of_month(file, context.ReportMonth())) {
            keep_copy(file, copies);
        } else if (is_of_month(resolve_path(copies, QFileInfo(file).fileName()), context.ReportMonth())) {
            chosen = {.dfoxusf = copies, .is_copy = true};
        } else {
            chosen.fits = false;
            break;
        }
    }
    return chosen;
}

}  // namespace zelmina
