// 0503125: the shape that an account gives its form, and the print.

#include "reports/budget/f125/f125.h"

#include "app/lookups.h"
#include "app/row_terms.h"
#include "base/error.h"
#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/account_number.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f125 {
namespace {

using Role = ReportColumn::Role;

const ReportClass<f_125> registered("f_125");

constexpr TextColumn kod1{u"kod1"};  // the code as it is printed
constexpr FlagColumn voc_sort{u"voc_sort"}, voc_sum{u"voc_sum"}, voc_prin{u"voc_prin"};

// Settlements with other creditors always show the counterparty's name, and never insist on it.
bool has_optional_name(ConstRow account) {
    return account[col::chet].contains(u"30406");
}

ReportColumn required(ReportColumn column) {
    const auto is_missing = [field = column.field](ConstRow row) {
        return is_detail(row) && is_settled(row) && row.value(field).is_empty();
    };
    return std::move(column).red_if(is_missing);
}

ReportColumns settlement_columns(ConstRow account) {
    const auto is_short_inn = [](ConstRow row) { return is_detail(row) && row[inn1251].size() < 10; };
    const ReportColumn name = picked_key_column(col::k_name, u"1. Наименование ", 200);
    ReportColumns columns{
        plain_column(f_chet, u"Код счета отчета", 60).read_only().shown(false),
        key_column(col::rasdel, u"Раздел", 33).shown(account[col::rasdel] > 9),
        has_optional_name(account) ? name : required(name),
        key_column(col::str_num, u"Код строки", 30),
        required(picked_key_column(inn125, u"2. ИНН", 70)),
        required(picked_key_column(kod_ppp, u"3. Код главы", 30)),
        required(picked_key_column(okato, u"4. ОКТМО", 56)),
        picked_key_column(vidb, u"5. Эл. бюд.", 30).red_if(wrong_element),
        key_column(col::kod, u"6. Код бюджетной классификации", 130)
            .picker()
            .red_if(wrong_expense_kind)
            .red_if(unknown_code)
            .red_if(no_correspondent),
        key_column(col::chet, u"Код счета", 60).picker().red_if(wrong_expense_kind),
        // The amounts stand before the correspondent account, as on the printed form: so they stay in sight on a
        // narrow screen, where the columns of the counterparty by the correspondent account need scrolling to.
        amount_column(debit, u"7. По дебету", 87).shown(account[has_debit]),
        amount_column(credit, u"8. По кредиту", 87).shown(account[has_credit]),
        key_column(korrch, u"9 Корреспондирующий счет", 140)
            .picker()
            .red_if(no_correspondent)
            .red_if(not_accrual)
            .red_if(wrong_correspondent),
        picked_key_column(inn1251, u"10. ИНН контрагента по КР", 70)
            .role(Role::none)
            .red_if(wrong_own_inn)
            .red_if(is_short_inn),
        required(picked_key_column(kod_ppp1, u"11. Код главы контрагента по КР", 30).role(Role::none)),
        required(picked_key_column(okato1, u"12. ОКТМО контрагента по КР", 56).role(Role::none)),
    };
    for (const Descriptor& descriptor : descriptors) {
        std::ranges::find(columns, ColumnName(descriptor.field), &ReportColumn::field)->is_shown =
            account[descriptor.present] || (descriptor.field == col::k_name && has_optional_name(account));
    }
    return columns;
}

// The forms that this month's settlements can be kept out of.
Columns exclusion_boxes(const YearFolder& folder, int month) {
    const auto is_0503169 = [](ConstRow form) { return form[TextColumn(u"form_num")].trimmed() == u"0503169"; };
    if (month == 12) return {i110, i121, i168, i169};
    const bool is_quarterly = voc_temp(folder, u"klassot", FlagColumn(u"kv_inc"), is_0503169).value_or(false);
    return month % (is_quarterly ? 3 : 6) == 0 ? Columns{i169} : Columns{};
}

SavePolicy insisting_on(const Columns& required) {
    const auto is_incomplete = [=](ConstRow row) {
        return is_detail(row) &&
               std::ranges::any_of(required, [&](const ColumnName& column) { return row.value(column).is_empty(); });
    };
    return {.del_save_kont = [=](ConstRow row) { return is_incomplete(row) && !is_settled(row); },
            .kont_save = is_incomplete,
            .refusal = {"Ошибка заполнения граф отчета", "Прерывание"},
            .soer = "(ош.Граф)"};
}

PrintTemplate certificate_print() {
    return {
        .templ_name = "f_125",
        .title = "СПРАВКА по консолидируемым расчетам",
        .okud = "0503125",
        .sheets = {
            {"Код счета бюджетного учета <TEXT23>",
             {print_name(col::k_name, u"Контрагент|наименование", 36), print_code(inn125, u"Контрагент|ИНН", 13),
              print_code(kod_ppp, u"Контрагент|код главы по БК", 7), print_code(okato, u"Контрагент|код по ОКТМО", 10),
              print_code(vidb, u"Контрагент|код элемента бюджета", 9), account_number_column(),
              print_amount(debit, u"Сумма|по дебету"), print_amount(credit, u"Сумма|по кредиту"),
              print_code(korrch, u"Код корреспондирующего счета", 19),
              print_code(inn1251, u"Контрагент по консолидируемым расчетам|ИНН", 13),
              print_code(kod_ppp1, u"Контрагент по консолидируемым расчетам|код главы по БК", 7),
              print_code(okato1, u"Контрагент по консолидируемым расчетам|код по ОКТМО", 10)}}}};
}

}  // namespace

ConstRow f_125::account() const {
    const auto row = scheme().find([&](ConstRow line) { return line[col::chet].trimmed() == account_code(); });
    if (!row) throw Error("Счета " + account_code() + " нет в схеме справки по консолидируемым расчетам.");
    return *row;
}

