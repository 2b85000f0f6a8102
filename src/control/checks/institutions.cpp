// The preliminary checks of the institutions' forms (instruction 33n): relations that their formulas cannot
// express, between the sections of a form, its columns, or two forms of the same institution.

#include "control/checks/each_check.h"
#include "control/last_year_side.h"

namespace zelmina::checks {
namespace {

const TextColumn vbd{u"vbd"}, kind_column{u"plat_mark"};
// The numbers of an object of 0503790: at the reporting date, and before it was received.
const TextColumn object_now{u"c6"}, object_before{u"c7"};

// The kind of support of a row's organisation, as the lists show it ("ВФО"), and its digit.
QString kind_of(const ControlRun& run, ConstRow row) {
    const Organisation* one = run.directory.find(row[col::org_id]);
    return one ? one->plat_mark.trimmed() : QString();
}

Table with_kinds(const ControlRun& run, Table rows) {
    if (!rows.has(kind_column)) rows.add_column(text_field(kind_column, 10));
    if (!rows.has(vbd)) rows.add_column(text_field(vbd, 1));
    for (Row row : rows) {
        row[kind_column] = kind_of(run, row);
        row[vbd] = run.kinds.vbd(row[kind_column]);
    }
    return rows;
}

ListedColumn kind_listed() {
    return {kind_column, "ВФО"};
}

}  // namespace

// A debt that stood at the start of the year and neither grew nor shrank is overdue in full.
bool idle_debts_769_are_overdue(ControlRun& run) {
    const Table idle = with_kinds(run, details_of_all_kinds(run, u"g_769").filter([](ConstRow row) {
        return row[c(2)] != 0 && row[c(55)] == 0 && row[c(77)] == 0 && row[c(11)] != row[c(2)] &&
               slice(row[col::kod], 2, 1) != u"4";
    }));
    if (idle.empty()) return true;

    Table found = idle.sorted_by({dk, col::kod, kodbk});
    for (Row row : found) row[col::kod] = row[vbd] + slice(row[col::kod], 2, 8) + u'_' + row[dk].trimmed();
    found = found.select({col::kod, kodbk, c(2), c(55), c(77), c(9), c(11), vbd});
    const QString page = "q169_769";  // which the export shares with the debts of budget activity
    const bool collects = run.request.caller == ControlCaller::export_window;
    return report(run, collects ? run.sink().collect(page, found) : found,
                  {.page = page,
                   .title = "Обнаружено несоответствие просроченной задолженности в ф.0503769 ",
                   .columns = {{col::kod, "Код счета"},
                               {kodbk, "Код БК"},
                               {c(2), "гр.2 Ост.на НГ"},
                               {c(55), "гр.5 Увеличение зад."},
                               {c(77), "Гр.7 Уменьшение зад."},
                               {c(9), "гр.9 Ост.на КГ"},
                               {c(11), "гр.11 Просроч.зад."}},
                   .message = "В отчете 769 обнаружено несоответствие просроченной задолженности "});
}

// Operations without cash need an explanation.
bool non_cash_737_explained(ControlRun& run) {
    const Table found =
        with_kinds(run, run.tables.saved(u"k_737", run.strid0).filter([](ConstRow row) { return row[c(8)] != 0; }));
    const QString says = "В ф.0503737 обнаружено операции по некаccовым операциям, требуются пояснения";
    return report(run, found,
                  {.title = says,
                   .columns = {kind_listed(),
                               {col::str_num, "Код строки"},
                               {TextColumn(u"str_kod"), "Код аналитики"},
                               {c(8), "гр.8 Некассовые оп."}},
                   .message = says});
}

// The parts of a debt never exceed the debt.
bool columns_769_agree(ControlRun& run) {
    const Table rows = with_kinds(run, details_of_all_kinds(run, u"g_769"));
    struct Relation {
        int whole, part;
        QString whole_caption, part_caption, title;
    };
    const std::vector<Relation> relations{
        {9, 10, "гр.9 ост.на конец", "гр.10 в тч долгосрочная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.9>=гр.10), требуются пояснения"},
        {9, 11, "гр.9 ост.на конец", "гр.11 в тч просроченная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.9>=гр.11), требуются пояснения"},
        {2, 3, "гр.2 ост.на начало", "гр.3 в тч долгосрочная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.2>=гр.3), требуются пояснения"},
        {2, 4, "гр.2 ост.на начало", "гр.4 в тч просроченная",
         "В ф.0503769 обнаружено несоответствие по колонкам (гр.2>=гр.4), требуются пояснения"},
    };
    std::vector<Listing> listings;
    for (const Relation& relation : relations) {
        Table found = rows.filter([&](ConstRow row) { return row[c(relation.part)] > row[c(relation.whole)]; });
        if (found.empty()) continue;
        listings.push_back({relation.title,
                            std::move(found),
                            {kind_listed(),
                             {col::kod, "Код счета"},
                             {kodbk, "Код БК"},
                             {c(relation.whole), relation.whole_caption},
                             {c(relation.part), relation.part_caption}}});
    }
    if (listings.empty()) return true;
    Finding finding{.message = "В ф.0503769 обнаружено несоответствие по колонкам, требуются пояснения",
                    .listing = listings.front()};
    finding.further_listings.assign(listings.begin() + 1, listings.end());
    return run.report(std::move(finding));
}

// Accounts that the chart no longer has.
bool accounts_769_are_current(ControlRun& run) {
    static const QStringList outdated{"20541", "20582", "20691", "20930", "20983", "30291"};
    Columns amounts = c_range(2, 14);
    amounts.insert(amounts.end(), {c(55), c(77)});
    QStringList found;
    for (ConstRow row : details_of_all_kinds(run, u"g_769")) {
        const QString account = row[col::kod].trimmed();
        if (row.get(col::rasdel) == 0 && outdated.contains(slice(row[col::kod], 2, 5)) && any_amount(amounts)(row) &&
            !found.contains(account)) {
            found.append(account);
        }
    }
    if (found.isEmpty()) return true;
    const QString message = "В ф.0503769 обнаружены устаревшие коды счетов: " + found.join(u',');
    // The export only tells of them.
    if (run.request.caller != ControlCaller::export_window) return run.report({message});
    run.context.dialogs().inform({.text = message, .title = "Внимание!"});
    return true;
}

bool remove_ownerless_institution_rows(ControlRun& run) {
    remove_ownerless_rows(run, {"g_768", "g_769", "g_772", "g_776"});
    return true;
}

bool objects_790_open_as_closed(ControlRun& run) {
    const LastYearSide& last = *run.last_year;
    const std::set<int> base(run.strid.begin(), run.strid.end());
    const auto of_objects = [](ConstRow row) { return !row[col::calc_mark] && !row[col::k_name].trimmed().isEmpty(); };
    const Fields key{code_field(col::str_num), code_field(col::k_name), code_field(TextColumn(u"inn3")),
                     code_field(object_now), code_field(object_before)};
    const Columns amounts{c(17), c(20)};
    Tally objects(key, amounts);
    const auto key_of = [](ConstRow row) {
        return Key{QString::number(row[col::str_num]), row[col::k_name].trimmed(), row[TextColumn(u"inn3")].trimmed(),
                   row[object_now].trimmed(), row[object_before].trimmed()};
    };
    objects.add(run.tables.saved(u"k_790", run.strid).filter(of_objects), {c(17)}, key_of);
    const Table december = last.tables.saved(u"k_790").filter([&](ConstRow row) {
        return row[col::month_n] == 12 && of_objects(row) && base.contains(last.map.this_years(row[col::org_id]));
    });
    objects.add(december, {c(20)}, key_of);
    const Table found = deviating(objects.sums(), {{otkl, c(20), c(17)}});
    const QString this_year = QString::number(run.context.year()), last_year = QString::number(run.context.year() - 1);
    return report(run, found,
                  {.page = "q790_790",
                   .title = "Обнаружено расхождение в ф.0503790 с прошлым годом",
                   .columns = {{col::str_num, "2.Код строки"},
                               {col::k_name, "1.Наименование показателя"},
                               {TextColumn(u"inn3"), "3.ИНН учреждения"},
                               {object_now, "6.Номер объекта на отч.дату"},
                               {object_before, "7.Номер объекта до поступления"},
                               {c(17), "Гр.17 " + this_year + " г."},
                               {c(20), "Гр.20 " + last_year + " г."},
                               {otkl, "Отклонение"}},
                   .message = "В отчете ф.790 обнаружено расхождение"});
}

}  // namespace zelmina::checks
