// The second part of an institution's certificate on the closing of its accounts, 0503710, and of its separating
// balance, 0503810: what the year's incomes were charged with, a row for each account of income, budget code, and
// section and KOSGU of the charge. Column 4 is the cost of the work and services sold (0 109 60), column 5 the book
// value of the stores that left (0 105 XX 440). Calculated from the turnover file by the scheme's part-2 lines, summed
// by the consolidating organisation from its members' certificates, or entered through the pickers.

#include "app/codes.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::kosgu;
using account_part::synthetic;
using col::c;

constexpr AmountColumn cost = c[4], stores = c[5];
const Columns amounts{cost, stores};
const Columns line_key{col::chet, col::kod, col::rasd, col::eco_st};
constexpr int total_line = 777;
constexpr int most_code_digits = 14;
// A row of column 5: its KOSGU is "-", and the save does not ask it for codes.
constexpr ErrorDigit of_stores{2};

constexpr TextColumn usl00{u"usl00"}, usl01{u"usl01"};  // the credit accounts of column 4, and of column 5
constexpr FlagColumn by_kosgu{u"kosgu"};     // "Учитывать код КОСГУ / Вид расходов"
constexpr FlagColumn voc_rasd{u"voc_rasd"};  // "Учитывать раздел,подраздел расходов"
constexpr TextColumn ch_name{u"ch_name"}, eco_name{u"eco_name"}, r_name{u"r_name"}, st{u"st"};

const QString no_section = u"0000"_s;

bool is_part_two(ConstRow line) {
    return line[col::rasds] == 2;
}

// What the save asks for codes: amounts, or an administrator that is not "000".
bool is_filled(ConstRow row) {
    return !row[cost].is_zero() || !row[stores].is_zero() || slice(row[col::kod], 1, 3).toInt() != 0;
}

bool lacks_code(ConstRow row) {
    if (is_total(row) || of_stores(row) || !is_filled(row)) return false;
    return row[col::kod].trimmed().isEmpty() || row[col::rasd].trimmed().isEmpty() ||
           (row[col::eco_st].trimmed().isEmpty() && !row[cost].is_zero());
}

// The own section in the codes that carry none.
void put_section(Table& rows, const QString& section) {
    if (section.isEmpty()) return;
    rows.update([](ConstRow row) { return slice(row[col::kod], 4, 4) == no_section; },
                [&](Row row) { row[col::kod] = overlay(row[col::kod], 4, section.left(4)); });
}

class b_7103 : public creport, public ExchangeHooks {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    Printout print_proc(const Table& shown) const override;

    bool is_separating() const { return form().param_str.contains(u"klik"); }
    Table part_two() const { return scheme().filter(is_part_two); }
    // Codes keep their administrator by the scheme's first line; the other options are those of the part's lines.
    bool keeps_administrators() const { return option(scheme_col::voc_adm); }
    bool by_sections() const { return part_two().first(voc_rasd).value_or(false); }
    std::optional<ConstRow> first_income_line() const;
    // The line of an account: the part-2 line whose account begins with the same eight characters.
    int line_of(const QString& account) const;

    Table income_codes(std::optional<ConstRow> current) const;
    CodePicker picker(const TextColumn& column, std::function<Table(std::optional<ConstRow>)> offered,
                      QStringView form_voc, const Columns& shown) const;
};

const ReportClass<b_7103> registered("b_7103");

