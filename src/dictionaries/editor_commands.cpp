// Deleting and restoring, the update and the transfers from last year, with what they ask and tell the user.

#include "app/session.h"
#include "base/error.h"
#include "dictionaries/columns.h"
#include "dictionaries/deletion_rule.h"
#include "dictionaries/dictionary_update.h"
#include "dictionaries/editor.h"
#include "dictionaries/last_year.h"
#include "dictionaries/report_tables.h"
#include "dictionaries/stored_rows.h"

namespace zelmina {
namespace {

// Passed to write() as `regim` by every deletion here, and by restoring a row too.
const QString deletion = "удаление";

}  // namespace

bool DictionaryEditor::confirm_deletion() const {
    return context_.dialogs().confirm({.text = "Выполнить удаление текущей строки?", .preselected = Answer::no});
}

// The lambda can stop in two ways. A restoration that meets a live twin throws, while a refused
// deletion returns before the flag is set and hands the reason to the caller. delete_or_restore()
// lets its write() finish and throws afterwards; delete_reports() throws at once, inside its
// transaction.
std::optional<QString> DictionaryEditor::set_deleted(Transaction& change, ConstRow shown, bool deleted) const {
    std::optional<QString> refusal;
    rewrite(change, catalog_.table, [&](Table& stored) {
        const Row row = stored_row(stored, shown, catalog_.key);
        const Key key = trimmed_key(row, catalog_.key);
        // Deleted rows do not count as twins, so several deleted rows may share a key. With two
        // deleted rows "120", the first can be restored; restoring the second then throws, because
        // the first is live again.
        const auto is_twin = [&](ConstRow other) {
            return other.index() != row.index() && is_live(other) && trimmed_key(other, catalog_.key) == key;
        };
        if (!deleted && stored.any(is_twin)) throw Error("Код есть в классификаторе");
        // The deletion rule is built and asked on deleting; a restoration skips it.
        if (const auto user = deleted ? DeletionRule(context_.folder(), catalog_).user_of(row) : std::nullopt) {
            refusal = u"Запись используется в таблице %1, удалить ее нельзя."_s.arg(*user);
            return;
        }
        // A restored row may have missed settings changed while it was deleted, since options are
        // stored in live rows. It takes them before its flag is cleared.
        if (!deleted) take_settings(catalog_, stored, row);
        row[record_deleted] = deleted;
    });
    return refusal;
}

void DictionaryEditor::delete_or_restore(std::size_t index) {
    const ConstRow row = rows()[index];
    // The state of the row picks the direction, so one command both deletes and restores. Total
    // rows are left alone, and a restoration is not confirmed.
    const bool deleting = is_live(row);
    if (is_total(row) || (deleting && !confirm_deletion())) return;
    // A deletion that the rule refuses is logged as well: the attempt belongs to the record of the session.
    std::optional<QString> refusal;
    // write() reads rows() anew, so `row` must not be used after it. The notice below relies on
    // `deleting`, which was worked out beforehand.
    write([&](Transaction& change) { refusal = set_deleted(change, row, deleting); }, deletion);
    if (refusal) throw Error(*refusal);
    context_.dialogs().notice(deleting
                                  ? "Строка удалена.\nВосстановить строку можно в режиме <Включить удаленные записи>"
                                  : "Строка восстановлена.");
}

void DictionaryEditor::delete_all_data(std::optional<std::size_t> current_row) {
    // The catalog's tools decide what is purged. Purging the reports of an organisation needs a
    // current row to name it; without one the command does nothing.
    const Purge purge = tools().purge;
    if (purge == Purge::nothing || (purge == Purge::reports_of_organisation && !current_row)) return;
    if (!Session(context_).confirm_despite_others()) return;
    if (purge == Purge::whole_table) {
        const Question question{.text = "Выполнить удаление всех записей классификатора?", .preselected = Answer::no};
        if (!context_.dialogs().confirm(question)) return;
        // The empty condition names no organisations, so the erasure covers the whole table. In
        // delete_reports() the condition holds the id of one organisation.
        write([&](Transaction& change) { change.erase(catalog_.table, {}); }, deletion);
    } else if (!delete_reports(rows()[*current_row])) {
        // The user declined the first question, so the closing notice is left out.
        return;
    }
    context_.dialogs().notice("Для освобождения таблиц от удаленных записей\nВыполните проверку базы данных в Сервисе");
}

// Both questions come first, so that the reports and the organisation go in one transaction.
bool DictionaryEditor::delete_reports(ConstRow organisation) {
    const QString name = organisation[col::org_name].trimmed() + "/" + organisation[col::plat_mark].trimmed();
    if (!context_.dialogs().confirm({"Выполнить удаление всех отчётов для организации " + name})) return false;
    // The second question is put for a live organisation alone. Answering No here keeps the
    // organisation's row, but its reports are still deleted.
    const bool with_row = is_live(organisation) && confirm_deletion();

    const QStringList tables = report_tables(context_.folder());
    Progress progress(context_.dialogs(), name, tables.size());
    // `organisation` is a row of rows(), so its id is read inside the transaction, before write()
    // reads the rows anew.
    const auto erase = [&](Transaction& change) {
        for (const QString& table : tables) {
            progress.step(u"Удаление из %1/%2.dbf"_s.arg(context_.BasePath(), table));
            change.erase(table, {.organisations = {{organisation[col::id]}}});
        }
        if (!with_row) return;
        // Thrown inside the work, unlike in delete_or_restore(), so that a refusal stops the
        // erasing of the reports along with the deletion of the organisation.
        if (const auto refusal = set_deleted(change, organisation, true)) throw Error(*refusal);
    };
    write(erase, deletion);
    return true;
}

bool DictionaryEditor::can_update() const {
    if (!may_write()) return false;
    // Filling from last year is possible while there is no live row; a directory that holds
    // nothing but deleted rows counts as empty. Otherwise an update file is needed.
    return (catalog_.update.from_last_year && !rows().any(is_live)) || has_update_file(context_.folder(), catalog_);
}

DictionaryEditor::AfterUpdate DictionaryEditor::update() {
    require_writing();
    if (catalog_.update.from_last_year) return transfer_organisations() ? AfterUpdate::close : AfterUpdate::stay;
    return merge_update(false) ? AfterUpdate::first_row : AfterUpdate::stay;
}

// Stays silent unless the catalog has official codes, an update is possible and a live row is
// still unconfirmed. On Yes the dictionary is refilled instead of merged.
void DictionaryEditor::offer_clean_up() {
    if (!catalog_.official_codes || !can_update()) return;
    if (!rows().any([](ConstRow row) { return is_live(row) && is_unconfirmed(row); })) return;
    const Question question{"В классификаторе доходов обнаружены несуществующие коды доходов",
                            "Выполнить чистку классификатора?"};
    if (context_.dialogs().confirm(question)) merge_update(true);
}

// Both kinds of update work on the folder and leave the transaction they are given unused. The log
// entry is written by hand, not through the `regim` of write(), so that an update that brought
// nothing leaves none.
bool DictionaryEditor::merge_update(bool refill) {
    std::optional<UpdateResult> result;
    write([&](Transaction&) {
        result = (refill ? refill_dictionary : update_dictionary)(context_.folder(), catalog_);
        if (result) log("обновление классификатора");
    });

    Dialogs& dialogs = context_.dialogs();
    if (!result) {
        dialogs.inform({"Для обновления нет записей"});
        return false;
    }
    // The width of 4 pads the numbers on the left: 7 is shown as three blanks and a 7.
    const QString counts = u"Добавлены %1 , обновлены %2 , удалены %3 записи."_s.arg(result->added, 4)
                               .arg(result->updated, 4)
                               .arg(result->deleted, 4);
    dialogs.inform({counts, "Выполнено обновление!"});
    if (!result->still_used.empty()) {
        dialogs.inform({"Не удалены коды, которые используются:\n" + result->still_used.join(u'\n'), "Внимание!"});
    }
    if (catalog_.administrator_variants) dialogs.inform({R"(Выполните в "Сервисе" "Проверку таблиц БД")", "Внимание!"});
    return true;
}

bool DictionaryEditor::transfer_organisations() {
    Dialogs& dialogs = context_.dialogs();
    const YearFolder* last_year = context_.last_year();
    // The folder must belong to the year before the open one. With 2024 open, the path must
    // contain "2023/"; the slash is added first so that a path ending in "2023" passes, while one
    // ending in "2023_old" does not.
    if (!last_year || !(last_year->path() + "/").contains(u"%1/"_s.arg(context_.year() - 1))) {
        dialogs.inform({"Установите путь к базе данных прошлого года", "Возврат"});
        return false;
    }
    const DirectoryTransfer done = perenos_org(context_.folder(), *last_year);
    // perenos_org() writes to the folder without going through write(), so rows() has to be read
    // again here.
    refresh();
    if (done.added_administrators) {
        dialogs.inform({"Добавлены получатели из базы данных прошлого года с элементами бюджета 04,05,10."});
    }
    if (done.added_levels || done.found_organisations) {
        dialogs.inform({"Добавлены сводные ИНН из базы данных прошлого года."});
    }
    // True when last year's base has the table of organisations, even if each of them was already
    // here. update() then closes the window.
    return done.found_organisations;
}

bool DictionaryEditor::offers_transfer() const {
    const int month = request_.month.value_or(context_.ReportMonth());
    // The cheap tests come first, since is_transfer_offered() may have to read the table.
    return catalog_.transfer && may_write() &&
           is_transfer_offered(catalog_, context_.folder(), context_.last_year(), context_.year(), month);
}

void DictionaryEditor::transfer() {
    require_writing();
    const YearFolder* last_year = context_.last_year();
    if (!last_year) return context_.dialogs().inform({"В Сервисе не установлен путь к базе данных прошлого года"});
    // Last year had no rows to take, and the command ends without a message.
    if (!transfer_rows(catalog_, context_.folder(), *last_year)) return;
    refresh();
    if (catalog_.transfer->kind == YearTransfer::Kind::fill_blanks) context_.dialogs().inform({"Операция закончена"});
}

}  // namespace zelmina
