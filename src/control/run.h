#pragma once

// What the preliminary checks and the gathering of operands share during one run.

#include <map>
#include <memory>

#include "app/context.h"
#include "control/finding.h"
#include "control/request.h"

namespace zelmina {

// The tables of a year folder, each read once. The references last as long as this does.
// A table that is missing throws an Error that names it.
class ControlTables {
public:
    ControlTables(const YearFolder& folder, int month) : folder_(folder), months_{month} {}
    // Last year's tables, of these months, and what their missing table is called.
    ControlTables(const YearFolder& folder, std::vector<int> months, QString of_folder)
        : folder_(folder), months_(std::move(months)), of_folder_(std::move(of_folder)) {}

    // A form's saved rows of the month (or months), of every organisation. Rows that belong to none (`org_id` 0) are
    // left out.
    const Table& saved(QStringView table);
    // The same, of these organisations only.
    Table saved(QStringView table, const std::vector<int>& organisations);
    // A dictionary or scheme, whole.
    const Table& whole(QStringView table);
    bool has(QStringView table) const;

    // For whoever has changed the table since it was read. Earlier references to it die.
    void forget(QStringView table);

    // The tables read from the folder, in order.
    const QStringList& reads() const { return reads_; }

private:
    void require(QStringView table) const;

    const YearFolder& folder_;
    std::vector<int> months_;
    QString of_folder_ = u"В базе данных"_s;
    std::map<QString, Table> saved_, whole_;
    QStringList reads_;
};

class LastYearSide;
class YearMap;

class ControlRun {
public:
    enum class Of { budget_reports, consolidated_report, institutions };

    // The context and the sink must outlive the run.
    ControlRun(const Context& context, ControlRequest request, FindingSink& sink, Of subject);

    const Context& context;
    const Of subject;
    // In a run of the consolidated report, `chosen` and `idmy` are the budget code's own organisation.
    ControlRequest request;
    const int month;
    const Organisations directory;
    const SupportKinds kinds;
    ControlTables tables;

    // Who takes part, in the order of INNs: those of the base kind and of kind 3 that have a chosen INN; or the
    // budget code's own organisation, when the directory has it; or, of the institutions' forms, every
    // organisation of a chosen INN, the base ones (of the state assignment, or the chosen one that stands for it
    // between the years) in `strid`.
    std::vector<Organisation> participants;
    std::vector<int> strid;   // the ids of the base participants
    std::vector<int> strid0;  // and of all
    QString innmy;            // the INN of the one chosen organisation; empty when `idmy` is 0
    QString cur_inn;          // the INN that all the chosen share, else "9999999999"
    // Вид бюджета, whose reports are controlled: "0" a consolidating administrator's 0503127, "1" anybody else's,
    // "12" with the financial body's 0503124, "3" the budget's 0503117.
    QString prvidbud;

    // In a run between the years, what it reads of last year; else null.
    std::shared_ptr<LastYearSide> last_year;
    // In a control of the institutions' forms, whose rows count for which institution; null in the others. Between
    // the years it is last year's map.
    std::shared_ptr<const YearMap> map;

    // The one chosen organisation is a budget of the financial body's territory other than its own
    // (`Context::is_another_budget`). Its reports are a budget's, and are checked as the budget code's own are.
    bool is_of_another_budget() const;

    bool is(ControlPeriod period) const { return request.period == period; }
    // Whether `klassot` makes the form ("128", "369") part of quarterly reporting.
    bool kv_inc(QStringView form);
    // Whether a form that is never monthly, and quarterly only by `kv_inc`, is due in the run's period.
    bool is_due(QStringView form);

    // Hands a finding to the sink, and keeps it for the result. Whether the checks go on.
    bool report(Finding finding);
    FindingSink& sink() const { return sink_; }
    const std::vector<Finding>& findings() const { return findings_; }

private:
    void find_participants();
    QString budget_digits() const;

    FindingSink& sink_;
    std::vector<Finding> findings_;
};

}  // namespace zelmina
