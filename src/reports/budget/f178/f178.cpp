// 0503178, the cash balances of a recipient on its bank and personal accounts at the start and at the end of the
// year, by the lines of its scheme and, within a line, by bank account. Calculated from the postings; the
// consolidating organisation adds up the others' forms of its kind of support; a new form opens with last
// December's closing balances.

#include "app/organisation_types.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn bank_account{u"bchet"};  // the number or name of the bank (personal) account
constexpr TextColumn vidd{u"vidd"};           // the kinds of support for which a line exists, a digit each
constexpr AmountColumn start_on_account = c[3], start_in_transit = c[4], end_on_account = c[5], end_in_transit = c[6];
const Columns balances{start_on_account, start_in_transit, end_on_account, end_in_transit};
const Columns line_key{col::org_id, col::rasdel, col::str_num, col::chet, bank_account};

// Money in transit on a deposit account is unusual at the end of the year.
constexpr QStringView deposits = u"20126";

ReportColumn balance_column(const AmountColumn& field, QStringView caption) {
    return amount_column(field, caption)
        .red_if([field](ConstRow row) { return row[field] < 0; })
        .yellow_if([field](ConstRow row) { return row[field] > 0 && row[col::chet].contains(deposits); });
}

// The line's account with the digit of the kind of support in front.
QString with_kind(const QString& account, const QString& digit) {
    return account.trimmed().isEmpty() || digit.isEmpty() ? account : overlay(account, 1, digit);
}

class f_178 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;

private:
    FormDescription describe() const override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    bool is_of_kind(ConstRow line) const { return vbd().isEmpty() || line[vidd].contains(vbd()); }
    Table placed_on_scheme(Table rows) const;
};

const ReportClass<f_178> registered("f_178");

FormDescription f_178::describe() const {
    return {
        .columns =
            {
                key_column(bank_account, u"1.Номер банковского (лицевого) счета", 200).editable(),
                key_column(col::chet, u"2.Код счета бюджетного учета", 80),
                balance_column(start_on_account, u"3.Остаток средств на счете на начало года"),
                balance_column(start_in_transit, u"4.Средства в пути на начало года"),
                balance_column(end_on_account, u"5.Остаток средств на счете  на конец года"),
                balance_column(end_in_transit, u"6.Средства в пути на конец года"),
                key_column(col::rasdel, u"Раздел", 80).role(ReportColumn::Role::none).shown(false),
            },
        .uni_key = {col::rasdel, col::str_num, col::chet, bank_account},
        .candkey = {col::rasdel, col::str_num, col::chet, bank_account},
        .vkl_maska = balances,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.same_kind = true},
                    .sum_by = {col::rasdel, col::str_num, bank_account, col::chet},
                    .summed = balances},
        .prints = {{.templ_name = "f_178",
                    .title = "СВЕДЕНИЯ ОБ ОСТАТКАХ ДЕНЕЖНЫХ СРЕДСТВ НА СЧЕТАХ ПОЛУЧАТЕЛЯ БЮДЖЕТНЫХ СРЕДСТВ",
                    .sheets = {{.columns = {print_name(bank_account, u"Номер банковского (лицевого) счета"),
                                            print_code(col::chet, u"Код счета бюджетного учета"),
                                            print_amount(start_on_account, u"На начало года|остаток средств на счете"),
                                            print_amount(start_in_transit, u"На начало года|средства в пути"),
                                            print_amount(end_on_account, u"На конец года|остаток средств на счете"),
                                            print_amount(end_in_transit, u"На конец года|средства в пути")}}}}},
    };
}

// A line of the scheme has a row for each bank account, with the line's account whatever the rows had.
Table f_178::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.structure();
    lines.add_columns(scheme().select({col::maska, col::itog[0], col::itog[1], col::itog[2]}).fields());
    for (ConstRow line : scheme()) {
        const bool of_its_own = !line[bank_account].trimmed().isEmpty();
        if (!of_its_own && !is_of_kind(line)) continue;
        Table accounts =
            of_its_own
                ? Table()
                : rows.filter(equals(col::str_num, line[col::str_num])).sum_by({col::org_id, bank_account}, balances);
        if (accounts.empty()) {
            const Row row = lines.append({{col::org_id, org_id()}});
            row.assign(line, {col::rasdel, col::str_num, col::chet, col::calc_mark, col::maska, bank_account});
            row.assign(line, Columns(std::begin(col::itog), std::begin(col::itog) + 3));
            continue;
        }
        for (ConstRow account : std::as_const(accounts)) {
            const Row row = lines.append(account);
            row.assign(line, {col::rasdel, col::str_num, col::chet, col::calc_mark, col::maska});
            row.assign(line, Columns(std::begin(col::itog), std::begin(col::itog) + 3));
        }
    }
    update_maska(lines, balances);
    total_by_links(lines, {.passes = 3, .amounts = balances, .takes = [](ConstRow) { return Takes::sum; }});
    lines = lines.sorted_by(line_key);
    if (totals.entry()) {
        lines.fill(col::org_id, org_id());
        lines.fill(col::month_n, month());
    }
    return lines;
}

