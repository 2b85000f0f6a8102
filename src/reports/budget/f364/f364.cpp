// 0503364, the information on the execution of the consolidated budget: the lines of the budget's saved 0503317
// that were executed short of the quarter's threshold (or above the plan), with the sections' totals of 0503317 and
// the reason of each deviation.

#include <map>
#include <set>

#include "calc/columns.h"
#include "calc/deviation_thresholds.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn plan = c[3], communicated = c[4], executed = c[5], percent = c[6], deviation = c[7];
constexpr TextColumn reason_code{u"c8"};
// A reason runs over two columns, c9 and its continuation c91. Code that writes a new reason has
// to settle both, or the tail of the old one would follow the new text.
const ReasonText reason{reason_col::c9, reason_col::c91};
constexpr AmountColumn ckor3{u"ckor3"}, ckor5{u"ckor5"};
// The first three columns stand in the order in which itog_click reads a mask: position 0 for the
// plan, 1 for the communicated amount, 2 for the executed one. The seven columns here match the
// seven nines of the default mask.
const Columns masked{c[3], c[4], c[5], c[6], c[7], reason_code, reason_col::c9};

// Of the scheme.
constexpr AmountColumn sumst{u"sumst"};
constexpr FlagColumn voc_kosgu{u"voc_kosgu"}, voc_all{u"voc_all"}, voc_it{u"voc_it"}, voc_bole{u"voc_bole"},
    voc_calc{u"voc_calc"};
constexpr TextColumn st{u"st"};  // of the types of sources

// Of 0503317: the approved and executed amounts of the consolidated budget and of the four levels.
constexpr AmountColumn approved = c[6], approved_city = c[10], approved_district = c[13], approved_urban = c[14],
                       approved_rural = c[15], excluded_plan = c[11], done = c[19], done_city = c[23],
                       done_district = c[26], done_urban = c[27], done_rural = c[28];

enum Section { incomes = 1, expenses = 2, result = 3, sources = 4 };

// These are printed line numbers, compared with str317, str428 and the scheme's str_num. The
// seven-digit constants below are compared with the str_num of 0503317 itself, so the two sets
// cannot be exchanged.
constexpr int income_line = 10, expense_line = 200, last_source_line = 720;
constexpr int result_line = 450, sources_line = 500, domestic_line = 520, change_line = 700;
// The internal numbers of the total lines of 0503317 that the form takes.
constexpr int income_total = 1000100, expense_total = 2000010, sources_total = 5200010, domestic_total = 5200020;

constexpr ErrorDigit result_differs_plan{1}, result_differs_communicated{2}, result_differs_executed{3};

const QString no_data = QStringLiteral("Нет данных в отчете ");
const QString another_month = QStringLiteral("Для создания отчета  нажмите кнопку \"Расчет\"");

// The code after its administrator, cut or padded with zeros.
QString key_part(QStringView code, int length, int width) {
    // With length 3 and width 14, code 00010102010010000110 gives 101 and eleven zeros; with
    // length 14 it gives 10102010010000. A length of 0 gives zeros throughout, which puts all
    // codes under one key.
    return code.mid(3, length).toString().leftJustified(width, u'0', true);
}

QString last_three(QStringView text) {
    return text.right(3).toString();
}

// A blank code is what makes a total in this form: add_total_lines sets none, and itog_click
// derives calc_mark from this test. A detail line that lost its code would be treated as a total.
bool is_total(ConstRow row) {
    return row[col::kod].trimmed().isEmpty();
}

// Gathers the rows of one key, its amounts growing row by row. from_317 tells a line met in
// 0503317 from one known only through 0503164, which has to take its number and name from there.
struct Line {
    int rasdel = 0;
    QString key;
    int str_num = 0;
    QString name;
    Decimal plan, fact, column4;
    bool from_317 = false;
};

