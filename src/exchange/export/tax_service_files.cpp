/*
 * Turns the rows of `fil_fns` that serve the chosen forms into the tax service's XML files. An
 * organisation's requisites and the user's settings make a common header; each row then adds its
 * form, funding and file name and passes the result to the exporter for its form number. The names
 * written so far are remembered throughout the run, because two forms can arrive at the same one.
 * The overload for a shipment first lays its tables out as DBF files in a temporary folder and
 * then takes the same path.
 */
#include "exchange/export/tax_service_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <variant>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/xml/tax_exporter.h"
#include "platform/shell.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Columns of `fil_fns`: `imf1` decides whether a row serves a chosen form, `imf2` names the table
// and steers the form's special cases, and `plat_mark` leads to the funding code.
constexpr TextColumn aliases{u"imf1"}, table_name{u"imf2"}, kinds{u"plat_mark"};
// `shablonuf` gives the schema and the start of the file name, `shablon` the description file and
// the last three digits of the form's code.
constexpr TextColumn schema{u"shablonuf"}, description{u"shablon"};

Message refusal(const QString& text, const QString& title = u"Возврат"_s) {
    return {text, title};
}

// What the budget's name is called in the balance of 0503130.
QString budget_name(const Context& context) {
    static const std::array<const char*, 6> institutions{"бюджет субъекта",
                                                         "бюджет городского округа",
                                                         "бюджет муниципального района",
                                                         "бюджет сельского поселения",
                                                         "бюджет городского поселения",
                                                         "федеральный бюджет"};
    static const std::array<const char*, 4> bodies{"бюджет городского округа", "бюджет муниципального района",
                                                   "бюджет сельского поселения", "бюджет городского поселения"};
    const int kind = context.settings.qmembase.vidbud_bas;
    const OrganisationType type = context.OrgType();
    // Compares positions in the enumeration, so the order in which OrganisationType declares its
    // values matters here.
    const bool institution = type >= OrganisationType::recipient && type <= OrganisationType::chief_administrator;
    if (institution && kind >= 1 && kind <= 6) return institutions[kind - 1];
    // The two lists are numbered differently: kind 1 is "бюджет субъекта" for an institution but
    // "бюджет городского округа" for a financial body. A kind outside its list gives a single
    // blank.
    if (type == OrganisationType::financial_body && kind >= 1 && kind <= 4) return bodies[kind - 1];
    return u" "_s;
}

// A code of ten characters, or of as many as `width` gives, filled with zeros on the right.
QString filled_right(const QString& code, int width) {
    const QString trimmed = code.trimmed();
    // Longer codes are cut as well: with a width of 10, twelve characters lose the last two and
    // nine gain a zero. A blank code stays empty and does not become a row of zeros.
    return trimmed.isEmpty() ? trimmed : trimmed.leftJustified(width, u'0', true);
}

// The date of the executable of the year, as the tax service counts program versions: 19.3 for March 2019.
QString program_version(const Context& context) {
    QFileInfo program(program_path(context.WorkDir(), u"zelm%1.exe"_s.arg(two_digits(context.year()))));
    // Without a program file for the year, the date of the running executable is used.
    if (!program.exists()) program = QFileInfo(QCoreApplication::applicationFilePath());
    const QDate date = program.lastModified().date();
    return QString("%1.%2").arg(date.year() - 2000).arg(date.month());
}

// The kinds of support of 0503779 by the letters of the table's row, as the tax service numbers them.
QString funding_of_cash(const QString& marks) {
    static constexpr std::array<std::pair<QStringView, QStringView>, 6> codes{
        {{u"ВР", u"3"}, {u"ГМЗ", u"4"}, {u"ПДД", u"2"}, {u"ОМС", u"7"}, {u"БИ", u"6"}, {u"СИЦ", u"5"}}};
    // The first pair found wins, so the order of the table counts: marks holding both "ГМЗ" and
    // "ПДД" give 4, not 2. Marks with none of the letters give 1.
    for (const auto& [letters, code] : codes)
        if (marks.contains(letters)) return code.toString();
    return u"1"_s;
}

// Where the prefix ends: at the first "_" from the fourth character on.
QString file_prefix(const QString& stem) {
    // "AB_CDEF_1" gives "AB_CDEF". The search skips the "_" at the third character; when no later
    // one follows, as in "AB_CDEF", only "AB" is left.
    const qsizetype end = stem.indexOf(u'_', 3);
    return end < 0 ? stem.left(2) : stem.left(end);
}

