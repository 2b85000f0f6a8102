#include "exchange/keysystems/internal_format.h"

#include <QDir>
#include <QFile>

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/settlements.h"
#include "dictionaries/columns.h"
#include "exchange/keysystems/sender_codes.h"
#include "exchange/keysystems/text_files.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const TextColumn kodf(u"kodf"), kod(u"kod"), vbd(u"vbd"), fil(u"fil"), const_line(u"const"), pri(u"pri");
const TextColumn fil0(u"fil0"), f_chet(u"f_chet"), chet(u"chet"), priz(u"priz");
const TextColumn zna(u"zna"), kokr(u"kokr");
const Column<Decimal> str_num(u"str_num");
const IntColumn rasdel(u"rasdel");

// A Keysystems code of the template, with the form and the kind of support of its first row.
struct Code {
    QString kodf, kod, vbd;
};

std::vector<Code> codes_where(const Table& steps, const RowTest& test) {
    std::vector<Code> codes;
    for (ConstRow row : steps.filter(test).sorted_by({ColumnName(u"kodf")})) {
        const QString code = row[kodf].trimmed();
        if (codes.empty() || codes.back().kodf != code) codes.push_back({code, row[kod].trimmed(), row[vbd].trimmed()});
    }
    return codes;
}

// The template rows of a code in their order.
Table rows_of(const Table& steps, const QString& code, const RowTest& also = {}) {
    return steps.filter([&](ConstRow row) { return row[kodf].trimmed() == code && (!also || also(row)); })
        .sorted_by({str_num});
}

// The key of a header line: its text up to and including "=".
QString key_of(const QString& line) {
    return line.left(line.indexOf(u'=') + 1);
}

// Every template line that begins with the key of a header line becomes that line.
void put_header(Table& steps, const QStringList& header) {
    for (Row step : steps) {
        const QString text = step[const_line];
        if (is_blank(text)) continue;
        for (const QString& line : header) {
            if (text.startsWith(key_of(line))) {
                step[const_line] = line;
                break;
            }
        }
    }
}

// The organisation's name where the template says "КНАМ", and the marks of a block's end made empty.
void put_name_and_clear_marks(Table& steps, const QString& name_line) {
    for (Row step : steps) {
        const QString text = step[const_line];
        if (text.contains(u"КНАМ")) step[const_line] = name_line;
        if (text.trimmed() == u"&") step[const_line] = QString();
    }
}

// The rows of the template with the block of lines marked in `pri` repeated for each account: the rows before the
// block's first line, a copy of the block for each account with its key line naming the account, and the rows after
// the first end mark. The last row before those gets the end mark, which the header makes empty. A template without
// the key's line stays as it is.
Table repeated_for_accounts(const Table& steps, const QString& key, const QStringList& accounts,
                            const QString& end_mark = "&", const std::function<void(Row)>& in_copy = {}) {
    const auto first_key = steps.find([&](ConstRow row) { return row[const_line].contains(key); });
    if (!first_key) return steps;
    const QString mark = QString(key).remove(u'=');
    Table built = steps.structure();
    for (std::size_t at = 0; at < first_key->index(); ++at) built.append(steps[at]);
    for (const QString& account : accounts) {
        for (ConstRow row : steps) {
            if (!row[pri].contains(mark)) continue;
            Row copy = built.append(row);
            if (copy[const_line].startsWith(key)) copy[const_line] = key + account;
            if (in_copy) in_copy(copy);
        }
    }
    if (!built.empty()) built[built.size() - 1][const_line] = end_mark;
    const auto end = steps.find([&](ConstRow row) { return row[const_line].trimmed() == end_mark; });
    if (end) {
        for (std::size_t at = end->index() + 1; at < steps.size(); ++at) built.append(steps[at]);
    }
    return built;
}

// The first base table that the code's rows name in `fil`.
QString base_table_of(const Table& steps) {
    for (ConstRow row : steps) {
        const QString tables = row[fil].trimmed();
        if (!tables.isEmpty()) return tables.section(u',', 0, 0).trimmed();
    }
    return {};
}