// from_postings collects the lines, the totals and the reasons; itog_click then sets the masks,
// the percentages and the error marks, so a row has no calculated percentage before that step.
class k_364 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    bool mdblclick(ConstRow row, const ColumnName& column) const override;
    KeysystemsSteps keysystems_steps() override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { tell({another_month, " "}); }

    // The settings of a section: the first line of the scheme that passes.
    std::optional<ConstRow> scheme_line(const RowTest& test) const { return scheme().find(test); }
    // The first line of a section speaks for all of it: its digits, flags and threshold are used
    // even where the scheme has several lines for the section.
    std::optional<ConstRow> section_line(int section) const {
        return scheme_line([section](ConstRow line) { return line[col::rasdel] == section; });
    }
    std::optional<ConstRow> line_numbered(int number) const {
        return scheme_line(
            [number](ConstRow line) { return line[col::rasdel] == sources && line[col::str_num] == number; });
    }
    // A missing scheme line and a missing value both read as false, so callers may pass the result
    // of a search without checking it.
    bool flag(std::optional<ConstRow> line, const FlagColumn& name) const {
        return line && line->get(name).value_or(false);
    }
    int kol_zn_of(std::optional<ConstRow> line) const { return line ? line->get(scheme_col::kol_zn).value_or(0) : 0; }
    DeviationThreshold threshold(std::optional<ConstRow> line) const {
        return line ? DeviationThreshold::of(*line, month(), above_hundred()) : DeviationThreshold{};
    }
    bool above_hundred() const { return scheme().empty() ? false : scheme().front().get(voc_bole).value_or(false); }
    bool consolidated_columns() const {
        return scheme().empty() ? false : scheme().front().get(voc_calc).value_or(false);
    }
    // Takes either the consolidated column or the sum of the four levels, so 100, 50, 20 and 5
    // give 175. fact_of follows the same flag; if only one of them switched, the deviation would
    // be taken between unlike amounts.
    Decimal plan_of(ConstRow row) const {
        return consolidated_columns()
                   ? Decimal(row[approved])
                   : row[approved_city] + row[approved_district] + row[approved_urban] + row[approved_rural];
    }
    Decimal fact_of(ConstRow row) const {
        return consolidated_columns() ? Decimal(row[done])
                                      : row[done_city] + row[done_district] + row[done_urban] + row[done_rural];
    }
    // An absent table reads as an empty one, so the callers simply meet no rows. income_lines and
    // expense_lines turn that into a message to the user.
    Table of_317(QStringView table) const {
        if (!folder().has(table)) return {};
        return folder().read(table, {.organisations = {{org_id()}}, .month = month()});
    }
    Table classifier(QStringView table) const { return folder().has(table) ? folder().read(table) : Table(); }

    std::vector<Line> income_lines();
    std::vector<Line> expense_lines(Decimal& communicated_total);
    std::vector<Line> source_lines();
    void add_total_lines(Table& rows, const Decimal& communicated_total) const;
    void take_reasons(Table& rows) const;
};

const ReportClass<k_364> registered("k_364");

// Nothing is offered on a total, without a current row or when a line would be added: a reason is
// chosen only for a detail line that already exists.
std::optional<PickOffer> reasons_offered(std::optional<ConstRow> current, bool replaces) {
    if (!current || !replaces || is_total(*current)) return std::nullopt;
    return PickOffer{.request = {.form_voc = "FKlas_164", .replaced_code = (*current)[reason_code]},
                     .take = [](Row row, ConstRow chosen) {
                         row[reason_code] = chosen[col::kod].trimmed();
                         row[reason_col::c9] = chosen[col::k_name].trimmed();
                         // Clears the continuation, or the end of the previous reason would remain
                         // behind the newly chosen name.
                         row[reason_col::c91] = QString();
                     }};
}

FormDescription k_364::describe() const {
    const auto detail_without = [](const TextColumn& column) {
        return [column](ConstRow row) { return !is_total(row) && row[column].trimmed().isEmpty(); };
    };
    const CodePicker picker{.offer = reasons_offered, .added = CodePicker::Added::none};
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"Наименование ", 174),
                key_column(col::kod, u"1.Код бюджетной классификации", 124),
                key_column(col::str_num, u"2.Код строки", 50),
                amount_column(plan, u"3.Утвержденные бюджетные назначения (прогнозные показатели),руб.")
                    .red_if(result_differs_plan),
                amount_column(communicated, u"4.Доведенные бюджетные данные,руб.").red_if([](ConstRow row) {
                    // Absolute values are compared, so the sign does not matter: 120 communicated
                    // against a plan of 100 turns red, 100 against 100 does not. The section's
                    // total is tested in the same way.
                    return result_differs_communicated(row) ||
                           (row[col::rasdel] == expenses && abs(Decimal(row[communicated])) > abs(Decimal(row[plan])));
                }),
                amount_column(executed, u"5.Исполнено,руб.").red_if(result_differs_executed),
                // A percentage, which the thousands of roubles leave as it is.
                amount_column(percent, u"6.Процент исполнения, %", 80).counted(),
                amount_column(deviation, u"7.Сумма отклонения, руб (гр.5-гр.3)"),
                plain_column(reason_code, u"8.Код причины отклонения", 30)
                    .picker(picker)
                    .red_if(detail_without(reason_code)),
                // A reason is told in words, often a sentence: it breaks into lines rather than ending in "…".
                plain_column(reason_col::c9, u"9.Причины отклонений", 200)
                    .wrapped()
                    .picker(picker)
                    .red_if(detail_without(reason_col::c9)),
                hidden_column(reason_col::c91),
                hidden_column(ckor3),
                hidden_column(ckor5),
            },
        .uni_key = {col::rasdel, col::kod, col::str_num},
        .candkey = {col::org_id, col::rasdel, col::kod, col::str_num},
        .vkl_maska = masked,
        .dynamic999 = false,
        .saving = {.cleaned_texts = {reason}},
        .prints = {{.templ_name = "f_364",
                    .title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ КОНСОЛИДИРОВАННОГО БЮДЖЕТА",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя", 40),
                                            print_code(col::kod, u"Код бюджетной классификации", 22),
                                            print_code(col::str_num, u"Код строки"),
                                            print_amount(plan,
                                                         u"Утвержденные бюджетные назначения (прогнозные показатели)"),
                                            print_amount(communicated, u"Доведенные бюджетные данные"),
                                            print_amount(executed, u"Исполнено"),
                                            print_amount(percent, u"Процент исполнения, %"),
                                            print_amount(deviation, u"Сумма отклонения"),
                                            print_code(reason_code, u"Код причины отклонения"),
                                            print_name(reason_col::c9, u"Причины отклонений", 40)}}}}},
    };
}

