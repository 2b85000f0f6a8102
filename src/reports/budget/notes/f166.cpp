// The execution of the activities of target programmes, an attachment of the explanatory note: for each programme
// that the classifier of programme articles marks for it, what the budget list approved, what was executed, what
// was not, and the reasons that the user types for the deviation.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/notes/note_articles.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/reason_texts.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::st_name;
using reason_col::c6;

constexpr AmountColumn c60{u"c60"};  // column 6 of the form: not executed
constexpr TextColumn kod_dop{u"kod_dop"};
constexpr FlagColumn voc_166{u"voc_166"};  // of `statya1` and `statya`: the form takes its names from the classifier

constexpr QStringView grand_total = u"Всего";

const ReasonText activity{col::k_name, col::k_name1};
const ReasonText reasons{c6};
const Columns amounts{col::c[4], col::c[5], c60};

bool is_unexplained(ConstRow row) {
    return is_detail(row) && row[c60] != 0 && is_blank(row[c6]);
}

class f_166 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    // Laid out by the descriptions, the lines go without their total, which the receiving side sums again.
    Table described_rows(Table rows) const override { return rows.filter(is_detail); }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { newstr(std::nullopt, {}); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;

    bool names_from_programmes() const { return folder().read(u"statya1").first(voc_166).value_or(false); }
    std::optional<PickOffer> offer(const ColumnName& column, std::optional<ConstRow> current, bool replaces) const;
    CodePicker picker_for(const ColumnName& column) const;
};

const ReportClass<f_166> registered("f_166");

FormDescription f_166::describe() const {
    return {
        .columns =
            {key_column(st_name, u"1.Наименование программы, подпрограммы", 150).editable().picker(picker_for(st_name)),
             key_column(col::cst, u"2.Код целевой статьи расходов", 80).picker(picker_for(col::cst)),
             key_column(col::k_name, u"3.Наименование мероприятия", 150).editable().frozen(false),
             key_column(col::k_name1, u"Наименование мероприятия", 150).editable().frozen(false).continues(col::k_name),
             amount_column(col::c[4], u"4.Утверждено бюджетной росписью"), amount_column(col::c[5], u"5.Исполнено"),
             amount_column(c60, u"6.Не исполнено").read_only(),
             plain_column(c6, u"7.Причины отклонений", 150).red_if(is_unexplained).wrapped(),
             hidden_column(col::str_num).not_exchanged(), hidden_column(kod_dop)},
        .uni_key = {col::cst, col::k_name},
        .candkey = {col::org_id, col::calc_mark, col::cst, col::k_name},
        .vkl_maska = {col::c[4], col::c[5]},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rows = [](ConstRow row) { return row[col::c[4]] != 0 || row[col::c[5]] != 0; }},
        .saving = {.cleaned_texts = {reasons}},
        .prints = {{.templ_name = "f_166",
                    .title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ МЕРОПРИЯТИЙ В РАМКАХ ЦЕЛЕВЫХ ПРОГРАММ",
                    .sheets = {{.columns = {print_name(st_name, u"Наименование программы, подпрограммы", 40),
                                            print_code(col::cst, u"Код целевой статьи расходов", 14),
                                            print_name(col::k_name, u"Наименование мероприятия", 40),
                                            print_amount(col::c[4], u"Утверждено бюджетной росписью"),
                                            print_amount(col::c[5], u"Исполнено"), print_amount(c60, u"Не исполнено"),
                                            print_name(c6, u"Причины отклонений", 40)}}}}},
    };
}

// The members' lines by programme, with the reason of the last of each; where this organisation has saved the line,
// its own reason for it.
Calculation f_166::from_members() {
    Table lines = members_rows().filter(is_detail);
    for (Row line : lines) line[col::cst] = programme_of(line[col::cst]);
    lines = lines.sum_by({st_name, col::cst, col::k_name}, amounts);
    const Table own = saved_rows(month()).filter(is_detail);
    for (Row line : lines) {
        line[col::org_id] = org_id();
        line[col::month_n] = month();
        const auto typed = own.find([&](ConstRow row) {
            return slice(row[col::cst], 1, 10) == slice(line[col::cst], 1, 10) &&
                   slice(row[col::k_name], 1, 80) == slice(line[col::k_name], 1, 80);
        });
        if (typed) line[c6] = (*typed)[c6];
    }
    return Calculation::of(lines);
}

