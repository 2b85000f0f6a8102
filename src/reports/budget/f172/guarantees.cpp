// 0503172, section 4: the state (municipal) guarantees that the organisation has granted, a line for each principal
// and end date of a guarantee. Entered by hand or imported; the consolidating organisation adds up the others'.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/f172/debt_section.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using debt::rasdeln;

// The three numbers fill two columns: `section` goes into `rasdeln`, while `entered_line` and
// `total_line` go into `col::rasdel`. Lines summed from the members carry 0 there, so a detail
// line is not always marked 2.
constexpr int section = 4, entered_line = 2, total_line = 9;
constexpr TextColumn principal{u"c1"}, principal_code{u"c2"};
constexpr DateColumn end_date{u"c5"};
constexpr AmountColumn guaranteed = c[3], with_recourse = c[4];
// The sums and the choice of members' rows both use this list, but the total row in `itog_click`
// names its two columns itself, so an amount added here has to be added there too.
const Columns amounts{guaranteed, with_recourse};

class f_1724 : public debt::SectionForm {
public:
    using SectionForm::SectionForm;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions&) override;
};

const ReportClass<f_1724> registered("f_1724");

FormDescription f_1724::describe() const {
    return {
        .columns =
            {
                key_column(principal, u"1.Наименование принципала", 260).frozen(false).editable(),
                key_column(principal_code, u"2.Код принципала по ИНН/ОКСМ", 100).frozen(false).editable(),
                amount_column(guaranteed, u"3.Сумма всего"),
                amount_column(with_recourse, u"4.Из них с правом регрессного требования"),
                key_column(end_date, u"5.Дата окончания действия гарантии", 100).frozen(false).editable(),
                key_column(rasdeln, u"Раздел отчета", 33).shown(false),
            },
        .uni_key = {rasdeln, col::rasdel, principal_code, end_date},
        .candkey = {rasdeln, col::rasdel, principal_code, end_date},
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.left_out = MemberRule::LeftOut::nobody, .budget_kind = true},
                    .rows = [](ConstRow row) { return is_detail(row) && has_amounts(row, amounts); }},
        .prints = {{.templ_name = "f_1724",
                    .title = "СВЕДЕНИЯ О ГОСУДАРСТВЕННОМ (МУНИЦИПАЛЬНОМ) ДОЛГЕ, ПРЕДОСТАВЛЕННЫХ БЮДЖЕТНЫХ КРЕДИТАХ",
                    .okud = "0503172",
                    .sheets = {{.heading = "4. Государственные (муниципальные) гарантии",
                                .columns = {print_name(principal, u"Принципал|наименование"),
                                            print_code(principal_code, u"Принципал|код по ИНН/ОКСМ"),
                                            print_amount(guaranteed, u"Сумма гарантии|всего"),
                                            print_amount(with_recourse,
                                                         u"Сумма гарантии|из них с правом "
                                                         u"регрессного требования"),
                                            print_code(end_date, u"Дата окончания действия гарантии")}}}}},
    };
}

// The members' guarantees of one principal and end date are one line, under no data marker.
Calculation f_1724::from_members() {
    // The organisation is not in the grouping, so 100 from one member and 50 from another for the
    // same code and date become one line of 150. Section and marker are not grouped by either, and
    // are therefore set after the sum.
    Table rows = members_rows().sum_by({principal_code, end_date}, amounts);
    for (Row row : rows) {
        row[rasdeln] = section;
        row[col::rasdel] = 0;
    }
    return Calculation::of(own_form(rows));
}

// Totals are rebuilt from the detail lines at every run, so running it again does not add an
// earlier total to the new one.
Table f_1724::itog_click(Table rows, const Totals&) {
    Table lines = rows.filter(is_detail);
    // A line that came without its section is this one's: it counts in the total and stays.
    for (Row line : lines) line[rasdeln] = section;
    // Unlike in `from_members`, the organisation is part of the grouping: equal guarantees of two
    // organisations stay apart, while repeated lines of one organisation merge, 100 and 40 into
    // 140.
    lines = lines.sum_by({col::org_id, principal_code, end_date}, amounts);
    const Table details = lines;
    // The loop appends to `lines`, so it walks the groups of `details` instead. An organisation
    // without detail lines has no group and gets no total.
    for (const Table& own : details.group_by({col::org_id})) {
        lines.append({{col::org_id, own.front()[col::org_id]},
                      {col::month_n, own.front()[col::month_n]},
                      {rasdeln, section},
                      {col::rasdel, total_line},
                      {principal_code, QString("Всего")},
                      {guaranteed, own.sum(guaranteed)},
                      {with_recourse, own.sum(with_recourse)},
                      {col::calc_mark, true}});
    }
    lines.fill(col::str_num, 1);
    // `calc_mark` comes before the code in the order, so that "Всего" stands after its
    // organisation's details and is not sorted among the principals' codes.
    return lines.sorted_by({col::org_id, col::calc_mark, col::rasdel, principal_code, end_date});
}

// A new report is one empty line: guarantees are not carried over from last year.
void f_1724::new_templ() {
    open_with(std::nullopt, section, entered_line);
}

// Added lines get the same section and marker as the opening line of `new_templ`.
void f_1724::newstr(std::optional<std::size_t> current, const Columns& copied) {
    add_line(current, copied, section, entered_line);
}

Table f_1724::import_rows(Table rows, const ImportOptions&) {
    // Only the section is set: the marker stays as it came, and imported totals remain until
    // `itog_click` replaces them.
    rows.fill(rasdeln, section);
    return rows;
}

}  // namespace
}  // namespace zelmina
