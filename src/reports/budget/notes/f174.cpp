// The budget's income from the part of the profit that unitary enterprises transfer and from dividends, an
// attachment of the explanatory note: by payer and income code, the debt at the start of the year, what was
// accrued and received, and the debt at the end of the period.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/budget/f175/obligation_lines.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr TextColumn inn174{u"inn174"}, okopf{u"okopf"};
constexpr TextColumn chet4{u"chet4"}, chet6d{u"chet6d"}, chet6k{u"chet6k"}, chet7d{u"chet7d"}, chet7k{u"chet7k"};
constexpr TextColumn dk{u"dk"}, kodbk{u"kodbk"};  // of 0503169: the side and the budget code of a debt
constexpr IntColumn rasdeln{u"rasdeln"};          // of 0503169: its part, 2 the overdue debts repeated from part 1
constexpr IntColumn rasds{u"rasds"};              // of 0503110: its section

constexpr int profits = 1, dividends = 2, total_section = 3;
const Columns entered{col::c[4], col::c[6], col::c[7]};
const Columns amounts{col::c[4], col::c[6], col::c[7], col::c[8]};
const Columns key{col::rasdel, col::str_num, inn174, okopf, col::kod};

bool has_entered(ConstRow row) {
    return has_amounts(row, entered);
}
// A line with amounts that lacks what names its payer or its income.
bool is_incomplete(ConstRow row) {
    return is_detail(row) && (row[col::c[4]] + row[col::c[6]] + row[col::c[7]]) != 0 &&
           (is_blank(row[col::kod]) || is_blank(row[inn174]) || is_blank(row[okopf]));
}
RowTest lacks(const TextColumn& column) {
    return [column](ConstRow row) {
        return is_detail(row) && (row[col::c[4]] + row[col::c[6]] + row[col::c[7]] + row[col::c[8]]) != 0 &&
               is_blank(row[column]);
    };
}

class f_174 : public creport, public ExchangeHooks {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    QString normalised(QString code, bool with_chief_code) const;
    Table blank_lines(int section) const;
    Table empty_sections() const;
    Calculation from_turnovers(const QString& file);
    Calculation from_other_forms();
    Calculation numbered(Table rows);
    std::optional<PickOffer> offer(std::optional<ConstRow> current, bool replaces) const;
};

const ReportClass<f_174> registered("f_174");

FormDescription f_174::describe() const {
    return {
        .columns = {key_column(col::rasdel, u"Раздел", 30),
                    key_column(col::k_name, u"1.Наименование", 254).editable().frozen(false),
                    key_column(inn174, u"2.ИНН", 100).editable().frozen(false).red_if(lacks(inn174)),
                    key_column(okopf, u"3.ОКОПФ", 100).editable().frozen(false).red_if(lacks(okopf)),
                    key_column(col::kod, u"5.Код доходов по БК", 150)
                        .frozen(false)
                        .red_if(lacks(col::kod))
                        .picker({.offer = [this](std::optional<ConstRow> current,
                                                 bool replaces) { return offer(current, replaces); },
                                 .inherited = {col::rasdel, col::str_num}}),
                    amount_column(col::c[4], u"4.Задолженность на начало года"),
                    amount_column(col::c[6], u"6.Начислено доходов"), amount_column(col::c[7], u"7.Поступило доходов"),
                    amount_column(col::c[8], u"8.Задолженность на конец отчетного периода").read_only(),
                    hidden_column(col::str_num)},
        .uni_key = key,
        .candkey = Columns{col::org_id} + key,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rows = [](ConstRow row) { return is_detail(row) && has_entered(row); }},
        .saving = {.kont_save = is_incomplete,
                   .refusal = {"Возможно:\nНе заполнен  код БК, ИНН или ОКОПФ", "Контроль при записи"},
                   .soer = "(ош.Граф)",
                   .only_warns = true},
        .prints = {{.templ_name = "f_174",
                    .title = "СВЕДЕНИЯ О ДОХОДАХ БЮДЖЕТА ОТ ПЕРЕЧИСЛЕНИЯ ЧАСТИ ПРИБЫЛИ (ДИВИДЕНДОВ)",
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование", 40),
                                            print_code(inn174, u"ИНН", 12), print_code(okopf, u"ОКОПФ", 8),
                                            print_amount(col::c[4], u"Задолженность на начало года"),
                                            print_code(col::kod, u"Код доходов по бюджетной классификации", 22),
                                            print_amount(col::c[6], u"Начислено доходов"),
                                            print_amount(col::c[7], u"Поступило доходов"),
                                            print_amount(col::c[8], u"Задолженность на конец отчетного периода")}}}}},
    };
}

