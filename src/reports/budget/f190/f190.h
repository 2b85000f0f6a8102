#pragma once

// The statement on investments in real estate and unfinished construction, of a budget's administrator. The
// institutions' statement is the same form with a few rules of its own, and derives from it.

#include "reports/budget/f190/object_lines.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f190 {

class f_190 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    KeysystemsSteps keysystems_steps() override {
        return {{"every total line", {}, [this](Table rows, KeysystemsExport& run) {
                     return with_every_total_line(std::move(rows), run);
                 }}};
    }
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

protected:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override {
        if (current) creport::newstr(current, copied + Columns{str_voc, col::maska});
    }
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The form, whose picker of suspension reasons shows each reason under `reason_name`: the classifier names them
    // for each of the two statements.
    FormDescription statement(const TextColumn& reason_name) const;
    // What the totals check the objects' descriptions by; object numbers begin with `chapter` unless it is empty.
    ObjectRules object_rules(const QString& chapter) const;
    // Last December's objects with expenses at the end of the year, as this year's at its start.
    Table unfinished_last_year();

private:
    Table with_every_total_line(Table rows, KeysystemsExport& run);
};

}  // namespace zelmina::f190
