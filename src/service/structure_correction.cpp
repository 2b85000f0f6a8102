/*
 * Replaces the database of a year folder by the one from a delivered archive, with the folder's
 * rows carried over. open_or_correct() tries the container and offers the correction when it does
 * not open; zestru11() does the correction, holding the folder for itself from beginning to end.
 * apply_archive() unpacks and checks the archive, makes the backup, and lets NewDatabase collect
 * the old rows in the unpacked copy. The year folder's tables are replaced only in the last step,
 * NewDatabase::replace(), so an error before it leaves them as they were.
 */
#include "service/structure_correction.h"

#include <QDir>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "app/session.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "service/backup.h"
#include "service/installation.h"
#include "service/table_transfer.h"
#include "service/unpacked_archive.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// The user's own tables, which stay as they are whatever the archive holds.
const QStringList own_tables{"klassot", "okato",   "xl_comp", "xl_set", "akt*",
                             "kris?",   "skif???", "prim2",   "ctab",   "vedom1"};
// The user's own files of other kinds, which the archive's namesakes do not replace.
const QStringList own_files{"form_fk.mem"};
// What the new database replaces, and what earlier versions have left behind.
const QStringList outdated_files{"*.dbf", "*.cdx",      "zebase.*",   "forminfo.*",
                                 "*.exe", "sxem12.zip", "ze1200.zip", "*.bak"};

// For errors that come before the unpacked database has passed its check; later ones are not the
// archive's fault and keep their own text.
Error damaged_archive(const DeliveredArchive& archive, const QString& reason) {
    return Error("Изменения установить не удалось. Возможно испорчен файл " + archive.path() + " .\n" + reason);
}

// The archive's database while it takes the rows of the year folder.
class NewDatabase {
public:
    NewDatabase(const YearFolder& old, const QString& path, Dialogs& dialogs)
        : old_(old), new_(path, {.durable = false}), dialogs_(dialogs), catalogue_(new_.catalogue()) {
        // The catalogue is read only to learn whether the old container still works. If it does
        // not, old_rows() goes to the table files themselves, which is how a folder with a broken
        // container can still be corrected.
        try {
            old.catalogue();
        } catch (const Error&) {
            old_container_damaged_ = true;
        }
    }

    // The order matters: the expense classifier is rebuilt from tables whose rows are already
    // carried over, the field list describes the tables that result, and the check comes when
    // nothing more will be written. A table that only the archive has keeps its delivered content.
    void take_rows() {
        const QStringList tables = new_.tables();
        Progress progress(dialogs_, "Корректировка структуры базы данных", tables.size());
        for (const QString& table : tables) {
            if (old_.has(table)) for_table(table, progress, [&] { return carried_rows(table); });
        }
        // These tables lie as loose files beside the delivered database. Being stored after the
        // loop above, they have the last word on a table that occurs in both places.
        const QString kept = resolve_path(new_.path(), "sxem");
        for (const QString& file : files_in(kept, {"*.dbf"})) {
            // "Forma.DBF" gives the table name "forma".
            const QString table = file.chopped(4).toLower();
            if (old_.has(table))
                for_table(table, progress, [&] { return added_to(read_dbf(kept + u'/' + file), old_rows(table)); });
        }
        rebuild_expense_classifier();
        write_field_list();
        validate_database(new_);
    }

    // Must follow take_rows(), since the files written here, and the settings and organisations
    // that turnover_tables() reads, are those of the filled new database.
    void replace(YearFolder& folder) const {
        const QStringList spared = own_tables + turnover_tables();
        const Progress writing(dialogs_, "Запись измененных файлов в текущую базу данных.");
        // Removal and writing belong to one transaction: a folder with the old tables gone and the
        // new ones not yet there would have no usable database.
        folder.transact([&](Transaction& change) {
            for (const QString& file : files_in(folder.path(), outdated_files)) {
                const bool is_table = file.endsWith(".dbf", Qt::CaseInsensitive);
                // The patterns are for bare table names, so "akt2.dbf" is compared as "akt2" and
                // spared by "akt*". Outdated files that are not tables go without this test.
                if (!is_table || !QDir::match(spared, file.chopped(4))) change.remove_file(file);
            }
            for (const QString& file : files_in(new_.path())) {
                // The archive's namesake is still put in when the folder has no such file yet.
                const bool is_users = QDir::match(own_files, file) && file_exists(resolve_path(folder.path(), file));
                if (!is_users && !QDir::match(u"*.bak"_s, file))
                    change.put_file(file, read_file(new_.path() + u'/' + file));
            }
        });
    }