// The answer does not depend on the column: calculated rows of incomes and expenses give true,
// while details, the result and the sources give false.
bool k_364::mdblclick(ConstRow row, const ColumnName&) const {
    return (row[col::rasdel] == incomes || row[col::rasdel] == expenses) && row[col::calc_mark];
}

std::vector<Line> k_364::income_lines() {
    const std::optional<ConstRow> settings = section_line(incomes);
    const int k = kol_zn_of(settings);
    const bool with_kosgu = flag(settings, voc_kosgu);
    std::map<QString, Line> lines;
    for (ConstRow row : of_317(u"kdoh_317")) {
        if (row[col::calc_mark] || row[col::str317] != income_line) continue;
        const Decimal amount = plan_of(row), fact = fact_of(row);
        if (amount.is_zero() && fact.is_zero()) continue;
        const QString code = row[col::kod];
        // With k = 3, code 00010102010010000110 becomes 101, eleven zeros and 110, or 000 at the
        // end when voc_kosgu is off. Rows that agree in the kept digits add up in one line.
        const QString key = key_part(code, k, 14) + (with_kosgu ? code.mid(17, 3) : QStringLiteral("000"));
        Line& line = lines[key];
        line.key = key;
        line.plan += amount;
        line.fact += fact;
    }
    if (lines.empty()) {
        tell({no_data + "0503317" + " (доходы) по ИНН: " + organisation().inn, " "});
        return {};
    }
    Decimal plans_total;
    // Taken over all groups before any is dropped, because the loop below hands the sum to
    // income_deviates with each line. Summed inside that loop, it would still be incomplete for
    // the first lines.
    for (const auto& [key, line] : lines) plans_total += line.plan;
    DeviationThreshold rule = threshold(settings);
    // Remembered before the field is cleared below: the flag still chooses the branch of the test,
    // while the rule handed to income_deviates no longer carries it.
    const bool lists_all = rule.lists_all;
    if (!lists_all) rule.bound = 0;  // the band around 100 % applies only where all lines are asked for
    rule.lists_all = false;

    // Sorted so that, when several entries agree in the compared digits, the one with the lowest
    // str_num gives the name. Without a match the name stays empty.
    const Table dohod = classifier(u"dohod").sorted_by({col::str_num});
    const int n = k == 0 ? 14 : k;
    const int line_number = settings ? int((*settings)[col::str_num]) : 0;
    std::vector<Line> retained;
    for (auto& [key, line] : lines) {
        // Where all lines are asked for, those without a plan are listed and the others only by their execution:
        // a threshold of 0 lists no planned line for its own sake there.
        const bool kept = lists_all ? rule.income_deviates(line.plan, line.fact, Decimal())
                                    : !line.plan.is_zero() && rule.income_deviates(line.plan, line.fact, plans_total);
        if (!kept) continue;
        line.rasdel = incomes;
        line.str_num = line_number;
        // For k = 3 with voc_kosgu the key is reduced to 101110, and the classifier's codes are
        // cut in the same way before they are compared. With k = 0 all fourteen digits are
        // compared.
        const QString wanted = key.left(n) + (with_kosgu ? last_three(key) : QString());
        if (const auto name = dohod.find([&](ConstRow entry) {
                const QString code = entry[col::kod].trimmed();
                return code.mid(3, n) + (with_kosgu ? last_three(code) : QString()) == wanted;
            })) {
            line.name = (*name)[col::k_name];
        }
        retained.push_back(line);
    }
    return retained;
}

