// The first part of an institution's certificate on the closing of its accounts, 0503710, and of its separating
// balance, 0503810: the balances of the accounts that the year closes, by the two kinds of activity, and the closing
// entries that follow from them. Calculated from the turnover file by the scheme's lines, or summed from the members'
// certificates of both kinds.

#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/scheme_options.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/registry.h"
#include "reports/institutions/balance/balance.h"
#include "reports/institutions/closing/closing.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

const Columns balances{c[2], c[3], c[4], c[5]};

class b_710 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;

    bool is_separating() const { return form().param_str.contains(u"klik"); }
};

const ReportClass<b_710> registered("b_710");

FormDescription b_710::describe() const {
    const std::optional<Consolidator> consolidator = consolidator_of_institutions(*this, is_separating());
    FormDescription form{
        .columns = {key_column(col::rasdel, u"Раздел", 33), key_column(col::chet, u"1.Код счета", 70),
                    key_column(col::kod, u"Код БК", 130)},
        .vkl_maska = closing::amounts(),
        .members = {.consolidator = consolidator,
                    .tables = {u"k_710"_s, u"klik_710"_s},
                    .sum_by = {col::rasdel, col::chet, col::kod},
                    .summed = closing::amounts()},
    };
    for (const closing::Caption& caption : closing::captions())
        form.columns.push_back(amount_column(caption.field, caption.text));
    return form;
}

Calculation b_710::from_members() {
    Table rows = summed(members_rows().filter([](ConstRow row) { return !row[col::calc_mark]; }));
    return Calculation::of(rows);
}

Calculation b_710::from_postings() {
    std::optional<TurnoverCalculation> found = from_turnover_file(*this, balances);
    if (!found) return {};
    const Postings postings = Postings::read(found->file, month());
    Table lines = closing::from_postings(postings.rows(), organisation().inn.trimmed(), scheme());
    if (lines.empty()) return found->calculation;
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    found->calculation.end = Calculation::End::replaced;
    found->calculation.rows = lines;
    return found->calculation;
}

void b_710::new_templ() {
    if (make_way_for(*this)) set_rows(itog_click(rows().structure(), {}));
}

Table b_710::itog_click(Table rows, const Totals&) {
    Table lines = closing::totalled(rows, scheme(), folder().read(u"pbchet1"), option(scheme_col::voc_obor));
    lines.fill(col::org_id, org_id());
    lines.fill(col::month_n, month());
    return lines;
}

}  // namespace
}  // namespace zelmina
