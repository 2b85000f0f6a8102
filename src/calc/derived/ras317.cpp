#include "calc/derived/ras317.h"

#include <set>
#include "app/code_rules.h"
#include "app/context.h"
#include "app/form_list.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "expr/expression.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {

using namespace col317;

namespace col317 {

const Columns& amounts_317() {
    static const Columns amounts = [] {
        Columns all;
        for (int k = 4; k <= 28; ++k) all.push_back(col::c[k]);
        for (const AmountColumn& column : {c54, c55, c56, c59, c60, c61}) all.push_back(column);
        return all;
    }();
    return amounts;
}

void set_consolidated_317(Row row) {
    row[col::c[6]] =
        row[col::c[10]] + row[col::c[13]] + row[col::c[14]] + row[col::c[15]] + row[c54] + row[c55] + row[c56];
    row[col::c[19]] =
        row[col::c[23]] + row[col::c[26]] + row[col::c[27]] + row[col::c[28]] + row[c59] + row[c60] + row[c61];
    row[col::c[7]] = -(row[c54] + row[c55] + row[c56]);
    row[col::c[20]] = -(row[c59] + row[c60] + row[c61]);
    row[col::c[4]] = row[col::c[6]];
    row[col::c[17]] = row[col::c[19]];
}

}  // namespace col317

