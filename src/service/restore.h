#pragma once

#include "app/context.h"

namespace zelmina {

enum class Restored {
    declined,
    refused,  // the archive is another folder's, or there is no database to restore
    failed,   // the folder is as it was
    yes,
    needs_correction,  // the backup is of an early version: its settings are converted, its structure is not yet
};

// Asks, replaces the folder's files with their namesakes in the backup, all or none, and tells how it went.
// The context takes the restored settings.
Restored restore_backup(Context& context, const QString& archive);

}  // namespace zelmina
