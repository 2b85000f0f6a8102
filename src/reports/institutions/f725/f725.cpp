// 0503725: the shape that an account gives its form, its sections, a new report and the print.

#include "reports/institutions/f725/f725.h"

#include "app/row_terms.h"
#include "base/error.h"
#include "calc/account_codes.h"
#include "calc/scheme_options.h"
#include "reports/engine/account_number.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina::f725 {
namespace {

using namespace account_part;

const ReportClass<b_725> registered("b_725");

constexpr FlagColumn voc_sum{u"voc_sum"};  // a new report carries the amounts of the earlier month too

// A row with amounts must have its account, and the code and the correspondent account where the form shows them.
RowTest is_incomplete(ConstRow account) {
    // The flags are copied into the closure, so the test that goes into the form's description
    // needs nothing from the account row, which is only a local of `describe`. An account that
    // shows no budget code never has its rows refused for an empty one; an empty `chet` is refused
    // for every account.
    const bool needs_code = account[has_budget_code], needs_correspondent = account[has_correspondent];
    return [=](ConstRow row) {
        return is_detail(row) && (row[col::chet].isEmpty() || (needs_code && row[col::kod].isEmpty()) ||
                                  (needs_correspondent && row[korrch].isEmpty()));
    };
}

// The printed sheet has the same columns for every account, including those that the account's
// flags hide on the screen.
PrintTemplate certificate_print() {
    return {.templ_name = "f_725",
            .title = "СПРАВКА по консолидируемым расчетам учреждения",
            .okud = "0503725",
            .header = PrintTemplate::Header::institution,
            .sheets = {{"Номер (код) счета бюджетного учета <TEXT23>",
                        {print_name(col::k_name, u"Наименование показателя", 40),
                         print_code(kod_ppp, u"Код подразделения", 12), account_number_column(),
                         print_amount(debit, u"Сумма|по дебету"), print_amount(credit, u"Сумма|по кредиту"),
                         print_code(korrch, u"Номер (код) корреспондирующего счета", 19)}}}};
}

}  // namespace

ConstRow b_725::account() const {
    // Only detail lines count, because the scheme also holds the total lines that `total_lines`
    // walks through. The search runs anew at each call, so a method that needs several flags does
    // better to keep the row, as `describe` does.
    const auto row = scheme().find([&](ConstRow line) { return is_detail(line) && line[col::chet] == account_code(); });
    if (!row) throw Error("Счета " + account_code() + " нет в схеме справки по консолидируемым расчетам учреждения.");
    return *row;
}

bool b_725::covers_every_kosgu() const {
    return kosgu(account_code()) == u"000";
}

QString b_725::own_administrator() const {
    // Both flags must be set and the trimmed code must have exactly three characters: " 075 "
    // gives "075", while "75" gives an empty string. `shown_code` takes the empty string as "leave
    // the administrator alone".
    const QString code = organisation().kod_ppp.trimmed();
    return option(scheme_col::voc_adm) && option(scheme_col::voc_adm1) && code.size() == 3 ? code : QString();
}

FormDescription b_725::describe() const {
    const ConstRow account = this->account();
    // Columns that the account lacks are hidden, not left out, so the fields stay in the form for
    // `candkey` and the totals. The section shows only above 9, when the account has several. The
    // two conditions of the saving share one test for gaps and split its rows by `is_settled`, so
    // no row meets both.
    FormDescription form{
        .columns =
            {
                plain_column(f_chet, u"Код счета отчета", 60).read_only().shown(false),
                picked_key_column(col::k_name, u"1. Наименование ", 200).shown(account[has_name]),
                key_column(col::str_num, u"Код строки", 30),
                picked_key_column(kod_ppp, u"2. Код подразделения", 100).shown(account[has_subdivision]),
                key_column(col::kod, u"3. Код бюджетной классификации", 130).picker().shown(account[has_budget_code]),
                key_column(col::chet, u"Код счета", 60).picker(),
                key_column(korrch, u"6. Корреспондирующий счет", 60).picker().shown(account[has_correspondent]),
                amount_column(debit, u"4. По дебету").shown(account[has_debit]),
                amount_column(credit, u"5. По кредиту").shown(account[has_credit]),
                plain_column(col::rasdel, u"Раздел БК", 30).read_only().not_exchanged().shown(account[col::rasdel] > 9),
            },
        .uni_key = {col::str_num},
        .candkey = {col::org_id, col::str_num, col::kod, kod_ppp, korrch, col::k_name, col::chet},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either, .report_month_only = true},
        .saving = {
            .del_save_kont = [test = is_incomplete(account)](ConstRow row) { return !is_settled(row) && test(row); },
            .kont_save = [test = is_incomplete(account)](ConstRow row) { return is_settled(row) && test(row); },
            .refusal = {"Ошибка заполнения граф отчета", "Прерывание"},
            .soer = "(ош.Граф)"},
        .carry_over = {.keeps_amounts = account[voc_sum]},
        .traits = {.settlements = true},
        .prints = {certificate_print()},
    };
    // The unique key takes in only what the account's form shows. An account with a name and a
    // budget code, but no subdivision or correspondent, gets `str_num`, `k_name`, `kod` and then
    // `chet`.
    for (const auto& [shown, field] : {std::pair{has_name, col::k_name},
                                       {has_subdivision, kod_ppp},
                                       {has_budget_code, col::kod},
                                       {has_correspondent, korrch}}) {
        if (account[shown]) form.uni_key.push_back(field);
    }
    form.uni_key.push_back(col::chet);
    for (ReportColumn& column : form.columns) {
        if (column.has_picker) column.code_picker = picker(column.field);
    }
    return form;
}