    // In capitals, each after a blank.
    const QStringList& tables_with_repeats() const { return tables_with_repeats_; }

private:
    Table old_rows(const QString& table) const {
        return old_container_damaged_ ? read_dbf(resolve_path(old_.path(), table + ".dbf")) : old_.read(table);
    }

    // Makes the content of one table and stores it in the new database. An error gets the name of
    // the table and the place of the backup added to it; the text can say that the database is
    // unchanged because replace() has not run yet.
    void for_table(const QString& table, Progress& progress, const std::function<Table()>& content) {
        try {
            const Table rows = content();
            store(table, rows);
            progress.step(u"Корректировка %1. Записано %2 строк."_s.arg(table.toUpper()).arg(rows.size(), 4));
        } catch (const Cancelled&) {
            // The user's own refusal passes as it is, not as a failure of the table.
            throw;
        } catch (const Error& error) {
            throw Error("Ошибка корректировки " + table.toUpper() + "\n" + error.message() +
                        "\nБаза данных не изменена. Копии в папке " + folder_text(backup_folder(old_)));
        }
    }

    void store(const QString& table, const Table& rows) {
        new_.transact([&](Transaction& change) { change.create(table, rows); });
    }

    // Puts the old rows behind the delivered ones, in the delivered structure. The old rows give
    // up their counter first, as their numbers could coincide with those of the delivered rows.
    Table added_to(Table delivered, const Table& rows) const {
        delivered.append(without_counter(in_structure(rows, delivered)));
        number_repeats_anew(delivered);
        return delivered;
    }

    // The rows of a report table come in by month and organisation, and are numbered anew in that order.
    static Table in_report_order(const Table& rows) {
        // A row of month 1 and organisation 9 thus comes before one of month 2 and organisation 5.
        // Tables without both columns keep their order.
        return rows.has(col::org_id) && rows.has(col::month_n) ? rows.sorted_by({col::month_n, col::org_id}) : rows;
    }

    // Asks the catalogue of the archive, not that of the old folder. The tag marks the tables
    // whose numbers must be kept and be unique; a table that the catalogue does not know has none.
    bool has_id_tag(const QString& table) const {
        const auto entry = catalogue_.find(table);
        return entry != catalogue_.end() && std::ranges::count(entry->second.tags, u"id"_s, &IndexTag::tag) > 0;
    }

    // Rows keep their numbers, since other tables refer to them.
    Table carried_rows(const QString& table) {
        // The user's own tables keep even their old columns; the rest take the structure of the
        // new version.
        if (QDir::match(own_tables, table)) return old_rows(table);
        Table content = new_.read(table);
        if (table == u"forminfo" && !content.empty()) return content;  // the help is the new version's
        // With 3 delivered rows and 40 old ones the table ends up with 43, the delivered ones in
        // front.
        if (!has_id_tag(table) && !content.empty()) return added_to(content, in_report_order(old_rows(table)));

        Table rows = in_structure(old_rows(table), content);
        // A repeated number makes references to it ambiguous, so only one row for each number can
        // stay: of the numbers 1, 2, 2, 3 one row with 2 is lost. That needs the user's consent,
        // and a refusal stops the whole correction.
        if (has_id_tag(table) && has_repeated_counter(rows)) {
            const QString text = "Для " + resolve_path(old_.path(), table + ".dbf") +
                                 " будет выполнена\nкорректировка поля счетчика\nВозможна потеря строк.";
            if (!dialogs_.confirm({text, "Продолжить?", Answer::no})) throw Cancelled();
            tables_with_repeats_ << u' ' + table.toUpper();
            // The counter is sure to exist here, since a repeat was found in it.
            rows = rows.distinct({*counter_of(rows)});
        } else if (!has_id_tag(table)) {
            rows = in_report_order(rows);
        }
        // For a table with an id tag the archive may have brought rows of its own, so repeats are
        // looked for once more when both sets are together.
        content.append(rows);
        number_repeats_anew(content);
        return content;
    }

