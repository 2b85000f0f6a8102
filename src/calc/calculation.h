#pragma once

#include <functional>

#include "table/table.h"

namespace zelmina {

struct FormRow;
struct Organisation;
class Transaction;

// The report that is to be calculated.
struct CalculationOrder {
    const FormRow& form;
    const Organisation& organisation;
    int month;
    const Table& rows;  // as they stand, with the columns that the result should have
};

// A saved report of the same organisation and month that may not exist beside this one.
struct ReplacedReport {
    QString table;
    RowTest where = {};  // its rows of a shared table
};

// What "Расчет" makes of a report's rows.
struct Calculation {
    enum class End {
        unchanged,  // there was nothing to calculate from, or the user declined
        emptied,    // the sources hold nothing for this report
        replaced,
        failed,  // the user has been told why; the report stays as it was
    };

    End end = End::unchanged;
    Table rows = {};
    Table dropped = {};                         // what was left out for want of a code in the classifier
    std::vector<ReplacedReport> replaced = {};  // the user has agreed that saving these rows deletes them
    // What the save of these rows makes lasting with them: marks in schemes, the copy of the postings.
    std::function<void(Transaction&)> on_save = {};
    // The notices that said the form was calculated: a report that is left with no row takes them back.
    QStringList notices = {};
    // Nothing was calculated, and the user has been told why or has declined: the window adds nothing of its own.
    bool told = false;

    static Calculation of(Table rows) { return {rows.empty() ? End::emptied : End::replaced, std::move(rows)}; }
    static Calculation failure() { return {End::failed}; }
};

}  // namespace zelmina
