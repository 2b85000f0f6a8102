#include "reports/budget/execution/income_report.h"

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/code_totals.h"
#include "calc/totals/list_totals.h"
#include "table/lookup.h"

namespace zelmina {

using namespace scheme_col;

KeyOf IncomeReport::cross_key(const Totals& totals) const {
    // Reports that are totalled anew have their codes shaped alike, so two administrators can keep a row each.
    const bool shaped_alike = totals.mode == Totals::Mode::by_organisation && totals.options.ks_check;
    return shaped_alike ? KeyOf{col::str_num, col::kod} : KeyOf{col::str_num};
}

bool IncomeReport::keeps_administrator(const Totals& totals) const {
    return totals.entry() ? option(voc_adm) : totals.options.with_administrator;
}

Table IncomeReport::shaped(Table details, const Table& classifier, const Totals& totals) {
    set_administrator(details, col::kod, administrator(keeps_administrator(totals)));
    if (!(totals.entry() ? option(voc_kodp) : totals.options.with_sub_kind)) SubKindFold(classifier).apply(details);
    details.fill(col::schem_str, "");
    return on_classifier(details, classifier);
}

Table IncomeReport::itog_dohod(const Table& details, const Table& classifier) {
    if (details.empty()) dialogs().notice("Для расчета нет данных");
    const Recoded totals = total_by_codes(context(), details,
                                          {.codes = {CodeKind::income, month(), option(voc_kodp)},
                                           .hierarchy = classifier,
                                           .taken = from_voc_sxem(classifier, ReportColumn::Source::dictionary)});
    tell_dropped(totals.dropped);
    return totals.rows;
}

Table IncomeReport::with_total_line(Table lines, const Table& classifier, const Totals& totals) const {
    const int line = section_lines().first(col::str_num).value_or(vvsdoh45);
    const int printed_code = section_lines().first(str_voc).value_or(0);
    const auto entry = classifier.find(equals(col::str_num, line));
    const auto label = [&](Row total) {
        if (entry) total.assign(*entry, {col::kod, col::k_name});
        total[col::kod] = with_administrator(total[col::kod], administrator(keeps_administrator(totals)));
        total[col::str_num] = line;
        total[col::schem_str] = str_templ1(printed_code);
        if (total.has(col::maska)) total[col::maska] = mask_of_line(printed_code);
    };

    lines.erase_if([&](ConstRow row) { return is_total(row) && row[col::str_num] == line; });
    lines.append(subtotals(lines, {.over = is_detail, .label = label}));
    return lines.sum_by({col::org_id, col::str_num, col::kod});
}

Table IncomeReport::printed(const Table& shown) const {
    const Lookup names(classifier(), {col::str_num});
    Table rows = shown;
    rows.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : rows) {
        if (const auto entry = names.find({row[col::str_num]})) row[col::k_name] = long_name(*entry);
        row[col::schem_str] = str_templ(row[col::schem_str]);
    }
    return rows;
}

}  // namespace zelmina