// The accounts of the rows, each once, in ascending order.
QStringList accounts_listed(const Table& rows) {
    QStringList accounts;
    for (ConstRow row : rows) {
        const QString account = row[f_chet].trimmed();
        if (!account.isEmpty() && !accounts.contains(account)) accounts << account;
    }
    std::ranges::sort(accounts, [](const QString& a, const QString& b) { return compare_text(a, b) < 0; });
    return accounts;
}

// The accounts of the organisation's month in a settlement form's base table.
QStringList accounts_of(const Context& context, const QString& base_table, int org_id, int month) {
    if (base_table.isEmpty() || !context.folder().has(base_table)) return {};
    return accounts_listed(context.folder().read(
        base_table, {.where = [&](ConstRow row) { return row[col::org_id] == org_id && row[col::month_n] == month; }}));
}

// The accounts of 0503125's prepared rows: the shipment holds one organisation's month.
QStringList accounts_in(const ExportTables& tables) {
    const auto prepared = tables.find("f125");
    if (prepared == tables.end() || !prepared->second.has(f_chet)) return {};
    return accounts_listed(prepared->second);
}

QString last_day_text(int year, int month) {
    const QDate first(year, month, 1);
    return first.addDays(first.daysInMonth() - 1).toString("dd.MM.yyyy");
}

// What the recipient's system calls the type of an institution, by the directory's letter.
QString institution_type(const QString& letter, const QString& otherwise) {
    const QString type = letter.trimmed();
    if (type == u"А") return "Автономный";
    if (type == u"Б") return "Бюджетный";
    if (type == u"К") return "Казенный";
    return otherwise;
}

// The largest `tipu` of the INN's rows.
QString largest_tipu(const Organisations& directory, const QString& inn) {
    QString largest;
    for (const Organisation& row : directory.with_inn(inn)) {
        if (compare_text(row.tipu, largest) > 0) largest = row.tipu;
    }
    return largest;
}

// The code of the budget element of the files for the INN that the run exports: the own budget's, or for a
// subordinate INN that of its budget, where a financial body of another level keeps its own unless `for_other`.
QString element_code(const KeysystemsRun& run, const QString& inn, const QString& for_other = {}) {
    const Context& context = run.context;
    const BudgetLevel level = context.budget_level();
    QString own = "БС";
    if (context.OrgType() == OrganisationType::budgets && inn.trimmed() == context.KodB()) {
        own = "5";
    } else if (context.OrgType() == OrganisationType::budgets || level == BudgetLevel::municipal_district) {
        own = "15";
    } else if (level == BudgetLevel::city_district) {
        own = "4";
    } else if (level == BudgetLevel::region && context.OrgType() < OrganisationType::financial_body) {
        own = "2";
    } else if (level == BudgetLevel::urban_settlement) {
        own = "БГ";
    }
    if (!is_subordinate(context, inn)) return own;
    return subordinate_budget_code(context, inn, subordinate_codes(for_other.isEmpty() ? own : for_other));
}

// The recipient's code of the INN, or the refusal.
std::variant<QString, Message> recipient_of(const KeysystemsRun& run) {
    const QString inn = run.shipment.sender();
    if (!is_subordinate(run.context, inn)) return run.settings.form_fk_ist.trimmed();
    const QString code = recipient_code(run.context, run.shipment);
    if (code.isEmpty()) return no_recipient_code(inn);
    return code;
}

// "M", "Q", "P" or "Y" of the file name, and the version.
QString file_name(const KeysystemsRun& run, const QString& code) {
    return code + period_letter(run.settings.form_fk_prd) + run.settings.form_fk_vv.trimmed() + ".txt";
}

// An archive of the code's files that an earlier export made; the files replace it.
void remove_stale_archive(const KeysystemsRun& run, const QString& code) {
    const KeysystemsSettings& settings = run.settings;
    const QString source = settings.form_fk_ist.trimmed();
    const QString stem = source.size() == 5 ? source.mid(1, 4) : settings.form_fk_rkr.trimmed();
    const QString name = stem + "_" + QString(settings.form_fk_rdt).remove(u'.').trimmed() + "_" + code + "_" +
                         period_letter(settings.form_fk_prd) + "_" + settings.form_fk_vv.trimmed() + ".ZIP";
    // The name is made of the template's code and the shared settings: one that leads out of the folders is no
    // archive of this export, and nothing is deleted for it.
    if (!is_bare_file_name(name)) return;
    for (const QString& folder : {run.context.TmpDir(), run.folder}) {
        const QString path = resolve_path(folder, name);
        if (file_exists(path) && !QFile::remove(path)) throw Error("Не удалось удалить архив " + path);
    }
}

