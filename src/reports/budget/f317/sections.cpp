// 0503317, incomes and sources of financing.

#include "app/codes.h"
#include "app/context.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/budget/f317/f317.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace col317;
using namespace f317;

// A level's amount stands on a code whose budget element is not of that level.
struct LevelElements {
    // The pair of columns holding one level's plan and execution; an amount in either one makes
    // the level subject to the test in on_wrong_level.
    AmountColumn approved, executed;
    // Budget elements that the level accepts, compared as two-character text, so "5" would not
    // match "05".
    std::array<QStringView, 3> allowed;
};
const std::array level_elements{
    LevelElements{col::c[10], col::c[23], {u"04", u"01", u"02"}},
    LevelElements{col::c[13], col::c[26], {u"05", u"01", u"02"}},
    LevelElements{col::c[14], col::c[27], {u"01", u"02", u"13"}},
    LevelElements{col::c[15], col::c[28], {u"01", u"02", u"10"}},
};

// Only levels that hold an amount are tested, and one failure is enough. With element "05", an
// amount in c[13] passes, but one in c[10] marks the row, because that level takes "04", "01" or
// "02". A row with zeros in these columns passes whatever its code. Calculated lines are exempt.
bool on_wrong_level(ConstRow row) {
    if (row[col::calc_mark]) return false;
    // The element is the two characters from position 12 of the code; this local string owns the
    // text that the lambda's view points at.
    const QString element = slice(row[col::kod], 12, 2);
    return std::ranges::any_of(level_elements, [&](const LevelElements& level) {
        return (row[level.approved] != 0 || row[level.executed] != 0) &&
               std::ranges::find(level.allowed, QStringView(element)) == level.allowed.end();
    });
}

// Each level is taken by its absolute value before the addition, so opposite signs do not cancel
// out: exclusions of -100 against 60 and -50 pass, since 100 is not above 110. Equal amounts pass
// too. The level in c[10] is not counted.
bool excludes_more_than_planned(ConstRow row) {
    return abs(row[col::c[7]]) > abs(row[col::c[13]]) + abs(row[col::c[14]]) + abs(row[col::c[15]]);
}
// The same rule as for the plan, on the executed columns; c[23], the partner of c[10], is likewise
// left out.
bool excludes_more_than_executed(ConstRow row) {
    return abs(row[col::c[20]]) > abs(row[col::c[26]]) + abs(row[col::c[27]]) + abs(row[col::c[28]]);
}

// The first two digits serve both sections, the third only the incomes. Each section has its own
// digit for a wrong level, so a new digit must differ from these and from the wrong_level of the
// class.
constexpr ErrorDigit too_much_plan{2}, too_much_fact{3}, other_transfers{8};

// Gratuitous receipts from other budgets' refunds (2 08) are not a consolidated budget's own income.
bool is_transfer_of_refunds(ConstRow row) {
    // Positions 4 to 6 of the code, after the three leading characters.
    if (slice(row[col::kod], 4, 3) != u"208") return false;
    // Only positive amounts count, so a negative one does not mark the row. The exclusion columns
    // c[7] and c[20] are not looked at.
    return std::ranges::any_of(std::array{6, 10, 13, 14, 15, 19, 23, 26, 27, 28},
                               [&](int k) { return row[col::c[k]] > 0; });
}

const QStringView increase_of_balances = u"510";
bool is_balance_line(ConstRow row) {
    return row[col::str317] == 700;
}

