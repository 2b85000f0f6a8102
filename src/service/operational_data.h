#pragma once

// What the panel of operational data does: the postings behind an organisation's reports, the calculation of all of
// them, and which reports a month holds.

#include "app/organisations.h"
#include "calc/postings/postings.h"

namespace zelmina {

class Context;

struct PostingStatement {
    Table rows;                  // by debit, credit and date
    bool is_error_list = false;  // the postings of a calculation, with what its checks found in `soo_erro`
};

using post::rasd769;  // the expense section of an income, for 0503769

// The INN's postings among those of the last calculation; without any, its turnover file with all its months, and for
// the program's own INN the budget's file too. No rows when there is no file.
PostingStatement posting_statement(const Context& context, const QString& inn, const Postings& calculated = {});

// "Расчет всех отчетов": fills, totals and saves the report month for every kind of support of the organisation's INN,
// and tells the user how it went. Returns the postings used; nothing when it was refused or declined before that,
// and then no report has changed.
std::optional<Postings> calculate_all_reports(Context& context, const Organisation* organisation);

// "Пересчет итогов за месяц", for one organisation or all. What was saved, empty when nothing was; nothing when the
// user declined to work beside the open reports of other stations.
std::optional<QString> total_all_reports(Context& context, int month, const Organisation* organisation);

struct FormsOverview {
    // A row for each form that somebody has saved: its name in `k_name`, then a column for each organisation with "+",
    // with "0" when the amounts sum to zero, or blank.
    Table rows;
    QStringList organisations;  // the captions of those columns
};

// "Свод отчетных форм". Without a list, also of organisations that have left the directory.
FormsOverview forms_overview(const Context& context, int month, const std::optional<std::vector<int>>& organisations);

}  // namespace zelmina
