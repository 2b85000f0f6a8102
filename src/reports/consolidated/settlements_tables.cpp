// The tables of consolidated settlements of 0503320 and 0503321: what the members of each budget level have
// settled with the budgets of the city districts, municipal districts, urban and rural settlements of the
// territory, as their certificates of settlements (0503125) declare it, on the lines of the scheme. The two differ
// in how a line names its settlements: by the certificate's account, or by the КОСГУ of the settlement's account.

#include "app/context.h"
#include "app/organisations.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr TextColumn kod317{u"kod317"}, kosgu{u"kosgu"}, vidb0{u"vidb0"};
constexpr FlagColumn iskl{u"iskl"};  // the line is left out of the table

// With the budgets of city districts (4), municipal districts (5), urban (13) and rural settlements (10).
const std::array<std::pair<int, AmountColumn>, 4> by_element{{{4, c[5]}, {5, c[8]}, {13, c[9]}, {10, c[10]}}};
const Columns amounts{c[5], c[8], c[9], c[10], c[12]};

// What tells the twins apart.
struct Twin {
    TextColumn lists;  // the scheme's column that names the line's settlements
    bool of_results;   // by the КОСГУ of the settlement's account, and only settlements with a correspondent
    QStringView templ_name;
};

const Twin balance_table{kod317, false, u"f_320_k"};
const Twin results_table{kosgu, true, u"f_317_k"};

// Whether some line names the certificate's account, or its КОСГУ, among those that it lists.
bool is_taken(const Twin& twin, const QString& f_chet, const QStringList& listed) {
    const QString named = twin.of_results ? f_chet.right(3) : f_chet;
    return std::ranges::any_of(listed, [&](const QString& names) { return occurs(named, names); });
}

// The members' settlements summed by account, counterparty's budget element and the elements of the member's own
// level, each into the column of the counterparty's.
Table settlement_groups(const Context& context, const Organisation& head, int month, const Twin& twin,
                        const Table& lines) {
    QStringList listed;
    for (ConstRow line : lines)
        if (!is_blank(line[twin.lists])) listed.push_back(line[twin.lists].trimmed());

    const bool of_members = context.OrgType() == OrganisationType::budgets;
    const QString territory = context.okat();
    Table rows = context.folder().read(u"m_125", {.month = month, .where = [&](ConstRow row) {
                                                      return (row[col::org_id] != head.id) == of_members &&
                                                             !row[col::calc_mark] && !is_blank(row[col::chet]) &&
                                                             is_taken(twin, row[f_chet].trimmed(), listed) &&
                                                             (!twin.of_results || !is_blank(row[korrch]));
                                                  }});
    const MemberLevels levels(context.folder());
    Table groups{text_field(col::chet, 9), text_field(vidb, 2), text_field(TextColumn(u"zna"), 30)};
    for (const auto& [element, column] : by_element) groups.add_column(amount_field(column));
    for (ConstRow row : rows) {
        const QString party = row[okato].trimmed();
        if (party.isEmpty() || territory.isEmpty() || slice(party, 1, 5) != slice(territory, 1, 5)) continue;
        if (levels.of(row[col::org_id]) == BudgetLevel::none) continue;
        Row group = groups.append({{col::chet, row[col::chet].trimmed()},
                                   {vidb, row[vidb].trimmed()},
                                   {TextColumn(u"zna"), levels.elements_of(row[col::org_id])}});
        const Decimal amount = twin.of_results ? row[debit] - row[credit] : row[debit] + row[credit];
        for (const auto& [element, column] : by_element) {
            if (row[vidb].toInt() == element) group[column] = amount;
        }
    }
    return groups.sum_by({col::chet, vidb, TextColumn(u"zna")});
}

class SettlementsTable : public creport {
public:
    SettlementsTable(Context& context, FormRow form, Scope scope, const Twin& twin)
        : creport(context, std::move(form), scope), twin_(twin) {}

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }

    Table lines() const {
        return scheme().filter([](ConstRow line) { return !line[iskl]; });
    }

    const Twin& twin_;
};

