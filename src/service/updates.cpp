/*
 * Both updates pick a DeliveredArchive and do their work inside its install, so an exception
 * thrown there keeps the archive from being recorded as applied. update_schemes replaces tables in
 * one transaction, merging the user's old settings into the delivered rows, and swaps in
 * sub-folder files afterwards. update_templates only copies files. Neither does anything unless
 * the base path contains the report year.
 */
#include "service/updates.h"

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "app/session.h"
#include "base/error.h"
#include "base/text.h"
#include "dictionaries/account_rules.h"
#include "dictionaries/catalog.h"
#include "dictionaries/keep_rules.h"
#include "service/backup.h"
#include "service/scheme_corrections.h"
#include "service/unpacked_archive.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

bool is_folder_of_report_year(const Context& context) {
    return context.BasePath().contains(QString::number(context.year()));
}

// Returns the tables whose old settings could not be read; the update is how such a table is mended.
QStringList replace_tables(const YearFolder& folder, Transaction& change, const QString& unpacked, int month) {
    // Each delivered table gets an entry, because the last loop goes by this map. The rows stay
    // empty when the table has no keep rules, has no rows yet or cannot be read.
    std::map<QString, Table> former;
    QStringList unreadable;
    for (const QString& file : files_in(unpacked, {"*.dbf"})) {
        // The extension is cut off and the case levelled: "PRIM2.DBF" becomes "prim2", the form
        // used as key and for finding the catalog.
        const QString table = file.chopped(4).toLower();
        const Catalog* catalog = find_catalog(table);
        former[table] = {};
        try {
            // Old settings must be read before put_files puts the delivered files in their place.
            if (catalog && has_keep_rules(*catalog)) former[table] = read_if_present(folder, table);
        } catch (const Error&) {
            unreadable << table.toUpper();
        }
    }
    put_files(change, unpacked);
    // Making each table anew proves that it can be read, and tells the container its new columns.
    for (const auto& [table, old_rows] : former) {
        // This reads the delivered version, which the transaction already holds. Where old rows
        // exist the catalog was found above, so dereferencing find_catalog is sound; without old
        // rows the delivered ones are taken unchanged.
        const Table delivered = change.read(table);
        change.create(table,
                      old_rows.empty() ? delivered : carry_over(*find_catalog(table), old_rows, delivered, month));
    }
    return unreadable;
}

// The archive of the report year comes first, then that of the year before, then 2012: for 2026
// with only the 2025 archive present, 2025 is chosen. The delivered file is considered only where
// that year's folder exists; otherwise both paths name the copy inside the folder.
DeliveredArchive template_archive(const Context& context) {
    const auto of_year = [&](int year) { return context.WorkDir() + "/templ_" + two_digits(year); };
    const int year = file_exists(of_year(context.year()) + ".zip")       ? context.year()
                     : file_exists(of_year(context.year() - 1) + ".zip") ? context.year() - 1
                                                                         : 2012;
    const QString copy = of_year(year) + "/templ_" + two_digits(year) + ".zip";
    return {folder_exists(of_year(year)) ? of_year(year) + ".zip" : copy, copy};
}

}  // namespace

std::optional<QString> update_schemes(const Context& context, int month) {
    const QDateTime started = context.clock().now();
    const QString name = "/sxem" + two_digits(context.year()) + ".zip";
    const DeliveredArchive archive(context.WorkDir() + name, context.BasePath() + name);
    if (!is_folder_of_report_year(context) || !archive.exists()) return std::nullopt;

    YearFolder& folder = context.folder();
    // Held until the function returns, so it spans the transaction as well as the sub-folder swap
    // after it.
    const SoleUse alone = dirall(folder);
    if (lacks_expense_kind_totals(folder))
        context.dialogs().inform({"Выполните обновление классификатора видов расxодов"});
    const Progress progress(context.dialogs(), "Выполняется обновление схем отчёта");
    const QString installed = "Схемы отчётов установлены из файла ";
    QStringList unreadable;
    archive.install(context.workplace, [&](const QString& unpacked) {
        // Checked before anything is staged or changed, so a wrong archive leaves the year folder
        // as it was.
        if (!file_exists(unpacked + "/prim2.dbf")) {
            throw Error(u"Файл %1 не является архивом схем отчётов: в нём нет prim2.dbf."_s.arg(archive.path()));
        }
        // Staged ahead of the transaction: a copy that cannot be written throws while the tables
        // are still untouched, and a failed transaction drops the copies.
        StagedCopies sub_folders(unpacked, folder.path(), StagedCopies::sub_folders);
        folder.transact([&](Transaction& change) {
            const TableEdits tables(folder, change);
            // The order matters: new_sxem runs while the former tables are in place, new_sxem1
            // after the delivered ones have replaced them.
            new_sxem(tables);
            unreadable = replace_tables(folder, change, unpacked, month);
            if (tables.has(u"ndnk")) restore_transit_conditions(change);
            new_sxem1(tables, context, month);
            Session(context).log_service(installed + archive.description(), started);
        });
        // Reached only once the transaction has succeeded, so sub-folder files are not swapped in
        // beside tables that stayed old.
        remove_withdrawn_updates(folder.path());
        sub_folders.replace_targets();
    });
    // Tables whose settings were lost do not stop the update; the user is told their names,
    // separated by commas.
    const QString lost = unreadable.isEmpty() ? "" : "Не прочитаны прежние настройки: " + unreadable.join(", ") + "\n";
    return installed + "\n" + archive.description() + "\n" + lost;
}

void update_templates(const Context& context) {
    const QDateTime started = context.clock().now();
    if (!is_folder_of_report_year(context)) return;
    // Made before template_archive is called, which looks whether the folder exists. The target is
    // the report year's folder even when the archive is that of an earlier year.
    const QString target = make_folder(context.WorkDir() + "/templ_" + two_digits(context.year()));
    const DeliveredArchive archive = template_archive(context);
    if (!archive.exists()) {
        return context.dialogs().inform({"Нет файла с шаблонами отчетных форм  \n" + archive.path(), "Прерывание"});
    }
    archive.install(context.workplace, [&](const QString& unpacked) {
        const Progress progress(context.dialogs(), "Выполняется обновление шаблонов отчетных форм");
        // The constructor has staged every file before the first one is replaced.
        StagedCopies(unpacked, target, StagedCopies::whole_folder).replace_targets();
    });
    const QString installed = "Шаблоны отчетных форм установлены из файла ";
    Session(context).log_service(installed + archive.description(), started);
    context.dialogs().inform({.text = installed + "\n" + archive.description(), .icon = Icon::information});
}

}  // namespace zelmina
