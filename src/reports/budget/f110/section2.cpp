// Section 2 of 0503110: its columns, a new report, the closing entries and the code picker.

#include "reports/budget/f110/section2.h"

#include "app/row_terms.h"
#include "calc/closing_marks.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;
using col::c;

// Registers the report and turns its rows into the closing entries of section 2. The section's
// scheme sets how codes are cut: itog_click cuts those of the rows, puts the accounts on lines and
// spreads debit and credit over the amount columns, and the picker offers codes shaped by the same
// scheme. new_templ and itog_click share is_laid_out_, which is set before the totals run on a
// fresh form, so that they add no own balances to it, and is cleared afterwards.
const ReportClass<f_1102> registered("f_1102");

// The КОСГУ that the codes of a part can end in.
QSet<QString> endings_of(const YearFolder& folder, int part) {
    QSet<QString> endings;
    const QStringView classifier = part == incomes ? u"dohod" : part == expenses ? u"eco_cl" : u"ist_fin";
    for (ConstRow entry : folder.read(classifier).filter(is_detail)) {
        // An entry of the expense classifier has its КОСГУ in a field of its own; in the other two
        // it is characters 18 to 20 of the code.
        endings.insert(part == expenses ? entry[col::eco_st] : slice(entry[col::kod], 18, 3));
    }
    return endings;
}

// Cuts the codes of one part in place. Rows of other parts and rows without a code are passed
// over, and col::rasdel is left as it is, so a run over the parts shapes a row once. The
// classifier is read only if the account's ending may replace that of the code.
void shape_codes(Table& rows, const Scheme& scheme, int part, const YearFolder& folder) {
    const CodeRule& rule = scheme.rule(part);
    const bool replaces = rule.kosgu && rule.zam_kosgu;
    const QSet<QString> endings = replaces && part != no_code ? endings_of(folder, part) : QSet<QString>();
    const Lookup uncoded(scheme.all_lines().filter(equals(col::rasdel, no_code)),
                         [](ConstRow line) { return synthetic(line[col::chet]); });
    for (Row row : rows) {
        if (row[col::rasdel] != part || row[col::kod].isEmpty()) continue;
        const QString account = row[col::chet];
        QString code = scheme.cut(row[col::kod], part);
        if (part == no_code && uncoded.contains({synthetic(account)})) code = overlay(code, 18, u"000");
        const bool is_replaced = replaces && (part == no_code || endings.contains(kosgu(account)));
        // If the rule keeps the КОСГУ, a cut code that is not 20 characters long gets the last
        // three of the account from place 18. With replacement on, a full code gets them too, but
        // in a coded part only when the classifier has that ending.
        if (is_replaced || (rule.kosgu && code.size() != 20)) code = overlay(code, 18, account.right(3));
        row[col::kod] = code;
    }
}

// Here an expense code has seven characters of the target article, and ends in the КОСГУ.
QString expense_code_with_kosgu(ConstRow code) {
    return slice(code[col::ved], 1, 3) + slice(code[col::rasd], 1, 4) + slice(code[col::cst], 1, 7) +
           slice(code[col::vid], 1, 3) + slice(code[col::eco_st], 1, 3);
}

PickRequest expense_codes(const Table& classifier, const Scheme& scheme, const QString& wanted_kosgu) {
    const CodeRule& rule = scheme.rule(expenses);
    const Columns parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    // The КОСГУ is compared here because the loop below may turn it into 000.
    Table codes = classifier.filter([&](ConstRow code) {
        return is_detail(code) && (wanted_kosgu.isEmpty() || code[col::eco_st] == wanted_kosgu);
    });
    for (Row code : codes) {
        if (!scheme.keeps_administrator()) code[col::ved] = "000";
        // With kol_zn 4 the section stays whole, while the article and the kind become zeros; with
        // 2 the section 0104 becomes 0100 as well.
        if (rule.kol_zn < 3) code[col::rasd] = code[col::rasd].left(2) + "00";
        if (rule.kol_zn < 5) code[col::cst] = "0000000";
        if (rule.kol_zn < 12) code[col::vid] = "000";
        if (!rule.kosgu) code[col::eco_st] = "000";
    }
    // Codes that differed in a zeroed part are equal by now, and distinct brings them down to one.
    // The name is not in its key, so one name stands for them all.
    return {.form_voc = "FVoc_Ras_cl",
            .rows = codes.select(parts + Columns{col::eco_name}).distinct(parts).sorted_by(parts)};
}

}  // namespace

