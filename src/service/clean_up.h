#pragma once

// A file that cannot be erased is left where it is, and nothing is reported.

#include "app/context.h"

namespace zelmina {

// Erases the scratch files of the temporary folder and of `res`, and turnover files more than 31 days old.
// Tables of an export or import ("EXP_", "IMP_") stay. The working folder is not touched.
void delfil11(const Workplace& place);

// Erases a folder's "*.tmp" files, but not fresh ones: another station may be writing them.
void remove_tmp_files(const QString& folder, const QDateTime& now);

}  // namespace zelmina
