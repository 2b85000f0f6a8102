#include "control/references/execution_reports.h"

#include "app/context.h"
#include "app/lookups.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace reference_col;

struct ReportPart {
    int number;
    QStringView of_127, of_117;
    int total_line;  // the part's total, which is compared as the lines are
    QString total_name;
};

const std::array parts{ReportPart{1, u"kdoh_127", u"mdoh_117", 1000100, u"Всего доходов"_s},
                       ReportPart{2, u"kras_127", u"mras_117", 2000000, u"Всего расходов"_s},
                       ReportPart{3, u"kist_127", u"mist_117", 5000010, u"Всего ИФДБ"_s}};

// The code of a row: its administrator or "000", then the rest of the income or source code, or of the expense
// code without its КОСГУ.
QString code_of(ConstRow row, int part, bool keeps_administrator) {
    const auto administrator = [&](QStringView code) { return keeps_administrator ? slice(code, 1, 3) : u"000"_s; };
    if (part != 2) return administrator(row[col::kod]) + slice(row[col::kod], 4, 17);
    return administrator(row[col::ved]) + slice(row[col::rasd], 1, 4) + slice(row[col::cst], 1, 10) +
           slice(row[col::vid], 1, 3);
}

bool is_credited_away(const QString& code) {
    const QString ending = code.trimmed().right(3);
    return ending == u"510" || ending == u"610";
}

}  // namespace

Table execution_reports_compared(const Context& context, int month) {
    const YearFolder& folder = context.folder();
    const bool keeps_administrator = option_of(read_if_present(folder, u"templ27"), scheme_col::voc_adm) &&
                                     option_of(read_if_present(folder, u"templ17"), scheme_col::voc_adm);
    constexpr FlagColumn income_total{u"of_total"};  // the incomes' total line, named as such whatever its code
    Table rows{integer_field(col::rasdel), text_field(col::kod, 20),     logical_field(income_total),
               amount_field(col::plan),    amount_field(plan_117),       amount_field(col::fact),
               amount_field(fact_117),     logical_field(col::calc_mark)};
    for (const ReportPart& part : parts) {
        for (const bool of_127 : {true, false}) {
            for (ConstRow row : read_if_present(folder, of_127 ? part.of_127 : part.of_117, {.month = month})) {
                const bool total = row[col::str_num] == part.total_line;
                if ((row[col::calc_mark] && !total) || (row[col::plan] == 0 && row[col::fact] == 0)) continue;
                if (part.number == 3 && (is_blank(row[col::kod]) || is_credited_away(row[col::kod]))) continue;
                // The chief administrators report the limits of their obligations as the plan of their expenses.
                const Decimal plan = of_127 && part.number == 2 ? row[col::limit] : row[col::plan];
                rows.append({{col::rasdel, part.number},
                             {col::kod, code_of(row, part.number, keeps_administrator)},
                             {income_total, total && part.number == 1},
                             {of_127 ? col::plan : plan_117, plan},
                             {of_127 ? col::fact : fact_117, row[col::fact]},
                             {col::calc_mark, total}});
            }
        }
    }
    Table result = compared_by(rows, {col::rasdel, col::kod, income_total}, execution_pairs);
    // A total line keeps its code where it has one: only the incomes' is named whatever it is.
    for (Row row : result) {
        const ReportPart& part = parts[std::size_t(row[col::rasdel] - 1)];
        if (row[income_total] || (part.number != 1 && is_blank(row[col::kod]))) row[col::kod] = part.total_name;
    }
    return result.select(
        {col::rasdel, col::kod, col::plan, plan_117, cplan, col::fact, fact_117, cfact, col::calc_mark});
}

}  // namespace zelmina
