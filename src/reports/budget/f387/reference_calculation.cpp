#include "reports/budget/f387/reference_calculation.h"

#include <QFileInfo>

#include "app/row_terms.h"
#include "app/settings.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "expr/expression.h"
#include "reports/budget/f387/line_codes.h"
#include "reports/budget/f387/reference_table.h"
#include "table/amounts.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace col387;
using namespace reference;

constexpr FlagColumn rasch{u"rasch"};    // computed from the report on budget execution, by its section
constexpr FlagColumn rasch1{u"rasch1"};  // computed from the institutions' 0503737
constexpr TextColumn stat1{u"stat1"};    // the budget kinds for which the line is computed
constexpr TextColumn cst_fed{u"cst_fed"};
const std::array<TextColumn, 5> article_lists{TextColumn(u"cst"), TextColumn(u"eco_st"), TextColumn(u"cst1"),
                                              TextColumn(u"cst2"), TextColumn(u"cst3")};
constexpr TextColumn rasd_list{u"rasd"}, vid_list{u"vid"};
constexpr TextColumn uslrasd{u"uslrasd"}, uslcst{u"uslcst"}, uslvid{u"uslvid"};

// The identity of a line, which a calculated row takes from the scheme.
const Columns identity{rasdel, col::str_num, ctr, rasd0, vid0, col::k_name, col::znak, col::calc_mark};

bool is_hand_line(ConstRow line) {
    return !line.get(rasch).value_or(false) && !line.get(rasch1).value_or(false);
}

void empty_quarterly(Table& rows, int month) {
    if (is_quarter_end(month)) return;
    for (Row row : rows) {
        if (slice(row[ctr].trimmed(), 1, 1) >= u"2") clear_amounts(row, totals_and_federal);
    }
}

// The report on budget execution that the lines are computed from, with its plan and execution.
struct Source {
    QString table;
    AmountColumn plan;
    std::function<Decimal(ConstRow)> execution;
};

Source source_of(const creport& report) {
    const Context& context = report.context();
    const QString inn = report.organisation().inn;
    const bool voc_124 = report.option(FlagColumn(u"voc_124")), voc_117 = report.option(FlagColumn(u"voc_117"));
    const OrganisationType type = context.OrgType();
    if (voc_124 && inn == context.settings.qmembud.inn_bud.trimmed() && type == OrganisationType::financial_body) {
        return {"mras_124", AmountColumn(u"c4"), [](ConstRow row) {
                    const Decimal executed = row[AmountColumn(u"c5")];
                    return executed != 0 ? executed : row[AmountColumn(u"c6")] + row[AmountColumn(u"c7")];
                }};
    }
    if (type == OrganisationType::budgets ||
        (type == OrganisationType::financial_body && voc_117 && inn == context.KodB())) {
        return {"mras_117", col::plan, [](ConstRow row) { return row[col::fact]; }};
    }
    return {"kras_127", report.option(FlagColumn(u"voc_las")) ? col::plan : col::limit, [](ConstRow row) {
                return row[col::fact] != 0 ? row[col::fact] : row[col::k_fact] + row[col::b_fact] + row[col::n_fact];
            }};
}

