/*
 * Works out the computed expense lines of 0503387 from the rows of a first form and lays the saved
 * plan and execution beside them. Scheme loads the line definitions, first_rows gives the form's
 * rows a common pair of planned and executed, sums_of adds up the rows that a line's codes select,
 * and result_of shapes what is shown. The summary also runs total_lines, then the mask, and only
 * then writes the saved amounts; the breakdown by organisation does one line code without the
 * totals passes. Columns f4 and f5 serve twice: first for computed federal parts, then for saved
 * amounts.
 */
#include "control/references/reference_lines.h"

#include <QHash>
#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/derived/reference_columns.h"
#include "calc/scheme_options.h"
#include "reports/budget/f387/line_codes.h"
#include "table/field.h"

namespace zelmina {
namespace {

using col387::c4, col387::c5, col387::f4, col387::f5, col387::ctr;

constexpr FlagColumn rasch{u"rasch"};  // the line is computed from the report on budget execution
constexpr TextColumn section{u"rasdel"}, stat1{u"stat1"}, mask2{u"mask2"}, mask5{u"mask5"};
constexpr TextColumn rasd_list{u"rasd"}, vid_list{u"vid"}, uslrasd{u"uslrasd"}, uslcst{u"uslcst"}, uslvid{u"uslvid"};
const std::array article_lists{col::cst, col::eco_st, TextColumn(u"cst1"), TextColumn(u"cst2"), TextColumn(u"cst3")};
constexpr IntColumn differs{u"pr"};
constexpr AmountColumn planned{u"w_plan"}, executed{u"w_fact"};  // of a first form's row, as the check reads them
// The order is that of the mask's characters and of the sums in total_lines, which both go by
// position.
const std::array amounts{c4, f4, c5, f5};
constexpr int links = 5;

// What the user's settings say of every line: its mask, and the status digit that `stat1` lists.
struct Setting {
    TextColumn mask;
    QString status;
};

// Below the financial body a vidbud_bas of 1 gives mask2 and status "1", another value mask5 and
// its own digit; from the financial body upwards it is mask5 and "3" whatever vidbud_bas holds.
Setting setting_of(const Context& context) {
    const auto& settings = context.settings.qmembase;
    const bool below_financial_body = settings.orgtyp_bas < int(OrganisationType::financial_body);
    return {.mask = below_financial_body && settings.vidbud_bas == 1 ? mask2 : mask5,
            .status = below_financial_body ? QString::number(settings.vidbud_bas) : u"3"_s};
}

// The mask's four characters stand for the approved and executed amounts and their federal parts; what is not "9"
// is not reported.
void apply_mask(Row row, ConstRow line, const TextColumn& mask) {
    const QString characters = slice(line[mask], 1, 4);
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        // A mask of "9090" keeps c4 and c5 and clears f4 and f5.
        if (characters[qsizetype(at)] != u'9') row[amounts[at]] = Decimal();
    }
}

struct Scheme {
    Table lines;  // those computed from the report, with the amounts
    bool plan_from_appropriations = true;

