#pragma once

// How a starting program finds its way around the installation.

#include "app/context.h"
#include "app/zemem.h"
#include "platform/file_claim.h"
#include "service/arguments.h"

namespace zelmina {

// Creates `zemem.dbf` at the first start, and makes it name the newest program there is for its year folder.
Zemem prepare_zemem(const QString& work_dir, QDate today);

// The two digits that end the name of the running program, or else of the one that `zemem` names; at least 13.
int program_year(const QString& program, const Zemem& zemem);

// The name of the user's folders on a shared installation: the user's name without blanks or slashes, and the
// program's year, as "АннаК_26".
QString own_folder_name(const Workplace& place, int resgod);

// Takes a folder under `res` for this copy alone; the claimed file lies in it. When another copy has the folder, the
// user may stop or try the sub-folders 1 to 9. Nothing when the program must end.
std::optional<FileClaim> claim_temporary_folder(const Workplace& place, int resgod);

// The folder named by the arguments, by `zemem` or by the user, and remembered in `zemem` for the next start.
// Nothing, after telling the user, when it has no database container.
std::optional<QString> find_year_folder(const Workplace& place, const StartArguments& arguments, Zemem& zemem);

QString container_in(const QString& year_folder);

}  // namespace zelmina
