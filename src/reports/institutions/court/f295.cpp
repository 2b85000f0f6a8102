// 0503295, the institution's execution of court decisions on its monetary obligations: the budget's form, whose
// part 1 also works out the obligations left at the end of the period, and whose part 2 is checked against the
// institution's part 1.

#include "app/row_terms.h"
#include "reports/budget/f296/f296.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace f296;

constexpr int own_end_line = 11;  // keeps its end of the period as typed or summed

void print_as_institution(FormDescription& form, const char* templ_name) {
    PrintTemplate& print = form.prints.front();
    print.templ_name = templ_name;
    print.okud = "0503295";
    print.header = PrintTemplate::Header::institution;
}

class b_2951 : public f_2961 {
public:
    using f_2961::f_2961;

    // No total adds up the revaluation: the user types it on a total as on a line, and the total's end of the period
    // takes it.
    bool mdblclick(ConstRow row, const ColumnName& column) const override {
        return is_total(row) && column == revaluation;
    }

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
};

const ReportClass<b_2951> part_1("b_2951");

FormDescription b_2951::describe() const {
    FormDescription form = f_2961::describe();
    print_as_institution(form, "f_2951");
    form.prints.front().title = "СВЕДЕНИЯ ОБ ИСПОЛНЕНИИ СУДЕБНЫХ РЕШЕНИЙ ПО ДЕНЕЖНЫМ ОБЯЗАТЕЛЬСТВАМ УЧРЕЖДЕНИЯ";
    // Only the lines from 20 on may be revalued; elsewhere a revaluation is an error.
    for (ReportColumn& column : form.columns) {
        if (column.field != revaluation) continue;
        column.colours = {{[](ConstRow row) { return row[revaluation] != 0 && row[col::str_num] < 20; }, Tint::error}};
    }
    return form;
}

Table b_2951::itog_click(Table rows, const Totals& totals) {
    Table lines = f_2961::itog_click(std::move(rows), totals);
    for (Row line : lines) {
        if (line[col::str_num] == own_end_line) continue;
        line[unexecuted_at_end] =
            line[col::c[3]] + line[col::c[4]] - line[col::c[5]] - line[col::c[6]] + line[revaluation];
    }
    return lines;
}

class b_2952 : public f_2962 {
public:
    using f_2962::f_2962;

private:
    FormDescription describe() const override {
        FormDescription form = f_2962::describe();
        print_as_institution(form, "f_2952");
        // The writs are counted, not summed: a whole number.
        for (PrintColumn& column : form.prints.front().sheets.front().columns) {
            if (column.field == col::c[2]) column = print_code(column.field, column.caption);
        }
        return form;
    }
    QStringView part_1_table() const override { return u"g1_295"; }

    // A code picked on a row's KOSGU cell comes as a row of its own, without amounts; the row that was clicked keeps
    // its code, its writs and their sum.
    void open_voc(const std::optional<CodeCell>& cell) override {
        if (!cell) return f_2962::open_voc(cell);
        CodePicker picker = own_dictionary();
        picker.inherited = {col::org_id, col::month_n};
        picker.keeps_clicked_row = true;
        pick_codes(picker, cell->row, true);
    }
};

const ReportClass<b_2952> part_2("b_2952");

}  // namespace
}  // namespace zelmina
