// 0503164 calculated from the month's saved execution reports: 0503127 for most organisations, 0503117 for the
// budget's own report, and the members' saved 0503164 for the one that consolidates them. Column 4 comes from the
// turnover file, or from the limits or the plan of the execution report.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/budget/f164/f164.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f164 {

namespace {

// Builds the rows of the form in one pass that from_postings directs. The income, expense and
// source methods each collect detail lines into one shared table shape, sum them by code, drop
// those whose deviation the scheme does not ask to explain, and name the rest from the
// dictionaries. Expenses must be worked out before the totals, because they hand over through
// reference parameters the sum of column 4 and whether the plan was read from the limits. Details
// and totals are then sorted together, given their deviation, joined with the saved reasons, and
// stripped of rows without amounts.
constexpr FlagColumn voc_4kon{u"voc_4kon"}, voc_kons{u"voc_kons"}, voc_124{u"voc_124"}, voc_las{u"voc_las"},
    voc_4lim{u"voc_4lim"}, voc_4plan{u"voc_4plan"}, voc_kosgu{u"voc_kosgu"}, voc_it{u"voc_it"};
constexpr AmountColumn limit{u"limit"};
constexpr IntColumn str428{u"str428"};

// Values of str_num by which total_rows finds the total rows in the tables of the execution
// report; they are not the line numbers of this form.
constexpr int income_total = 1000100, expense_total = 2000000, result_total = 4500000, sources_total = 5000010,
              inner_sources_total = 5200020, balances_total = 5201100;

// The lines before they become rows of the form.
Table empty_lines() {
    return Table{integer_field(col::rasdel),  text_field(col::kod, 20), text_field(col::k_name, 254),
                 integer_field(col::str_num), amount_field(approved),   amount_field(communicated),
                 amount_field(executed)};
}

// Amounts are passed as plan, fact, communicated, which is not the order of the columns. A line
// may carry just one of them: the callers add separate lines for one code and let summed_by_code
// join them.
void add_line(Table& lines, int rasdel, const QString& code, int str_num, const Decimal& plan, const Decimal& fact,
              const Decimal& told = 0, const QString& name = {}) {
    lines.append({{col::rasdel, rasdel},
                  {col::kod, code},
                  {col::str_num, str_num},
                  {approved, plan},
                  {communicated, told},
                  {executed, fact},
                  {col::k_name, name}});
}

// Joins the lines of one code within a section, so a plan, a fact and a column 4 amount added
// separately become one row. The thresholds have to be applied after this, or they would judge
// parts of a code.
Table summed_by_code(const Table& lines) {
    return lines.sum_by({col::rasdel, col::kod}, {approved, communicated, executed});
}

// The smallest line number among the dictionary rows of a key, and the name of the first row with it.
QString first_name(std::span<const ConstRow> rows, const TextColumn& name = col::k_name) {
    std::optional<ConstRow> chosen;
    for (ConstRow row : rows) {
        // The strict comparison leaves the earlier row in place on equal numbers: for 30, 10, 10
        // the second row is chosen.
        if (!chosen || row[col::str_num] < (*chosen)[col::str_num]) chosen = row;
    }
    return chosen ? (*chosen)[name] : QString();
}

// An income or source code as the form keeps it: `kept` characters after the administrator, the rest of the
// fourteen zeros, and the analytic group or "000".
QString proper_of(const QString& code, int kept, bool with_kosgu) {
    // Positions count from 1, with the administrator in 1 to 3. A count of 0 means that all
    // fourteen characters stay. With 10 kept and the analytic group wanted, 00011105013101000120
    // gives 1110501310, then 0000, then 120: 17 characters, to which the caller adds the
    // administrator.
    const QString head = slice(code, 4, std::clamp(kept == 0 ? 14 : kept, 0, 14)).leftJustified(14, u'0');
    return head + (with_kosgu ? slice(code, 18, 3) : QStringLiteral("000"));
}

}  // namespace

