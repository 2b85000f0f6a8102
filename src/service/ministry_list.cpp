/*
 * Shapes an external list of chapters into rows of `ved_cl`, asks the user, and swaps them in as
 * one transaction.
 */
#include "service/ministry_list.h"

#include "app/context.h"
#include "base/dialogs.h"
#include "base/text.h"
#include "storage/dbf.h"
#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {

bool replace_ministry_list(const Context& context, const QString& list_path) {
    const TextColumn name{u"im"}, ved_name{u"ved_name"};
    const Table list = read_dbf(list_path, {.columns = {col::ved, name}});
    YearFolder& folder = context.folder();
    Table rows = folder.structure(u"ved_cl");
    for (ConstRow row : list) rows.append({{col::ved, row[col::ved]}, {ved_name, row[name]}});
    // The rows are built before the question, so it can state their number, and a list that cannot
    // be read throws before the user is asked. The default answer is no.
    const bool agreed = context.dialogs().confirm(
        {u"Справочник министерств (ведомств) будет заменен списком из %1: %2 строк вместо прежних. Продолжить?"_s
             .arg(list_path)
             .arg(rows.size()),
         u"Внимание!"_s, Answer::no});
    if (!agreed) return false;
    folder.transact([&](Transaction& change) { change.replace(u"ved_cl", {}, rows); });
    return true;
}

}  // namespace zelmina