namespace {

using namespace settlement_col;
using scheme_col::voc_cst;
using scheme_col::voc_obor;

constexpr FlagColumn it_plan{u"it_plan"};
constexpr TextColumn mkod{u"mkod"};  // an expense's code with its target article cut, which finds its line

Columns except(const Columns& all, const Columns& kept) {
    Columns rest;
    for (const ColumnName& column : all)
        if (!contains(kept, column)) rest.push_back(column);
    return rest;
}

// The levels whose budgets a consolidated report of a district shows, with the columns that each fills.
const LevelMap by_level_317{
    {col::plan, BudgetLevel::city_district, col::c[10]},      {col::fact, BudgetLevel::city_district, col::c[23]},
    {col::plan, BudgetLevel::municipal_district, col::c[13]}, {col::fact, BudgetLevel::municipal_district, col::c[26]},
    {col::plan, BudgetLevel::urban_settlement, col::c[14]},   {col::fact, BudgetLevel::urban_settlement, col::c[27]},
    {col::plan, BudgetLevel::rural_settlement, col::c[15]},   {col::fact, BudgetLevel::rural_settlement, col::c[28]},
};

// The exclusion columns of the levels: МР, ГП, СП. A city district's budget is a single one and excludes nothing.
LevelMap exclusions_by_level(const AmountColumn& amount, const AmountColumn& municipal_district,
                             const AmountColumn& urban_settlement, const AmountColumn& rural_settlement) {
    return {{amount, BudgetLevel::municipal_district, municipal_district},
            {amount, BudgetLevel::urban_settlement, urban_settlement},
            {amount, BudgetLevel::rural_settlement, rural_settlement}};
}

constexpr AmountColumn settled{u"settled"};

QString without_administrator_317(QStringView code) {
    return u"000"_s + code.mid(3).toString();
}

// An expense's section and subsection with its kind, as the line of the scheme names it.
QString expense_line_code(QStringView code) {
    return u"000"_s + slice(code, 4, 4) + u"0000000000"_s + slice(code, 18, 3);
}

// An expense's code as the section keeps it: with its target article only when the scheme keeps the articles, so
// that what a member excludes stands beside what it executed.
QString expense_code_317(QStringView code, bool keeps_article) {
    return keeps_article ? u"000"_s + slice(code, 4, 4) + slice(code, 8, 10) + slice(code, 18, 3)
                         : expense_line_code(code);
}

Table with_317_columns(Table rows) {
    for (const ColumnName& amount : amounts_317()) rows.add_column(amount_field(amount));
    rows.add_column(text_field(col::kod, 20));
    rows.add_column(text_field(col::k_name, 254));
    rows.add_column(text_field(col::str_kod, 254));
    rows.add_column(text_field(mkod, 20));
    rows.add_column(integer_field(col::kod_id));
    rows.add_column(integer_field(col::str317));
    return rows;
}

bool holds_317_amounts(ConstRow row) {
    return has_amounts(row, amounts_317());
}

QString section_table(QStringView prefix, int rasdel, QStringView form) {
    return prefix.toString() + std::array{u"doh_"_s, u"ras_"_s, u"ist_"_s}.at(rasdel - 1) + form.toString();
}

// The members' rows of the month with a code, in the columns of their levels, under the consolidated code.
Table members_by_level(const Context& context, const CalculationOrder& order, int rasdel, const Table& scheme) {
    // A total line of 0503117 whose plan the scheme keeps from its parts' totals brings its own plan.
    const Table templ17 = context.folder().read(u"templ17");
    std::set<int> plan_lines;
    for (ConstRow line : templ17)
        if (line.get(it_plan).value_or(false)) plan_lines.insert(line[col::str_num]);

    const bool is_expense = rasdel == 2;
    const RowTest taken = [&](ConstRow row) {
        const bool coded = is_expense ? !is_blank(row[col::rasd]) : !is_blank(row[col::kod]);
        return coded && (!row[col::calc_mark] || plan_lines.contains(row[col::str_num]));
    };
    const MemberRule rule{.with_level = true, .head_too = context.OrgType() == OrganisationType::financial_body};
    // The budget is left out by its code, under whichever kind of support it also stands in the directory.
    std::vector<int> members;
    const Organisations directory(context.folder(), members_of(context, order.organisation, rule));
    for (const Organisation& member : directory.all())
        if (rule.head_too || member.inn.trimmed() != context.KodB().trimmed()) members.push_back(member.id);
    Table rows = rows_of_members(context, section_table(u"m", rasdel, u"117"), order.organisation, order.month, members,
                                 rule, taken, by_level_317);
    rows = with_317_columns(rows);
    const bool keeps_article = option_of(scheme, voc_cst, rasdel);
    for (Row row : rows) {
        if (is_expense) {
            const QString rasd = slice(row[col::rasd], 1, 4), vid = row[col::vid].trimmed();
            row[mkod] = u"000"_s + rasd + u"0000000000"_s + vid;
            row[col::kod] =
                keeps_article ? u"000"_s + rasd + slice(row[col::cst], 1, 10) + slice(vid, 1, 3) : row[mkod];
        } else {
            row[col::kod] = u"000"_s + slice(row[col::kod], 4, 17);
        }
    }
    return is_expense ? rows.sum_by({col::kod}, amounts_317()) : rows.sum_by({col::kod, col::str_num}, amounts_317());
}

// Incomes and sources take the codes under which the dictionary reports them.
Table on_reporting_codes(const Table& rows, const Table& dictionary, int rasdel) {
    const Lookup entries(dictionary, [](ConstRow entry) { return Key{slice(entry[col::kod], 4, 17)}; });
    Table recoded = rows.structure();
    for (ConstRow row : rows) {
        const auto entry = classifier_entry(entries, row[col::kod]);
        const bool consolidates = !is_blank(row[col::str_kod]);
        if (rasdel == 1 && (!entry || (*entry)[col::calc_mark])) continue;
        if (!consolidates && !(entry && (*entry)[col::kod].startsWith(u"000"))) continue;
        if (!holds_317_amounts(row)) continue;
        Row taken = recoded.append(row);
        if (!consolidates) {
            const QString reported = (*entry)[col::kod_ot].trimmed();
            taken[col::kod] = reported.isEmpty() ? (*entry)[col::kod] : reported;
        }
        if (entry) {
            taken[col::kod_id] = (*entry)[col::id];
            taken.assign(*entry, {col::k_name, col::str_num, col::calc_mark});
        }
    }
    return recoded.sum_by({col::kod}, amounts_317());
}

// Only the codes that have a line in the section stay, under the line's name and numbers.
Table on_scheme_lines(const Table& rows, const Table& scheme, const CalculationOrder& order, int rasdel) {
    const Table section = scheme.filter(
        [&](ConstRow line) { return line[col::rasdel] == rasdel && (rasdel != 1 || !line[col::calc_mark]); });
    const Lookup lines(section, [](ConstRow line) { return Key{line[col::kod].trimmed()}; });
    const TextColumn& key = rasdel == 2 ? mkod : col::kod;
    Table laid = rows.structure();
    for (ConstRow row : rows) {
        const auto line = lines.find({row[key].trimmed()});
        if (!line || !holds_317_amounts(row)) continue;
        Row taken = laid.append(row);
        if (rasdel != 2) taken[col::kod] = (*line)[col::kod];
        taken[col::kod_id] = (*line)[col::id];
        taken.assign(*line, {col::k_name, col::str317, col::str_num, col::calc_mark});
    }
    laid.fill(col::month_n, order.month);
    laid.fill(col::org_id, order.organisation.id);
    return laid.sum_by({col::kod}, amounts_317());
}

// The plan exclusions that the user entered last month come back with every other amount 0.
Table with_last_months_plan_exclusions(Table rows, const Context& context, const CalculationOrder& order) {
    if (order.month == 1) return rows;
    Table carried = context.folder().read(
        order.form.param_str,
        {.organisations = {{order.organisation.id}}, .month = order.month - 1, .where = [](ConstRow row) {
             return !row[col::calc_mark] && has_amounts(row, plan_exclusions);
         }});
    carried = with_317_columns(carried);
    for (Row row : carried) clear_amounts(row, except(amounts_317(), plan_exclusions));
    carried.append(rows);
    carried.fill(col::month_n, order.month);
    carried.fill(col::kod_id, 0);
    return carried.sum_by({col::kod, col::str_num}, amounts_317());
}

// The exclusions that the budget keeps by hand, as it saved them this month.
Table saved_exclusions(const Context& context, const CalculationOrder& order, int rasdel) {
    Table rows = context.folder().read(
        order.form.param_str,
        {.organisations = {{order.organisation.id}}, .month = order.month, .where = [](ConstRow row) {
             return !row[col::calc_mark] && has_amounts(row, plan_exclusions + fact_exclusions);
         }});
    rows = with_317_columns(rows);
    for (Row row : rows) {
        clear_amounts(row, except(amounts_317(), plan_exclusions + fact_exclusions));
        if (rasdel == 2) row[mkod] = expense_line_code(row[col::kod]);
    }
    return rows;
}

// The accounts of the scheme of 0503125 that are mapped, with the settlement rows that pass as monetary.
RowTest monetary(const Context& context, const Table& templ25) {
    const auto line = templ25.find([](ConstRow row) { return row[col::k_name].contains(u" денежные"); });
    const QString text = line ? (*line)[v_chet].trimmed() : QString();
    const std::optional<Expression> condition = text.isEmpty() ? std::nullopt : std::optional(Expression(text));
    return [condition, names = context.names()](ConstRow row) {
        // A saved row of 0503125, which the table need not give a column of the scheme's, is judged by the condition.
        if (row.has(kitog) && row[kitog]) return row[col::k_name].contains(u" денежные");
        return !condition || condition->holds(row, names);
    };
}

// The section of the account that a settlement row belongs to, found as its account is, without the kind digit.
Lookup account_sections(const Table& templ25) {
    return Lookup(templ25.filter([](ConstRow account) { return !is_blank(account[col::chet]); }),
                  [](ConstRow account) { return Key{slice(account[col::chet].trimmed(), 2, 8)}; });
}

bool of_section(ConstRow row, const Lookup& sections, const Lookup& kosgu, int rasdel) {
    const auto account = sections.find({slice(row[f_chet].trimmed(), 2, 8)});
    const int account_section = account ? (*account)[col::rasdel] : 0;
    if (rasdel == 2) return account_section == 2;
    const auto operation = kosgu.find({slice(row[col::kod], 18, 3)});
    return account_section != 2 && operation &&
           QString::number((*operation)[col::rasdel]).contains(QChar(u'0' + rasdel));
}

}  // namespace

