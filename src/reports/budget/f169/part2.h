#pragma once

// 0503169 part 2: the overdue debts of one side, one debtor or creditor at a time. The consolidated 0503369 of a
// budget shows its members' in the same way.

#include "app/organisation_types.h"
#include "calc/reporting_threshold.h"
#include "calc/scheme_options.h"
#include "reports/budget/f169/f169.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f169 {

class f_1692 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    void adjust(ConsolidationOptions& options) const override;
    bool is_consolidated(ConstRow row, const ConsolidationOptions&) const override;

protected:
    // How the consolidated part 2 differs from the member's: its section has one total, a date of origin typed
    // with a leading "*" is told once (digit 4) before the star goes, it weighs neither the debtor's INN nor the
    // member's reporting threshold, which its members have weighed already, and it prints the codes as it keeps them.
    struct Variant {
        bool totals_each_account = true;
        bool tells_starred_dates = false;
        bool checks_debtors = true;       // digit 8: an INN of other than ten characters; digit 2: below the threshold
        bool prints_whole_codes = false;  // else the scheme's `voc_prin` says whether the administrator is printed
    };
    virtual Variant variant() const { return {}; }

    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_members() override;
    // The members' lines summed as the organisation's own, before their reasons and the threshold.
    Calculation summed_members();
    void completed(Table& rows) const;
    Calculation from_postings() override;
    // A new report is always a calculated one, of the members' lines where the organisation sums them.
    void new_templ() override { take(calculateform()); }
    void open_voc(const std::optional<CodeCell>& cell) override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions&) override;

    Table part() const { return part_lines(scheme(), 2); }
    bool keeps_codes(int section) const {
        return part().first(scheme_col::voc_bk, equals(col::rasdel, section)).value_or(false);
    }
    ReportingThreshold threshold() const { return ReportingThreshold::of(context(), part()); }
    bool is_chief_administrator() const {
        return organisation().inn.trimmed() == context().kppp() &&
               one_of(context().OrgType(), OrganisationType::administrator, OrganisationType::chief_administrator);
    }
    void shape_codes(Table& rows) const;
    // Where the scheme replaces the administrator of codes by the chief administrator's, the codes of the sections
    // that keep codes take it.
    void give_chief_administrator(Table& rows) const;
    CodePicker picker(const ColumnName& column) const;
    CodePicker code_picker(const ColumnName& column) const;
};

}  // namespace zelmina::f169
