/*
 * Gathers, packs and hands on the files that go with an export. Printed workbooks are copied into
 * `Excel`, text files of the temporary folder are zipped into `copy`, and a file bound for the
 * mail client gets an XML cover. erase_text_files() and archive_text_files() share the same
 * `*.txt` files, so erasing between their making and the packing leaves nothing to pack.
 */
#include "exchange/export/side_files.h"

#include <QDir>
#include <QXmlStreamWriter>

#include "base/text.h"
#include "platform/shell.h"
#include "platform/zip_folder.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The patterns ignore case.
QFileInfoList files_in(const QString& folder, const QStringList& patterns) {
    // QDir takes an empty path for the current directory, so without this test an unset folder
    // would list, and through erase() delete, files of the working directory.
    return folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name);
}

void erase(const QFileInfoList& files) {
    for (const QFileInfo& file : files) {
        // The first file that cannot be removed stops the work; those before it in the list are
        // already gone.
        if (!QFile::remove(file.filePath())) throw Error("Не удалось удалить прежний файл " + file.filePath());
    }
}

QByteArray cover_document(const MailCover& cover) {
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("qtext");
    xml.writeTextElement("inn", cover.inn);
    xml.writeTextElement("name", cover.name);
    xml.writeTextElement("subject", QString());
    xml.writeTextElement("text", cover.text);
    // Closes the open `qtext` element too, so it has no end call of its own.
    xml.writeEndDocument();
    return document;
}

}  // namespace

std::optional<Message> copy_printed_reports(const Context& context, int month, const QString& folder) {
    const QString target = make_folder(resolve_path(folder, "Excel"));
    // Old workbooks go before the month is looked at, so an export of another month leaves none
    // from December behind.
    erase(files_in(target, {"*.xls", "*.xlsx"}));
    if (month != 12) return {};

    const QString prefix = context.report_date(month).toString(u"yyMMdd") + "_f_";
    QStringList copied;
    // A pattern must match the whole name, so `*.xls` does not find `.xlsx` files and no workbook
    // is listed twice.
    for (const char* pattern : {"*.xls", "*.xlsx"}) {
        for (const QFileInfo& workbook : files_in(context.reports_folder(), {prefix + pattern})) {
            copy_file(workbook.filePath(), resolve_path(target, workbook.fileName()));
            copied << workbook.fileName();
        }
    }
    if (copied.isEmpty()) return {};
    return Message{u"В папке %1 готовы файлы: %2"_s.arg(target, copied.join(u','))};
}

void erase_text_files(const Context& context) {
    erase(files_in(context.TmpDir(), {"*.txt"}));
}

std::optional<QString> archive_text_files(const Context& context, int month, const QString& owner) {
    const QFileInfoList texts = files_in(context.TmpDir(), {"*.txt"});
    if (texts.isEmpty()) return {};
    // The owner's code names the archives and picks out the older ones: a separator would put it into another folder.
    if (!is_bare_file_name(owner + u"1.zip"_s)) {
        throw Error(u"Код «%1» не годится в имена файлов: текстовые файлы не упакованы в архив"_s.arg(owner));
    }

    // Month 3 gives `copy/03`.
    const QString folder = make_folder(resolve_path(context.BasePath(), u"copy/%1"_s.arg(month, 2, 10, QChar(u'0'))));
    const auto numbered = [&](qsizetype number) { return resolve_path(folder, owner + u"%1.zip"_s.arg(number)); };
    // The count is only a first guess. With archives 1 and 3 present it gives 3, which is taken,
    // and the loop moves on to 4, so no older archive is written over.
    qsizetype number = files_in(folder, {owner + "*.zip"}).size() + 1;
    while (file_exists(numbered(number))) ++number;

    const auto is_text = [](const QString& name) { return name.endsWith(u".txt", Qt::CaseInsensitive); };
    return add_zip(context.dialogs(), context.TmpDir(), numbered(number), {.file_yes = is_text});
}

void hand_over_to_mail(const QString& program, const MailCover& cover, const QString& file) {
    // Both checks on the program come before the cover is written, so a wrong setting leaves no
    // stray cover.
    if (is_blank(program)) throw Error("На вкладке «Настройки» не выбрана почтовая программа.");
    if (!file_exists(program)) throw Error("Не найден файл " + program);

    const QFileInfo sent(file);
    // For `out/a.xml` the cover is `out/txt/a.xml.xml`. It has to be there before the client
    // starts on the folder.
    write_file(resolve_path(make_folder(resolve_path(sent.path(), "txt")), sent.fileName() + ".xml"),
               cover_document(cover));
    if (shellexe(program, {.parameters = {"received", sent.path() + u'/'}}) != ShellResult::started) {
        throw Error("Не удалось запустить программу " + program);
    }
}

}  // namespace zelmina