// One line computed from the report on budget execution: its plan and execution, and the federal funds of them. A
// line is computed only where it lists sections, target articles (in its first list) or kinds of expense; its other
// lists of articles and its conditions only narrow what those admit.
void compute_line(Row line, ConstRow scheme_line, const Table& source, const Source& how, const QString& kind) {
    QStringList articles;
    for (const TextColumn& list : article_lists) articles += list_of(scheme_line[list]);
    const LineTest sections(scheme_line[rasd_list], scheme_line[uslrasd]);
    const LineTest kinds(scheme_line[vid_list], scheme_line[uslvid]);
    const LineTest targets(articles, scheme_line[uslcst]);
    if (list_of(scheme_line[rasd_list]).isEmpty() && list_of(scheme_line[article_lists.front()]).isEmpty() &&
        list_of(scheme_line[vid_list]).isEmpty())
        return;
    const QString statuses = scheme_line[stat1].trimmed();
    if (!statuses.isEmpty() && !scheme_line[rasdel].contains(u'7') && !statuses.contains(kind)) return;

    const QStringList federal = list_of(scheme_line[cst_fed]);
    for (ConstRow row : source) {
        if (!sections.holds(row, col::rasd) || !targets.holds(row, col::cst) || !kinds.holds(row, col::vid)) continue;
        const Decimal plan = row[how.plan], executed = how.execution(row);
        line[c4] += plan;
        line[c5] += executed;
        if (federal.contains(row[col::cst].trimmed())) {
            line[f4] += plan;
            line[f5] += executed;
        }
    }
}

constexpr TextColumn str_kod{u"str_kod"}, tipu{u"tipu"}, vbd{u"vbd"};
constexpr TextColumn bch{u"bch"};
constexpr IntColumn rasd_id{u"rasd_id"};

// The lines of 0503737 (its section 2) of these organisations that hold an amount, each with the type of its
// institution, the section of its activity and the digit of its kind of support.
Table institutions_lines(const creport& report, const std::vector<int>& whose) {
    const YearFolder& folder = report.context().folder();
    if (whose.empty() || !folder.has(u"k_737")) return {};
    Table rows = folder.read(u"k_737", {.organisations = whose, .month = report.month()}).filter([](ConstRow row) {
        return row.value(col::rasdel).to_string().trimmed() == u"2" && !row[col::calc_mark] &&
               (row[c4] != 0 || row[AmountColumn(u"c9")] != 0);
    });
    rows.add_columns({text_field(tipu, 1), text_field(col::rasd, 5), text_field(vbd, 1), integer_field(rasd_id)});
    const Table directory = folder.read(u"org");
    const Table sections = folder.has(u"rasdel") ? folder.read(u"rasdel") : Table();
    const SupportKinds kinds(folder);
    for (Row row : rows) {
        const auto organisation = directory.find(equals(col::id, row[col::org_id]));
        if (!organisation) continue;
        row[tipu] = (*organisation).get(tipu).value_or("").trimmed();
        row[rasd_id] = (*organisation).get(rasd_id).value_or(0);
        row[col::rasd] = sections.first(col::rasd, equals(col::id, row[rasd_id])).value_or("");
        row[vbd] = kinds.vbd((*organisation)[col::plat_mark].trimmed());
    }
    // An institution is known by its type and by the section of its activity, though the sections' classifier may
    // have lost that section: then only the lines that ask no section take its rows.
    rows.erase_if([](ConstRow row) { return row[tipu].isEmpty() || row[rasd_id] == 0; });
    return rows;
}

// Types of institution and kinds of support are one character each, and a line may write them together ("АБ") as
// well as apart ("А,Б").
bool names(const QString& characters, const QString& code) {
    return !code.isEmpty() && characters.contains(code);
}

// A line computed from 0503737: its approved and executed amounts, of the rows that meet its lists. The types of
// institution count only on a line of section 7; elsewhere no row meets them.
void compute_from_institutions(Row line, ConstRow scheme_line, const Table& rows, bool by_section_and_kind) {
    const LineTest kinds_of_line(scheme_line[vid_list], scheme_line[uslvid]);
    const LineTest sections(scheme_line[rasd_list], scheme_line[uslrasd]);
    const QString types = scheme_line[stat1], supports = scheme_line[bch];
    const bool of_section_7 = scheme_line[rasdel].contains(u'7');
    for (ConstRow row : rows) {
        if (!of_section_7 || !names(types, row[tipu]) || !kinds_of_line.holds(row, str_kod)) continue;
        if (by_section_and_kind && (!sections.holds(row, col::rasd) || !names(supports, row[vbd]))) continue;
        line[c4] += row[c4];
        line[c5] += row[AmountColumn(u"c9")];
    }
}