bool f_164::consolidating() const {
    // For a month other than the report month this is false, so the organisation's own execution
    // report is read even if it consolidates others.
    return month() == context().ReportMonth() && consolidates(context(), organisation());
}

bool f_164::from_117() const {
    const OrganisationType type = context().OrgType();
    const QString inn = organisation().inn.trimmed();
    // The check for an empty INN keeps a blank one from matching a blank KodB.
    return type == OrganisationType::budgets ||
           (type == OrganisationType::financial_body && !inn.isEmpty() && inn == context().KodB());
}

Calculation f_164::from_postings() {
    const Scheme lines = read_scheme();
    Decimal communicated_total;
    // Stays false unless expense_lines sets it, which it does just for an organisation that is not
    // consolidating.
    bool plan_from_limits = false;
    Table details = income_lines(lines);
    // Must come before total_rows, which reads both variables that this call fills.
    details.append(expense_lines(lines, communicated_total, plan_from_limits));
    if (lines.line_option(inner_sources_line, voc_kosgu)) details.append(source_lines(lines));

    Table rows = total_rows(lines, communicated_total, plan_from_limits);
    rows.append(details);
    // Total rows have an empty code, so they come ahead of the details of their section.
    rows = rows.sorted_by({col::rasdel, col::kod, col::str_num});
    Table form = own_form(rows);
    for (Row row : form) {
        // Negative when execution falls short: 80 executed of 100 approved gives -20.
        row[deviation] = row[executed] - row[approved];
        row[col::calc_mark] = !is_detail_line(row);
    }
    // Reasons are joined before the empty rows go, because this step can also replace column 4: a
    // row may gain its last amount here or lose it.
    form = with_saved_reasons(form, saved_rows(month()), lines);
    form.erase_if([](ConstRow row) { return !has_amounts(row, {approved, communicated, executed}); });
    return Calculation::of(form);
}

