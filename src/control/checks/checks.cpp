/*
 * Decides which preliminary checks a run needs and carries them out in a fixed order. Most entry
 * points first work out their conditions from the run and its context, then hand perform() a list
 * that pairs each condition with a check and the attachments it compares. perform() walks the list
 * from the top, passes over what is not due or cannot be filled, and stops at the first check that
 * returns false; that result goes back to the caller. The conditions are settled before the first
 * check starts, so a check cannot change which later ones are due.
 */
#include "control/checks/checks.h"

#include <algorithm>

#include "control/checks/each_check.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace checks;

// An initializer_list only points to its elements, and these last no longer than the perform()
// call in which they are written, so a Check must not be kept for later.
struct Check {
    bool is_due;
    bool (*goes_on)(ControlRun&);
    // The attachments that it compares, by the end of their codes: "169" stands for 0503169.
    std::initializer_list<QStringView> attachments = {};
};

constexpr bool always = true;

// A form that no part of the program fills would be found to differ from every report that it is compared with.
// An attachment is named by its code, or by its section's: "175_4".
bool can_be_filled(const Context& context, QStringView attachment) {
    // "169" gives 0503169 and "175_4" gives 0503175_4. Either code field of a form may match, but
    // a form without a report class does not count.
    const QString code = u"0503%1"_s.arg(attachment);
    return std::ranges::any_of(context.forms().rows(), [&](const FormRow& form) {
        return (form.kodform == code || form.form_num == code) && has_report_class(form);
    });
}

// A check that is passed over counts as a success, so true means that nothing stopped the run, not
// that everything was checked.
bool perform(ControlRun& run, std::initializer_list<Check> checks) {
    return std::ranges::all_of(checks, [&](const Check& check) {
        const auto fillable = [&](QStringView attachment) { return can_be_filled(run.context, attachment); };
        // The form list is not searched for a check that is not due. One without attachments goes
        // straight on, since all_of() is true for an empty list. Where two are named, such as 161
        // and 171, one that cannot be filled is enough to leave the check out.
        return !check.is_due || !std::ranges::all_of(check.attachments, fillable) || check.goes_on(run);
    });
}

// The run is of the installation's own organisation, of the budget or of the chapter: a region's body consolidates
// its budget as a financial body does.
bool is_of_own_or_consolidating(const ControlRun& run) {
    const Context& context = run.context;
    using enum OrganisationType;
    const OrganisationType type = context.OrgType();
    // A blank setting names no organisation. Without this test it would match a run whose cur_inn
    // is blank as well.
    const auto is = [&](const QString& inn) { return !is_blank(inn) && run.cur_inn == inn; };
    const bool distributes = type == administrator || type == chief_administrator;
    // The organisation's own code, the budget's and the chapter's are tried in turn, each with the
    // types it is meant for. The comparison with financial_body also takes the types after it, so
    // it rests on the order of the enumeration.
    return (run.cur_inn == context.inn() && (distributes || type == financial_body)) ||
           (is(context.KodB()) && type >= financial_body) || (is(context.kppp()) && distributes);
}

}  // namespace

bool mdkst0(ControlRun& run) {
    const Context& context = run.context;
    const bool annual = run.is(ControlPeriod::annual), monthly = run.is(ControlPeriod::monthly);
    const bool with_128 = run.is_due(u"128"), with_169 = run.is_due(u"169");
    // An empty innmy passes like the installation's own code. A financial body that runs the
    // checks for another organisation leaves form_124_equals_127 out.
    const bool of_financial_body =
        context.OrgType() == OrganisationType::financial_body && (run.innmy.isEmpty() || run.innmy == context.inn());
    const bool consolidated = run.innmy == context.kppp() || run.innmy == context.KodB();
    // The recipients of a subject's budget report no sections 1 and 2 of 0503175.
    const bool with_175_sections = context.OrgType() > OrganisationType::chief_administrator ||
                                   context.settings.qmembase.vidbud_bas != int(BudgetLevel::region);
    // prvidbud may hold several digits, and each turns on its own checks: with "02" those of 127
    // and 124 are due and those of 117 are not.
    const bool with_127 = run.prvidbud.contains(u'0') || run.prvidbud.contains(u'1');
    const bool with_124 = run.prvidbud.contains(u'2'), with_117 = run.prvidbud.contains(u'3');
    // A year folder unfit to judge the codes ends the checks after the warning, without stopping the run.
    const bool after_codes = codes_can_be_judged(run);

    // The order matters: remove_stray_rows goes ahead of the comparisons of an annual run, and
    // codes_of_budget_reports gives its advice about the dictionary before after_codes leaves out
    // the totals.
    return perform(run,
                   {
                       {annual, remove_stray_rows},
                       {annual && of_financial_body, form_124_equals_127},
                       {annual && consolidated, exclusions_168, {u"168"}},
                       {annual && consolidated, exclusions_121},
                       {annual && consolidated, exclusions_110},
                       {with_128, expenses_128_equal_execution},
                       {with_128, sources_128_equal_execution},
                       {with_169, accounts_169_are_current, {u"169"}},
                       {with_169, exclusions_169, {u"169"}},
                       {with_169 && with_128, unpaid_128_equals_payables_169, {u"169"}},
                       {with_169, parts_169_agree, {u"169"}},
                       {annual, form_163_equals_plan, {u"163"}},
                       {annual, enterprises_161_match_171, {u"161", u"171"}},
                       {annual && context.kppp() != u"092", no_deposits_in_171, {u"171"}},
                       {annual, sections_172_agree, {u"172"}},
                       {annual && with_175_sections, unexecuted_128_equals_175_1, {u"175_1"}},
                       {annual && with_175_sections, unpaid_128_equals_175_2, {u"175_2"}},
                       {annual, tendered_128_within_175_4, {u"175_4"}},
                       {annual, idle_debts_169_are_overdue, {u"169"}},
                       {run.month == 12, balance_324_is_returned, {u"324"}},
                       {with_127, expenses_127_within_limits},
                       {with_127, receipts_127_within_plan},
                       {with_117, expenses_117_within_plan},
                       {!monthly && is_of_own_or_consolidating(run), form_164_has_budget_data, {u"164"}},
                       {with_128, columns_128_agree},
                       {annual, savings_175_4_add_up, {u"175_4"}},
                       {always, codes_of_budget_reports},
                       {after_codes && with_127, totals_127_are_fresh},
                       {after_codes && with_124 && (annual || run.is(ControlPeriod::quarterly)), totals_124_are_fresh},
                       {after_codes && with_117, totals_117_are_fresh},
                   });
}