Table exclusions_317(const Context& context, const Organisation& head, int month, int rasdel) {
    const Table templ25 = context.folder().read(u"templ25");
    Table rows = mapped_settlements(context, head, month,
                                    {.mapping = z_317,
                                     .account = SettlementRule::Account::f_chet_of_any_kind,
                                     .parties = SettlementRule::Parties::of_own_budget,
                                     .follows_voc_0 = false});
    if (rows.empty()) return {};
    const Lookup sections = account_sections(templ25);
    const Lookup kosgu(context.folder().read(u"tspgs"), trimmed(TextColumn(u"st")));
    rows = rows.filter(monetary(context, templ25));
    rows = rows.filter([&](ConstRow row) {
        return !is_blank(row[col::chet]) && row[col::org_id] != head.id && of_section(row, sections, kosgu, rasdel);
    });

    const Table templ317 = context.folder().read(u"templ317");
    const bool keeps_article = rasdel == 2 && option_of(templ317, voc_cst, rasdel);
    Table amounts{integer_field(col::org_id), text_field(col::kod, 20), amount_field(settled)};
    for (ConstRow row : rows) {
        if (!row[col::chet].startsWith(u'1')) continue;  // only the budget's own activity
        const ExclusionMapping mapping = ExclusionMapping::of(row);
        const int sign = mapping.reverses(row[col::kod]) ? -mapping.sign : mapping.sign;
        const QString code =
            rasdel == 2 ? expense_code_317(row[col::kod], keeps_article) : without_administrator_317(row[col::kod]);
        amounts.append(
            {{col::org_id, row[col::org_id]}, {col::kod, code}, {settled, (row[debit] + row[credit]) * Decimal(sign)}});
    }
    const Table by_code =
        sum_by_level(amounts, MemberLevels(context.folder()), exclusions_by_level(settled, c59, c60, c61), {col::kod});

    Table exclusions = with_317_columns(Table{text_field(col::kod, 20), integer_field(col::rasdel)});
    for (ConstRow sums : by_code) {
        if (!has_amounts(sums, fact_exclusions)) continue;
        Row row = exclusions.append({{col::kod, sums[col::kod]}, {col::rasdel, rasdel}});
        row[mkod] = rasdel == 2 ? expense_line_code(sums[col::kod]) : sums[col::kod];
        row.assign(sums, fact_exclusions);
    }

    // A line that collects a КОСГУ takes the same amounts out of its levels' execution.
    const Table collectors = templ317.filter(
        [&](ConstRow line) { return line[col::rasdel] == rasdel && line[col::str_kod].trimmed().size() == 3; });
    const Table found = exclusions;
    for (ConstRow line : collectors) {
        for (ConstRow row : found) {
            if (slice(row[col::kod], 18, 3) != line[col::str_kod].trimmed()) continue;
            Row moved = exclusions.append(row);
            moved[col::c[26]] = -row[c59];
            moved[col::c[27]] = -row[c60];
            moved[col::c[28]] = -row[c61];
            clear_amounts(moved, fact_exclusions);
            moved[col::kod] = line[col::kod].trimmed();
            moved[mkod] = line[col::kod].trimmed();
            moved[col::str_kod] = line[col::str_kod].trimmed();
        }
    }
    return exclusions;
}

