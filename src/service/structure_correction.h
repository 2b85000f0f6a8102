#pragma once

#include "app/context.h"
#include "base/dialogs.h"
#include "storage/year_folder.h"

namespace zelmina {

struct CorrectionRequest {
    QString stru72;  // the archive's stem: "ze2600"
    bool ask_first = true;
};

struct Correction {
    enum class End {
        declined,
        not_made,  // the user has been told why, and the folder is as it was
        made,
    };
    End end;
};

// Brings a year folder to the structure of the structure archive. The archive's empty database is unpacked aside and
// takes the folder's rows; after a backup it replaces the folder's tables and container in one transaction.
// A table that cannot be read, or whose rows do not fit, stops it. The container may be damaged.
Correction zestru11(YearFolder& folder, const Workplace& place, const CorrectionRequest& request);

// What became of a year folder when it was opened: a container that cannot be read ("Ошибка 1551") leaves the user the
// choice of correcting the folder's structure from the archive `stem`, without a second question.
enum class Opening { opens, declined, corrected, not_corrected };
Opening open_or_correct(YearFolder& folder, const Workplace& place, const QString& stem, Icon icon = Icon::question);

// Throws unless the container can be read and every table that it lists is there with the listed columns.
void validate_database(const YearFolder& folder);

}  // namespace zelmina
