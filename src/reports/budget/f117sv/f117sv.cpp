/*
 * Produces 0503117 for one chosen budget element, with a single class template standing for
 * incomes, expenses and sources. choose_element sets the element and, once the form has columns,
 * loads its rows; the rows of different elements are told apart by elb. from_postings gathers the
 * saved 0503117 rows of the members whose level is that of the element and sums them by code. Both
 * itog_click and beside_317 rebuild the lines through totals_of and then mark rows with error
 * digits, which the tests set in describe turn into red cells.
 */
#include "reports/budget/f117sv/f117sv.h"

#include <set>
#include "app/codes.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/budget_consolidation.h"
#include "calc/columns.h"
#include "calc/derived/by_element117.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f117/f117.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace col117sv;

// The values matter: they are compared with rasdel in templ317 and templ17, and from_postings uses
// section - 1 as an index into its table names.
constexpr int incomes = 1, expenses = 2, sources = 3;

// Each digit serves twice: mark_rows sets it on a row, and red_if reads it as a test. The numbers
// have to stay distinct, or one check would colour another's cells.
constexpr ErrorDigit plan_differs{1}, fact_differs{2}, above_plan{3}, other_element{5};

const Columns own_amounts{col::plan, col::fact, col::saldo};
const Columns code_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};

// Gratuitous receipts from other budgets' refunds (2 08) have no place in a budget's approved or executed incomes.
RowTest refunds_above_zero(const AmountColumn& column) {
    // The column is captured by value because the form keeps the test after this call returns.
    // Characters 4 to 6 follow the three of the administrator.
    return [column](ConstRow row) { return slice(row[col::kod], 4, 3) == u"208" && row[column] > 0; };
}

template <int section>
class ElementSection : public creport, public ByBudgetElement, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override;
    Printout print_proc(const Table& shown) const override;

    void choose_element(const QString& element) override {
        element_ = element.trimmed();
        // While the form has no columns the element is only remembered; afterwards a new choice
        // loads the rows at once.
        if (!description().columns.empty()) load();
    }
    const QString& element() const override { return element_; }
    Table beside_317() override;

private:
    int rasdel() const override { return section; }
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;

    ElementOrder order(const QString& element, bool whole = false) const {
        return {.org_id = org_id(), .month = month(), .rasdel = section, .element = element, .whole = whole};
    }
    Table totals_of(const Table& rows, const QString& element, bool whole = false) const;
    Table members_of_element(const QString& table) const;

    QString element_;
};

