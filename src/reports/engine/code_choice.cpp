/*
 * Asks for confirmation with No preselected; without a code to replace, it asks about changing the
 * report's scheme.
 */
#include "reports/engine/code_choice.h"

#include "base/dialogs.h"

namespace zelmina {

bool confirms_choice(Dialogs& dialogs, const PickRequest& request, const QString& replacing) {
    const QString question = request.replaced_code ? replacing : u"Изменить схему отчета?"_s;
    return dialogs.confirm({.text = question, .preselected = Answer::no});
}

}  // namespace zelmina
