// The blocks of the control of the institutions' forms in the month: the institution's own forms, and the forms
// of budget activity that the INN's organisation of the budget's kind saved (their formula rows carry the
// constant 191). Where a form is made for each kind of support, its code ends in the kind's digit.

#include <algorithm>
#include <iterator>
#include <set>

#include "control/institution_control.h"
#include "control/operands/institution_forms.h"
#include "control/run.h"
#include "table/amounts.h"

namespace zelmina::operands {
namespace {

// A row without a section number counts as section 0 and passes, unlike in in_part of the late
// forms, where it belongs to nothing.
OfRow section_below(int section) {
    return OfRow([section](ConstRow row) { return row.get(IntColumn(u"rasdeln")).value_or(0) < section; });
}

// Builds the blocks in reading order. The methods depend on each other through one flag,
// budget_has_387_, which budget_activity_first sets and plan_737 reads; everything else comes from
// the scope and stays unchanged. An object is meant for a single pass of all().
class MonthBlocks {
public:
    explicit MonthBlocks(Scope& scope)
        : scope_(scope), tables_(scope.run.tables), base_(scope.of_kind(Funding::state_assignment)) {}

    // The order of the calls is part of the result, because the relation read first is the one
    // compared. Blocks whose kind has no institutions are dropped once, at the end, so the methods
    // need not check for empty lists.
    Blocks all() {
        Blocks blocks{results_721()};
        for (const Funding kind : kinds_of_institutions) blocks.push_back(settlements_725(kind));
        // Must come before the blocks of plan_737, which look at the flag set here. If it came
        // later, the plan would always leave out the formulas that compare with 0503387.
        blocks += budget_activity_first();
        // A form of every kind before the next form: of two relations of a formula, the one read first is compared.
        for (const Funding kind : kinds_of_institutions) blocks.push_back(bank_accounts_779(kind));
        for (const Funding kind : kinds_of_institutions) blocks.push_back(accounts_772(kind));
        blocks += budget_activity_then();
        // For 0503773 only three of the five kinds are read, and the changes of all three come
        // before the reasons.
        const Funding kinds_of_773[]{Funding::own_income, Funding::state_assignment, Funding::other_purposes};
        for (const Funding kind : kinds_of_773) blocks.push_back(balance_changes_773(kind));
        for (const Funding kind : kinds_of_773) blocks.push_back(balance_reasons_773(kind));
        for (const Funding kind : kinds_of_institutions) blocks.push_back(plan_737(kind));
        for (const int section : {2, 3, 4}) {
            for (const Funding kind : kinds_of_institutions) blocks.push_back(obligations_738(kind, section));
        }
        blocks += balance_730();
        blocks += {cash_flows_723(), disbursements_723()};
        for (const Funding kind : kinds_of_institutions) blocks.push_back(assets_768(kind));
        blocks += {accounts_771(), investments_776()};
        blocks += late_forms();
        return of_existing_kinds(std::move(blocks));
    }

private:
    // The loops in all() name their variable kind and so hide this function; the methods call
    // their parameter funding to keep it within reach.
    Holders kind(Funding funding) const { return scope_.of_kind(funding); }

    // The test on "Итого" drops every formula row that contains the word, not only those that
    // consist of it.
    Block results_721() const {
        return {.formulas = placed("f_721") && !nstr.has("Итого"),
                .table = "k_721",
                .of = base_,
                .rules = {{.same = {same_line}}},
                .columns = columns(4, {5, 6, 7}),
                .adding = Adding::per_row,
                .conditions = Conditions::in_evaluation};
    }

    // An ngr of 4 reads column 6 and an ngr of 5 reads column 7; there is no default column. The
    // correspondent account is tested by correspondent_fits, which also understands a plain kod of
    // five or six characters.
    Block settlements_725(Funding funding) const {
        return {.formulas = placed(of_kind("f_725.", funding)),
                .table = "m_725",
                .of = kind(funding),
                .rows = not_computed,
                .rules = {{.same = {nstr == text(u"f_chet")}, .also = correspondent_fits}},
                .columns = {{}, {{4, c(6)}, {5, c(7)}}}};
    }