template <int section>
FormDescription ElementSection<section>::describe() const {
    // A copy, because the filter and the saving rules built below outlive this call. They go on
    // with the element that was set when describe ran.
    const QString element = element_;
    ReportColumns columns;
    if (section == expenses) {
        columns = {key_column(col::eco_name, u"1.Наименование показателя", 254),
                   key_column(col::schem_str, u"2.Код строки", 30),
                   key_column(col::ved, u"3.ГРБС", 30),
                   key_column(col::rasd, u"Р,Пр", 30),
                   key_column(col::cst, u"ЦСР", 72),
                   key_column(col::vid, u"ВР", 60),
                   key_column(col::eco_st, u"КОСГУ", 30)};
    } else {
        columns = {key_column(col::k_name, u"1.Наименование показателя", 254),
                   key_column(col::schem_str, u"2.Код строки", 30),
                   key_column(col::kod, u"3.Код дохода по БК", 150)
                       .mask(section == incomes ? dohod_mask : ist_mask)
                       .red_if(other_element)};
    }
    // Incomes alone get the refund test, added to whichever test the column already has. The
    // returned test copies both parts, since it is used after describe has returned.
    const bool refunds = section == incomes;
    const auto with_refunds = [&](const AmountColumn& column, const RowTest& when) {
        const RowTest refunded = refunds_above_zero(column);
        return refunds ? RowTest([=](ConstRow row) { return when(row) || refunded(row); }) : when;
    };
    const RowTest plan_wrong = section == expenses
                                   ? RowTest([](ConstRow row) { return plan_differs(row) || above_plan(row); })
                                   : RowTest(plan_differs);
    columns.push_back(
        amount_column(col::plan, u"4.Утвержденные бюджетные назначения").red_if(with_refunds(col::plan, plan_wrong)));
    columns.push_back(amount_column(col::fact, u"5.Исполнено").red_if(with_refunds(col::fact, fact_differs)));
    columns.push_back(amount_column(col::saldo, u"6.Неисполненные назначения").read_only());
    // The control columns share the digits of the plan and the fact, so both cells of a differing
    // pair turn red together.
    columns.push_back(
        amount_column(kontrol, u"Ф.0503317 гр.14, 15").not_exchanged().red_if(with_refunds(kontrol, plan_differs)));
    columns.push_back(
        amount_column(kontrol1, u"Ф.0503317 гр.27, 28").not_exchanged().red_if(with_refunds(kontrol1, fact_differs)));
    columns.push_back(hidden_column(elb));

    // elb is part of the key because the same code may be present under several elements.
    FormDescription form{.columns = std::move(columns),
                         .working_fields = {amount_field(kontrol), amount_field(kontrol1), text_field(col::maska, 20)},
                         .uni_key = section == expenses ? Columns{elb} + code_parts : Columns{elb, col::kod},
                         .vkl_maska = own_amounts};
    // Without an element the report holds nothing: each element keeps its own rows.
    const QString kept = element.isEmpty() ? u"66"_s : element;
    form.dop_usl_vib = [kept](ConstRow row) { return row[elb].trimmed() == kept; };
    // Absolute values are added so that opposite amounts do not cancel: plan 100 and fact -100
    // give 200, not 0, and the row does not count as empty. Rows of other elements do not match.
    form.saving.del_save_kont = [element](ConstRow row) {
        return row[elb].trimmed() == element && abs(row[col::plan]) + abs(row[col::fact]) == 0;
    };
    form.saving.kont_save = [element](ConstRow) { return element.isEmpty(); };
    form.saving.refusal = {"Выберите элемент бюджета", "Запись невозможна"};
    // Expenses print on the templates of 0503117, with or without the percentage and the remainder as the scheme
    // says; incomes and sources on one template each.
    if (section == expenses) {
        form.prints = prints_117(
            "f_117_r", "2. Расходы бюджета",
            {{col::eco_name}, {col::schem_str}, print_code(col::kod, u"Код расхода по бюджетной классификации", 27)});
    } else {
        form.prints = {{.templ_name = section == incomes ? u"f_117_dsv"_s : u"f_117_i"_s}};
    }
    for (PrintTemplate& print : form.prints)
        print.title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ КОНСОЛИДИРОВАННОГО БЮДЖЕТА ПО ЭЛЕМЕНТУ БЮДЖЕТА";
    return form;
}

// Incomes and sources print under the whole names of the lines of 0503317 that their codes are on; a code without a
// line prints no name. An expense prints its code from its parts.
template <int section>
Printout ElementSection<section>::print_proc(const Table& shown) const {
    Table printed = shown;
    if (section == expenses) {
        if (!printed.has(col::kod)) printed.add_column(text_field(col::kod, 30));
        for (Row row : printed) {
            QStringList parts;
            // Parts 000, 0104, 0000000000, 121 and 211 give "000 0104 0000000000 121 211", the 27
            // characters of the print column.
            for (const ColumnName& part : code_parts) parts << row[TextColumn(part)].trimmed();
            row[col::kod] = parts.join(u' ');
        }
        return printout_117(*this, "f_117_r", printed);
    }
    const Lookup lines(read_if_present(folder(), u"templ317").filter(equals(col::rasdel, section)),
                       [](ConstRow line) { return Key{slice(line[col::kod], 4, 17)}; });
    // Changed before the loop, since a whole name may be longer than the 254 characters of the key
    // column.
    printed.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : printed) {
        const auto line = lines.find({slice(row[col::kod], 4, 17)});
        row[col::k_name] = line ? long_name(*line) : QString();
    }
    return {.tables = {printed}};
}

// The members of the element: those whose budget's level, by the row of org_sv that their sv_id names, the element is.
template <int section>
Table ElementSection<section>::members_of_element(const QString& table) const {
    const BudgetLevel level = level_of_element(element_.toInt());
    const MemberLevels levels(folder());
    std::vector<int> members;
    for (const Organisation& member : Organisations(folder()).all()) {
        // A financial body's own budget counts when it is of the element; a body that consolidates budgets has none.
        if (member.id == org_id() && context().OrgType() != OrganisationType::financial_body) continue;
        // An element without a level has no members: the check against none keeps it from matching
        // organisations that have no level themselves.
        if (level != BudgetLevel::none && levels.of(member.id) == level) members.push_back(member.id);
    }
    if (members.empty()) return {};
    // Only detail rows are read; the members' own totals would count the same money again.
    return folder().read(table, {.organisations = members, .month = month(), .where = is_detail});
}

