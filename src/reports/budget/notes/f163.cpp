// The changes of the budget list, an attachment of the explanatory note: for each code of expenses and of sources,
// what the budget law approved (the plan of January's execution report), what the budget list holds now (the plan of
// this month's), the difference, and the reasons that the user types for it.

#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using reason_col::c5;
using reason_col::c51;

const ReasonText reasons{c5, c51};

constexpr int expenses = 2, sources = 3, total_section = 9;
constexpr int expense_total = 2000000, source_total = 5000010;  // the total lines of the execution report
constexpr int body_length = 17;                                 // of a code, after its administrator
constexpr QStringView total_code = u"Итого";

constexpr FlagColumn voc_adm0{u"voc_adm0"};  // with `voc_adm`: the administrator is the chief administrator's code
constexpr FlagColumn voc_vkl{u"voc_vkl"};    // the section is part of the form
constexpr FlagColumn voc_vse{u"voc_vse"};    // lines without a change stay
constexpr FlagColumn voc_kons{u"voc_kons"};  // the consolidating organisation, too, reads its own execution report

const Columns amounts{col::c[2], col::c[3], col::c[4]};

bool of_section(ConstRow row, int section) {
    return row[col::rasdel] == section;
}
bool is_total_line(ConstRow row) {
    return of_section(row, total_section);
}

// The execution report whose plans the form compares: 0503117 for a budget, else 0503127.
struct ExecutionReport {
    QString number;
    QString expenses;
    QString sources;
};

// How the codes of one section are written: the administrator and as many characters as the scheme keeps.
struct SectionCodes {
    int kept = 0;
    bool keeps_administrator = false;
    bool takes_chief_code = false;
    bool included = false;

    QString administrator(const QString& own, const QString& chief) const {
        if (!keeps_administrator) return u"000"_s;
        if (takes_chief_code && !chief.isEmpty()) return chief.rightJustified(3, u'0');
        return own;
    }
    // The administrator and the first `kept` characters of the rest, filled with zeros to 20.
    QString code(const QString& own_administrator, QStringView rest, const QString& chief) const {
        const QString body = rtrim(rest).left(std::clamp(kept, 0, body_length));
        return administrator(own_administrator, chief) + body.leftJustified(body_length, u'0', true);
    }
};

class f_163 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    bool can_remove(ConstRow row) const override { return !is_total_line(row); }
    Table import_rows(Table rows, const ImportOptions& options) override;

    SectionCodes codes_of(int section) const;
    ExecutionReport execution_report() const;
    Table lines_from(const ExecutionReport& report, int month, const AmountColumn& into) const;
    Table total_from(const ExecutionReport& report, int month, const AmountColumn& into, bool with_expenses,
                     bool with_sources) const;
    Row append_total(Table& rows) const;
    void keep_a_total(Table& lines) const;
    std::optional<PickOffer> offer(std::optional<ConstRow> current, bool replaces) const;
};

const ReportClass<f_163> registered("f_163");

SectionCodes f_163::codes_of(int section) const {
    return {.kept = scheme().first(scheme_col::kol_zn, equals(col::rasdel, section)).value_or(0),
            .keeps_administrator = option_of(scheme(), scheme_col::voc_adm, section),
            .takes_chief_code = option_of(scheme(), voc_adm0, section),
            .included = option_of(scheme(), voc_vkl, section)};
}

