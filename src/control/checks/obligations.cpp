/*
 * Checks the columns of 0503128 against each other and against the budget execution tables,
 * 0503169 and sections of 0503175. The comparisons with other forms load both sides into a Tally,
 * spell their codes alike and report the keys whose amounts disagree. The internal check goes
 * through a list of Relation entries instead, each a test for broken lines together with the
 * columns to show. True lets the checks go on.
 */
#include <algorithm>

#include "app/codes.h"
#include "calc/postings/rule_matcher.h"
#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

constexpr AmountColumn cfact{u"cfact"};

// The line of 0503128's and the execution's total expenses, which the key of its codes leaves blank.
const QString expenses_total = u"Всего расходов"_s;

Tally execution_tally() {
    return Tally({code_field(col::kod)}, {col::plan, c(4), col::fact, c(10)});
}

struct ExecutionPart {
    QString page, in_title, in_message, code_caption;
};

bool report_execution(ControlRun& run, const Tally& sides, const ExecutionPart& part) {
    const QString form = execution_form(run);
    // A code is kept when either the plan or the fact differs. With plans of 100 and 100 and facts
    // of 80 and 75, cplan is 0 and cfact is 5, so the row is reported.
    const Table found = deviating(sides.sums(), {{cplan, col::plan, c(4)}, {cfact, col::fact, c(10)}});
    return report(run, with_totals_marked(found, [](ConstRow row) { return row[col::kod] == expenses_total; }),
                  {.page = part.page,
                   .title = u"Обнаружено расхождение в ф.%1 и ф.0503128 (%2)"_s.arg(form, part.in_title),
                   .columns = {{col::kod, part.code_caption},
                               {col::plan, "План ф." + form},
                               {c(4), "План ф.128"},
                               {cplan, "Отклонение"},
                               {col::fact, "Факт ф." + form},
                               {c(10), "Факт ф.128"},
                               {cfact, "Отклонение"}},
                   .message = u"В отчете ф.128 (%1) обнаружено расхождение "_s.arg(part.in_message)});
}

// The endings of the source codes that carry obligations, by the accounts that feed 0503128.
CodeSet endings_with_obligations(ControlRun& run) {
    return codes_of(whole_account_rules(run.tables.whole(u"ndnk"), u"1283"),
                    [](ConstRow rule) { return rule[post::bch].trimmed().right(3); });
}

QString expense_code_175(ConstRow row) {
    // The zeros stand in the place of col::ved, so the expenses of different administrators under
    // one code are summed together and can meet the codes that without_administrator makes.
    return "000" + row[col::rasd].trimmed() + row[col::cst].trimmed() + row[col::vid].trimmed();
}

// What 0503128 has not executed in a column is itemised in a section of 0503175.
bool equals_section_of_175(ControlRun& run, int column, int section, const QString& page) {
    // Zero and negative amounts are left out before summing, so a -30 cannot reduce a 100 under
    // the same key: this side shows 100, not 70.
    const auto is_owed = [&](ConstRow row) { return row[c(column)] > 0; };
    Tally sides({integer_field(col::rasdel), code_field(col::kod)}, {c(3), c(30)});
    // Column 2 of the section is put into c(3), while c(30) takes the chosen column of 0503128.
    // For column 11 and section 1, c(2) of g1_175 is compared with c(11).
    sides.add(details_of_all_kinds(run, u"g%1_175"_s.arg(section)), {{c(3), c(2)}}, [](ConstRow row) {
        return Key{row[col::rasdel], without_administrator(row[kodbk])};
    });
    sides.add(details_of_all_kinds(run, u"kras_128").filter(is_owed), {{c(30), c(column)}}, [](ConstRow row) {
        // Here expenses are 2 and sources 3, to match col::rasdel in the section's rows.
        // lines_breaking numbers the same tables 1 and 2, so the two sets of keys must not be
        // mixed.
        return Key{2, expense_code_175(row)};
    });
    sides.add(details_of_all_kinds(run, u"kist_128").filter(is_owed), {{c(30), c(column)}}, [](ConstRow row) {
        return Key{3, without_administrator(row[col::kod])};
    });
    return report(run, deviating(sides.sums(), {{otkl, c(3), c(30)}}),
                  {.page = page,
                   .title = u"Обнаружено расхождение в ф.0503128 и 0503175.%1"_s.arg(section),
                   .columns = {{col::rasdel, "Раздел"},
                               {col::kod, "Код БК"},
                               {c(30), u"ф.0503128 гр.%1"_s.arg(column)},
                               {c(3), u"ф.0503175.%1 гр.2"_s.arg(section)},
                               {otkl, u"Отклонение (128.%1=175.%2.2)"_s.arg(column).arg(section)}},
                   .message = u"Обнаружено расхождение в отчетах 0503128 и 0503175.%1 "_s.arg(section)});
}

