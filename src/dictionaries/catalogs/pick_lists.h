#pragma once

// The dictionaries that the parts of an expense code are chosen from.

#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {

inline const PickList ved_list{"ved_cl", col::ved, col::ved_name, voc::ved_id};
inline const PickList rasd_list{"rasdel", col::rasd, col::r_name, voc::rasd_id};
inline const PickList cst_list{"statya", col::cst, col::st_name, voc::cst_id};
inline const PickList vid_list{"vid_ras", col::vid, col::v_name, voc::vid_id};

inline constexpr QStringView cst_mask = u"NNNNNNNNNN";

}  // namespace zelmina::catalogs