// What the files of one run have in common about the organisation. `sign` is kept apart from
// `head` because the signer's sign is set for each form.
struct TaxPayer {
    QString kpp, sign;
    FnsHeader header;
    FnsSigner head;
};

// Gives the complete requisites or the first reason for refusing them. The stored INN is trimmed
// before the comparison but `inn` is not, so callers pass it trimmed.
std::variant<TaxPayer, Message> organisation_of(const Context& context, const QString& inn) {
    const Table found = read_if_present(context.folder(), u"org_rek",
                                        {.where = [&](ConstRow row) { return row[col::inn].trimmed() == inn; }});
    const std::optional<ConstRow> row = found.empty() ? std::nullopt : std::optional(found.front());
    // A missing row or column reads as an empty text. An INN that is not in `org_rek` therefore
    // ends in the refusal about the KPP just below.
    const auto text = [&](const char16_t* column) {
        return row && row->has(ColumnName(column)) ? (*row)[TextColumn(column)].trimmed() : QString();
    };
    const QString for_inn = "В классификаторе реквизитов организаций для ИНН " + inn;
    TaxPayer found_one{.kpp = text(u"kpp")};
    if (found_one.kpp.isEmpty()) return refusal(for_inn + " не заполнен КПП ");
    // Whoever signs, the head's names are given; the tax service knows the head as "1".
    if (text(u"priznak").isEmpty()) return refusal(for_inn + " не заполнен признак подписи ");
    found_one.sign = u"1"_s;
    found_one.head = {.surname = text(u"famil1"),
                      .patronymic = text(u"zelmec1"),
                      .first_name = text(u"name1"),
                      .email = text(u"mail1"),
                      .phone = text(u"tel1")};
    const QString requisites = "В классификаторе \"Реквизиты организаций\" ";
    if (found_one.head.surname.isEmpty()) return refusal(requisites + "не заполнена Фамилия руководителя");
    if (found_one.head.first_name.isEmpty()) return refusal(requisites + "не заполнено Имя руководителя");
    if (found_one.head.patronymic.isEmpty()) return refusal(requisites + "не заполнено Отчество руководителя");

    const auto& founder = context.settings.qmembux;
    FnsHeader& header = found_one.header;
    header.founder_okpo = founder.okpo_bux.trimmed();
    header.okpo = text(u"okpo");
    header.oktmo = text(u"okato");
    header.chapter = text(u"kod_ppp");
    // A blank founder's INN goes on exactly as stored, whereas filled_right() would make it empty.
    header.founder_inn = founder.inn_bux.trimmed().isEmpty() ? founder.inn_bux : filled_right(founder.inn_bux, 10);
    header.inn = filled_right(inn, 10);
    header.founder_kpp = founder.kpp_bux.trimmed();
    header.founder_full_name = founder.name2_bux.trimmed();
    // The KPP enters the header without padding; only the file name brings it to nine characters.
    header.kpp = found_one.kpp;
    header.founder_name = founder.name1_bux.trimmed();
    header.full_name = text(u"full_name");
    return found_one;
}

// The rows of `fil_fns` that serve the chosen forms, once each, in the order of their four columns.
Table files_of(const Table& described, const QStringList& forms) {
    Table chosen = described.filter([&](ConstRow row) {
        // With "779" cut from `imf1`, a chosen form "k_779" contains it and the row stays.
        const QString number = slice(row[aliases], 2, 3);
        return std::ranges::any_of(forms,
                                   [&](const QString& form) { return form.contains(number, Qt::CaseInsensitive); });
    });
    // `imf1` is not part of the key, so rows that differ only there become one. The sorting also
    // settles which form comes first when two want the same file name.
    const Columns key{table_name, kinds, schema, description};
    return chosen.distinct(key).sorted_by(key);
}

}  // namespace

QString tax_file_owner_and_period(const Context& context, const QString& inn, const QString& kpp, int month) {
    // December passes into the next year: month 12 of 2026 gives 20270101, month 3 gives 20260401.
    // The report date in the header is worked out by the same rule, and the two must agree.
    const int next_year = context.year() + (month == 12 ? 1 : 0);
    // The INN is filled on the right and the KPP on the left, and both are cut when too long. The
    // closing "_" lets the caller append the file number directly.
    return u'_' + filled_right(inn, 10) + kpp.trimmed().rightJustified(9, u'0', true) + u'_' +
           QString::number(next_year) + two_digits(month % 12 + 1) + u"01_"_s;
}

