// 0503117, sources of financing.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "reports/budget/execution/source_report.h"
#include "reports/budget/f117/f117.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/import_choices.h"
#include "reports/engine/krista_codes.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr int change_of_balances = 700;

// Serves both to build a lookup and to search it, so that codes that differ only in the
// administrator find each other.
Key without_own_administrator(ConstRow row) {
    return {without_administrator(row[col::kod])};
}

// The section of sources. Rows are tied to the classifier without regard to the administrator, and
// itog_click derives printed codes, masks and remainders from that tie, in that order.
class f_117i : public SourceReport, public ExchangeHooks {
public:
    using SourceReport::SourceReport;

    Printout print_proc(const Table& shown) const override {
        // For years before 2014 voc_prn1 is not consulted, and the template is one with the
        // remainder.
        return printout_117(*this, "f_117_i", shown, /*always_with_remainder=*/context().year() < 2014);
    }
    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;
    void import_preview(ImportPreview& preview, const ImportOptions&) override;

private:
    FormDescription describe() const override;
    // The financial body's report is due for the expenses of 0503127 that have a code.
    void after_load() override {
        lay_out_lines(u"mdoh_117", [](ConstRow row) { return is_detail(row) && !voc_ras_key(row).isEmpty(); });
    }
    Calculation from_members() override { return sum_of_members_117(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return no_calculation_117(context()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions&) override;

    void put_under_printed_lines(Table& lines, const Table& ist_fin) const;
    Decimal remainder_of(ConstRow line) const;
    void place_imported(Table& rows) const;
};

const ReportClass<f_117i> registered("f_117i");

FormDescription f_117i::describe() const {
    return {
        .columns = source_columns(
            amount_columns_117(amount_column(col::plan, plan_caption_117), amount_column(col::fact, fact_caption_117))),
        .working_fields = execution_working_fields(),
        .uni_key = {col::kod},
        .vkl_maska = amounts_117,
        .members = members_117,
        .carry_over = {.keeps_amounts = false, .plan = {col::plan}},
        .traits = {.codes = CodeKind::sources},
        .prints = prints_117("f_117_i", "3. Источники финансирования дефицита бюджета",
                             {{col::k_name}, {col::schem_str}, {col::kod}}),
    };
}

Table f_117i::itog_click(Table rows, const Totals& totals) {
    const Table ist_fin = classifier();
    Table lines = entered_lines(rows, ist_fin);
    // Emptied because put_under_printed_lines fills a printed code only where there is none; an
    // old one would otherwise stay.
    lines.fill(col::schem_str, "");
    if (totals.entry()) add_settlement_control(lines);

    lines = rolled_up(with_known_codes(lines, ist_fin), ist_fin);
    put_under_printed_lines(lines, ist_fin);
    update_maska(lines, amounts_117);
    // Comes after the printed codes are in place, since remainder_of decides by them.
    for (Row line : lines) line[col::saldo] = remainder_of(line);

    // The saved incomes and expenses go in before the lines in hand, in the order of the sections,
    // so the result here also depends on what those two sections last saved.
    lines = itog_click123(scheme(), {saved_section(u"mdoh_117", totals), saved_section(u"mras_117", totals), lines},
                          col::maska)
                .sorted_by({col::org_id, col::str_num});
    lines = as_loaded(lines);
    update_maska(lines, amounts_117);
    complete_from_classifier(lines, ist_fin);
    set_administrator(lines, col::kod, administrator());
    if (is_of_one_budget(*this, totals)) mark_wrong_budget_levels(lines);
    return lines;
}

// A row that is no line of the scheme has the printed code, and the mask, of the line that it adds into.
void f_117i::put_under_printed_lines(Table& lines, const Table& ist_fin) const {
    const Lookup entries(ist_fin, without_own_administrator);
    for (Row line : lines) {
        const auto entry = entries.find(without_own_administrator(line));
        // Only gaps are filled: a printed code or mask that the line already has is kept. The code
        // goes first, as the mask is derived from it.
        if (entry && line[col::schem_str].isEmpty()) line[col::schem_str] = str_templ((*entry)[col::str428]);
        if (line[col::maska].isEmpty() && printed_code(line)) line[col::maska] = mask_of_line(printed_code(line));
    }
}

Decimal f_117i::remainder_of(ConstRow line) const {
    const Decimal plan = line[col::plan], fact = line[col::fact];
    if (option(voc_otkl)) return plan - fact;
    // Balances may be planned to grow, which is a negative amount.
    const bool is_exceeded = printed_code(line) == change_of_balances && abs(fact) > abs(plan);
    return plan == 0 || is_exceeded ? 0 : unexecuted(plan, fact, Remainder::never_negative);
}

KeysystemsSteps f_117i::keysystems_steps() {
    KeysystemsSteps steps = code_steps({});
    steps.push_back({"remainders of the lines that have them", {}, [this](Table rows, KeysystemsExport&) {
                         for (Row row : rows) {
                             // The third character of the mask belongs to the remainder, as saldo
                             // is third in amounts_117. A line whose mask has no 9 there is sent
                             // with a remainder of zero.
                             if (slice(mask_of_line(printed_code(row)), 3, 1) != u"9") row[col::saldo] = 0;
                         }
                         return rows;
                     }});
    return steps;
}

KristaMap f_117i::krista_map() const {
    using enum KristaColumn::Conversion;
    std::vector<KristaColumn> columns = krista_amounts_117();
    // The incoming line number is kept as the printed code, in text, and str_num starts from a
    // fixed zero until after_krista finds the line. Total rows are not taken.
    columns.insert(columns.end(), {
                                      {krista_administrator, col::kod, code_of_administrator},
                                      {col::str_num, col::schem_str, text},
                                      {.to = col::str_num, .conversion = fixed, .fixed = 0},
                                  });
    return {.columns = columns, .takes = std::not_fn(is_total)};
}

// The line of the code in the classifier.
Table f_117i::after_krista(Table converted, const Table&) const {
    const Lookup entries(classifier(), without_own_administrator);
    for (Row row : converted) {
        // A code that the classifier lacks keeps the zero that krista_map put in str_num.
        if (const auto entry = entries.find(without_own_administrator(row))) row.assign(*entry, {col::str_num});
    }
    return converted;
}

void f_117i::import_preview(ImportPreview& preview, const ImportOptions&) {
    offer_carry(preview, 4, month());
    for (Row row : preview.rows) {
        row[col::kod] = QString(row[col::kod]).remove(u' ');
        take_printed_code(row);
    }
}

Table f_117i::import_rows(Table rows, const ImportOptions&) {
    for (Row row : rows) {
        const QString code = QString(row[col::kod]).remove(u' ');
        // Spaces aside, a code must have exactly 20 characters: "000 01 05 00 00 00 0000 000"
        // passes, while a shorter or longer one becomes empty and leaves the row to its printed
        // code.
        row[col::kod] = code.size() == 20 ? code : QString();
    }
    place_imported(rows);
    // Follows place_imported, which can still give a row its code or take it away and which sets
    // calc_mark itself. A row that has no code by now counts as a total.
    rows.update(equals(col::kod, ""), [](Row row) { row[col::calc_mark] = true; });
    return wants_carry(rows, 4) ? with_carried(rows, {col::plan}) : rows;
}

// A source code says where its row belongs; any other row without a line is placed by its printed code.
void f_117i::place_imported(Table& rows) const {
    const Lookup by_code(classifier(), {col::kod});
    const Lookup by_printed_code(by_code.table(), {col::str428});
    const Lookup scheme_lines(scheme(), {str_voc});
    for (Row row : rows) {
        const int printed = printed_code(row);
        // A row with a printed code is skipped once it has a line. A row without one is skipped
        // only when it has no code either, so its line is looked up again even if it had one.
        if (printed != 0 ? row[col::str_num] != 0 : row[col::kod].isEmpty()) continue;

        auto entry = by_code.find(without_own_administrator(row));
        // A code that the classifier lacks passes for a source unless it ends in 00.
        const bool is_source = entry ? is_detail(*entry) : !row[col::kod].isEmpty() && !row[col::kod].endsWith(u"00");
        if (printed == 0 || is_source) {
            row[col::str_num] = entry ? (*entry)[col::str_num] : 0;
            if (entry && is_total(row)) row[col::schem_str] = str_templ((*entry)[col::str428]);
        } else {
            const auto line = scheme_lines.find({printed});
            // From here entry is the classifier's row of the printed code, and calc_mark below is
            // taken from that one.
            entry = by_printed_code.find({printed});
            row[col::str_num] = line ? (*line)[col::str_num] : 0;
            row[col::kod] = entry ? (*entry)[col::kod] : QString();
        }
        row[col::calc_mark] = entry && is_total(*entry);
    }
}

}  // namespace
}  // namespace zelmina
