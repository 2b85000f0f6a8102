// Appendix 3: the execution of the consolidated budget of a municipal district, line by line for the consolidated
// budget, the district's own, the settlements together and then budget by budget, from the members' 0503117.

#include <set>

#include "app/codes.h"
#include "app/context.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/by_level.h"
#include "calc/derived/r117317.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr int first_settlement = 1001, last_settlement = 1022;
// On paper: so many settlements' pairs to a sheet, which then is as wide as the first.
constexpr int settlements_a_sheet = 4;

AmountColumn amount(int number) {
    return AmountColumn(u"c"_s + QString::number(number));
}

// The plan column of the pair of a settlement's budget number; its fact is the next one.
int plan_column_of(int budget_number) {
    return 2 * (budget_number - 1000) + 9;
}

// Characters 5 to 8 of an INN: the budget's number within the budget code.
QString budget_number(const Organisation& organisation) {
    return slice(organisation.inn.trimmed(), 5, 4);
}

const Columns& amounts_444() {
    static const Columns all = [] {
        Columns columns;
        for (int k = 3; k <= 54; ++k) columns.push_back(amount(k));
        return columns;
    }();
    return all;
}

// Where a member's plan and fact go: the consolidated budget, the district or the settlements, and its own pair.
std::vector<int> plan_columns_of(const Organisation& member) {
    const BudgetLevel level = level_of_code(member.innsv);
    std::vector<int> columns{3};
    if (level == BudgetLevel::municipal_district) return {3, 5, 9};
    if (level == BudgetLevel::rural_settlement || level == BudgetLevel::urban_settlement) {
        columns.push_back(7);
        bool number = false;
        const int budget = budget_number(member).toInt(&number);
        if (number && budget_number(member).startsWith(u"10") && budget >= first_settlement &&
            budget <= last_settlement) {
            columns.push_back(plan_column_of(budget));
        }
    }
    return columns;
}

class k_444 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return {}; }
    Table itog_click(Table rows, const Totals& totals) override;
    Printout print_proc(const Table& shown) const override;
    // "Создать отчет" calculates as "Расчет" does, for the consolidating organisation only, and leaves the totals to
    // the next save or "Пересчитать итоги".
    void new_templ() override { take(calculateform(), Totalling::later); }
};

const ReportClass<k_444> registered("k_444");

QString code_mask(ConstRow row) {
    switch (row[col::rasdel]) {
        case 1: return dohod_mask.toString();
        // Grouped as expense codes were before 2016, whatever the year.
        case 2: return ras_mask(2015).toString();
        default: return ist_mask.toString();
    }
}