Table f_164::income_lines(const Scheme& scheme) {
    // The budget's own report takes precedence: with from_117 true the voc_124 option has no
    // effect on the table or the columns.
    const bool is_117 = from_117(), by_124 = !is_117 && scheme.option(voc_124);
    const QString table = is_117 ? u"mdoh_117"_s : by_124 ? u"mdoh_124"_s : u"kdoh_127"_s;
    const AmountColumn plan = by_124 ? col::c[4] : col::plan, fact = by_124 ? col::c[5] : col::fact;
    const QString inn = organisation().inn.trimmed();
    const int kept = scheme.kept_characters(income);
    const bool with_kosgu = scheme.section_option(income, voc_kosgu);
    const auto own_source = [&] {
        return folder().read(table, {.organisations = {{org_id()}}, .month = month()}).filter(is_detail);
    };

    Table found = empty_lines();
    QString reported = is_117 ? u"0503117"_s : u"0503127"_s;
    if (consolidating()) {
        reported = u"0503164"_s;
        Table source;
        // The two sources name their amounts differently, so the columns are chosen along with the
        // table: saved forms have approved and executed, the execution report has its own plan and
        // fact.
        AmountColumn planned = approved, done = executed;
        if (!scheme.option(voc_kons)) {
            source = rows_of_members(context(), u"g_164", organisation(), month(), {},
                                     [](ConstRow row) { return row[col::rasdel] == income && is_detail_line(row); });
        } else {
            source = own_source();
            planned = plan;
            done = fact;
        }
        const bool keeps_sub_kind = option_of(folder().read(is_117 ? u"templ17" : u"templ27"), scheme_col::voc_kodp);
        for (ConstRow row : source) {
            // Lines without amounts are left out here, so that the test for an empty result below
            // means that there are no amounts at all.
            if (row[planned].is_zero() && row[done].is_zero()) continue;
            QString code = row[col::kod];
            // Characters 14 to 17 become zeros unless the template keeps them. Padding to 20 first
            // puts the overlay in the right place in a short code.
            if (!keeps_sub_kind) code = overlay(code.leftJustified(20), 14, u"0000");
            add_line(found, income, administrator_of(code) + proper_of(code, kept, with_kosgu), 0, row[planned],
                     row[done]);
        }
    } else {
        Table source = own_source();
        bool from_appendix = false;
        // Applies when the report has detail rows but none of them has a plan; an empty report is
        // not filled from the appendix.
        if (table == u"kdoh_127" && !source.empty() &&
            !source.any([&](ConstRow row) { return !row[plan].is_zero(); })) {
            // No plan in the execution report: the plan of the appendix of the chief income administrator.
            Table appendix =
                folder().read(u"pril8", {.organisations = {{org_id()}}, .month = month()}).filter(is_detail);
            const Table templ27 = folder().read(u"templ27");
            const bool takes_kppp = option_of(templ27, scheme_col::voc_adm) &&
                                    option_of(templ27, scheme_col::voc_adm1) && !context().kppp().isEmpty();
            for (ConstRow row : appendix) {
                // Appendix rows are added beside the report's rows, not in place of them: one
                // brings the plan, the other the fact, and summed_by_code joins them when their
                // codes come out equal. This needs the administrator to agree on both sides, hence
                // the replacement by kppp where the template asks for it.
                const Row added = source.append();
                added[col::kod] =
                    takes_kppp ? with_administrator(row[col::kod], context().kppp()) : QString(row[col::kod]);
                added[plan] = row[col::c[3]];
                from_appendix = true;
            }
        }
        // Tried when the appendix gave no rows. A plan already taken from the appendix must not be
        // overwritten by the members' sums.
        if (table == u"kdoh_127" && !from_appendix && !inn.isEmpty() && inn == context().kppp() &&
            source.sum(plan).is_zero()) {
            // The chief administrator's own plan is the sum of its recipients'.
            const Table others = rows_of_members(context(), u"kdoh_127", organisation(), month(), {}, is_detail);
            const Table plans = others.sum_by({col::kod}, {plan});
            const Lookup by_code(plans, {col::kod});
            for (Row row : source) {
                const auto other = by_code.find({row[col::kod]});
                // A code that no member reports gets a plan of zero, and the loop below then drops
                // it if it has no fact either.
                row[plan] = other ? (*other)[plan] : Decimal();
            }
        }
        for (ConstRow row : source) {
            if (row[plan].is_zero() && row[fact].is_zero()) continue;
            const QString code = row[col::kod];
            add_line(found, income, administrator_of(code) + proper_of(code, kept, with_kosgu), 0, row[plan],
                     row[fact]);
        }
    }
    if (found.empty()) {
        tell({"Нет данных в отчете " + reported + " (доходы) по ИНН: " + inn});
        return found;
    }

    const int line = scheme.line_of(income) == 0 ? income_line : scheme.line_of(income);
    // The line number is set on all lines before they are summed, so the lines joined into one row
    // agree on it.
    found.fill(col::str_num, line);
    found = summed_by_code(found);
    // The total has to be taken before the filter, since each line is judged against the plan of
    // the whole section, including lines that are about to be dropped.
    const Decimal plans = found.sum(approved);
    const DeviationThreshold threshold = scheme.threshold_of_section(income);
    found.erase_if([&](ConstRow row) { return !threshold.income_deviates(row[approved], row[executed], plans); });
    if (found.empty()) return found;

    // Named from the income classification by the characters that the form keeps.
    int named = kept == 0 ? 14 : kept;
    // The last four of the fourteen characters are not used for names when more than ten are kept:
    // 0 counts as 14 and becomes 10. The key of 11105013101000120 is then 1110501310, 0000 and,
    // with the analytic group, 120.
    if (named > 10) named -= 4;
    const auto key_of = [&](const QString& proper) {
        return proper.left(named) + u"0000"_s + (with_kosgu ? proper.right(3) : QString());
    };
    const Table dohod = folder().read(u"dohod");
    // Dictionary codes pass through the same key function as the lines, so both are cut alike.
    // Several dictionary rows can share a key, and first_name settles which one names the line.
    const Lookup names(dohod, KeyOf([&](ConstRow row) { return Key{Value(key_of(slice(row[col::kod], 4, 17)))}; }));
    for (Row row : found) {
        row[col::k_name] = first_name(names.all(Key{Value(key_of(slice(row[col::kod], 4, 17)))}));
    }
    return found;
}