// The common frame of the two sections. A derived class supplies rasdel(), which selects the
// section in the calculation, the totals and the row key, builds its columns for described(), and
// runs totalled() from its itog_click before its own checks.
class Section317 : public creport {
public:
    using creport::creport;

protected:
    // Members' reports are the only source of a calculation here; a calculation from postings is
    // refused below.
    Calculation from_members() override { return ras317(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return refused(context()); }

    // The section's number also decides what makes a row unique: the scheme's line number for
    // sources (3), the budget code for incomes (1). The control column is declared as a working
    // field because the totals fill it and it is not among the members' amounts.
    FormDescription described(ReportColumns columns, const QString& templ_name, const QString& heading) const {
        return {.columns = without_consolidation(std::move(columns)),
                .working_fields = {amount_field(kontrol)},
                .uni_key = {rasdel() == 3 ? ColumnName(col::str_num) : ColumnName(col::kod)},
                .dynamic999 = false,
                .members = {.consolidator = Consolidator::budget},
                .saving = {.kont_save = {}, .del_save = holds_amounts_317()},
                .prints = {print_317(templ_name, heading)}};
    }

    // A file names a line by its printed number and its code, not by the scheme's number, which the totals go by:
    // without it every line read in would stand apart from the scheme and be totalled away to zeros.
    Table import_rows(Table rows, const ImportOptions&) override {
        // The column is copied from the scheme's own field so that its type agrees with the
        // numbers assigned below.
        if (!rows.has(col::str_num)) rows.add_column(section_lines().field(col::str_num));
        // Calculated lines are kept out of the lookup, so a row from the file cannot be given the
        // number of a total that has the same printed number and code.
        const Lookup by_code(section_lines().filter([](ConstRow line) { return !line[col::calc_mark]; }),
                             {col::str317, col::kod});
        for (Row row : rows) {
            // Zero means that the row has no number yet; a number that came with the file is kept.
            if (row[col::str_num] != 0) continue;
            // Both the printed number and the code must match; a row that finds no line keeps its
            // zero.
            if (const auto line = by_code.find({row[col::str317], row[col::kod]}))
                row[col::str_num] = (*line)[col::str_num];
        }
        return rows;
    }

    // The order matters: totals first, then the correction of the planned result, and the checks
    // last, so that they judge the final amounts. The digit for a wrong level is a parameter
    // because the sections use different ones.
    Table totalled(Table rows, const Totals& totals, ErrorDigit wrong_level) {
        Table lines = section_totals(*this, std::move(rows), totals, rasdel());
        // This changes approved amounts, so it has to come before the plan is compared with its
        // exclusions.
        without_planned_surplus(folder(), lines);
        for (Row line : lines)
            if (on_wrong_level(line)) line[col::id] = wrong_level.digit;
        mark_rows(lines, too_much_plan, excludes_more_than_planned);
        mark_rows(lines, too_much_fact, excludes_more_than_executed);
        return lines;
    }

    // Call it after the last marking, since it goes to the first line with a nonzero digit. The
    // cursor moves only when the totals are run on entry.
    void focus_on_first_error(const Table& lines, const Totals& totals) {
        const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; });
        if (wrong && totals.entry()) focus(wrong->index());
    }
};

// The code column is passed in because its caption and mask differ by section. It must stay last:
// the describe() methods reach it through columns.back() to add the red rule.
ReportColumns leading_columns(QStringView name, QStringView line, ReportColumn code) {
    return {key_column(col::k_name, name, 254).frozen(), key_column(col::str317, line, 30).frozen(),
            std::move(code).frozen()};
}

class k_317d : public Section317 {
public:
    using Section317::Section317;

private:
    static constexpr ErrorDigit wrong_level{4};

    int rasdel() const override { return 1; }
    FormDescription describe() const override;
    // The check of transfers belongs to incomes alone. It stands before the focusing, otherwise a
    // line whose only error is this one would not be found.
    Table itog_click(Table rows, const Totals& totals) override {
        Table lines = totalled(std::move(rows), totals, wrong_level);
        mark_rows(lines, other_transfers, is_transfer_of_refunds);
        focus_on_first_error(lines, totals);
        return lines;
    }

public:
    // An income is printed under the whole name of its line, which the scheme continues in further columns when it
    // is too long for one; a code that the scheme has no line for prints no name. The line's code is printed as the
    // form has it, "010".
    Printout print_proc(const Table& shown) const override {
        // Codes are trimmed on both sides, in the lookup and in the search, so padding in either
        // table does not lose the name.
        const Lookup lines(section_lines(), trimmed(col::kod));
        // Names are rewritten in a copy; the table on the screen keeps its own.
        Table printed = shown;
        // The column becomes a memo before the loop, as a joined name can be longer than the
        // original field.
        printed.alter_column(col::k_name, memo_field(col::k_name));
        for (Row row : printed) {
            const auto line = lines.find({row[col::kod].trimmed()});
            row[col::k_name] = line ? long_name(*line) : QString();
        }
        return {.tables = {with_printed_line_codes(printed, col::str317)}};
    }
};