// The values of the run that the template's texts may name, for the organisation of a kind of support.
Names names_of(const KeysystemsRun& run, const Code& code, const QString& digit, const QString& tipsa) {
    const Context& context = run.context;
    const int month = run.shipment.month;
    const QDate first(context.year(), month, 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const SupportKinds kinds(context.folder());
    QString plat_mark;
    for (const SupportKind& kind : kinds.all()) {
        if (kind.vbd.trimmed() == digit) plat_mark = kind.plat_mark;
    }
    const Organisations directory(context.folder());
    const Organisation* organisation = directory.find(run.shipment.sender().trimmed(), plat_mark);
    return {{"my_inn", run.shipment.sender()},
            {"mm", month},
            {"memfod", QString::number(context.year())},
            {"ddd", last},
            {"ddff", last.toString("dd.MM.yyyy")},
            {"tipsa", tipsa},
            {"krn", context.KodB()},
            {"mmokat", context.okat()},
            {"vv", run.settings.form_fk_vv.trimmed()},
            {"p", period_letter(run.settings.form_fk_prd)},
            {"fff", code.kodf},
            {"dfff", QString(code.kodf).remove(u'.')},
            {"fff1", code.kod},
            {"vbd0", digit},
            {"vbd00", plat_mark},
            {"orgvg", organisation ? organisation->id : 0},
            {"kknam", organisation ? organisation->org_name : QString()},
            {"par164", keysystems::quarter_share(context, month)}};
}

const Organisation* organisation_of(const KeysystemsRun& run, const Organisations& directory, const QString& digit) {
    for (const SupportKind& kind : SupportKinds(run.context.folder()).all()) {
        if (kind.vbd.trimmed() == digit) return directory.find(run.shipment.sender().trimmed(), kind.plat_mark);
    }
    return nullptr;
}

// The organisation's name on one line and trimmed, its inner blanks as they were typed.
QString written_name(const KeysystemsRun& run) {
    QString name = run.settings.form_fk_org;
    return name.replace(u'\r', u' ').replace(u'\n', u' ').trimmed();
}

// Writes the file into the temporary folder and the run's folder, when its data rows selected any row; the
// forms of the tables `stamped` (without them, of those that the lines came from) are stamped as sent.
void keep(KeysystemsRun& run, const KeysystemsText& file, bool once,
          const std::optional<QStringList>& stamped = std::nullopt) {
    if (file.rows == 0) return;
    // The template's code names the file: a name that leads out of the folders writes nothing.
    if (!is_bare_file_name(file.name)) throw Error(QString("«%1» не годится в имена файлов").arg(file.name));
    write_file(resolve_path(run.context.TmpDir(), file.name), file.bytes);
    write_file(resolve_path(run.folder, file.name), file.bytes);
    if (!once || !run.files.contains(file.name)) run.files << file.name;
    for (const QString& table : stamped.value_or(file.source_tables)) {
        if (!run.tables.contains(table)) run.tables << table;
    }
}

QStringList aliases_of(const std::vector<ShippedForm>& forms, const std::function<bool(const ShippedForm&)>& test) {
    QStringList aliases;
    for (const ShippedForm& form : forms) {
        if (test(form) && !aliases.contains(form.ei_alias.trimmed())) aliases << form.ei_alias.trimmed();
    }
    return aliases;
}

KeysystemsText written(const Table& steps, const KeysystemsRun& run, const LineRules& rules, const Names& names,
                       const QString& code) {
    try {
        return write_template_rows(steps, run.shipment.tables, rules, names);
    } catch (const Error& error) {
        throw Error("Шаблон формы " + code + ": " + error.message());
    }
}

bool covers(ConstRow step, const std::vector<ShippedForm>& forms) {
    return std::ranges::any_of(forms, [&](const ShippedForm& form) {
        return !is_blank(form.param_str) && step[fil].contains(form.param_str.trimmed(), Qt::CaseInsensitive);
    });
}

// 0503125's rows for an account: its section by the scheme, or by the classifications for 304 04, and the mark of
// monetary settlements.
class SettlementSections {
public:
    explicit SettlementSections(const Context& context)
        : scheme_(context.folder().read(u"templ25")), monetary_(settlement_condition(context, scheme_, monetary_line)) {
        for (const QStringView table : {u"dohod", u"ist_fin"}) {
            QSet<QString>& codes = table == u"dohod" ? income_ : sources_;
            for (ConstRow row : read_if_present(context.folder(), table))
                codes.insert(slice(row[col::kod].trimmed(), 4, 17));
        }
    }

    Table rows_of(const Table& rows, const QString& account) const {
        const QString wanted = account.trimmed();
        if (wanted.isEmpty()) return rows.structure();
        Table own = rows.filter([&](ConstRow row) { return row[f_chet].contains(wanted); });
        if (!own.has(priz)) own.add_column(text_field(priz, 1));
        const auto line = scheme_.find([&](ConstRow row) { return row[chet].trimmed() == wanted; });
        for (Row row : own) {
            if (!wanted.contains(u"30404000")) {
                row[rasdel] = line ? (*line)[rasdel] : 0;
            } else {
                const QString code = slice(row[col::kod].trimmed(), 4, 17);
                row[rasdel] = income_.contains(code) ? 1 : sources_.contains(code) ? 3 : 2;
            }
            row[priz] = monetary_(row) ? "1" : "0";
        }
        return own;
    }

private:
    Table scheme_;
    RowTest monetary_;
    QSet<QString> income_, sources_;
};

}  // namespace

