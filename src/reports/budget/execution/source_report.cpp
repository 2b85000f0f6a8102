/*
 * Builds the lines of the sources of financing from entered rows, the classifier of sources and
 * the lines of the scheme. Amounts are rolled up twice, first along the classifier and then along
 * the scheme, and scheme lines that are still absent are added so that the form shows them all.
 * The line number `str_num` ties the rows to both lists, while the printed code is looked up
 * separately. Other parts restore printed codes after loading, add control rows from cash
 * settlements, and decide whether a report is to be laid out or totalled anew.
 */
#include "reports/budget/execution/source_report.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/roll_up.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

// Compared with the scheme's printed code, not with the line number.
constexpr int first_balance_line = 800;

bool has_code(ConstRow row) {
    return !row[col::kod].isEmpty();
}

}  // namespace

ReportColumns SourceReport::source_columns(const ReportColumns& amounts) {
    ReportColumns columns{
        key_column(col::k_name, u"1.Наименование показателя", 254),
        key_column(col::schem_str, u"2.Код строки", 30),
        key_column(col::kod, u"3.Код ИФДБ по БК", 150).mask(ist_mask).picker().red_if(wrong_budget_level),
    };
    columns.insert(columns.end(), amounts.begin(), amounts.end());
    return columns;
}

Table SourceReport::entered_lines(const Table& rows, const Table& classifier) const {
    // A row marked as a total still counts as entered if the scheme takes its line as a detail and
    // the classifier has no total there.
    const Lookup entered_in_scheme(section_lines().filter(is_detail), {col::str_num});
    const Lookup total_codes(classifier.filter(is_total), {col::str_num});
    Table lines = rows.filter([&](ConstRow row) {
        const Key line{row[col::str_num]};
        return is_detail(row) || (entered_in_scheme.contains(line) && !total_codes.contains(line));
    });
    // Turns the kept totals into details, so that the next calculation sums them like other
    // entered rows.
    lines.fill(col::calc_mark, false);
    if (lines.has(col::maska)) lines.fill(col::maska, "");
    return lines;
}

Table SourceReport::with_known_codes(const Table& entered, const Table& classifier) {
    // Only rows with a code can be placed by the classifier; the others go around it unchanged and
    // follow at the end.
    Table lines = on_classifier(entered.filter(has_code), classifier);
    lines.append(entered.filter(std::not_fn(has_code)));
    return lines;
}

Table SourceReport::scheme_captions() const {
    Table captions = section_lines().without({col::id}).sorted_by({col::str_num});
    captions.add_column(text_field(col::schem_str, 10));
    for (Row line : captions) {
        line[col::schem_str] = str_templ(line[str_voc]);
        if (line.has(col::maska)) line[col::maska] = line[mask_column()];
    }
    return captions;
}

void SourceReport::add_missing_lines(Table& lines, const Table& captions) const {
    const Lookup present(lines, {col::org_id, col::str_num});
    for (ConstRow caption : captions) {
        // Presence is judged for the current organisation alone: the same line in another
        // organisation's rows does not prevent the addition.
        if (present.contains({org_id(), caption[col::str_num]})) continue;
        lines.append({{col::org_id, org_id()}, {col::month_n, month()}})
            .assign(caption, {col::str_num, col::k_name, col::schem_str, col::calc_mark, col::maska});
    }
}

// The order matters: codes are summed up the classifier first, sub-kinds are folded next, and the
// scheme's totals are formed from the result.
Table SourceReport::rolled_up(Table lines, const Table& classifier) const {
    lines = roll_up(lines, Lookup(classifier, {col::str_num}));
    if (!option(voc_kodp)) SubKindFold(classifier).apply(lines);

    const Table captions = scheme_captions();
    const Lookup scheme_lines(captions, {col::str_num});
    // The balance lines must exist before the links are taken and the scheme is rolled up, even
    // when nobody has entered them.
    add_missing_lines(
        lines, captions.filter([](ConstRow line) { return is_detail(line) && line[str_voc] >= first_balance_line; }));
    take_links(lines, scheme_lines);
    for (Row row : lines) {
        if (const auto line = scheme_lines.find({row[col::str_num]})) row.assign(*line, {col::schem_str, col::maska});
    }
    lines = roll_up(lines, scheme_lines,
                    {.from_line = {col::kod, col::k_name, col::schem_str, col::maska}, .replaces = true});
    // Adds what neither entry nor the totals have produced, so each scheme line has a row for the
    // current organisation.
    add_missing_lines(lines, captions);
    // Rows of one line are merged even if their codes differ.
    return lines.sum_by({col::org_id, col::str_num});
}