// Both reference parameters are results. The total is added to from the value given, so the caller
// starts it at zero; plan_from_limits is written in the branch without consolidation and otherwise
// keeps the caller's value.
Table f_164::expense_lines(const Scheme& scheme, Decimal& communicated_total, bool& plan_from_limits) {
    const bool is_117 = from_117();
    const QString table = is_117 ? u"mras_117"_s : u"kras_127"_s;
    const QString inn = organisation().inn.trimmed();
    int kept = scheme.kept_characters(expenses);
    // Here 0 means 17, not 14 as for incomes, because an expense code counts its last three
    // characters among those kept.
    if (kept == 0) kept = 17;
    // Joins section (4), article (10) and kind (3) after the administrator. With 14 kept, 0104,
    // 9900000110 and 121 give 01049900000110 and then 000. The parts are trimmed before joining,
    // so each must fill its place for the next to stand at its position.
    const auto code_of = [&](const QString& administrator, QStringView section, QStringView article, QStringView kind) {
        const QString proper =
            (section.trimmed().toString() + article.trimmed().toString() + kind.trimmed().left(3).toString())
                .left(kept)
                .leftJustified(17, u'0');
        return (option(scheme_col::voc_adm) ? slice(administrator, 1, 3) : QStringLiteral("000")) + proper;
    };
    const auto source_code = [&](ConstRow row) {
        return code_of(row[col::ved], row[col::rasd], row[col::cst], row[col::vid]);
    };
    const auto own_source = [&] {
        return folder().read(table, {.organisations = {{org_id()}}, .month = month()}).filter(is_detail);
    };
    // Column 4 of every line becomes 0, and lines with the source's `column` as column 4 are added.
    const auto communicated_from = [&](Table& lines, const Table& source, const AmountColumn& column) {
        lines.fill(communicated, 0);
        communicated_total = 0;
        for (ConstRow row : source) {
            add_line(lines, expenses, source_code(row), 0, 0, 0, row[column]);
            communicated_total += row[column];
        }
    };

    Table found = empty_lines();
    if (consolidating()) {
        const Table members = rows_of_members(context(), u"g_164", organisation(), month(), {},
                                              [](ConstRow row) { return row[col::rasdel] == expenses; });
        // Taken from the members' total rows, not their details, since a saved form lists just the
        // details that passed its thresholds. The branches below may replace it.
        communicated_total = members.sum(communicated, [](ConstRow row) { return !is_detail_line(row); });
        if (!scheme.option(voc_kons)) {
            for (ConstRow row : members.filter(is_detail_line)) {
                const QString code = row[col::kod];
                const QString proper = slice(code, 4, kept).leftJustified(17, u'0');
                add_line(found, expenses, administrator_of(code) + proper, 0, row[approved], row[executed],
                         row[communicated], row[col::k_name]);
            }
            // Limits are those of 0503127; a plan is that of either report.
            if (!scheme.option(voc_4kon)) {
                // With voc_4kon set, column 4 stays as summed from the members. Otherwise the own
                // report may replace it, and when both options are set the plan wins, because the
                // second call clears what the first one added.
                const Table source = own_source();
                if (scheme.option(voc_4lim) && inn.size() != 4 && !is_117) communicated_from(found, source, limit);
                if (scheme.option(voc_4plan)) communicated_from(found, source, col::plan);
            }
        } else {
            // Outside from_117 and voc_las, limits are used if the INN differs from kppp, or if
            // voc_4lim is set and the INN is not four characters long. So an organisation whose
            // INN equals kppp reads the plan unless voc_4lim applies.
            const bool by_limits = !is_117 && !scheme.option(voc_las) &&
                                   ((scheme.option(voc_4lim) && inn.size() != 4) || inn != context().kppp());
            // The members' total is discarded: in this branch column 4 and its total come from the
            // own report, with the same amount as the approved one.
            communicated_total = 0;
            for (ConstRow row : own_source()) {
                const Decimal plan = by_limits ? row[limit] : row[col::plan];
                add_line(found, expenses, source_code(row), 0, plan, row[col::fact], plan, row[col::eco_name]);
                communicated_total += plan;
            }
        }
    } else {
        // Passed back to the caller so that total_rows reads the total from the same column as
        // these details.
        plan_from_limits = !is_117 && inn != context().kppp() && !scheme.option(voc_las);
        const Table source = own_source();
        for (ConstRow row : source) {
            const Decimal plan = plan_from_limits ? row[limit] : row[col::plan];
            if (plan.is_zero() && row[col::fact].is_zero()) continue;
            add_line(found, expenses, source_code(row), 0, plan, row[col::fact], 0, row[col::eco_name]);
        }
        // The message does not end the calculation: the postings below can still bring lines with
        // column 4.
        if (found.empty())
            tell({"Нет данных в отчете " + QString(is_117 ? "0503117" : "0503127") + " (расходы) по ИНН: " + inn});

        // Column 4 from the postings on the accounts of line 200.
        const auto total_line = scheme.line(expense_line);
        // Without accounts in the scheme line, or without an INN, no turnover file is listed, and
        // column 4 stays zero unless one of the options below fills it.
        const QString accounts = total_line ? (*total_line)[col::chet].trimmed() : QString();
        const QString& postings_folder = context().workplace.dfoxusf;
        QStringList files;
        if (!accounts.isEmpty() && !inn.isEmpty()) {
            files << turnover_file(postings_folder, inn);
            if (context().OrgType() == OrganisationType::financial_body && !context().KodB().isEmpty()) {
                files << budget_turnover_file(postings_folder, context().KodB());
            }
        }
        for (const QString& file : files) {
            if (!file_exists(file)) continue;
            // The first file is searched for the organisation's own INN, the second for the code
            // of the budget.
            const QString whose = file == files.front() ? inn : context().KodB();
            const Columns columns{col::inn,    post::nd,     post::nk,  post::gsum, post::adm,  post::adm1,
                                  post::rasdr, post::rasdr1, post::cst, post::cst1, post::cstv, post::cstv1};
            const Table postings = Postings::read(file, month(), columns).rows();
            for (ConstRow posting : postings) {
                // Skips postings of others and those without both a debit and a credit account.
                if (posting[col::inn].trimmed() != whose || is_blank(posting[post::nd]) ||
                    is_blank(posting[post::nk])) {
                    continue;
                }
                // The side whose account the line names: "д" before the accounts takes the debit.
                const bool debit = accounts.startsWith(u'д');
                const QString account = posting[debit ? post::nd : post::nk];
                // Characters 2 to 6 of the account are looked for in the scheme's text: 150313000
                // is compared as 50313, which the text "д50313" contains, on the debit side.
                if (!accounts.contains(slice(account, 2, 5))) continue;
                // All parts of the code come from the side that matched: the columns ending in 1
                // belong to the credit. They are built by the same function as the report's lines,
                // so equal codes join.
                const QString code = code_of(posting[debit ? post::adm : post::adm1],
                                             slice(posting[debit ? post::rasdr : post::rasdr1], 1, 4),
                                             slice(posting[debit ? post::cst : post::cst1], 1, 10),
                                             slice(posting[debit ? post::cstv : post::cstv1], 1, 3));
                add_line(found, expenses, code, 0, 0, 0, posting[post::gsum]);
                communicated_total += posting[post::gsum];
            }
        }
        // These run after the postings because they replace what the postings gave. With both
        // options set, the plan remains.
        if (scheme.option(voc_4lim) && inn.size() == 10 && !is_117) communicated_from(found, source, limit);
        if (scheme.option(voc_4plan)) communicated_from(found, source, col::plan);
    }

    const int line = scheme.line_of(expenses) == 0 ? expense_line : scheme.line_of(expenses);
    found.fill(col::str_num, line);
    found = summed_by_code(found);
    const DeviationThreshold threshold = scheme.threshold_of_section(expenses);
    found.erase_if([&](ConstRow row) { return !threshold.short_of_plan(row[approved], row[executed]); });

    // Named by the part of the code that the form keeps.
    const auto name_from = [&](QStringView table_name, const TextColumn& key, const TextColumn& name, int from,
                               int length, bool blank_when_unknown) {
        const Lookup names(folder().read(table_name).filter(is_detail), trimmed(key));
        for (Row row : found) {
            const QString part = slice(row[col::kod], from, length);
            // An article of zeros alone has nothing to look up, so the line keeps the name it
            // already has.
            if (from == 8 && part == QString(length, u'0')) continue;
            const auto match = names.find({part});
            if (match)
                row[col::k_name] = (*match)[name];
            else if (blank_when_unknown)
                row[col::k_name] = QString();
        }
    };
    // The number of characters kept decides which part of the code is the last one still
    // meaningful, and so which dictionary names it: section at 4, article at 9 and 14, kind at 17.
    // With another number the line keeps the name from its source. An unknown article clears the
    // name, an unknown section or kind leaves it.
    switch (kept) {
        case 14: name_from(u"statya", col::cst, TextColumn(u"st_name"), 8, 10, true); break;
        case 9: name_from(u"statya1", col::cst, col::k_name, 8, 10, true); break;
        case 4: name_from(u"rasdel", col::rasd, TextColumn(u"r_name"), 4, 4, false); break;
        case 17: name_from(u"vid_ras", col::vid, TextColumn(u"v_name"), 18, 3, false); break;
        default: break;
    }
    return found;
}