// Joins two reports under one key: 0503317 gives the plan and the execution, 0503164 the
// communicated amounts. communicated_total is an output that add_total_lines needs, so this method
// has to run before it.
std::vector<Line> k_364::expense_lines(Decimal& communicated_total) {
    const std::optional<ConstRow> settings = section_line(expenses);
    const int k = kol_zn_of(settings);
    const bool with_kind = flag(settings, voc_kosgu);
    const bool with_article = [&] {
        const Table scheme317 = classifier(u"templ317");
        return !scheme317.empty() && scheme317.front().get(scheme_col::voc_cst).value_or(false);
    }();
    const int line_number = settings ? int((*settings)[col::str_num]) : 0;
    std::map<QString, Line> lines;
    for (ConstRow row : of_317(u"kras_317")) {
        if (row[col::calc_mark] || row[col::str317] != expense_line) continue;
        const Decimal amount = plan_of(row), fact = fact_of(row);
        if (amount.is_zero() && fact.is_zero()) continue;
        const QString code = row[col::kod];
        // Where 0503317 keeps articles, a row with zeros in digits 8 to 17 is passed over. At k =
        // 4 it would otherwise share the key of the rows that do have an article and be added to
        // them.
        if (with_article && code.mid(7, 10) == QString(10, u'0')) continue;
        const QString key = key_part(code, k, 14) + (with_kind ? code.mid(17, 3) : QStringLiteral("000"));
        Line& line = lines[key];
        line.key = key;
        line.str_num = line_number;
        line.plan += amount;
        line.fact += fact;
        line.from_317 = true;
    }
    // Unlike income_lines, this goes on after the message, because 0503164 may still bring lines
    // of its own.
    if (lines.empty()) tell({no_data + "0503317" + " (расходы) по ИНН: " + organisation().inn, " "});

    // What the other organisations of the month were communicated, by their 0503164.
    communicated_total = 0;
    if (folder().has(u"g_164")) {
        for (ConstRow row : folder().read(u"g_164", {.month = month()})) {
            // The organisation's own 0503164 is left out, so only what the others report for this
            // month is added up.
            if (row[col::org_id] == org_id() || row[col::rasdel] != expenses) continue;
            // Calculated rows feed the section's total alone and make no line; the detail rows
            // feed the lines alone.
            if (row[col::calc_mark]) {
                communicated_total += row[c[4]];
                continue;
            }
            // Padded to 17 digits at once: with k = 4, section 0104 gives 0104 and thirteen zeros.
            // That is the key a row of 0503317 gets when voc_kosgu is off, so both amounts meet in
            // one line.
            const QString key = key_part(row[col::kod], k, 17);
            Line& line = lines[key];
            line.column4 += row[c[4]];
            // A key that 0503317 lacks takes its number and name from 0503164. If several rows
            // share the key, the last one's stay, while column4 adds up all of them.
            if (!line.from_317) {
                line.key = key;
                line.str_num = row[col::str_num];
                line.name = row[col::k_name];
            }
        }
    }

    const DeviationThreshold rule = threshold(settings);
    const Table statya = classifier(u"statya"), rasdel_names = classifier(u"rasdel"), kinds = classifier(u"vid_ras"),
                kosgu = classifier(u"eco_cl");
    // An empty result covers both a classifier without the code column and a code that is not
    // found. Such a line generally keeps the name it already has; only the branch for articles
    // clears it.
    const auto name_in = [](const Table& table, const TextColumn& code, const TextColumn& name,
                            const auto& test) -> std::optional<QString> {
        if (!table.has(code)) return std::nullopt;
        const auto found = table.find([&](ConstRow entry) { return test(QString(entry[code]).trimmed()); });
        return found ? std::optional<QString>((*found)[name]) : std::nullopt;
    };
    std::vector<Line> retained;
    for (auto& [key, line] : lines) {
        if (!rule.short_of_plan(line.plan, line.fact)) continue;
        line.rasdel = expenses;
        std::optional<QString> name;
        const QString trimmed = key.trimmed();
        // The number of kept digits decides which classifier names the line. With 11 digits,
        // 01040020400 holds article 0020400 from its fifth digit on. A zero article leaves the
        // name alone, an unknown one empties it.
        if (k == 11) {
            const QString article = key.mid(4, 7);
            if (article != QString(7, u'0')) {
                name = name_in(statya, col::cst, col::st_name, [&](const QString& cst) { return cst == article; });
                if (!name) name = QString();
            }
        } else if (k == 4) {
            name = name_in(rasdel_names, col::rasd, col::r_name,
                           [&](const QString& rasd) { return rasd.startsWith(key.left(4)); });
        } else if (k == 14) {
            // Digits 12 to 14 of the key are the kind of expense: 01040020400012 gives 012.
            name = name_in(kinds, col::vid, col::v_name, [&](const QString& vid) { return vid == key.mid(11, 3); });
        } else {
            name = name_in(kosgu, col::eco_st, col::eco_name,
                           [&](const QString& eco) { return eco == last_three(trimmed); });
        }
        if (name) line.name = *name;
        retained.push_back(line);
    }
    return retained;
}

