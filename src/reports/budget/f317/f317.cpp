#include "reports/budget/f317/f317.h"

#include <set>

#include "app/context.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/derived/totals_317.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f317 {

using namespace col317;

namespace {

using totals_317::itog_of, totals_317::passes;

struct Caption {
    AmountColumn column;
    QStringView text;
};

const std::array captions{
    Caption{col::c[6], u"6. Утверждено: конс. БС РФ"},
    Caption{col::c[7], u"7. Суммы, подлежащие исключению"},
    Caption{col::c[10], u"10. Утверждено: бюджеты ГО"},
    Caption{col::c[13], u"13. Утверждено: бюджеты МР"},
    Caption{col::c[14], u"14. Утверждено: бюджеты ГП"},
    Caption{col::c[15], u"15. Утверждено: бюджеты CП"},
    Caption{col::c[19], u"19. Исполнено: конс. БС РФ"},
    Caption{kontrol, u"Контроль по ф.0503125"},
    Caption{col::c[20], u"20. Суммы, подлежащие исключению"},
    Caption{col::c[23], u"23. Исполнено: бюджеты ГО"},
    Caption{col::c[26], u"26. Исполнено: бюджеты МР"},
    Caption{col::c[27], u"27. Исполнено: бюджеты ГП"},
    Caption{col::c[28], u"28. Исполнено: бюджеты CП"},
    Caption{c54, u"13. Корректировка план МР"},
    Caption{c55, u"14. Корректировка план ГП"},
    Caption{c56, u"15. Корректировка план CП"},
    Caption{c59, u"26. Корректировка факт МР ф.125"},
    Caption{c60, u"27. Корректировка факт ГП ф.125"},
    Caption{c61, u"28. Корректировка факт СП ф.125"},
};

// The budget's own settlements of 0503125 on a code differ from what it executed there.
bool differs_from_control(ConstRow row) {
    return !row[col::calc_mark] && row[kontrol] != 0 && abs(row[col::c[19]]) != abs(row[kontrol]);
}

bool is_derived(const AmountColumn& column) {
    return one_of(column, col::c[6], col::c[7], col::c[19], col::c[20], kontrol);
}

}  // namespace

const std::vector<AmountColumn>& shown_amounts_317() {
    static const std::vector<AmountColumn> shown = [] {
        std::vector<AmountColumn> all;
        for (const Caption& caption : captions) all.push_back(caption.column);
        return all;
    }();
    return shown;
}

ReportColumn amount_317(const AmountColumn& column) {
    const auto caption = std::ranges::find(captions, column, &Caption::column);
    ReportColumn shown = amount_column(column, caption->text);
    if (is_derived(column)) shown = std::move(shown).read_only();
    if (column == kontrol) shown = std::move(shown).not_exchanged().red_if(differs_from_control);
    return shown;
}

RowTest holds_amounts_317() {
    return holds_amounts(amounts_317());
}

Calculation refused(Context& context) {
    if (context.OrgType() < OrganisationType::financial_body) {
        context.dialogs().inform(
            {"Расчёт формы 0503317 не предусмотрен для данного статуса организации.", "Внимание!", Icon::information});
    } else {
        context.dialogs().inform(
            {u"Для расчёта формы 0503317 выберите из списка организаций код бюджета"_s + context.KodB(), "Внимание!",
             Icon::information});
    }
    return Calculation::failure();
}

