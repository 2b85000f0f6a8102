// 0503790, an institution's investments in real estate and unfinished construction: the budget's statement with
// the institution's own rules. Only the consolidating organisation of the subsidies for the state assignment
// calculates it, from the members of every kind of support.

#include "app/row_terms.h"
#include "reports/budget/f190/f190.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace f190;

constexpr auto assignment_subsidies = u"4";  // the kind of support whose consolidation is calculated

class b_790 : public f_190 {
public:
    using f_190::f_190;

    KeysystemsSteps keysystems_steps() override {
        return {{"objects with amounts", {}, [](Table rows, KeysystemsExport&) {
                     return rows.filter(holds_amounts(amounts));
                 }}};
    }
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Table import_rows(Table rows, const ImportOptions&) override { return rows; }
};

const ReportClass<b_790> registered("b_790");

FormDescription b_790::describe() const {
    FormDescription form = statement(TextColumn(u"k_name790"));
    form.members = {.consolidator = vbd() == assignment_subsidies ? std::optional(Consolidator::either) : std::nullopt};
    PrintTemplate& print = form.prints.front();
    print.templ_name = "f_790";
    print.title =
        "Сведения о вложениях в объекты недвижимого имущества, об объектах незавершенного строительства "
        "бюджетного (автономного) учреждения";
    print.okud = "0503790";
    print.header = PrintTemplate::Header::institution;
    return form;
}

// Object numbers begin with the chief administrator's code, except in the budget's own consolidation. Every object
// had a number before it came, and only objects have one.
Table b_790::itog_click(Table rows, const Totals&) {
    const OrganisationType type = context().OrgType();
    const bool budgets_own = type == OrganisationType::budgets ||
                             (type == OrganisationType::financial_body && context().settings.qmembase.vidbud_bas == 1 &&
                              organisation().inn.trimmed() == context().KodB());
    ObjectRules rules = object_rules(budgets_own ? QString() : context().kppp());
    rules.acquired_unfinished.clear();
    rules.numbers_signed_lines = false;
    return total_objects(rows, rules, org_id());
}

// Keysystems marks no total line, and may number the lines only by their printed codes.
void b_790::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return;
    Table& read = preview.rows;
    read.add_columns({logical_field(col::calc_mark), integer_field(col::str_num)});
    read.fill(col::calc_mark, false);
    if (read.any([](ConstRow row) { return row[col::str_num] != 0; })) return;
    const Lookup lines(scheme().filter(is_detail), trimmed(str_voc));
    for (Row row : read) {
        if (const auto line = lines.find({row[str_voc].trimmed()})) row[col::str_num] = (*line)[col::str_num];
    }
}

}  // namespace
}  // namespace zelmina
