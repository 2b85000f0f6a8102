#pragma once

#include "app/context.h"
#include "app/zemem.h"

namespace zelmina {

// Fetches the maker's description of the current version into the administrator's folder, through the transfer
// client's web download, and tells the user when the program there is older. The copy of an earlier check is
// removed first, so that a failed download leaves none to be taken for today's. It is off while `update_address` of
// zelmina.ini is empty or `zeuv` does not end in 1. A failure is told and never stops what the user was about to do.
void check_for_update(const Context& context, const Zemem& zemem);

// The notice for a description, or nothing when `program_file` is up to date. Throws when it cannot be understood.
std::optional<QString> update_notice(const QByteArray& description, const QString& program_file);

}  // namespace zelmina