FormDescription b_7103::describe() const {
    const auto offered = [this](QStringView table) {
        return [this, table](std::optional<ConstRow>) { return read_if_present(folder(), table).filter(is_detail); };
    };
    const std::optional<Consolidator> consolidator = Consolidator::either_code;
    return {
        .columns =
            {
                key_column(col::chet, u"1.Код счета бюджетного учета", 80)
                    .picker(picker(
                        col::chet,
                        [this](std::optional<ConstRow>) {
                            // The chart's accounts of the first line, under either kind of support that earns.
                            const Table lines = part_two();
                            const QString first = lines.empty() ? QString() : lines.front()[col::chet].trimmed();
                            const Table chart = read_if_present(folder(), u"pbchet1").filter([&](ConstRow account) {
                                return is_detail(account) && slice(account[col::chet], 2, 7) == slice(first, 2, 7);
                            });
                            Table offered = chart.structure();
                            for (const QString& kind : {u"2"_s, u"4"_s}) {
                                for (ConstRow account : chart) {
                                    offered.append(account)[col::chet] = kind + slice(account[col::chet], 2, 8);
                                }
                            }
                            return offered;
                        },
                        u"FVoc_Chet", {col::chet, ch_name}))
                    .red_if([](ConstRow row) { return is_filled(row) && row[col::chet].trimmed().isEmpty(); }),
                key_column(col::kod, u"Код БК", 140)
                    .picker(picker(col::kod, [this](std::optional<ConstRow> current) { return income_codes(current); },
                                   u"FVoc_Dohod", {col::kod, col::k_name}))
                    .red_if([](ConstRow row) { return lacks_code(row) && row[col::kod].trimmed().isEmpty(); }),
                key_column(col::rasd, u"2. РзПз", 60)
                    .picker(picker(col::rasd, offered(u"rasdel"), u"FVoc_Rasd", {col::rasd, r_name}))
                    .red_if([](ConstRow row) { return lacks_code(row) && row[col::rasd].trimmed().isEmpty(); }),
                key_column(col::eco_st, u"3. КОСГУ", 60)
                    .picker(picker(col::eco_st, offered(u"eco_cl"), u"FVoc_Eco", {col::eco_st, eco_name}))
                    .red_if([](ConstRow row) { return lacks_code(row) && row[col::eco_st].trimmed().isEmpty(); }),
                amount_column(cost, u"4.Сумма по сч.010960XXX"),
                amount_column(stores, u"5.Сумма по сч.0105XX440"),
            },
        .uni_key = {col::str_num, col::chet, col::kod, col::rasd, col::eco_st},
        .candkey = {col::org_id, col::str_num, col::chet, col::kod, col::rasd, col::eco_st},
        .vkl_maska = {col::rasd, col::eco_st, cost, stores},
        .members = {.consolidator = consolidator,
                    .report_month_only = true,
                    .rule = {.once_per_institution = true},
                    .tables = is_separating() ? QStringList{u"klik_7103"_s} : QStringList{u"k_7103"_s, u"klik_7103"_s},
                    .rows = is_detail,
                    .sum_by = line_key,
                    .summed = amounts},
        .saving = {.kont_save = lacks_code,
                   .refusal = {"Для заполненного раздела нет кода БК", "Прерывание"},
                   .soer = "(Нет кода)",
                   .checks_totals = true},
        .prints = {{.templ_name = "f_7103",
                    .title = "СПРАВКА ПО ЗАКЛЮЧЕНИЮ УЧРЕЖДЕНИЕМ СЧЕТОВ БУХГАЛТЕРСКОГО УЧЕТА ОТЧЕТНОГО ФИНАНСОВОГО ГОДА",
                    // The same template serves both certificates, which differ in their code.
                    .okud = "<TEXT54>",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = "Раздел 2",
                                .columns = {numbered(print_code(col::chet, u"Код счета бюджетного учета|счет", 12), 1),
                                            numbered(print_code(col::kod, u"Код счета бюджетного учета|код по БК", 24),
                                                     1),
                                            numbered(print_code(col::rasd, u"Раздел, подраздел"), 2),
                                            numbered(print_code(col::eco_st, u"Код КОСГУ"), 3),
                                            numbered(print_amount(cost, u"Сумма по счету 0 109 60 000"), 4),
                                            numbered(print_amount(stores, u"Сумма по счету 0 105 00 440"), 5)}}}}},
    };
}

std::optional<ConstRow> b_7103::first_income_line() const {
    return scheme().find([](ConstRow line) { return is_part_two(line) && line[col::rasdel] == 1; });
}

int b_7103::line_of(const QString& account) const {
    const auto line = scheme().find(
        [&](ConstRow line) { return is_part_two(line) && slice(line[col::chet], 1, 8) == slice(account, 1, 8); });
    return line ? int((*line)[col::str_num]) : 0;
}

Calculation b_7103::from_members() {
    Table rows = members_rows();
    if (!keeps_administrators()) set_administrator(rows, col::kod, u"000"_s);
    return Calculation::of(summed(rows));
}