constexpr TextColumn ist_list{u"ist"};  // source codes of the line, four characters each

// The month's postings of the financial body and of the budget, when the financial body's file is there: the
// turnovers that lines of sections 3 and 4 are computed from.
struct Turnovers {
    Table postings;
    bool of_budget = false;  // the budget's own file was there too
};

std::optional<Turnovers> turnovers_of(const creport& report) {
    const Context& context = report.context();
    const QString own = context.inn(), budget = context.KodB(), inn = report.organisation().inn;
    if (own.isEmpty() || (inn != own && inn != budget)) return std::nullopt;
    const QString folder = context.workplace.dfoxusf;
    const QString file = turnover_file(folder, own);
    if (!QFileInfo::exists(file)) return std::nullopt;
    Turnovers turnovers{Postings::read(file, report.month()).rows().filter(equals(col::inn, own))};
    const QString budget_file = budget.isEmpty() ? QString() : budget_turnover_file(folder, budget);
    if (!budget_file.isEmpty() && QFileInfo::exists(budget_file)) {
        turnovers.postings.append(Postings::read(budget_file, report.month()).rows().filter(equals(col::inn, budget)));
        turnovers.of_budget = true;
    }
    return turnovers;
}

// A condition of the scheme begins with its conjunction ("and ..."), as it is joined to the others.
std::optional<Expression> condition_of(const QString& text) {
    return text.trimmed().isEmpty() ? std::nullopt : std::optional(Expression(".T. " + text.trimmed()));
}

// The third condition of a line of section 4 stands alone.
std::optional<Expression> whole_condition_of(const QString& text) {
    return text.trimmed().isEmpty() ? std::nullopt : std::optional(Expression(text.trimmed()));
}

// Section 4: the turnovers of one account. The execution is its debit less its credit under the line's first
// condition, plus whatever the third names; the federal part the same under the second condition. The first two
// narrow the turnovers and without them take them all; the third only adds, and without it adds nothing.
void compute_account_line(Row line, ConstRow scheme_line, const Table& postings) {
    const QString account = slice(scheme_line[bch].trimmed(), 1, 6);
    const auto all = condition_of(scheme_line[uslrasd]), federal = condition_of(scheme_line[uslcst]),
               more = whole_condition_of(scheme_line[uslvid]);
    Decimal executed = 0, executed_federal = 0;
    for (ConstRow posting : postings) {
        const Decimal amount = posting[post::gsum];
        const bool debit = posting[post::nd].startsWith(account), credit = posting[post::nk].startsWith(account);
        if (!all || all->holds(posting)) executed += (debit ? amount : Decimal(0)) - (credit ? amount : Decimal(0));
        if (!federal || federal->holds(posting))
            executed_federal += (debit ? amount : Decimal(0)) - (credit ? amount : Decimal(0));
        if (more && more->holds(posting)) executed += amount;
    }
    line[c5] = executed;
    line[f5] = executed_federal;
}

// Section 3 by budget elements: what 0503125 holds for the sources on the account of settlements on incomes.
Decimal from_settlements(const creport& report, ConstRow scheme_line) {
    const YearFolder& folder = report.context().folder();
    if (!folder.has(u"m_125")) return 0;
    const QStringList sources = list_of(scheme_line[ist_list]), elements = list_of(scheme_line[bch]);
    return folder.read(u"m_125", {.organisations = {{report.org_id()}}, .month = report.month()})
        .sum(c7, [&](ConstRow row) {
            return !row[col::calc_mark] && row[TextColumn(u"f_chet")].trimmed() == u"130111000" &&
                   sources.contains(slice(row[col::kod], 4, 4)) &&
                   elements.contains(row[TextColumn(u"vidb")].trimmed());
        });
}