PrintTemplate print_317(const QString& templ_name, const QString& heading) {
    return {.templ_name = templ_name,
            .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ КОНСОЛИДИРОВАННОГО БЮДЖЕТА",
            .okud = "0503317",
            .sheets = {{.heading = heading,
                        .columns = {print_name(col::k_name, u"Наименование показателя"),
                                    print_code(col::str317, u"Код строки"),
                                    print_code(col::kod, u"Код по бюджетной классификации", 24),
                                    numbered(print_amount(col::c[6], u"Утверждено|консолидированный бюджет"), 6),
                                    numbered(print_amount(col::c[7], u"Утверждено|суммы, подлежащие исключению"), 7),
                                    numbered(print_amount(col::c[10], u"Утверждено|бюджеты городских округов"), 10),
                                    numbered(print_amount(col::c[13], u"Утверждено|бюджеты муниципальных районов"), 13),
                                    numbered(print_amount(col::c[14], u"Утверждено|бюджеты городских поселений"), 14),
                                    numbered(print_amount(col::c[15], u"Утверждено|бюджеты сельских поселений"), 15),
                                    numbered(print_amount(col::c[19], u"Исполнено|консолидированный бюджет"), 19),
                                    numbered(print_amount(col::c[20], u"Исполнено|суммы, подлежащие исключению"), 20),
                                    numbered(print_amount(col::c[23], u"Исполнено|бюджеты городских округов"), 23),
                                    numbered(print_amount(col::c[26], u"Исполнено|бюджеты муниципальных районов"), 26),
                                    numbered(print_amount(col::c[27], u"Исполнено|бюджеты городских поселений"), 27),
                                    numbered(print_amount(col::c[28], u"Исполнено|бюджеты сельских поселений"), 28)}}}};
}

void without_planned_surplus(const YearFolder& folder, Table& lines) {
    const bool deficit =
        folder.read(u"templ17", {.where = equals(col::str_num, 4500000)}).first(col::kod).value_or("").trimmed() ==
        u"-";
    if (!deficit) return;
    for (Row line : lines) {
        if (line[col::str317] != 450) continue;
        for (const int k : {4, 6, 10, 13, 14, 15})
            if (line[col::c[k]] > 0) line[col::c[k]] = 0;
    }
}