    // A formula line can name either a total, found by its bchet, or the first six characters of
    // an account. Totals are not read by the account rule, so they are not added to the entries
    // they sum up.
    Block bank_accounts_779(Funding funding) const {
        return {.formulas = placed(of_kind("f_779.", funding)),
                .table = "g_779",
                .of = kind(funding),
                .rows = any_amount({c(3), c(4), c(5), c(6)}),
                .rules = {{.same = {nstr == text(u"bchet")}, .rows = totals},
                          {.same = {nstr == account.at(1, 6)}, .rows = not_computed}},
                .columns = columns(3, {4, 5, 6}),
                .adding = Adding::per_row};
    }

    Block accounts_772(Funding funding) const {
        return {.formulas = placed(of_kind("f_772.", funding)),
                .table = "g_772",
                .of = kind(funding),
                .rows = section_below(3),
                .rules = {{.same = {nstr == account.at(1, 5)}}},
                .columns = columns(2, {3}),
                .adding = Adding::per_row};
    }

    Block balance_changes_773(Funding funding) const {
        // The code gets the kind's digit and then the part, here 1. The block looks for it inside
        // kodf, so a longer code that contains it is taken too.
        const QString code = of_kind("f_773.", funding) + ".1";
        return {.formulas = kodf.has(code) && !nstr.empty() && !nstr.is("Итого"),
                .table = "g_773",
                .of = kind(funding),
                .rules = {{.same = {nstr == text(u"str_kod")}}},
                .columns = columns(5, {1, 2, 3, 4, 6, 7, 8, 9}),
                .adding = Adding::per_row,
                .conditions = Conditions::in_gathering};
    }

    Block balance_reasons_773(Funding funding) const {
        const QString code = of_kind("f_773.", funding) + ".2";
        const auto line_of_code = [](const FormulaRow& formula, ConstRow row) {
            return row[col::str_num] == 10 * Decimal::leading(formula.kod.trimmed()).to_int();
        };
        // The line whose number the row's code writes with a 9 after it: "01" is line 19.
        const auto line_after = [](const FormulaRow& formula, ConstRow row) {
            // Without this flag a text such as "Итог" would convert to 0 and could match a line
            // numbered 0.
            bool is_number = false;
            const int line = (formula.nstr.trimmed() + u'9').toInt(&is_number);
            return is_number && row[col::str_num] == line;
        };
        // With an empty kod the whole account must agree. With a kod the first nine characters
        // must agree and the line must be the one the kod leads to. The last rule has no condition
        // and is tried for every formula row, but it finds a line only when nstr is a number.
        return {.formulas = kodf.has(code) && !nstr.empty() && !nstr.is("Итого"),
                .table = "g2_773",
                .of = kind(funding),
                .rules = {{.when = kod.empty(), .same = {nstr == account}},
                          {.when = !kod.empty(), .same = {nstr.at(1, 9) == account.at(1, 9)}, .also = line_of_code},
                          {.same = {}, .also = line_after}},
                .columns = {c(2)},
                .adding = Adding::per_rule};
    }

    Block plan_737(Funding funding) const {
        OfFormula formulas = placed(of_kind("f_737.", funding));
        // The flag must already hold the answer of budget_activity_first.
        if (!budget_has_387_) {
            // Without 0503387 the formulas that compare with it are left out here too.
            std::set<int> with_387;
            // Rows of one formula share nn, so a single row that names 387 marks the whole
            // formula. If formula 12 compares f_737 with f_387, its f_737 rows are left out as
            // well; otherwise they would be compared with nothing.
            for (const FormulaRow& row : scope_.formulas) {
                if (row.kodf.contains(u"387")) with_387.insert(row.nn);
            }
            // The set is copied into the test, which is still used after this method has ended.
            formulas = formulas && OfFormula([with_387](const FormulaRow& row) { return !with_387.contains(row.nn); });
        }
        // A row with neither pr nor kod takes its line as it is. The star takes only totals with
        // an empty str_kod, and a kod takes the line with the same str_kod. A row with both a star
        // and a kod meets two of the rules. Conditions see column 5, whichever column ngr takes.
        return {.formulas = formulas,
                .table = "k_737",
                .of = kind(funding),
                .rules = {{.when = pr.empty() && kod.empty(), .same = {same_line}},
                          {.when = pr.is("*"), .same = {same_line}, .rows = totals && text(u"str_kod").empty()},
                          {.when = !kod.empty(), .same = {same_line, kod == text(u"str_kod")}}},
                .columns = columns(5, {4, 6, 7, 8, 9}),
                .adding = Adding::per_rule,
                .conditions = Conditions::in_both,
                .tested_columns = ColumnMap{c(5)}};
    }