bool mdkst0uf(ControlRun& run) {
    const bool annual = run.is(ControlPeriod::annual);
    const bool with_323 = run.is_due(u"323");

    // No check here names attachments, so the conditions alone decide. The balance of 324 goes by
    // the month shown in the request, while mdkst0() goes by run.month.
    return perform(run, {
                            {always, consolidated_kinds_fit_kosgu},
                            {always, consolidated_kinds_fit_sections},
                            {annual, consolidated_codes_fit_accounts},
                            {run.request.shown_month == 12, balance_324_is_returned},
                            {always, exclusions_317},
                            {always, expenses_317_within_plan},
                            {always, income_208_not_positive},
                            {always, exclusions_387},
                            {with_323, exclusions_323},
                            {with_323, exclusions_323_analytics},
                            {annual, exclusions_320},
                            {annual, exclusions_321},
                            {annual, exclusions_372},
                            {annual, exclusions_368},
                            {run.is_due(u"369"), exclusions_369},
                        });
}

bool mdkst033(ControlRun& run) {
    const Context& context = run.context;
    const bool annual = run.is(ControlPeriod::annual), monthly = run.is(ControlPeriod::monthly);
    const bool quarterly = run.is(ControlPeriod::quarterly);
    // A monthly run leaves the form out, a quarterly one takes it only where kv_inc() says so, and
    // a run of another period takes it without asking. The flag for 769 follows the same rule.
    const bool with_738 = !monthly && (!quarterly || run.kv_inc(u"738"));
    const bool with_769 = !monthly && (!quarterly || run.kv_inc(u"769"));
    // From here on the type is compared by number, so the conditions below depend on the values in
    // OrganisationType.
    const int type = int(context.OrgType());
    const bool of_recipient = type <= 3 && context.settings.qmembase.vidbud_bas == 1;
    // The report of one organisation: the budget's own, or the chief administrator's.
    const bool consolidating =
        !run.innmy.isEmpty() &&
        ((run.innmy == context.KodB() && ((type == 4 && context.settings.qmembase.vidbud_bas == 1) || type == 5)) ||
         (run.innmy == context.kppp() && (type == 2 || type == 3)));

    // A consolidating run loses just the two checks of sections, those of 772 and 769. The
    // comparison of 738 with 769 needs both forms, so a quarterly run leaves it out when kv_inc()
    // lacks either.
    return perform(run, {
                            {annual, remove_ownerless_institution_rows},
                            {annual && !of_recipient, unexecuted_738_equal_775_1},
                            {annual && !of_recipient, unpaid_738_equal_775_2},
                            {annual, excess_738_within_775_3},
                            {annual, tendered_738_equal_775_4},
                            {annual && !consolidating, sections_772_agree},
                            {annual, idle_debts_769_are_overdue},
                            {with_738, columns_738_agree},
                            {!monthly, non_cash_737_explained},
                            {with_769, columns_769_agree},
                            {with_738 && with_769, unpaid_738_equal_creditors_769},
                            {with_769, accounts_769_are_current},
                            {with_769 && !consolidating, sections_769_agree},
                            {!monthly, codes_of_institutions},
                        });
}

bool mdkgod033(ControlRun& run) {
    // 0503790 is made for the year, and for a quarter only where the form list says so: another month has no report
    // of it to compare, and its absence is no discrepancy.
    if (!run.is(ControlPeriod::annual) && !run.kv_inc(u"790")) return true;
    // The one check has no list to go through, so its result is handed on directly; the early true
    // above likewise lets the run go on.
    return objects_790_open_as_closed(run);
}

}  // namespace zelmina
