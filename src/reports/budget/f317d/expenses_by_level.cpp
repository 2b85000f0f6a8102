// The expenses of 0503317 in the older layout of columns (the consolidated budget, city districts, municipal
// districts, settlements), by KOSGU, from the members' 0503117 in the columns of their budgets' levels. The budget
// may keep the approved amounts it has saved and take only the executed ones from its members.

#include "app/codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr int expense_line = 200;
// Detail rows share one line number, just after that of the total, so it is the code that tells
// them apart.
constexpr int total_line = 2000000, detail_line = total_line + 1;
const QString total_code = QStringLiteral("00096000000000000000");

constexpr AmountColumn c54{u"c54"}, c55{u"c55"}, c59{u"c59"}, c60{u"c60"};
// Paired by position with the executed columns and with the levels in by_level(): the second
// entries, c[8] and c[16], are the city districts. A change in one list needs the same change in
// the others.
const Columns approved{c[6], c[8], c[9], c[10], c[11]};
const Columns executed{c[14], c[16], c[17], c[18], c[19]};
// The columns that the total line adds up from the details. c[5] and c[13] are among them, but
// itog_click derives them anew afterwards.
const Columns summed_amounts{c[4],  c[5],  c[6],  c[7],  c[8],  c[9],  c[10], c[11], c[12], c[13],
                             c[14], c[15], c[16], c[17], c[18], c[19], c54,   c55,   c59,   c60};

const Columns both = approved + executed;

// Level "5", the urban settlements, has no column in this layout.
LevelMap by_level() {
    // The order follows the approved and executed lists, with one level for each of their five
    // columns.
    const BudgetLevel levels[] = {BudgetLevel::region, BudgetLevel::city_district, BudgetLevel::municipal_district,
                                  BudgetLevel::rural_settlement, BudgetLevel::federal};
    LevelMap map;
    for (std::size_t k = 0; k < approved.size(); ++k) {
        map.push_back({col::plan, levels[k], AmountColumn(approved[k])});
        map.push_back({col::fact, levels[k], AmountColumn(executed[k])});
    }
    return map;
}

// Builds a code of 20 characters when the section has 4, the article 7 and the KOSGU 3: "0104",
// "0020400" and "211" give "00001040020400000211". from_members reads the KOSGU back from offset
// 17, so the lengths of the parts matter.
QString expense_code(ConstRow row) {
    return QStringLiteral("000") + QString(row[col::rasd]).trimmed() + QString(row[col::cst]).trimmed() +
           QStringLiteral("000") + QString(row[col::eco_st]).trimmed();
}

bool is_total(ConstRow row) {
    return row[col::calc_mark];
}

// Rows hold details by code plus one total line for an organisation. from_members builds only the
// details; the total and the consolidated columns are made in itog_click.
class k_317_f : public creport {
public:
    using creport::creport;

private:
    int rasdel() const override { return 2; }
    FormDescription describe() const override;
    Calculation from_postings() override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;

    // As every option of the form, from the first line of the scheme's section of expenses.
    bool plan_is_calculated() const { return option(scheme_col::voc_plan); }
    // The budget's own saved approved amounts of the month, else of the month before.
    Table saved_plan() const;
};

const ReportClass<k_317_f> registered("k_317_f");