// A relation between columns that holds on every line of 0503128.
struct Relation {
    // Each value covers the lines of the one before it and adds a table: kras_128, then kist_128,
    // then k_128.
    enum Lines { expenses = 1, expenses_and_sources, all_sections };

    Lines lines;
    // True for a line that breaks the relation, so it tests the opposite of what `rule` states.
    RowTest is_broken;
    QString rule;  // ends the title
    std::vector<ListedColumn> amounts;
    bool asks_explanation = false;
};

Table lines_breaking(ControlRun& run, const Relation& relation) {
    const Table expenses = details(run, u"kras_128").filter(relation.is_broken);
    // These rows keep the four separate code columns, which holds() lists for this case. The other
    // cases have one joined col::kod instead, so both places must change together.
    if (relation.lines == Relation::expenses) return expenses;

    Columns amounts;
    Terms terms;
    for (const ListedColumn& amount : relation.amounts) {
        amounts.push_back(amount.column);
        terms.emplace_back(AmountColumn(amount.column));
    }
    Tally lines({integer_field(col::rasdel), code_field(col::kod)}, amounts);
    lines.add(expenses, terms, [](ConstRow row) { return Key{1, spaced_expense_code(row)}; });
    lines.add(details(run, u"kist_128").filter(relation.is_broken), terms, [](ConstRow row) {
        return Key{2, row[col::kod]};
    });
    if (relation.lines == Relation::all_sections) {
        // Read through own_rows and not details, so the totals of k_128 are tested too.
        lines.add(own_rows(run, u"k_128").filter(relation.is_broken), terms, [](ConstRow row) {
            return Key{3, row[str_voc]};
        });
    }
    // The rows as added, not sums: each broken line stays separate, and amounts of opposite sign
    // under one code do not cancel out.
    return lines.rows();
}

bool holds(ControlRun& run, const Relation& relation) {
    std::vector<ListedColumn> columns{{col::rasdel, "Раздел"}, {col::kod, "Код БК / строки"}};
    if (relation.lines == Relation::expenses) {
        columns = {{col::ved, "ГРБС"}, {col::rasd, "РПР"}, {col::cst, "ЦСР"}, {col::vid, "ВР"}};
    }
    columns.insert(columns.end(), relation.amounts.begin(), relation.amounts.end());
    return report(run, lines_breaking(run, relation),
                  {.title = "Обнаружено несоответствие в ф.0503128 между колонками " + relation.rule,
                   .columns = columns,
                   .message = u"В отчете ф.128 (расходы) обнаружено несоответствие между колонками"_s +
                              (relation.asks_explanation ? ", требуется пояснение" : " ")});
}

// Those who distribute the budget answer for appropriations, the others for the limits that they were given.
bool answers_for_appropriations(const ControlRun& run) {
    const Context& context = run.context;
    using enum OrganisationType;
    const OrganisationType type = context.OrgType();
    // Relies on the order of OrganisationType's enumerators, as does the >= below; reordering them
    // changes who answers for what.
    const bool of_subject =
        type <= chief_administrator && context.settings.qmembase.vidbud_bas == int(BudgetLevel::region);
    // The blank test keeps an unset KodB or kppp from matching a blank cur_inn.
    const auto is = [&](const QString& inn) { return !is_blank(inn) && run.cur_inn == inn; };
    return (is(context.KodB()) && type >= financial_body) ||
           (run.cur_inn == context.inn() && (of_subject || type == financial_body)) ||
           (is(context.kppp()) && (type == administrator || type == chief_administrator));
}

// Public normative payments have appropriations and no limits.
bool is_public_payment(ConstRow row) {
    return occurs(row[col::vid].trimmed(), u"312*313*330");
}

}  // namespace