// One line for each programme of the execution report that the classifier marks.
Calculation f_166::from_postings() {
    const QString table = context().OrgType() == OrganisationType::budgets ? u"mras_117"_s : u"kras_127"_s;
    const Table programmes = folder().read(u"statya1");
    const MarkedProgrammes marked(programmes);
    const bool named = programmes.first(voc_166).value_or(false);

    Table lines = own_form(rows().structure());
    for (ConstRow row : folder().read(table, {.organisations = {{org_id()}}, .month = month()}).filter(is_detail)) {
        const auto entry = marked.programme_carrying(row[col::cst]);
        if (!entry) continue;
        Row line = lines.append();
        line[col::cst] = programme_of(row[col::cst]);
        line[col::c[4]] = row[col::plan];
        line[col::c[5]] = row[col::fact];
        line[st_name] = named ? (*entry)[col::k_name] : QString();
        line[col::str_num] = 1;
        line[col::calc_mark] = false;
    }
    if (lines.empty()) {
        tell(
            {"В классификаторе программныx (непрограммныx) целевых статей не обнаружено отмеченных для расчета "
             "федеральныx целевых статей"});
        return Calculation::failure();
    }
    lines = lines.sum_by({col::cst}, {col::c[4], col::c[5]});
    for (Row line : lines) {
        line[col::org_id] = org_id();
        line[col::month_n] = month();
    }
    return Calculation::of(lines);
}

Table f_166::itog_click(Table rows, const Totals&) {
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        if (line.value(col::org_id).is_null()) line[col::org_id] = org_id();
        line[c60] = line[col::c[4]] - line[col::c[5]];
    }
    lines = lines.sum_by({col::org_id, col::cst, col::k_name}, amounts);
    lines.fill(col::str_num, 1);
    for (const Table& whose : lines.group_by({col::org_id})) {
        Row total = lines.append();
        total[col::org_id] = whose.front()[col::org_id];
        total[col::month_n] = whose.front()[col::month_n];
        total[st_name] = grand_total.toString();
        for (const ColumnName& column : amounts) total.set(column, whose.sum(column));
        total[col::calc_mark] = true;
        total[col::str_num] = 1;
    }
    return lines;
}

// "+" on the total adds nothing.
void f_166::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (current && is_total(rows()[*current])) return;
    creport::newstr(current, copied);
}

// The programme's code and name come from `statya1`, or, where that does not name the programmes, the name and the
// code of earmarked funds from `dop_cl`.
std::optional<PickOffer> f_166::offer(const ColumnName& column, std::optional<ConstRow> current, bool replaces) const {
    if (current && is_total(*current)) return std::nullopt;
    const bool named = names_from_programmes();
    if (column == col::cst || named) {
        return PickOffer{
            .request = {.form_voc = "FVoc_Cst1",
                        .replaced_code = replaces && current ? std::optional((*current)[col::cst]) : std::nullopt,
                        .filter = is_detail},
            .take = [named](Row row, ConstRow chosen) {
                row[col::cst] = chosen[col::cst].trimmed();
                row[st_name] = named ? chosen[col::k_name] : QString();
                if (!named) row[kod_dop] = QString();
            }};
    }
    return PickOffer{
        .request = {.form_voc = "FVoc_Dop",
                    .replaced_code = replaces && current ? std::optional((*current)[st_name]) : std::nullopt,
                    .filter = is_detail},
        .take = [](Row row, ConstRow chosen) {
            row[st_name] = chosen[col::k_name];
            row[kod_dop] = chosen[kod_dop];
        }};
}

CodePicker f_166::picker_for(const ColumnName& column) const {
    return {.offer = [this, column](std::optional<ConstRow> current,
                                    bool replaces) { return offer(column, current, replaces); },
            // A line added from `dop_cl` stays under the article of the line it was picked on, and one from
            // `statya1` with its regional code; the choice overwrites what it gives.
            .inherited = {col::str_num, col::cst, kod_dop}};
}

// Keysystems sums the lines itself.
KeysystemsSteps f_166::keysystems_steps() {
    return {{"without the total", {}, [](Table rows, KeysystemsExport&) { return rows.filter(is_detail); }}};
}

// The activity prints whole. Asked, the programme prints under its full name in the classifier: of `statya1` where
// `statya` says so, else of `dop_cl`. A code that the classifier lacks keeps the name typed in the line. Only the
// window asks.
Printout f_166::print_proc(const Table& shown) const {
    Table printed = with_whole_texts(shown, {activity});
    const bool long_names =
        in_window() && dialogs().ask({.text = "Выводить на печать длинные наименования из классификатора целевых "
                                              "статей расходов / кодов расходов областного бюджета?",
                                      .title = "Внимание",
                                      .preselected = Answer::no}) == Answer::yes;
    if (!long_names) return {.tables = {printed}};

    const bool from_programmes = folder().read(u"statya").first(voc_166).value_or(false);
    // Of `dop_cl`, the last entry of a code counts.
    Table classifier = folder().read(from_programmes ? u"statya1" : u"dop_cl");
    classifier = classifier.sum_by([](ConstRow row) { return row[col::cst].trimmed(); }, {});
    const Lookup names(classifier, [](ConstRow row) { return row[col::cst].trimmed(); });
    Table lines = printed.filter(is_detail).sorted_by({col::cst});
    for (Row line : lines) {
        if (const auto entry = names.find({line[col::cst].trimmed()})) line[st_name] = long_name(*entry);
    }
    lines.append(printed.filter(is_total));
    return {.tables = {lines}};
}

}  // namespace
}  // namespace zelmina