void SourceReport::mark_wrong_budget_levels(Table& lines) {
    const QString level = own_budget_level();
    // Only the budget's own level is admitted here, while incomes admit two more. Totals and rows
    // without a code are not marked.
    mark_rows(lines, wrong_budget_level,
              [&](ConstRow row) { return is_detail(row) && has_code(row) && slice(row[col::kod], 12, 2) != level; });
}

Table SourceReport::as_loaded(Table rows) const {
    const Lookup scheme_lines(scheme(), {col::str_num});
    const Lookup ist_fin(classifier(), {col::str_num});
    for (Row row : rows) {
        // The scheme comes first. The classifier is asked only about lines that the scheme lacks,
        // and a detail with a code is then left as loaded.
        if (const auto line = scheme_lines.find({row[col::str_num]})) {
            row[col::schem_str] = str_templ((*line)[str_voc]);
        } else if (const auto entry = ist_fin.find({row[col::str_num]})) {
            if (is_total(row) || row[col::kod].isEmpty()) row[col::schem_str] = str_templ((*entry)[col::str428]);
        }
    }
    return rows;
}

void SourceReport::add_settlement_control(Table& entered) const {
    entered.fill(col::gsum1, 0);
    for (ConstRow settlement : cash_settlements()) {
        if (slice(settlement[korrch], 7, 3) != slice(settlement[col::kod], 18, 3)) continue;
        // The sign is dropped, unlike for incomes: a debit of 30 and a credit of 100 give 70, and
        // so does the reverse.
        const Row control = entered.append({{col::gsum1, abs(settlement[debit] - settlement[credit])}});
        control.assign(settlement, {col::org_id, col::month_n, col::kod});
    }
}

void SourceReport::complete_from_classifier(Table& lines, const Table& ist_fin) const {
    const Lookup entries(ist_fin, {col::str_num});
    for (Row line : lines) {
        const auto entry = entries.find({line[col::str_num]});
        if (entry && line[col::kod].isEmpty()) line[col::kod] = (*entry)[col::kod];
        // Reads the code after the line above may have filled it, so a row that has just received
        // its code takes the classifier's mark too. A row still without a code keeps its mark.
        if (entry && !line[col::kod].isEmpty()) line[col::calc_mark] = is_total(*entry);
    }
}

void SourceReport::lay_out_lines(QStringView other_section, const RowTest& counted) {
    // A report is due when the saved expenses have a row that `counted` accepts or the saved
    // incomes have a detail.
    const bool is_due = saved_section(u"kras_127").any(counted) || saved_section(u"kdoh_127").any(is_detail);
    if (rows().empty() && is_due && in_window() && editable()) {
        propose("Создание отчета по строкам схемы", [this] {
            new_templ();
            if (!rows().empty()) set_rows(rows());
        });
    } else if (!saved_section(other_section).empty() && (rows().empty() || !in_window())) {
        run_totals();
    }
}

int SourceReport::printed_code(ConstRow row) {
    return Decimal::leading(row[col::schem_str]).to_int();
}

void SourceReport::take_printed_code(Row row) {
    if (printed_code(row) == 0) row[col::schem_str] = "";
    // A line number from 1 to 1000 is taken as a printed code: 520 moves to `schem_str` and leaves
    // 0 behind, while 1001 stays a line number. The code is copied before the number is cleared.
    if (row[col::str_num] >= 1 && row[col::str_num] <= 1000) {
        row[col::schem_str] = str_templ(row[col::str_num]);
        row[col::str_num] = 0;
    }
}

}  // namespace zelmina