    // The formula row's constant names the section: 2 expenses, 3 sources, 4 the lines of the whole form.
    Block obligations_738(Funding funding, int section) const {
        // The parameter hides the function section(), hence the full name. The table and the rules
        // are left open here and must be filled in by each branch below.
        Block block{.formulas = placed(of_kind("f_738.", funding)) && zelmina::operands::section(section),
                    .of = kind(funding),
                    .columns = columns(11, {4, 5, 6, 7, 8, 9, 10}),
                    .adding = Adding::per_row,
                    .conditions = Conditions::in_both,
                    .tested_columns = ColumnMap{c(11)}};
        if (section == 2) {
            const RowText line_key([](ConstRow row) { return QString::number(row[col::str_num]).left(3); });
            block.table = "kras_738";
            // An empty kod reads the totals, or the separate lines when pr is filled. Those are
            // never mixed in one rule, since a total added to its own lines would count them
            // twice. A kod narrows the separate lines to one vid.
            block.rules = {
                {.when = kod.empty() && pr.empty(), .same = {nstr == line_key}, .rows = totals},
                {.when = kod.empty() && !pr.empty(), .same = {nstr == line_key}, .rows = not_computed},
                {.when = !kod.empty(), .same = {nstr == line_key, kod == text(u"vid")}, .rows = not_computed}};
        } else if (section == 3) {
            block.table = "kist_738";
            // The rule compares with str_voc, which each row gets here from the scheme's line of
            // the same str_num. A row unknown to the scheme gets an empty cell.
            block.prepare = with_scheme_cell(tables_, "templ738", {{"str_num", "str_num"}}, "str_voc");
            // A formula row with a kod meets no rule in section 3.
            block.rules = {{.when = kod.empty(), .same = {nstr == number(u"str_voc")}, .rows = totals}};
        } else {
            block.table = "k_738";
            block.rules = {{.same = {nstr == text(u"str_voc")}}};
            // Frees the conditions from column 11, which was set for the other two sections.
            block.tested_columns.reset();
        }
        return block;
    }

    // Each institution's balance is its separating balance where it has one; its codes say which it is.
    Blocks balance_730() const {
        // Makes the same block for the usual and the separating balance; only the table, the
        // institutions and the code shown differ.
        const auto balance = [&](const QString& table, const Holders& of, const QString& shown) {
            const auto line_999 = [](const FormulaRow& formula, ConstRow row) {
                // A formula line "999" stands for the line numbered 9999, whatever str_kod that
                // line has.
                return formula.nstr.trimmed() == u"999" && row[col::str_num] == 9999;
            };
            return Block{.formulas = placed("f_730"),
                         .table = table,
                         .of = of,
                         .rules = {{.same = {nstr == text(u"str_kod")}}, {.same = {}, .also = line_999}},
                         .columns = columns(3, {4, 5, 6, 7, 8, 9, 10}),
                         .adding = Adding::per_row,
                         .conditions = Conditions::in_both,
                         .shown_kodf = shown};
        };
        // The reference is matched by line alone and, unlike the balance, sets no conditions of
        // its own.
        const auto reference = [&](const QString& table, const Holders& of, const QString& shown) {
            return Block{.formulas = placed("s_730"),
                         .table = table,
                         .of = of,
                         .rules = {{.same = {same_line}}},
                         .columns = columns(4, {5, 6, 7, 8, 9, 10, 11}),
                         .adding = Adding::per_row,
                         .shown_kodf = shown};
        };
        // An amount in column 6 or 10 of k_830 is what makes an institution count as keeping the
        // separating balance. When scope.names says no, the table is not read and the list is
        // empty.
        const Holders separate =
            scope_.names(u"f_730") ? reporting_on_separate(scope_, base_, u"k_830", {c(6), c(10)}) : Holders();
        // Settled apart from the balance and by other columns, 7 and 11, so an institution may
        // have its balance on one form and its reference on the other.
        const Holders separate_reference =
            scope_.names(u"s_730") ? reporting_on_separate(scope_, base_, u"g_830", {c(7), c(11)}) : Holders();
        // The lists in each pair do not overlap, which keeps an institution from being counted
        // twice.
        return {balance("k_730", without(base_, separate), {}), balance("k_830", separate, "f_830"),
                reference("g_730", without(base_, separate_reference), {}),
                reference("g_830", separate_reference, "s_830")};
    }

