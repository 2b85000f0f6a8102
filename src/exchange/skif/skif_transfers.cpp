#include "exchange/skif/skif_transfers.h"

#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/accounting_run.h"
#include "exchange/skif/per_form_run.h"
#include "exchange/skif/terminal_run.h"

namespace zelmina::skif {

bool run_transfer(const Context& context, SkifSettings& settings, Transfer transfer) {
    if (transfer == Transfer::per_form) return !run_per_form(context, settings).empty();
    if (transfer == Transfer::terminal) return run_terminal(context, settings);
    if (transfer == Transfer::accounting) return run_accounting(context, settings);
    context.dialogs().inform(
        {.text =
             u"Эта передача в СКИФ еще не готова: доступны передачи отчетов бюджета в Скиф-терминал, по формам и бухгалтерского отчета учреждений."_s,
         .title = u"Ошибка"_s,
         .icon = Icon::error});
    return false;
}

}  // namespace zelmina::skif
