// The filler of 0503178, the balances of cash.

#include "app/row_terms.h"
#include "calc/account_codes.h"
#include "calc/fillers/fillers.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;

// Turns groups of postings on cash accounts into balances at the start and at the end of the year.
// `zap178` first settles which organisations have the form, then offers each group to `add_cash`
// twice, for its debit and for its credit. `add_cash` adds a partial row where a line of `templ78`
// takes the account, and the closing sum joins the partial rows into balances.
constexpr TextColumn vidd{u"vidd"};  // the kinds of support that a line of 0503178 serves

// At the start of the year and at its end: on the account, and in transit.
const Columns cash_columns{col::c[3], col::c[4], col::c[5], col::c[6]};

// Only budget activity and funds in temporary disposal have 0503178.
const SupportKind* cash_kind(const FillerRun& run, const QString& plat_mark) {
    const bool has_form = plat_mark == run.plat_mark1 || plat_mark == run.kinds.plat_mark(Funding::temporary_disposal);
    return has_form ? run.kinds.find(plat_mark) : nullptr;
}

void add_cash(Table& rows, const Table& lines, ConstRow group, const PostingSide& side, const SupportKind& kind) {
    const QString account = synthetic(group[side.account]);
    const auto line = lines.find([&](ConstRow candidate) {
        return occurs(kind.vbd, candidate[vidd]) && synthetic(candidate[col::chet]) == account;
    });
    if (!line || !occurs(group[side.account].left(1), kind.vbdi)) return;

    // In section 1 the account in transit is 20123, in section 2 it is 20113. The resulting 0 or 1
    // moves the amount from `c[3]` to `c[4]` and from `c[5]` to `c[6]`.
    const int in_transit = account == ((*line)[col::rasdel] == 1 ? u"20123" : u"20113");
    const Row row = rows.append(group);
    row.assign(*line, {col::rasdel, col::str_num});
    row[col::chet] = kind.vbd + account + "000";
    row[col::c[5 + in_transit]] = side.is_debit() ? group[gsum] : -group[gsum];
    // A group without a credit account is an opening balance and counts at both dates. A balance
    // of 100 and a payment of 30 give 100 at the start and 100 - 30 = 70 at the end.
    if (group[nk].isEmpty()) row[col::c[3 + in_transit]] = group[gsum];
}

}  // namespace

Filling zap178(FillerRun& run) {
    std::vector<int> organisations;
    for (const Organisation& own : run.organisations.with_inn(run.grinn)) {
        // With `finn` empty, the organisations of any mark that has the form are taken; otherwise
        // just those marked `fplat`.
        if ((run.finn.isEmpty() || own.plat_mark == run.fplat) && cash_kind(run, own.plat_mark)) {
            organisations.push_back(own.id);
        }
    }
    if (organisations.empty()) return {};

    const Table lines = run.table(u"templ78").filter([](ConstRow line) {
        return !line[col::calc_mark] && one_of(line[col::rasdel], 1, 2);
    });
    const Table groups =
        run.with_organisations(run.q02g.filter({prik}, usl191).summed_by(owner + accounts + Columns{bchet}));

    Table rows{integer_field(col::org_id),  integer_field(col::month_n), integer_field(col::rasdel),
               integer_field(col::str_num), text_field(col::chet, 9),    text_field(bchet, 23)};
    for (const ColumnName& column : cash_columns) rows.add_column(amount_field(column));
    for (ConstRow group : groups) {
        const SupportKind* kind = cash_kind(run, group[col::plat_mark]);
        if (!kind) continue;
        for (const PostingSide& side : both_sides) add_cash(rows, lines, group, side, *kind);
    }
    rows = rows.sum_by({col::org_id, col::rasdel, col::str_num, col::chet, bchet}, cash_columns)
               .filter(holds_amounts(cash_columns));
    return {.rows = rows, .organisations = organisations, .counted = !rows.empty()};
}

}  // namespace zelmina
