/*
 * Moves three one-row tables of a year folder between storage, the Settings structure and the
 * names that expressions use. Three lists pair column names with members, and the templates that
 * save, trim and name a record walk those lists. Loading treats the tables one by one, so damage
 * in one need not cost the others, while saving puts them into one outer transaction. The rest
 * supplies the usual job titles, reads the installation's ini file, and converts a stored budget
 * position to a level and back, counting in the order of budget_kinds().
 */
#include "app/settings.h"

#include <QSettings>

#include "app/lookups.h"
#include "app/record.h"
#include "base/error.h"
#include "base/text.h"
#include "expr/expression.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Loading, saving, trimming and naming go through these lists alone: a member that is left out
// keeps its default on loading and is not written on saving. The order here is also the order in
// which save() adds missing columns.
const Members<Membase> membase{{u"month_bas", &Membase::month_bas},   {u"god_bas", &Membase::god_bas},
                               {u"puthpg_bas", &Membase::puthpg_bas}, {u"isklpg_bas", &Membase::isklpg_bas},
                               {u"orgtyp_bas", &Membase::orgtyp_bas}, {u"vidbud_bas", &Membase::vidbud_bas},
                               {u"vemof8_bas", &Membase::vemof8_bas}, {u"contf8_bas", &Membase::contf8_bas},
                               {u"vemo8_bas", &Membase::vemo8_bas},   {u"regim_bas", &Membase::regim_bas},
                               {u"copyd_bas", &Membase::copyd_bas},   {u"dataot_bas", &Membase::dataot_bas},
                               {u"zapot_bas", &Membase::zapot_bas},   {u"prover_bas", &Membase::prover_bas},
                               {u"standp_bas", &Membase::standp_bas}};

const Members<Membud> membud{
    {u"name_bud", &Membud::name_bud},   {u"inn_bud", &Membud::inn_bud},     {u"kodb_bud", &Membud::kodb_bud},
    {u"lich_bud", &Membud::lich_bud},   {u"kodra_bud", &Membud::kodra_bud}, {u"okpo_bud", &Membud::okpo_bud},
    {u"okato_bud", &Membud::okato_bud}, {u"ved_bud", &Membud::ved_bud},     {u"ruk_bud", &Membud::ruk_bud},
    {u"buh_bud", &Membud::buh_bud},     {u"fin_bud", &Membud::fin_bud},     {u"ruk_cb", &Membud::ruk_cb},
    {u"buh_cb", &Membud::buh_cb},       {u"rukcb_", &Membud::rukcb_},       {u"buhcb_", &Membud::buhcb_},
    {u"ruk_", &Membud::ruk_},           {u"buh_", &Membud::buh_},           {u"fin_", &Membud::fin_}};

const Members<Membux> membux{
    {u"name1_bux", &Membux::name1_bux}, {u"name2_bux", &Membux::name2_bux}, {u"okato_bux", &Membux::okato_bux},
    {u"okpo_bux", &Membux::okpo_bux},   {u"ved_bux", &Membux::ved_bux},     {u"name3_bux", &Membux::name3_bux},
    {u"name4_bux", &Membux::name4_bux}, {u"ogrn_bux", &Membux::ogrn_bux},   {u"inn_bux", &Membux::inn_bux},
    {u"kpp_bux", &Membux::kpp_bux},     {u"podp1_bux", &Membux::podp1_bux}, {u"podp2_bux", &Membux::podp2_bux},
    {u"podp3_bux", &Membux::podp3_bux}, {u"podp4_bux", &Membux::podp4_bux}, {u"podp5_bux", &Membux::podp5_bux}};

// The column that a stored table lacks and gains, if any. The signatories of the centralised accounting office and
// their titles come in together, into a table that has none of them; the own organisation's job titles only with the
// structure of a new version, and until then they are the usual ones.
std::optional<Field> added_field(QStringView table, const ColumnName& column, Value::Kind kind, bool has_office) {
    constexpr int added_text_width = 254, office_width = 100;
    if (table == u"membud") {
        if (one_of(column.view(), u"ruk_", u"buh_", u"fin_")) return std::nullopt;
        if (one_of(column.view(), u"ruk_cb", u"buh_cb", u"rukcb_", u"buhcb_")) {
            // The office columns come as a group or not at all: a table that has `ruk_cb` but
            // lacks `buh_cb` does not gain `buh_cb`.
            return has_office ? std::nullopt : std::optional(text_field(column, office_width));
        }
    }
    // The kind is that of the member's own value, so a new number or text in a member list needs
    // no entry here.
    return kind == Value::Kind::text ? text_field(column, added_text_width) : integer_field(column);
}

template <class Record>
void save(YearFolder& folder, QStringView table, const Record& record, const Members<Record>& members) {
    folder.transact([&](Transaction& change) {
        Table rows = read_if_present(folder, table);
        // Taken before the loop adds anything. `ruk_cb` stands ahead of the other office columns
        // in the list, so a test inside the loop would find it just added and refuse the remaining
        // three.
        const bool has_office = rows.has(ColumnName(u"ruk_cb"));
        const Fields stored_fields = rows.fields();
        for (const auto& member : members) {
            const ColumnName column(member.column);
            if (rows.has(column)) continue;
            if (const auto field = added_field(table, column, member.of(record).kind(), has_office))
                rows.add_column(*field);
        }
        // Only the first row carries settings. A table without rows gains one, and rows after the
        // first go back as they were read.
        write_record(rows.empty() ? rows.append() : rows[0], record, members);
        // With the structure unchanged, replacing the rows is enough. An added column, or a table
        // that was not there, needs the table created with its new fields.
        if (rows.fields() == stored_fields) {
            change.replace(table, {}, rows);
        } else {
            change.create(table, rows);
        }
    });
}

