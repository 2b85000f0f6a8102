#pragma once

#include "control/operands/block.h"
#include "control/run.h"

namespace zelmina {
class LastYearSide;
}

namespace zelmina::operands {

// What the blocks of a run are made from. It must outlive the blocks and their operands.
class Scope {
public:
    Scope(ControlRun& run, const FormulaRows& formulas);

    ControlRun& run;
    const FormulaRows& formulas;

    Holders participants;
    Holders base;         // the participants of the base kind
    Holders chosen_base;  // those of them that were chosen themselves, and not for their INN
    Holders chosen;       // the participants that were chosen themselves, of any kind
    Holders temporary;    // the participants of kind 3: funds in temporary disposal

    bool monthly() const { return run.is(ControlPeriod::monthly); }
    bool annual() const { return run.is(ControlPeriod::annual); }
    bool has_digit(char16_t digit) const { return run.prvidbud.contains(digit); }
    // Whether a formula row names such a form, so that its tables must be looked at.
    bool names(QStringView part_of_kodf) const;

    // The participants of a kind of support.
    Holders of_kind(Funding kind) const;

    // The directory's organisations of a kind of support, 2 to 7, that have the INN of a participant.
    Holders institutions(Funding kind) const;
    // Lets the one chosen organisation have zeros on the forms of a state assignment that it does not keep.
    void assume_state_assignment();

    // Whether the form that replaces another in a liquidation (0503230, its 0503110) is the one to read: a
    // participant that is no mere consolidator has amounts in it.
    bool is_in_use(QStringView table, const Columns& amounts) const;

private:
    std::optional<Organisation> assumed_;
};

// The tables of blocks of the two runs. Where a formula has several relation rows, that of the first block serves.
Blocks budget_report_blocks(Scope& scope);
Blocks consolidated_report_blocks(Scope& scope);

// Their parts, by subject.
Block settlements_125(const Scope& scope);
Block income_127(const Scope& scope);
Block expenses_127(const Scope& scope);
Block sources_127(const Scope& scope);
Block income_117(const Scope& scope);
Block annual_income_117(const Scope& scope);
Block expenses_117(const Scope& scope);
Block sources_117(const Scope& scope);
Blocks obligations_128(const Scope& scope);

Blocks attachments(const Scope& scope);
Block debts_169(const Scope& scope);
Blocks closing_110(const Scope& scope);
Block consolidated_closing_310(const Scope& scope);

Blocks institution_settlements(const Scope& scope);
Blocks institution_reports(const Scope& scope, bool has_execution_data);
Blocks budget_institutions(const Scope& scope);

// Of the control between the years: this year's at the report date, and three months earlier; last year's.
Blocks this_years_blocks(Scope& scope);
Blocks quarter_start_blocks(Scope& scope);
Blocks last_years_blocks(Scope& scope, const LastYearSide& last);
// Their blocks of 0503387, this year's and last year's December, of these organisations.
Block executed_387(const Scope& scope, const Holders& of);
Block audited_387(const Holders& of);

// Of the consolidated report's control between the years, in the current set of columns and forms or the older one.
enum class YearBlocks { current, older };
Blocks consolidated_this_years_blocks(Scope& scope, YearBlocks variant);
Blocks consolidated_last_years_blocks(Scope& scope, const LastYearSide& last, YearBlocks variant);

// Of the control of the institutions' forms: of the month; this year's and last year's against each other.
Blocks institution_blocks(Scope& scope);
Blocks institution_blocks_now(Scope& scope);
Blocks institution_blocks_of_last_year(Scope& scope, const LastYearSide& last);

// The amounts of the total line "Всего" of each organisation are those of its entered lines. A total line that was
// saved before its lines changed would be stale.
Table with_fresh_totals(Table rows, const Columns& amounts);

// The sections of obligations follow an account's lines with their total under the same account: read both, and the
// account would count twice. The grand total stands under "Всего" and is read as it is.
const OfRow not_account_total = OfRow(
    [](ConstRow row) { return !row.get(col::calc_mark).value_or(false) || row[col::chet].trimmed() == u"Всего"; });

inline Blocks& operator+=(Blocks& blocks, const Blocks& more) {
    blocks.insert(blocks.end(), more.begin(), more.end());
    return blocks;
}

}  // namespace zelmina::operands
