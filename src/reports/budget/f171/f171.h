#pragma once

// 0503171, the financial investments of a budget recipient. The consolidated 0503371 of a budget picks its codes in
// the same way.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class f_171 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;

protected:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { newstr(std::nullopt, {}); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    int kept(int section) const;
    QString administrator() const;
    QString with_own_administrator(const QString& code) const;
    bool is_consolidating() const;
    RowTest incomplete() const;
    CodePicker account_picker() const;
    // The groups of accounts (characters 2 to 4) that the investments of the form may be on; empty: any account.
    virtual QString account_groups() const;
    CodePicker kind_picker() const;
    CodePicker code_picker() const;
};

}  // namespace zelmina
