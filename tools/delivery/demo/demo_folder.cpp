#include "delivery/demo/demo_folder.h"

#include <algorithm>

#include "app/folder_paths.h"
#include "app/settings.h"
#include "delivery/demo/administrators_reports.h"
#include "delivery/demo/budget_balances.h"
#include "delivery/demo/consolidated_budget.h"
#include "delivery/demo/consolidated_notes.h"
#include "delivery/demo/debt.h"
#include "delivery/demo/excluded_transfers.h"
#include "delivery/demo/institution_notes.h"
#include "delivery/demo/krista_reports.h"
#include "delivery/demo/obligations.h"
#include "delivery/demo/procurement.h"
#include "delivery/demo/programmes.h"
#include "delivery/demo/transfers.h"
#include "delivery/demo/treasury_reports.h"
#include "delivery/demo/turnover_file.h"
#include "delivery/demo/typed_reports.h"
#include "delivery/working_folder.h"
#include "delivery/year_content.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina::demo {
namespace {

struct RoleOf {
    Role role;
    QStringView folder;
    const Organisation& organisation;
    OrganisationType organisation_type;
};

const std::array<RoleOf, roles.size()> role_table{
    {{Role::chief_administrator, u"chief", administration, OrganisationType::chief_administrator},
     {Role::financial_body, u"finance", financial_body, OrganisationType::financial_body},
     {Role::school, u"school", school, OrganisationType::recipient},
     {Role::library, u"library", library, OrganisationType::recipient},
     {Role::culture_house, u"culture", culture_house, OrganisationType::recipient},
     {Role::sports_school, u"sport", sports_school, OrganisationType::recipient},
     {Role::budgets, u"budgets", financial_body, OrganisationType::budgets}}};

const RoleOf& of(Role role) {
    return role_table.at(std::size_t(role));
}

// The district's budget, which is also its row in org_sv.
constexpr BudgetLevel district_budget = BudgetLevel::municipal_district;
// The kinds of support of the directory, as the starter rows of org_vbd name them.
constexpr QStringView budget_activity = u"БД", own_income = u"ПДД", deposits = u"ВР", assignment = u"ГМЗ";

Value text(QStringView view) {
    return view.toString();
}

void set(Row row, std::initializer_list<std::pair<const char16_t*, Value>> cells) {
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
}

// Appends a row under the next id, which it returns.
int add(Table& dictionary, std::initializer_list<std::pair<const char16_t*, Value>> cells) {
    const Row row = dictionary.append();
    set(row, cells);
    row[col::id] = int(dictionary.size());
    return row[col::id];
}

// "Соколов А.В."
QString with_initials(QStringView person) {
    const QList<QStringView> names = person.split(u' ');
    return u"%1 %2.%3."_s.arg(names[0], names[1].first(1), names[2].first(1));
}

void fill_settings(YearContent& content, const RoleOf& role) {
    const Organisation& whose = role.organisation;
    const bool financial = role.organisation_type == OrganisationType::financial_body;
    const bool of_budgets = role.organisation_type == OrganisationType::budgets;
    set(content[u"membase"][0], {{u"month_bas", 12},
                                 {u"orgtyp_bas", int(role.organisation_type)},
                                 {u"vidbud_bas", budget_kind(role.organisation_type, district_budget)}});
    // The head of its financial and economic service signs beside its head and accountant, where it has one.
    const QString finance_head = whose.finance_head.isEmpty() ? QString() : with_initials(whose.finance_head);
    set(content[u"membud"][0], {{u"name_bud", text(whose.full_name)},
                                {u"inn_bud", text(whose.inn)},
                                {u"kodb_bud", text(financial    ? budget_code
                                                   : of_budgets ? territory.inn
                                                                : u"")},
                                {u"lich_bud", text(whose.personal_account)},
                                {u"okpo_bud", text(whose.okpo)},
                                {u"okato_bud", text(oktmo)},
                                {u"ved_bud", text(whose.chapter)},
                                {u"ruk_bud", with_initials(whose.head)},
                                {u"buh_bud", with_initials(whose.accountant)},
                                {u"fin_bud", finance_head}});
    // An institution's founder, who also exercises the founder's powers, heads its printed reports.
    if (role.role == Role::culture_house || role.role == Role::sports_school) {
        set(content[u"membux"][0], {{u"name1_bux", text(administration.full_name)},
                                    {u"name2_bux", text(administration.full_name)},
                                    {u"okato_bux", text(oktmo)},
                                    {u"okpo_bux", text(administration.okpo)},
                                    {u"ved_bux", text(chapter)}});
    }
}

// A row of the directory under its id, which is the same in every role's folder.
struct Entry {
    Organisation organisation;
    QStringView plat_mark = budget_activity;
    QStringView krn = u"";
    QStringView tipuk = u"К";
    BudgetLevel level = district_budget;
    QStringView okato = oktmo;  // of its territory
    QStringView account = u"";  // its personal account where its books keep none
};

void add_organisation(YearContent& content, const Entry& entry, int id) {
    const Organisation& organisation = entry.organisation;
    const QStringView account = entry.account.isEmpty() ? organisation.personal_account : entry.account;
    const int section =
        content[u"rasdel"].first(col::id, equals(col::rasd, organisation.section.toString())).value_or(0);
    const Row row = content[u"org"].append();
    set(row, {{u"id", id},
              {u"inn", text(organisation.inn)},
              {u"plat_mark", text(entry.plat_mark)},
              {u"org_name", text(organisation.name)},
              {u"full_name", text(organisation.full_name)},
              {u"krn", text(entry.krn)},
              {u"tipu", text(organisation.type)},
              {u"tipuk", text(entry.tipuk)},
              {u"kod_ppp", text(organisation.chapter)},
              {u"okato", text(entry.okato)},
              {u"lic_ch", text(account)},
              // Each of them is known to the budget's Криста system by its personal account.
              {u"exp_kr", !account.isEmpty()},
              {u"sv_id", int(entry.level)},
              {u"rasd_id", organisation.section.isEmpty() ? 0 : section}});
}

// An organisation's requisites, with the ОКТМО of its territory: a settlement's reports print its own.
void add_requisites(Table& org_rek, const Entry& entry) {
    const Organisation& organisation = entry.organisation;
    const QList<QStringView> head = organisation.head.split(u' ');
    const QList<QStringView> accountant = organisation.accountant.split(u' ');
    const QList<QStringView> finance_head = organisation.finance_head.split(u' ');
    const bool chief = organisation.inn == organisation.chapter;
    add(org_rek, {{u"inn", text(organisation.inn)},
                  {u"full_name", text(organisation.full_name)},
                  {u"tipuch", chief ? u"ГРБС" : u"ПБС"},
                  {u"kpp", text(kpp)},
                  {u"okpo", text(organisation.okpo)},
                  {u"okato", text(entry.okato)},
                  {u"kod_ppp", text(organisation.chapter)},
                  // Keysystems' files name a recipient by a code of its own; the demo's is the end of the INN.
                  {u"kod_budp", text(organisation.inn.right(4))},
                  {u"priznak", u"1"},
                  {u"famil1", head.value(0).toString()},
                  {u"name1", head.value(1).toString()},
                  {u"zelmec1", head.value(2).toString()},
                  {u"famil2", accountant.value(0).toString()},
                  {u"name2", accountant.value(1).toString()},
                  {u"zelmec2", accountant.value(2).toString()},
                  {u"famil3", finance_head.value(0).toString()},
                  {u"name3", finance_head.value(1).toString()},
                  {u"zelmec3", finance_head.value(2).toString()}});
}

Organisation chapter_of(const Organisation& chief) {
    Organisation consolidated = chief;
    consolidated.inn = chief.chapter;
    consolidated.name = u"Свод по главе 901";
    return consolidated;
}

// Who is in the role's directory. The chief administrator's consolidated report is left out of its own
// consolidation, and the budget's out of the financial body's. A chief administrator's sums leave under its INN, so
// the financial body knows the chapter by the administration's INN. As the founder of its institutions, the chief
// administrator sums their reports under the chapter's rows of the kinds of their support.
std::vector<Entry> directory_of(const RoleOf& role) {
    const Entry chapter{chapter_of(administration), budget_activity, u"0", u"Г"};
    std::vector<Entry> entries;
    const auto institution = [&](const Organisation& whose) {
        entries.push_back({whose, assignment, u"", whose.type});
        entries.push_back({whose, own_income, u"", whose.type});
    };
    switch (role.role) {
        case Role::chief_administrator:
            for (const Organisation& organisation : organisations) entries.push_back({organisation});
            entries.push_back(chapter);
            entries.push_back({administration, deposits});
            for (const Organisation& whose : institutions) institution(whose);
            entries.push_back({chapter_of(administration), assignment, u"0", u"Г"});
            entries.push_back({chapter_of(administration), own_income, u"0", u"Г"});
            break;
        case Role::financial_body: {
            entries = {
                {administration, budget_activity, u"", u"Г"}, {financial_body}, {budget, budget_activity, u"0", u"Г"}};
            // The settlements' budgets, whose files it receives, are budgets of their own: the district's forms leave
            // them out, and the territory's sum them in the folder of its budgets.
            for (const Settlement& settlement : settlements) {
                entries.push_back({budget_of(settlement), budget_activity, u"0", u"Г", settlement.level,
                                   settlement.oktmo, settlement.personal_account});
            }
            // The budget's other administrators, whose 0503127 reach it. The settlements' administrations report
            // on their own budgets, which their 0503117 sum: they are left out of the district's, and are no budget
            // of a level; their ОКТМО, their budget's, tells whose codes their reports carry.
            entries.push_back({tax_service, budget_activity, u"", u"Г"});
            for (const Settlement& settlement : settlements) {
                entries.push_back(
                    {administration_of(settlement), budget_activity, u"0", u"Г", BudgetLevel::none, settlement.oktmo});
            }
            break;
        }
        case Role::budgets: {
            // The district's budget before the territory's, which has its chapter too: a settlement's counterparty
            // of that chapter is the district. Each budget is known here by the territory's code and its number.
            Organisation district = budget;
            district.inn = district_budget_inn;
            entries = {{district, budget_activity, u"", u"Г"},
                       {territory, budget_activity, u"0", u"Г", BudgetLevel::none}};
            for (const Settlement& settlement : settlements) {
                Organisation own = budget_of(settlement);
                own.inn = settlement.territory_inn;
                entries.push_back(
                    {own, budget_activity, u"", u"Г", settlement.level, settlement.oktmo, settlement.personal_account});
            }
            break;
        }
        case Role::culture_house:
        case Role::sports_school: institution(role.organisation); break;
        default: entries.push_back({role.organisation});
    }
    return entries;
}

// The organisations keep the ids that they have in the chief administrator's or the financial body's directory.
int id_of(const Entry& entry) {
    if (entry.organisation.inn == chapter) {
        return entry.plat_mark == assignment   ? institutions_assignment_id
               : entry.plat_mark == own_income ? institutions_income_id
                                               : consolidated_id;
    }
    if (entry.plat_mark == deposits) return deposits_id;
    return entry.organisation.id + (entry.plat_mark == own_income ? 1 : 0);
}

void fill_organisations(YearContent& content, const RoleOf& role) {
    QSet<QString> with_requisites;
    for (const Entry& entry : directory_of(role)) {
        add_organisation(content, entry, id_of(entry));
        if (with_requisites.contains(entry.organisation.inn.toString())) continue;
        with_requisites << entry.organisation.inn.toString();
        add_requisites(content[u"org_rek"], entry);
    }
}

// Adds to the dictionaries the chapters, target articles and expense codes that the books use.
class CodeRegister {
public:
    explicit CodeRegister(YearContent& content) : content_(content) {
        for (const Organisation& chief : {administration, financial_body}) {
            add_chapter({chief.full_name.toString(), chief.inn.toString(), chief.chapter.toString(), oktmo.toString()});
        }
    }