namespace keysystems {

Names names_of(const KeysystemsRun& run, const QString& kodf, const QString& kod, const QString& digit,
               const QString& tipsa) {
    return zelmina::names_of(run, Code{kodf, kod, digit}, digit, tipsa);
}

QString type_of_institution(const KeysystemsRun& run, const QString& otherwise) {
    return institution_type(largest_tipu(Organisations(run.context.folder()), run.shipment.sender()), otherwise);
}

void remove_stale_archive(const KeysystemsRun& run, const QString& code) {
    zelmina::remove_stale_archive(run, code);
}

void keep(KeysystemsRun& run, const KeysystemsText& file) {
    zelmina::keep(run, file, false);
}

Value quarter_share(const Context& context, int month) {
    const ColumnName column(u"proc_%1"_s.arg((month - 1) / 3 + 1));
    const Table scheme = read_if_present(context.folder(), u"templ64");
    if (!scheme.has(column) || !scheme.has(rasdel)) return {};
    const auto line = scheme.find(equals(rasdel, 2));
    return line ? line->value(column) : Value();
}

}  // namespace keysystems

Message no_recipient_code(const QString& inn) {
    return {"В классификаторе реквизитов организаций не заполнен Код бюджетополучателя в Кейсистемс для ИНН " + inn,
            "Возврат"};
}