// Lists the sources that deviate. The admitted endings come from the classifier and the scheme
// together, the amounts from 0503317, and the thresholds either from the section's first line or
// from the scheme's lines for 510 and 610.
std::vector<Line> k_364::source_lines() {
    const std::optional<ConstRow> first = section_line(sources);
    const std::optional<ConstRow> domestic = line_numbered(domestic_line);
    if (!flag(domestic, voc_kosgu)) return {};
    const int kol = kol_zn_of(first);
    const int k = kol == 0 ? 14 : kol;

    const Table ist_fin = classifier(u"ist_fin");
    // The scheme's codes are joined into one text, and an ending of three digits counts as listed
    // if it occurs in that text.
    QString listed;
    for (ConstRow line : scheme()) {
        if (!QString(line[col::kod]).trimmed().isEmpty()) listed += QString(line[col::kod]).trimmed() + u',';
    }
    std::set<QString> admitted;
    for (ConstRow entry : ist_fin) {
        if (entry[col::calc_mark] || entry[col::str428] != domestic_line) continue;
        const QString kosgu = QString(entry[col::kod]).mid(17, 3);
        // The test for a blank has to stand beside the search: a QString contains the empty
        // string, so an entry whose code is too short to have an ending would otherwise be
        // admitted.
        if (!kosgu.trimmed().isEmpty() && listed.contains(kosgu)) admitted.insert(kosgu);
    }

    std::map<QString, Line> lines;
    for (ConstRow row : of_317(u"kist_317")) {
        const QString code = row[col::kod];
        if (row[col::calc_mark] || code.trimmed().isEmpty() || !admitted.contains(code.mid(17, 3)) ||
            row[col::str317] > last_source_line) {
            continue;
        }
        const Decimal amount = plan_of(row), fact = fact_of(row);
        if (amount.is_zero() && fact.is_zero()) continue;
        // A row executed exactly as planned does not enter its group at all, so the sums of a key
        // hold only the rows that deviate.
        if (fact - amount == 0) continue;
        // With no digits asked for, a code ending in 510 gives fourteen zeros and 510, and all
        // sources with that ending merge. Otherwise the kept digits separate them as well.
        const QString key = (kol == 0 ? QString(14, u'0') : key_part(code, k, 14)) + code.mid(17, 3);
        Line& line = lines[key];
        line.key = key;
        line.plan += amount;
        line.fact += fact;
    }

    // Returns the threshold of the first scheme line whose code starts with the prefix, together
    // with that line's codes. Without such a line the codes are empty, and as passes looks for the
    // key's ending among them, nothing is listed by that rule.
    const auto list_rule = [&](QStringView prefix) -> std::pair<DeviationThreshold, QString> {
        const auto line =
            scheme_line([&](ConstRow entry) { return QString(entry[col::kod]).trimmed().startsWith(prefix); });
        if (!line) return {DeviationThreshold{.percent = 0}, QString()};
        DeviationThreshold rule = threshold(line);
        rule.bound = 0;
        rule.lists_all = false;
        return {rule, QString((*line)[col::kod])};
    };
    const auto [increase, increase_codes] = list_rule(u"510");
    const auto [decrease, decrease_codes] = list_rule(u"610");
    const DeviationThreshold section = threshold(first);
    const Table tspgs = classifier(u"tspgs");

    std::vector<Line> retained;
    for (auto& [key, line] : lines) {
        bool kept = false;
        // A bound or a demand for all lines on the section's first line overrides the two separate
        // rules. Only without both do 510 and 610 decide, and then a source without a plan is not
        // listed.
        if (!section.bound.is_zero() || section.lists_all) {
            kept = section.short_of_plan(line.plan, line.fact);
        } else {
            const auto passes = [&](const DeviationThreshold& rule, const QString& codes) {
                return !line.plan.is_zero() && rule.short_of_plan(line.plan, line.fact) &&
                       codes.contains(last_three(key));
            };
            kept = passes(increase, increase_codes) || passes(decrease, decrease_codes);
        }
        if (!kept) continue;
        line.rasdel = sources;
        if (kol == 0) {
            if (const auto entry = tspgs.find([&](ConstRow t) { return QString(t[st]).trimmed() == last_three(key); }))
                line.name = (*entry)[col::k_name];
            // The loop has no early exit, so the last classifier entry with this ending gives the
            // line number; without one the number is 0.
            std::optional<ConstRow> last;
            for (ConstRow entry : ist_fin) {
                if (QString(entry[col::kod]).mid(17, 3) == last_three(key)) last = entry;
            }
            line.str_num = last ? int((*last)[col::str428]) : 0;
        } else {
            // The name and the number are sought separately: the name by the first three digits,
            // from the entry with the lowest str_num, and the number by all the kept digits, in
            // the classifier's own order.
            const Table by_number = ist_fin.sorted_by({col::str_num});
            if (const auto entry =
                    by_number.find([&](ConstRow e) { return QString(e[col::kod]).mid(3, 3) == key.left(3); }))
                line.name = (*entry)[col::k_name];
            const auto entry =
                ist_fin.find([&](ConstRow e) { return QString(e[col::kod]).mid(3, kol) == key.left(kol); });
            line.str_num = entry ? int((*entry)[col::str428]) : 0;
        }
        retained.push_back(line);
    }
    return retained;
}