FormDescription k_444::describe() const {
    const Organisations directory(folder());
    QString district;
    for (const Organisation& organisation : directory.all()) {
        if (level_of_code(organisation.innsv) == BudgetLevel::municipal_district &&
            organisation.inn.trimmed().size() == 8) {
            district = budget_number(organisation);
            break;
        }
    }
    ReportColumns columns{
        key_column(col::rasdel, u"Раздел", 30).frozen(),
        key_column(col::k_name, u"1. Наименование показателя", 254).frozen(),
        key_column(col::kod, u"2. КБК", 145).frozen().mask_by(code_mask),
        key_column(col::str_num, u"Код строки", 50).frozen().shown(false),
        amount_column(amount(3), u"3. Конс.бюджет утверждено").read_only(),
        amount_column(amount(4), u"4. Конс.бюджет исполнено").read_only(),
        amount_column(amount(5), u"5. Бюджет МР утверждено"),
        amount_column(amount(6), u"6. Бюджет МР исполнено"),
        amount_column(amount(7), u"7. Бюджеты ГСП, утверждено всего").read_only(),
        amount_column(amount(8), u"8. Бюджеты ГСП, исполнено всего").read_only(),
        amount_column(amount(9), u"9. "_s + district + u" Утверждено "_s),
        amount_column(amount(10), u"10. "_s + district + u"  Исполнено"_s),
    };
    std::set<int> numbers;
    for (const Organisation& organisation : directory.all()) {
        const QString inn = organisation.inn.trimmed();
        const int number = budget_number(organisation).toInt();
        if (inn.size() == 8 && inn.startsWith(context().KodB()) && budget_number(organisation) != district &&
            number >= first_settlement && number <= last_settlement) {
            numbers.insert(number);
        }
    }
    for (const int number : numbers) {
        const int plan = plan_column_of(number);
        columns.push_back(amount_column(amount(plan), u"%1. %2 Утверждено"_s.arg(plan).arg(number)));
        columns.push_back(amount_column(amount(plan + 1), u"%1. %2  Исполнено"_s.arg(plan + 1).arg(number)));
    }
    // The section only orders the grid; the printed appendix starts with the name. Each budget's pair stands under
    // the budget's name: the district's under text 1, the settlements' numbered 1001 to 1022 under texts 2 to 23.
    // The template is the same for every district, so it holds every settlement's pair, a few to a sheet beside the
    // lines' names and codes, and the pairs of the settlements that a district has reach the paper whichever they are.
    const auto pair_of = [](int plan, int text) {
        return std::vector{numbered(print_amount(amount(plan), u"<TEXT%1>|Утверждено"_s.arg(text)), plan),
                           numbered(print_amount(amount(plan + 1), u"<TEXT%1>|Исполнено"_s.arg(text)), plan + 1)};
    };
    std::vector<PrintSheet> sheets(1);
    for (const ReportColumn& column : columns) {
        if (!column.is_amount) {
            if (column.is_shown && column.is_exchanged && column.field != ColumnName(col::rasdel))
                sheets[0].columns.push_back({column.field});
        } else if (const int number = column.field.name().mid(1).toInt(); number < plan_column_of(1000)) {
            sheets[0].columns.push_back(numbered({column.field}, number));
        }
    }
    std::ranges::copy(pair_of(plan_column_of(1000), 1), std::back_inserter(sheets[0].columns));
    for (int first = first_settlement; first <= last_settlement; first += settlements_a_sheet) {
        PrintSheet& sheet = sheets.emplace_back(PrintSheet{.heading = "Бюджеты поселений"});
        sheet.columns = {{col::k_name}, {col::kod}};
        for (int number = first; number < first + settlements_a_sheet && number <= last_settlement; ++number)
            std::ranges::copy(pair_of(plan_column_of(number), number - 999), std::back_inserter(sheet.columns));
    }
    return {.columns = without_consolidation(std::move(columns)),
            .dynamic999 = false,
            .members = {.consolidator = Consolidator::budget_code, .report_month_only = true},
            .prints = {{.templ_name = "f_pril3",
                        .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ КОНСОЛИДИРОВАННОГО БЮДЖЕТА РАЙОНА",
                        .header = PrintTemplate::Header::district,
                        .sheets = std::move(sheets)}}};
}

// Every sheet of the appendix prints the same rows, each its own columns of them. A sheet of settlements none of
// which the district has is left out.
Printout k_444::print_proc(const Table& shown) const {
    const FormDescription& form = description();
    const std::vector<PrintSheet>& sheets = form.prints.front().sheets;
    Printout printout{.tables = std::vector(sheets.size(), shown)};
    const auto is_the_districts = [&](const PrintColumn& column) {
        return column.kind == PrintColumn::Kind::amount &&
               std::ranges::find(form.columns, column.field, &ReportColumn::field) != form.columns.end();
    };
    for (std::size_t number = 2; number <= sheets.size(); ++number) {
        if (std::ranges::none_of(sheets[number - 1].columns, is_the_districts)) printout.sheets_left_out.insert(number);
    }
    return printout;
}