std::optional<Message> write_settlements(KeysystemsRun& run, SettlementFile which) {
    const Context& context = run.context;
    const auto recipient = recipient_of(run);
    if (const Message* refusal = std::get_if<Message>(&recipient)) return *refusal;
    const QString inn = run.shipment.sender();
    const bool institutions = which == SettlementFile::institutions_725;
    const QString letter = run.shipment.period == ControlPeriod::annual ? "G" : "M";
    const QString form = which == SettlementFile::own_125            ? "0503125"
                         : which == SettlementFile::consolidated_425 ? "425"
                                                                     : "0503725";
    QStringList header{"ВФ=6",
                       "КБП=" + std::get<QString>(recipient),
                       "ВБ=" + element_code(run, inn),
                       "КФ=" + form + letter,
                       QString("ПРД=") + (run.shipment.period == ControlPeriod::annual ? "1" : "4"),
                       "ДФ=" + last_day_text(context.year(), run.shipment.month),
                       "ДТ=" + run.settings.form_fk_rdt.trimmed()};
    const Organisations directory(context.folder());
    const QString tipsa = institution_type(largest_tipu(directory, inn), "Бюджетный");
    if (institutions) header << "REPORTS_ATR_TYPE_ORG=" + tipsa << "REPORTS_ATR_PRP=500";

    const Table steps = context.folder().read(u"textfk02");
    const auto chosen = [&](ConstRow row) {
        if (!covers(row, run.shipment.forms)) return false;
        if (institutions) return row[kod].contains(u"725");
        return row[kodf].contains(which == SettlementFile::own_125 ? u"125" : u"425");
    };
    const std::optional<SettlementSections> sections =
        institutions ? std::nullopt : std::optional<SettlementSections>(context);
    const QString account_key = institutions ? "REPORTS_ATR_ACC_725=" : "REPORTS_ATR_ACC_125=";
    for (const Code& code : codes_where(steps, chosen)) {
        const QString digit = institutions ? code.vbd : digit_of(Funding::budget);
        remove_stale_archive(run, code.kodf);
        Table rows = rows_of(steps, code.kodf);
        if (institutions && code.kodf.contains(u"325")) {
            const Organisation* organisation = organisation_of(run, directory, digit);
            rows = repeated_for_accounts(
                rows, account_key,
                organisation ? accounts_of(context, base_table_of(rows), organisation->id, run.shipment.month)
                             : QStringList());
        }
        if (!institutions) rows = repeated_for_accounts(rows, account_key, accounts_in(run.shipment.tables));
        put_header(rows, header);
        put_name_and_clear_marks(rows, written_name(run));

        LineRules rules{.empty_text = institutions ? "-" : "",
                        .longest_text = std::nullopt,
                        .context = &context,
                        .account_keys = {account_key}};
        // The account of the first key line holds until a later line names another; in 0503125's files a later
        // line may name it by the shorter key too.
        if (const auto line = rows.find([&](ConstRow row) { return row[const_line].contains(account_key); })) {
            rules.first_account = QString((*line)[const_line]).remove(account_key).trimmed();
        }
        if (!institutions) {
            rules.account_keys << "REPORTS_ATR_ACC=";
            rules.before_selection = [&](const Table& table, const QString& account) {
                return sections->rows_of(table, account);
            };
        }
        // The template's texts see the kind of support of its code; 0503125 is the budget activity's
        // organisation's whatever that kind is.
        Names names = names_of(run, code, code.vbd, tipsa);
        if (!institutions) {
            const Organisation* organisation = organisation_of(run, directory, digit);
            names.set("orgvg", organisation ? organisation->id : 0);
            names.set("kknam", organisation ? organisation->org_name : QString());
        }
        KeysystemsText file = written(rows, run, rules, names, code.kodf);
        file.name = file_name(run, code.kodf);
        keep(run, file, false, aliases_of(run.shipment.forms, [&](const ShippedForm& form) {
                 return form.param_str.contains(u"725") == institutions && form.param_str.contains(u"25");
             }));
    }
    return {};
}

namespace {

// A family of forms that one call writes, as the shipment names them.
struct Family {
    std::function<bool(const ShippedForm&)> selects;
    // What "КФ=" names the form by, from its form number and the period's letter.
    std::function<QString(const QString& number, const QString& letter, bool consolidating)> form_code;
    bool stamps = true;
    bool regional_appendix = false;  // numbered by the first 12 letters of its name
};

bool alias_has(const ShippedForm& form, QStringView part) {
    return form.param_str.contains(part, Qt::CaseInsensitive);
}

QString first_seven(const QString& number, const QString& letter, bool) {
    return number.left(7) + letter;
}

const std::vector<Family>& families() {
    static const std::vector<Family> all{
        {[](const ShippedForm& f) { return f.form_num.contains(u"87m", Qt::CaseInsensitive); },
         [](const QString&, const QString&, bool) { return QString("0503387M_ROKAN_2018"); }},
        {[](const ShippedForm& f) { return f.form_num.contains(u"pril9", Qt::CaseInsensitive); },
         [](const QString& number, const QString&, bool) { return number; }, false, true},
        {[](const ShippedForm& f) { return alias_has(f, u"74"); },
         [](const QString& number, const QString&, bool) { return number + "G"; }},
        {[](const ShippedForm& f) { return alias_has(f, u"320"); },
         [](const QString& number, const QString& letter, bool) { return slice(number, 3, 7) + letter; }},
        {[](const ShippedForm& f) { return alias_has(f, u"321"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"737"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"373"); },
         [](const QString& number, const QString&, bool) { return number.left(7) + "G"; }},
        {[](const ShippedForm& f) { return alias_has(f, u"90"); }, first_seven},
        {[](const ShippedForm& f) { return f.form_num.trimmed().endsWith(u"128b", Qt::CaseInsensitive); }, first_seven},
        {[](const ShippedForm& f) { return slice(f.form_num, 5, 4).compare(u"127b", Qt::CaseInsensitive) == 0; },
         first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"723"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"710"); },
         [](const QString& number, const QString& letter, bool consolidating) {
             return number.left(7) + letter + (consolidating ? "" : "_КБК");
         }},
        {[](const ShippedForm& f) { return alias_has(f, u"766"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"762"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"175"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"775"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"169") || alias_has(f, u"769"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"164"); }, first_seven},
        {[](const ShippedForm& f) { return alias_has(f, u"178"); },
         [](const QString& number, const QString& letter, bool) { return number + letter + "_СВ"; }},
    };
    return all;
}