template <class Record>
void add_record(Names& names, const QString& prefix, const Record& record, const Members<Record>& members) {
    for (const auto& member : members) names.set(prefix + QString::fromUtf16(member.column), member.of(record));
}

// A title of blanks alone counts as not given, so the getters below never return an empty title.
QString title_or(const QString& title, const char* usual) {
    return is_blank(title) ? QString(usual) : title.trimmed();
}

template <class Record>
void trim(Record& record, const Members<Record>& members) {
    for (const auto& member : members) {
        // A member pointer is either to a text or to a number; get_if gives null for a number,
        // which is passed over.
        if (const auto* text = std::get_if<QString Record::*>(&member.pointer))
            record.** text = (record.**text).trimmed();
    }
}

}  // namespace

QString Membud::ruk_title() const {
    return title_or(ruk_, "Руководитель");
}

QString Membud::buh_title() const {
    return title_or(buh_, "Главный бухгалтер");
}

QString Membud::fin_title() const {
    return title_or(fin_, "Руководитель планово - финансовой службы");
}

QString Membud::rukcb_title() const {
    return title_or(rukcb_, "Руководитель Централизованной бухгалтерии");
}

QString Membud::buhcb_title() const {
    return title_or(buhcb_, "Главный бухгалтер централизованной бухгалтерии");
}

// A break adds a blank only if the line has text that does not already end in one: "A\r\n\nB"
// loses its \r, gets one blank for the first \n and none for the second, giving "A B". A break at
// the start adds nothing.
QString Membud::one_line_name() const {
    QString line;
    for (const QChar c : name_bud) {
        if (one_of(c, u'\x01', u'\x02', u'\r')) continue;
        if (c != u'\n') {
            line += c;
        } else if (!line.isEmpty() && !line.back().isSpace()) {
            line += u' ';
        }
    }
    return line.trimmed();
}

Settings load_settings(const YearFolder& folder, const std::function<void(const QString&)>& on_damage) {
    const auto load = [&]<class Record>(QStringView table, const Members<Record>& members) {
        try {
            // A missing table and one without rows take the same path to a default record.
            const Table rows = read_if_present(folder, table);
            return rows.empty() ? Record{} : read_record(rows.front(), members);
        } catch (const Error& error) {
            // Without a handler the first damaged table ends the whole load. With one, the handler
            // is called once for each damaged table, and the others still load.
            if (!on_damage) throw;
            on_damage(error.message());
            return Record{};
        }
    };
    return {load(u"membase", membase), load(u"membud", membud), load(u"membux", membux)};
}

Settings trimmed(Settings settings) {
    trim(settings.qmembase, membase);
    trim(settings.qmembud, membud);
    trim(settings.qmembux, membux);
    return settings;
}

void save_settings(YearFolder& folder, const Settings& settings) {
    // Each save() opens a transaction of its own inside this one. The outer one ties the three
    // together, so that a failure at a later table does not leave the earlier ones changed alone.
    folder.transact([&](Transaction&) {
        save(folder, u"membase", settings.qmembase, membase);
        save(folder, u"membud", settings.qmembud, membud);
        save(folder, u"membux", settings.qmembux, membux);
    });
}

void add_names(Names& names, const Settings& settings) {
    // The prefix carries its own dot, since add_record() joins it to the column name as it is.
    add_record(names, "qmembase.", settings.qmembase, membase);
    add_record(names, "qmembud.", settings.qmembud, membud);
    add_record(names, "qmembux.", settings.qmembux, membux);
}

// The place in the list is the type less one, so the order must follow the numbers of
// OrganisationType.
QStringList organisation_types() {
    return {"Получатель средств бюджета", "Распорядитель средств бюджета", "Главный распорядитель средств бюджета",
            "Орган, организующий исполнение местного бюджета", "Консолидация местных бюджетов"};
}

BudgetLevel budget_level(OrganisationType type, int vidbud_bas) {
    // A kind kept from another type, beyond the list of this one, names no budget: the list shows no choice.
    if (vidbud_bas <= 0 || vidbud_bas > budget_kinds(int(type)).size()) return BudgetLevel::none;
    // A financial body's list lacks the first kind, so its positions lie one below the levels:
    // position 1 is level 2 there, which for the other types is position 2. Type `budgets` has an
    // empty list, so the test above has already returned none for it.
    return BudgetLevel(type == OrganisationType::financial_body ? vidbud_bas + 1 : vidbud_bas);
}

// The inverse of budget_level(), used by Membase::set_type(). 0 stands for no choice; a financial
// body also gets it for level 1, which its list does not offer (1 - 1 = 0).
int budget_kind(OrganisationType type, BudgetLevel level) {
    if (type == OrganisationType::budgets || level == BudgetLevel::none) return 0;
    return int(level) - (type == OrganisationType::financial_body ? 1 : 0);
}

// Stored positions count from 1 in this order, so inserting or moving an entry changes the meaning
// of saved settings and the shift by one in the two functions above.
QStringList budget_kinds(int organisation_type) {
    const QStringList local{"Бюджет городского округа", "Бюджет муниципального района", "Бюджет сельского поселения",
                            "Бюджет городского поселения"};
    if (OrganisationType(organisation_type) == OrganisationType::budgets) return {};
    if (OrganisationType(organisation_type) == OrganisationType::financial_body) return local;
    return QStringList{"Бюджет субъекта"} + local + QStringList{"Федеральный бюджет"};
}

// A key that is absent gives an empty list, which joins to an empty text.
QString installation_setting(const QString& work_dir, const QString& key) {
    const QSettings file(resolve_path(work_dir, "zelmina.ini"), QSettings::IniFormat);
    return file.value(key).toStringList().join(u',');  // an unquoted comma makes a list
}

}  // namespace zelmina
