#pragma once

#include <memory>

#include "reports/engine/creport.h"

namespace zelmina {

// A report of the form, not yet loaded. Throws "Объект не доступен" when the program has no class for it.
std::unique_ptr<creport> make_report(Context& context, const FormRow& form, const Scope& scope);

bool has_report_class(const FormRow& form);

using ReportMaker = std::unique_ptr<creport> (*)(Context&, const FormRow&, const Scope&);
void register_report_class(const QString& repcust, ReportMaker maker);

// Beside a form's class, makes it known under its `repcust` name in the form list:
//
//     const ReportClass<f_127d> registered("f_127d");
template <class Form>
struct ReportClass {
    explicit ReportClass(const char* repcust) {
        register_report_class(repcust, [](Context& context, const FormRow& form, const Scope& scope) {
            return std::unique_ptr<creport>(std::make_unique<Form>(context, form, scope));
        });
    }
};

}  // namespace zelmina
