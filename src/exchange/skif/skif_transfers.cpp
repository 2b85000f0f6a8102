#include "exchange/skif/skif_transfers.h"

#include "app/context.h"
#include "base/dialogs.h"
#include "base/error.h"
#include "exchange/skif/accounting_run.h"
#include "exchange/skif/per_form_run.h"
#include "exchange/skif/skif3_run.h"
#include "exchange/skif/terminal_run.h"

namespace zelmina::skif {

bool run_transfer(const Context& context, SkifSettings& settings, Transfer transfer) {
    if (transfer == Transfer::per_form) return !run_per_form(context, settings).empty();
    if (transfer == Transfer::terminal) return run_terminal(context, settings);
    if (transfer == Transfer::accounting) return run_accounting(context, settings);
    return run_skif3(context, settings);
}

}  // namespace zelmina::skif
