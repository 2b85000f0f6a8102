/*
 * Maps lower-cased `repcust` names to makers, so registration and lookup ignore case.
 */
#include "reports/engine/registry.h"

#include "base/error.h"

namespace zelmina {
namespace {

std::map<QString, ReportMaker>& makers() {
    // Built on first call, so registrations made by static objects in other files find it ready.
    static std::map<QString, ReportMaker> registered;
    return registered;
}

}  // namespace

void register_report_class(const QString& repcust, ReportMaker maker) {
    // A second registration under the same name replaces the first.
    makers()[repcust.toLower()] = maker;
}

bool has_report_class(const FormRow& form) {
    return form.is_report() && makers().contains(form.repcust.toLower());
}

std::unique_ptr<creport> make_report(Context& context, const FormRow& form, const Scope& scope) {
    if (!has_report_class(form)) throw Error("Объект не доступен");
    return makers().at(form.repcust.toLower())(context, form, scope);
}

}  // namespace zelmina