FormDescription f_163::describe() const {
    const bool of_members = !option_of(scheme(), voc_kons) && consolidates(context(), organisation());
    const bool with_expenses = codes_of(expenses).included, with_sources = codes_of(sources).included;
    return {
        .columns = {key_column(col::rasdel, u"Раздел отчета", 70),
                    key_column(col::kod, u"1. Код расхода по БК", 150)
                        .picker({.offer = [this](std::optional<ConstRow> current,
                                                 bool replaces) { return offer(current, replaces); },
                                 .inherited = {col::rasdel, col::str_num}}),
                    amount_column(col::c[2], u"2. Утверждено законом о бюджете"),
                    amount_column(col::c[3], u"3. Утверждено бюджетной росписью"),
                    amount_column(col::c[4], u"4.Разница между показателями").read_only(),
                    plain_column(c5, u"5. Причины изменений", 300).wrapped(),
                    plain_column(c51, u"Причины изменений", 300).wrapped().continues(c5),
                    hidden_column(col::str_num).not_exchanged()},
        .uni_key = {col::rasdel, col::kod},
        .candkey = {col::org_id, col::rasdel, col::kod},
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = of_members ? std::optional(Consolidator::either) : std::nullopt,
                    .rows =
                        [=](ConstRow row) {
                            const bool included = (of_section(row, expenses) && with_expenses) ||
                                                  (of_section(row, sources) && with_sources);
                            return included && has_amounts(row, amounts);
                        }},
        .saving = {.cleaned_texts = {reasons}},
        .prints = {{.templ_name = "f_163",
                    .title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИЯХ БЮДЖЕТНОЙ РОСПИСИ",
                    .sheets = {{.columns = {print_code(col::kod, u"Код по бюджетной классификации", 24),
                                            print_amount(col::c[2], u"Утверждено законом о бюджете"),
                                            print_amount(col::c[3], u"Утверждено бюджетной росписью"),
                                            print_amount(col::c[4], u"Разница между показателями"),
                                            print_name(c5, u"Причины изменений", 60)}}}}},
    };
}

// A budget reads its 0503117; so does the financial body for the budget's consolidated report, unless that is its
// own.
ExecutionReport f_163::execution_report() const {
    const auto type = context().OrgType();
    const QString& inn = organisation().inn.trimmed();
    const bool budget = type == OrganisationType::budgets ||
                        (type == OrganisationType::financial_body && inn == context().KodB() && inn != context().inn());
    if (budget) return {"0503117", "mras_117", "mist_117"};
    return {"0503127", "kras_127", "kist_127"};
}

// The lines of one month of the execution report, by the codes of the form, with their plan in `into`.
Table f_163::lines_from(const ExecutionReport& report, int month, const AmountColumn& into) const {
    const QString chief = context().kppp();
    Table lines = own_form(rows().structure());
    const auto add = [&](int section, const QString& code, const Decimal& plan) {
        Row line = lines.append();
        line[col::org_id] = org_id();
        line[col::month_n] = this->month();
        line[col::rasdel] = section;
        line[col::kod] = code;
        line[col::str_num] = 1;
        line[col::calc_mark] = false;
        line[into] = plan;
    };
    const Selection whose{.organisations = {{org_id()}}, .month = month};

    const SectionCodes expense_codes = codes_of(expenses);
    for (ConstRow row : folder().read(report.expenses, whose)) {
        if (row[col::calc_mark] || is_blank(row[col::rasd]) || row[col::plan] == 0) continue;
        const QString rest =
            row[col::rasd].trimmed() + row[col::cst].trimmed() + row[col::vid].trimmed() + row[col::eco_st].trimmed();
        add(expenses, expense_codes.code(row[col::ved].trimmed().rightJustified(3, u'0'), rest, chief), row[col::plan]);
    }
    const SectionCodes source_codes = codes_of(sources);
    if (source_codes.included) {
        for (ConstRow row : folder().read(report.sources, whose)) {
            if (row[col::calc_mark] || is_blank(row[col::kod])) continue;
            add(sources, source_codes.code(slice(row[col::kod], 1, 3), slice(row[col::kod], 4, body_length), chief),
                row[col::plan]);
        }
    }
    return lines;
}

// The total line, from the totals of expenses and of sources of the execution report; none where it has neither.
Table f_163::total_from(const ExecutionReport& report, int month, const AmountColumn& into, bool with_expenses,
                        bool with_sources) const {
    const Selection whose{.organisations = {{org_id()}}, .month = month};
    Table total = own_form(rows().structure());
    std::optional<Row> line;
    const auto add = [&](const QString& table, int number) {
        const auto is_total = [number](ConstRow row) { return row[col::calc_mark] && row[col::str_num] == number; };
        const Table read = folder().read(table, whose);
        if (!read.any(is_total)) return;
        if (!line) line = append_total(total);
        (*line)[into] = (*line)[into] + read.sum(col::plan, is_total);
    };
    if (with_expenses) add(report.expenses, expense_total);
    if (with_sources) add(report.sources, source_total);
    return total;
}

Row f_163::append_total(Table& rows) const {
    const Row line = rows.append();
    line[col::org_id] = org_id();
    line[col::month_n] = month();
    line[col::rasdel] = total_section;
    line[col::kod] = total_code.toString();
    line[col::str_num] = 1;
    line[col::calc_mark] = false;
    return line;
}