template <int section>
Calculation ElementSection<section>::from_postings() {
    if (element_.isEmpty()) {
        tell({"Выберите элемент бюджета", "Расчет невозможен"});
        return Calculation::failure();
    }
    // Only the body's own report for the reporting month is calculated. For anything else the
    // result is an empty Calculation, without a message.
    if (month() != context().ReportMonth() || organisation().inn != context().KodB()) return {};

    const QString member_table = std::array{u"mdoh_117"_s, u"mras_117"_s, u"mist_117"_s}.at(section - 1);
    Table rows = members_of_element(member_table);
    Table result = calculation_order().rows.structure();
    if (section == expenses) {
        // ved, cst and schem_str are made the same in all rows, so that what differed only in them
        // falls together: two members with 0104, 121 and 211 and plans of 100 and 50 give one row
        // of 150.
        for (ConstRow row : rows) {
            Row added = result.append(row);
            added[col::ved] = u"000"_s;
            added[col::cst] = QString(10, u'0');
            added[col::schem_str] = u"200"_s;
        }
        result = result.sum_by(Columns{col::ved, col::rasd, col::cst, col::vid, col::eco_st}, own_amounts);
    } else {
        const Lookup dictionary(
            read_if_present(folder(), section == incomes ? u"dohod" : u"ist_fin").filter([](ConstRow entry) {
                return !entry[col::calc_mark] && entry[col::kod].startsWith(u"000");
            }),
            [](ConstRow entry) { return Key{slice(entry[col::kod], 4, 17)}; });
        const Table scheme = read_if_present(folder(), u"templ317").filter([](ConstRow line) {
            return line[col::rasdel] == section && !line[col::calc_mark];
        });
        const Lookup lines(scheme, trimmed(col::kod));
        for (ConstRow row : rows) {
            // The code's own entry wins over the one of its kind, so that no amount counts twice.
            const auto entry = classifier_entry(dictionary, row[col::kod]);
            // A code that the classifier does not know, or whose reported code is on no line of
            // templ317, is left out of the sums without a message.
            if (!entry) continue;
            const QString reported = (*entry)[col::kod_ot].trimmed();
            // kod_ot, where filled, stands in for the code itself. Two codes reported as one third
            // code, with plans of 100 and 50, thus end as a single row of 150 after the summing
            // below.
            const auto line = lines.find({reported.isEmpty() ? (*entry)[col::kod].trimmed() : reported});
            if (!line) continue;
            Row added = result.append(row);
            added.assign(*line, {col::kod, col::k_name, col::str_num, col::calc_mark});
            added[col::kod_id] = (*line)[col::id];
            added[col::schem_str] = QString::number((*line)[col::str317]);
        }
        result = result.sum_by({col::kod}, own_amounts);
    }
    // The sums are grouped by code alone, so the element, the organisation and the month are put
    // on afterwards.
    result.fill(elb, element_);
    result.fill(col::org_id, org_id());
    result.fill(col::month_n, month());
    return Calculation::of(result);
}

template <int section>
Table ElementSection<section>::totals_of(const Table& rows, const QString& element, bool whole) const {
    Table lines = section == expenses ? element_expense_totals_117(folder(), rows, order(element, whole))
                                      : element_totals_117(folder(), rows, order(element, whole));
    // Keyed by str_voc turned into text, because the lines look it up by schem_str, which is text.
    const Lookup masks(read_if_present(folder(), u"templ17"),
                       [](ConstRow line) { return Key{QString::number(line[IntColumn(u"str_voc")])}; });
    Table shaped = working_form(lines);
    for (Row row : shaped) {
        const auto line = masks.find({row[col::schem_str].trimmed()});
        row[col::maska] = line ? QString((*line)[col::maska]) : QString();
    }
    update_maska(shaped, own_amounts);
    shaped.fill(col::month_n, month());
    shaped.fill(col::org_id, org_id());
    shaped.fill(col::id, 0);
    return shaped;
}

template <int section>
Table ElementSection<section>::itog_click(Table rows, const Totals&) {
    if (element_.isEmpty()) return rows;
    Table lines = totals_of(rows, element_);
    // Unless voc_otkl is set, a line without a plan shows no remainder, whatever was executed; a
    // missing flag counts as unset.
    if (!voc_temp(folder(), u"templ17", FlagColumn(u"voc_otkl")).value_or(false)) {
        for (Row line : lines)
            if (line[col::plan].is_zero()) line[col::saldo] = 0;
    }
    if (section == expenses) {
        mark_rows(lines, above_plan, [](ConstRow row) {
            return row[col::plan] < row[col::fact] && row[col::schem_str].trimmed() != u"450";
        });
    } else {
        const QString element = element_;
        mark_rows(lines, other_element, [element](ConstRow row) {
            if (row[col::calc_mark]) return false;
            // The element sits in characters 12 and 13: in 00010102010011000110 they are 01. An
            // income with 01 or 02 is accepted under any element; a source must match exactly.
            // Totals are not checked.
            const QString level = slice(row[col::kod], 12, 2);
            return level != element && (section == sources || !one_of(level, u"01"_s, u"02"_s));
        });
    }
    return lines;
}