FormDescription k_317_f::describe() const {
    // Red where less is approved than executed, as with 90 against 100; equal amounts and total
    // lines stay plain. Both columns are captured by value, since the test is used after
    // describe() returns.
    const auto below = [](const ColumnName& left, const ColumnName& right) {
        return [left, right](ConstRow row) {
            return !is_total(row) && row.value(left).as<Decimal>() < row.value(right).as<Decimal>();
        };
    };
    FormDescription form{
        .columns = without_consolidation(
            {key_column(col::k_name, u"1.Наименование показателя", 254), key_column(col::str317, u"2.Код строки", 30),
             key_column(col::kod, u"3.Код расхода", 140).mask(ras_mask(context().year())),
             amount_column(c[5], u"5.Утверждено:конс. БС РФ.").read_only().red_if(below(c[5], c[13])),
             amount_column(c[8], u"8.Утверждено: бюджеты ГО").red_if(below(c[8], c[16])),
             amount_column(c[9], u"9.Утверждено: бюджеты МР").red_if(below(c[9], c[17])),
             amount_column(c[10], u"10.Утверждено: бюджеты ГиСП").red_if(below(c[10], c[18])),
             amount_column(c[13], u"13.Исполнено:конс. БС РФ").read_only(),
             amount_column(c[16], u"16.Исполнено: бюджеты ГО"), amount_column(c[17], u"17.Исполнено: бюджеты МР"),
             amount_column(c[18], u"18.Исполнено: бюджеты ГиСП")}),
        .uni_key = {col::kod},
        .candkey = {col::org_id, col::kod},
        .dynamic999 = false,
        .prints = {{.templ_name = "f_317_r", .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ КОНСОЛИДИРОВАННОГО БЮДЖЕТА"}},
    };
    // Organisations below a financial body get no rule for members. Total lines and rows without a
    // section are left out of the members' tables, so that a member's total is not added to its
    // own details.
    if (context().OrgType() >= OrganisationType::financial_body) {
        form.members = {
            .consolidator = Consolidator::budget_code,
            // A financial body's own budget is among those that it consolidates.
            .rule = {.with_level = true, .head_too = context().OrgType() == OrganisationType::financial_body},
            .tables = {"dras_117"},
            .rows = [](ConstRow row) { return !is_total(row) && !QString(row[col::rasd]).trimmed().isEmpty(); },
            .by_level = by_level()};
    }
    return form;
}

// Only the budget itself calculates the form.
Calculation k_317_f::from_postings() {
    // Neither branch calculates anything: they differ only in the message, and both end in a
    // failure.
    if (context().OrgType() < OrganisationType::financial_body) {
        tell(
            {"Расчёт формы 0503317d не предусмотрен для данного статуса организации.", "Внимание!", Icon::information});
    } else {
        tell({"Для расчёта формы 0503317d выберите из списка организаций код бюджета" + context().KodB(), "Внимание!",
              Icon::information});
    }
    return Calculation::failure();
}

Table k_317_f::saved_plan() const {
    // One nonzero approved column is enough. Saved totals are ignored, because itog_click makes
    // new ones.
    const auto with_plan = [](ConstRow row) {
        if (is_total(row)) return false;
        for (const ColumnName& column : approved) {
            if (!row.value(column).as<Decimal>().is_zero()) return true;
        }
        return false;
    };
    // The first month that has a plan wins, and the two are not mixed. In January the second value
    // is 0 and the search stops, so December of the year before is not looked up.
    for (const int month : {this->month(), this->month() - 1}) {
        if (month < 1) break;
        Table rows = folder().read(form().param_str, {.organisations = {{org_id()}}, .month = month}).filter(with_plan);
        if (!rows.empty()) return rows;
    }
    // An empty table tells from_members that there is nothing to put in place of the calculated
    // plan.
    return {};
}

// Members' rows are recoded and summed, empty codes are dropped, the descriptive fields are filled
// in, and then the saved plan may replace the calculated one.
Calculation k_317_f::from_members() {
    const Table members = members_rows();
    // The classifier may be absent from the year's folder; names then stay blank and the amounts
    // are unaffected.
    const Table names = folder().has(u"eco_cl") ? folder().read(u"eco_cl") : Table();
    const Lookup kosgu(names, {col::eco_st});

    Table rows = working_form({});
    for (ConstRow member : members) {
        Row row = rows.append();
        row[col::kod] = expense_code(member);
        for (const ColumnName& column : both) row.set(column, member.value(column));
    }
    // Different members, and rows of one member that differ only in parts the code does not hold,
    // come together here.
    rows = rows.sum_by({col::kod}, both);
    // Done after the summing, so a code on which 50 and -50 cancel out in its only filled column
    // goes too.
    rows.erase_if([](ConstRow row) {
        for (const ColumnName& column : both) {
            if (!row.value(column).as<Decimal>().is_zero()) return false;
        }
        return true;
    });
    // These fields are set after the summing, which goes by the code alone. The organisation,
    // kod_id and line number must be in place before the saved plan is merged, as they are part of
    // its key.
    for (Row row : rows) {
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[col::kod_id] = 0;
        row[col::str317] = expense_line;
        row[col::str_num] = detail_line;
        row[col::calc_mark] = false;
        const QString code = row[col::kod];
        // The last three characters of the code are the KOSGU; an unknown one leaves the name
        // blank.
        const auto name = kosgu.find({QString(code.mid(17, 3))});
        row[col::k_name] = name ? QString((*name)[col::eco_name]) : QString();
    }

    if (!plan_is_calculated()) {
        Table plan = working_form(saved_plan());
        // Without a saved plan, the approved amounts from the members remain even though the
        // option is off.
        if (!plan.empty()) {
            // The members' plan is cleared first, or it would be added to the saved one.
            for (Row row : rows) clear_amounts(row, approved);
            for (Row row : plan) {
                // The saved execution gives way to the fresh one. The corrections c54 and c55 are
                // kept with the plan.
                clear_amounts(row, executed + Columns{c59, c60});
                // The plan may come from the month before, so its rows are moved to the current
                // one.
                row[col::month_n] = month();
                row[col::org_id] = org_id();
                row[col::kod_id] = 0;
            }
            rows.append(plan);
            // Joins plan and execution in one row: a saved row with 100 approved and a calculated
            // row of the same key with 80 executed become 100 and 80. A code found only in the
            // plan stays with no execution.
            rows = rows.sum_by({col::org_id, col::kod_id, col::kod, col::str_num}, both + Columns{c54, c55, c59, c60});
        }
    }
    return Calculation::of(rows.sorted_by({col::kod}));
}

// Old totals are thrown away and made again from the details, so running it repeatedly does not
// double them. The total stands before the details of its organisation.
Table k_317_f::itog_click(Table rows, const Totals&) {
    Table result = rows.structure();
    for (const Table& report : rows.group_by({col::org_id})) {
        const Table details = report.filter([](ConstRow row) { return !is_total(row); }).sorted_by({col::kod});
        Row total = result.append();
        // A group may consist of an old total alone; the organisation is then taken from that row.
        total[col::org_id] = details.empty() ? int(report.front()[col::org_id]) : int(details.front()[col::org_id]);
        total[col::month_n] = report.front()[col::month_n];
        total[col::kod_id] = 0;
        total[col::kod] = total_code;
        total[col::str_num] = total_line;
        total[col::str317] = expense_line;
        total[col::k_name] = QStringLiteral("Расходы всего");
        total[col::calc_mark] = true;
        for (const ColumnName& column : summed_amounts) total.set(column, details.sum(column));
        result.append(details);
    }
    // Runs over details and totals alike, replacing the sums just made: 100, 40 and 10 in the
    // three levels give 150. The region and federal columns are not part of it.
    for (Row row : result) {
        row[c[5]] = row[c[8]] + row[c[9]] + row[c[10]];
        row[c[13]] = row[c[16]] + row[c[17]] + row[c[18]];
    }
    return result;
}

}  // namespace
}  // namespace zelmina