// Section 3 by sources: the incomes of the sources paid in, less those paid back, on account 1 30111, passing over
// the settlements with the account 231.
Decimal from_source_postings(ConstRow scheme_line, const Turnovers& turnovers) {
    const QStringList sources = list_of(scheme_line[ist_list]);
    Decimal sum = 0;
    for (ConstRow posting : turnovers.postings) {
        const QString debit = posting[post::nd], credit = posting[post::nk];
        const bool both = !debit.trimmed().isEmpty() && !credit.trimmed().isEmpty();
        const bool without_party = posting[post::n_org].trimmed().isEmpty();
        const Decimal amount = posting[post::gsum];
        const bool paid_back = sources.contains(slice(posting[post::ist], 1, 4));
        const bool paid_in = sources.contains(slice(posting[post::ist1], 1, 4));
        if (paid_back && slice(debit, 2, 5) == u"30111" && slice(credit, 7, 3) != u"231" &&
            (!turnovers.of_budget || both))
            sum -= amount;
        if (paid_in && slice(credit, 2, 5) == u"30111" && slice(debit, 7, 3) != u"231" &&
            (!turnovers.of_budget || both))
            sum += amount;
        if (!turnovers.of_budget) continue;
        if (paid_back && credit.trimmed().isEmpty() && without_party) sum -= amount;
        if (paid_in && debit.trimmed().isEmpty() && without_party) sum += amount;
    }
    return sum;
}

// A line that a negative link names loses the approved and executed amounts of the line that links to it.
void subtract_negative_links(Table& rows, const Table& scheme) {
    const Lookup lines(scheme, {col::str_num});
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (const IntColumn& link : col::itog) {
            if (!rows.has(link) || rows[k][link] >= 0) continue;
            const int target = -rows[k][link];
            const auto line = lines.find({target});
            if (!line || (*line)[col::calc_mark] ||
                ((*line)[col::znak].trimmed() != u"=" && !(*line)[col::znak].trimmed().isEmpty()))
                continue;
            for (Row row : rows) {
                if (row[col::str_num] != target) continue;
                row[c4] -= rows[k][c4];
                row[c5] -= rows[k][c5];
            }
        }
    }
}

}  // namespace

Table summed_on_lines(const creport& report, const Table& sums, bool empties_quarterly) {
    const Lookup lines(coded_lines(report.scheme()), [](ConstRow line) { return Key{line[ctr].trimmed()}; });
    Table rows = sums.filter([&](ConstRow row) { return lines.find({row[ctr].trimmed()}).has_value(); });
    for (Row row : rows) {
        const ConstRow line = *lines.find({row[ctr].trimmed()});
        for (const ColumnName& column : identity) {
            if (row.has(column) && line.has(column)) row.set(column, line.value(column));
        }
    }
    if (empties_quarterly) empty_quarterly(rows, report.month());
    return rows;
}