QString f_125::own_chapter() const {
    const QString chapter = organisation().kod_ppp.trimmed();
    return option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && chapter.size() == 3 ? chapter : QString();
}

FormDescription f_125::describe() const {
    const ConstRow account = this->account();
    FormDescription form{
        .columns = settlement_columns(account),
        .uni_key = {col::str_num},
        .candkey = Columns{col::org_id, col::str_num} +
                   (option(voc_sort) ? Columns{col::k_name, inn125, col::kod, col::chet, kod_ppp, okato}
                                     : Columns{okato, col::k_name, inn125, col::kod, col::chet, kod_ppp}) +
                   Columns{vidb, korrch, inn1251, kod_ppp1, okato1},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true},
        .carry_over = {.keeps_amounts = account[voc_sum]},
        .traits = {.settlements = true, .settlement_options = true},
        .prints = {certificate_print()},
    };
    Columns required{col::chet};
    for (const Descriptor& descriptor : descriptors) {
        if (!account[descriptor.present] || (descriptor.field == col::k_name && has_optional_name(account))) continue;
        required.push_back(descriptor.field);
        if (descriptor.identifies) form.uni_key.push_back(descriptor.field);
    }
    form.uni_key.push_back(col::chet);
    for (ReportColumn& column : form.columns) {
        if (column.has_picker) column.code_picker = picker(column.field);
    }
    form.saving = insisting_on(required);
    // An import has shown the user what is incomplete, and takes what they have accepted.
    if (scope().caller == Caller::importing) form.saving.kont_save = {};

    // The consolidating body ticks them on its own certificate. They travel with it: the body above, to which that
    // certificate is a member's, leaves the ticked settlements out of its own consolidations.
    if (context().OrgType() != OrganisationType::budgets && consolidates(context(), organisation())) {
        for (const ColumnName& box : exclusion_boxes(folder(), month())) {
            form.columns.push_back(plain_column(box, QString("Искл.при конс." + box.name().mid(1)), 50).check_box());
        }
    }
    return form;
}

Table f_125::as_loaded(Table rows) const {
    find_sections(rows);
    return rows;
}

// On leaving a report with excluded settlements, the user is asked to save it.
void f_125::after_load() {
    const auto is_excluded = [](ConstRow row) {
        return is_settled(row) && (row[i110] || row[i121] || row[i168] || row[i169]);
    };
    if (in_window() && editable() && rows().any(is_excluded)) set_rows(rows());
}

void f_125::find_sections(Table& rows) const {
    const int sections = account()[col::rasdel];
    if (sections <= 9) {
        rows.update(is_detail, [&](Row row) { row[col::rasdel] = sections; });
        return;
    }
    if (rows.empty()) return;
    const Lookup incomes(folder().read(u"dohod", {.columns = {col::kod}}), code_proper);
    const Lookup expenses(folder().read(u"ras_cl", {.columns = expense_code_parts}),
                          [](ConstRow code) { return expense_code(code).mid(3); });
    for (Row row : rows) {
        if (is_total(row) || row[col::kod].isEmpty()) continue;
        if (incomes.contains({code_proper(row)})) row[col::rasdel] = 1;
        if (expenses.contains({code_proper(row)})) row[col::rasdel] = 2;
    }
}

// The choices sort settlements. A saved total line carries none of their marks; where the totals are made anew it is
// dropped anyway, and beside the reports as saved it is what each report said, on the lines that the consolidation
// shows.
bool f_125::is_consolidated(ConstRow saved, const ConsolidationOptions& options) const {
    const SettlementOptions& chosen = options.settlements;
    if (is_total(saved)) return !chosen.only_line_500 || saved[col::str_num] == grand_total_line;
    if (account()[has_element] && !chosen.elements.contains(saved[vidb].trimmed())) return false;
    return (!chosen.i110 || saved[i110]) && (!chosen.i121 || saved[i121]) && (!chosen.i168 || saved[i168]) &&
           (!chosen.i169 || saved[i169]);
}

// By organisations, two counterparties may share a correspondent account: their settlements stay on lines of their
// own, told apart by the counterparty's INN.
KeyOf f_125::cross_key(const Totals& totals) const {
    KeyOf line = creport::cross_key(totals);
    if (totals.mode != Totals::Mode::by_organisation || !contains(description().uni_key, korrch)) return line;
    return [line](ConstRow row) {
        Key key = line(row);
        key.push_back(row.value(inn1251));
        return key;
    };
}

// The number of the account as the chart has it: an expense code stands in it by its section, target article and kind
// of expense, any other by its first seventeen characters. An account of incomes and expenses has rows of each.
Printout f_125::print_proc(const Table& shown) const {
    const int sections = account()[col::rasdel];
    std::unordered_map<QString, int> section_of_code;
    const auto section_of = [](ConstRow row) { return row.get(col::rasdel).value_or(0); };
    for (ConstRow row : shown.filter(is_detail)) section_of_code.try_emplace(row[col::kod], section_of(row));
    const auto is_expense = [&](ConstRow row) {
        if (sections <= 9) return sections == 2;
        const auto found = section_of_code.find(row[col::kod]);
        return (is_detail(row) ? section_of(row) : found == section_of_code.end() ? 0 : found->second) == 2;
    };
    Table printed = shown;
    printed.add_column(text_field(kod1, 20));
    for (Row row : printed) {
        const QString code = row[col::kod];
        row[kod1] = !is_expense(row) ? code.left(17) : option(voc_prin) ? code : code.mid(3);
    }
    return {.tables = {with_account_numbers(printed, kod1)}, .texts = {{5, "125"}}};
}

}  // namespace zelmina::f125