const ReportClass<k_317d> registered_incomes("k_317d");

FormDescription k_317d::describe() const {
    // Digit 8 marks the whole row, while this test picks out the cells that caused it: with 50 in
    // c[13] and 0 in c[14], only c[13] qualifies. The column is captured by value because the test
    // is used after describe() has returned.
    const auto positive_transfer = [](const AmountColumn& column) {
        return [column](ConstRow row) { return other_transfers(row) && row[column] > 0; };
    };
    ReportColumns columns = leading_columns(u"1. Наименование показателя", u"2. Код строки",
                                            key_column(col::kod, u"3. Код дохода по БК", 150).mask(dohod_mask));
    // Must be done before amounts are appended, while the code is still the last column.
    columns.back() = std::move(columns.back()).red_if(wrong_level);
    for (const AmountColumn& amount : shown_amounts_317()) {
        ReportColumn column = amount_317(amount);
        // The exclusions and the three levels they are compared with share the rule, so both sides
        // of the comparison turn red.
        if (one_of(amount, col::c[7], col::c[13], col::c[14], col::c[15]))
            column = std::move(column).red_if(too_much_plan);
        if (one_of(amount, col::c[20], col::c[26], col::c[27], col::c[28]))
            column = std::move(column).red_if(too_much_fact);
        if (contains(approved_by_level + executed_by_level + Columns{col::c[6], col::c[19]}, amount))
            column = std::move(column).yellow_if(positive_transfer(amount));
        columns.push_back(std::move(column));
    }
    return described(std::move(columns), "f_317_d", "1. Доходы бюджета");
}

class k_317i : public Section317 {
public:
    using Section317::Section317;

private:
    static constexpr ErrorDigit wrong_level{1};

    int rasdel() const override { return 3; }
    FormDescription describe() const override;
    // Sources have no check beyond the common ones, so the focusing follows directly.
    Table itog_click(Table rows, const Totals& totals) override {
        Table lines = totalled(std::move(rows), totals, wrong_level);
        focus_on_first_error(lines, totals);
        return lines;
    }
    // A new report is the section's lines.
    void new_templ() override { set_rows(itog_click(rows().structure(), Totals{})); }
};

const ReportClass<k_317i> registered_sources("k_317i");

// Builds a test for one column, which it holds by value. A code with "510" from position 18 and an
// amount of 100 is caught; -100 is not, as an increase of balances is expected with a minus.
RowTest increase_above_zero(const AmountColumn& column) {
    return [column](ConstRow row) { return slice(row[col::kod], 18, 3) == increase_of_balances && row[column] > 0; };
}
RowTest excluded_on_balances(const AmountColumn& column) {
    return [column](ConstRow row) { return is_balance_line(row) && row[column] != 0; };
}