// Copies totals of 0503317 into the form. The printed number of a total is matched with the
// scheme's lines, which supply the section and the name, so a total whose number the scheme lacks
// is not shown.
void k_364::add_total_lines(Table& rows, const Decimal& communicated_total) const {
    const auto take = [&](const Table& table, const RowTest& which, bool flagged, const Decimal& column4) {
        if (!flagged) return;
        for (ConstRow total : table.filter(which)) {
            for (ConstRow line : scheme()) {
                if (line[col::str_num] != total[col::str317]) continue;
                Row row = rows.append();
                row[col::org_id] = org_id();
                row[col::month_n] = month();
                row[col::rasdel] = line[col::rasdel];
                row[col::str_num] = line[col::str_num];
                row[col::k_name] = line[col::k_name];
                row[plan] = plan_of(total);
                row[executed] = fact_of(total);
                row[deviation] = fact_of(total) - plan_of(total);
                row[communicated] = column4;
                // These two are filled from the same columns of 0503317 whichever way voc_calc
                // makes plan_of and fact_of count.
                row[ckor3] = total[excluded_plan];
                row[ckor5] = total[done];
                row[col::calc_mark] = true;
            }
        }
    };
    const auto total_numbered = [](int number) {
        return [number](ConstRow row) { return row[col::calc_mark] && row[col::str_num] == number; };
    };
    const Table income = of_317(u"kdoh_317"), expense = of_317(u"kras_317"), source = of_317(u"kist_317");
    // The result line is the scheme's line 450; a scheme without it names the result in its first line of sources.
    const std::optional<ConstRow> result_setting = [&] {
        const auto line = scheme_line([](ConstRow entry) { return entry[col::str_num] == result_line; });
        return line ? line : section_line(sources);
    }();
    take(income, total_numbered(income_total), flag(section_line(incomes), voc_it), 0);
    // Only the total of the expenses carries a communicated amount here. The result line starts
    // with 0 and gets its own in itog_click.
    take(expense, total_numbered(expense_total), flag(section_line(expenses), voc_it), communicated_total);
    // Whichever internal number the layout of 0503317 gives its result of execution, it prints as line 450.
    take(
        expense, [](ConstRow row) { return row[col::calc_mark] && row[col::str317] == result_line; },
        flag(result_setting, voc_it), 0);
    // The same for the sources' total, which the delivered layout of 0503317 numbers otherwise.
    take(
        source,
        [](ConstRow row) {
            return row[col::calc_mark] && (row[col::str_num] == sources_total || row[col::str317] == sources_line);
        },
        flag(line_numbered(sources_line), voc_it), 0);
    // The internal number alone picks this row; calc_mark is not asked for.
    take(
        source, [](ConstRow row) { return row[col::str_num] == domestic_total; },
        flag(line_numbered(domestic_line), voc_it), 0);
    take(
        source, [](ConstRow row) { return bool(row[col::calc_mark]); }, flag(line_numbered(change_line), voc_it), 0);
}