Table b_725::as_loaded(Table rows) const {
    find_sections(rows, false);
    return rows;
}

// An account of one section gives it to its rows. One of several tells them by the КОСГУ of the code, as the
// classifier of КОСГУ names the sections of each; a code of incomes has a group after its administrator, a code of
// sources has none.
void b_725::find_sections(Table& rows, bool with_totals) const {
    // A number up to 9 is one section for the whole account; a larger one is read digit by digit,
    // so 12 means sections 1 and 2.
    const int sections = account()[col::rasdel];
    if (sections <= 9) {
        for (Row row : rows) {
            // With totals, every detail row is overwritten and every total row gets 0. Without
            // them, as after loading, a section that a detail row already has is kept and total
            // rows aren't touched.
            if (with_totals) {
                row[col::rasdel] = is_total(row) ? 0 : sections;
            } else if (is_detail(row) && row[col::rasdel] == 0) {
                row[col::rasdel] = sections;
            }
        }
        return;
    }
    // Sections of a mixed account are always worked out afresh. The 0 also marks a row as not yet
    // placed, which the loop below relies on; total rows stay at 0 unless they are asked for.
    rows.fill(col::rasdel, 0);
    if (rows.empty()) return;
    const Table kosgu_codes = folder().read(u"tspgs");
    for (const int section : section_digits(sections)) {
        QStringList codes;
        for (ConstRow code : kosgu_codes) {
            if (serves_section(code[col::rasdel], section)) codes << slice(code[TextColumn(u"st")], 1, 3);
        }
        for (Row row : rows) {
            // The first section that fits keeps the row, so the order of the digits decides
            // between sections that share a КОСГУ.
            if (row[col::rasdel] != 0 || (!with_totals && is_total(row))) continue;
            const QString code = row[col::kod];
            const QString group_digit = slice(code, 4, 1);  // none in a code of fewer characters
            // A null character is neither above '0' nor equal to it, so a code without a fourth
            // character fits neither section 1 nor section 3.
            const QChar group = group_digit.isEmpty() ? QChar() : group_digit.front();
            // Characters 18 to 20 must be a КОСГУ of the section. Where sections 1 and 3 both list
            // it, the fourth character decides: '1' leads to incomes, '0' to sources. Section 2
            // ignores that character.
            const bool fits =
                codes.contains(slice(code, 18, 3)) && (section != 1 || group > u'0') && (section != 3 || group == u'0');
            // A row without a code goes to the first section of the account.
            if (code.isEmpty() || fits) row[col::rasdel] = section;
        }
    }
}

void b_725::new_templ() {
    // January has no earlier month in the year to carry over from, so nothing is offered then.
    if (const std::optional<int> earlier = month() > 1 ? earlier_month() : std::nullopt) {
        const QString offer = description().carry_over.keeps_amounts ? "Выполнить перенос данных из отчета на "
                                                                     : "Выполнить перенос схемы  из отчета на ";
        if (dialogs().confirm({offer + date_text(context().report_date(*earlier)) + "г.?"})) {
            set_rows(carried_from(*earlier));
        }
    }
    // Still empty when there was no earlier month, the offer was declined or nothing came over.
    // The form then starts with one line for its account, and the totals aren't run.
    if (rows().empty()) {
        Table first = rows().structure();
        first.append({{col::str_num, account()[col::str_num]},
                      {col::org_id, org_id()},
                      {col::month_n, month()},
                      {f_chet, account_code()},
                      {col::chet, account_code()},
                      {col::rasdel, account()[col::rasdel]}});
        set_rows(first);
        return;
    }
    run_totals();
}

void b_725::newstr(std::optional<std::size_t> current, const Columns& copied) {
    Table all = rows();
    // The position is taken before the append, so it is the index of the new last row: with 5 rows
    // it is 5, counted from zero.
    const std::size_t at = all.size();
    const Row added = all.append();
    if (current) {
        // Besides the fields the caller asks for, the copy always takes those that tie the row to
        // its form and section. Amounts come along only if `copied` names them.
        added.assign(all[*current], copied + Columns{col::str_num, col::chet, f_chet, col::org_id, col::rasdel});
    } else {
        added[col::str_num] = account()[col::str_num];
        added[f_chet] = account_code();
        added[col::chet] = account_code();
        added[col::org_id] = org_id();
    }
    // The rows must be set before the focus moves, because the new row exists only in the local
    // table until then.
    set_rows(all);
    focus(at);
}

Printout b_725::print_proc(const Table& shown) const {
    return {.tables = {with_account_numbers(shown)}};
}

}  // namespace zelmina::f725