namespace {

// When the report holds no plan exclusions, those of the month before come in, with every other amount 0.
void carry_plan_exclusions(const creport& report, Table& rows) {
    if (report.month() == 1 || rows.any(holds_amounts(plan_exclusions))) return;
    Table carried = report.context().folder().read(
        report.form().param_str,
        {.organisations = {{report.org_id()}}, .month = report.month() - 1, .where = holds_amounts(plan_exclusions)});
    for (Row row : carried) {
        for (const ColumnName& amount : amounts_317())
            if (!contains(plan_exclusions, amount)) row.set(amount, Decimal(0));
    }
    carried.fill(col::month_n, report.month());
    rows.append(carried);
}

constexpr FlagColumn entered{u"entered"};  // the line has a working row

// A line of the section with every working row of its number, or with none; a total line starts from 0.
Table section_lines(const Table& rows, const Table& section) {
    const Lookup by_line(rows, {col::str_num});
    Table lines = rows.structure();
    for (const ColumnName& column : section.columns()) {
        if (!lines.has(column)) lines.add_column(section.field(column));
    }
    lines.add_column(logical_field(entered));
    for (ConstRow line : section) {
        const auto found = by_line.all({line[col::str_num]});
        const auto add = [&](std::optional<ConstRow> row) {
            Row added = row ? lines.append(*row) : lines.append();
            added[entered] = row.has_value();
            added.assign(line,
                         {col::k_name, col::kod, col::str317, col::str_num, col::calc_mark, col::rasdel, col::str_kod});
            for (int pass = 1; pass <= passes; ++pass) added.set(itog_of(pass), line.get(itog_of(pass)).value_or(0));
            if (line[col::calc_mark]) clear_amounts(added, amounts_317());
        };
        if (found.empty()) add(std::nullopt);
        for (ConstRow row : found) add(row);
    }
    return lines;
}

// A line that collects a КОСГУ, or a code's beginning and КОСГУ ("prefix*КОСГУ"), takes the exclusions of its
// section's lines out of its levels.
void collect_exclusions(Table& lines) {
    for (Row collector : lines) {
        const QString code = collector[col::str_kod].trimmed();
        if (code.isEmpty() || collector[col::calc_mark]) continue;
        const qsizetype star = code.indexOf(u'*');
        if (star < 0 && code.size() != 3) continue;
        const QString prefix = star < 0 ? QString() : code.left(star);
        const QString ending = star < 0 ? code : code.mid(star + 1, 3);
        std::array<Decimal, 6> sums{};
        bool met = false;
        for (ConstRow row : lines) {
            if (row[col::calc_mark] || !is_blank(row[col::str_kod]) || row[col::rasdel] != collector[col::rasdel])
                continue;
            if (slice(row[col::kod], 18, 3) != ending || !row[col::kod].startsWith(prefix)) continue;
            met = true;
            const Columns exclusions = plan_exclusions + fact_exclusions;
            for (std::size_t k = 0; k < exclusions.size(); ++k) sums[k] += row[AmountColumn(exclusions[k])];
        }
        if (!met) continue;
        clear_amounts(collector, amounts_317());
        const std::array targets{col::c[13], col::c[14], col::c[15], col::c[26], col::c[27], col::c[28]};
        for (std::size_t k = 0; k < targets.size(); ++k) collector[targets[k]] = -sums[k];
    }
}

bool is_consolidation_line(ConstRow line) {
    return !line[col::calc_mark] && !is_blank(line[col::str_kod]);
}

// A line that collects by a list of КОСГУ ("150,+540"): its code's budget element names the level whose exclusions
// it takes.
struct ListLevel {
    QStringView element;
    AmountColumn plan, fact;
};
constexpr std::array list_levels{ListLevel{u"05", c54, c59}, ListLevel{u"13", c55, c60}, ListLevel{u"10", c56, c61}};

std::optional<ListLevel> list_level(ConstRow line) {
    const QString code = line[col::str_kod].trimmed();
    if (!is_consolidation_line(line) || code.size() <= 3 || code.contains(u'*')) return std::nullopt;
    const QString element = slice(line[col::kod], 12, 2);
    const auto level = std::ranges::find(list_levels, QStringView(element), &ListLevel::element);
    return level == list_levels.end() ? std::nullopt : std::optional(*level);
}

// The exclusions that the budget saved this month on lines that collect nothing, in the incomes and in the expenses
// of a whole section, subsection and kind: the sources' lines that collect by a list take them too.
Table saved_exclusions_of_month(const creport& report, const Table& scheme) {
    std::set<QString> collecting;
    for (ConstRow line : scheme)
        if (is_consolidation_line(line)) collecting.insert(line[col::kod].trimmed());
    const auto taken = [&](bool whole_kind) {
        return [&, whole_kind](ConstRow row) {
            return !row[col::calc_mark] && has_amounts(row, plan_exclusions + fact_exclusions) &&
                   !collecting.contains(row[col::kod].trimmed()) &&
                   (!whole_kind || slice(row[col::kod], 8, 10) == u"0000000000");
        };
    };
    const YearFolder& folder = report.context().folder();
    Table saved = folder.read(u"kdoh_317", {.month = report.month(), .where = taken(false)});
    saved.append(folder.read(u"kras_317", {.month = report.month(), .where = taken(true)}));
    return saved;
}

// Each line that collects by a list takes its level's exclusions of the rows whose code ends in a КОСГУ of the list,
// with the opposite sign, but with their own those of the expenses (line 200) whose КОСГУ the list marks with "+".
// Then the lines of the increase and of the decrease of balances take out of their levels what the collecting lines
// of the same КОСГУ hold. Where no line meets a row, all stays as it was.
void collect_by_lists(Table& lines, const Table& saved, bool keeps_entered) {
    const auto is_source = [](ConstRow row) {
        return row[entered] && !row[col::calc_mark] && is_blank(row[col::str_kod]) && !is_blank(row[col::kod]);
    };
    bool paired = false;
    for (Row line : lines) {
        const std::optional<ListLevel> level = list_level(line);
        if (!level) continue;
        const QString list = line[col::str_kod].trimmed();
        Decimal plan = 0, fact = 0;
        bool met = false;
        const auto meet = [&](ConstRow source) {
            const QString ending = slice(source[col::kod], 18, 3);
            if (ending.trimmed().size() != 3 || !list.contains(ending)) return;
            met = true;
            const Decimal sign(list.contains(u"+"_s + ending) && source[col::str317] == 200 ? 1 : -1);
            plan += source[level->plan] * sign;
            fact += source[level->fact] * sign;
        };
        for (ConstRow row : lines)
            if (is_source(row)) meet(row);
        for (ConstRow row : saved) meet(row);
        if (!met) continue;
        paired = true;
        if (keeps_entered) continue;
        clear_amounts(line, plan_exclusions + fact_exclusions);
        line[level->plan] = plan;
        line[level->fact] = fact;
    }
    if (!paired) return;

    for (Row line : lines) {
        const QString code = line[col::str_kod].trimmed();
        if (!is_consolidation_line(line) || (code != u"510" && code != u"610")) continue;
        const Table collecting = lines.filter([&](ConstRow other) {
            return is_consolidation_line(other) && other[col::rasdel] == line[col::rasdel] &&
                   other[col::str_kod].trimmed().size() > 3 && other[col::kod].trimmed().endsWith(code);
        });
        if (collecting.empty()) continue;
        clear_amounts(line, amounts_317());
        const std::array targets{col::c[13], col::c[14], col::c[15], col::c[26], col::c[27], col::c[28]};
        const Columns exclusions = plan_exclusions + fact_exclusions;
        for (std::size_t k = 0; k < targets.size(); ++k)
            line[targets[k]] = -collecting.sum(AmountColumn(exclusions[k]));
    }
}

// The totals of the incomes and of the expenses that lines of the sources add in their later passes, as the budget
// saved them this month. They take part only when its expenses are saved, and they are no lines of the sources.
Table linked_totals(const creport& report, const Table& scheme, const Table& structure) {
    const Table sources = scheme.filter(equals(col::rasdel, 3));
    if (sources.empty()) return {};
    int smallest = sources[0][col::str_num];
    for (ConstRow line : sources) smallest = std::min<int>(smallest, line[col::str_num]);
    const auto links_sources = [&](ConstRow line) {
        if (!line[col::calc_mark] || (line[col::rasdel] != 1 && line[col::rasdel] != 2)) return false;
        for (int pass = 10; pass <= passes; ++pass)
            if (std::abs(line.get(itog_of(pass)).value_or(0)) > smallest) return true;
        return false;
    };
    const Table linked = scheme.filter(links_sources);
    if (linked.empty()) return {};

    const YearFolder& folder = report.context().folder();
    const Selection own{.organisations = {{report.org_id()}}, .month = report.month()};
    const Table expenses = folder.read(u"kras_317", own);
    const Lookup spent(expenses, trimmed(col::kod));
    if (!linked.any([&](ConstRow line) { return spent.contains({line[col::kod].trimmed()}); })) return {};
    const Lookup received(folder.read(u"kdoh_317", own), trimmed(col::kod));

    Table lines = structure.structure();
    for (ConstRow line : linked) {
        Row added = lines.append();
        added.assign(line, {col::k_name, col::kod, col::str317, col::str_num, col::rasdel});
        for (int pass = 1; pass <= passes; ++pass) added.set(itog_of(pass), line.get(itog_of(pass)).value_or(0));
        added[col::calc_mark] = false;
        const Key code{line[col::kod].trimmed()};
        const auto saved = line[col::rasdel] == 2 ? spent.find(code) : received.find(code);
        for (const ColumnName& amount : amounts_317())
            added.set(amount, saved ? Decimal((*saved)[AmountColumn(amount)]) : Decimal(0));
    }
    return lines;
}

}  // namespace

