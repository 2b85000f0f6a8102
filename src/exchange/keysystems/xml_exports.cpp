/*
 * Two exports that put tables into a temporary folder as DBF files and have a writer make one XML
 * file from them, guided by a description file under BasePath. 0503387 takes its rows from the
 * year folder, while 0503125 takes the tables already in the shipment. Both do the folder, the DBF
 * files and the writing inside list, which adds the file's name to run.files and turns an Error
 * into a dialog. What runs before list, such as the reading of the scheme and the choice of the
 * class, throws to the caller instead.
 */
#include "exchange/keysystems/xml_exports.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/lookups.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/keysystems/sender_codes.h"
#include "exchange/xml/bars.h"
#include "exchange/xml/fintech.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const ColumnName ctr(u"ctr"), c4(u"c4"), f4(u"f4"), c5(u"c5"), f5(u"f5");

// A data folder of this writing alone, in the station's temporary folder, gone with it.
QTemporaryDir data_folder(const Context& context) {
    // Qt replaces the Xs with random letters, so two writings do not meet in one folder. The
    // caller must keep the returned object until the writer is done, since its destruction deletes
    // the DBF files.
    QTemporaryDir folder(make_folder(context.TmpDir()) + "/xml-XXXXXX");
    if (!folder.isValid()) throw Error("Не удалось создать папку данных в " + context.TmpDir());
    return folder;
}

// Runs a writer: the file that it wrote is listed; its failure is told, titled as its own, and the run goes on.
void list(KeysystemsRun& run, const std::function<Written()>& write) {
    // Only Error is caught; any other exception leaves the run. A writer that returns without a
    // path adds nothing to the list and shows no message.
    try {
        const Written written = write();
        if (written.path) run.files << QFileInfo(*written.path).fileName();
    } catch (const Error& error) {
        run.context.dialogs().inform({error.message(), "Ошибка"});
    }
}

// form_code chooses the description file as well as the end of the file name: "425" reads
// fcnd_425.xml and gives "03_425" for March.
struct FintechSource {
    QString form_code, class_code, class_name;
};

// Chooses in two steps: first by our own level and kind of organisation, then, for a subordinate
// INN, the form code and class code are set again. class_name stays as the first step chose it.
FintechSource fintech_source(const Context& context, const QString& inn) {
    const BudgetLevel level = context.budget_level();
    const bool budgets = context.OrgType() == OrganisationType::budgets;
    FintechSource own{"125", "10", "Городские и сельские поселения"};
    // This test must come before the next one, which takes every other INN of a budgets
    // organisation and would give 125 with class 15 here too.
    if (budgets && inn.trimmed() == context.KodB()) {
        own = {"425", "5", "Муниципальные образования"};
    } else if (budgets || level == BudgetLevel::municipal_district) {
        own = {"125", "15", "Собственный бюджет"};
    } else if (level == BudgetLevel::city_district) {
        own = {"425", "4", "Городские округа"};
    } else if (level == BudgetLevel::region && context.OrgType() < OrganisationType::financial_body) {
        // The comparison relies on the order of the OrganisationType values. A region's financial
        // body fails it and keeps the starting class 10.
        own = {"125", "2", "Бюджет субъекта"};
    }
    if (!is_subordinate(context, inn)) return own;

    own.form_code = "125";
    if (budgets) {
        const Organisations directory(context.folder());
        const Organisation* budget = directory.find(inn.trimmed(), SupportKinds(context.folder()).b_plat_mark());
        // An INN that the directory does not have gets 15, like a budget whose innsv is anything
        // but "4".
        own.class_code = budget && budget->innsv.trimmed() == u"4" ? "10" : "15";
        return own;
    }
    const bool financial_body = context.OrgType() == OrganisationType::financial_body;
    switch (level) {
        case BudgetLevel::region:
            // For a financial body the class code of the first step stands here and in the default
            // case; the three levels between set theirs for every kind of organisation.
            if (!financial_body) own.class_code = "2";
            break;
        case BudgetLevel::city_district: own.class_code = "4"; break;
        case BudgetLevel::municipal_district: own.class_code = "15"; break;
        case BudgetLevel::rural_settlement: own.class_code = "10"; break;
        default:
            if (!financial_body) own.class_code = "1";
            break;
    }
    return own;
}

}  // namespace