    explicit Scheme(const YearFolder& folder) {
        const Table all = read_if_present(folder, u"templ487");
        plan_from_appropriations = option_of(all, FlagColumn(u"voc_las"));
        lines = all.filter([](ConstRow line) { return line.get(rasch).value_or(false); });
        if (lines.empty()) {
            throw Error(
                u"В схеме ф.0503387 (templ487) нет строк с расчетом из ф.127 / 124 / 117: сравнивать нечего."_s);
        }
        for (const AmountColumn& column : amounts) lines.add_column(amount_field(column));
    }
    // Only the scheme's side is trimmed, so callers pass a code already trimmed. Of lines sharing
    // a code the first is returned.
    std::optional<ConstRow> line_of(const QString& code) const {
        return lines.find([&](ConstRow line) { return line[ctr].trimmed() == code; });
    }
};

// eco_st alone does not count here, so sums_of gives such a line zeros; counting_reference_rows
// asks for that column itself.
bool has_codes(ConstRow line) {
    return !is_blank(line[rasd_list]) || !is_blank(line[col::cst]) || !is_blank(line[vid_list]);
}

// The first form's rows of these organisations, each with the plan and the execution that the check reads.
Table first_rows(const Context& context, const ReferenceScope& scope, const ReferenceSource& source,
                 const Scheme& scheme, bool with_planned_totals) {
    const YearFolder& folder = context.folder();
    Table all = read_if_present(folder, source.table, scope.rows());
    all.add_columns({amount_field(planned), amount_field(executed)});
    const bool of_127 = source.table == u"kras_127", of_124 = source.table == u"mras_124";
    // 0503124 has its plan in c4. For 0503127 the scheme's voc_las decides between appropriations
    // and limits, and 0503117 gives its plan column either way.
    const AmountColumn plan = of_124 ? c4 : of_127 && !scheme.plan_from_appropriations ? col::limit : col::plan;
    for (Row row : all) {
        row[planned] = row[plan];
        // A line without its total execution has its parts.
        Decimal execution = row[of_124 ? c5 : col::fact];
        // A fact of 0 with parts of 100, 50 and 0 counts as 150.
        if (execution == 0 && of_127) execution = row[col::k_fact] + row[col::b_fact] + row[col::n_fact];
        if (execution == 0 && of_124) execution = row[AmountColumn(u"c6")] + row[AmountColumn(u"c7")];
        row[executed] = execution;
    }
    Table rows = all.filter([](ConstRow row) { return !row[col::calc_mark]; });
    const Table scheme_27 = read_if_present(folder, u"templ27");
    // The totals are taken only when the caller asks, the form is 0503127, s_plan is set and the
    // plain lines' plan sums to 0; otherwise a plan could be counted on the lines and again on
    // their totals.
    if (!with_planned_totals || !of_127 || !option_of(scheme_27, FlagColumn(u"s_plan")) || rows.sum(planned) != 0)
        return rows;
    // The plan stands on the report's totals by section and article only: those count, with no execution.
    Table totals = all.filter(
        [](ConstRow row) { return row[col::calc_mark] && !is_blank(row[col::rasd]) && !is_blank(row[col::cst]); });
    // Limits stand in for the plan only when voc_plan is off and not one of the totals has a plan;
    // a single non-zero plan leaves them all with the column chosen above.
    const bool from_limits =
        !option_of(scheme_27, scheme_col::voc_plan) && !totals.any([](ConstRow row) { return row[col::plan] != 0; });
    for (Row row : totals) {
        row[executed] = Decimal();
        if (from_limits) row[planned] = row[col::limit];
    }
    rows.append(totals);
    return rows;
}

// The rows of the first form that a line's codes select, and what they sum to.
struct LineSums {
    Decimal plan, execution, federal_plan, federal_execution;
};

LineSums sums_of(ConstRow line, const Table& rows, const QSet<QString>& federal, const Setting& setting) {
    LineSums sums;
    if (!has_codes(line)) return sums;
    const QString statuses = line[stat1].trimmed();
    // A list such as "13" takes in the statuses "1" and "3"; a blank one takes in all.
    if (!statuses.isEmpty() && !statuses.contains(setting.status)) return sums;
    QStringList articles;
    for (const TextColumn& list : article_lists) articles += list_of(line[list]);
    const LineTest sections(line[rasd_list], line[uslrasd]), targets(articles, line[uslcst]),
        kinds(line[vid_list], line[uslvid]);
    Decimal federal_plan, federal_execution;
    for (ConstRow row : rows) {
        if (!sections.holds(row, col::rasd) || !targets.holds(row, col::cst) || !kinds.holds(row, col::vid)) continue;
        sums.plan += row[planned];
        sums.execution += row[executed];
        if (federal.contains(row[col::cst].trimmed())) {
            federal_plan += row[planned];
            federal_execution += row[executed];
        }
    }
    // Where the saved table has no rows of the line, its federal part is expected of it.
    if ((!is_blank(line[col::cst]) || !is_blank(line[uslvid])) && (sums.plan != 0 || sums.execution != 0)) {
        // A line that names neither cst nor uslvid keeps zero federal parts even when some of its
        // rows are federal.
        sums.federal_plan = federal_plan;
        sums.federal_execution = federal_execution;
    }
    return sums;
}

QSet<QString> federal_articles(const YearFolder& folder) {
    QSet<QString> articles;
    for (ConstRow row : read_if_present(folder, u"statya")) {
        if (row.get(FlagColumn(u"voc_fed")).value_or(false)) articles.insert(row[col::cst].trimmed());
    }
    return articles;
}

void put(Row line, const LineSums& sums) {
    line[c4] = sums.plan;
    line[c5] = sums.execution;
    line[f4] = sums.federal_plan;
    line[f5] = sums.federal_execution;
}

// What one line links to in each pass.
std::array<int, links> links_of(ConstRow line) {
    std::array<int, links> result{};
    for (int pass = 0; pass < links; ++pass) result[pass] = line.get(col::itog[pass]).value_or(0);
    return result;
}

bool sums_plainly(ConstRow line) {
    const QString sign = line[col::znak].trimmed();
    return sign.isEmpty() || sign == u"=";
}

// The scheme's subtractions and its totals passes over the lines computed from the codes.
void total_lines(Table& lines) {
    // Subtractions come first, so that the totals passes gather amounts already reduced. Only c4
    // and c5 are reduced; the federal parts are left.
    for (ConstRow line : lines) {
        if (line[c4] == 0 && line[c5] == 0) continue;
        for (const int link : links_of(line)) {
            if (link >= 0) continue;
            const Decimal plan = line[c4], execution = line[c5];
            for (Row into : lines) {
                if (into[col::str_num] != -link || into[col::calc_mark] || !sums_plainly(into)) continue;
                into[c4] -= plan;
                into[c5] -= execution;
            }
        }
    }
    for (int pass = 0; pass < links; ++pass) {
        QHash<int, std::array<Decimal, 4>> sums;
        for (ConstRow line : lines) {
            const int link = line.get(col::itog[pass]).value_or(0);
            if (link == 0) continue;
            std::array<Decimal, 4>& sum = sums[std::abs(link)];
            for (std::size_t at = 0; at < amounts.size(); ++at)
                sum[at] += link < 0 ? -line[amounts[at]] : line[amounts[at]];
        }
        for (Row line : lines) {
            const auto sum = sums.constFind(line[col::str_num]);
            if (sum == sums.constEnd()) continue;
            const bool at_least = line[col::znak].trimmed() == u">=";
            // An unmarked line with a plain sign is passed over: its amounts come from its codes,
            // and its subtractions were made above.
            if (!at_least && !(line[col::calc_mark] && sums_plainly(line))) continue;
            // A ">=" line with 500 keeps it against parts of 300 and takes 600 from parts of 600;
            // signs are ignored in the comparison.
            for (std::size_t at = 0; at < amounts.size(); ++at) {
                // A line "not less than" its parts keeps what it has when that is more.
                if (!at_least || abs(line[amounts[at]]) <= abs((*sum)[at])) line[amounts[at]] = (*sum)[at];
            }
        }
    }
}

// The saved rows of 0503387 that count for their line, each organisation's apart: every line, and a total where one
// of the organisation's own rows links into it.
Table counting_reference_rows(const Table& saved, const Scheme& scheme, const Setting& setting) {
    // Rows with a code outside the computed lines go first, which is why line_of can be
    // dereferenced below without a test.
    Table rows = saved.filter([&](ConstRow row) { return scheme.line_of(row[ctr].trimmed()).has_value(); });
    QHash<std::pair<int, int>, std::size_t> first_of;
    // A line saved twice is counted by its first row, as the table stands.
    for (ConstRow row : rows) {
        const std::pair<int, int> key{row[col::org_id], row[col::str_num]};
        if (!first_of.contains(key)) first_of.insert(key, row.index());
    }
    QSet<std::size_t> marked;
    for (Row row : rows) {
        const ConstRow line = *scheme.line_of(row[ctr].trimmed());
        apply_mask(row, line, setting.mask);
        const bool links_up = row[col::calc_mark] || (is_blank(row.get(col::znak).value_or(QString())) &&
                                                      (has_codes(line) || !is_blank(line[col::eco_st])));
        if (!links_up) continue;
        // Links come from the scheme, not from the saved row, and a subtracting link marks its
        // total just as an adding one does.
        for (const int link : links_of(line)) {
            if (link == 0) continue;
            const auto found = first_of.constFind({row[col::org_id], std::abs(link)});
            if (found != first_of.constEnd()) marked.insert(*found);
        }
    }
    // The marks are row positions in this table, so no row may be added or removed between
    // collecting them and this line.
    rows.erase_if([&](ConstRow row) { return row[col::calc_mark] && !marked.contains(row.index()); });
    return rows;
}

QString code_of(ConstRow line) {
    const auto part = [](QStringView code, int length) {
        return code.trimmed().left(length).toString().leftJustified(length, u'0');
    };
    // A rasd0 of "01" and a vid0 of "12" give 000, 0100, ten zeros and 120: 20 characters, the
    // width of kod.
    return u"000"_s + part(line[col387::rasd0], 4) + u"0000000000"_s + part(line[col387::vid0], 3);
}

Table result_of(const Table& lines, const Columns& key) {
    Table result = lines.filter([](ConstRow line) {
        return line[section].trimmed().toInt() == 2 &&
               std::ranges::any_of(amounts, [&](const AmountColumn& column) { return line[column] != 0; });
    });
    result.add_columns({text_field(col::kod, 20), integer_field(differs)});
    for (Row line : result) {
        line[col::kod] = code_of(line);
        // By now f4 and f5 hold the saved amounts, or the federal parts where nothing was saved,
        // so a line of the latter sort differs whenever its plan or execution is not wholly
        // federal.
        line[differs] = line[c4] != line[f4] || line[c5] != line[f5] ? 1 : 0;
    }
    Columns shown = key;
    shown.insert(shown.end(), {col::k_name, ctr, col::kod, c4, f4, c5, f5, col::calc_mark, differs});
    return result.select(shown);
}

}  // namespace