namespace {

// From January to August 2018 the incomes and the sources stood on lines of their own, which the lines of the
// incomes and the expenses that the sources add belong to; a folder whose scheme of that time has none of a
// section's lines keeps the year's.
struct LinesInForce {
    Table scheme;
    Table section;
};
LinesInForce lines_in_force(const creport& report, int rasdel) {
    const YearFolder& folder = report.context().folder();
    if (report.context().year() == 2018 && report.month() <= 8 && folder.has(u"templ317st")) {
        Table early = folder.read(u"templ317st");
        Table section = early.filter(equals(col::rasdel, rasdel));
        if (!section.empty()) return {std::move(early), std::move(section)};
    }
    return {report.scheme(), report.section_lines()};
}

}  // namespace

Table section_totals(const creport& report, Table rows, const Totals& totals, int rasdel) {
    if (totals.entry()) carry_plan_exclusions(report, rows);
    const LinesInForce in_force = lines_in_force(report, rasdel);
    Table lines = section_lines(rows, in_force.section);
    if (rasdel == 3) lines.append(linked_totals(report, in_force.scheme, lines));
    for (Row line : lines) {
        // A line of the layout's own, such as a heading, holds no amounts but its copy of the plan.
        if (line[col::str317] != 999) continue;
        for (const ColumnName& amount : amounts_317())
            if (amount != ColumnName(col::c[4])) line.set(amount, Decimal(0));
    }
    const Table saved = rasdel == 3 ? saved_exclusions_of_month(report, in_force.scheme) : Table();
    if (lines.any(holds_amounts(plan_exclusions + fact_exclusions)) || !saved.empty()) {
        collect_exclusions(lines);
        collect_by_lists(lines, saved, report.option(scheme_col::voc_510));
    }
    lines = lines.without({entered});
    totals_317::total_in_passes(lines, amounts_317());

    lines.erase_if([&](ConstRow line) { return line[col::rasdel] != rasdel; });
    Table merged = lines.sum_by({col::str_num}, amounts_317() + Columns{kontrol});
    merged.fill(col::id, 0);
    if (rasdel == 3) {
        merged.erase_if([](ConstRow line) {
            return line[col::str_num] == 99999999 && !has_amounts(line, approved_by_level + executed_by_level);
        });
    }

    const Lookup control(control_317(report.context(), report.organisation(), report.month(), rasdel), {col::kod});
    for (Row line : merged) {
        const auto found = control.find({line[col::kod]});
        line[kontrol] = found ? (*found)[kontrol] : Decimal(0);
        set_consolidated_317(line);
    }
    merged.fill(col::month_n, report.month());
    merged.fill(col::org_id, report.org_id());
    return merged;
}

}  // namespace zelmina::f317