Table f_164::source_lines(const Scheme& scheme) {
    const QString table = from_117() ? u"mist_117"_s : u"kist_127"_s;
    const int kept = scheme.kept_characters(sources);
    const Table ist_fin = folder().read(u"ist_fin");
    QSet<QString> inner_kosgu;
    for (ConstRow row : ist_fin.filter(is_detail)) {
        // Collects the analytic groups of the sources assigned to the inner sources line; lines
        // with another group are skipped below.
        if (row[str428] == inner_sources_line) inner_kosgu << slice(row[col::kod], 18, 3);
    }
    Table found = empty_lines();
    for (ConstRow row : folder().read(table, {.organisations = {{org_id()}}, .month = month()}).filter(is_detail)) {
        const QString code = row[col::kod];
        if (is_blank(code) || (row[col::plan].is_zero() && row[col::fact].is_zero())) continue;
        if (!inner_kosgu.contains(slice(code, 18, 3))) continue;
        // Whole division turns the report's number into a line of this form: 5200020 gives 520.
        // The result serves further down as the key into the dictionary by line.
        add_line(found, sources, administrator_of(code) + proper_of(code, kept, true), row[col::str_num] / 10000,
                 row[col::plan], row[col::fact]);
    }
    found = found.sum_by({col::rasdel, col::kod}, {approved, communicated, executed});
    // Unlike incomes and expenses, lines executed exactly as planned are dropped first, before any
    // threshold is consulted.
    found.erase_if([](ConstRow row) { return row[executed] == row[approved]; });

    const auto listed_by = [&](int line) {
        const auto scheme_line = scheme.line(line);
        const QString kosgu_list = scheme_line ? (*scheme_line)[col::kod] : QString();
        // A line of the sources has its quarter's percentage; the bound and "all lines" are the section's.
        const DeviationThreshold of_line = scheme.threshold_of_line(line);
        const DeviationThreshold threshold{.percent = of_line.percent, .above_hundred = of_line.above_hundred};
        // Captured by value: the list and the threshold are local to listed_by, and the returned
        // test is used after it has ended.
        return [=](ConstRow row) {
            return kosgu_list.contains(slice(row[col::kod], 18, 3)) &&
                   threshold.short_of_plan(row[approved], row[executed]);
        };
    };
    const DeviationThreshold section = scheme.threshold_of_section(sources);
    // Without a bound or "all lines" for the section, a line must belong to the groups of the
    // inner or the outer line and fall short by that line's percentage. Otherwise the section's
    // threshold decides alone and the lists of groups are not consulted.
    if (section.bound.is_zero() && !section.lists_all) {
        const auto inner = listed_by(inner_sources_line), outer = listed_by(outer_sources_line);
        found = found.filter([&](ConstRow row) { return inner(row) || outer(row); });
    } else {
        found = found.filter([&](ConstRow row) { return section.short_of_plan(row[approved], row[executed]); });
    }

    // Names from the classification of sources: the source of the same code, or, where the form keeps no
    // characters of the code, the first of the line the source reports on. Then the printed line of the first
    // source that begins as the line does, or, keeping no characters, of one with the same analytic group.
    const Lookup by_code(ist_fin, KeyOf([](ConstRow source) { return Key{Value(slice(source[col::kod], 4, 17))}; }));
    const Lookup by_line(ist_fin, {str428});
    for (Row row : found) {
        const QString proper = slice(row[col::kod], 4, 17);
        // Has to come before the line number is replaced below, because by_line looks up the
        // number computed from the report.
        row[col::k_name] = first_name(kept > 0 ? by_code.all(Key{Value(proper)}) : by_line.all(Key{row[col::str_num]}));
        const auto match = ist_fin.find([&](ConstRow source) {
            return kept > 0 ? slice(source[col::kod], 4, 17).startsWith(proper.left(kept))
                            : slice(source[col::kod], 18, 3) == proper.right(3);
        });
        // A line that matches no source gets the number 0.
        row[col::str_num] = match ? (*match)[str428] : 0;
    }
    return found;
}

