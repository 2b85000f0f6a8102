// 0503773, the changes of an institution's balance currency: the lines of its balance, or of its separating
// balance, in the columns of its kind of support.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/f173/f173.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;

class b_773 : public f_173 {
public:
    using f_173::f_173;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Calculation from_members() override;
    Balances balances() const override;
    // A letter for each of `c1` to `c5` and `c7` to `c9`; the reasons typed in `c6` are never blocked.
    QString mask_of(const QString& mask, int, const Organisations&, const SupportKinds&) const override {
        const QString letters = mask.leftJustified(8, u'9', true).replace(u' ', u'9');
        return letters.left(5) + u'9' + letters.mid(5);
    }
    Table import_rows(Table rows, const ImportOptions& options) override;
    // "Расчет" and "Создать отчет" give every line what the balances say, and the reasons start empty again.
    bool keeps_entered_reasons() const override { return false; }
    // The founder's change is that of its own balances: of its institutions' lines it takes the reasons alone.
    Columns members_changes() const override { return {c[4], c[5], c[6], c[7], c[8], c[9]}; }
    // The institutions' form prints every line, whether it changed or not.
    bool prints_changes_only() const override { return false; }
    // The institution's scheme links a line to its totals six times over.
    int link_passes() const override { return 6; }
};

const ReportClass<b_773> registered("b_773");

// The accounting programs and Keysystems know the lines by their printed codes.
Table b_773::import_rows(Table rows, const ImportOptions& options) {
    const bool by_codes = options.source >= ImportSource::parus && options.source <= ImportSource::keysystems &&
                          options.source != ImportSource::krista;
    if (by_codes && rows.has(col::str_kod)) {
        const Lookup lines(scheme(), trimmed(col::str_kod));
        for (Row row : rows) {
            const QString code = row[col::str_kod].trimmed();
            if (code.isEmpty()) continue;
            row[col::str_kod] = code.rightJustified(3, u'0');
            if (const auto line = lines.find({row[col::str_kod]})) {
                row[col::str_num] = (*line)[col::str_num];
                row[col::rasdel] = (*line)[col::rasdel];
            }
        }
    }
    return f_173::import_rows(rows, options);
}

FormDescription b_773::describe() const {
    FormDescription form = f_173::describe();
    // The institution's form does not number the column of accounts, and shows each line by its printed code, "010",
    // as its balance does; the line's number stays in the exchange.
    for (ReportColumn& column : form.columns) {
        if (column.field == col::chet) column.caption = u"Код счета"_s;
        if (column.field == col::str_num) column = std::move(column).shown(false);
    }
    const auto accounts = std::ranges::find(form.columns, ColumnName(col::chet), &ReportColumn::field);
    form.columns.insert(std::next(accounts),
                        key_column(col::str_kod, u"2.Код строки", 50).from_scheme().not_exchanged());
    form.prints.front().templ_name = "f_773";
    form.prints.front().title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА УЧРЕЖДЕНИЯ";
    form.prints.front().header = PrintTemplate::Header::institution;
    form.prints.front().names_activity = true;
    return form;
}

// Without a balance of either year the form still has its lines, for changes typed by hand.
Calculation b_773::from_postings() {
    Calculation calculation = f_173::from_postings();
    if (calculation.end == Calculation::End::emptied) calculation = Calculation::of(blank_lines(*this));
    return calculation;
}

// A founder that sums its institutions' forms has every line even before any of them is saved.
Calculation b_773::from_members() {
    Calculation calculation = f_173::from_members();
    if (calculation.end == Calculation::End::emptied) calculation = Calculation::of(blank_lines(*this));
    return calculation;
}

// An institution's balance has a column of each kind of activity, and is kept under its row of the state task; its
// lines name last year's lines by four digits.
f_173::Balances b_773::balances() const {
    Balances found{.plat_mark = SupportKinds(folder()).plat_mark(Funding::state_assignment), .code_width = 4};
    if (vbd() == digit_of(Funding::own_income)) {
        found.opening = c[5], found.closing = c[9];
    } else if (vbd() == digit_of(Funding::state_assignment)) {
        found.opening = c[4], found.closing = c[8];
    } else {
        found.opening = c[3], found.closing = c[7];
    }
    // The separating balance, when the month has one, takes the place of the balance.
    const Organisations directory(folder());
    const Organisation* keeper = directory.find(organisation().inn, found.plat_mark);
    const bool separated = keeper && folder().has(u"k_830") &&
                           !folder().read(u"k_830", {.organisations = {{keeper->id}}, .month = month()}).empty();
    found.tables = {separated ? u"k_830"_s : u"k_730"_s};
    // Reporting for 2018, last December's line 6250 is taken with its sign reversed.
    if (context().year() == 2018) found.reversed_last_year = 6250;
    return found;
}

}  // namespace
}  // namespace zelmina