namespace zelmina::f317 {
namespace {

// The line of all expenses; the rows by kind and the rows of codes are numbered after it. The scheme of 2017 had eight
// digits to a line.
int total_of_expenses(int year) {
    return year == 2017 ? 20000010 : 2000010;
}
constexpr int total_of_incomes = 1000100;

QString with_part(const QString& code, int from, QStringView part) {
    return code.left(from - 1) + part.toString() + code.mid(from - 1 + part.size());
}

// The rows of `from` summed under the codes that `code_of` gives them, where it gives one.
Table summed_under(const Table& from, const std::function<std::optional<QString>(const QString&)>& code_of,
                   int str_num) {
    Table rows = from.structure();
    for (ConstRow row : from) {
        const auto code = code_of(row[col::kod]);
        if (!code) continue;
        Row added = rows.append(row);
        added[col::kod] = *code;
    }
    rows = rows.sum_by({col::org_id, col::month_n, col::kod}, amounts_317());
    rows.fill(col::calc_mark, true);
    rows.fill(col::str_num, str_num);
    rows.fill(col::str317, 200);
    return rows;
}

// A total that the scheme has no line for is named after its kind of expense, or after its target article when it
// has no kind: the name of one of its rows would say less than the line holds.
class ClassifiedNames {
public:
    explicit ClassifiedNames(const YearFolder& folder)
        : kinds_(folder.read(u"vid_ras", {.columns = {col::vid, col::v_name}}), trimmed(col::vid)),
          articles_(folder.read(u"statya", {.columns = {col::cst, col::st_name}}), trimmed(col::cst)) {}

    std::optional<QString> of(const QString& code) const {
        const QString kind = slice(code, 18, 3), article = slice(code, 8, 10);
        if (kind != u"000") return name_in(kinds_, kind, col::v_name);
        if (article != u"0000000000") return name_in(articles_, article, col::st_name);
        return std::nullopt;
    }

private:
    static std::optional<QString> name_in(const Lookup& entries, const QString& code, const TextColumn& name) {
        const auto entry = entries.find({code});
        const QString text = entry ? (*entry)[name].trimmed() : QString();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }

    Lookup kinds_, articles_;
};

}  // namespace

Table expense_totals(const creport& report, Table rows, const Totals& totals) {
    const int all_expenses = total_of_expenses(report.context().year()), expenses_by_kind = all_expenses + 1,
              code_rows = all_expenses + 2;
    if (totals.entry()) carry_plan_exclusions(report, rows);
    const Table section = report.scheme().filter(equals(col::rasdel, 2));

    Table details = rows.filter(is_detail).sum_by({col::org_id, col::month_n, col::kod}, amounts_317());
    details.fill(col::calc_mark, false);
    details.fill(col::str_num, code_rows);
    details.fill(col::str317, 200);

    // The code's own structure: the kind's subgroup and group, the row without a kind, and the section of each.
    Table structure = summed_under(
        details,
        [](const QString& code) -> std::optional<QString> {
            if (code.endsWith(u'0')) return std::nullopt;
            return with_part(code, 20, u"0");
        },
        code_rows);
    structure.append(summed_under(
        details, [](const QString& code) { return with_part(code, 19, u"00"); }, code_rows));
    structure.append(summed_under(
        details, [](const QString& code) { return with_part(code, 18, u"000"); }, code_rows));
    Table coded = details;
    coded.append(structure);
    coded.append(summed_under(
        coded, [](const QString& code) { return with_part(code, 6, u"00"); }, code_rows));

    // All expenses, and all of them by kind.
    Table total = summed_under(
        details, [](const QString&) { return QString(); }, all_expenses);
    const auto total_line = section.find(equals(col::str_num, all_expenses));
    for (Row row : total) {
        row[col::kod] = total_line ? (*total_line)[col::kod] : QString();
        row[col::k_name] = total_line ? (*total_line)[col::k_name] : QString();
    }
    const auto by_kind = [&](const std::function<std::optional<QString>(const QString&)>& ending) {
        return summed_under(
            details,
            [&](const QString& code) -> std::optional<QString> {
                const auto end = ending(code);
                return end ? std::optional(u"0009600"_s + u"0000000000"_s + *end) : std::nullopt;
            },
            expenses_by_kind);
    };
    Table kinds = by_kind([](const QString& code) { return slice(code, 18, 3); });
    kinds.append(by_kind([](const QString& code) -> std::optional<QString> {
        if (code.endsWith(u'0')) return std::nullopt;
        return slice(code, 18, 2) + u"0"_s;
    }));
    // All expenses without a kind are the line of all expenses, made above.
    kinds.append(by_kind([](const QString& code) { return slice(code, 18, 1) + u"00"_s; }));

    Table lines = coded;
    lines.append(total);
    lines.append(kinds);
    lines = lines.sorted_by({col::str_num, col::kod});

    // The result of execution: the saved incomes less the expenses.
    const auto result_line = section.find(equals(col::str317, 450));
    if (result_line) {
        const Table incomes =
            report.context().folder().read(u"kdoh_317", {.organisations = {{report.org_id()}},
                                                         .month = report.month(),
                                                         .where = equals(col::str_num, total_of_incomes)});
        Row result = lines.append();
        result.assign(*result_line, {col::kod, col::k_name, col::str_num});
        result[col::str317] = 450;
        result[col::calc_mark] = true;
        for (const ColumnName& amount : amounts_317()) {
            const AmountColumn column(amount);
            result[column] = incomes.sum(column) - (total.empty() ? Decimal(0) : total.front()[column]);
        }
    }

    const Lookup named(section, trimmed(col::kod));
    const ClassifiedNames classified(report.context().folder());
    for (Row line : lines) {
        set_consolidated_317(line);
        if (line[col::str317] == 450) continue;
        if (const auto found = named.find({line[col::kod].trimmed()})) {
            line.assign(*found, {col::k_name, col::str_num});
        } else if (const auto name = classified.of(line[col::kod])) {
            line[col::k_name] = *name;
        }
    }
    lines.fill(col::month_n, report.month());
    lines.fill(col::org_id, report.org_id());
    lines.fill(col::id, 0);
    return lines;
}

}  // namespace zelmina::f317