Table control_317(const Context& context, const Organisation& head, int month, int rasdel) {
    const Table templ25 = context.folder().read(u"templ25");
    if (!templ25.any([&](ConstRow account) { return account[col::rasdel] == rasdel && !is_blank(account[z_317]); })) {
        return {};
    }
    Table rows = read_if_present(context.folder(), u"m_125", {.organisations = {{head.id}}, .month = month});
    // Transfers on 20551 and 20651 are kept under one account for all their КОСГУ.
    const auto account_of = [](QStringView account) {
        const QString trimmed = account.trimmed().toString();
        const bool whole_article = one_of(slice(trimmed, 2, 5), u"20551"_s, u"20651"_s);
        return slice(trimmed, 2, whole_article ? 7 : 8);
    };
    const Table mapped = templ25.filter([&](ConstRow account) {
        return account[col::rasdel] == rasdel && !is_blank(account[z_317]) && !is_blank(account[col::chet]);
    });
    const RowTest is_monetary = monetary(context, templ25);
    // Early in 2018 the incomes stood under the codes of the dictionary of that time, as the totals lay them.
    const Lookup dictionary(context.folder().read(classifier_name(CodeKind(rasdel), context.year(), month)),
                            [](ConstRow entry) { return Key{slice(entry[col::kod], 4, 17)}; });

    std::map<QString, Decimal> by_code;
    for (ConstRow row : rows) {
        if (row[col::calc_mark] || is_blank(row[col::chet]) || is_blank(row[korrch])) continue;
        if (one_of(row[vidb].toInt(), 5, 10, 13)) continue;
        const auto account =
            mapped.find([&](ConstRow entry) { return account_of(entry[col::chet]) == account_of(row[f_chet]); });
        if (!account) continue;
        const bool passes = (*account)[kitog] ? row[col::k_name].contains(u" денежные") : is_monetary(row);
        if (!passes || !row[col::chet].startsWith(u'1')) continue;
        const auto entry = classifier_entry(dictionary, row[col::kod]);
        if (!entry || !(*entry)[col::kod].startsWith(u"000")) continue;
        const QString reported = (*entry)[col::kod_ot].trimmed();
        by_code[reported.isEmpty() ? (*entry)[col::kod] : reported] += row[debit] - row[credit];
    }
    Table control{text_field(col::kod, 20), amount_field(kontrol)};
    for (const auto& [code, amount] : by_code) control.append({{col::kod, code}, {kontrol, abs(amount)}});
    return control;
}