    // Early versions kept only the links of an expense code to its four classifiers.
    void rebuild_expense_classifier() {
        struct CodePart {
            QStringView classifier;
            TextColumn code;
            IntColumn link;
        };
        // The code has the same column name in the classifier as in ras_cl; the link is the id of
        // the classifier's row.
        constexpr CodePart parts[]{{u"ved_cl", col::ved, IntColumn{u"ved_id"}},
                                   {u"rasdel", col::rasd, IntColumn{u"rasd_id"}},
                                   {u"statya", col::cst, IntColumn{u"cst_id"}},
                                   {u"vid_ras", col::vid, IntColumn{u"vid_id"}}};
        const Table stored = read_if_present(new_, u"ras_cl");
        const auto lacks_code = [&](ConstRow row) {
            return std::ranges::any_of(parts, [&](const CodePart& part) { return row.get(part.code) == QString(); });
        };
        if (!stored.any(lacks_code)) return;

        // A row that has its codes needs no links.
        Table rows = stored;
        for (const CodePart& part : parts) {
            const Lookup classifier(new_.read(part.classifier), {col::id});
            for (Row row : rows) {
                const auto linked = classifier.find({row[part.link]});
                // Whether a row needs its links is judged by the stored state. Judged by `rows`, a
                // row that lacked one code would count as complete once that was filled, and its
                // remaining codes would not be taken from the links. The index fits both tables
                // because no row is erased before the loop ends.
                if (!linked || !lacks_code(stored[row.index()])) continue;
                row[part.code] = (*linked)[part.code];
                if (part.code == col::vid) row[col::eco_name] = (*linked)[col::v_name];
            }
        }
        // What still lacks a code here has a link that leads nowhere, or to an empty code.
        rows.erase_if(lacks_code);
        // Rows that became alike through the filled codes are merged, but those that differ in
        // eco_st stay apart.
        store("ras_cl", rows.distinct({col::ved, col::rasd, col::cst, col::vid, col::eco_st}));
    }

    void write_field_list() {
        constexpr TextColumn ta{u"ta"}, po{u"po"};  // таблица, поле
        Table list{text_field(ta, 20), text_field(po, 20)};
        // The catalogue is asked for again, because catalogue_ dates from before the rows were
        // stored. A table with three fields gives three rows.
        for (const auto& [table, entry] : new_.catalogue()) {
            for (const QString& field : entry.fields) list.append({{ta, table}, {po, field}});
        }
        store("tab_pole", list.sorted_by({ta, po}));
    }

    // The organisations' postings, where a calculation has copied them into the year folder.
    QStringList turnover_tables() const {
        // Gives the names of tables that replace() must not delete. An organisation counts when
        // its INN is as long as the program's own or equals kodb_bud.
        const Membud own = load_settings(new_).qmembud;
        QStringList tables;
        for (ConstRow organisation : read_if_present(new_, u"org")) {
            const QString inn = organisation[col::inn].trimmed();
            if (inn.isEmpty() || (inn.size() != own.inn_bud.trimmed().size() && inn != own.kodb_bud.trimmed()))
                continue;
            // An INN of 8 characters names its table in full, one of 10 or 12 by a part of it.
            tables << (inn.size() < 10 ? inn : slice(inn, 3, 8));
        }
        return tables;
    }

    // Held by reference, so the year folder must outlive this object.
    const YearFolder& old_;
    YearFolder new_;
    Dialogs& dialogs_;
    // Copied from new_ in the constructor, so it has to be declared after it.
    Catalogue catalogue_;
    bool old_container_damaged_ = false;
    QStringList tables_with_repeats_;
};

// Returns the tables in which rows were dropped for repeating a number.
QStringList apply_archive(YearFolder& folder, const Workplace& place, const DeliveredArchive& archive,
                          const QString& stem) {
    QStringList repeats;
    // Divides the errors: before it is set the archive is blamed, afterwards the error goes on
    // unchanged.
    bool is_sound = false;
    try {
        archive.install(place, [&](const QString& unpacked) {
            const QString reference = resolve_path(unpacked, stem);
            validate_database(YearFolder(reference, {.read_only = true}));
            is_sound = true;
            // The backup precedes all work on the rows, so if it fails the correction ends with
            // nothing replaced.
            zipcop11(folder, place, backup_path(folder, "S_"));
            NewDatabase database(folder, reference, *place.dialogs);
            database.take_rows();
            database.replace(folder);
            // Taken out here because the NewDatabase ends with this function.
            repeats = database.tables_with_repeats();
        });
    } catch (const Error& error) {
        if (is_sound) throw;
        throw damaged_archive(archive, error.message());
    }
    return repeats;
}

}  // namespace