    void enter(const Analytics& analytics) {
        if (!analytics.party.chapter.isEmpty()) add_chapter(analytics.party);
        if (analytics.code.kind == BudgetCode::Kind::expense) add_expense(analytics.code);
    }

private:
    int id_of(QStringView dictionary, const TextColumn& column, const QString& code) const {
        return content_[dictionary].first(col::id, equals(column, code)).value_or(0);
    }

    void add_chapter(const Counterparty& party) {
        if (id_of(u"ved_cl", col::ved, party.chapter) != 0) return add_member_of_chapter(party);
        const bool regional = party.oktmo.endsWith(u"000000");
        const auto settlement =
            std::ranges::find(settlements, party.chapter, [](const Settlement& of) { return of.chapter.toString(); });
        // A settlement's chapter is of its budget: a rural one's "10", an urban one's "13".
        const QStringView element = regional                          ? u"02"
                                    : settlement != settlements.end() ? settlement->budget_kind
                                    : party.oktmo == oktmo            ? u"05"
                                                                      : u"10";
        add(content_[u"ved_cl"], {{u"ved", party.chapter},
                                  {u"ved_name", party.name},
                                  {u"inn", party.inn},
                                  {u"okato", party.oktmo},
                                  {u"vidb", text(element)}});
    }

    // A counterparty under a chapter that is not the chapter's own body, such as an institution of the
    // administration, is named by a longer code of that chapter, so that its settlements carry its own INN.
    void add_member_of_chapter(const Counterparty& party) {
        Table& chapters = content_[u"ved_cl"];
        const ConstRow chapter = *chapters.find(equals(col::ved, party.chapter));
        if (party.inn.isEmpty() || party.inn == chapter[col::inn].trimmed()) return;
        const auto is_member = [&](ConstRow row) {
            return row[col::ved].size() > 3 && row[col::ved].startsWith(party.chapter);
        };
        if (chapters.any([&](ConstRow row) { return is_member(row) && row[col::ved_name] == party.name; })) return;
        const std::size_t members = chapters.filter(is_member).size();
        if (members >= 9) return;  // a code has room for one digit more than its chapter
        add(chapters, {{u"ved", party.chapter + QString::number(members + 1)},
                       {u"ved_name", party.name},
                       {u"inn", party.inn},
                       {u"okato", party.oktmo},
                       {u"vidb", chapter[TextColumn(u"vidb")]}});
    }

