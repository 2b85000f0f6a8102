/*
 * Opens last year's folder for a run and pairs its directory with this year's through one map.
 * Constructing the object also changes the run, whose participants and ids are replaced by the
 * map's.
 */
#include "control/last_year_side.h"

#include "base/error.h"
#include "control/chosen_control.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

const YearFolder& last_years_folder(const Context& context) {
    if (const YearFolder* folder = context.last_year()) return *folder;
    // Without the folder no object is made, and the run keeps its participants.
    throw Error(last_year_obstacle(context));
}

}  // namespace

LastYearSide::LastYearSide(ControlRun& run, const YearMap::Kinds& kinds)
    : folder(last_years_folder(run.context)),
      directory(folder),
      map(run.directory, run.request.chosen, kinds),
      tables(folder, {12, run.month}, u"В базе данных прошлого года"_s) {
    map.match(directory);
    run.participants = map.members();
    run.strid = map.base_ids();
    run.strid0 = map.member_ids();
}

std::vector<const Organisation*> LastYearSide::of_kinds(const QStringList& kinds) const {
    std::vector<const Organisation*> found;
    for (const Organisation* one : map.last_years()) {
        // Only the organisation's side is trimmed, so `kinds` must come without blanks.
        if (kinds.contains(one->plat_mark.trimmed())) found.push_back(one);
    }
    return found;
}

}  // namespace zelmina
