/*
 * Puts together everything a package needs before the writer runs: the archive's name, the notes
 * and the tables. The archive's name without its ending serves as `code`, a prefix of gathered
 * workbooks. Gathering both fills the `XML` folder with copies and returns the notes by the paths
 * of their originals. Only the notes go on to the writer, while the appendices stay in the folder.
 */
#include "exchange/package/sending.h"

#include <QDir>

#include "base/text.h"
#include "exchange/package/layout.h"
#include "exchange/package/writer.h"
#include "output/explanatory_note.h"
#include "output/template_filler.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The templates of the printed appendices, and the names under which their workbooks are gathered.
std::vector<std::pair<QString, QString>> appendices(const Context& context, const QString& code, int month) {
    // The order of the enumerators matters here: the types below `financial_body` name their
    // workbooks by the package's code, the rest by the budget's.
    if (context.OrgType() < OrganisationType::financial_body) {
        return {{"f_pril1", code + "_pril1.xls"}, {"fpril4", code + "_pril4.xls"}, {"fpril8", code + "_pril8.xls"}};
    }
    const QString budget = context.KodB(), act = "akt_" + budget;
    return {{"f_pril3", budget + "_pril3.xls"},
            {"f_pril12", budget + "_pril12.xls"},
            {"f_242", budget + "_242.xls"},
            {"f_mbt", budget + "_mbt.xls"},
            {act, CExportTableToExcel::output_name(act, context.report_date(month))}};
}

// Returns the explanatory notes among the workbooks that it has gathered.
std::map<QString, QString> exp_xls(const Context& context, const Shipment& shipment, const QString& code) {
    const QDir gathered(make_folder(resolve_path(context.TmpDir(), "XML")));
    // Emptied first, so that a workbook of an earlier shipment does not stay beside this one's.
    for (const QFileInfo& older : gathered.entryInfoList({"*.xls"}, QDir::Files)) QFile::remove(older.filePath());

    for (const auto& [templ_name, name] : appendices(context, code, shipment.month)) {
        // A budget code with a separator would gather the workbook into another folder.
        if (!is_bare_file_name(name)) continue;
        const QString printed =
            resolve_path(context.reports_folder(),
                         CExportTableToExcel::output_name(templ_name, context.report_date(shipment.month)));
        // An appendix that has not been printed for the month is passed over and does not stop the
        // export.
        if (file_exists(printed)) copy_file(printed, gathered.filePath(name));
    }

    const QString own_inn = context.OrgType() < OrganisationType::financial_body ? context.inn() : context.KodB();
    std::map<QString, QString> notes;
    for (const QStringView templ_name : package_notes) {
        const QString note = explanatory_note_path(context, templ_name.toString(),
                                                   shipment.inn.isEmpty() ? own_inn : shipment.inn, shipment.month);
        if (!file_exists(note)) continue;
        copy_file(note, gathered.filePath(code + u'_' + package_note_entry(templ_name)));
        // The original's path is returned, not the copy's, since the writer takes the note's time
        // from that file.
        notes[templ_name.toString()] = note;
    }
    return notes;
}

}  // namespace

Sent exp_zip(const Context& context, const Shipment& shipment, const QString& folder) {
    if (context.inn().isEmpty()) {
        return Sent::refused({"В \"Сервисе\" на вкладке \"Реквизиты\" не установлен ИНН", "Возврат"});
    }
    const QString name = sent_package_name(context, shipment.inn);
    // The name has to end in ".zip": "123.zip" gives the code "123", and a bare ".zip" gives an
    // empty one, refused below.
    const QString code = name.chopped(u".zip"_s.size());
    if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\')) {
        throw Error(u"«%1» не может быть именем архива. Проверьте ИНН и код бюджета."_s.arg(name));
    }

    const QString path = resolve_path(folder, name);
    write_package(path, {shipment.tables, shipment.status, exp_xls(context, shipment, code), shipment.time});
    return {.done = true,
            .files = {path},
            .messages = {{u"Файл %1 готов для передачи"_s.arg(path), "Экспорт выполнен успешно", Icon::information}}};
}

}  // namespace zelmina