// Which of the codes of its export table a form of several parts takes, by its alias.
std::function<bool(const QString&)> code_condition(const ShippedForm& form, bool consolidating, bool joined_775) {
    const QString alias = form.ei_alias;
    const auto at_end = [](const QString& code, int from_end) {
        return code.size() >= from_end && code[code.size() - from_end] == u'1';
    };
    if (alias.contains(u"769") && consolidating) return [=](const QString& c) { return at_end(c, 2); };
    if (alias.contains(u"775") && joined_775) return [=](const QString& c) { return at_end(c, 1); };
    if (alias.contains(u"775")) return [=](const QString& c) { return !at_end(c, 1); };
    if (alias.contains(u"769")) return [=](const QString& c) { return !at_end(c, 2); };
    if (alias.contains(u"710") && consolidating) return [=](const QString& c) { return at_end(c, 1); };
    if (alias.contains(u"710")) return [=](const QString& c) { return !at_end(c, 1); };
    return [](const QString&) { return true; };
}

// The letters of an institution's type in the recipient's system.
QString keysystems_institution_type(const QString& tipuk) {
    const QString letter = tipuk.trimmed();
    if (letter == u"С") return "Сводный";
    if (letter == u"И") return "Иные";
    return institution_type(letter, "Бюджетный");
}

// The share of 0503164's quarter, two wide: what its file's header carries.
QString percentage_of_quarter(const Context& context, int month) {
    const Value share = keysystems::quarter_share(context, month);
    return (share.is_null() ? QString() : share.to_string().trimmed()).rightJustified(2, u' ');
}

}  // namespace

