/*
 * Makes the day's backup and lets the table check run only after it, so that rows the check
 * deletes can still be found in the backup.
 */
#include "service/maintenance.h"

#include "base/error.h"
#include "service/backup.h"
#include "service/table_check.h"

namespace zelmina {

void ed_pr(const Context& context, const Client& client) {
    if (!client.vkl_copy) return;  // the check deletes rows, so it never runs without a backup
    const bool wants_check = client.vkl_reor && context.settings.qmembase.prover_bas == 1;
    try {
        // A false result ends the work quietly, without the check; an error is shown, and a wanted
        // check is reported as not done.
        if (!make_daily_backup(context.folder(), context.workplace)) return;
    } catch (const Error& error) {
        context.dialogs().inform({.text = error.message(), .icon = Icon::warning});
        if (wants_check) context.dialogs().notice("Проверка не выполнена ");
        return;
    }
    if (wants_check) reorgd11(context, CheckMode::silent);
}

}  // namespace zelmina