void f_178::new_templ() {
    const auto carried = last_year_balances(
        *this, {.closing = {end_on_account, end_in_transit}, .opening = {start_on_account, start_in_transit}});
    if (carried && dialogs().confirm({"Выполнить перенос остатков на начало года из отчета за предыдущий год?"})) {
        set_rows(own_form(*carried));
        return run_totals();
    }
    Table lines = rows().structure();
    for (ConstRow line : scheme()) {
        if (!is_total(line) && (vbd().isEmpty() || !is_of_kind(line))) continue;
        lines.append(line).set(col::org_id, org_id());
    }
    lines.fill(col::month_n, month());
    set_rows(own_form(lines));
    focus(0);
}

// Another account of the same line.
void f_178::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (!current || is_total(rows()[*current])) return;
    creport::newstr(current, copied + Columns{col::chet, col::org_id, col::month_n});
    Table lines = rows();
    for (const ColumnName& cleared : Columns{bank_account} + balances) {
        lines[*current + 1].set(cleared, lines.field(cleared).empty_value());
    }
    set_rows(lines);
}

Printout f_178::print_proc(const Table& shown) const {
    Table rows = shown;
    for (Row row : rows) row[col::chet] = with_kind(row[col::chet], vbd());
    return {.tables = {rows}};
}

// Keysystems wants the digit of budget activity or of funds in temporary disposal in front of the account.
KeysystemsSteps f_178::keysystems_steps() {
    return {{"the kind of support in the account", {}, [this](Table rows, KeysystemsExport&) {
                 const SupportKinds kinds(folder());
                 for (Row row : rows) {
                     const QString digit = kinds.vbd(row[col::plat_mark].trimmed());
                     if (digit == digit_of(Funding::budget) || digit == digit_of(Funding::temporary_disposal)) {
                         row[col::chet] = with_kind(row[col::chet], digit);
                     }
                 }
                 return rows;
             }}};
}

KristaMap f_178::krista_map() const {
    KristaMap map{.columns = {{bank_account, bank_account, KristaColumn::Conversion::text},
                              {col::chet, col::chet, KristaColumn::Conversion::text}}};
    for (const ColumnName& amount : balances) map.columns.push_back({amount, amount});
    return map;
}

Table f_178::after_krista(Table converted, const Table&) const {
    const Lookup lines(scheme(), trimmed(col::chet));
    converted.add_columns({integer_field(col::str_num), integer_field(col::rasdel)});
    for (Row row : converted) {
        if (const auto line = lines.find({row[col::chet].trimmed()})) row.assign(*line, {col::str_num, col::rasdel});
    }
    return converted;
}

// Another program's accounts have the kind of support in front, which the scheme does not; rows of accounts that
// the scheme lacks are left out.
Table f_178::placed_on_scheme(Table rows) const {
    const Lookup lines(scheme().filter([](ConstRow line) { return !is_blank(line[col::chet]); }), trimmed(col::chet));
    Table placed = rows.structure();
    for (Row row : rows) {
        row[col::chet] = with_kind(row[col::chet], "0");
        const auto line = lines.find({row[col::chet].trimmed()});
        if (!line) continue;
        const Row taken = placed.append(row);
        taken.assign(*line, {col::str_num, col::rasdel});
        taken[col::org_id] = org_id();
    }
    return placed.sorted_by({col::str_num});
}

Table f_178::import_rows(Table rows, const ImportOptions& options) {
    const bool foreign = options.source != ImportSource::package && options.source != ImportSource::tax_service;
    return foreign ? placed_on_scheme(std::move(rows)) : rows;
}

}  // namespace
}  // namespace zelmina
