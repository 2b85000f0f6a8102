#pragma once

// The execution of court decisions on monetary obligations: part 1 by the lines of its scheme, part 2 the writs that
// are not executed, by KOSGU code. The budget's form; the institutions' form derives from it.

#include "reports/engine/creport.h"
#include "reports/engine/fixed_lines.h"

namespace zelmina::f296 {

inline constexpr AmountColumn revaluation = col::c[7], unexecuted_at_end = col::c[8];

class f_2961 : public creport {
public:
    using creport::creport;

protected:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { set_rows(blank_lines(*this)); }
};

class f_2962 : public creport {
public:
    using creport::creport;

protected:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { open_voc(std::nullopt); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions&) override;
    // The base table of part 1, whose total the writs add up to.
    virtual QStringView part_1_table() const { return u"g1_296"; }
};

}  // namespace zelmina::f296