std::optional<Message> write_multi_part_forms(KeysystemsRun& run) {
    const Context& context = run.context;
    const QString inn = run.shipment.sender();
    const bool consolidating = is_consolidating_finance_body(context, inn);
    const QString tprd = run.settings.form_fk_prd.trimmed();
    const QString letter = one_of(tprd, u"3", u"4", u"6") ? "M" : "G";
    const Table steps = read_if_present(context.folder(), u"textfk02");
    const Organisations directory(context.folder());
    const bool joined_775 = [&] {
        const Table scheme = read_if_present(context.folder(), u"templ775");
        return !scheme.empty() && scheme.has(FlagColumn(u"voc_exp")) && scheme.front()[FlagColumn(u"voc_exp")];
    }();

    bool told_untyped = false;
    for (const Family& family : families()) {
        std::vector<ShippedForm> scanned;
        for (const ShippedForm& form : run.shipment.forms) {
            if (family.selects(form)) scanned.push_back(form);
        }
        if (scanned.empty()) continue;
        if (steps.empty()) return Message{"Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание."};
        const auto recipient = recipient_of(run);
        if (const Message* refusal = std::get_if<Message>(&recipient)) return *refusal;

        for (const ShippedForm& form : scanned) {
            const QString number =
                family.regional_appendix ? form.form_name.left(12).trimmed() : form.form_num.trimmed();
            // The export table's name tells the header: an institution's tables begin with "f7".
            const QString alias = form.ei_alias.trimmed().toLower();
            const bool budget_layout = alias.contains(u"74") || alias.contains(u"373");
            const bool institution_layout = !budget_layout && alias.startsWith(u"f7");
            QStringList header{"ВФ=6", "КБП=" + std::get<QString>(recipient), "ВБ=" + element_code(run, inn, "БГ")};
            if (budget_layout) header << "КодБюджета=";
            header << "КФ=" + family.form_code(number, letter, consolidating)
                   << QString("ПРД=") + (tprd == u"5" ? "1" : "4") << "ДФ=01.01." + QString::number(context.year())
                   << "ДТ=" + run.settings.form_fk_rdt.trimmed();
            if (institution_layout) header << "REPORTS_ATR_TYPE_ORG=";
            const auto set_line = [&](const QString& line) {
                for (QString& each : header) {
                    if (key_of(each) == key_of(line)) each = line;
                }
            };

            const QString own_alias = form.ei_alias.trimmed();
            const auto condition = code_condition(form, consolidating, joined_775);
            const std::vector<Code> codes = codes_where(steps, [&](ConstRow row) {
                return !own_alias.isEmpty() && row[fil0].contains(own_alias, Qt::CaseInsensitive) &&
                       condition(row[kodf].trimmed());
            });
            for (const Code& code : codes) {
                if (code.kodf.contains(u"503373")) {
                    const QString kind = code.kodf.right(2);
                    const Table levels = read_if_present(context.folder(), u"org_sv");
                    const auto level = levels.has(zna)
                                           ? levels.find([&](ConstRow row) { return row[zna].trimmed() == kind; })
                                           : std::nullopt;
                    set_line("КодБюджета=" + (level && levels.has(kokr) ? (*level)[kokr].trimmed() : QString()));
                }
                const QString digit = code.vbd.isEmpty() ? digit_of(Funding::state_assignment) : code.vbd;
                const Organisation* organisation = organisation_of(run, directory, digit);
                const QString type = keysystems_institution_type(organisation ? organisation->tipuk : QString());
                if (code.kodf.contains(u"169")) {
                    set_line("КФ=0503169" + letter + "_Б" + (code.kodf.contains(u"д") ? "Д" : "К"));
                } else if (code.kodf.contains(u"769")) {
                    const bool plain = consolidating && code.kodf.contains(u"1");
                    set_line("КФ=0503769" + letter + (code.kodf.contains(u"д") ? "_D" : "_K") + (plain ? "" : "_КБК"));
                }
                if (slice(code.kod, 5, 1) == u"7") set_line("REPORTS_ATR_TYPE_ORG=" + type);

                remove_stale_archive(run, code.kodf);
                Table rows = rows_of(steps, code.kodf, [&](ConstRow row) {
                    return !code.kodf.contains(u"87") || row[kod].trimmed() == code.kod;
                });
                put_header(rows, header);
                for (Row row : rows) {
                    const QString text = row[const_line];
                    if (code.kodf.contains(u"164") && text.contains(u"REPORTS_ATR_PERCENT")) {
                        row[const_line] = text.trimmed() + percentage_of_quarter(context, run.shipment.month);
                    }
                    if ((code.kodf.contains(u"128b") || code.kodf.contains(u"127b")) &&
                        text.contains(u"REPORTS_ATR_TYPE_ORG_2017")) {
                        const Organisation* budget =
                            directory.find(inn.trimmed(), SupportKinds(context.folder()).b_plat_mark());
                        const QString letter_of_type = budget ? budget->tipuk.trimmed() : QString();
                        // The file goes without the type that the recipient asks for. The user is told by a message
                        // to be closed, since a passing line would be gone behind the list of the files; once, since
                        // every part of these forms would tell the same of the same INN.
                        if (!one_of(letter_of_type, u"Г", u"Р") && !told_untyped) {
                            told_untyped = true;
                            context.dialogs().inform(
                                {"В классификаторе организаций не установлен тип учреждения Кейсистемс",
                                 {},
                                 Icon::warning});
                        }
                        row[const_line] =
                            text.trimmed() + (letter_of_type == u"Г" ? "ГРБС, ГАД, ГАИФ (отчет о бюджетных назначениях)"
                                              : letter_of_type == u"Р" ? "РБС (отчет о бюджетных назначениях)"
                                                                       : "");
                    }
                }
                put_name_and_clear_marks(rows, written_name(run));
                const bool empty_stays = alias.contains(u"37") || alias.contains(u"178");
                const LineRules rules{.empty_text = empty_stays ? "" : "-",
                                      .longest_text = std::nullopt,
                                      .context = &context,
                                      .own_text = [](const Value& value, const QString& column,
                                                     const QString& table) -> std::optional<QString> {
                                          // A single leading blank of a line's name in 0503175 tells its level.
                                          if (column.compare(u"kod_name", Qt::CaseInsensitive) != 0 ||
                                              !table.contains(u"175") || value.kind() != Value::Kind::text) {
                                              return std::nullopt;
                                          }
                                          const QString text = value.as<QString>();
                                          if (text.trimmed().isEmpty()) return std::nullopt;
                                          return text.startsWith(u' ') ? u' ' + text.trimmed() : text.trimmed();
                                      }};
                // These forms report for the year: their texts' date is its first day.
                Names names = names_of(run, code, digit, type);
                names.set("ddff", "01.01." + QString::number(context.year()));
                KeysystemsText file = written(rows, run, rules, names, code.kodf);
                file.name = file_name(run, code.kodf);
                keep(run, file, true, family.stamps ? QStringList{own_alias} : QStringList());
            }
        }
    }
    return {};
}