// A form with lines has its total line, though the execution report has no total to give it: the totals then make
// it the lines' sum.
void f_163::keep_a_total(Table& lines) const {
    if (!lines.empty() && !lines.any(is_total_line)) append_total(lines);
}

// The members' lines under the codes of this form, summed; the total from the consolidating organisation's own
// execution report.
Calculation f_163::from_members() {
    const QString chief = context().kppp();
    Table lines = members_rows();
    for (Row line : lines) {
        const QString saved = line[col::kod];
        const QString code = codes_of(line[col::rasdel]).code(slice(saved, 1, 3), slice(saved, 4, body_length), chief);
        line[col::kod] = code.leftJustified(20, u'0');
        line[c5] = QString();
        line[c51] = QString();
        line[col::str_num] = 1;
        line[col::calc_mark] = false;
    }
    const ExecutionReport report = execution_report();
    const bool with_expenses = codes_of(expenses).included, with_sources = codes_of(sources).included;
    lines.append(total_from(report, 1, col::c[2], with_expenses, with_sources));
    lines.append(total_from(report, month(), col::c[3], with_expenses, with_sources));
    keep_a_total(lines);
    return Calculation::of(lines.sum_by({col::org_id, col::rasdel, col::kod}, {col::c[2], col::c[3], col::c[4]}));
}

Calculation f_163::from_postings() {
    const ExecutionReport report = execution_report();
    const bool with_sources = codes_of(sources).included;
    Table lines = lines_from(report, month(), col::c[3]);
    lines.append(lines_from(report, 1, col::c[2]));
    lines.append(total_from(report, month(), col::c[3], true, with_sources));
    lines.append(total_from(report, 1, col::c[2], true, with_sources));
    if (lines.empty()) {
        tell({"Для расчета отчета берутся данные из ф." + report.number + ". Заполните отчет " + report.number,
              "Возврат"});
        return Calculation::failure();
    }
    keep_a_total(lines);
    lines = lines.sum_by({col::org_id, col::rasdel, col::kod}, {col::c[2], col::c[3]});

    // The reasons typed before stay with their codes.
    const Table saved = saved_rows(month()).filter(is_detail);
    for (Row line : lines) {
        const auto typed = saved.find([&](ConstRow row) {
            return row[col::rasdel] == line[col::rasdel] && row[col::kod].trimmed() == line[col::kod].trimmed();
        });
        if (!typed) continue;
        line[c5] = (*typed)[c5];
        line[c51] = (*typed)[c51];
    }
    return Calculation::of(lines);
}

Table f_163::itog_click(Table rows, const Totals& totals) {
    const QString chief = context().kppp();
    for (const int section : {expenses, sources}) {
        const SectionCodes codes = codes_of(section);
        if (!codes.keeps_administrator || !codes.takes_chief_code || chief.isEmpty()) continue;
        for (Row row : rows) {
            if (of_section(row, section) && !is_blank(row[col::kod]))
                row[col::kod] = with_administrator(row[col::kod], chief.left(3));
        }
    }
    claim_unowned(rows);
    if (totals.mode == Totals::Mode::linear) {
        rows = rows.sum_by({col::org_id, col::rasdel, col::kod}, amounts);
        rows.fill(col::str_num, 1);
        rows.fill(c5, QString());
        rows.fill(c51, QString());
    }

    // The total keeps the execution report's totals unless a column of it, or of the lines, is empty: then it is
    // the sum of the lines.
    for (const Table& organisation : rows.group_by({col::org_id})) {
        const int whose = organisation.front()[col::org_id];
        const auto of_whose = [whose](ConstRow row) { return row[col::org_id] == whose; };
        const auto lines = [&](ConstRow row) { return of_whose(row) && !is_total_line(row); };
        const auto total = [&](ConstRow row) { return of_whose(row) && is_total_line(row); };
        if (!rows.any(lines)) continue;
        for (const AmountColumn& column : {col::c[2], col::c[3]}) {
            const Decimal of_total = rows.sum(column, total), of_lines = rows.sum(column, lines);
            if (of_total == 0 || of_lines == 0) rows.update(total, [&](Row row) { row[column] = of_lines; });
        }
    }
    for (Row row : rows) row[col::c[4]] = row[col::c[3]] - row[col::c[2]];
    if (!option_of(scheme(), voc_vse)) {
        rows.erase_if([](ConstRow row) { return !is_total_line(row) && row[col::c[4]] == 0; });
    }
    // The form is read from its top once totalled: lines may have gone or moved.
    if (!rows.empty()) focus(0);
    return rows.sorted_by({col::org_id, col::rasdel, col::kod});
}

