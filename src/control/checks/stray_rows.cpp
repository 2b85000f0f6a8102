#include "control/checks/each_check.h"
#include "storage/year_folder.h"

namespace zelmina::checks {
namespace {

// In every month. There is seldom anything to remove, and then no other station has to wait.
void remove_rows_of(ControlRun& run, const QString& table, const std::vector<int>& organisations) {
    YearFolder& folder = run.context.folder();
    const Selection stray{.columns = {col::org_id}, .organisations = organisations};
    if (run.context.rights.vkl_read || !folder.has(table) || folder.read(table, stray).empty()) return;
    folder.transact([&](Transaction& change) { change.erase(table, stray); });
    run.tables.forget(table);
}

}  // namespace

void remove_ownerless_rows(ControlRun& run, const QStringList& tables) {
    for (const QString& table : tables) remove_rows_of(run, table, {0});
}

bool remove_stray_rows(ControlRun& run) {
    remove_ownerless_rows(run, {"g_268", "g_169", "g_172", "g_164"});

    // 0503168 is a form of budget activity only.
    const QString base_kind = run.kinds.b_plat_mark();
    std::vector<int> of_other_kinds;
    for (const Organisation& one : run.directory.all()) {
        if (one.plat_mark != base_kind) of_other_kinds.push_back(one.id);
    }
    if (!base_kind.isEmpty() && !of_other_kinds.empty()) remove_rows_of(run, "g_268", of_other_kinds);
    return true;
}

}  // namespace zelmina::checks
