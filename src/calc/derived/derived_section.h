#pragma once

// What the calculations of a budget execution report from other saved reports have in common.

#include "calc/calculation.h"
#include "calc/scheme_options.h"

namespace zelmina {

class Context;

// The section that is being calculated: 1 incomes, 2 expenses, 3 sources of financing.
class DerivedSection {
public:
    DerivedSection(Context& context, const CalculationOrder& order, int rasdel);

protected:
    enum class Whose {
        others,   // the organisations that take part in the consolidation
        members,  // and the calculating one, if it takes part too
        own,
    };

    // As the first line of this section has it, and as the first line of the whole scheme does.
    bool option(const FlagColumn& name) const;
    bool scheme_option(const FlagColumn& name) const { return option_of(scheme_, name); }

    // This section's table of a form: table_of_section(u"m", u"124") is "mdoh_124", "mras_124" or "mist_124".
    QString table_of_section(QStringView prefix, QStringView form) const;
    // `kod`, or `ved` of an expense: the column that begins with the administrator.
    const TextColumn& code() const { return rasdel_ == 2 ? col::ved : col::kod; }

    // The month's saved rows.
    Table saved(QStringView table, Whose whose, const RowTest& where) const;
    // The report's own saved rows that a plan is carried from. When the month has none, the user is offered those
    // of the month before.
    Table saved_plan(const RowTest& where) const;

    // The rows with the report's columns; of their amounts only the listed ones stay.
    Table as_report_rows(const Table& rows, const Columns& amounts) const;
    // The same with other amounts: each of the report's is the sum of the listed columns.
    Table as_report_rows(const Table& rows, const Columns& plan, const Columns& fact) const;

    // Each leaves the codes as they are when the scheme keeps that part.
    void cut_administrator(Table& rows) const;
    void cut_sub_kind(Table& rows) const;
    void cut_article(Table& rows) const;

    Calculation result(Table rows, Table dropped = {}) const;

    Context& context_;
    const CalculationOrder& order_;
    const int rasdel_;

private:
    Table scheme_;
};

// A row that is no total and has a code: `kod`, or the section of an expense.
bool is_coded_detail(ConstRow row);

}  // namespace zelmina
