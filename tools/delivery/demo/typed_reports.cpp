#include "delivery/demo/typed_reports.h"

#include "delivery/year_content.h"

namespace zelmina::demo {
namespace {

constexpr int december = 12;

using Cells = std::initializer_list<std::pair<const char16_t*, Value>>;

void set(Row row, Cells cells) {
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
}

void save(Table& table, const Organisation& organisation, Cells cells) {
    const Row row = table.append();
    row.set(col::org_id, organisation.id);
    row.set(col::month_n, december);
    for (const auto& [name, value] : cells) row.set(ColumnName(name), value);
}

// Three recipients, one of which the district set up this year, and the two institutions.
void subordinates(Table& g_161) {
    const auto line = [&](int number, const char* name, int at_start, int at_end, bool total = false,
                          QString reason = {}) {
        save(g_161, administration,
             {{u"str_num", number},
              {u"k_name", QString(name)},
              {u"c3", at_start},
              {u"c4", at_end},
              {u"c5", reason},
              {u"calc_mark", total}});
    };
    line(10, "Участники бюджетного процесса, всего", 2, 3, true);
    line(12, "получатели бюджетных средств", 2, 3, false, "Создание");
    line(20, "Бюджетные учреждения", 1, 1);
    line(30, "Автономные учреждения", 1, 1);
    line(900, "Всего", 4, 5, true);
}

// A contractor's claim for works that the administration accepted and has partly paid, and two fines.
void court_decisions(Table& part_1, Table& part_2) {
    save(part_1, administration,
         {{u"str_num", 20},
          {u"k_name", QString("По денежным обязательствам получателей бюджетных средств")},
          {u"c3", 120000},
          {u"c4", 35000},
          {u"c6", 80000},
          {u"c8", 75000}});
    save(part_1, administration,
         {{u"str_num", 900},
          {u"k_name", QString("Итого")},
          {u"c3", 120000},
          {u"c4", 35000},
          {u"c6", 80000},
          {u"c8", 75000},
          {u"calc_mark", true}});
    save(part_2, administration, {{u"st", QString("226")}, {u"str_num", 226}, {u"c2", 1}, {u"c3", 45000}});
    save(part_2, administration, {{u"st", QString("297")}, {u"str_num", 297}, {u"c2", 2}, {u"c3", 30000}});
    save(part_2, administration,
         {{u"st", QString("Всего")}, {u"str_num", 888}, {u"c2", 3}, {u"c3", 75000}, {u"calc_mark", true}});
}

// The administration's shares of the power company, as the postings give them and the accountant has completed them.
void investments(Table& g_171) {
    const auto row = [&](int section, int line, const char* account, const char* code, bool total) {
        save(g_171, administration,
             {{u"rasdel", section},
              {u"str_num", line},
              {u"chet", QString(account)},
              {u"kod", QString(code)},
              {u"c2", 750000},
              {u"calc_mark", total}});
    };
    row(3, 120431000, "120431000", "90101060100050000000", false);
    set(g_171[g_171.size() - 1], {{u"c3", QString("Акции и иные формы участия в капитале")},
                                  {u"c4", QString("02")},
                                  {u"c5", QString("9801000136")},
                                  {u"c6", QString("АО «Озерэнерго»")}});
    row(8, 120431000, "120430000", "Итого по коду счета: ", true);
    row(9, 888888888, "Всего", "", true);
}

}  // namespace

void add_typed_reports(YearContent& content, Role role) {
    if (role != Role::chief_administrator) return;
    subordinates(content[u"g_161"]);
    court_decisions(content[u"g1_296"], content[u"g2_296"]);
    investments(content[u"g_171"]);
}

}  // namespace zelmina::demo
