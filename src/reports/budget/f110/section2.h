#pragma once

#include "reports/budget/f110/closing_section.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f110 {

// Section 2, funds in temporary disposal.
class f_1102 : public ClosingSection, public ExchangeHooks {
public:
    using ClosingSection::ClosingSection;

    // One table of a Криста file; its name, "qf110it1" to "qf140it5", tells what it holds.
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& page) const override;
    // An export table with `lic_ch`, in the layout of Криста.
    Table export_krista(const Table& exported) const;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    // Only a code is chosen, and only in place of one.
    CodePicker picker(const TextColumn& column) const override;
    // Lines come from the scheme, the calculation and the import only.
    void newstr(std::optional<std::size_t>, const Columns&) override {}
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table from_turnover_files(const QString& own_file) const;
    Table of_budgets(Table saved) const;
    Table from_balance() const;

    bool is_laid_out_ = false;  // by "Создать отчет", and not totalled since
};

}  // namespace zelmina::f110
