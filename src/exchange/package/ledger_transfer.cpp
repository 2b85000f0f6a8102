/*
 * Hands the ledger of documents from one installation to another as a ZIP file holding a single
 * DBF table. peredach() picks the rows by the INNs that sender_of() finds, writes them to a
 * scratch folder and packs them; priem() unpacks such a file and replaces the ledger in one
 * transaction. Both build the file's name with transfer_file() and the entry's name from
 * transferred_name, so a change to either must suit sender and receiver alike.
 */
#include "exchange/package/ledger_transfer.h"

#include <QSet>
#include <QTemporaryDir>

#include "app/context.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

constexpr AmountColumn sumst{u"sumst"}, sumst1{u"sumst1"};
constexpr TextColumn korg{u"korg"}, org_name{u"org_name"}, full_name{u"full_name"};
const QString transferred_name = u"vedomv.dbf"_s;

QString transfer_file(const QString& folder, const QString& inn, int month) {
    // The month always has two digits: "7701234567" and month 3 give "01234567.03".
    return resolve_path(folder, inn.trimmed().mid(2, 8) + u".%1"_s.arg(month, 2, 10, QChar(u'0')));
}

// The folder gets a unique name in place of the X's and is deleted with its contents when the
// returned object goes out of scope, so callers must hold on to it while they use the files.
QTemporaryDir scratch_folder(const Context& context, const QString& purpose) {
    QTemporaryDir folder(make_folder(context.TmpDir()) + "/" + purpose + "-XXXXXX");
    if (!folder.isValid()) throw Error("Не удалось создать рабочую папку в " + context.TmpDir());
    return folder;
}

void refuse(const Context& context, const QString& text, const QString& title, Icon icon = Icon::warning) {
    context.dialogs().inform({text, title, icon});
}

// The INNs whose documents go, and the INN that names the file.
struct Sender {
    QSet<QString> inns;
    QString inn;
};

// Gives nothing unless exactly one organisation is chosen and its INN is in the directory;
// peredach() reports both cases with the same message.
std::optional<Sender> sender_of(const Context& context, const std::vector<Organisation>& chosen) {
    if (chosen.size() != 1) return std::nullopt;
    const QString inn = chosen.front().inn.trimmed().left(10);
    const Organisations directory(context.folder());
    const auto found = std::ranges::find(directory.all(), inn, [](const Organisation& o) { return o.inn.trimmed(); });
    if (found == directory.all().end()) return std::nullopt;
    // An sv_id of 0 means that the organisation belongs to no level and sends only its own
    // documents.
    if (found->sv_id == 0) return Sender{{inn}, inn};

    // A budget level sends the documents of all its members under its own INN.
    Sender level{{}, found->innsv.isEmpty() ? inn : found->innsv};
    // The chosen organisation has this sv_id too, so the loop takes it in along with the others.
    for (const Organisation& member : directory.all()) {
        if (member.sv_id == found->sv_id) level.inns.insert(member.inn.trimmed());
    }
    return level;
}

}  // namespace

QString peredach(const Context& context, const std::vector<Organisation>& chosen, const QString& export_folder) {
    const std::optional<Sender> sender = sender_of(context, chosen);
    if (!sender) {
        refuse(context, u"Не выбрана организация!"_s, u"Возврат"_s);
        return {};
    }
    if (export_folder.trimmed().isEmpty()) {
        refuse(context, u"Установите путь для экспорта данных!"_s, {});
        return {};
    }
    if (!context.folder().has(u"vedom1")) {
        refuse(context, u"Нет файла с оперативными документами"_s, u"Выход"_s, Icon::none);
        return {};
    }
    // INNs are trimmed here as they were in sender_of(), since padding in either table would
    // otherwise keep rows from matching.
    const Table documents = context.folder().read(
        u"vedom1", {.where = [&](ConstRow row) { return sender->inns.contains(trimmed_text_of(row, col::inn)); }});
    // Taken from the rows in memory that are then written out, so it describes just what the file
    // carries.
    const Decimal control_sum = documents.sum(sumst) - documents.sum(sumst1);

    const QString file = transfer_file(export_folder, sender->inn, context.ReportMonth());
    try {
        const QTemporaryDir scratch = scratch_folder(context, "ledger");
        const QString table = resolve_path(scratch.path(), transferred_name);
        write_dbf(table, documents);
        ziparc archive(file, ziparc::replace);
        archive.add_file({transferred_name, QFileInfo(table).lastModified(), ZipEntry::archived}, table);
        // Closed inside the try block, so that an error in finishing the archive is reported as a
        // failure before the user is told that the file is ready.
        archive.zipclose();
    } catch (const Error& error) {
        throw Error("Создание базы данных прервано: " + error.message(), u"Возврат"_s);
    }
    context.dialogs().inform({"Файл " + file.toUpper() + " готов для передачи",
                              "Контрольная сумма " + control_sum.to_grouped_string(), Icon::information});
    return file;
}

bool priem(const Context& context, const QString& search_folder, const QString& inn, int month) {
    if (search_folder.trimmed().isEmpty()) {
        refuse(context, u"Не указан путь для поиска"_s, u"Прервать"_s);
        return false;
    }
    const QString file = transfer_file(search_folder, inn, month);
    if (!file_exists(file)) {
        refuse(context, u"Нет файла архива"_s, u"Возврат"_s);
        return false;
    }
    const QTemporaryDir scratch = scratch_folder(context, "ledger");
    unzip(file, scratch.path(), {.includepath = false, .limits = ZipLimits::from_outside()});
    const QString received = resolve_path(scratch.path(), transferred_name);
    if (!file_exists(received)) {
        refuse(context, u"Импорт данных не состоялся."_s, u"Возврат"_s);
        return false;
    }
    // Read before the transaction begins: a table that cannot be read throws while the directory
    // and the ledger are still untouched.
    Table documents = read_dbf(received);

    // The directory and the ledger change together, so that no station sees documents of organisations not yet added.
    context.folder().transact([&](Transaction& change) {
        Table directory = change.read(u"org");
        // A directory that already has organisations is left as it is; only an empty one is filled
        // from the documents.
        if (directory.empty()) {
            // By INN and then kind of support, each named as the last of its documents names it.
            Table added = directory.structure();
            // Summing no amounts leaves one row for each pair of INN and plat_mark, so ten
            // documents of one pair add one organisation.
            for (ConstRow pair :
                 documents.select({col::inn, col::plat_mark, korg}).sum_by({col::inn, col::plat_mark}, {})) {
                added.append({{col::inn, pair[col::inn]},
                              {col::plat_mark, pair[col::plat_mark]},
                              {org_name, pair[korg]},
                              {full_name, pair[korg]}});
            }
            // The result replaces the empty table read above, because the loop below needs the new
            // organisations and their ids.
            directory = change.append(u"org", added);
        }
        for (Row row : documents) {
            // Both columns must agree, since one INN may stand in the directory once for each
            // plat_mark.
            const auto owner = directory.find([&](ConstRow organisation) {
                return trimmed_text_of(organisation, col::inn) == trimmed_text_of(row, col::inn) &&
                       trimmed_text_of(organisation, col::plat_mark) == trimmed_text_of(row, col::plat_mark);
            });
            if (owner) row[col::org_id] = int((*owner)[col::id]);
        }
        // Written last, once the documents carry the ids of this directory; org_id values from the
        // sending installation mean nothing here.
        change.create(u"vedom1", documents);
    });
    context.dialogs().inform({u"Выполнен импорт данных из базы УФ."_s, u"ОК"_s});
    return true;
}

}  // namespace zelmina