    void add_expense(const BudgetCode& code) {
        if (entered_.contains(code.code)) return;
        entered_ << code.code;
        int article_id = id_of(u"statya", col::cst, code.article());
        if (article_id == 0) {
            article_id = add(content_[u"statya"],
                             {{u"cst", code.article()}, {u"st_name", code.article_name}, {u"voc_calc", true}});
        }
        const ConstRow kind = content_[u"vid_ras"].find(equals(col::vid, code.expense_kind())).value();
        add(content_[u"ras_cl"], {{u"ved", code.administrator},
                                  {u"ved_id", id_of(u"ved_cl", col::ved, code.administrator)},
                                  {u"rasd", code.subsection()},
                                  {u"rasd_id", id_of(u"rasdel", col::rasd, code.subsection())},
                                  {u"cst", code.article()},
                                  {u"cst_id", article_id},
                                  {u"vid", code.expense_kind()},
                                  {u"vid_id", kind[col::id]},
                                  {u"eco_name", kind[TextColumn(u"v_name")]}});
    }

    YearContent& content_;
    QSet<QString> entered_;
};

YearContent content_of(const Municipality& municipality, const RoleOf& role, bool is_last_year = false) {
    YearContent content(municipality.front().ledger.year());
    fill_settings(content, role);
    fill_organisations(content, role);
    add_regional_expense_codes(content, role.role == Role::financial_body);
    if (role.role == Role::financial_body) {
        add_settlements_reports(content);
        add_administrators_reports(content, municipality, is_last_year);
    }
    if (role.role == Role::financial_body || role.role == Role::budgets) {
        const Delivered delivered = role.role == Role::budgets ? Delivered::all_budgets : Delivered::settlements;
        add_budget_balances(content, is_last_year, delivered);
        // Each budget's results are closed to the certificate that comes with them.
        add_closing_certificates(content, delivered);
    }
    if (role.role == Role::budgets) add_budgets_reports(content);
    // And the plan of January, which their budget laws approved, of either year.
    if (role.role == Role::financial_body || role.role == Role::budgets)
        add_settlements_january(content, role.role == Role::financial_body);
    // The settlements send their reports of the first quarter too.
    if (role.role == Role::budgets && !is_last_year) add_settlements_reports_of_month(content, first_quarter);
    add_territory_credit(content, role.role);
    CodeRegister codes(content);
    for (const Books& books : municipality) {
        if (books.ledger.kind() != u'1') continue;  // an institution's codes are not the budget's
        for (const Posting& posting : books.ledger.postings()) codes.enter(posting.debit.analytics);
    }
    list_programmes(content);
    return content;
}

// Whose books the role keeps.
bool keeps(const RoleOf& role, const Books& books) {
    switch (role.role) {
        case Role::chief_administrator: return books.ledger.kind() == u'1' && books.organisation.chapter == chapter;
        case Role::budgets: return false;  // it sums reports, not books
        case Role::financial_body:
            // and receives the files of the settlements' budgets
            return books.organisation.id == financial_body.id || books.organisation.inn.size() == budget_code.size();
        default: return books.organisation.id == role.organisation.id;
    }
}

Table rows_of_month(const Municipality& municipality, const Books& books, int month) {
    Table rows = turnover_rows(books, month);
    if (books.organisation.inn != budget_code) return rows;
    for (const Books& member : municipality) {
        if (member.ledger.kind() == u'1') rows.append(balance_totals(member, month));
    }
    return rows;
}

// The accounting program exports one month at a time: each file holds the month's rows, from the opening balances
// through the month's end. An institution's kinds of support share its file.
void write_turnovers(const QString& folder, const Municipality& municipality, const RoleOf& role, int month) {
    make_folder(folder);
    std::map<QString, Table> files;
    // The consolidated budget of the territory keeps no books; the accounting program exports it a file without
    // postings all the same, which is what the calculation of all its reports reads.
    if (role.role == Role::budgets) files.emplace(turnover_file_name(territory), empty_turnover_file());
    for (const Books& books : municipality) {
        if (!keeps(role, books)) continue;
        Table rows = rows_of_month(municipality, books, month);
        const auto [file, added] = files.try_emplace(turnover_file_name(books.organisation), rows);
        if (!added) file->second.append(rows);
    }
    for (const auto& [name, rows] : files) write_dbf(resolve_path(folder, name), rows);
}

// A settlement stands on the line of its account, as the certificate numbers the rows that it saves.
void number_settlements(YearContent& content) {
    const Table& accounts = content[u"templ25"];
    const TextColumn account{u"f_chet"};
    for (Row row : content[u"m_125"]) {
        const QString chet = row[account].trimmed();
        const auto line = accounts.find([&](ConstRow scheme) { return scheme[col::chet].trimmed() == chet; });
        if (line) row[col::str_num] = (*line)[col::str_num];
    }
}

}  // namespace