    Block cash_flows_723() const {
        // The constant chooses the way of matching: 0 by the line, 2 by str_kod. A formula row
        // with another constant finds nothing.
        return {.formulas = placed("f_723.1"),
                .table = "k_723",
                .of = base_,
                // The sign of the line is the scheme's of the same key, whatever number the line is printed under.
                .prepare = with_scheme_cell(tables_, "templ723", {{"str_num1", "str_num1"}}, "znak"),
                .rules = {{.when = zelmina::operands::section(0), .same = {same_line}},
                          {.when = zelmina::operands::section(2), .same = {nstr == text(u"str_kod")}}},
                .columns = columns(4, {5}),
                .adding = Adding::per_row,
                .conditions = Conditions::in_gathering};
    }

    Block disbursements_723() const {
        // A three-character kod can mean two things; the mark "ВР" in coment decides that it is
        // compared with vid instead of eco_st.
        const OfFormula by_kind = coment.has("ВР");
        // The length of kod chooses the column: three characters go to eco_st or vid, four to
        // rasd. An empty kod reads only totals and only with a star, so a row with an empty kod
        // and no star finds nothing.
        return {.formulas = placed("f_723.4"),
                .table = "k2_723",
                .of = base_,
                .rules = {{.when = kod.length(3) && !by_kind, .same = {same_line, kod == text(u"eco_st")}},
                          {.when = kod.length(3) && by_kind, .same = {same_line, kod == text(u"vid")}},
                          {.when = kod.length(4), .same = {same_line, kod == text(u"rasd")}},
                          {.when = kod.empty() && pr.is("*"), .same = {same_line}, .rows = totals}},
                .columns = {c(7)},
                .adding = Adding::per_rule};
    }

    Block assets_768(Funding funding) const {
        return {.formulas = placed(of_kind("f_768.", funding)),
                .table = "g_768",
                .of = kind(funding),
                .rules = {{.same = {same_line}}},
                .columns = columns(4, {5, 6, 7, 8, 9, 10, 11}),
                .adding = Adding::per_row,
                .conditions = Conditions::in_both};
    }

    // Each kind of support lists its own investments, and the first digit of each account names the kind: a formula
    // row chooses its kind by that digit, so every kind's rows are read.
    Block accounts_771() const {
        // One block covers the institutions of all five kinds, one kind after another. A kind
        // without institutions adds nothing to the list.
        Holders of;
        for (const Funding funding : kinds_of_institutions) std::ranges::copy(kind(funding), std::back_inserter(of));
        // The length of the formula line says how much of the account is compared: "42153" takes
        // every account that begins so. Lines of other lengths than four to six characters find
        // nothing.
        return {.formulas = placed("f_771"),
                .table = "g_771",
                .of = of,
                .rows = not_computed,
                .rules = {{.when = nstr.length(4), .same = {nstr == account.at(1, 4)}},
                          {.when = nstr.length(5), .same = {nstr == account.at(1, 5)}},
                          {.when = nstr.length(6), .same = {nstr == account.at(1, 6)}}},
                .columns = {c(2)},
                .adding = Adding::per_row};
    }

    Block investments_776() const {
        return {.formulas = placed("f_776"),
                .table = "g_776",
                .of = base_,
                .rules = {{.same = {same_line}}},
                .columns = columns(3, {4, 5}),
                .adding = Adding::per_row};
    }

    // The forms of budget activity, by what the run's budget digit says is the INN's report.