bool expenses_128_equal_execution(ControlRun& run) {
    const auto code = [](ConstRow row) {
        const QString spaced = spaced_expense_code(row);
        // Only a blank code on a line with calc_mark becomes the total. An unmarked line with a
        // blank code keeps its blank key and so stays apart from the total.
        return row[col::calc_mark] && is_blank(spaced) ? expenses_total : spaced;
    };
    Tally sides = execution_tally();
    sides.add(own_rows(run, execution_table(run, u"ras")).filter(is_detail_or(vvsras)), {col::plan, col::fact}, code);
    sides.add(own_rows(run, u"kras_128").filter(is_detail_or(vvsras)), {c(4), c(10)}, code);
    return report_execution(run, sides, {"q317r128", "расходы", "расходы", "Код БК"});
}

bool sources_128_equal_execution(ControlRun& run) {
    const CodeSet endings = endings_with_obligations(run);
    const Table payments = details(run, execution_table(run, u"ist")).filter([&](ConstRow row) {
        return endings.contains(row[col::kod].right(3));
    });
    Tally sides = execution_tally();
    // abs is applied to each row before summing: -100 and 30 under one code make 130, not 70. The
    // 0503128 side keeps its signs.
    sides.add(payments, {{col::plan, [](ConstRow row) { return abs(row[col::plan]); }},
                         {col::fact, [](ConstRow row) { return abs(row[col::fact]); }}});
    sides.add(details(run, u"kist_128"), {c(4), c(10)});
    return report_execution(run, sides, {"q317i128", "ИФДБ", "источники", "Код ИФДБ"});
}

bool unpaid_128_equals_payables_169(ControlRun& run) {
    const Table payables = details(run, u"g_169").filter([](ConstRow row) {
        return row[dk].trimmed() == u"к" && row[rasdell] == 2 && !row[col::kod].contains(u"40160");
    });
    Tally sides({code_field(col::kod)}, {c(12), c(9)});
    sides.add(details(run, u"kras_128"), {c(12)}, spaced_expense_code);
    sides.add(details(run, u"k_128").filter(equals(str_voc, "910")), {c(12)},
              [](ConstRow) { return u"128.3 стр.910"_s; });
    sides.add(payables, {c(9)}, [](ConstRow row) {
        const QString code = row[kodbk];
        // Cuts the unbroken code into adjoining parts of 3, 4, 10 and 3 characters and joins them
        // with blanks, to meet the keys that spaced_expense_code makes from separate columns.
        return QStringList{slice(code, 1, 3), slice(code, 4, 4), slice(code, 8, 10), slice(code, 18, 3)}.join(u' ');
    });

    Table sums = sides.sums();
    const Decimal unpaid = sums.sum(c(12)), owed = sums.sum(c(9));
    // Only the grand totals decide whether there is a finding. If one code is 10 over and another
    // 10 under, the check passes; once the totals differ, each differing code is listed.
    if (unpaid == owed) return true;
    sums.add_column(logical_field(col::calc_mark));
    // Appended after the totals were taken, so that it is not counted in them, and before
    // deviating, which works out its otkl. It passes that filter because the totals differ.
    sums.append({{col::kod, "Всего"}, {c(12), unpaid}, {c(9), owed}, {col::calc_mark, true}});
    return report(
        run, deviating(sums, {{otkl, c(12), c(9)}}),
        {.page = "q169_128",
         .title = "Обнаружено расхождение в ф.0503128 и ф.0503169 ",
         .columns = {{col::kod, "Код БК"}, {c(9), "ф.0503169 гр.9"}, {c(12), "ф.0503128 гр.12"}, {otkl, "Отклонение"}},
         .message = "В отчетах ф.128 и 169 обнаружено расхождение "});
}

bool unexecuted_128_equals_175_1(ControlRun& run) {
    return equals_section_of_175(run, 11, 1, "q1751128");
}

bool unpaid_128_equals_175_2(ControlRun& run) {
    return equals_section_of_175(run, 12, 2, "q1750128");
}

