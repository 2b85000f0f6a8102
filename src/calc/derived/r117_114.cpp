/*
 * Sums the saved reports of other organisations, 0503117 or 0503114, into one section of the
 * consolidated report. `calculate` picks the source table and its amount columns, cuts the
 * administrator from the codes, and finishes the expenses itself; `coded` does the incomes and
 * sources, which need the classifier.
 */
#include "calc/derived/r117_114.h"

#include "app/code_rules.h"
#include "app/context.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/derived/derived_section.h"
#include "calc/totals/list_totals.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

class ConsolidatedBudgetSection : public DerivedSection {
public:
    using DerivedSection::DerivedSection;

    Calculation calculate(BudgetReport report) const {
        const bool is_117 = report == BudgetReport::f117;
        // Sources have lines of balances, which have no code.
        const Table reported = saved(is_117 ? table_of_section(u"m", u"117") : table_of_section(u"k", u"114"),
                                     Whose::others, rasdel_ == 3 ? is_detail : is_coded_detail);
        Table rows = as_report_rows(reported, is_117 ? Columns{col::plan, col::fact} : Columns{col::c[4], col::c[5]});
        cut_administrator(rows);
        if (rasdel_ != 2) return coded(rows);

        // The article has to be cut before the sum, which groups by the parts of the code.
        if (!is_117) cut_article(rows);
        return result(with_amounts(rows.sum_by(expense_code_parts + Columns{col::eco_st})));
    }

private:
    Calculation coded(Table rows) const {
        const Table classifier =
            context_.folder().read(classifier_name(CodeKind(rasdel_), context_.year(), order_.month));
        // Characters 14 to 17 hold the sub-kind: 00010102010011000110 has 1000 there and is kept
        // for the fold.
        const auto has_sub_kind = [](ConstRow entry) { return slice(entry[col::kod], 14, 4) != u"0000"; };
        if (!option(scheme_col::voc_kodp)) SubKindFold(classifier.filter(has_sub_kind)).apply(rows);
        // Lines of balances have no code, so `str_num` in the key keeps them apart.
        if (rasdel_ == 3) return result(with_amounts(rows.sum_by({col::kod, col::str_num})));

        // The administrator was cut from the rows, so they are compared only with detail entries
        // that begin with 000.
        const auto is_common = [](ConstRow entry) { return is_detail(entry) && entry[col::kod].startsWith(u"000"); };
        const Recoded recoded = obnov_voc_kod(with_amounts(rows.sum_by({col::kod})), classifier.filter(is_common));
        return result(recoded.rows.sorted_by({col::kod}), recoded.dropped);
    }
};

}  // namespace

Calculation r117_114(Context& context, const CalculationOrder& order, int rasdel, BudgetReport report) {
    return ConsolidatedBudgetSection(context, order, rasdel).calculate(report);
}

}  // namespace zelmina