// The administrator and the sub-kind as the scheme keeps them.
QString f_174::normalised(QString code, bool with_chief_code) const {
    if (is_blank(code)) return code;
    const QString chief = context().kppp();
    if (!option_of(scheme(), scheme_col::voc_adm)) {
        code = overlay(code, 1, u"000");
    } else if (with_chief_code && option_of(scheme(), scheme_col::voc_adm1) && !chief.isEmpty()) {
        code = overlay(code, 1, chief.left(3));
    }
    if (!option_of(scheme(), scheme_col::voc_kodp)) code = overlay(code, 14, u"0000");
    return code;
}

// Members without lines leave the form its empty lines and zero totals.
Calculation f_174::from_members() {
    Table rows = members_rows();
    for (Row row : rows) row[col::kod] = normalised(row[col::kod], false);
    rows = rows.sum_by(key, amounts);
    return Calculation::of(rows.empty() ? empty_sections() : rows);
}

// The payer's name, INN and OKOPF, which neither the postings nor the other forms give, stay as the user completed
// them on the row of the same section and code.
Calculation f_174::from_postings() {
    const QString& inn = organisation().inn.trimmed();
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    Calculation calculation = !inn.isEmpty() && file_exists(file) ? from_turnovers(file) : from_other_forms();
    obligation_lines::keep_completed(calculation.rows, rows(),
                                     [](ConstRow row) { return is_detail(row) && !is_blank(row[col::kod]); },
                                     {.same = {col::rasdel, col::kod}, .texts = {col::k_name, inn174, okopf}});
    return calculation;
}

// The lines of each section's codes as the scheme keeps them, numbered after the section's line in code order. Codes
// that the scheme makes one are one line before they are numbered: numbered apart, no totals would bring them together.
Calculation f_174::numbered(Table rows) {
    for (Row row : rows) row[col::kod] = normalised(row[col::kod], true);
    rows = rows.sum_by({col::rasdel, col::kod}, entered).sorted_by({col::rasdel, col::kod});
    std::map<int, int> position;
    for (Row row : rows) {
        const int section = row[col::rasdel];
        const ConstRow line = *std::as_const(scheme()).find(equals(col::rasdel, section));
        row[col::str_num] = line[col::str_num] + ++position[section];
        row[col::k_name] = line[col::k_name];
        row[col::org_id] = org_id();
        row[col::month_n] = month();
    }
    return Calculation::of(rows);
}

// Debts at the start of the year from the opening balances, accruals and receipts from their pairs of accounts.
Calculation f_174::from_turnovers(const QString& file) {
    using namespace post;
    const QString& inn = organisation().inn.trimmed();
    // What a posting adds to a line depends on its accounts, codes and instruction, never on its amount: so the
    // postings of each combination of those are summed first, and a line's sums are those of its postings.
    const Columns combination{nd, nk, prik, adm, adm1, rasdd, rasdd1};
    const Table postings = Postings::read(file, month(), Columns{col::inn, gsum} + combination)
                               .filter({col::inn}, [&](ConstRow posting) { return posting[col::inn].trimmed() == inn; })
                               .summed_by(combination);
    if (postings.empty()) return {};
    Table rows = own_form(this->rows().structure());
    const auto add = [&](int section, const QString& code, const AmountColumn& column, const Decimal& amount) {
        Row row = rows.append();
        row[col::rasdel] = section;
        row[col::kod] = code;
        row[column] = amount;
    };
    for (ConstRow line : scheme().filter(equals(col::rasdel, profits))) {
        const QString code = line[col::kod].trimmed();
        const int section = line[col::rasdel];
        for (ConstRow posting : postings) {
            const QString instruction = posting[prik].trimmed();
            if (!instruction.isEmpty() && !occurs(u"191", instruction)) continue;
            const QString debit = posting[nd].trimmed(), credit = posting[nk].trimmed();
            const QString debit_code = posting[adm].trimmed() + posting[rasdd].trimmed();
            const QString credit_code = posting[adm1].trimmed() + posting[rasdd1].trimmed();
            const auto opening_of = [&](const QString& account) {
                return !account.isEmpty() && occurs(account.left(6), line[chet4]);
            };
            if (credit.isEmpty() && opening_of(debit) && occurs(code, posting[rasdd]))
                add(section, debit_code, col::c[4], posting[gsum]);
            if (debit.isEmpty() && opening_of(credit) && occurs(code, posting[rasdd1]))
                add(section, credit_code, col::c[4], -posting[gsum]);
            if (!debit.isEmpty() && debit.left(9) == line[chet6d].trimmed() &&
                credit.left(9) == line[chet6k].trimmed() && occurs(code, posting[rasdd1]))
                add(section, credit_code, col::c[6], posting[gsum]);
            if (!debit.isEmpty() && debit.left(9) == line[chet7d].trimmed() &&
                credit.left(9) == line[chet7k].trimmed() && occurs(code, posting[rasdd]))
                add(section, debit_code, col::c[7], posting[gsum]);
        }
    }
    return numbered(rows);
}