template <int section>
Table ElementSection<section>::beside_317() {
    Table saved = folder().read(form().param_str, {.organisations = {{org_id()}}, .month = month()});
    // With no element chosen the rows of every element stay, and elb is emptied below so that it
    // no longer separates them.
    if (!element_.isEmpty()) saved = saved.filter([&](ConstRow row) { return row[elb].trimmed() == element_; });
    // The expenses' totals are made anew from their codes; the other sections compare their saved totals too.
    saved = working_form(section == expenses ? saved.filter(is_detail) : saved);
    saved.fill(elb, QString());
    Table lines = totals_of(saved, element_, true);
    // The comparison is exact, so a difference of 0.01 is marked. These two digits are set here
    // and not in itog_click.
    mark_rows(lines, plan_differs, [](ConstRow row) { return row[kontrol] != row[col::plan]; });
    mark_rows(lines, fact_differs, [](ConstRow row) { return row[kontrol1] != row[col::fact]; });
    return lines;
}

// Keysystems: incomes and sources leave out the lines that the scheme excludes (`iskl_key`), by code and by line;
// expenses keep of all sections only the lines by КОСГУ and send whole sections without their kinds.
template <int section>
KeysystemsSteps ElementSection<section>::keysystems_steps() {
    if (section != expenses) {
        return {{"excluded lines", {}, [this](Table rows, KeysystemsExport&) {
                     std::set<QString> codes;
                     std::set<int> lines;
                     for (ConstRow line : read_if_present(folder(), u"templ17")) {
                         // A templ17 without the iskl_key column excludes nothing.
                         if (line[col::rasdel] != section || !line.get(FlagColumn(u"iskl_key")).value_or(false))
                             continue;
                         codes.insert(line.get(col::kod).value_or(QString()).trimmed());
                         lines.insert(line[col::str_num]);
                     }
                     rows.erase_if([&](ConstRow row) {
                         return section == incomes ? codes.contains(row[col::kod].trimmed())
                                                   : lines.contains(row[col::str_num]);
                     });
                     return rows;
                 }}};
    }
    const auto is_whole_section = [](ConstRow row) { return slice(row[col::rasd], 3, 2) == u"00"; };
    return {{"all sections by КОСГУ",
             {},
             [](Table rows, KeysystemsExport&) {
                 // Sixteen zeros are the 10 characters of cst and 3 each of vid and eco_st; a row
                 // of 9600 with anything else there is dropped.
                 rows.erase_if([](ConstRow row) {
                     const QString rest =
                         row[col::cst].trimmed() + row[col::vid].trimmed() + row[col::eco_st].trimmed();
                     return row[col::rasd].trimmed() == u"9600" && rest != QString(16, u'0');
                 });
                 return rows;
             }},
            {"whole sections without kinds", {}, [is_whole_section](Table rows, KeysystemsExport&) {
                 // Must come before the kinds are cleared: otherwise these rows, with eco_st 000,
                 // would be summed into the section's own row and count twice. What is left adds
                 // up by eco_st: 0100 with 121 and 211 for 100, and with 129 and 211 for 50,
                 // becomes 0100, 000, 211 for 150.
                 rows.erase_if([&](ConstRow row) {
                     return is_whole_section(row) && row[col::eco_st].trimmed() == u"000" &&
                            row[col::vid].trimmed() != u"000";
                 });
                 rows.update(is_whole_section, [](Row row) { row[col::vid] = u"000"_s; });
                 return rows.sum_by(Columns{elb} + code_parts, own_amounts);
             }}};
}

const ReportClass<ElementSection<incomes>> registered_incomes("k_117dsv");
const ReportClass<ElementSection<expenses>> registered_expenses("k_117rsv");
const ReportClass<ElementSection<sources>> registered_sources("k_117isv");

}  // namespace

// Gives null for a report that is not made by element, so the caller has to check. The pointer
// refers to the report itself and is valid only as long as that lives.
ByBudgetElement* element_choice_of(creport& report) {
    return dynamic_cast<ByBudgetElement*>(&report);
}

}  // namespace zelmina