// The sections' totals from the execution report's totals, each where the scheme includes it.
Table f_164::total_rows(const Scheme& scheme, const Decimal& communicated_total, bool plan_from_limits) const {
    const bool is_117 = from_117(), by_124 = !is_117 && scheme.option(voc_124);
    // Gives the first matching row as a table of one row, or nothing. With totals_only false, a
    // row with the right number is accepted even if it is not marked as a total.
    const auto total_of = [&](QStringView table, int str_num, bool totals_only = true) {
        const Table found =
            folder().read(table, {.organisations = {{org_id()}}, .month = month()}).filter([&](ConstRow row) {
                return row[col::str_num] == str_num && (!totals_only || is_total(row));
            });
        return found.empty() ? std::optional<Table>() : std::optional<Table>(found.take(std::array{std::size_t(0)}));
    };
    Table totals = empty_lines();
    const auto add = [&](int rasdel, int line, const std::optional<Table>& source, const AmountColumn& plan,
                         const AmountColumn& fact, const Decimal& told) {
        // A total that the report does not have adds no row, rather than a row of zeros.
        if (!source) return;
        const auto scheme_line = scheme.line(line);
        add_line(totals, rasdel, {}, line, source->front()[plan], source->front()[fact], told,
                 scheme_line ? (*scheme_line)[col::k_name] : QString());
    };
    const QString income_table = is_117 ? u"mdoh_117"_s : by_124 ? u"mdoh_124"_s : u"kdoh_127"_s;
    const QString expense_table = is_117 ? u"mras_117"_s : u"kras_127"_s;
    const QString source_table = is_117 ? u"mist_117"_s : u"kist_127"_s;
    const AmountColumn expense_plan = plan_from_limits ? limit : col::plan;
    const auto first_of_sources = scheme.section(sources);
    // The result line is included by the option on the first line of the sources section, not by
    // one of its own.
    const bool result_included = first_of_sources && first_of_sources->get(voc_it).value_or(false);

    if (scheme.section_option(income, voc_it)) {
        add(income, income_line, total_of(income_table, income_total), by_124 ? col::c[4] : col::plan,
            by_124 ? col::c[5] : col::fact, 0);
    }
    if (scheme.section_option(expenses, voc_it)) {
        // Expenses are the one total with an amount in column 4; the others pass 0.
        add(expenses, expense_line, total_of(expense_table, expense_total), expense_plan, col::fact,
            communicated_total);
    }
    if (result_included) {
        add(result, result_line, total_of(expense_table, result_total), expense_plan, col::fact, 0);
    }
    if (scheme.line_option(sources_line, voc_it)) {
        add(sources, sources_line, total_of(source_table, sources_total), col::plan, col::fact, 0);
    }
    if (scheme.line_option(inner_sources_line, voc_it)) {
        add(sources, inner_sources_line, total_of(source_table, inner_sources_total, false), col::plan, col::fact, 0);
    }
    if (scheme.line_option(balances_line, voc_it)) {
        add(sources, balances_line, total_of(source_table, balances_total), col::plan, col::fact, 0);
    }
    return totals;
}

