#include "delivery/demo/institution_notes.h"

#include <array>

#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

constexpr int december = 12;

using Cells = std::initializer_list<std::pair<const char16_t*, Value>>;

void save(Table& table, const Organisation& organisation, Cells cells) {
    const Row row = table.append();
    row.set(col::org_id, organisation.id);
    row.set(col::month_n, december);
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
}

// A contractor won 64 000 for the repair of the stage; 40 000 of it is paid, the rest waits for its writ.
void court_decisions(Table& part_1, Table& part_2) {
    for (const int line : {20, 900}) {
        save(part_1, culture_house,
             {{u"str_num", line},
              {u"k_name", QString(line == 900 ? "Итого" : "По денежным обязательствам получателей бюджетных средств")},
              {u"c4", 64000},
              {u"c6", 40000},
              {u"c8", 24000},
              {u"calc_mark", line == 900}});
    }
    save(part_2, culture_house, {{u"st", QString("225")}, {u"str_num", 225}, {u"c2", 1}, {u"c3", 24000}});
    save(part_2, culture_house,
         {{u"st", QString("Всего")}, {u"str_num", 888}, {u"c2", 1}, {u"c3", 24000}, {u"calc_mark", true}});
}

void branch(Table& g_761) {
    const auto row = [&](int line, const char* name, const char* code, QString reasons) {
        save(g_761, sports_school,
             {{u"str_num", line},
              {u"k_name", QString(name)},
              {u"kod", QString(code)},
              {u"c3", 6},
              {u"c4", 5},
              {u"c5", 8},
              {u"c6", 8},
              {u"c7", reasons},
              {u"calc_mark", line == 2}});
    };
    row(1, "Филиал в с. Заречье", "001", "Открыта группа по лыжным гонкам");
    row(2, "Всего", "", {});
}

// The house of culture's assignment: its clubs held all year, two of its events were called off.
void services(Table& g_762) {
    const auto row = [&](const char* code, const char* name, int planned, int planned_sum, int actual, int actual_sum,
                         QString reason) {
        save(g_762, culture_house,
             {{u"str_num", 1},
              {u"kod", QString(code)},
              {u"k_name", QString(name)},
              {u"ed_izm", QString("ед")},
              {u"c4", planned},
              {u"c5", planned_sum},
              {u"c6", actual},
              {u"c7", actual_sum},
              {u"c8", planned - actual},
              {u"c9", reason}});
    };
    row("949916О.99.0.ББ78АА00000", "Организация деятельности клубных формирований", 12, 480000, 12, 480000, {});
    row("900400О.99.0.ББ72АА00001", "Организация и проведение культурно-массовых мероприятий", 40, 220000, 38, 209000,
        "Отменены по погодным условиям");
    save(g_762, culture_house,
         {{u"str_num", 888888},
          {u"kod", QString("Итого")},
          {u"c4", 52},
          {u"c5", 700000},
          {u"c6", 50},
          {u"c7", 689000},
          {u"c8", 2},
          {u"calc_mark", true}});
}

// A bicycle was stolen from the sports school; the guard has paid back a third of it.
void damage(Table& g_776) {
    const auto line = [&](int number, int amount, bool total = false) {
        save(g_776, sports_school, {{u"str_num", number}, {u"c3", amount}, {u"c4", amount}, {u"calc_mark", total}});
    };
    line(20, 15000, true);
    line(22, 15000);
    line(30, 5000, true);
    line(31, 5000);
    line(40, 10000);
}

// The sports school rebuilds its stadium with the district's investment: begun last year, to be finished next year.
// Each year's investment is what the school spent on it in that year; the expenditure of a year's end is where the
// next year starts.
constexpr qint64 stadium_cost = 3'000'000;
constexpr std::array stadium_spent{400'000, 900'000};  // last year, this year

void stadium(Table& k_790, int year, bool last_year) {
    const qint64 before = last_year ? 0 : stadium_spent[0];
    const qint64 spent = stadium_spent[last_year ? 0 : 1];
    const int begun = year - (last_year ? 0 : 1);
    const auto line = [&](int number, const char* name, Cells described) {
        save(k_790, sports_school,
             {{u"str_num", number},
              {u"str_voc", QString("100")},
              {u"k_name", QString(name)},
              {u"c16", stadium_cost},
              {u"c17", before},
              {u"c18", spent},
              {u"c20", before + spent},
              {u"c21", spent},
              {u"calc_mark", number != 101}});
        for (const auto& [column, value] : described) k_790[k_790.size() - 1].set(ColumnName(column), value);
    };
    line(101, "Реконструкция стадиона",
         {{u"inn3", sports_school.inn.toString()},
          {u"c4", QString("001")},
          {u"c5", QString("40:21:010101:15")},
          {u"c6", QString("9011234567890123456789000011")},
          {u"c7", QString(28, u'0')},
          {u"c8", QString("01")},
          {u"c9", QString("1")},
          {u"c13", QString::number(begun)},
          {u"c14", QString::number(begun + 2)},
          {u"c15", QString::number(begun + 2)}});
    line(100, "", {});
    line(600, "Итого", {});
}

// The district's subsidy for the stadium's capital investment, under its own target article: this year's part is
// spent in full, so nothing is left unexecuted.
void investment(Table& statya, Table& g_766) {
    const QString article = u"0410140010"_s, subsidy = u"Капитальные вложения в объекты физической культуры и спорта"_s;
    const Row row = statya.append();
    row.set(col::cst, article);
    row.set(ColumnName(u"st_name"), subsidy);
    const qint64 spent = stadium_spent[1];
    save(g_766, sports_school,
         {{u"str_num", 1},
          {u"st_name", subsidy},
          {u"cst", article},
          {u"k_name", QString("Реконструкция стадиона")},
          {u"c4", spent},
          {u"c5", spent}});
    save(g_766, sports_school,
         {{u"str_num", 2}, {u"st_name", QString("Всего")}, {u"c4", spent}, {u"c5", spent}, {u"calc_mark", true}});
}

}  // namespace

void add_institution_notes(YearContent& content, Role role, int year) {
    if (role == Role::culture_house) {
        court_decisions(content[u"g1_295"], content[u"g2_295"]);
        services(content[u"g_762"]);
    }
    if (role == Role::sports_school) {
        branch(content[u"g_761"]);
        damage(content[u"g_776"]);
        stadium(content[u"k_790"], year, false);
        investment(content[u"statya"], content[u"g_766"]);
    }
}

void add_institution_notes_last_december(YearContent& content, Role role, int year) {
    if (role == Role::sports_school) stadium(content[u"k_790"], year, true);
}

}  // namespace zelmina::demo