// The sources as a year before 2016 reports them: the settlements in one pair of columns, the consolidated budget and
// its exclusions in columns of their own.
ReportColumns sources_before_2016() {
    // In this layout the code turns red on any error digit, whereas the later one reacts to the
    // wrong level only.
    ReportColumns columns =
        leading_columns(u"1.Наименование показателя", u"2.Код строки",
                        key_column(col::kod, u"3.Код источника", 150).mask(ist_mask).red_if([](ConstRow row) {
                            return row[col::id] != 0;
                        }));
    // The numbers do not mean the same as in the later layout: here c[13] is the execution of the
    // consolidated budget, there it is an approved amount of one level. Go by the captions when
    // moving a rule between the two.
    const AmountColumn c5 = col::c[5], c8 = col::c[8], c9 = col::c[9], c10 = col::c[10], c11 = col::c[11],
                       c13 = col::c[13], c16 = col::c[16], c17 = col::c[17], c18 = col::c[18], c19 = col::c[19];
    columns.insert(
        columns.end(),
        {amount_column(c5, u"6. Утверждено: конс. БС РФ").read_only().red_if(increase_above_zero(c5)),
         amount_column(c11, u"7. Суммы, подлежащие исключению").read_only().red_if(excluded_on_balances(c11)),
         amount_column(c8, u"10. Утверждено: бюджеты ГО"), amount_column(c9, u"11. Утверждено: бюджеты МР"),
         amount_column(c10, u"12. Утверждено: бюджеты ГиСП"),
         amount_column(c13, u"16. Исполнено: конс. БС РФ").read_only().red_if(increase_above_zero(c13)),
         amount_column(kontrol, u"Контроль по ф.0503125").read_only().not_exchanged().red_if([](ConstRow row) {
             // Absolute values are compared, so 500 against -500 agrees. A zero control means
             // nothing to compare with, and calculated lines are not compared.
             return !row[col::calc_mark] && row[kontrol] != 0 && abs(row[col::c[13]]) != abs(row[kontrol]);
         }),
         amount_column(c19, u"17. Суммы, подлежащие исключению").read_only().red_if(excluded_on_balances(c19)),
         amount_column(c16, u"20. Исполнено: бюджеты ГО"), amount_column(c17, u"21. Исполнено: бюджеты МР"),
         amount_column(c18, u"22. Исполнено: бюджеты ГиСП"), amount_column(c54, u"11. Корректировка план МР"),
         amount_column(c55, u"12. Корректировка план ГСП").not_exchanged(),
         amount_column(c59, u"21. Корректировка факт МР ф.125").not_exchanged(),
         amount_column(c60, u"22. Корректировка факт ГСП ф.125").not_exchanged()});
    return columns;
}

FormDescription k_317i::describe() const {
    // Kept in the table and in the exchange; nothing here reads or writes it.
    const ReportColumn discriminator = plain_column(IntColumn(u"str1"), u"Дискриминатор", 50).shown(false);
    // The earlier layout returns here, so the rules below apply only from 2016 on.
    if (context().year() < 2016) {
        ReportColumns columns = sources_before_2016();
        columns.push_back(discriminator);
        return described(std::move(columns), "f_317_i", "3. Источники финансирования дефицита бюджета");
    }
    ReportColumns columns = leading_columns(u"1.Наименование показателя", u"2.Код строки",
                                            key_column(col::kod, u"3. Код ИФДБ по БК", 150).mask(ist_mask));
    columns.back() = std::move(columns.back()).red_if(wrong_level);
    for (const AmountColumn& amount : shown_amounts_317()) {
        ReportColumn column = amount_317(amount);
        if (one_of(amount, col::c[6], col::c[19])) column = std::move(column).red_if(increase_above_zero(amount));
        if (one_of(amount, col::c[7], col::c[10], col::c[13], col::c[14], col::c[15]))
            column = std::move(column).red_if(excluded_on_balances(col::c[7]));
        if (one_of(amount, col::c[7], col::c[13], col::c[14], col::c[15]))
            column = std::move(column).red_if(too_much_plan);
        // For the execution, the same rule colours only the exclusion itself.
        if (amount == col::c[20]) column = std::move(column).red_if(excluded_on_balances(col::c[20]));
        if (one_of(amount, col::c[20], col::c[26], col::c[27], col::c[28]))
            column = std::move(column).red_if(too_much_fact);
        columns.push_back(std::move(column));
    }
    columns.push_back(discriminator);
    return described(std::move(columns), "f_317_i", "3. Источники финансирования дефицита бюджета");
}

}  // namespace
}  // namespace zelmina