// What a recalculation keeps of the saved report of the month: the reasons, and column 4 when the scheme asks.
// A consolidated report that was never saved takes its members' reasons for the same codes.
Table f_164::with_saved_reasons(Table rows, const Table& saved, const Scheme& scheme) const {
    const auto same_line = [](ConstRow row) {
        // The administrator is left out of the key, so a saved reason still finds its line after
        // the administrator in the code has changed. Totals are matched by their section.
        return Key{row[col::rasdel], is_detail_line(row) ? slice(row[col::kod], 4, 17) : QString()};
    };
    if (!saved.empty()) {
        const Lookup earlier(saved, same_line);
        // A saved column 4 that sums to zero is not kept, as it would wipe out the amounts just
        // calculated. When it is kept, a line missing from the saved report gets 0.
        const bool keeps_communicated = scheme.option(voc_4kon) && !saved.sum(communicated).is_zero();
        for (Row row : rows) {
            const auto match = earlier.find(same_line(row));
            if (keeps_communicated) row[communicated] = match ? (*match)[communicated] : Decimal();
            // An income line is explained by its text alone: a saved text is kept with or without a code.
            if (match && !(is_blank((*match)[reason_code]) && is_blank((*match)[reason]))) {
                row[reason_code] = (*match)[reason_code];
                row[reason] = (*match)[reason];
            }
        }
        // Once anything is saved for the month, the members' reasons are not consulted, even for
        // lines that have none.
        return rows;
    }
    if (!consolidates(context(), organisation(), Consolidator::either_code)) return rows;
    const Table members = rows_of_members(context(), u"g_164", organisation(), month(), {},
                                          [](ConstRow row) { return !is_blank(row[reason_code]); });
    // Here the whole code is compared, including the administrator.
    const Lookup theirs(members, {col::rasdel, col::kod});
    for (Row row : rows) {
        const auto matches = theirs.all({row[col::rasdel], row[col::kod]});
        if (matches.empty()) continue;
        // The code comes from the first member found, while the text is chosen among all of them.
        // The search starts from an empty text, so a blank one never replaces a filled one.
        row[reason_code] = matches.front()[reason_code];
        // The greatest of their texts, in the order of the tables' texts.
        QString greatest;
        for (ConstRow match : matches) {
            if (compare_text(match[reason], greatest) > 0) greatest = match[reason];
        }
        row[reason] = greatest;
    }
    return rows;
}

}  // namespace zelmina::f164