// Each posting whose debit begins like a line's account, in the columns that its credit account is listed for.
// 0503810 is not calculated while the organisation has either part of 0503710 for the month, as its first part is
// not: an institution reports one of the two, and the founder's sum of 0503710 takes both tables.
Calculation b_7103::from_postings() {
    const Selection own{.organisations = {{org_id()}}, .month = month()};
    if (is_separating() &&
        (!read_if_present(folder(), u"k_710", own).empty() || !read_if_present(folder(), u"k_7103", own).empty())) {
        return {};
    }
    const QString inn = organisation().inn.trimmed();
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};
    const Postings postings = Postings::read(file, month()).filter({col::inn, prik, nd, nk}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn && posting[prik].trimmed() == u"33" &&
               !occurs(synthetic(posting[nd]), strio) && !occurs(synthetic(posting[nk]), strio);
    });
    const Table read = postings.rows();
    const bool sections = by_sections();
    const Table lines = part_two();

    Table found = rows().structure();
    for (ConstRow posting : read) {
        const QString debit = posting[nd].trimmed(), credit = synthetic(posting[nk]);
        for (ConstRow line : lines) {
            if (debit.isEmpty() || slice(line[col::chet], 1, 8) != slice(debit, 1, 8)) continue;
            const Decimal in_cost = occurs(credit, line[usl00]) ? Decimal(posting[gsum]) : Decimal();
            const Decimal in_stores = occurs(credit, line[usl01]) ? Decimal(posting[gsum]) : Decimal();
            if (in_cost.is_zero() && in_stores.is_zero()) continue;
            const QString section = read.has(rasd769) ? posting[rasd769].trimmed() : QString();
            // An income without its administrator is the budget's own: "000".
            const QString administrator = posting[adm].trimmed().rightJustified(3, u'0');
            const QString code =
                administrator + (sections && !section.isEmpty() ? section : no_section) + slice(posting[rasdd], 5, 13);
            found.append({{col::str_num, line[col::str_num]},
                          {col::chet, debit},
                          {col::kod, code.left(20)},
                          {col::rasd, posting[rasdr1].trimmed()},
                          {col::eco_st, posting[st1].trimmed()},
                          {cost, in_cost},
                          {stores, in_stores}});
        }
    }
    if (sections) put_section(found, section_of_expenses(folder(), org_id()));
    if (!keeps_administrators()) set_administrator(found, col::kod, u"000"_s);
    Calculation calculation = Calculation::of(own_form(found.sum_by(Columns{col::str_num} + line_key, amounts)));
    calculation.on_save = copies_on_save({file}, folder());
    return calculation;
}

Table b_7103::itog_click(Table rows, const Totals& totals) {
    for (Row row : rows) row[col::chet] = row[col::chet].trimmed();
    if (totals.entry()) {
        // Whatever totals came in, there is one, after the lines.
        Table lines = rows.filter(is_detail);
        for (Row line : lines) {
            if (line[col::str_num] == 0) line[col::str_num] = line_of(line[col::chet]);
        }
        lines = lines.sorted_by(Columns{col::str_num} + line_key);
        lines.append({{col::str_num, total_line},
                      {col::chet, u"Итого"_s},
                      {col::calc_mark, true},
                      {cost, lines.sum(cost)},
                      {stores, lines.sum(stores)}});
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
        rows = lines;
    }
    const auto sold_stores = [](ConstRow row) { return is_detail(row) && !row[stores].is_zero(); };
    rows.update(sold_stores, [](Row row) { row[col::eco_st] = u"-"_s; });
    mark_rows(rows, of_stores, sold_stores);
    return rows;
}

// The lines of the scheme that are in use: a line that counts KOSGU lays out the chart's accounts of its own, whose
// KOSGU belongs to the line's code section; any other line, its own account.
void b_7103::new_templ() {
    if (org_id() == 0) return;
    const Table saved = read_if_present(folder(), form().param_str, {.organisations = {{org_id()}}, .month = month()});
    if (saved.any(holds_amounts(amounts))) return;

    const Table chart = read_if_present(folder(), u"pbchet1").filter([](ConstRow account) {
        return account.get(col::show_flag).value_or(false);
    });
    const Table articles = read_if_present(folder(), u"tspgs");
    const auto in_section = [&](const QString& kosgu, int section) {
        return articles.any([&](ConstRow article) {
            return article[st].trimmed() == kosgu &&
                   occurs(QString::number(section), QString::number(article.get(col::rasdel).value_or(0)));
        });
    };
    Table lines = rows().structure();
    for (ConstRow line : part_two()) {
        if (!line[col::show_flag]) continue;
        const QString account = line[col::chet].trimmed();
        const int section = line[col::rasdel];
        if (line[by_kosgu] && section != 0) {
            for (ConstRow in_chart : chart) {
                const QString chet = in_chart[col::chet].trimmed();
                if (slice(chet, 2, 7) != slice(account, 2, 7) || !in_section(kosgu(chet), section)) continue;
                lines.append({{col::str_num, line[col::str_num]}, {col::chet, account.left(1) + chet.mid(1)}});
            }
        } else if (!line[by_kosgu]) {
            lines.append({{col::str_num, line[col::str_num]}, {col::chet, account}});
        }
    }
    set_rows(own_form(lines));
}

void b_7103::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table lines = rows();
    if (lines.empty() || !current || is_total(lines[*current])) return;
    const Row row = lines.append();
    row.assign(lines[*current], copied + Columns{col::str_num, col::org_id, col::month_n});
    set_rows(lines);
    focus(row.index());
}