ReferenceSource reference_source(const ReferenceSituation& situation, const QString& inn) {
    const OrganisationType type = situation.type;
    // Tested first, so where the financial body's own INN is also the budget's code, voc_124 makes
    // it 0503124. An empty INN, that of a scope of several organisations, matches neither test.
    if (type == OrganisationType::financial_body && !inn.isEmpty() && inn == situation.own_inn &&
        situation.reference_from_124) {
        return {u"mras_124"_s};
    }
    if ((type == OrganisationType::financial_body && !inn.isEmpty() && inn == situation.budget_code) ||
        type == OrganisationType::budgets) {
        return {u"mras_117"_s};
    }
    return {u"kras_127"_s};
}

Table reference_lines_summary(const Context& context, const ReferenceScope& scope, const ReferenceSource& source) {
    const YearFolder& folder = context.folder();
    const Scheme scheme(folder);
    const Setting setting = setting_of(context);
    const Table rows = first_rows(context, scope, source, scheme, true);
    const QSet<QString> federal = federal_articles(folder);

    // A code that is no number reads as 0 and passes.
    Table lines = scheme.lines.filter([](ConstRow line) { return line[ctr].trimmed().toInt() < 13000; });
    for (ConstRow line : lines) {
        if (line[section].trimmed() != u"2" || line[col::calc_mark]) continue;
        const LineSums sums = sums_of(line, rows, federal, setting);
        for (Row same : lines) {
            // Every line with the same str_num gets the sums, marked ones too; where several
            // unmarked lines share a number, the last one's sums stand.
            if (same[col::str_num] == line[col::str_num]) put(same, sums);
        }
    }
    total_lines(lines);
    // Masked only after the totals, which need the amounts that the mask clears.
    for (Row line : lines) apply_mask(line, line, setting.mask);

    QHash<QString, std::pair<Decimal, Decimal>> saved;
    for (ConstRow row : counting_reference_rows(read_if_present(folder, u"k_387m", scope.rows()), scheme, setting)) {
        auto& sum = saved[row[ctr].trimmed()];
        sum.first += row[c4];
        sum.second += row[c5];
    }
    for (Row line : lines) {
        const auto sum = saved.constFind(line[ctr].trimmed());
        if (sum == saved.constEnd()) continue;
        line[f4] = sum->first;
        line[f5] = sum->second;
    }
    return result_of(lines, {}).sorted_by({ctr});
}

