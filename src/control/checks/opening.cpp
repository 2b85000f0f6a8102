// This year's opening balances of 0503324 and 0503190 are last year's closing ones, by the December reports.

#include "control/checks/checks.h"
#include "control/checks/each_check.h"
#include "control/last_year_side.h"

namespace zelmina {
namespace {

using namespace checks;

// Last year's December rows of this year's base organisations, that are not totals, under their ids of this year.
Table last_years_details(ControlRun& run, QStringView table) {
    // Precondition: run.last_year is set, since it is dereferenced at once.
    const LastYearSide& last = *run.last_year;
    const std::set<int> base(run.strid.begin(), run.strid.end());
    // run.strid holds this year's ids while the saved rows carry last year's, so an id is
    // translated before it is looked up.
    Table rows = last.tables.saved(table).filter([&](ConstRow row) {
        return row[col::month_n] == 12 && is_detail(row) && base.contains(last.map.this_years(row[col::org_id]));
    });
    // Done after the filter, which needs the ids as they were saved; the other way round an id
    // would be translated twice.
    for (Row row : rows) row[col::org_id] = last.map.this_years(row[col::org_id]);
    return rows;
}

QString year_caption(const QString& column, int year) {
    return u"%1 %2 г."_s.arg(column).arg(year);
}

// What the check of 0503324's part 1 says, by the run that makes it.
struct Texts324 {
    QString title, message;
};

// Sets c(5) of this year, the opening balance, against c(12) of last December, the closing one.
// otkl is closing minus opening: 100 closed and 90 opened give 10.
bool opening_324_is_last_closing(ControlRun& run, const Texts324& texts) {
    Tally sides({code_field(col::ved), code_field(col::cst), code_field(col::kod)}, {c(5), c(12)});
    sides.add(details(run, u"k1_324"), {c(5)});
    sides.add(last_years_details(run, u"k1_324"), {c(12)});
    const int year = run.context.year();
    return report(run, deviating(sides.sums(), {{otkl, c(12), c(5)}}),
                  {.page = "q224_224",
                   .title = texts.title,
                   .columns = {{col::ved, "Код главы"},
                               {col::cst, "Код целевой статьи"},
                               {col::kod, "Код дохода"},
                               {c(12), year_caption("Гр.12", year - 1)},
                               {c(5), year_caption("Гр.5", year)},
                               {otkl, "Отклонение"}},
                   .message = texts.message});
}

bool opening_190_is_last_closing(ControlRun& run) {
    // c6 and c7 are read as text here, because they hold object numbers that belong to the key;
    // they are not amounts, as c(6) would be.
    const TextColumn k_name(u"k_name"), inn3(u"inn3"), object(u"c6"), before_receipt(u"c7");
    // Applied to both years, so a line with a blank name takes no part in the comparison on either
    // side.
    const auto named = [&](ConstRow row) { return !is_blank(row[k_name]); };
    const Table now = details(run, u"k_190").filter(named), before = last_years_details(run, u"k_190").filter(named);
    // Objects are told apart by their whole names, which a code's width would cut and so add together.
    const int name_width = std::max(now.field(k_name).width, before.field(k_name).width);
    Tally sides({code_field(col::str_num), text_field(k_name, name_width), code_field(inn3), code_field(object),
                 code_field(before_receipt)},
                {c(17), c(20)});
    const auto key_of = [&](ConstRow row) {
        // The values follow the order of the tally's key fields. line_number turns str_num into
        // text, since code_field declares that column as text in the tally.
        return Key{line_number(row), row[k_name], row[inn3], row[object], row[before_receipt]};
    };
    sides.add(now, {c(17)}, key_of);
    sides.add(before, {c(20)}, key_of);
    Table found = deviating(sides.sums(), {{otkl, c(20), c(17)}});
    // Has to come after the sums: it overwrites str_num, and lines with different numbers but the
    // same printed code would otherwise be added together. `now` goes first, so this year's code
    // is taken where the years differ.
    show_printed_line_codes(found, {&now, &before});
    const int year = run.context.year();
    return report(run, found,
                  {.page = "q190_190",
                   .title = "Обнаружено расхождение в ф.0503190 с прошлым годом",
                   .columns = {{col::str_num, "2.Код строки"},
                               {k_name, "1.Наименование показателя", 280},
                               {inn3, "3.ИНН учреждения"},
                               {object, "6.Номер объекта на отч.дату"},
                               {before_receipt, "7.Номер объекта до поступления"},
                               {c(17), year_caption("Гр.17", year)},
                               {c(20), year_caption("Гр.20", year - 1)},
                               {otkl, "Отклонение"}},
                   .message = "В отчете ф.190 обнаружено расхождение"});
}

}  // namespace

bool mdkgod0(ControlRun& run) {
    // The second check runs only if the first returns true, so a finding in 0503324 that stops the
    // checks also holds back the one in 0503190.
    return opening_324_is_last_closing(run, {"Обнаружено расхождение в ф.0503324.1 с прошлым , требуется пояснение",
                                             "В отчете ф.324 обнаружено расхождение, требуется пояснение "}) &&
           opening_190_is_last_closing(run);
}

// 0503324 is not reported for a month alone.
bool mdkgod00(ControlRun& run) {
    // Returns before the tables of either year are read, so this check does not need run.last_year
    // in a monthly run.
    if (run.is(ControlPeriod::monthly)) return true;
    return opening_324_is_last_closing(run,
                                       {"Обнаружено расхождение в ф.0503324.1 с прошлым годом, требуется пояснение",
                                        "В отчете ф.324 обнаружено расхождение , требуется пояснение"});
}

}  // namespace zelmina
