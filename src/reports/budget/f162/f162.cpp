// 0503162, the explanatory note's results of activity: for each section of expenses, and by target article where
// the scheme asks, an indicator with its unit and its planned and actual quantity and sum. A grand total adds up the
// indicators, and a summary line holds the expenses of the whole execution report, against which it is checked.

#include "app/row_terms.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/notes/note_articles.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr AmountColumn planned_quantity = col::c[4], planned_sum = col::c[5], actual_quantity = col::c[6],
                       actual_sum = col::c[7];
const Columns amounts{planned_quantity, planned_sum, actual_quantity, actual_sum};
constexpr TextColumn unit{u"ed_izm"}, st_name{u"st_name"}, st_name1{u"st_name1"}, st_name2{u"st_name2"};
constexpr FlagColumn voc_naim{u"voc_naim"}, voc_kons{u"voc_kons"};

constexpr int grand_total_line = 888888, summary_line = 898989, expense_total = 2000000;
constexpr ErrorDigit without_article{1}, without_name{2}, without_unit{3}, planned_apart{5}, actual_apart{7};

bool is_total_text(ConstRow row) {
    return row[col::kod].contains(u"Итого");
}

bool is_summary(ConstRow row) {
    return row[col::kod].contains(u"Итого расходов");
}

// The line of an indicator: its section code followed by "00".
int line_of(const QString& code) {
    return (code.trimmed() + u"00"_s).toInt();
}

class f_162 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    // The summary line is typed over, never removed: the save checks the report against it.
    bool can_remove(ConstRow row) const override { return creport::can_remove(row) && !is_total_text(row); }
    Table import_rows(Table rows, const ImportOptions& options) override;

    std::optional<ConstRow> scheme_row(int id) const { return scheme().find(equals(col::id, id)); }
    QString mask_of(int line) const;
    // The execution report whose expenses the calculation lists: 0503117 of the budgets and of the financial body's
    // own budget, 0503127 of everyone else.
    bool lists_117() const;
    // The report of the summary line that the totals bring in: 0503117 where the INN is a budget's code, shorter than
    // an institution's. A chief administrator's chapter code is as short, and its report is 0503127.
    bool totals_from_117() const;
    // The expenses of the whole execution report of the month, as the summary line; none without its total line.
    std::optional<Table> summary(bool from_117) const;
    CodePicker picker(QString form_voc, ColumnName taken) const;
};

const ReportClass<f_162> registered("f_162");

}  // namespace

FormDescription f_162::describe() const {
    const RowTest code_missing = [](ConstRow row) {
        return is_blank(row[col::kod]) && row[col::str_num] < grand_total_line && has_amounts(row, amounts);
    };
    const auto print_whole = [](const ColumnName& field, QStringView caption, int width = 0) {
        return print_name(field, caption, width);
    };
    return {
        .columns =
            {
                key_column(col::kod, u"1.Код раздела, подраздела расходов", 100)
                    .picker(picker("FVoc_Rasd", col::rasd))
                    .red_if(code_missing)
                    .wrapped(),
                key_column(col::cst, u"1.ЦСР", 70).picker(picker("FVoc_Cst", col::cst)).red_if(without_article),
                plain_column(col::k_name, u"2.Наименование показателя", 160)
                    .role(ReportColumn::Role::key)
                    .red_if(without_name),
                plain_column(col::k_name1, u"Наименование показателя", 160)
                    .role(ReportColumn::Role::key)
                    .continues(col::k_name),
                plain_column(col::k_name2, u"Наименование показателя", 20)
                    .role(ReportColumn::Role::key)
                    .continues(col::k_name),
                key_column(unit, u"3.Единица измерения", 60)
                    .frozen(false)
                    .picker(picker("FVoc_ed", ColumnName(u"ed1")))
                    .red_if(without_unit),
                amount_column(planned_quantity, u"4.По плану количество"),
                amount_column(planned_sum, u"5.По плану сумма, руб.").red_if(planned_apart),
                amount_column(actual_quantity, u"6.По факту количество"),
                amount_column(actual_sum, u"7. По факту сумма, руб.").red_if(actual_apart),
                hidden_column(col::str_num).not_exchanged(),
            },
        .working_fields = {text_field(col::maska, 4)},
        .uni_key = {col::str_num, col::kod, col::cst, col::k_name},
        .candkey = {col::org_id, col::str_num, col::kod, col::cst, col::k_name},
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = option(voc_kons) ? std::nullopt : std::optional(Consolidator::either)},
        .saving = {.kont_save = [](ConstRow row) { return row[col::id] != 0; },
                   .refusal = {"Не заполнены гр.1, 2 ,3 или\nне заполнены суммы \"Итого расходов по Cводной бюджетной "
                               "росписи\"",
                               "Прерывание"},
                   .soer = "(Нет кода)",
                   .checks_totals = true},
        .prints = {{.templ_name = "f_162",
                    .title = "СВЕДЕНИЯ О РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ",
                    .okud = "0503162",
                    .sheets = {{.columns = {print_name(col::kod, u"Код раздела, подраздела, целевой статьи", 26),
                                            print_whole(col::k_name, u"Наименование показателя", 50),
                                            print_code(unit, u"Единица измерения"),
                                            print_amount(planned_quantity, u"По плану|количество"),
                                            print_amount(planned_sum, u"По плану|сумма, руб."),
                                            print_amount(actual_quantity, u"По факту|количество"),
                                            print_amount(actual_sum, u"По факту|сумма, руб.")}}}}},
    };
}

