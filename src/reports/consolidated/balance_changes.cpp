// 0503373, the changes of the balance's currency of the consolidated budget, one form for each kind of the members'
// budgets (its tip: "04" city districts, "05" municipal districts, "10" rural and "13" urban settlements), and the
// reasons of those booked under reason 01. Both are shown, totalled and printed as the members' 0503173 are.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/line_list.h"
#include "reports/budget/f173/f173.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn tip{u"tip"};
constexpr TextColumn str_num0{u"str_num0"};  // the lines of last year's balance that make column 1
constexpr FlagColumn voc_kons{u"voc_kons"};  // columns 1 to 3 are the sum of the members' forms
constexpr AmountColumn excluded{u"f_125"};

const Columns amounts{c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
const Columns changes{c[3], c[4], c[5], c[6], c[7], c[8], c[9]};

// The columns of the consolidated balance that hold the kind's budgets: at the start of this year, and at the end of
// last year in last year's balance.
struct BalanceColumns {
    AmountColumn this_year, last_year;
};
std::optional<BalanceColumns> balance_columns(QStringView kind) {
    if (kind == u"04") return BalanceColumns{c[9], c[22]};
    if (kind == u"05") return BalanceColumns{c[12], c[25]};
    if (kind == u"10") return BalanceColumns{c[14], c[27]};
    if (kind == u"13") return BalanceColumns{c[13], c[26]};
    return std::nullopt;
}

bool is_working_line(ConstRow row) {
    return row[col::chet].contains(u"**");
}

// The members of the kind's level, of the same kind of support and taking part in consolidations.
std::vector<int> members_of_level(const YearFolder& folder, const Organisation& head, BudgetLevel level, bool own) {
    const MemberLevels levels(folder);
    std::vector<int> members;
    for (const Organisation& member : Organisations(folder).all()) {
        if ((member.id == head.id) != own || !member.in_consolidation()) continue;
        if (member.plat_mark.trimmed() == head.plat_mark.trimmed() && levels.of(member.id) == level) {
            members.push_back(member.id);
        }
    }
    return members;
}

class k_373 : public f_173 {
public:
    using f_173::f_173;

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    // The accountant is taken to the first line that does not add up, else to the top of the form.
    Table itog_click(Table rows, const Totals& totals) override {
        Table lines = f_173::itog_click(std::move(rows), totals);
        if (totals.entry() && !lines.any([](ConstRow line) { return line[col::id] != 0; })) focus(0);
        return lines;
    }
    // The digit of the kind of support picks the letter of the mask.
    QString mask_of(const QString& mask, int, const Organisations&, const SupportKinds&) const override {
        const int digit = vbd().trimmed().toInt();
        return QString(9, digit > 0 && digit <= mask.size() ? mask[digit - 1] : QChar(u'9'));
    }
    bool control_line_by_balances() const override { return true; }
    // The consolidated form prints the balances as well.
    bool prints_changes_only() const override { return false; }
    // What 0503125 excludes, typed by the accountant, adds up into the totals and is saved as the changes are.
    Columns totalled() const override { return amounts + Columns{excluded}; }

    QString kind() const { return form().selector.tip; }
};

const ReportClass<k_373> registered_changes("k_373");

FormDescription k_373::describe() const {
    FormDescription form = f_173::describe();
    form.members = {};
    form.uni_key = {tip, col::str_num};
    // The names of the balance's lines are read whole beside their figures.
    for (ReportColumn& column : form.columns) {
        if (column.field == col::bal_name) column.width = 360;
    }
    form.columns.push_back(amount_column(excluded, u"Исключено по ф.125 "));
    form.columns.push_back(hidden_column(tip));
    PrintTemplate& print = form.prints.front();
    print.templ_name = "f_373";
    print.title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА КОНСОЛИДИРОВАННОГО БЮДЖЕТА";
    print.okud = "0503373";
    print.budget_by_suffix = true;
    // Unlike a member's form, the consolidated one prints the balances that it takes from the consolidated balance,
    // beside the code of the line and before their changes.
    for (PrintSheet& side : print.sheets) {
        side.columns.insert(side.columns.begin() + 2,
                            {{c[1], "На конец предыдущего года"}, {c[2], "На начало отчетного года"}});
    }
    return form;
}

// Both parts are of one organisation: without one chosen, as in a consolidation, there is nothing to calculate.
Message no_organisation() {
    return {"Не выбрана организация", "Возврат", Icon::warning};
}

Calculation k_373::from_postings() {
    if (org_id() == 0) {
        tell(no_organisation());
        return Calculation::failure();
    }
    const auto columns = balance_columns(kind());
    if (!columns) {
        tell({"Не выбран статус отчета"});
        return Calculation::failure();
    }
    const BudgetLevel level = level_of_element(kind().toInt());
    const auto members_lines = [&](bool own, const Columns& taken) {
        Table rows = folder().read(
            u"g_173", {.organisations = members_of_level(folder(), organisation(), level, own), .month = month()});
        for (Row row : rows) {
            for (const ColumnName& amount : amounts) {
                if (!contains(taken, amount)) row.set(amount, Decimal());
            }
        }
        return rows.sum_by({col::rasdel, col::str_num}, amounts);
    };

    Table sums{integer_field(col::rasdel), integer_field(col::str_num)};
    for (const ColumnName& amount : amounts) sums.add_column(amount_field(AmountColumn(amount)));
    if (option(voc_kons)) {
        sums.append(members_lines(kind() == u"04", amounts));
    } else {
        // The balances are kept under the organisation's row of budget activity.
        const QString budget_activity = SupportKinds(folder()).b_plat_mark();
        Organisation keeper = organisation();
        keeper.plat_mark = budget_activity;
        const Organisations directory(folder());
        const Organisation* own = directory.find(organisation().inn, budget_activity);
        if (own && folder().has(u"k_320")) {
            for (ConstRow row : folder().read(u"k_320", {.organisations = {{own->id}}, .month = month()})) {
                if (is_working_line(row)) continue;
                sums.append({{col::str_num, row[col::str_num]}, {c[2], row[columns->this_year]}});
            }
        }
        const std::optional<Table> last_december = last_year_rows(context(), u"k_320", keeper);
        if (last_december) {
            std::map<int, Decimal> last_year;
            for (ConstRow row : *last_december) {
                if (!is_working_line(row)) last_year[row[col::str_num]] += row[columns->last_year];
            }
            for (ConstRow line : section_lines()) {
                const QString sources = line.value(str_num0).is_empty() ? QString() : line[str_num0].trimmed();
                if (sources.isEmpty() || is_working_line(line)) continue;
                const LineList list = LineList::parse(sources);
                Decimal sum;
                for (const int added : list.added) sum += last_year[added];
                for (const int subtracted : list.subtracted) sum -= last_year[subtracted];
                sums.append({{col::str_num, line[col::str_num]}, {c[1], sum}});
            }
        }
        sums.append(members_lines(false, changes));
    }

    const Table by_line = sums.sum_by({col::str_num}, amounts);
    Table lines = working_form({});
    for (ConstRow line : section_lines()) {
        const auto found = by_line.find(equals(col::str_num, int(line[col::str_num])));
        if (!found) continue;
        const Row row = lines.append(*found);
        row.assign(line, {col::rasdel, col::bal_name, col::chet, col::calc_mark});
    }
    return Calculation::of(own_form(lines));
}

class k_3732 : public f_1732 {
public:
    using f_1732::f_1732;

private:
    FormDescription describe() const override {
        FormDescription form = f_1732::describe();
        const BudgetLevel level = level_of_element(form_kind().toInt());
        form.members.consolidator = option(voc_kons) ? std::optional(Consolidator::budget) : std::nullopt;
        form.members.report_month_only = false;
        form.members.tables = {"g2_173"};
        form.members.rows = [levels = MemberLevels(folder()), level](ConstRow row) {
            return !row[col::calc_mark] && !row[c[2]].is_zero() && levels.of(row[col::org_id]) == level;
        };
        form.uni_key = Columns{tip} + form.uni_key;
        form.columns.push_back(hidden_column(tip));
        PrintTemplate& print = form.prints.front();
        print.templ_name = "f2_373";
        print.title = "СВЕДЕНИЯ ОБ ИЗМЕНЕНИИ ОСТАТКОВ ВАЛЮТЫ БАЛАНСА КОНСОЛИДИРОВАННОГО БЮДЖЕТА. Причины изменений";
        print.okud = "0503373";
        print.budget_by_suffix = true;
        return form;
    }
    // The organisation's own part 1 of the same kind of budgets.
    Table first_part_rows() const override {
        return folder().read(u"g_373", {.organisations = {{org_id()}},
                                        .month = month(),
                                        .where = [kind = form_kind()](ConstRow row) { return row[tip] == kind; }});
    }
    Calculation from_postings() override {
        if (org_id() != 0) return f_1732::from_postings();
        tell(no_organisation());
        return Calculation::failure();
    }
    Message nothing_to_explain() const override { return {"Расхождений по синтетическим счетам нет.", "Возврат"}; }
    // The consolidated form explains synthetic accounts only.
    bool merges_into_groups() const override { return true; }
    // Each calculation makes the entries afresh from part 1, without what was typed for them before.
    bool keeps_entries() const override { return false; }

    QString form_kind() const { return form().selector.tip; }
};

const ReportClass<k_3732> registered_reasons("k_3732");

}  // namespace
}  // namespace zelmina
