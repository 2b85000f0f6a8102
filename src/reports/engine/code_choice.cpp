#include "reports/engine/code_choice.h"

#include "base/dialogs.h"

namespace zelmina {

bool confirms_choice(Dialogs& dialogs, const PickRequest& request) {
    const QString question = request.replaced_code ? "Заменить код?" : "Изменить схему отчета?";
    return dialogs.confirm({.text = question, .preselected = Answer::no});
}

}  // namespace zelmina
