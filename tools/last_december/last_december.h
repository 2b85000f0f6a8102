#pragma once

#include <QString>

namespace zelmina {

class Context;
class creport;
struct Organisation;

// Saves in last year's folder of each of the demo's roles the December reports that the program makes of that year's
// turnover files, as the accounting program's `zelm26 INN 12` would have done in its time: the reports of each
// organisation whose books the role keeps, and then those that consolidate them, of each only the forms that the role's
// main window offers it. Its clock stands at the end of that December, so the demo stays the same every time it is
// made. The budgets' balances, cash flows and reports on the execution of their budgets that the demo delivers, of
// either year, are saved again with the total lines of their form. The financial body's last year receives the
// administration's package of that December before its own December is saved, so that the budget's reports of that
// December sum it. Last, the financial body's folder receives this December's package of the administration, the
// chapter's consolidated reports that the budget's sum, and the budget's balance, results and closing certificates of
// December, summed from the administrators' reports as its accountant makes them, with the financial body's own
// December that they sum. The body that consolidates the
// territory receives the district budget's reports of December and of the first quarter as the financial body made
// them. Of this year's January each role saves the execution reports (0503127) of the organisations whose books it
// keeps and of those that consolidate them, and of the district budget its 0503117, which the changes of the budget
// lists compare with their month as the plan that the budget law approved; the chief administrator saves its members'
// last January so too, before their last December, from the export of that January that its station kept; the
// settlements' January reports that the demo delivers beside their December's, of either year, are totalled.
void save_last_december(const QString& demo_folder);

// The reports that the demo delivers to a budget's folder without their total lines, saved again with them as their
// senders' program would have saved them: the budgets' balances, results, closing certificates, cash flows,
// execution, obligations, consolidated settlements and the tables of their notes, the other administrators' 0503127
// of the year's December, and the changes of the administration's balance that the financial body holds. Of another
// month, the budgets' reports on the execution of their budgets (0503117), cash flows (0503123) and consolidated
// settlements (0503125), and in the financial body's folder the other administrators' 0503127.
void total_delivered_reports(Context& context, int year, int month = 12);

// What the accountant of an organisation of budget activity does with the changes of its budget list (0503163) once
// the month's forms are saved: «Расчет» and «Сохранить». The calculation of all reports only totals what was saved
// of it, since «Расчет» of the consolidating organisation empties the reasons typed there. Nothing is saved when the
// main window does not offer the organisation the form, or when its execution report is not saved.
void save_list_changes(Context& context, const Organisation& organisation, int month);

// What an institution's accountant types into the December report of the savings of competitive procurement
// (0503775, section 4) before saving it: the calculation leaves the saving of each line at 0, and the saving is what
// was put to competition less what the contracts took. A saving already typed stays. The report of the organisation
// and month is saved again when a line took a saving; otherwise it is left as it is.
void type_competitive_savings(Context& context, int org_id, int month);

// What the financial body's accountant types into the certificate on off-balance accounts of its balance (0503130)
// before saving it: the calculation puts the whole of account 11 on the line of all guarantees (110) and leaves it to
// be spread, and the district's guarantees are municipal ones (line 112). Whatever is typed there already stays; the
// certificate is saved again only when a line took an amount.
void spread_guarantees(Context& context, int org_id, int month);
// The same in a certificate that is open, whichever balance's it is; true when a line took an amount.
bool spread_guarantees(creport& certificate);

}  // namespace zelmina
