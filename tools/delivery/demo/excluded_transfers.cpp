/*
 * Copies the scheme's transfers line into k_387m for the financial body, one row for each month
 * reported, with the sums approved and paid. The line is looked up in templ487, so that table has
 * to be filled before the call; for other roles the content stays as it was.
 */
#include "delivery/demo/excluded_transfers.h"

#include "base/error.h"
#include "delivery/demo/municipality.h"
#include "delivery/year_content.h"

using namespace Qt::StringLiterals;

namespace zelmina::demo {
namespace {

constexpr int december = 12;

// The line of the scheme that takes the transfers of kind 540.
ConstRow transfers_line(const Table& scheme) {
    // The column vid holds a comma-separated list, as "530,540" would be, so 540 has to match a
    // whole element; lines marked as calculated are passed over.
    const auto line = scheme.find(
        [](ConstRow row) { return row[TextColumn(u"vid")].split(u',').contains(u"540"_s) && !row[col::calc_mark]; });
    if (!line) throw Error(u"В схеме ф.0503387 (templ487) нет строки межбюджетных трансфертов (вид расходов 540)"_s);
    return *line;
}

}  // namespace

void add_excluded_transfers(YearContent& content, Role role, bool is_last_year) {
    if (role != Role::financial_body) return;
    const ConstRow line = transfers_line(content[u"templ487"]);
    Table& k_387m = content[u"k_387m"];
    const std::vector<int> months = is_last_year ? std::vector{december} : std::vector{first_quarter, december};
    for (const int month : months) {
        // The whole sum is approved in each month, but a month before transfer_month gets 0 as
        // paid.
        const Decimal approved(transfers_paid()), paid(month >= transfer_month ? transfers_paid() : 0);
        k_387m.append({{col::org_id, financial_body.id},
                       {col::month_n, month},
                       {TextColumn(u"rasdel"), line[TextColumn(u"rasdel")]},
                       {col::str_num, line[col::str_num]},
                       {TextColumn(u"ctr"), line[TextColumn(u"ctr")]},
                       {TextColumn(u"rasd0"), line[TextColumn(u"rasd0")]},
                       {TextColumn(u"vid0"), line[TextColumn(u"vid0")]},
                       {col::k_name, line[col::k_name]},
                       {AmountColumn(u"c7"), approved},
                       {AmountColumn(u"c27"), paid}});
    }
}

}  // namespace zelmina::demo
