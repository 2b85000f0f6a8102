// Appendix 7: the rural settlements' expenses on the upkeep of their bodies of local self-government, settlement by
// settlement and then for all of them, from their saved 0503117.

#include <set>

#include "app/context.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/by_level.h"
#include "calc/totals/expense_subtotals.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr QStringView all_settlements = u"99999999";
constexpr QStringView settlement_total = u"000.0000.";
constexpr CellMark unadmitted_pair{u'P'};

// The code's parts, each trimmed, joined by points: administrator, section and subsection, target article, expense
// kind and КОСГУ.
QString dotted(ConstRow row) {
    return QStringList{row[col::ved].trimmed(), row[col::rasd].trimmed(), row[col::cst].trimmed(),
                       row[col::vid].trimmed(), row[col::eco_st].trimmed()}
        .join(u'.');
}

// The expense kind and КОСГУ of a dotted code, whatever the length of its target article.
std::pair<QString, QString> kind_and_operation(QStringView code) {
    const QList<QStringView> parts = code.split(u'.');
    return {parts.value(3).toString(), parts.value(4).toString()};
}

class k_012 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return {}; }
    Table itog_click(Table rows, const Totals& totals) override;
    // "Создать отчет" calculates as "Расчет" does, for the consolidating organisation only, and leaves the totals to
    // the next save or "Пересчитать итоги".
    void new_templ() override { take(calculateform(), Totalling::later); }
};

const ReportClass<k_012> registered("k_012");

FormDescription k_012::describe() const {
    return {.columns = without_consolidation(
                {key_column(col::k_name, u"1. Наименование показателя", 254).frozen(),
                 key_column(col::kod, u"2. Код расходов бюджетной классификации", 145).frozen().red_if(unadmitted_pair),
                 amount_column(col::plan, u"3. Утвержденные бюджетные назначения").not_exchanged(),
                 amount_column(col::fact, u"4. Исполнено").not_exchanged()}),
            .uni_key = {col::inn, col::str_num},
            .candkey = {col::inn, col::str_num},
            .members = {.consolidator = Consolidator::budget_code},
            // The amounts travel in no package, but are printed all the same.
            .prints = {{.templ_name = "f_pril12",
                        .title = "ОТЧЕТ ПО РАСХОДАМ НА СОДЕРЖАНИЕ ОРГАНОВ МЕСТНОГО САМОУПРАВЛЕНИЯ",
                        .header = PrintTemplate::Header::district,
                        .sheets = {{.columns = {{col::k_name},
                                                {col::kod},
                                                {col::plan, "Утвержденные бюджетные назначения"},
                                                {col::fact, "Исполнено"}}}}}}};
}

Calculation k_012::from_members() {
    const Table scheme = folder().read(u"templ12");
    std::set<QString> subsections;
    for (ConstRow line : scheme) subsections.insert(slice(line[col::kod], 5, 4).trimmed());
    const Organisations directory(folder());
    std::vector<int> rural;
    for (const Organisation& member : directory.all())
        if (level_of_code(member.innsv) == BudgetLevel::rural_settlement) rural.push_back(member.id);

    Table rows =
        folder().read(u"mras_117", {.organisations = rural, .month = month(), .where = [&](ConstRow row) {
                                        return !row[col::calc_mark] && subsections.contains(row[col::rasd].trimmed());
                                    }});
    // Without its administrator a code of two administrators of one settlement is one line of its block.
    rows.fill(col::ved, u"000"_s);
    rows = rows.sum_by({col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::eco_st},
                       {col::plan, col::fact});
    const ExpenseSubtotals subtotals = itog_click2_16(folder(), rows, {});
    Table selection = subtotals.rows;
    selection.append(subtotals.dropped);

    // Each target article's group of three characters, named and numbered as the last of its rows in the order of
    // their codes.
    Table groups = selection.filter([](ConstRow row) { return !row[col::calc_mark] && !is_blank(row[col::cst]); })
                       .sorted_by({col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::eco_st});
    for (Row row : groups) {
        row[col::cst] = slice(row[col::cst], 1, 3) + u"0000"_s;
        row[col::vid] = u"000"_s;
        row[col::eco_st] = u"000"_s;
    }
    groups = groups.sum_by({col::org_id, col::ved, col::rasd, col::cst}, {col::plan, col::fact});
    groups.fill(col::calc_mark, true);
    selection.append(groups);

    const std::array<std::pair<TextColumn, QString>, 5> empty_codes{
        std::pair{col::ved, u"000"_s}, std::pair{col::rasd, u"0000"_s}, std::pair{col::cst, u"0000000"_s},
        std::pair{col::vid, u"000"_s}, std::pair{col::eco_st, u"000"_s}};
    Table form = calculation_order().rows.structure();
    const auto line_name = [&](int line) { return scheme.first(col::k_name, equals(col::str_num, line)).value_or(""); };
    for (Row row : selection) {
        for (const auto& [column, code] : empty_codes)
            if (is_blank(row[column])) row[column] = code;
        const Organisation* settlement = directory.find(row[col::org_id]);
        Row added = form.append({{col::inn, settlement ? settlement->inn : QString()},
                                 {col::kod, dotted(row)},
                                 {col::k_name, row[col::eco_name]},
                                 {col::str_num, row[col::str_num]},
                                 {col::plan, row[col::plan]},
                                 {col::fact, row[col::fact]}});
        const QString code = added[col::kod];
        if (code.contains(u".0020000.")) added[col::k_name] = line_name(20);
        if (code.contains(u".500.000")) added[col::k_name] = line_name(40);
        if (code.contains(settlement_total) && settlement)
            added[col::k_name] = u"    "_s + settlement->org_name.toUpper();
    }
    form = form.sorted_by({col::inn, col::kod});

    Table summed = form.sum_by({col::kod}, {col::plan, col::fact});
    summed.fill(col::inn, all_settlements.toString());
    summed.update([](ConstRow row) { return row[col::kod].contains(settlement_total); },
                  [](Row row) { row[col::k_name] = u"    ИТОГО ПО ПОСЕЛЕНИЯМ"_s; });
    form.append(summed);
    for (Row row : form) row[col::calc_mark] = row[col::kod].contains(settlement_total);
    form.fill(col::org_id, org_id());
    form.fill(col::month_n, month());
    return Calculation::of(form);
}

// A pair of expense kind and КОСГУ that the list of admitted pairs lacks, unless the КОСГУ is a group's or none.
Table k_012::itog_click(Table rows, const Totals&) {
    std::set<QString> admitted;
    for (ConstRow pair : folder().read(u"pril5").filter(is_detail))
        admitted.insert(pair[col::vid].trimmed() + pair[col::eco_st].trimmed());
    std::set<QString> groups;
    for (ConstRow operation : folder().read(u"eco_cl").filter([](ConstRow row) { return row[col::calc_mark]; }))
        groups.insert(operation[col::eco_st].trimmed());

    clear_cell_marks(rows);
    mark_cells(rows, unadmitted_pair, [&](ConstRow row) {
        if (row[col::calc_mark]) return false;
        const auto [kind, operation] = kind_and_operation(row[col::kod]);
        return operation != u"000" && !groups.contains(operation) && !admitted.contains(kind + operation);
    });
    return rows;
}

}  // namespace
}  // namespace zelmina
