// The fillers of 0503128, the report on obligations: expenses, sources, and the years to come.

#include "app/code_rules.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/fillers/coded_lines.h"
#include "calc/fillers/debt_marks.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/obligations.h"
#include "calc/scheme_options.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using namespace post;

constexpr QStringView scheme = u"templ28";

const Columns ruled_columns(col::c.begin() + 4, col::c.begin() + 11);

// The last two columns are the form's to compute, but conditions may name them.
RuleAmounts obligation_columns() {
    std::vector<std::pair<int, AmountColumn>> numbered;
    for (int number = 4; number <= 12; ++number) numbered.emplace_back(number, col::c[number]);
    return by_number(numbered, {unfulfilled, unpaid});
}

// Rows that this very run has filled are not totalled yet, so `fact` may still be empty.
void add_executed(Table& execution) {
    execution.add_column(amount_field(executed));
    for (Row row : execution) row[executed] = row[col::k_fact] + row[col::b_fact] + row[col::n_fact];
}

void clear_what_0503127_gives(Table& rows) {
    for (const AmountColumn& column : {appropriations, limits, executed}) rows.fill(column, 0);
}

// The monetary obligations are what was paid and what is still owed by 0503169, less what falls on next year.
void take_debts_of_0503169(const FillerRun& run, Table& rows) {
    const TextColumn kodbk(u"kodbk");
    const IntColumn rasdell(u"rasdell");
    for (const Table debts = run.saved(u"g_169", {.organisations = organisations_of(rows), .month = run.month});
         ConstRow debt : debts) {
        if (debt[dk].trimmed() != credit_side.dk || debt[rasdell] != 2 || slice(debt[col::kod], 2, 3) == u"401")
            continue;
        set_expense_code(rows.append({{col::org_id, debt[col::org_id]}, {unpaid, debt[col::c[9]]}}), debt[kodbk]);
    }

    const auto is_of_next_year = [](ConstRow posting) {
        return !posting[rasdr1].isEmpty() && !posting[bo_next].isEmpty() && !touches(posting, r40103) &&
               usl191(posting);
    };
    const Table accruals =
        run.with_organisations(run.q01.filter(accounts + Columns{rasdr1, bo_next, prik}, is_of_next_year)
                                   .summed_by({col::inn, adm1, rasdr1, cst1, cstv1}),
                               kind_of_0503128(run).plat_mark);
    for (ConstRow accrual : accruals) {
        set_expense_code(rows.append({{col::org_id, accrual[col::org_id]}, {unpaid, -accrual[gsum]}}),
                         QString(padded(accrual[adm1], 3) + side_expense_code(accrual, credit_side)));
    }
    for (Row row : rows) row[monetary] = row[unpaid] + row[executed];
}

// The analytic groups of the sources that make obligations: those that a rule names in full.
RowTest of_reported_sources(const AccountRules& rules) {
    QStringList groups;
    for (const AccountRule& rule : rules.rules) {
        if (rule.bch.size() == 9) groups << rule.bch.right(3);
    }
    return [groups](ConstRow row) { return groups.contains(row[col::kod].trimmed().right(3)); };
}

// The rules' conditions see the posting's own code and administrator.
void describe_source(Row row, const RuleMatch& match) {
    row[col::ved] = match.posting[match.posting[ist].isEmpty() ? adm1 : adm];
    row[col::kod] = match.posting[match.side_with(&PostingSide::source).source];
}

// A loan is kept under the code of its receipt, 710; the obligation is to repay it, 810. The code of a row is its
// administrator's, or "000" when the scheme leaves administrators out, followed by the source's.
void as_obligation_on_source(Table& rows, bool vadm) {
    for (Row row : rows) {
        QString code = row[col::kod];
        if (code.trimmed().endsWith(u"710")) code = slice(code, 1, 14) + "810";
        row[col::kod] = (vadm ? padded(row[col::ved], 3) : u"000"_s) + code;
    }
}

void make_absolute(Table& rows, const Columns& amounts) {
    for (Row row : rows) {
        for (const ColumnName& column : amounts) row.set(column, abs(row.value(column).as<Decimal>()));
    }
}

// One rule may fill several of the columns 4, 5, 7 and 9: its value lists their digits.
RuleAmounts by_digits() {
    return {obligation_amounts, [](Row row, const RuleMatch& match) {
                const int value = std::abs(match.rule.value);
                if (one_of(value, 6, 8, 10)) row[col::c[value]] = match.amount();
                for (const int column : {4, 5, 7, 9}) {
                    if (QString::number(value).contains(QString::number(column))) row[col::c[column]] = match.amount();
                }
            }};
}

constexpr int future_expenses = 910, deferred = 911, future_sources = 920;

// Each side that has a code, alone, under every line that it may go to; the rules' conditions choose. A side keeps
// the administrator of its code as `ved`, so that a condition can leave out what the same books hold for another
// chief administrator, as the budget's books do for a financial body.
Table sides_by_future_line(const FillerRun& run) {
    // Only the columns that the tests and the sums below read, so that each filter carries no others.
    Columns read = owner + accounts + Columns{prik, bo_next, gsum};
    for (const PostingSide& side : both_sides) read = read + Columns{side.administrator, side.section, side.source};
    const Postings postings = run.q01.only(read).filter(
        accounts + Columns{prik}, [](ConstRow posting) { return usl191(posting) && !touches(posting, r40103); });
    Table sides = Postings().summed_by(owner + accounts + Columns{bo_next});
    sides.add_column(text_field(col::ved, 3));
    sides.add_column(integer_field(scheme_col::str_voc));
    for (const PostingSide& side : both_sides) {
        for (const int line : {future_expenses, deferred, future_sources}) {
            const TextColumn code = line == future_sources ? side.source : side.section;
            Table sums = postings.filter({code}, [&](ConstRow posting) { return !posting[code].isEmpty(); })
                             .summed_by(owner + Columns{side.account, side.administrator, bo_next});
            sums.rename_column(side.administrator, col::ved);
            sums.add_column(integer_field(scheme_col::str_voc));
            sums.fill(scheme_col::str_voc, line);
            sides.append(sums);
        }
    }
    return sides;
}

}  // namespace

