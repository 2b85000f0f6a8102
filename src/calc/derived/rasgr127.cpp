#include "calc/derived/rasgr127.h"

#include "app/code_rules.h"
#include "app/codes.h"
#include "app/context.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/derived/derived_section.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using namespace scheme_col;

class ChiefAdministratorSection : public DerivedSection {
public:
    using DerivedSection::DerivedSection;

    Calculation calculate() const {
        Table rows = collected();
        if (!option(voc_plan)) rows.append(carried_plan(rows));
        set_administrator(rows, code(), common_administrator(true, option(voc_adm1), context_.kppp()));

        // Rows are weighed once they are summed under the codes that the scheme makes: a code whose rows cancel out
        // has nothing to show.
        if (rasdel_ == 1) return incomes(rows);
        return result(with_amounts(rasdel_ == 2 ? expenses(rows) : rows.sum_by({col::kod, col::str_num})));
    }

private:
    // The others' 0503127, and the assignments that the chief administrator has not handed down: its own 0503127b.
    Table collected() const {
        Columns amounts{col::k_fact, col::b_fact, col::n_fact};
        if (option(voc_plan)) amounts.push_back(col::plan);
        if (option(voc_lim)) amounts.push_back(col::limit);
        const RowTest counts[] = {is_coded_detail, std::not_fn(equals(col::rasd, "")), is_detail};

        Table rows = as_report_rows(saved(table_of_section(u"k", u"127"), Whose::others, counts[rasdel_ - 1]), amounts);
        rows.append(as_report_rows(saved(table_of_section(u"b", u"127"), Whose::own, counts[rasdel_ - 1]), amounts));
        cut_administrator(rows);
        if (rasdel_ != 2) cut_sub_kind(rows);
        return rows;
    }

    Table carried_plan(const Table& collected) const {
        const Columns amounts = option(voc_lim) ? Columns{col::plan} : Columns{col::plan, col::limit};
        Table plan = as_report_rows(saved_plan(is_detail), amounts);
        if (!plan.empty()) warn_of_administrators(plan, collected);
        if (rasdel_ == 2) cut_administrator(plan);
        return plan;
    }

    // A plan under other administrators than the execution would not meet it in one row. Rows without a code, such
    // as the balance lines of the sources, have no administrator to disagree with.
    void warn_of_administrators(const Table& plan, const Table& collected) const {
        const bool is_kept = option(voc_adm);
        const bool agree = is_kept ? !lacks_administrators(plan, code()) || !names_administrators(collected, code())
                                   : !names_administrators(plan, code());
        if (agree) return;
        context_.dialogs().inform(
            {plan_disagreement(code(), is_kept) + "Настройте схему 0503127 и выполните расчёт.", "Внимание!"});
    }

    Calculation incomes(const Table& rows) const {
        const Table dohod = context_.folder().read(classifier_name(CodeKind::income, context_.year(), order_.month));
        const Recoded recoded = obnov_voc_kod(with_amounts(rows.sum_by({col::kod})), dohod);
        return result(recoded.rows, recoded.dropped);
    }

    Table expenses(Table rows) const {
        if (context_.year() >= 2016) rows.fill(col::eco_st, "");
        rows.fill(col::str_num, vvsras + 1);
        return rows.sum_by(expense_code_parts + Columns{col::eco_st});
    }
};

}  // namespace

Calculation rasgr127(Context& context, const CalculationOrder& order, int rasdel) {
    return ChiefAdministratorSection(context, order, rasdel).calculate();
}

}  // namespace zelmina
