// The table of consolidated settlements of 0503317.

#include "app/row_terms.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f317/f317.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace f317;

constexpr TextColumn vidb{u"vidb"}, kosgu{u"kosgu"}, kod317{u"kod317"};
// Decides whether a row has settlements at all; c[12] is absent because it is only their sum.
const Columns levels{col::c[5], col::c[8], col::c[9], col::c[10]};
// Used both in the description of the form and in update_maska, so that the two go by the same
// columns. Unlike the lists beside it, it has no c[5].
const Columns masked{col::c[8], col::c[9], col::c[10], col::c[12]};
// The levels together with their sum: what is cleared on calculated lines and then totalled.
const Columns amounts{col::c[5], col::c[8], col::c[9], col::c[10], col::c[12]};

// "99" in the element column stands for a settlement without a budget element.
bool without_element(ConstRow row) {
    return row[vidb].trimmed() == u"99";
}

class k_317k : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Calculation from_members() override { return settlements_table_317(context(), calculation_order()); }
    Calculation from_postings() override { return refused(context()); }
    Table itog_click(Table rows, const Totals& totals) override;
};

const ReportClass<k_317k> registered("k_317k");

FormDescription k_317k::describe() const {
    return {.columns = without_consolidation({key_column(col::k_name, u"1. Наименование показателя", 254).frozen(),
                                              key_column(vidb, u"Эл. бюд.", 30).frozen(),
                                              key_column(col::kod, u"2. Код строки", 50).frozen(),
                                              amount_column(col::c[5], u"5. Бюджеты городских округов"),
                                              amount_column(col::c[8], u"8. Бюджеты муниципальных районов"),
                                              amount_column(col::c[9], u"9. Бюджеты городских поселений"),
                                              amount_column(col::c[10], u"10. Бюджеты сельских поселений"),
                                              amount_column(col::c[12], u"12. ИТОГО").read_only()}),
            .vkl_maska = masked,
            .dynamic999 = false,
            .members = {.consolidator = Consolidator::budget},
            .prints = {{.templ_name = "f_317_k",
                        .title = "ТАБЛИЦА КОНСОЛИДИРУЕМЫХ РАСЧЕТОВ",
                        .okud = "0503317",
                        .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя"),
                                                print_code(col::kod, u"Код строки"),
                                                numbered(print_amount(col::c[5], u"Бюджеты городских округов"), 5),
                                                numbered(print_amount(col::c[8], u"Бюджеты муниципальных районов"), 8),
                                                numbered(print_amount(col::c[9], u"Бюджеты городских поселений"), 9),
                                                numbered(print_amount(col::c[10], u"Бюджеты сельских поселений"), 10),
                                                numbered(print_amount(col::c[12], u"Итого"), 12)}}}}}};
}

// The table is rebuilt in the order of the scheme: amounts come from the working rows,
// descriptions and links from the scheme. A working row whose number is not in the filtered scheme
// drops out.
Table k_317k::itog_click(Table rows, const Totals&) {
    // The lines of settlements without a budget element stand only while such a settlement is there.
    const bool has_unnamed = rows.any([](ConstRow row) { return without_element(row) && has_amounts(row, levels); });
    // One such settlement with an amount lets the scheme's "99" lines through, including the
    // calculated ones; lines flagged iskl are left out in either case.
    const Table scheme = this->scheme().filter(
        [&](ConstRow line) { return !line[FlagColumn(u"iskl")] && (has_unnamed || !without_element(line)); });
    const Lookup working(rows, {col::str_num});
    Table lines = rows.structure();
    for (ConstRow line : scheme) {
        const auto row = working.find({line[col::str_num]});
        // A scheme line without a working row is not created. A "99" row without amounts is
        // skipped even when another "99" row has let these lines in.
        if (!row || (without_element(*row) && !has_amounts(*row, levels))) continue;
        // The whole row is copied first and then overwritten from the scheme, so calc_mark and the
        // itog links used below are the scheme's, not those saved with the row.
        Row added = lines.append(*row);
        added.assign(line, {col::k_name, col::kod, vidb, kosgu, kod317, col::calc_mark, col::itog[0], col::itog[1],
                            col::itog[2], col::maska});
    }
    for (Row line : lines) {
        // With 10, 20, 0 and 5 in the four levels the sum is 35.
        line[col::c[12]] = line[col::c[5]] + line[col::c[8]] + line[col::c[9]] + line[col::c[10]];
        // Calculated lines start from zero, otherwise their earlier totals would be added again by
        // total_by_links. Their c[12] is cleared too and comes back as a total, being one of the
        // amounts.
        if (line[col::calc_mark]) clear_amounts(line, amounts);
    }
    total_by_links(lines, {.passes = 3, .amounts = amounts, .takes = [](ConstRow) { return Takes::sum; }});
    // Runs last because it needs the finished totals.
    update_maska(lines, masked);
    return lines;
}

}  // namespace
}  // namespace zelmina