std::optional<Message> tax_service_refusal(const Context& context, const QString& inn) {
    if (!context.folder().has(u"fil_fns"))
        return refusal("Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание.");
    const auto found = organisation_of(context, inn.trimmed());
    if (const Message* refused = std::get_if<Message>(&found)) return *refused;
    return std::nullopt;
}

Sent write_tax_service_files(const Context& context, const TaxFileSettings& settings, const TaxServiceExport& request) {
    // Comes before any file is touched. The std::get below relies on it too: had the requisites
    // been refused, the variant would hold a Message and std::get would throw.
    if (const auto refused = tax_service_refusal(context, request.inn)) return Sent::refused(*refused);
    const QString inn = request.inn.trimmed();
    const TaxPayer organisation = std::get<TaxPayer>(organisation_of(context, inn));

    const int month = context.ReportMonth();
    const int next_month = month % 12 + 1, next_year = context.year() + (month == 12 ? 1 : 0);
    FnsHeader common = organisation.header;
    common.program_version = program_version(context);
    common.correction = settings.correction.trimmed();
    common.period = settings.period.trimmed();
    common.year = QString::number(context.year());
    // Day 5, month 2 and year 2027 give "05.02.2027".
    common.document_date =
        QString("%1.%2.%3").arg(two_digits(settings.day), two_digits(settings.month)).arg(settings.year);
    common.report_date = QString("01.%1.%2").arg(two_digits(next_month)).arg(next_year);
    common.budget_name = budget_name(context);
    const QString owner_and_period = tax_file_owner_and_period(context, inn, organisation.kpp, month);
    const QString template_path = resolve_path(context.BasePath(), u"XMLTMPLT_FNS.xml"_s);
    const SupportKinds kinds_of_support(context.folder());

    Sent sent;
    QStringList ready;
    std::map<QString, QString> written_for;  // the form of each file name written in this run
    for (ConstRow row : files_of(context.folder().read(u"fil_fns"), request.forms)) {
        const QString name = row[table_name].trimmed();
        const QString number = slice(name, 2, 3);
        // Each row starts from a fresh copy, so the funding or table suffix of one row cannot pass
        // to the next, which may have no marks and set neither.
        FnsHeader header = common;
        const auto names = [&](QStringView form) { return name.contains(form); };
        // The numbers are looked for anywhere in the table's name, and the first match decides;
        // 5.04 is for the forms not named here.
        header.form_version = names(u"730") || names(u"721") || names(u"737") ? u"5.05"_s
                              : names(u"130")                                 ? u"5.03"_s
                                                                              : u"5.04"_s;
        const bool debts = names(u"769");
        QString file_part;
        if (const QString marks = row[kinds].trimmed(); !marks.isEmpty()) {
            if (names(u"779")) {
                header.funding = funding_of_cash(marks);
            } else {
                header.funding = kinds_of_support.vbd(marks).trimmed();
            }
            // With funding 4, a table other than 769 adds ".4" to the file name. A table of 769
            // with debt character 1 adds ".4.1", which keeps its kinds of debt in separate files.
            file_part = u'.' + header.funding + (debts ? u'.' + slice(name, 7, 1) : QString());
            // For 769 the suffix joins the debt character and the last character of the name, such
            // as "12"; for the others it is the last character alone.
            header.table_suffix = debts ? slice(name, 7, 1) + name.right(1) : name.right(1);
        }
        header.debt_kind = debts ? slice(name, 7, 1) : u" "_s;
        header.schema = row[schema].trimmed() + ".xsd";
        // A description that ends in 779 gives "0503779". This code also tells the forms apart
        // when file names clash.
        header.knd = "0503" + row[description].trimmed().right(3);
        // Schema "AB_CDEF_1", funding 4 and recipients R1 and R2 give "AB_CDEF.4_R1_R2", followed
        // by the owner and period. The file number stays off so that another can be tried on the
        // same stem.
        const QString unnumbered = QStringList{QString(file_prefix(row[schema].trimmed()) + file_part),
                                               settings.recipient.trimmed(), settings.final_recipient.trimmed()}
                                       .join(u'_') +
                                   owner_and_period;
        header.file_name = unnumbered + settings.file_number.trimmed();
        // The name tells apart only the kind of support, so the files of two forms of one kind would replace each
        // other: the first one written keeps its name, and the other form is sent in a run of its own or, when the
        // caller cannot choose the forms, under the next file number that no other form's file of the run has.
        const auto taken_by_another = [&](const QString& file_name) {
            const auto earlier = written_for.find(file_name);
            // A name held by the same form is no clash, so its further rows may use it again.
            return earlier != written_for.end() && earlier->second != header.knd;
        };
        bool is_number = false;
        const QString typed = settings.file_number.trimmed();
        int file_number = typed.toInt(&is_number);
        // A typed number that is not a whole number cannot be counted up, so such a clash ends in
        // the message below even when the caller asked for the next number.
        if (request.clash == TaxServiceExport::Clash::next_number && is_number) {
            // As wide as typed: 0009 is followed by 0010.
            while (taken_by_another(header.file_name)) {
                // Each row counts from the typed number again. If form A holds 1, form B takes 2,
                // and a later row of B with the same stem passes 1 and settles on its own 2.
                header.file_name = unnumbered + QString::number(++file_number).rightJustified(typed.size(), u'0');
            }
        }
        if (taken_by_another(header.file_name)) {
            sent.messages.push_back({"Файл " + header.file_name + " уже записан для ф." +
                                         written_for.at(header.file_name) + ". Ф." + header.knd +
                                         " выгрузите отдельно.",
                                     "Ошибка"});
            // Only this row is skipped; the rows after it are still tried.
            continue;
        }
        FnsSigner head = organisation.head;
        // The signer's sign is 3 for form 130 and stays "1" for the others, hence the copy of the
        // head for each row.
        head.sign = names(u"130") ? u"3"_s : organisation.sign;

        const ConditFNS conditions{.description = resolve_path(context.BasePath(), row[description].trimmed() + ".xml"),
                                   .report_folder = request.folder,
                                   .data_folder = request.data_folder,
                                   .header = header,
                                   .signers = {head}};
        // The try block lies inside the loop, so an Error spoils one file and becomes a message
        // while the remaining rows go on.
        try {
            const Written written = createExporter(number.toInt())->FormReport(template_path, conditions);
            // A writer that wrote nothing adds no message and does not claim the file name, which
            // stays free for another form.
            if (!written.wrote()) continue;
            // Recorded only after the writing, so a form that failed does not hold the name
            // either.
            written_for.try_emplace(header.file_name, header.knd);
            // Rows of one form that differ only in what the file's name leaves out write the same file again.
            const QString file = QFileInfo(*written.path).fileName();
            if (ready.contains(file)) continue;
            ready << file;
            sent.files << *written.path;
        } catch (const Error& failed) {
            sent.messages.push_back({failed.message(), "Ошибка"});
        }
    }
    // The errors gathered so far stay in front of this message, and `done` is not set.
    if (ready.isEmpty()) {
        sent.messages.push_back({"Для передачи в ФНС нет данных.", "Прерывание."});
        return sent;
    }
    sent.done = true;
    QString list = "В папке " + request.folder + " готовы отчеты: \n";
    for (const QString& file : ready) list += file + u'\n';
    // The summary is added last, after the messages about single files.
    sent.messages.push_back({list, u""_s});
    return sent;
}