Calculation k_444::from_members() {
    const Organisations directory(folder());
    const std::set<int> with_incomes = [&] {
        std::set<int> ids;
        for (ConstRow row : folder().read(u"mdoh_117", {.month = month()}))
            if (row[col::org_id] != org_id()) ids.insert(row[col::org_id]);
        return ids;
    }();
    if (with_incomes.empty()) {
        context().dialogs().inform({"Для расчета нет данных", "Возврат"});
        return {};
    }
    const auto member_of = [&](int id) -> const Organisation* {
        const Organisation* member = directory.find(id);
        return member && member->sv_id != 0 && member->plat_mark.trimmed() == organisation().plat_mark.trimmed()
                   ? member
                   : nullptr;
    };

    const Table scheme = folder().read(u"templ3");
    std::map<int, std::vector<Decimal>> sums;  // by line number: c3 to c54
    const auto add = [&](ConstRow line, const Organisation& member, const Decimal& plan, const Decimal& fact) {
        auto& line_sums = sums.try_emplace(line[col::str_num], amounts_444().size(), Decimal(0)).first->second;
        for (const int column : plan_columns_of(member)) {
            line_sums[column - 3] += plan;
            line_sums[column - 2] += fact;
        }
    };

    // Incomes, as each member's lines of 0503317 have them.
    const Table income_lines = scheme.filter(equals(col::rasdel, 1));
    for (const int id : with_incomes) {
        const Organisation* member = member_of(id);
        if (!member) continue;
        const Lookup laid(incomes_on_0503317_lines(context(), id, month()), trimmed(col::kod));
        for (ConstRow line : income_lines) {
            if (const auto found = laid.find({line[col::kod].trimmed()}))
                add(line, *member, (*found)[col::plan], (*found)[col::fact]);
        }
    }
    // Expenses by section.
    const Table expense_lines = scheme.filter(equals(col::rasdel, 2));
    for (ConstRow row : folder().read(u"mras_117", {.month = month(), .where = is_detail})) {
        const Organisation* member = member_of(row[col::org_id]);
        if (!member) continue;
        for (ConstRow line : expense_lines) {
            if (slice(line[col::kod], 4, 2) == slice(row[col::rasd], 1, 2))
                add(line, *member, row[col::plan], row[col::fact]);
        }
    }
    // Sources: a row may count on several lines, by group, kind and sub-kind.
    const Table source_lines = scheme.filter(equals(col::rasdel, 3));
    for (ConstRow row : folder().read(u"mist_117", {.month = month()})) {
        const Organisation* member = member_of(row[col::org_id]);
        if (!member) continue;
        const QString code = row[col::kod];
        for (ConstRow line : source_lines) {
            const QString own = line[col::kod];
            const int times =
                int(row[col::calc_mark] && slice(own, 6, 6) == u"000000" && own.trimmed() == code.trimmed()) +
                int(!row[col::calc_mark] && slice(own, 8, 13) == u"0000000000000" &&
                    slice(own, 4, 4) == slice(code, 4, 4)) +
                int(!row[col::calc_mark] && slice(own, 4, 4) == slice(code, 4, 4) &&
                    slice(own, 18, 1) == slice(code, 18, 1)) +
                int(!row[col::calc_mark] && slice(own, 10, 11) == u"00000000000" && slice(own, 8, 2) != u"00" &&
                    slice(own, 4, 6) == slice(code, 4, 6));
            for (int k = 0; k < times; ++k) add(line, *member, row[col::plan], row[col::fact]);
        }
    }

    Table rows = calculation_order().rows.structure();
    for (ConstRow line : scheme) {
        Row added = rows.append(line);
        const auto found = sums.find(line[col::str_num]);
        for (std::size_t k = 0; k < amounts_444().size(); ++k)
            added.set(amounts_444()[k], found == sums.end() ? Decimal(0) : found->second[k]);
    }
    rows.fill(col::org_id, org_id());
    rows.fill(col::month_n, month());
    return Calculation::of(rows);
}

// Three passes; only the total lines take the sums of the lines that name them. The report is one organisation's:
// a line that its rows lack, as one that the scheme has gained since they were saved, totals as any other.
Table k_444::itog_click(Table rows, const Totals&) {
    const Lookup working(rows, {col::str_num});
    Table lines = rows.structure();
    for (int pass = 0; pass < 3; ++pass) lines.add_column(integer_field(col::itog[pass]));
    for (ConstRow line : scheme()) {
        const auto row = working.find({line[col::str_num]});
        Row added = row ? lines.append(*row) : lines.append();
        added.assign(line, {col::rasdel, col::str_num, col::kod, col::k_name, col::calc_mark});
        if (!row) clear_amounts(added, amounts_444());
        for (int pass = 0; pass < 3; ++pass) added.set(col::itog[pass], line[col::itog[pass]]);
    }
    total_by_links(lines, {.passes = 3, .within = {}, .amounts = amounts_444(), .takes = [](ConstRow line) {
                               return line[col::calc_mark] ? Takes::sum : Takes::nothing;
                           }});
    return lines.without({col::itog[0], col::itog[1], col::itog[2]});
}

}  // namespace
}  // namespace zelmina