void write_bars_387(KeysystemsRun& run) {
    const Context& context = run.context;
    const YearFolder& year = context.folder();
    const Organisations directory(year);
    const Organisation* organisation =
        directory.find(run.shipment.sender().trimmed(), SupportKinds(year).b_plat_mark());
    const int month = run.shipment.month;
    QSet<int> kept_out;
    for (ConstRow line : read_if_present(year, u"templ487")) {
        // A scheme without the column voc_prin1 keeps no line out. One marked row is enough to
        // keep its line number out, even if another row repeats the number unmarked.
        if (line.has(FlagColumn(u"voc_prin1")) && line[FlagColumn(u"voc_prin1")]) kept_out.insert(line[col::str_num]);
    }
    QSet<int> lines;
    for (ConstRow line : read_if_present(year, u"templ487")) lines.insert(line[col::str_num]);
    // With no organisation found, the rows are sought under org_id 0 and the caption goes out
    // empty.
    const int id = organisation ? organisation->id : 0;
    const Table rows = read_if_present(
        year, u"k_387m", {.where = [&](ConstRow row) {
            // One non-zero value among the four is enough. Null is tested first, so that only a
            // present value is read as Decimal; ctr is written but does not count as an amount.
            const bool has_amounts = std::ranges::any_of(std::array{c4, f4, c5, f5}, [&](const ColumnName& column) {
                return !row.value(column).is_null() && !row.value(column).as<Decimal>().is_zero();
            });
            const int line = row[col::str_num];
            return row[col::org_id] == id && row[col::month_n] == month && has_amounts && lines.contains(line) &&
                   !kept_out.contains(line);
        }});
    list(run, [&] {
        const QTemporaryDir data = data_folder(context);
        // Written even when no row was selected, so the writer then gets a table with columns and
        // no rows.
        write_dbf(file_in(data.path(), "qf387.dbf"), rows.select({ctr, c4, f4, c5, f5}));
        const BarsConditions conditions{.description = resolve_path(context.BasePath(), "cnd_b_387.xml"),
                                        .report_folder = run.folder,
                                        .data_folder = data.path(),
                                        .form_id = "0503387t",
                                        .caption_id = "Учреждение",
                                        .caption_value = organisation ? organisation->org_name.trimmed() : QString(),
                                        .report_name = u"%1_387"_s.arg(month, 2, 10, QChar(u'0'))};
        return write_bars(resolve_path(context.BasePath(), "XMLTMPLT_b.xml"), conditions);
    });
}

// The returned message covers only the missing recipient code. A failure while writing is shown by
// list, and the result is then empty, as after success.
std::optional<Message> write_fintech_125(KeysystemsRun& run) {
    const Context& context = run.context;
    const QString inn = run.shipment.sender();
    QString source_code = run.settings.form_fk_ist.trimmed();
    if (is_subordinate(context, inn)) {
        source_code = recipient_code(context, run.shipment);
        if (source_code.isEmpty()) return no_recipient_code(inn);
    }
    const FintechSource source = fintech_source(context, inn);
    const int month = run.shipment.month;
    const QString description = resolve_path(context.BasePath(), "fcnd_" + source.form_code + ".xml");

    list(run, [&] {
        const QTemporaryDir data = data_folder(context);
        // The description is read inside list, so an Error from reading it is shown in the same
        // way as one from the writer.
        for (const FintechForm& form : read_fintech_description(description).forms) {
            for (const QString& file : {form.table, form.signature_table}) {
                // Brings a name to the form by which the shipment's tables are looked up: "
                // QF125.DBF" becomes "qf125". A table that the shipment lacks is passed over, and
                // no DBF is made for it.
                const QString name = QString(file).trimmed().toLower().remove(".dbf");
                const auto table = run.shipment.tables.find(name);
                if (table != run.shipment.tables.end()) write_dbf(file_in(data.path(), name + ".dbf"), table->second);
            }
        }
        // The period is 5 only when the setting is exactly "5" after trimming; an empty or other
        // setting gives 3.
        const FintechConditions conditions{.description = description,
                                           .report_date = QDate(context.year(), month, 1),
                                           .period = run.settings.form_fk_prd.trimmed() == u"5" ? 5 : 3,
                                           .report_folder = run.folder,
                                           .data_folder = data.path(),
                                           .file_name = u"%1_"_s.arg(month, 2, 10, QChar(u'0')) + source.form_code,
                                           .class_code = source.class_code,
                                           .class_name = source.class_name,
                                           .source_code = source_code,
                                           .source_name = run.settings.form_fk_org.simplified()};
        return write_fintech_xml(resolve_path(context.BasePath(), "XmlTmpFt.xml"), conditions);
    });
    return {};
}

}  // namespace zelmina