// Without a turnover file: the debts at the start of the year from part 1 of 0503169 (owed to the budget plus, owed
// by it minus), the accruals from 0503110 and the receipts from the income of the execution report. Sources that hold
// nothing of the form leave it its empty lines.
Calculation f_174::from_other_forms() {
    const bool of_budget = organisation().inn.trimmed().size() < 10;
    const Selection own{.organisations = {{org_id()}}, .month = month()};
    const Table debts = read_if_present(folder(), u"g_169", own).filter([](ConstRow row) {
        return is_detail(row) && row[rasdeln] != 2;
    });
    Table results = read_if_present(folder(), of_budget ? u"k_110" : u"klik_110", own);
    if (!of_budget && results.empty()) results = read_if_present(folder(), u"kgr_110", own);
    const Table incomes = read_if_present(folder(), of_budget ? u"mdoh_117" : u"kdoh_127", own).filter(is_detail);

    Table rows = own_form(this->rows().structure());
    const auto add = [&](int section, const QString& code, const AmountColumn& column, const Decimal& amount) {
        Row row = rows.append();
        row[col::rasdel] = section;
        row[col::kod] = code;
        row[column] = amount;
    };
    for (ConstRow line : scheme().filter(equals(col::rasdel, profits))) {
        const QString code = line[col::kod].trimmed();
        const int section = line[col::rasdel];
        for (ConstRow debt : debts) {
            if (slice(debt[col::kod], 2, 5) != slice(line[chet4], 2, 5) || slice(debt[kodbk], 4, 7) != code) continue;
            const QString side = debt[dk].trimmed();
            if (side != u"д" && side != u"к") continue;
            add(section, debt[kodbk].left(17) + u"120"_s, col::c[4], side == u"д" ? debt[col::c[2]] : -debt[col::c[2]]);
        }
        for (ConstRow result : results) {
            if (result[rasds] != 1 || (result[col::c[2]] == 0 && result[col::c[3]] == 0)) continue;
            if (result[col::chet].trimmed() != line[chet6k].trimmed() || slice(result[col::kod], 4, 7) != code)
                continue;
            add(section, result[col::kod], col::c[6], result[col::c[3]] - result[col::c[2]]);
        }
        for (ConstRow income : incomes) {
            if (slice(income[col::kod], 4, 7) == code) add(section, income[col::kod], col::c[7], income[col::fact]);
        }
    }
    if (rows.empty()) return Calculation::of(empty_sections());
    return numbered(rows);
}

Table f_174::blank_lines(int section) const {
    Table rows = own_form(this->rows().structure());
    for (ConstRow line : scheme().filter(equals(col::rasdel, section))) {
        Row row = rows.append();
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[col::rasdel] = section;
        row[col::k_name] = line[col::k_name];
        row[col::str_num] = line[col::str_num] + 1;
        row[col::calc_mark] = false;
    }
    return rows;
}

// The empty line of each detail section, under its name in the scheme, as the totals add them.
Table f_174::empty_sections() const {
    Table rows = blank_lines(profits);
    rows.append(blank_lines(dividends));
    return rows;
}