// Only Opening::opens means that the folder can be used now. After a correction the user is told
// to start the program again.
Opening open_or_correct(YearFolder& folder, const Workplace& place, const QString& stem, Icon icon) {
    try {
        folder.catalogue();
        return Opening::opens;
    } catch (const Error& error) {
        const QString text = "Ошибка открытия базы данных " + container_in(folder.path()) + "\n" + error.message() +
                             "\n\nВыполнить корректировку структуры?";
        if (!place.dialogs->confirm({.text = text, .title = "Ошибка 1551", .preselected = Answer::no, .icon = icon})) {
            return Opening::declined;
        }
    }
    // The user has just agreed, so zestru11() need not ask a second time.
    const bool made = zestru11(folder, place, {.stru72 = stem, .ask_first = false}).end == Correction::End::made;
    return made ? Opening::corrected : Opening::not_corrected;
}

// Throws unless the catalogue has tables and each of them has the listed fields, by name, number
// and order: a catalogue with id, inn does not fit a table with inn, id. Types and widths are not
// compared.
void validate_database(const YearFolder& folder) {
    const Catalogue catalogue = folder.catalogue();
    if (catalogue.empty()) throw Error(u"Нет списка таблиц %1."_s.arg(container_in(folder.path())));
    for (const auto& [table, entry] : catalogue) {
        if (!std::ranges::equal(folder.structure(table).columns(), entry.fields, {}, &ColumnName::name)) {
            throw Error(u"Колонки таблицы %1 не соответствуют %2."_s.arg(table, container_in(folder.path())));
        }
    }
}

Correction zestru11(YearFolder& folder, const Workplace& place, const CorrectionRequest& request) {
    const QDateTime started = place.clock->now();
    Dialogs& dialogs = *place.dialogs;
    const auto not_made = [&](const Message& reason) {
        dialogs.inform(reason);
        return Correction{Correction::End::not_made};
    };
    // Held until the function returns, and so through the backup, the replacement and the log
    // entry.
    const SoleUse alone = folder.try_exclusive_use();
    if (!alone) {
        return not_made({"Корректировка не выполнена. База данных занята.\n" + container_in(folder.path()),
                         "Нарушение права доступа.", Icon::error});
    }
    const QString name = u'/' + request.stru72 + ".zip";
    // The archive may lie in the working folder or in the year folder itself.
    const DeliveredArchive archive(place.WorkDir + name, folder.path() + name);
    if (!archive.exists()) return not_made({"Нет изменений.", "Прерывание.", Icon::information});
    const QString source = archive.description();
    if (request.ask_first &&
        !dialogs.confirm({"Выполнить корректировку структуры базы данных из файла \n" + source + "?"})) {
        return {Correction::End::declined};
    }

    QString repeats;
    try {
        // Each name brings its own leading blank, so " ORG" and " STATYA" become " ORG, STATYA".
        // An empty string means that no table lost rows to repeated numbers.
        repeats = apply_archive(folder, place, archive, request.stru72).join(u',');
    } catch (const Error& error) {
        return not_made({error.message(), "Прерывание.", Icon::error});
    }
    // Whoever asked for the correction, at start as from the service page, the log tells of it. The folder is
    // corrected by now, and a log that cannot be written does not make that a failure; the user is told of it.
    QString unlogged;
    try {
        log_service_work(folder, place,
                         repeats.isEmpty() ? "Корректировка структуры из файла " + source
                                           : "Корр. структуры из файла " + source + " см." + repeats,
                         started);
    } catch (const Error& error) {
        unlogged = "\nЗапись в протокол работы не выполнена: " + error.message();
    }
    const QString base = folder_text(folder.path());
    const QString result = repeats.isEmpty() ? "Изменена база данных " + base
                                             : "База данных " + base + " изменена с ошибками\nдля файлов: " + repeats;
    dialogs.inform({result + "\nКопия до корректировки в файле S_" + folder_name(folder) + unlogged,
                    "Выполните запуск программы."});
    return {Correction::End::made};
}

}  // namespace zelmina