QString folder_of(Role role) {
    return of(role).folder.toString();
}

const Organisation& organisation_of(Role role) {
    return of(role).organisation;
}

void write_demo(const QString& demo_folder, int year) {
    const auto [last_year, this_year] = municipality_books(year);
    const Municipality next_year = following_year(this_year);
    for (const RoleOf& role : role_table) {
        const QString working_folder = make_folder(resolve_path(demo_folder, role.folder.toString()));
        const QString last_year_path = year_folder_in(working_folder, year - 1);
        YearContent last_content = content_of(last_year, role, true);
        add_members_last_december(last_content, role.role);
        add_institution_notes_last_december(last_content, role.role, year - 1);
        add_typed_reports_last_december(last_content, role.role, last_year);
        add_excluded_transfers(last_content, role.role, true);
        add_guarantees(last_content, role.role, year);
        number_settlements(last_content);
        last_content.write(last_year_path);
        YearContent content = content_of(this_year, role);
        add_tax_service_last_year(content, last_content);
        add_typed_reports(content, role.role, this_year);
        add_members_notes(content, role.role, year);
        add_institution_notes(content, role.role, year);
        add_institution_obligations(content, role.role, this_year, year);
        // Of every participant whose books the role keeps, but not of the budgets: the chief administrator keeps the
        // books of the recipients that work in folders of their own too, and its accountant may calculate their forms.
        std::vector<const Books*> participants;
        for (const Books& books : this_year) {
            if (keeps(role, books) && books.ledger.kind() == u'1' && books.organisation.inn.size() == 10)
                participants.push_back(&books);
        }
        add_participants_obligations(content, participants, year);
        add_budget_obligations(content, role.role, year);
        add_guarantees(content, role.role, year);
        add_excluded_transfers(content, role.role, false);
        number_settlements(content);
        content.set_last_year(folder_text(last_year_path));
        content.write(year_folder_in(working_folder, year));

        const QString postings = postings_folder_in(working_folder);
        // December's export is where the program reads it; each month's, December's too, is kept beside, for the
        // accountant to copy into its place and calculate that month.
        write_turnovers(postings, this_year, role, 12);
        for (int month = 1; month <= 12; ++month)
            write_turnovers(month_postings_folder_in(working_folder, month), this_year, role, month);
        write_turnovers(resolve_path(postings, QString::number(year - 1)), last_year, role, 12);
        // The chief administrator's station kept last year's January too, of which its members' plans were reported.
        if (role.role == Role::chief_administrator)
            write_turnovers(month_postings_folder_in(working_folder, 1, year - 1), last_year, role, 1);
        // The accounting program has already exported next January, which the program takes from the copy of its
        // year when that year is opened here.
        write_turnovers(resolve_path(postings, QString::number(year + 1)), next_year, role, 1);
        write_treasury_reports(working_folder, role.role, this_year);
        write_krista_reports(working_folder, role.role, this_year);
    }
}

}  // namespace zelmina::demo