    Blocks budget_activity_first() {
        // The list may be empty; the blocks are still made and are dropped at the end of all().
        // Only 0503387 is checked here, because its absence also changes the plan.
        const Holders budget = kind(Funding::budget);
        const bool of_budget = scope_.run.prvidbud == u"4";
        Blocks blocks;

        // The budget digit chooses the table, and the same ngr then leads to another column: 25
        // reads column 25 in k_387 but column 5 in k_387m, and 5 reads column 4 there.
        const QString table_387 = of_budget ? "k_387" : "k_387m";
        const ColumnMap columns_387 =
            of_budget ? ColumnMap{{}, {{5, c(5)}, {25, c(25)}}} : ColumnMap{{}, {{5, c(4)}, {25, c(5)}}};
        if (scope_.names(u"f_387") && !budget.empty()) {
            // These are the same two columns that the block reads, so a form saved with both of
            // them empty counts as not reported.
            const Columns amounts = of_budget ? Columns{c(5), c(25)} : Columns{c(4), c(5)};
            // One organisation with an amount is enough to set the flag.
            budget_has_387_ = !using_separate(scope_, budget, table_387, amounts).empty();
        } else {
            // A run that does not name 0503387, or has no budget organisation, is treated as one
            // where the form is missing.
            budget_has_387_ = false;
        }
        if (budget_has_387_) {
            // A condition sees the first of the two columns, whichever `ngr` takes.
            blocks.push_back({.formulas = placed("f_387"),
                              .table = table_387,
                              .of = budget,
                              .rules = {{.same = {nstr == text(u"ctr")}}},
                              .columns = columns_387,
                              .conditions = Conditions::in_both,
                              .tested_columns = ColumnMap{of_budget ? c(5) : c(4)}});
        }
        blocks += debts_169(budget, of_budget);
        // An ngr of 7 reads column 6 and an ngr of 8 reads column 7; there is no default column.
        blocks.push_back({.formulas = placed("f_125"),
                          .table = "m_125",
                          .of = budget,
                          .rows = not_computed,
                          .rules = {{.same = {nstr == text(u"f_chet")}, .also = correspondent_fits}},
                          .columns = {{}, {{7, c(6)}, {8, c(7)}}}});
        // The same three digits make both the form code and the table name, so "371" gives f_371
        // and g_371. Only an ngr of 2 is mapped to a column.
        const QString code_171 = of_budget ? "371" : "171";
        blocks.push_back({.formulas = placed("f_" + code_171),
                          .table = "g_" + code_171,
                          .of = budget,
                          .rows = not_computed,
                          .rules = {{.same = {nstr == account.at(1, 6)}}},
                          .columns = {{}, {{2, c(2)}}}});
        return blocks;
    }

    Blocks debts_169(const Holders& budget, bool of_budget) const {
        const QString form_code = of_budget ? "f_369" : "f_169";
        const RowText account_part = code.at(2, 5);
        // Returns a test for three characters of kodbk from a given position, so the rules below
        // can look at different parts of it.
        const auto ending_is_kod = [](int from) {
            return [from](const FormulaRow& formula, ConstRow row) {
                return slice(row[TextColumn(u"kodbk")], from, 3) == formula.kod.trimmed();
            };
        };
        ColumnMap amounts;
        // The columns run from 2 to 5 for digit "4" and from 2 to 11 otherwise. There is no
        // default, so ngr must name one of them.
        for (int number = 2; number <= (of_budget ? 5 : 11); ++number) amounts.with({number});
        // The letter of the side goes straight after the form code, as in "f_169д", and also
        // filters the rows.
        const auto side = [&](const QString& letter, std::vector<Rule> rules) {
            return Block{.formulas = placed(form_code + letter),
                         .table = of_budget ? "g_369" : "g_169",
                         .of = budget,
                         .rows = of_side(letter),
                         .rules = std::move(rules),
                         .columns = amounts,
                         .adding = Adding::per_row,
                         .conditions = Conditions::in_gathering};
        };
        // With an empty pr the kod is compared with the 18th to 20th characters of kodbk, with "D"
        // with the 4th to 6th. Debtor rows without a three-character kod find nothing.
        std::vector<Rule> debtors{
            {.when = kod.length(3) && pr.empty(), .same = {nstr == account_part}, .also = ending_is_kod(18)},
            {.when = kod.length(3) && pr.is("D"), .same = {nstr == account_part}, .also = ending_is_kod(4)}};
        std::vector<Rule> creditors{
            {.when = kod.length(3) && pr.empty(), .same = {nstr == account_part}, .also = ending_is_kod(18)}};
        if (scope_.run.prvidbud == u"3") {
            // Only for digit "3" can creditors also be named by the three-character synthetic part
            // or by the whole code. These rules do not look at kod.
            creditors.push_back({.when = pr.empty(), .same = {nstr == code.at(2, 3)}});
            creditors.push_back({.when = pr.empty(), .same = {nstr == code}});
        }
        return {side(u"д"_s, std::move(debtors)), side(u"к"_s, std::move(creditors))};
    }