bool tendered_128_within_175_4(ControlRun& run) {
    Tally sides({code_field(col::kod)}, {c(3), c(30)});
    sides.add(details_of_all_kinds(run, u"g4_175"), {c(3)},
              [](ConstRow row) { return without_administrator(row[kodbk]); });
    sides.add(details_of_all_kinds(run, u"kras_128"), {{c(30), c(8)}}, expense_code_175);
    sides.add(details_of_all_kinds(run, u"kist_128"), {{c(30), c(8)}});
    const Table compared = with_differences(sides.sums(), {{otkl, c(3), c(30)}});
    // Only a shortfall in the section is reported, so deviating, which keeps both signs, would not
    // do. 80 in the section against 100 in 0503128 gives -20 and is listed; 120 against 100 gives
    // 20 and passes.
    return report(run, compared.filter([](ConstRow row) { return row[otkl] < 0; }),
                  {.page = "q1754128",
                   .title = "Обнаружено расхождение в ф.0503128 и 0503175.4",
                   .columns = {{col::kod, "Код БК"},
                               {c(30), "ф.0503128 гр.8"},
                               {c(3), "ф.0503175.4 гр.3"},
                               {otkl, "Отклонение (128.8=175.4.3)"}},
                   .message = "Обнаружено расхождение в отчетах 0503128 и 0503175.4 "});
}

bool columns_128_agree(ControlRun& run) {
    const ListedColumn appropriations{c(4), "Гр.4 Ассигнования"}, limits{c(5), "Гр.5 Лимиты"};
    const ListedColumn pending{c(6), "Гр.6 Принимаемые об-ва"}, accepted{c(7), "Гр.7 Принятые об-ва"};
    const ListedColumn monetary{c(9), "Гр.9 Принятые денеж.об-ва"}, executed{c(10), "Гр.10 исполнено"};
    const int ceiling = answers_for_appropriations(run) ? 4 : 5;
    // No limits are given for sources of financing, so a repayment without one is held to its appropriation.
    const auto is_overspent = [&](ConstRow row) {
        // A row without a col::vid column is taken for a source. With c(4) = 100, c(5) = 0 and
        // c(10) = 80 it passes by column 4, while an expense line with the same amounts is
        // overspent when the ceiling is 5.
        const bool is_source_without_limit = !row.has(col::vid) && row[c(5)] == 0;
        return row[c(is_source_without_limit ? 4 : ceiling)] < row[c(10)];
    };

    // The sum of columns 6 and 7 is tested by two entries split on is_public_payment, so an
    // expense line is held to just one of them: column 4 for such a payment, column 5 otherwise.
    // The initialisers follow the order of Relation's fields.
    const Relation relations[]{
        {Relation::expenses,
         [](ConstRow row) { return row[c(7)] < row[c(8)]; },
         "(гр.7>=гр.8)",
         {accepted, {c(8), "Гр.8 Из них конк.спос."}}},
        {Relation::all_sections,
         [](ConstRow row) { return row[c(11)] < 0; },
         "(гр.11>=0 (гр.7>=гр.10), требуется пояснение",
         {accepted, executed, {c(11), "Гр.11 Не исполнено прин.об."}}},
        {Relation::all_sections,
         [](ConstRow row) { return row[c(12)] < 0; },
         "(гр.12>=0 (гр.9>=гр.10)), требуется пояснение",
         {monetary, executed, {c(12), "Гр.12 Не исполнено принятых ден.об."}}},
        {Relation::expenses,
         [](ConstRow row) { return !is_public_payment(row) && row[c(5)] < row[c(6)] + row[c(7)]; },
         "(гр.5>=гр.6+гр.7), требуется пояснение",
         {limits, pending, accepted},
         true},
        {Relation::expenses,
         [](ConstRow row) { return is_public_payment(row) && row[c(4)] < row[c(6)] + row[c(7)]; },
         "(гр.4>=гр.6+гр.7), требуется пояснение",
         {appropriations, pending, accepted},
         true},
        {Relation::expenses,
         [](ConstRow row) { return row[c(7)] < row[c(9)]; },
         "(гр.7>=гр.9), требуется пояснение",
         {accepted, {c(9), "Гр.9 Денежные об-ва"}},
         true},
        {Relation::all_sections, [](ConstRow row) { return row[c(9)] < 0; }, "(гр.9>=0)", {monetary}},
        {Relation::expenses_and_sources,
         is_overspent,
         u"(гр.%1>=гр.10)"_s.arg(ceiling),
         {ceiling == 4 ? appropriations : limits, {c(10), "Гр.10 Исполнено"}}},
    };
    // Stops at the first relation for which holds() gives false, so the order of the entries is
    // the order of the findings.
    return std::ranges::all_of(relations, [&](const Relation& relation) { return holds(run, relation); });
}

}  // namespace zelmina::checks
