// 0503772, section 3: the analytic detail behind the borrowings provided (data marker 2) and received (3), a line for
// each account, source code, kind of debt instrument, document, repayment date and counterparty, with a grand total.
// Summed by the consolidating organisation, calculated from the turnover file, or else laid out from the saved
// sections 1 and 2 for the user to break down. The totals compare each account and code, and the grand total, with
// those sections; a save is refused while they differ or a line lacks its descriptions.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/scheme_options.h"
#include "reports/budget/f172/debt_analytics.h"
#include "reports/engine/last_year_balances.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"

namespace zelmina::f772 {
namespace {

using namespace debt;

constexpr ErrorDigit short_code{1};
constexpr int most_kept = 14;
const QString no_code(20, u'0');

// Last year's section 3 in the older layout, in the table of sections 1 and 2: the account at the end of the code,
// and the columns in another order.
namespace older {
constexpr AmountColumn period_end{u"c3"};
constexpr TextColumn instrument{u"c4"}, document{u"c5"}, party_name{u"c8"}, party_code{u"c80"};
constexpr DateColumn document_date{u"c6"}, repayment{u"c7"};
}  // namespace older

bool lacks_description(ConstRow row) {
    return is_blank(row[col::chet]) || is_blank(row[col::kod]) || lacks_texts(row);
}

class b_7723 : public Analytics {
public:
    using Analytics::Analytics;

    Printout print_proc(const Table& shown) const override { return {.tables = {shown.filter(is_detail)}}; }

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    CodePicker code_picker() const override;

    QString made_code(const QString& administrator, const QString& source, int kept) const override;
    QString imported_code(const QString& administrator, const QString& source, int kept) const override;
    QString laid_out_code(const QString& code, int marker) const override;
    int members_kept() const override { return of_marker(credits); }
    QStringView chart() const override { return u"pbchet1"; }

    bool keeps_codes() const { return option(scheme_col::voc_bk); }
    // The characters of a source code that the scheme keeps on the lines of a data marker.
    int of_marker(int marker) const { return section_line(scheme(), analytic_section, marker).kol_zn; }
    std::optional<Table> older_year_end() const;
};

const ReportClass<b_7723> registered("b_7723");

FormDescription b_7723::describe() const {
    FormDescription form = analytic_description(u"8.Код контрагента по ОКПО");
    // Without codes a line typed in takes the twenty "0" of the sections' lines with its account, and so agrees with
    // them.
    for (ReportColumn& column : form.columns) {
        if (column.field != col::chet) continue;
        column.code_picker = account_picker(*this, chart(), section_line(scheme(), 2).accounts, [this](Row row) {
            if (!keeps_codes()) row[col::kod] = no_code;
        });
    }
    form.dop_usl_vib = equals(rasdeln, analytic_section);
    form.saving = {
        .del_save_kont = [](ConstRow row) { return !has_amounts(row, analytic_balances()) && lacks_description(row); },
        .kont_save = [](ConstRow row) { return has_analytic_balance(row) && (lacks_texts(row) || row[col::id] != 0); },
        .refusal = {QString(keeps_codes() ? "Код БК должен содержать 20 знаков или" : "") +
                        "\nне заполнены графы 2, 3, 4, 7 или\nне совпадает сумма с разделами 1, 2",
                    "Запись не может быть осуществлена"},
        .soer = "(ош.Граф)",
        .checks_totals = true,
        .saves_in_batch = true};
    form.prints = {{.templ_name = "f_7723",
                    .title = "СВЕДЕНИЯ О СУММАХ ЗАИМСТВОВАНИЙ",
                    .okud = "0503772",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.heading = "Раздел 3. Аналитическая информация",
                                .columns = analytic_print_columns(u"Контрагент|код по ОКПО")}}}};
    return form;
}

// Twenty "0" where the scheme keeps no codes; "000" in place of the administrator where it keeps none.
QString b_7723::made_code(const QString& administrator, const QString& source, int kept) const {
    if (!keeps_codes()) return no_code;
    return imported_code(administrator, source, kept);
}

// An imported line keeps its code whether or not the calculated ones do; only the administrator follows the scheme.
QString b_7723::imported_code(const QString& administrator, const QString& source, int kept) const {
    return (option(scheme_col::voc_adm) ? administrator : u"000"_s) +
           source.left(std::max(kept, 0)).leftJustified(17, u'0');
}

QString b_7723::laid_out_code(const QString& code, int marker) const {
    const QString trimmed = code.trimmed();
    return made_code(trimmed.left(3), trimmed.mid(3), of_marker(marker));
}