// Puts back the reasons by section and code, so the rows must already have their final codes. If
// the scheme now keeps another number of digits, the codes differ from the saved ones and those
// reasons do not return.
void k_364::take_reasons(Table& rows) const {
    const Table saved =
        folder().read(form().param_str, {.organisations = {{org_id()}}, .month = month()}).filter([](ConstRow row) {
            return !row[col::calc_mark] && !QString(row[reason_code]).trimmed().isEmpty();
        });
    // One saved reason is enough to shut out 0503164 altogether: the rows without a saved reason
    // then stay without one instead of taking a member's.
    if (!saved.empty()) {
        // The reasons typed before are kept whole, continuation and all.
        const Lookup reasons(saved, {col::rasdel, col::kod});
        for (Row row : rows) {
            if (const auto found = reasons.find({row[col::rasdel], row[col::kod]})) {
                row[reason_code] = (*found)[reason_code];
                row[reason_col::c9] = (*found)[reason_col::c9];
                row[reason_col::c91] = (*found)[reason_col::c91];
            }
        }
        return;
    }
    if (!folder().has(u"g_164")) return;
    // Several organisations may explain the same code; distinct leaves one row for each section
    // and code, so one reason is taken and texts are not joined.
    const Table members = folder()
                              .read(u"g_164", {.month = month()})
                              .filter([&](ConstRow row) { return row[col::org_id] != org_id(); })
                              .distinct({col::rasdel, col::kod});
    const Lookup reasons(members, {col::rasdel, col::kod});
    for (Row row : rows) {
        if (const auto found = reasons.find({row[col::rasdel], row[col::kod]})) {
            // The code is cut to 10 characters and the text to 254. The continuation is not taken
            // from 0503164, so c9 holds all that comes over.
            row[reason_code] = QString((*found)[reason_code]).left(10);
            row[reason_col::c9] = QString((*found)[reason_col::c9]).left(254);
        }
    }
}

// The order of the calls matters: expense_lines fills communicated_total for add_total_lines, and
// take_reasons comes last because it searches by the codes written here.
Calculation k_364::from_postings() {
    Decimal communicated_total;
    std::vector<Line> lines = income_lines();
    for (Line& line : expense_lines(communicated_total)) lines.push_back(std::move(line));
    for (Line& line : source_lines()) lines.push_back(std::move(line));

    Table rows = working_form({});
    for (const Line& line : lines) {
        Row row = rows.append();
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[col::rasdel] = line.rasdel;
        // Three zeros in the place of the administrator bring the key of 17 digits to the full 20.
        // Spaces are removed, so a code that had gaps comes out shorter.
        row[col::kod] = QString(QStringLiteral("000") + line.key).remove(u' ');
        row[col::str_num] = line.str_num;
        row[col::k_name] = line.name;
        row[plan] = line.plan;
        row[communicated] = line.rasdel == expenses ? line.column4 : Decimal();
        row[executed] = line.fact;
        row[deviation] = line.fact - line.plan;
    }
    add_total_lines(rows, communicated_total);
    rows = rows.sorted_by({col::rasdel, col::kod, col::str_num});
    for (Row row : rows) row[deviation] = row[executed] - row[plan];
    take_reasons(rows);
    return Calculation::of(std::move(rows));
}