Filling zap128r(FillerRun& run) {
    const Table postings = obligation_postings(run, u"1282", account_rules(run.table(u"ndnk"), u"128"));
    Candidates found = obligation_candidates(run, postings, u"1282", obligation_columns());
    const bool takes_debts = run.option(scheme, scheme_col::voc_169);
    if (!takes_debts) {
        const Candidates marked = obligation_candidates(run, postings, u"128", obligation_columns(), false);
        found.rows.append(weighed_by_marks(marked.rows));
        found.matches += marked.matches;
    }
    if (found.matches == 0) return Filling::no_data();

    Table& rows = found.rows;
    const std::vector<int> organisations = organisations_of(rows);
    if (takes_debts) take_debts_of_0503169(run, rows);
    if (run.option(u"ndnk", scheme_col::voc_dbo)) {
        for (Row row : rows) row[accepted] = row[monetary];
    }
    follow_plan_options(run, rows);
    if (run.option(scheme, scheme_col::voc_127)) {
        clear_what_0503127_gives(rows);
        Table saved = saved_details(run, u"kras_127", organisations);
        saved.rename_column(col::plan, appropriations);
        saved.rename_column(col::limit, limits);
        add_executed(saved);
        rows.append(saved);
    }
    // Rules that took postings which come to nothing leave the month without obligations, not with the last run's.
    const Table lines = obligation_lines(run, rows, obligation_amounts);
    return {.rows = lines, .organisations = organisations, .counted = true, .netdan = lines.empty()};
}

Filling zap128i(FillerRun& run) {
    const bool vadm = run.option(scheme, scheme_col::voc_adm, int(CodeKind::sources));
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"1283");
    const Table groups =
        run.q01.filter({prik}, usl191)
            .summed_by(owner + accounts + administrators + source_codes)
            .filter([](ConstRow group) {
                return has_code(group, &PostingSide::source) && is_turnover(group) && !touches(group, r40103);
            });
    Candidates found = match_rules(run.context, groups, rules,
                                   {.fields = {text_field(col::kod, 20), text_field(col::ved, 3)},
                                    .describe = describe_source,
                                    .amounts = obligation_columns()});
    as_obligation_on_source(found.rows, vadm);

    const QString kind = kind_of_0503128(run).plat_mark;
    std::vector<int> organisations = organisations_of(run.with_organisations(groups, kind));
    organisations.push_back(run.org_id(run.grinn, kind));

    const RowTest is_reported = of_reported_sources(rules);
    Table lines = coded_lines(run.with_organisations(found.rows.filter(is_reported), kind), ruled_columns);
    make_absolute(lines, ruled_columns);
    if (run.option(scheme, scheme_col::voc_127)) {
        clear_what_0503127_gives(lines);
        Table saved = saved_details(run, u"kist_127", organisations).filter(is_reported);
        saved.rename_column(col::plan, appropriations);
        add_executed(saved);
        make_absolute(saved, {appropriations, executed});
        if (!vadm) set_administrator(saved, col::kod, "000");
        lines.append(saved);
        lines = lines.sum_by({col::org_id, col::kod}, ruled_columns);
    }
    if (lines.empty())
        return {.rows = lines, .organisations = organisations, .counted = found.matches > 0, .netdan = true};

    auto [rows, unknown] = to_reporting_codes(run.context, lines,
                                              {CodeKind::sources, run.month, run.option(scheme, scheme_col::voc_kodp)});
    rows.append(unknown);
    return {.rows = rows, .organisations = organisations, .counted = found.matches > 0};
}

Filling zap1283(FillerRun& run) {
    using scheme_col::str_voc;
    const Candidates found =
        match_rules(run.context, sides_by_future_line(run), account_rules(run.table(u"ndnk"), u"12830"),
                    {.fields = {text_field(col::kod, 20), text_field(col::k_name, 254)}, .amounts = by_digits()});
    Table sums = run.with_organisations(found.rows, kind_of_0503128(run).plat_mark);
    Table of_which = sums.filter([](ConstRow row) { return row[str_voc] == deferred && row[accepted] != 0; });
    of_which.fill(str_voc, future_expenses);
    sums.append(of_which);
    sums = sums.filter(holds_amounts(ruled_columns)).sum_by({col::org_id, str_voc}, ruled_columns);

    const Lookup lines(run.table(scheme), {str_voc});
    Table rows = run.context.folder().structure(u"k_128");
    for (ConstRow sum : sums) {
        const Row row = rows.append();
        row.assign(sum, Columns{col::org_id, col::month_n} + ruled_columns);
        row.set(str_voc, QString::number(sum[str_voc]));
        if (const auto line = lines.find({sum[str_voc]})) row.assign(*line, {col::str_num, col::k_name});
    }
    return {.rows = rows, .counted = found.matches > 0, .netdan = rows.empty()};
}

}  // namespace zelmina