Sent write_tax_service_files(const Context& context, const TaxFileSettings& settings, const Shipment& shipment,
                             const QStringList& forms, const QString& folder, TaxServiceExport::Clash clash) {
    // The folder and its tables are deleted when `data` goes out of scope. It must therefore
    // outlive the call below, whose exporters are given this path.
    QTemporaryDir data(resolve_path(context.TmpDir(), u"fns-XXXXXX"_s));
    if (!data.isValid()) throw Error("Не удалось создать папку в " + context.TmpDir());
    std::vector<Message> not_written;
    for (const auto& [name, table] : shipment.format_tables) {
        // The table is named by `fil_fns`: a name that leads out of the folder is no table of it, and would write
        // over a file elsewhere.
        if (!is_bare_file_name(name + ".dbf")) {
            // Kept aside for now, because the Sent that will carry these messages is made only by
            // the call below.
            not_written.push_back({"Таблица «" + name + "» из fil_fns не записана: это не имя файла", "Ошибка"});
            continue;
        }
        write_dbf(resolve_path(data.path(), name + ".dbf"), table);
    }
    // The requisites are checked in here, after the tables are laid out. A refusal costs only the
    // temporary folder, and nothing has been written to `folder` by then.
    Sent sent = write_tax_service_files(
        context, settings,
        {.folder = folder, .inn = shipment.sender(), .forms = forms, .data_folder = data.path(), .clash = clash});
    // Put in front, so that the summary of finished files remains the last message.
    sent.messages.insert(sent.messages.begin(), not_written.begin(), not_written.end());
    return sent;
}

}  // namespace zelmina
