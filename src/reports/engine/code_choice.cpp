#include "reports/engine/code_choice.h"

#include "base/dialogs.h"

namespace zelmina {

std::optional<Table> confirmed_codes(Dialogs& dialogs, const PickRequest& request) {
    const std::optional<Table> picked = dialogs.pick_codes(request);
    if (!picked || picked->empty()) return std::nullopt;
    return confirms_choice(dialogs, request) ? picked : std::nullopt;
}

bool confirms_choice(Dialogs& dialogs, const PickRequest& request) {
    const QString question = request.replaced_code ? "Заменить код?" : "Изменить схему отчета?";
    return dialogs.confirm({.text = question, .preselected = Answer::no});
}

}  // namespace zelmina
