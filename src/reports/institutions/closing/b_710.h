#pragma once

// The first part of the certificate on the closing of accounts, 0503710, and of its separating balance, 0503810.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/institutions/closing/closing.h"

namespace zelmina {

class b_710 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    ExportTables export_fns(Table rows) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    static std::vector<PrintColumn> print_columns();
    bool is_separating() const;
    // The budget's own consolidated certificate, which shows no institution's codes.
    bool is_budgets_own() const;
    closing::CodeShaping code_shaping(bool consolidating) const;
    CodePicker code_picker(const ColumnName& column) const;

    bool laying_out_ = false;  // a new report's lines are laid out: the totals add no scheme lines of their own
};

}  // namespace zelmina