Table reference_line_by_organisation(const Context& context, const ReferenceScope& scope, const ReferenceSource& source,
                                     const QString& code) {
    const YearFolder& folder = context.folder();
    const Scheme scheme(folder);
    const Setting setting = setting_of(context);
    // Plans that stand on the report's totals alone are not brought in here, unlike in the
    // summary.
    const Table rows = first_rows(context, scope, source, scheme, false);
    const QSet<QString> federal = federal_articles(folder);
    const Table of_line = scheme.lines.filter([&](ConstRow line) { return line[ctr].trimmed() == code; });
    const Table saved =
        counting_reference_rows(read_if_present(folder, u"k_387m", scope.rows()).filter([&](ConstRow row) {
            return row[ctr].trimmed() == code;
        }),
                                scheme, setting);

    Table lines = of_line.structure();
    lines.add_column(integer_field(col::org_id));
    for (const Organisation& organisation : scope.organisations()) {
        const auto own = [&](ConstRow row) { return row[col::org_id] == organisation.id; };
        const Table its_rows = rows.filter(own), its_saved = saved.filter(own);
        if (its_rows.empty()) continue;  // what is not drawn from a report is not broken down
        for (ConstRow line : of_line) {
            Row added = lines.append(line);
            added[col::org_id] = organisation.id;
            put(added, sums_of(line, its_rows, federal, setting));
            apply_mask(added, line, setting.mask);
            // The saved rows were masked in counting_reference_rows, each before it was summed, so
            // the mask is not applied again after this.
            if (its_saved.empty()) continue;
            added[f4] = its_saved.sum(c4);
            added[f5] = its_saved.sum(c5);
        }
    }
    Table result = result_of(lines, {col::org_id});
    result.add_column(text_field(col::org_name, 254));
    for (Row row : result) row[col::org_name] = scope.name_of(row[col::org_id]);
    return result.sorted_by({col::org_name, ctr});
}

}  // namespace zelmina