// Income codes of the dictionary that the account admits, cut as the scheme says. By sections they keep only their
// kind, after the organisation's own section or else after each section.
Table b_7103::income_codes(std::optional<ConstRow> current) const {
    const bool administrators = keeps_administrators();
    QString admitted;
    if (current) {
        const QString account = slice((*current)[col::chet], 2, 8);
        const Table chart = read_if_present(folder(), u"pbchet1");
        if (chart.has(TextColumn(u"kosgu"))) {
            const auto found =
                chart.find([&](ConstRow row) { return slice(row[col::chet], 2, 8) == account && !account.isEmpty(); });
            if (found) admitted = (*found)[TextColumn(u"kosgu")].trimmed();
        }
    }
    const Table incomes = read_if_present(folder(), u"dohod").filter([&](ConstRow code) {
        const QString kod = code[col::kod];
        return is_detail(code) && (administrators || slice(kod, 1, 3) == u"000") &&
               (admitted.isEmpty() || occurs(slice(kod, 18, 3), admitted));
    });

    Table offered({text_field(col::kod, 20), text_field(col::k_name, 254)});
    const auto offer = [&](const QString& code, const QString& name) {
        offered.append({{col::kod, code}, {col::k_name, name}});
    };
    const QString ten_zeros(10, u'0');
    const QString own = section_of_expenses(folder(), org_id());
    if (by_sections() && !own.isEmpty() && own.toInt() != 0) {
        for (ConstRow income : incomes)
            offer("000" + own + ten_zeros + slice(income[col::kod], 18, 3), income[col::k_name]);
    } else if (by_sections()) {
        const Table sections = read_if_present(folder(), u"rasdel").filter(is_detail).sorted_by({col::rasd});
        QStringList kinds;
        for (ConstRow income : incomes) kinds << slice(income[col::kod], 18, 3);
        kinds.removeDuplicates();
        for (const QString& kind : kinds) {
            for (ConstRow section : sections) {
                offer("000" + section[col::rasd].trimmed().left(4) + ten_zeros + kind, section[r_name]);
            }
        }
        if (incomes.empty()) offer(QString(20, u'0'), {});
    } else {
        const auto income_line = first_income_line();
        const int digits =
            std::min(income_line ? income_line->get(scheme_col::kol_zn).value_or(0) : 0, most_code_digits);
        const bool keeps_kosgu = income_line && (*income_line)[by_kosgu];
        for (ConstRow income : incomes) {
            const QString kod = income[col::kod].trimmed();
            const QString cut = administrators ? kod.left(3 + digits) : "000" + kod.mid(3, digits);
            offer(keeps_kosgu ? cut.leftJustified(17, u'0') + slice(kod, 18, 3) : cut.leftJustified(20, u'0'),
                  income[col::k_name]);
        }
        offered = offered.distinct({col::kod}).sorted_by({col::kod});
    }
    return offered.distinct({col::kod});
}

// A picker of one column. A code replaces the cell's; added codes come as rows of the current row's line.
CodePicker b_7103::picker(const TextColumn& column, std::function<Table(std::optional<ConstRow>)> offered,
                          QStringView form_voc, const Columns& shown) const {
    return {.offer = [this, column, offered, form_voc = form_voc.toString(), shown](
                         std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
                if (column == col::eco_st && current && !(*current)[stores].is_zero()) {
                    return PickOffer{.refusal = Message{"При заполненой графе 5 графа 3 не заполняется", "Возврат"}};
                }
                const int line = current && is_detail(*current) ? int((*current)[col::str_num]) : 0;
                return PickOffer{.request = {.form_voc = form_voc,
                                             .replaced_code = replaces && current ? std::optional((*current)[column])
                                                                                  : std::optional<QString>(),
                                             .rows = offered(current),
                                             .shown = shown},
                                 .take = [column, line, replaces](Row row, ConstRow chosen) {
                                     row[column] = QString(chosen[column]).trimmed();
                                     if (replaces) return;
                                     row[col::str_num] = line;
                                     row[col::calc_mark] = false;
                                 }};
            },
            .order = CodePicker::Order::candkey};
}

// Парус gives the account at the end of a longer text, and the code without its administrator.
void b_7103::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::parus) return;
    for (Row row : preview.rows) {
        row[col::chet] = row[col::chet].trimmed().right(9);
        row[col::kod] = "000" + row[col::kod].left(17);
    }
}

Table b_7103::import_rows(Table rows, const ImportOptions& options) {
    if (options.source >= ImportSource::parus && options.source <= ImportSource::keysystems) {
        put_section(rows, section_of_expenses(folder(), org_id()));
    }
    return rows;
}

Printout b_7103::print_proc(const Table& shown) const {
    return {.tables = {shown}, .texts = {{54, is_separating() ? u"0503810"_s : u"0503710"_s}}};
}

}  // namespace
}  // namespace zelmina
