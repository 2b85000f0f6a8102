// The certificate of property and obligations on off-balance accounts to the consolidated balance: the members'
// certificates to 0503120 by the levels of their budgets. Off-balance amounts are not corrected for settlements.

#include <set>

#include "app/organisation_types.h"
#include "calc/by_level.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn bal_name{u"bal_name"};

const ConsolidatedColumns opening{
    .consolidated = c[5], .levels = {c[8], c[11], c[12], c[13]}, .consolidated_copy = c[4]};
const ConsolidatedColumns closing{
    .consolidated = c[16], .levels = {c[19], c[22], c[23], c[24]}, .consolidated_copy = c[15]};

class k_320s : public creport {
public:
    using creport::creport;

    // The printed lines carry the form's codes of three digits, as the members' certificates print theirs.
    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override { return Calculation::of(summed(own_form(members_rows()))); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_320s> registered("k_320s");

FormDescription k_320s::describe() const {
    LevelMap by_level = into_levels(c[4], opening.levels);
    for (const LevelPlacement& placement : into_levels(c[5], closing.levels)) by_level.push_back(placement);
    ReportColumns columns{
        key_column(col::chet, u"1.Код счета", 40),
        key_column(bal_name, u"2.Наименование показателя", 350),
        key_column(col::str_num, u"3.Код строки", 50),
    };
    const std::array<std::pair<AmountColumn, QStringView>, 10> shown{{
        {c[5], u"5.Начало: конс. БС РФ"},
        {c[8], u"8.Начало: бюджеты городских округов"},
        {c[11], u"11.Начало: бюджеты муниципальных районов"},
        {c[12], u"12.Начало: бюджеты ГП"},
        {c[13], u"13.Начало: бюджеты СП"},
        {c[16], u"16.Конец: конс. БС РФ"},
        {c[19], u"19.Конец: бюджеты городских округов"},
        {c[22], u"22.Конец: бюджеты муниципальных районов"},
        {c[23], u"23.Конец: бюджеты ГП "},
        {c[24], u"24.Конец: бюджеты СП "},
    }};
    for (int k = 4; k <= 25; ++k) {
        const auto caption = std::ranges::find(shown, c[k], &std::pair<AmountColumn, QStringView>::first);
        if (caption == shown.end()) {
            columns.push_back(amount_column(c[k], u"3. Конс. БС РФ").read_only().shown(false));
        } else {
            const bool derived = one_of(c[k], opening.consolidated, closing.consolidated);
            columns.push_back(derived ? amount_column(c[k], caption->second).read_only()
                                      : amount_column(c[k], caption->second));
        }
    }
    std::vector<PrintColumn> printed{print_code(col::chet, u"Номер забалансового счета"),
                                     print_name(bal_name, u"Наименование показателя"),
                                     print_code(col::str_num, u"Код строки")};
    for (PrintColumn& column : printed_side(opening, u"На начало года|")) printed.push_back(std::move(column));
    for (PrintColumn& column : printed_side(closing, u"На конец отчетного периода|"))
        printed.push_back(std::move(column));
    // A financial body's budget is a member of its own certificate; nobody's whom the directory leaves out.
    MemberSum members = members_by_level(*this, Consolidator::budget_code, u"g_120", by_level, {col::str_num},
                                         on_lines_of(scheme()), MemberRule::LeftOut::krn_zero);
    members.report_month_only = true;
    return {
        .columns = without_consolidation(columns),
        .dynamic999 = false,
        .members = members,
        .prints = {{.templ_name = "s_320",
                    .title = "СПРАВКА о наличии имущества и обязательств на забалансовых счетах",
                    .sheets = {{.columns = printed}}}},
    };
}

Table k_320s::itog_click(Table rows, const Totals&) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    const Columns levels = opening.levels.names() + closing.levels.names();
    // A line without a sign takes the sum of its parts, whether it is a total or not.
    total_by_links(lines, {.passes = 3, .amounts = levels, .takes = by_sign_only});
    // Derived after the totals: a line that keeps the larger of its own and its parts' levels adds up its own.
    for (Row line : lines) {
        opening.derive(line);
        closing.derive(line);
    }
    return lines;
}

}  // namespace
}  // namespace zelmina
