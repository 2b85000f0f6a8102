#include "delivery/demo/demo_folder.h"

#include "app/folder_paths.h"
#include "delivery/demo/turnover_file.h"
#include "delivery/working_folder.h"
#include "delivery/year_content.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina::demo {
namespace {

constexpr int chief_administrator = 3;  // organisation type
constexpr int district_budget = 3;      // budget kind of that type, and the id of its row in org_sv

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

void fill_settings(YearContent& content) {
    set(content[u"membase"][0],
        {{u"month_bas", 12}, {u"orgtyp_bas", chief_administrator}, {u"vidbud_bas", district_budget}});
    set(content[u"membud"][0], {{u"name_bud", text(administration.full_name)},
                                {u"inn_bud", text(administration.inn)},
                                {u"lich_bud", text(administration.personal_account)},
                                {u"okpo_bud", text(administration.okpo)},
                                {u"okato_bud", text(oktmo)},
                                {u"ved_bud", text(chapter)},
                                {u"ruk_bud", with_initials(administration.head)},
                                {u"buh_bud", with_initials(administration.accountant)}});
}

void add_organisation(Table& org, const Organisation& organisation, QStringView plat_mark) {
    add(org, {{u"inn", text(organisation.inn)},
              {u"plat_mark", text(plat_mark)},
              {u"org_name", text(organisation.name)},
              {u"full_name", text(organisation.full_name)},
              {u"tipu", u"К"},
              {u"tipuk", u"К"},
              {u"kod_ppp", text(chapter)},
              {u"okato", text(oktmo)},
              {u"lic_ch", text(organisation.personal_account)},
              {u"sv_id", district_budget}});
}

void add_requisites(Table& org_rek, const Organisation& organisation) {
    const QList<QStringView> head = organisation.head.split(u' ');
    const QList<QStringView> accountant = organisation.accountant.split(u' ');
    add(org_rek, {{u"inn", text(organisation.inn)},
                  {u"full_name", text(organisation.full_name)},
                  {u"tipuch", organisation.inn == chapter ? u"ГРБС" : u"ПБС"},
                  {u"kpp", text(kpp)},
                  {u"okpo", text(organisation.okpo)},
                  {u"okato", text(oktmo)},
                  {u"kod_ppp", text(chapter)},
                  {u"priznak", u"1"},
                  {u"famil1", text(head[0])},
                  {u"name1", text(head[1])},
                  {u"zelmec1", text(head[2])},
                  {u"famil2", text(accountant[0])},
                  {u"name2", text(accountant[1])},
                  {u"zelmec2", text(accountant[2])}});
}

void fill_organisations(YearContent& content) {
    Organisation consolidated = administration;
    consolidated.inn = chapter;
    consolidated.name = u"Свод по главе 901";

    Table& org = content[u"org"];
    for (const Organisation& organisation : organisations) {
        add_organisation(org, organisation, u"БД");
        add_requisites(content[u"org_rek"], organisation);
    }
    add_organisation(org, consolidated, u"БД");
    set(org[consolidated_id - 1], {{u"krn", u"0"}, {u"tipuk", u"Г"}});
    add_requisites(content[u"org_rek"], consolidated);
    add_organisation(org, administration, u"ВР");
}

// Adds to the dictionaries the chapters, target articles and expense codes that the books use.
class CodeRegister {
public:
    explicit CodeRegister(YearContent& content) : content_(content) {
        add_chapter(
            {administration.full_name.toString(), administration.inn.toString(), chapter.toString(), oktmo.toString()});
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
        if (id_of(u"ved_cl", col::ved, party.chapter) != 0) return;
        const bool regional = party.oktmo.endsWith(u"000000");
        const QStringView element = regional ? u"02" : party.oktmo == oktmo ? u"05" : u"10";
        add(content_[u"ved_cl"], {{u"ved", party.chapter},
                                  {u"ved_name", party.name},
                                  {u"inn", party.inn},
                                  {u"okato", party.oktmo},
                                  {u"vidb", text(element)}});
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

YearContent content_of(const Municipality& municipality) {
    YearContent content(municipality.front().ledger.year());
    fill_settings(content);
    fill_organisations(content);
    CodeRegister codes(content);
    for (const Books& books : municipality) {
        for (const Posting& posting : books.ledger.postings()) codes.enter(posting.debit.analytics);
    }
    return content;
}

Table rows_of_month(const Municipality& municipality, const Books& books, int month) {
    Table rows = turnover_rows(books, month);
    if (books.organisation.inn != budget_code) return rows;
    for (const Books& member : municipality) rows.append(balance_totals(member, month));
    return rows;
}

// The latest month comes first: the program takes the first row's month for that of the file.
void write_turnovers(const QString& folder, const Municipality& municipality, int first_month) {
    make_folder(folder);
    for (const Books& books : municipality) {
        Table rows = rows_of_month(municipality, books, 12);
        for (int month = 11; month >= first_month; --month) rows.append(rows_of_month(municipality, books, month));
        write_dbf(resolve_path(folder, turnover_file_name(books.organisation)), rows);
    }
}

}  // namespace

void write_demo(const QString& working_folder, int year) {
    const auto [last_year, this_year] = municipality_books(year);
    const QString last_year_path = year_folder_in(working_folder, year - 1);
    content_of(last_year).write(last_year_path);
    YearContent content = content_of(this_year);
    content.set_last_year(folder_text(last_year_path));
    content.write(year_folder_in(working_folder, year));

    const QString postings = postings_folder_in(working_folder);
    write_turnovers(postings, this_year, 1);
    write_turnovers(resolve_path(postings, QString::number(year - 1)), last_year, 12);
}

}  // namespace zelmina::demo