Calculation ras317(Context& context, const CalculationOrder& order, int rasdel) {
    const Table scheme = context.folder().read(u"templ317");
    const bool keeps_exclusions = option_of(scheme, voc_obor);

    Table rows = members_by_level(context, order, rasdel, scheme);
    rows.append(keeps_exclusions ? saved_exclusions(context, order, rasdel)
                                 : exclusions_317(context, order.organisation, order.month, rasdel));
    if (rasdel != 2) rows = on_reporting_codes(rows, context.folder().read(section_classifier(rasdel).table), rasdel);
    rows = on_scheme_lines(rows, scheme, order, rasdel);
    if (!keeps_exclusions) rows = with_last_months_plan_exclusions(rows, context, order);

    Table result = order.rows.structure();
    result.append(rows.sorted_by({col::kod}));
    // A form that its totals leave without a row was not calculated after all: the window takes the notice back.
    const QString done = "Расчёт выполнен.";
    context.dialogs().notice(done);
    Calculation calculation = Calculation::of(result);
    calculation.notices << done;
    return calculation;
}

namespace {

// Whether a line of the table takes a summed settlement; each way of naming the codes counts on its own.
int times_fed(ConstRow line, ConstRow row) {
    const QString list = line[TextColumn(u"kod317")].trimmed();
    // The line names its budget elements in any way: each element that occurs in it is taken, and a settlement
    // without one feeds no line.
    const QString element = row[vidb].trimmed();
    if (element.isEmpty() || !line[vidb].contains(element) ||
        slice(row[col::kod], 18, 3) != line[TextColumn(u"kosgu")].trimmed()) {
        return 0;
    }
    const QString first = list.section(u',', 0, 0).trimmed();
    const QString code = row[col::kod];
    return int(list.contains(u',') && list.contains(slice(code, 4, 5))) +
           int(first.size() == 7 && list.contains(slice(code, 1, 7))) +
           int(first.size() == 6 && list.contains(slice(code, 1, 6)));
}

}  // namespace

Calculation settlements_table_317(Context& context, const CalculationOrder& order) {
    const Table templ25 = context.folder().read(u"templ25");
    if (!templ25.any([](ConstRow account) { return !is_blank(account[z_317]); })) return {};
    const Organisation& head = order.organisation;
    const bool of_members = context.OrgType() == OrganisationType::budgets;
    std::vector<int> organisations;
    if (of_members) {
        for (const Organisation& member : Organisations(context.folder()).all())
            if (member.id != head.id) organisations.push_back(member.id);
    } else {
        organisations.push_back(head.id);
    }
    Table rows = context.folder().read(u"m_125", {.organisations = organisations, .month = order.month});
    rows = map_settlements(context, rows, {.mapping = z_317, .account = SettlementRule::Account::f_chet_of_any_kind});
    const QString territory = slice(context.okat(), 1, 5);
    rows = rows.filter([&](ConstRow row) {
        return !is_blank(row[col::chet]) && territory.contains(slice(row[okato].trimmed(), 1, 5));
    });
    rows = rows.filter(monetary(context, templ25));

    bool without_element = false;
    Table signed_rows{integer_field(col::org_id), text_field(col::kod, 20), text_field(vidb, 2), amount_field(settled)};
    for (ConstRow row : rows) {
        // The mapping's "-" keeps the sides as they are; without it they change their sign.
        const Decimal sign(row[z_text].section(u'*', 0, 0).contains(u'-') ? 1 : -1);
        const QString element = is_blank(row[vidb]) ? u"99"_s : row[vidb].trimmed();
        without_element = without_element || element == u"99";
        signed_rows.append({{col::org_id, row[col::org_id]},
                            {col::kod, without_administrator_317(row[col::kod])},
                            {vidb, element},
                            {settled, (row[debit] + row[credit]) * sign}});
    }
    Table summed = sum_by_level(signed_rows, MemberLevels(context.folder()),
                                exclusions_by_level(settled, col::c[8], col::c[9], col::c[10]), {col::kod, vidb});

    const Table lines = context.folder().read(u"temp317k").filter([&](ConstRow line) {
        return !line[FlagColumn(u"iskl")] && (without_element || line[vidb].trimmed() != u"99");
    });
    Table result = order.rows.structure();
    for (ConstRow line : lines) {
        Row row = result.append(line);
        for (const AmountColumn& amount : {col::c[5], col::c[8], col::c[9], col::c[10], col::c[12]}) row[amount] = 0;
        for (ConstRow settlement : summed) {
            const int times = times_fed(line, settlement);
            for (const AmountColumn& amount : {col::c[8], col::c[9], col::c[10]})
                row[amount] += settlement[amount] * Decimal(times);
        }
    }
    result.fill(col::month_n, order.month);
    result.fill(col::org_id, head.id);
    return Calculation::of(result);
}

}  // namespace zelmina