FormDescription f_1102::describe() const {
    FormDescription form = common_description({"340230000"});
    std::ranges::find(form.columns, ColumnName(col::chet), &ReportColumn::field)->has_picker = false;
    // The amounts are copied into the closure because it outlives the local form. A row with a
    // code passes even when its amounts are zero.
    form.saving.del_save = [amounts = form.vkl_maska](ConstRow row) {
        return !row[col::kod].isEmpty() || has_amounts(row, amounts);
    };
    if (vbd() == u"1") {
        const bool of_budgets = context().OrgType() == OrganisationType::budgets;
        form.members = {.consolidator = Consolidator::budget,
                        .report_month_only = true,
                        .rule = {.same_kind = of_budgets},
                        .tables = {of_budgets ? u"k_110"_s : u"kfo_110"_s},
                        .rows = [](ConstRow row) { return row[col::rasds] == 2 && is_detail(row); }};
    }
    form.prints[0].templ_name = "f_1102";
    form.prints[0].sheets[0].heading = "2. Деятельность со средствами, поступающими во временное распоряжение";
    return form;
}

Table f_1102::itog_click(Table rows, const Totals& totals) {
    const Scheme section = section_scheme();
    rows.erase_if(is_total);
    for (Row row : rows) row[col::chet] = row[col::chet].trimmed();
    // The totals that follow a new form leave it as it was laid out, with the lines of its own balances alone.
    if (totals.entry() && !std::exchange(is_laid_out_, false)) {
        rows.append(own_form(section.expanded({
            .takes = [](int part,
                        int parts) { return serves_section(parts, part) || one_of(parts, incomes, expenses); },
            .further_accounts =
                [](ConstRow entry) { return one_of(of_any_kind(entry[col::chet]), u"40210510", u"40220610"); },
        })));
    }
    // The own balances are appended before this loop so that their codes are shaped too, and the
    // merge on lines follows it so that it sees the codes in their final form.
    for (int part = no_code; part <= sources; ++part) shape_codes(rows, section, part, folder());

    // An account takes the line of this section, though another section has it too.
    Table lines = section.lines();
    lines.append(section.all_lines());
    rows = merged_on_lines(rows, lines);

    const bool nets = option(scheme_col::voc_obor);
    for (Row row : rows) {
        // Netting comes before the copies, which take what it leaves. Without it, credit 100 and
        // debit 30 give 100 in columns 4 and 7, and 30 in columns 5 and 6.
        if (nets) fold_to_larger(row, debit, credit);
        for (const int column : {4, 7}) row[c[column]] = row[credit];
        for (const int column : {5, 6}) row[c[column]] = row[debit];
    }
    return with_totals(rows, {"40210", "40220"});
}

void f_1102::new_templ() {
    if (org_id() && !has_saved_balances()) {
        const Scheme section = section_scheme();
        set_rows(section.laid_out(section.shown_accounts(), scheme().filter(equals(by_kosgu, true))));
        is_laid_out_ = true;
    }
    run_totals();
    is_laid_out_ = false;
    focus(0);
}

CodePicker f_1102::picker(const TextColumn& column) const {
    const auto offer = [this, column](std::optional<ConstRow> line, bool) -> std::optional<PickOffer> {
        if (column != col::kod) return std::nullopt;
        const int part = (*line)[col::rasdel];
        if (part == no_code) return PickOffer{.refusal = needs_coded_part};
        if (!has_code_part(*line)) return std::nullopt;

        // Operations with assets are booked under codes of any КОСГУ.
        QString wanted = kosgu((*line)[col::chet]);
        // An empty wanted means no limit by КОСГУ: 000 and 172 are cleared, while 211 stays unless
        // the line's parts_of_kosgu is 4 or more.
        if (wanted == u"000" || one_of(wanted.left(2), u"17", u"27") || parts_of_kosgu()(*line) >= 4) wanted.clear();
        const auto is_offered = [&](ConstRow code) {
            return wanted.isEmpty() || slice(code[col::kod], 18, 3) == wanted;
        };
        const auto is_added = [&](ConstRow code) { return part == incomes && code[col::kod] == asset_sales; };

        PickRequest request = part == expenses ? expense_codes(folder().read(u"ras_cl"), section_scheme(), wanted)
                                               : cut_codes(part, is_offered, is_added);
        request.replaced_code = (*line)[col::kod];
        return PickOffer{.request = request, .take = [part](Row row, ConstRow code) {
                             row[col::kod] = part == expenses ? expense_code_with_kosgu(code) : code[col::kod];
                         }};
    };
    return {.offer = offer, .added = CodePicker::Added::none, .order = CodePicker::Order::candkey};
}

}  // namespace zelmina::f110
