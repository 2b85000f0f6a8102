#include "service/table_check.h"

#include <QSet>
#include <optional>

#include "app/lookups.h"
#include "app/session.h"
#include "base/error.h"
#include "base/text.h"
#include "dictionaries/stored_rows.h"
#include "service/backup.h"
#include "service/structure_correction.h"
#include "service/table_transfer.h"
#include "service/tidying.h"
#include "service/unpacked_archive.h"
#include "storage/paths.h"
#include "table/columns.h"

namespace zelmina {
namespace {

constexpr int most_index_files = 50;  // only folders of early versions have more

QStringList report_tables(const YearFolder& folder) {
    QStringList tables;
    for (const auto& [table, entry] : folder.catalogue()) {
        if (entry.fields.contains(col::org_id.name()) && folder.has(table)) tables << table;
    }
    return tables;
}

// Work on single tables inside one transaction. What fails is undone, and told of afterwards.
class Attempts {
public:
    explicit Attempts(YearFolder& folder) : folder_(folder) {}

    void run(const QString& table, const Tidying::Work& work) {
        if (problems_.contains(table) || !folder_.has(table)) return;
        try {
            folder_.transact([&](Transaction& change) { work(TableEdits(folder_, change)); });
        } catch (const Error& error) {
            problems_[table] = error.message();
        }
    }

    bool all_succeeded() const { return problems_.empty(); }

    void tell(Dialogs& dialogs, CheckMode mode) const {
        for (const auto& [table, problem] : problems_) {
            const QString text = "Файл " + resolve_path(folder_.path(), table + ".dbf") + " недоступен для проверки.";
            // The status line names the file in either mode; only someone at the station is asked to read more.
            dialogs.notice("   " + text + " Продолжить -Enter.");
            if (mode == CheckMode::interactive) dialogs.inform({text + "\n" + problem, "Ошибка", Icon::warning});
        }
    }

private:
    YearFolder& folder_;
    std::map<QString, QString> problems_;
};

void remove_ownerless_rows(const YearFolder& folder, Attempts& attempts) {
    QSet<int> known;
    attempts.run("org", [&](const TableEdits& tables) {
        for (ConstRow organisation : tables.read(u"org", {col::id})) known << organisation[col::id];
    });
    if (known.isEmpty()) return;
    for (const QString& table : report_tables(folder)) {
        attempts.run(table, [&](const TableEdits& tables) {
            tables.erase(table, {col::org_id}, [&](ConstRow row) { return !known.contains(row[col::org_id]); });
        });
    }
}

// Reading every cell is the check.
void check_and_pack(Transaction& change, const QString& table) {
    const Table records = change.read(table, every_record);
    const bool has_memos = std::ranges::count(records.fields(), FieldType::memo, &Field::type) > 0;
    if (has_memos || records.any(std::not_fn(is_live))) change.pack(table);
}

void reorganise(const Context& context, Attempts& attempts) {
    YearFolder& folder = context.folder();
    const QStringList names = folder.tables();
    Progress progress(context.dialogs(), "Проверка таблиц базы данных", names.size());
    remove_ownerless_rows(folder, attempts);
    attempts.run("current", [&](const TableEdits&) { Session(context).drop_others(); });
    for (const Tidying& step : row_clean_ups(context.year())) attempts.run(step.table, step.work);
    for (const Tidying& step : line_renumberings()) attempts.run(step.table, step.work);
    for (const QString& table : names) {
        progress.step("Проверка " + table.toUpper());
        attempts.run(table, [&](const TableEdits& tables) { check_and_pack(tables.transaction(), table); });
    }
}

// The title tells which sign of an early version stopped the check.
std::optional<QString> early_version_sign(const YearFolder& folder) {
    if (column_count(folder, u"ras_cl") < 10) return "Прерывание";
    if (files_in(folder.path(), {"*.cdx"}).size() > most_index_files) return "Прерывание!";
    return std::nullopt;
}

}  // namespace

void reorgd11(const Context& context, CheckMode mode) {
    YearFolder& folder = context.folder();
    Dialogs& dialogs = context.dialogs();
    const bool interactive = mode == CheckMode::interactive;
    const QDateTime started = context.clock().now();
    if (const auto title = early_version_sign(folder))
        return dialogs.inform({"Выполните корректировку структуры база данных", *title});
    const Question question{"Выполнить проверку и переиндексацию таблиц базы данных?", "Монопольный режим.",
                            Answer::no};
    if (interactive && !dialogs.confirm(question)) return;
    const SoleUse alone = folder.try_exclusive_use();
    if (!alone && !interactive) return dialogs.notice("Проверка не выполнена ");  // the start goes on
    if (!alone) {
        return dialogs.inform(
            {"Проверка таблиц не выполнена. База данных занята.", "Нарушение права доступа.", Icon::error});
    }
    if (interactive) dialogs.inform(zipcop11(folder, context.workplace, backup_path(folder, "R_")));

    Attempts attempts(folder);
    folder.transact([&](Transaction&) {
        reorganise(context, attempts);
        attempts.run("protocol",
                     [&](const TableEdits&) { Session(context).log_service("Проверка таблиц базы данных", started); });
    });
    attempts.tell(dialogs, mode);
    try {
        if (attempts.all_succeeded()) validate_database(folder);
    } catch (const Error& error) {
        dialogs.inform({"Сбой во время проверки базы данных\nВыполните корректировку структуры\n" + error.message(),
                        "Ошибка", Icon::warning});
    }
    if (!interactive) return;
    dialogs.inform({"Реорганизация базы и  таблиц завершена.\nКопия предыдущего состояния базы данных в R_" +
                    folder_name(folder)});
}

void remove_duplicate_rows(const Context& context) {
    YearFolder& folder = context.folder();
    const SoleUse alone = dirall(folder);
    zipcop11(folder, context.workplace, backup_path(folder, "R_"));
    Attempts attempts(folder);
    folder.transact([&](Transaction& change) {
        const QStringList tables = report_tables(folder);
        Progress progress(context.dialogs(), "Удаление повторяющихся строк", tables.size());
        for (const QString& table : tables) {
            progress.step(table.toUpper());
            attempts.run(table, [&](const TableEdits&) {
                const Table stored = change.read(table);
                Table rows = stored.distinct(stored.without({col::id, col::klient}).columns())
                                 .sorted_by(present({col::month_n, col::org_id}, stored));
                if (const auto counter = counter_of(rows)) rows.fill(*counter, 0);
                change.create(table, rows);
            });
        }
    });
    attempts.tell(context.dialogs(), CheckMode::interactive);
    context.dialogs().inform({.text = "Проверка выполнена", .icon = Icon::information});
}

}  // namespace zelmina