std::optional<Table> reference_from_sources(const creport& report) {
    const Context& context = report.context();
    const Table& scheme = report.scheme();
    const int month = report.month();
    const Lookup lines(scheme, {col::str_num});
    const RowTest of_hand_line = [&](ConstRow row) {
        const auto line = lines.find({row[col::str_num]});
        return line && is_hand_line(*line);
    };

    // What was saved, and the exclusions that come with the month.
    const Table saved = report.saved_rows(month);
    Table excluded;
    if (month > 1 && !saved.any(holds_amounts(amounts))) {
        excluded = carried_plan_and_exclusions(report.saved_rows(month - 1), of_hand_line);
    } else {
        excluded = saved.filter(holds_amounts(exclusions));
        for (Row row : excluded) clear_amounts(row, totals_and_federal);
    }
    const Table by_hand = saved.filter([&](ConstRow row) { return of_hand_line(row) && has_amounts(row, amounts); });

    const Source how = source_of(report);
    const Table source =
        context.folder().read(how.table, {.organisations = {{report.org_id()}}, .month = month}).filter(is_detail);
    const Table computed_lines = scheme.filter([](ConstRow line) { return line.get(rasch).value_or(false); });
    if (source.empty() && excluded.empty() && computed_lines.empty() &&
        !scheme.any([](ConstRow line) { return line.get(rasch1).value_or(false); }))
        return std::nullopt;

    const OrganisationType type = context.OrgType();
    const QString kind =
        type < OrganisationType::financial_body ? QString::number(context.settings.qmembase.vidbud_bas) : u"3"_s;
    // The organisation's other kinds of support, and all its kinds, by its INN.
    std::vector<int> other_kinds, all_kinds;
    for (const Organisation& one : Organisations(context.folder()).with_inn(report.organisation().inn)) {
        all_kinds.push_back(one.id);
        if (one.plat_mark != report.organisation().plat_mark && one.krn != u"0") other_kinds.push_back(one.id);
    }
    const Table of_other_kinds = institutions_lines(report, other_kinds);
    const Table of_all_kinds = institutions_lines(report, all_kinds);

    Table rows = report.rows().structure();
    for (const IntColumn& link : col::itog) {
        if (!rows.has(link)) rows.add_column(integer_field(link));
    }
    const auto line_row = [&](ConstRow line) {
        const Row row = rows.append();
        for (const ColumnName& column : identity) {
            if (rows.has(column)) row.set(column, line.value(column));
        }
        for (const IntColumn& link : col::itog) row.set(link, line.get(link).value_or(0));
        clear_amounts(row, amounts);
        return row;
    };
    for (ConstRow line : computed_lines) {
        const Row row = line_row(line);
        if (line[col::calc_mark]) continue;
        if (line[rasdel].contains(u'2')) compute_line(row, line, source, how, kind);
        if (line[rasdel].contains(u'7')) compute_from_institutions(row, line, of_all_kinds, true);
    }
    if (const std::optional<Turnovers> turnovers = turnovers_of(report)) {
        for (Row row : rows) {
            const auto line = lines.find({row[col::str_num]});
            if (!line || (*line)[col::calc_mark]) continue;
            const QString section = (*line)[rasdel].trimmed();
            if (section == u"4") compute_account_line(row, *line, turnovers->postings);
            if (section != u"3") continue;
            const QString statuses = (*line)[stat1].trimmed();
            Decimal executed = 0;
            if (!(*line)[bch].trimmed().isEmpty()) {
                executed += from_settlements(report, *line);
            } else if (!list_of((*line)[ist_list]).isEmpty() && (statuses.isEmpty() || statuses.contains(kind))) {
                executed += from_source_postings(*line, *turnovers);
            }
            row[c5] = executed;
        }
    }
    for (ConstRow line : scheme.filter([](ConstRow line) { return line.get(rasch1).value_or(false); })) {
        const Row row = line_row(line);
        // Its condition stands for its list of lines of 0503737, but a line without that list takes nothing.
        if (!line[col::calc_mark] && !list_of(line[vid_list]).isEmpty())
            compute_from_institutions(row, line, of_other_kinds, false);
    }
    subtract_negative_links(rows, scheme);

    rows.append(by_hand);
    if (!excluded.empty()) {
        for (Row row : rows) clear_amounts(row, exclusions);
        rows.append(excluded);
    }
    empty_quarterly(rows, month);
    return rows;
}

std::optional<Table> regional_carried(const creport& report) {
    const int month = report.month();
    const Table saved = report.saved_rows(month);
    Table carried;
    if (month > 1 && !saved.any(holds_amounts(amounts))) {
        carried = report.saved_rows(month - 1).filter(holds_amounts({c4, f4}));
        for (Row row : carried) clear_amounts(row, {c5, f5, c7, c8, c27, c28});
    } else {
        // A month already begun is recalculated from its exclusions alone: what is approved and executed comes
        // again from the consolidation or by hand.
        carried = saved.filter(holds_amounts(exclusions));
        for (Row row : carried) clear_amounts(row, totals_and_federal);
    }
    if (carried.empty()) return std::nullopt;
    return carried;
}

}  // namespace zelmina