// Works on the rows of one report or of several, and so groups them by organisation and month
// wherever amounts of different lines are set against each other.
Table k_364::itog_click(Table rows, const Totals&) {
    const Lookup masks(scheme(), {col::rasdel, col::str_num});
    for (Row row : rows) {
        const auto line = masks.find({row[col::rasdel], row[col::str_num]});
        const QString mask = line ? QString((*line)[col::maska]).trimmed() : QString();
        // A line the scheme does not know, or knows without a mask, gets seven nines, which leaves
        // it open to the comparison of the result with the sources.
        row[col::maska] = mask.isEmpty() ? QStringLiteral("9999999") : mask;
        // Has to be set before the sums below, which find the total of the expenses by this mark.
        row[col::calc_mark] = is_total(row);
    }
    // Removes the totals that add_total_lines took twice. Left in, they would double the sums by
    // line number further down.
    rows = rows.distinct({col::org_id, col::month_n, col::rasdel, col::kod, col::str_num});

    for (const Table& report : rows.group_by({col::org_id, col::month_n})) {
        const int who = report.front()[col::org_id], when = report.front()[col::month_n];
        const auto of_report = [&](ConstRow row) { return row[col::org_id] == who && row[col::month_n] == when; };
        const Decimal expenses_communicated =
            report.sum(communicated, [](ConstRow row) { return row[col::rasdel] == expenses && row[col::calc_mark]; });
        for (Row row : rows) {
            if (of_report(row) && row[col::str_num] == result_line) row[communicated] = -expenses_communicated;
        }
    }
    for (Row row : rows) {
        row[deviation] = row[executed] - row[plan];
        // An execution of 450 against a plan of 1200 gives 37.5, and 1 against 3 gives 33.33. With
        // a zero plan nothing is divided and the row keeps the percentage it came with.
        if (!Decimal(row[plan]).is_zero()) row[percent] = mul_div(row[executed], 100, row[plan]).rounded(2);
        // Amounts of opposite sign would give a negative percentage: -50 against 200 is -25 and is
        // shown as 0.
        if (Decimal(row[percent]) < 0) row[percent] = 0;
    }
    // Comes after the amounts are calculated and before the rows are grouped again, so the
    // comparison below sees them as this call leaves them.
    update_maska(rows, masked);
    rows.fill(col::id, 0);

    // The result of the execution is what the sources finance, in each of the three columns.
    const std::array<ErrorDigit, 3> digits{result_differs_plan, result_differs_communicated, result_differs_executed};
    // Runs parallel to digits, and its index is also the position in the mask; the three orders
    // have to change together.
    const std::array<AmountColumn, 3> compared{plan, communicated, executed};
    for (const Table& report : rows.group_by({col::org_id, col::month_n})) {
        const int who = report.front()[col::org_id], when = report.front()[col::month_n];
        // The test refers to who and when of the current pass, so it must not be kept beyond it;
        // the number is copied into the test.
        const auto numbered = [&](int number) {
            return [&, number](ConstRow row) {
                return row[col::org_id] == who && row[col::month_n] == when && row[col::str_num] == number;
            };
        };
        const auto first_result = report.find(numbered(result_line));
        const auto first_sources = report.find(numbered(sources_line));
        if (!first_result || !first_sources) continue;
        const QString result_mask = (*first_result)[col::maska], sources_mask = (*first_sources)[col::maska];
        for (std::size_t j = 0; j < compared.size(); ++j) {
            const Decimal result_sum = report.sum(compared[j], numbered(result_line));
            const Decimal sources_sum = report.sum(compared[j], numbered(sources_line));
            // With mask 9099999 the plan and the executed amount are open and the communicated one
            // is closed. A mask that is too short closes the positions it lacks.
            const auto open = [j](const QString& mask) { return mask.size() > qsizetype(j) && mask[j] == u'9'; };
            // The two lines normally have opposite signs, so a result of -300 agrees with sources
            // of 300. A column closed on either line is not compared.
            if (abs(result_sum) == abs(sources_sum) || !open(result_mask) || !open(sources_mask)) continue;
            // Both lines are marked, since the difference does not tell which of them is wrong; a
            // row whose own mask closes the column is passed over.
            mark_rows(rows, digits[j], [&](ConstRow row) {
                return (numbered(result_line)(row) || numbered(sources_line)(row)) && open(row[col::maska]);
            });
        }
    }
    return rows;
}

// The reason is handed over with both of its columns, so that the print gets the continuation
// along with the text in c9.
Printout k_364::print_proc(const Table& shown) const {
    return {.templ_name = "f_364", .tables = {with_whole_texts(shown, {reason})}};
}

// For Keysystems a reason is its name in their list, but for reason 99, which is told in the user's words.
KeysystemsSteps k_364::keysystems_steps() {
    // The step keeps a pointer to this report for reading the classifier, so it has to run while
    // the report exists.
    return {{"reasons by the Keysystems list", {}, [this](Table rows, KeysystemsExport&) {
                 const Table reasons = classifier(u"klas164");
                 for (Row row : rows) {
                     const QString code = QString(row[reason_code]).trimmed();
                     const auto entry =
                         reasons.find([&](ConstRow r) { return QString(r[col::kod]).trimmed() == code; });
                     if (code == u"99") continue;
                     // The text typed by the user gives way to the list's name. A code that is not
                     // found, or a classifier without k_name1, leaves the reason empty.
                     row[reason_col::c9] =
                         entry && reasons.has(col::k_name1) ? QString((*entry)[col::k_name1]) : QString();
                 }
                 return rows;
             }}};
}

}  // namespace
}  // namespace zelmina
