// 0503772, sections 1 and 2: the borrowings that the institution has provided and those it has received, a line for
// each account and source code, with the balance at the start of the year and at the end of the period. Both sections
// keep their lines in one table, told apart by `rasdeln`. Calculated from the turnover file, summed by the
// consolidating organisation, carried over from last December, or entered by hand through the pickers.

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/budget/f172/debt_section.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina::f772 {
namespace {

using debt::has_balance;
using debt::lacks_full_code;
using debt::rasdeln;

constexpr AmountColumn year_start = debt::section_start, period_end = debt::section_end;

constexpr int most_kept = 14;
constexpr ErrorDigit short_code{1};

const QString no_code(20, u'0');

// A section: 1 the borrowings provided, claims whose debit balances count plus; 2 those received, owed, whose credit
// balances do.
template <int section>
class Borrowings : public debt::SectionForm {
public:
    using SectionForm::SectionForm;

private:
    static constexpr int sign = section == 1 ? 1 : -1;
    // The data marker of the section's lines.
    static constexpr int data_line = section == 1 ? 2 : 3;

    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    debt::SectionLine line() const { return debt::section_line(scheme(), section); }
    bool keeps_codes() const { return option(scheme_col::voc_bk); }
    bool keeps_administrators() const { return option(scheme_col::voc_adm); }
    // A code as the scheme keeps it: twenty "0" without codes, "000" in place of the administrator without those.
    QString shaped(const QString& code) const;
    Table own_lines(Table rows) const;
    CodePicker code_picker() const;
};

const ReportClass<Borrowings<1>> provided("b_7721");
const ReportClass<Borrowings<2>> received("b_7722");

template <int section>
FormDescription Borrowings<section>::describe() const {
    return {
        .columns = debt::section_columns(debt::account_picker(*this, u"pbchet1", line().accounts,
                                                              [this](Row row) {
                                                                  if (!keeps_codes()) row[col::kod] = no_code;
                                                              }),
                                         code_picker()),
        .uni_key = debt::section_key(),
        .candkey = debt::section_key(),
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .same_kind = true},
                    .rows =
                        [](ConstRow row) {
                            return row[rasdeln] == section && has_balance(row) && !row[col::kod].trimmed().isEmpty();
                        }},
        .saving = {.del_save_kont = [](ConstRow row) { return !has_balance(row) && row[col::kod].trimmed().isEmpty(); },
                   .kont_save = lacks_full_code,
                   .refusal = {"Не заполнен номер счета", "Прерывание"},
                   .soer = "(ош.Граф)",
                   // The save totals first: a refused one leaves the report with its total line, in its order.
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = section == 1 ? "f_7721" : "f_7722",
                    .title = "СВЕДЕНИЯ О СУММАХ ЗАИМСТВОВАНИЙ",
                    .okud = "0503772",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = section == 1 ? "Раздел 1. Сведения о суммах предоставленных заимствований"
                                                        : "Раздел 2. Сведения о суммах полученных заимствований",
                                .columns = debt::section_print_columns()}}}},
    };
}

template <int section>
QString Borrowings<section>::shaped(const QString& code) const {
    if (!keeps_codes()) return no_code;
    if (code.isEmpty() || keeps_administrators()) return code;
    return "000" + code.mid(3);
}

// Every line of the section's, under the report's organisation and month.
template <int section>
Table Borrowings<section>::own_lines(Table rows) const {
    for (Row row : rows) {
        row[rasdeln] = section;
        if (int(row[col::rasdel]) == 0) row[col::rasdel] = data_line;
    }
    return own_form(rows);
}

template <int section>
Table Borrowings<section>::itog_click(Table rows, const Totals&) {
    Table lines = totalled(rows, section);
    // The consolidated report keeps what its members sent.
    const bool is_excused =
        consolidates(context(), organisation()) &&
        (context().OrgType() != OrganisationType::financial_body || context().settings.qmembase.vidbud_bas == 1);
    if (keeps_codes() && !is_excused) mark_rows(lines, short_code, lacks_full_code);
    return lines;
}

template <int section>
Calculation Borrowings<section>::from_members() {
    Table rows = members_rows().filter(equals(rasdeln, section));
    for (Row row : rows) row[col::kod] = shaped(row[col::kod]);
    return Calculation::of(own_lines(rows.sum_by({col::rasdel, col::chet, col::kod}, debt::balances())));
}

// A posting with both accounts is a turnover of the period; one with a single account the balance it brought.
template <int section>
Calculation Borrowings<section>::from_postings() {
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};
    const Postings postings = Postings::read(file, month()).filter({col::inn, post::prik}, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == inn.trimmed() && usl33(posting);
    });
    Table lines = lines_of_postings(postings, section, data_line, line(), sign,
                                    [this](const QString& administrator, const QString& source) {
                                        // A side without an administrator keeps its place blank, so that the source
                                        // code stays whole.
                                        return shaped(administrator.leftJustified(3, u' ', true) + source);
                                    });
    // One turnover file serves every kind of support of the institution: the report keeps the accounts of its own.
    const SupportKinds kinds(folder());
    const SupportKind* kind = kinds.find(organisation().plat_mark);
    const QString admitted = kind ? kind->vbdi : vbd();
    if (!admitted.isEmpty())
        lines.erase_if([&](ConstRow row) { return !admitted.contains(row[col::chet].trimmed().left(1)); });
    Calculation calculation = Calculation::of(own_form(std::move(lines)));
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

// A new report opens with last December's closing balances, when the user wants them. Last year's table may keep the
// account apart or, in the older layout, at the end of the code, which began with its administrator; both are read.
template <int section>
void Borrowings<section>::new_templ() {
    std::optional<Table> carried = last_year_balances(
        *this, {.closing = {period_end}, .opening = {year_start}, .older = OlderCode::administrator_first});
    if (carried) {
        for (Row row : *carried) row[col::kod] = shaped(row[col::kod].trimmed());
    }
    open_with(std::move(carried), section, data_line);
}

template <int section>
void Borrowings<section>::newstr(std::optional<std::size_t> current, const Columns& copied) {
    add_line(current, copied, section, data_line);
}

template <int section>
Table Borrowings<section>::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        row[rasdeln] = section;
        row[col::rasdel] = data_line;
    }
    return rows;
}

// Source codes of the operations that the section admits, kept as far as the scheme says; the picked code keeps its
// own administrator. Without codes there is nothing to pick.
template <int section>
CodePicker Borrowings<section>::code_picker() const {
    CodePicker picker = debt::source_picker(
        *this, [this](ConstRow) { return line().code_groups; },
        [kept = std::min(line().kol_zn, most_kept)](const QString& chosen) { return debt::picked_code(chosen, kept); });
    if (!keeps_codes()) picker.offer = [](std::optional<ConstRow>, bool) -> std::optional<PickOffer> { return {}; };
    return picker;
}

}  // namespace
}  // namespace zelmina::f772