FormDescription SettlementsTable::describe() const {
    const auto negative = [](const AmountColumn& column) { return [column](ConstRow row) { return row[column] < 0; }; };
    FormDescription form{
        .columns =
            {
                key_column(col::k_name, u"1. Наименование показателя", 254),
                key_column(col::kod, u"2. Код строки", 50),
                key_column(vidb, u"Эл. бюд.", 30),
                amount_column(c[5], u"5. Бюджеты городских округов").red_if(negative(c[5])),
                amount_column(c[8], u"8. Бюджеты муниципальных районов").red_if(negative(c[8])),
                amount_column(c[9], u"9. Бюджеты городских поселений").red_if(negative(c[9])),
                amount_column(c[10], u"10. Бюджеты сельских поселений").red_if(negative(c[10])),
                amount_column(c[12], u"12. ИТОГО").read_only().red_if(negative(c[12])),
            },
        .vkl_maska = {c[8], c[9], c[10]},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::budget},
        .prints = {{.templ_name = twin_.templ_name.toString(),
                    .title = "ТАБЛИЦА КОНСОЛИДИРУЕМЫХ РАСЧЕТОВ",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя"),
                                            print_code(col::kod, u"Код строки"),
                                            numbered(print_amount(c[5], u"Бюджеты городских округов"), 5),
                                            numbered(print_amount(c[8], u"Бюджеты муниципальных районов"), 8),
                                            numbered(print_amount(c[9], u"Бюджеты городских поселений"), 9),
                                            numbered(print_amount(c[10], u"Бюджеты сельских поселений"), 10),
                                            numbered(print_amount(c[12], u"Итого"), 12)}}}}},
    };
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

// A line takes the groups of its members' level whose account and counterparty it names. What was settled shows
// as a positive amount, whichever side it was on.
Calculation SettlementsTable::from_members() {
    const Table taken = lines();
    const Table groups = settlement_groups(context(), organisation(), month(), twin_, taken);
    Table result = rows().structure();
    for (ConstRow line : taken) {
        Row row = result.append(line);
        for (const ColumnName& amount : amounts) row.set(amount, Decimal(0));
        const QString named = line[twin_.lists].trimmed();
        for (ConstRow group : groups) {
            const QString account = twin_.of_results ? slice(group[col::chet], 7, 3) : slice(group[col::chet], 2, 8);
            if (group[TextColumn(u"zna")] != line[vidb0].trimmed() || !occurs(account, named) ||
                !occurs(group[vidb], line[vidb].trimmed())) {
                continue;
            }
            for (const auto& [element, column] : by_element) row[column] += group[column];
        }
        for (const auto& [element, column] : by_element) row[column] = abs(row[column]);
    }
    return Calculation::of(own_form(result));
}

// Totals of every line that another names, whatever its sign; a masked cell holds nothing.
Table SettlementsTable::itog_click(Table rows, const Totals&) {
    Table laid = lay_on_scheme(rows, lines(), org_id());
    for (Row line : laid) {
        if (line[col::calc_mark]) clear_amounts(line, amounts);
    }
    total_by_links(laid, {.passes = 3, .amounts = amounts, .takes = [](ConstRow) { return Takes::sum; }});
    update_maska(laid, {c[8], c[9], c[10]});
    for (Row line : laid) line[c[12]] = line[c[5]] + line[c[8]] + line[c[9]] + line[c[10]];
    return laid;
}

class k_320t : public SettlementsTable {
public:
    k_320t(Context& context, FormRow form, Scope scope)
        : SettlementsTable(context, std::move(form), scope, balance_table) {}
};

class k_321t : public SettlementsTable {
public:
    k_321t(Context& context, FormRow form, Scope scope)
        : SettlementsTable(context, std::move(form), scope, results_table) {}
};

const ReportClass<k_320t> registered_320("k_320t");
const ReportClass<k_321t> registered_321("k_321t");

}  // namespace
}  // namespace zelmina