CodePicker f_162::picker(QString form_voc, ColumnName taken) const {
    const bool with_articles = option(scheme_col::voc_cst);
    const auto offer = [form_voc, taken, with_articles](std::optional<ConstRow> current,
                                                        bool replaces) -> std::optional<PickOffer> {
        if (!current || !replaces || is_total(*current) || is_total_text(*current)) return std::nullopt;
        const TextColumn into = taken == col::rasd ? col::kod : taken == col::cst ? col::cst : unit;
        return PickOffer{.request = {.form_voc = form_voc, .replaced_code = (*current)[into]},
                         .take = [=](Row row, ConstRow chosen) {
                             row[into] = chosen[TextColumn(taken)].trimmed();
                             if (into == col::cst && with_articles) {
                                 row[col::k_name] = chosen[st_name];
                                 row[col::k_name1] = chosen[st_name1];
                                 row[col::k_name2] = chosen[st_name2];
                             }
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::none};
}

QString f_162::mask_of(int line) const {
    const auto found = scheme().find(equals(col::str_num, line));
    const QString mask = found ? (*found)[col::maska] : QString();
    return mask.isEmpty() ? u"9999"_s : mask;
}

bool f_162::lists_117() const {
    const QString inn = organisation().inn.trimmed();
    const OrganisationType type = context().OrgType();
    return type == OrganisationType::budgets ||
           (type == OrganisationType::financial_body && !inn.isEmpty() && inn == context().KodB());
}

bool f_162::totals_from_117() const {
    const OrganisationType type = context().OrgType();
    if (type == OrganisationType::administrator || type == OrganisationType::chief_administrator) return false;
    return organisation().inn.trimmed().size() < 10;
}

std::optional<Table> f_162::summary(bool from_117) const {
    const Table lines =
        folder()
            .read(from_117 ? u"mras_117" : u"kras_127", {.organisations = {{org_id()}}, .month = month()})
            .filter(equals(col::str_num, expense_total));
    const auto id_2 = scheme_row(2);
    if (lines.empty() || !id_2) return std::nullopt;
    Table row = working_form(Table());
    row.append({{col::org_id, org_id()},
                {col::month_n, month()},
                {col::kod, (*id_2)[col::kod]},
                {col::str_num, (*id_2)[col::str_num]},
                {planned_sum, lines.front()[col::plan]},
                {actual_sum, lines.front()[col::fact]},
                {col::calc_mark, false}});
    return row;
}

Calculation f_162::from_members() {
    const bool with_articles = option(scheme_col::voc_cst);
    Table rows = members_rows().filter([](ConstRow row) { return has_amounts(row, amounts) && !is_summary(row); });
    if (!with_articles) rows.fill(col::cst, "");
    rows = rows.sum_by({col::str_num, col::kod, col::cst, col::k_name, col::k_name1}, amounts);
    if (const auto line = summary(context().OrgType() >= OrganisationType::financial_body)) rows.append(*line);
    return Calculation::of(own_form(rows));
}

Calculation f_162::from_postings() {
    const bool with_articles = option(scheme_col::voc_cst), names_from_articles = with_articles && option(voc_naim);
    const bool from_117 = lists_117();
    const Table expenses =
        folder()
            .read(from_117 ? u"mras_117" : u"kras_127", {.organisations = {{org_id()}}, .month = month()})
            .filter(
                [](ConstRow row) { return is_detail(row) && !is_blank(row[col::rasd]) && !is_blank(row[col::cst]); });
    const Table statya = folder().read(u"statya");
    const FederalArticles federal(statya);
    const Lookup articles(statya, trimmed(col::cst));

    Table rows = working_form(Table());
    for (ConstRow line : expenses) {
        const QString article = line[col::cst].trimmed();
        if (federal.any_marked() && !federal.carries_amounts_of(article)) continue;
        const Row row = rows.append({{col::org_id, org_id()},
                                     {col::month_n, month()},
                                     {col::kod, line[col::rasd].trimmed()},
                                     {col::cst, with_articles ? article : QString()},
                                     {col::str_num, line_of(line[col::rasd])},
                                     {col::calc_mark, false}});
        if (federal.any_marked()) {
            row[planned_sum] = line[col::plan];
            row[actual_sum] = line[col::fact];
        }
        if (const auto named = names_from_articles ? articles.find({article}) : std::nullopt) {
            row[col::k_name] = (*named)[st_name];
            row[col::k_name1] = (*named)[st_name1];
            row[col::k_name2] = (*named)[st_name2];
        }
    }
    rows = rows.sum_by({col::kod, col::cst, col::k_name}, amounts);
    if (const auto line = summary(from_117)) rows.append(*line);

    // What the user wrote of an indicator stays when its section and article are the same.
    const Table saved = saved_rows(month()).filter([](ConstRow row) { return !is_total_text(row); });
    const Lookup earlier(saved, [](ConstRow row) {
        return Key{slice(row[col::kod], 1, 4), slice(row[col::cst], 1, 10)};
    });
    for (Row row : rows) {
        if (is_total_text(row)) continue;
        if (const auto match = earlier.find(Key{slice(row[col::kod], 1, 4), slice(row[col::cst], 1, 10)})) {
            row.assign(*match, {col::k_name, col::k_name1, col::k_name2, unit});
        }
    }
    return Calculation::of(rows);
}

Table f_162::itog_click(Table rows, const Totals& request) {
    if (option(voc_naim)) {
        const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
        for (Row row : rows) {
            if (const auto named = articles.find({row[col::cst].trimmed()})) {
                row[col::k_name] = (*named)[st_name];
                row[col::k_name1] = (*named)[st_name1];
                row[col::k_name2] = (*named)[st_name2];
            }
        }
    }
    if (!rows.any(is_summary)) {
        if (const auto line = summary(totals_from_117())) rows.append(working_form(*line));
    }
    claim_unowned(rows);

    Table lines = rows.filter(is_detail);
    for (Row row : lines) {
        row[col::maska] = row[col::str_num] == summary_line ? mask_of(summary_line) : u"9999"_s;
        if (!is_total_text(row)) row[col::str_num] = line_of(row[col::kod]);
    }
    const Table indicators = lines.filter([](ConstRow row) { return !is_total_text(row); });
    Table totals = lines.structure();
    for (ConstRow organisation : indicators.distinct({col::org_id})) {
        const int whose = organisation[col::org_id];
        const Table own = indicators.filter(equals(col::org_id, whose));
        const Row grand = totals.append({{col::org_id, whose},
                                         {col::month_n, month()},
                                         {col::kod, u"Итого"_s},
                                         {col::str_num, grand_total_line},
                                         {col::maska, mask_of(grand_total_line)},
                                         {col::calc_mark, true}});
        for (ConstRow row : own) add_amounts(grand, row, amounts);
        if (!option(scheme_col::voc_itog)) continue;
        for (const Table& section : own.group_by(trimmed(col::kod))) {
            const QString code = section.front()[col::kod].trimmed();
            const Row subtotal = totals.append({{col::org_id, whose},
                                                {col::month_n, month()},
                                                {col::kod, u"Итого по "_s + code},
                                                {col::str_num, (code + u"99"_s).toInt()},
                                                {col::maska, u"9999"_s},
                                                {col::calc_mark, true}});
            for (ConstRow row : section) add_amounts(subtotal, row, amounts);
        }
    }
    lines.append(totals);
    // A column is open on a line only where its character of the mask is "9".
    for (Row row : lines) {
        for (int k = 0; k < int(amounts.size()); ++k) {
            if (slice(row[col::maska], k + 1, 1) != u"9") row.set(amounts[k], Decimal());
        }
    }

    // Indicators of one unit and name are one. A row still without a unit stays apart while it is being typed; in a
    // consolidation the reports' rows of one indicator are one whatever they lack, and so are their summary lines.
    const RowTest merges = [&](ConstRow row) { return !is_blank(row[unit]) || !request.entry(); };
    Table merged = lines.filter(merges).sum_by(
        {col::org_id, col::str_num, col::kod, col::cst, col::k_name, col::k_name1, unit}, amounts);
    if (!merged.empty()) {
        merged.append(lines.filter([&](ConstRow row) { return !merges(row); }));
        lines = merged;
    }
    lines = lines.sorted_by({col::org_id, col::str_num, col::kod, col::cst, col::k_name});

    lines.fill(col::id, 0);
    const RowTest indicator = [](ConstRow row) {
        return is_detail(row) && row[col::str_num] < grand_total_line && has_amounts(row, amounts);
    };
    if (option(scheme_col::voc_cst)) {
        mark_rows(lines, without_article, [&](ConstRow row) { return indicator(row) && is_blank(row[col::cst]); });
    }
    mark_rows(lines, without_name, [&](ConstRow row) { return indicator(row) && is_blank(row[col::k_name]); });
    mark_rows(lines, without_unit, [&](ConstRow row) { return indicator(row) && is_blank(row[unit]); });
    for (const auto& [column, digit] : {std::pair{planned_sum, planned_apart}, {actual_sum, actual_apart}}) {
        const Decimal total = lines.sum(column, equals(col::str_num, grand_total_line));
        mark_rows(lines, digit, [&](ConstRow row) {
            return !total.is_zero() && row[col::str_num] == summary_line && row[column].is_zero();
        });
    }
    return lines;
}

// A new report is the calculated one; where that lists nothing, the user starts from an empty row.
void f_162::new_templ() {
    const Calculation made = calculateform();
    if (made.end == Calculation::End::replaced) set_rows(made.rows);
    if (rows().empty()) newstr(std::nullopt, {});
}

// A new indicator of the section and article that the user is on; under a total, of no section yet.
void f_162::newstr(std::optional<std::size_t> current, const Columns&) {
    Table all = rows();
    const Row added = all.append();
    if (current) {
        const ConstRow from = all[*current];
        added.assign(from, {col::org_id, col::month_n, col::str_num, col::maska, col::calc_mark});
        if (!is_total_text(from)) added.assign(from, {col::kod, col::cst});
    }
    added[col::maska] = u"9999"_s;
    added[col::str_num] = is_blank(added[col::kod]) ? 1 : line_of(added[col::kod]);
    set_rows(all);
    focus(added.index());
}

// The code printed is the section and the article, with the chief administrator's code where the scheme asks.
Printout f_162::print_proc(const Table& shown) const {
    Table printed = shown;
    printed.alter_column(col::kod, text_field(col::kod, 60));
    printed.alter_column(col::k_name, memo_field(col::k_name));
    const bool with_administrator = option(scheme_col::voc_adm);
    const QString administrator = context().kppp().rightJustified(3, u'0');
    for (Row row : printed) {
        if (is_total_text(row)) continue;
        const QString section = row[col::kod].trimmed(), article = row[col::cst].trimmed();
        row[col::kod] =
            with_administrator ? administrator + u' ' + section + u' ' + article + u" 000"_s : section + u' ' + article;
        row[col::k_name] = long_name(row);
    }
    return {.tables = {printed}};
}

// 1C writes the article into the code.
void f_162::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::one_c_other) return;
    for (Row row : preview.rows) {
        const QString code = row[col::kod].trimmed();
        if (code.size() > 4) {
            row[col::cst] = slice(code, 5, 10).remove(u' ');
            row[col::kod] = code.left(4);
        }
        row[col::str_num] = code.left(4).toInt();
    }
}

// Keysystems writes the lines of the scheme as codes.
Table f_162::import_rows(Table rows, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return rows;
    for (Row row : rows) {
        const auto line = scheme().find([&](ConstRow scheme_line) {
            return !is_blank(scheme_line[col::kod]) && scheme_line[col::kod].trimmed() == row[col::kod].trimmed();
        });
        if (!line) continue;
        row[col::str_num] = (*line)[col::str_num];
        row[col::calc_mark] = (*line)[col::calc_mark];
        row[col::cst] = QString();
        row[col::k_name] = QString();
        row[unit] = QString();
    }
    return rows;
}

}  // namespace zelmina
