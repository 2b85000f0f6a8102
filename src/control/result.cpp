/*
 * Lays out the table of a control result, tells its kinds of rows apart by their marks, and uses
 * these row tests to narrow a finished result to the formulas that deviate.
 */
#include "control/result.h"

#include <set>

namespace zelmina {

using namespace control_col;

Table empty_control_rows() {
    return Table({number_field(nn, 6), text_field(nfo, 20), text_field(kodf, 12), text_field(nstr, 35),
                  text_field(col::kod, 20), text_field(ngr, 3), number_field(constant, 5), text_field(sigr, 1),
                  text_field(signal, 2), number_field(suma, 31, 2), text_field(col::inn, 12),
                  integer_field(col::org_id), text_field(korg, 254), logical_field(col::calc_mark),
                  text_field(ngod, 10), text_field(coment, 254), date_field(datai), text_field(treb, 1)},
                 "q01");
}

bool is_deviation_row(ConstRow row) {
    return row[kodf] == deviation_kodf || (row[nstr].contains(u"откл") && !row[suma].is_zero());
}

bool is_admissible_deviation(ConstRow row) {
    return is_deviation_row(row) && !is_blank(row[treb]);
}

bool is_separator_row(ConstRow row) {
    return row[ngr] == u"__";
}

bool is_over_all_organisations(ConstRow row) {
    return row[col::inn].trimmed() == u"Всего";
}

void keep_deviations_of(ControlResult& result, const std::vector<int>& organisations, bool total_decides) {
    const std::set<int> counted(organisations.begin(), organisations.end());
    std::set<int> deviating;
    for (ConstRow row : std::as_const(result.rows)) {
        if (!is_deviation_row(row)) continue;
        // A total row is judged by total_decides alone; its org_id is not looked at.
        if (is_over_all_organisations(row) ? total_decides : counted.empty() || counted.contains(row[col::org_id])) {
            deviating.insert(row[nn]);
        }
    }
    // Without a deviation that counts, the status and the rows stay as they were.
    if (deviating.empty()) return;
    result.status = ControlStatus::deviations;
    // Whole formulas stay: if number 7 deviates for one organisation, the rows of 7 for the others
    // remain too.
    result.rows = result.rows.filter([&](ConstRow row) { return deviating.contains(row[nn]); });
    result.vsego = result.vsego && result.rows.any(is_over_all_organisations);
}

}  // namespace zelmina