// A new report is calculated at once, and totalled, which leaves it on its first line.
void f_163::new_templ() {
    take(calculateform());
}

// A line added on the total belongs to the expenses.
void f_163::newstr(std::optional<std::size_t> current, const Columns& copied) {
    creport::newstr(current, copied);
    if (!current) return;
    Table changed = this->rows();
    const std::size_t added = *current + 1;
    if (!is_total_line(changed[added])) return;
    changed[added][col::rasdel] = expenses;
    changed[added][col::kod] = QString();
    set_rows(changed);
    focus(added);
}

// Sections of expenses from the dictionary of sections and subsections, sources from that of sources.
std::optional<PickOffer> f_163::offer(std::optional<ConstRow> current, bool replaces) const {
    if (!current || is_total_line(*current)) return std::nullopt;
    const int section = (*current)[col::rasdel] == expenses ? expenses : sources;
    const QString chief = context().kppp();
    const QString administrator =
        option_of(scheme(), scheme_col::voc_adm) && !chief.isEmpty() ? chief.rightJustified(3, u'0') : u"000"_s;
    const int kept = codes_of(section).kept;
    const auto body = [kept](QStringView code) {
        return rtrim(code).left(std::clamp(kept, 0, body_length)).leftJustified(body_length, u'0', true);
    };
    return PickOffer{.request = {.form_voc = section == expenses ? "FVoc_Rasd" : "FVoc_Ist",
                                 .replaced_code = replaces ? std::optional((*current)[col::kod]) : std::nullopt,
                                 .filter = is_detail},
                     .take = [=](Row row, ConstRow chosen) {
                         const QString picked =
                             section == expenses ? chosen[col::rasd].trimmed() : slice(chosen[col::kod], 4, 17);
                         row[col::kod] = administrator + body(picked);
                         row[col::rasdel] = section;
                         row[col::str_num] = 1;
                         row[col::calc_mark] = false;
                     }};
}

// A Keysystems file names the total by its section only. No file carries the line number, which is always 1.
Table f_163::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::keysystems) {
        // The file's total is that of the expenses alone: where the form counts its sources too, they join it again.
        const auto of_sources = [&](const AmountColumn& column) {
            if (!codes_of(sources).included) return Decimal();
            return rows.sum(column, [](ConstRow row) { return of_section(row, sources); });
        };
        const Decimal approved = of_sources(col::c[2]), executed = of_sources(col::c[3]);
        rows.update(is_total_line, [&](Row row) {
            row[col::kod] = total_code.toString();
            row[col::c[2]] = row[col::c[2]] + approved;
            row[col::c[3]] = row[col::c[3]] + executed;
            row[col::c[4]] = row[col::c[3]] - row[col::c[2]];
        });
    }
    rows.fill(col::str_num, 1);
    return rows;
}

// Keysystems takes the total of expenses under a code of its own, in place of the form's total.
KeysystemsSteps f_163::keysystems_steps() {
    return {{"total of expenses", {}, [](Table rows, KeysystemsExport&) {
                 Table lines = rows.filter([](ConstRow row) { return !is_total_line(row); });
                 const Table expense_lines = lines.filter([](ConstRow row) { return of_section(row, expenses); });
                 if (expense_lines.empty()) return lines;
                 Row total = lines.append(expense_lines.back());
                 total[col::rasdel] = total_section;
                 total[col::kod] = u"0009600"_s + QString(13, u'0');
                 for (const AmountColumn& column : {col::c[2], col::c[3], col::c[4]}) {
                     total[column] = lines.sum(column, [](ConstRow row) { return of_section(row, expenses); });
                 }
                 return lines;
             }}};
}

Printout f_163::print_proc(const Table& shown) const {
    Table printed = with_whole_texts(shown, {reasons});
    printed.update(is_total_line, [](Row row) { row[col::calc_mark] = true; });
    return {.tables = {printed}};
}

}  // namespace
}  // namespace zelmina
