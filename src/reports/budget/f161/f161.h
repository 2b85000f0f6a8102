#pragma once

// 0503161, the number of subordinate budget recipients. The consolidated 0503361 of a budget counts in the same way.

#include "reports/engine/creport.h"
#include "reports/engine/print.h"

namespace zelmina {

class f_161 : public creport {
public:
    using creport::creport;

    // The form counts organisations, in units of ОКЕИ 642, whatever units the amounts of other forms are printed in.
    Printout print_proc(const Table& shown) const override {
        return {.tables = {shown}, .texts = {{25, "единиц"}, {okei_text, "642"}}};
    }
    PrintUnits print_units(const PrintUnits&) const override { return {}; }

protected:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
};

}  // namespace zelmina