Table f_174::itog_click(Table rows, const Totals& totals) {
    if (totals.entry()) {
        for (const int section : {profits, dividends}) {
            if (!rows.any(equals(col::rasdel, section))) rows.append(blank_lines(section));
        }
    }
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        line[col::kod] = normalised(line[col::kod], true);
        line[col::c[8]] = line[col::c[4]] + line[col::c[6]] - line[col::c[7]];
        if (line.value(col::org_id).is_null()) line[col::org_id] = org_id();
    }

    // Each section's total, and the total of the form from the sections that its scheme links to it.
    Table sums = lines.structure();
    std::vector<int> organisations;
    for (const Table& whose : lines.group_by({col::org_id})) organisations.push_back(whose.front()[col::org_id]);
    if (organisations.empty()) organisations.push_back(org_id());
    for (const int whose : organisations) {
        std::map<int, Row> of_line;
        for (ConstRow section : scheme()) {
            const int number = section[col::rasdel];
            const auto in_section = [&](ConstRow row) {
                return row[col::org_id] == whose && row[col::rasdel] == number;
            };
            if (number != total_section && !lines.any(in_section)) continue;
            Row total = sums.append();
            total[col::org_id] = whose;
            total[col::month_n] = month();
            total[col::rasdel] = number;
            total[col::k_name] = section[col::k_name];
            total[col::str_num] = section[col::str_num];
            total[col::calc_mark] = true;
            for (const ColumnName& column : amounts) total.set(column, lines.sum(column, in_section));
        }
        std::map<int, std::vector<Decimal>> linked;
        for (ConstRow total : sums) {
            if (total[col::org_id] != whose) continue;
            const int target = scheme().first(col::itog[0], equals(col::rasdel, total[col::rasdel])).value_or(0);
            if (target == 0) continue;
            auto& into = linked[std::abs(target)];
            into.resize(amounts.size());
            for (std::size_t n = 0; n < amounts.size(); ++n) {
                const Decimal amount = total[AmountColumn(amounts[n])];
                into[n] += target < 0 ? -amount : amount;
            }
        }
        for (Row total : sums) {
            const auto found = linked.find(total[col::str_num]);
            if (total[col::org_id] != whose || found == linked.end()) continue;
            for (std::size_t n = 0; n < amounts.size(); ++n) total.set(amounts[n], found->second[n]);
        }
    }
    lines.append(sums);
    lines = lines.sum_by(Columns{col::org_id} + key + Columns{col::k_name}, amounts);
    if (totals.entry()) {
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
    }
    return lines.sorted_by(Columns{col::org_id} + key);
}

// The debts at the end of last year become those at the start of this one; else an empty line in each section.
void f_174::new_templ() {
    Table rows;
    if (const auto last_december = last_year_rows(context(), u"g_174", organisation(), 12)) {
        rows = last_december->filter([](ConstRow row) { return is_detail(row) && row[col::c[8]] != 0; });
        for (Row row : rows) {
            row[col::c[4]] = row[col::c[8]];
            row[col::c[6]] = Decimal();
            row[col::c[7]] = Decimal();
        }
        if (!rows.empty() &&
            !dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"}))
            rows = Table();
    }
    if (rows.empty()) {
        rows = empty_sections();
        for (Row row : rows) row[col::k_name] = QString();
    }
    Table all = this->rows();
    all.append(own_form(rows));
    set_rows(all);
    run_totals();
}

// "+" on a total adds nothing.
void f_174::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (current && is_total(rows()[*current])) return;
    creport::newstr(current, copied);
}

// Income codes of the section, as its line in the scheme begins them.
std::optional<PickOffer> f_174::offer(std::optional<ConstRow> current, bool replaces) const {
    if (!current) return std::nullopt;
    if (replaces && is_total(*current))
        return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
    const QString begins =
        scheme()
            .first(col::kod,
                   [&](ConstRow line) {
                       return line[col::rasdel] == (*current)[col::rasdel] && !is_blank(line[col::kod]);
                   })
            .value_or(QString())
            .trimmed();
    return PickOffer{.request = {.form_voc = "FVoc_Dohod",
                                 .replaced_code = replaces ? std::optional((*current)[col::kod]) : std::nullopt,
                                 .filter =
                                     [begins](ConstRow code) {
                                         return is_detail(code) && slice(code[col::kod], 4, 17).startsWith(begins);
                                     }},
                     .take = [](Row row, ConstRow chosen) { row[col::kod] = chosen[col::kod]; }};
}

// After a pick, the empty lines of the section have served their purpose; a line with amounts stays, code or not.
void f_174::open_voc(const std::optional<CodeCell>& cell) {
    if (rows().empty()) return new_templ();
    const std::size_t at = cell ? cell->row : current_row().value_or(0);
    if (at >= rows().size()) return;
    const int section = rows()[at][col::rasdel];
    const Table before = rows();
    creport::open_voc(cell);
    if (rows() == before) return;
    Table rows = this->rows();
    rows.erase_if([&](ConstRow row) {
        return is_detail(row) && row[col::rasdel] == section && is_blank(row[col::kod]) && !has_amounts(row, amounts);
    });
    set_rows(rows);
    run_totals();
}

// Keysystems names neither the section nor the line; the income code tells both.
Table f_174::import_rows(Table rows, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return rows;
    for (const auto& [section, length] : {std::pair{profits, 7}, std::pair{dividends, 6}}) {
        const auto line = std::as_const(scheme()).find(equals(col::rasdel, section));
        if (!line) continue;
        const QString begins = (*line)[col::kod].trimmed();
        for (Row row : rows) {
            if (begins.isEmpty() || slice(row[col::kod], 4, length) != begins.left(length)) continue;
            row[col::rasdel] = section;
            row[col::str_num] = (*line)[col::str_num] + 1;
            row[col::calc_mark] = false;
        }
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