std::optional<Message> write_settlements_second_layout(KeysystemsRun& run) {
    const Context& context = run.context;
    const Table steps = read_if_present(context.folder(), u"textfk02");
    if (steps.empty()) return Message{"Нет шаблона для экспорта.\nОбновите схемы отчетов.", "Прерывание."};
    const auto recipient = recipient_of(run);
    if (const Message* refusal = std::get_if<Message>(&recipient)) return *refusal;
    const QString inn = run.shipment.sender();
    const BudgetLevel level = context.budget_level();
    QString element = "10";
    if (context.OrgType() == OrganisationType::budgets || level == BudgetLevel::municipal_district) {
        element = "5";
    } else if (level == BudgetLevel::city_district) {
        element = "4";
    } else if (level == BudgetLevel::region && context.OrgType() < OrganisationType::financial_body) {
        element = "2";
    }
    if (is_subordinate(context, inn)) element = subordinate_budget_code(context, inn, subordinate_codes(element));
    const QStringList header{"ВФ=0",
                             "КБП=" + std::get<QString>(recipient),
                             "ВБ=" + element,
                             "КФ=0503125M",
                             "ПРД=" + run.settings.form_fk_prd.trimmed(),
                             "ДФ=" + last_day_text(context.year(), run.shipment.month),
                             "ДТ=" + run.settings.form_fk_rdt.trimmed(),
                             "РА=0",
                             "REPORTS_ATR_PRP=500",
                             "REPORTS_FILTER_KBK=Не отобрано"};
    const QString administrator = run.settings.form_fk_rkr.trimmed();
    const QString name_line = (administrator.isEmpty() ? "000" : administrator) + " - " + written_name(run);
    const QString key = "REPORTS_ATR_ACC_2011=";
    const Organisations directory(context.folder());
    const Organisation* organisation = directory.find(inn.trimmed(), SupportKinds(context.folder()).b_plat_mark());
    const auto chosen = [&](ConstRow row) { return covers(row, run.shipment.forms) && row[kod].contains(u"125"); };
    for (const Code& code : codes_where(steps, chosen)) {
        remove_stale_archive(run, code.kodf);
        Table rows = rows_of(steps, code.kodf);
        if (code.kodf.contains(u"125")) {
            const QStringList accounts =
                organisation ? accounts_of(context, base_table_of(rows), organisation->id, run.shipment.month)
                             : QStringList();
            rows = repeated_for_accounts(rows, key, accounts);
        }
        put_header(rows, header);
        put_name_and_clear_marks(rows, name_line);
        LineRules rules{.longest_text = std::nullopt, .context = &context, .account_keys = {key}};
        if (const auto line = rows.find([&](ConstRow row) { return row[const_line].contains(key); })) {
            rules.first_account = QString((*line)[const_line]).remove(key).trimmed();
        }
        // As in the first layout: the texts see the kind of support of the template's code, the organisation is the
        // budget activity's.
        const QString tipsa = institution_type(largest_tipu(directory, inn), "Бюджетный");
        Names names = names_of(run, code, code.vbd, tipsa);
        names.set("orgvg", organisation ? organisation->id : 0);
        names.set("kknam", organisation ? organisation->org_name : QString());
        KeysystemsText file = written(rows, run, rules, names, code.kodf);
        file.name = file_name(run, code.kodf);
        keep(run, file, false);
    }
    return {};
}

}  // namespace zelmina