// The postings of the institution's instruction on the accounts of borrowings. Where there is no turnover file, or
// it holds none of them, the lines of the saved sections 1 and 2 are laid out instead. The budget's own organisation
// sums its members' detail on any station, not only where it consolidates by the type of the station.
Calculation b_7723::from_postings() {
    if (consolidates(context(), organisation(), Consolidator::budget_code)) return from_members();
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    // One turnover file serves every kind of support of the institution: the report keeps the accounts of its own.
    const SupportKinds kinds(folder());
    const SupportKind* kind = kinds.find(organisation().plat_mark);
    const QString admitted = kind ? kind->vbdi : vbd();
    const auto own_kind = [&](Table lines) {
        if (!admitted.isEmpty())
            lines.erase_if([&](ConstRow row) { return !admitted.contains(row[col::chet].trimmed().left(1)); });
        return lines;
    };
    Table lines;
    if (file_exists(file)) {
        const Postings postings =
            Postings::read(file, month(), analytic_posting_columns() + Columns{col::inn, post::prik})
                .filter({col::inn, post::prik}, [&](ConstRow posting) {
                    return posting[col::inn].trimmed() == inn.trimmed() && usl33(posting);
                });
        lines = own_kind(from_turnover(postings));
    }
    // A month without borrowings in either leaves the detail empty, not as an earlier calculation made it.
    if (lines.empty()) lines = own_kind(from_sections(u"g_772"));
    Calculation calculation = Calculation::of(own_form(with_completion(lines)));
    if (file_exists(file)) calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

Table b_7723::itog_click(Table rows, const Totals& totals) {
    Table lines = rows.filter(is_detail);
    for (Row line : lines) {
        if (int(line[col::org_id]) == 0) line[col::org_id] = org_id();
        // A line that came without its section is this one's, so that the totals and the lines agree.
        if (int(line[rasdeln]) == 0) line[rasdeln] = analytic_section;
    }
    const Columns key = Columns{col::org_id} + analytic_key();
    lines = lines.sum_by(key, analytic_balances());
    append_totals(lines, analytic_section, grand_total, analytic_balances());
    lines.fill(col::str_num, 1);
    lines = lines.sorted_by(key);
    lines.fill(col::id, 0);

    // The grand total stands against the totals of both sections.
    if (totals.entry()) reconcile(lines, u"g_772", true);
    if (keeps_codes()) {
        mark_rows(lines, short_code,
                  [](ConstRow line) { return has_analytic_balance(line) && line[col::kod].trimmed().size() < 20; });
    }
    return lines;
}

// Last year's section 3 kept in the table of sections 1 and 2: its December lines with a closing balance, as this
// year's lines with that balance at the start of the year.
std::optional<Table> b_7723::older_year_end() const {
    std::optional<Table> then = last_year_rows(context(), u"g_772", organisation());
    if (!then || !then->has(older::party_code)) return std::nullopt;
    const QString administrator = option(scheme_col::voc_adm) ? QString() : u"000"_s;
    Table lines = rows().structure();
    for (ConstRow row : *then) {
        if (is_total(row) || row[rasdeln] != analytic_section || row[older::period_end] == 0) continue;
        const QString code = row[col::kod].trimmed();
        lines.append({{col::org_id, org_id()},
                      {col::month_n, month()},
                      {col::str_num, row[col::str_num]},
                      {rasdeln, analytic_section},
                      {col::rasdel, row[col::rasdel]},
                      {col::chet, code.right(9)},
                      {col::kod, (administrator.isEmpty() ? code.left(3) : administrator) + code.mid(3, 14) + "000"},
                      {instrument, row[older::instrument]},
                      {document, row[older::document]},
                      {document_date, row[older::document_date]},
                      {year_start, row[older::period_end]},
                      {repayment, row[older::repayment]},
                      {party_code, row[older::party_code]},
                      {party_name, row[older::party_name]}});
    }
    return lines;
}

// Last December's closing balances, when the user wants them; otherwise the calculation. Last year kept the detail
// in a table of its own, as this year does, or, in the older layout, among the lines of sections 1 and 2.
void b_7723::new_templ() {
    std::optional<Table> carried = last_year_balances(*this, {.closing = {period_end}, .opening = {year_start}});
    if (!carried || !carried->any(equals(rasdeln, analytic_section))) carried = older_year_end();
    open_with(std::move(carried));
}

// Source codes of the groups that section 2's first line admits, kept as far as it says; none without codes.
CodePicker b_7723::code_picker() const {
    const SectionLine received = section_line(scheme(), 2);
    CodePicker picker = source_picker(
        *this, [received](ConstRow) { return received.code_groups; },
        [kept = std::min(received.kol_zn, most_kept)](const QString& chosen) { return picked_code(chosen, kept); });
    if (!keeps_codes()) picker.offer = [](std::optional<ConstRow>, bool) -> std::optional<PickOffer> { return {}; };
    return picker;
}

}  // namespace
}  // namespace zelmina::f772