    Blocks budget_activity_then() const {
        const Holders budget = kind(Funding::budget);
        const QString digit = scope_.run.prvidbud;
        const ColumnName fact(u"fact"), plan(u"plan"), limit(u"limit");
        QString form_code, expenses, income, balance;
        ColumnMap spent, received, balance_columns;
        ColumnName executed = fact;  // what a condition on the expenses sees, whichever column `ngr` takes
        RowText kind_of_expense = text(u"vid");
        // Each branch must set the form codes, the tables and the columns together, since the same
        // ngr means different columns: 4 is the plan for digit "3", while digit "4" uses 6 and 19.
        // Any other digit falls to the last branch.
        if (digit == u"3") {
            form_code = "f_117", expenses = "mras_117", income = "mdoh_117", balance = "f_120";
            spent = {{}, {{5, fact}, {4, plan}}};
            received = {fact, {{4, plan}}};
        } else if (digit == u"4") {
            form_code = "f_317", expenses = "kras_317", income = "kdoh_317", balance = "f_320";
            spent = {{}, {{19, c(19)}, {6, c(6)}}};
            received = {c(19), {{6, c(6)}}};
            // Here the kind of expense is cut from the 18th to 20th characters of kod, not read
            // from vid.
            kind_of_expense = text(u"kod").at(18, 3);
            // Conditions must follow the column of this table, as it is read by number and not by
            // the name fact.
            executed = c(19);
        } else {
            form_code = "f_127", expenses = "kras_127", income = "kdoh_127", balance = "f_130";
            spent = {{}, {{9, fact}, {4, plan}, {5, limit}}};
            received = {fact, {{4, plan}}};
        }
        balance_columns = digit == u"4" ? columns(5, {18}) : columns(3, {5, 6, 8});

        // Expenses and income share one form code. The zeros are divided by kod, empty for
        // expenses and filled for income, so a formula row does not get them from both. For income
        // the code "00010302230010000110" answers to 103 in nstr, from the 4th character, and 110
        // in kod; without a kod all 17 characters from the 4th on must agree. The balance table
        // takes its number from the form code: "f_120" gives "k_120".
        return {{.formulas = placed(form_code),
                 .table = expenses,
                 .of = budget,
                 .rows = not_computed,
                 .rules = {{.same = {nstr == kind_of_expense}}},
                 .columns = spent,
                 .conditions = Conditions::in_both,
                 .tested_columns = ColumnMap{executed},
                 .zeros_for = placed(form_code) && kod.empty()},
                {.formulas = placed(form_code),
                 .table = income,
                 .of = budget,
                 .rows = not_computed,
                 .rules = {{.when = !kod.empty(), .same = {nstr.at(4, 3) == code.at(4, 3), kod == code.at(18, 3)}},
                           {.when = kod.empty(), .same = {nstr.at(4, 17) == code.at(4, 17)}}},
                 .columns = received,
                 .zeros_for = placed(form_code) && !kod.empty()},
                {.formulas = placed(balance),
                 .table = "k_" + balance.mid(2),
                 .of = budget,
                 .rules = {{.same = {same_line}}},
                 .columns = balance_columns,
                 .conditions = Conditions::in_both}};
    }

    Blocks late_forms() const { return late_institution_forms(scope_); }

    Scope& scope_;
    ControlTables& tables_;
    // Taken once when the object is made; every form without a kind of its own reads from this
    // list.
    const Holders base_;
    // Stays false until budget_activity_first finds an amount on 0503387.
    bool budget_has_387_ = false;
};

}  // namespace

Blocks institution_blocks(Scope& scope) {
    // The object is gone once the blocks are returned. Their functions hold copies or the tables
    // of the run, so the run must outlive them, but the object need not.
    return MonthBlocks(scope).all();
}

}  // namespace zelmina::operands
