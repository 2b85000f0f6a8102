#pragma once

// Files that an export leaves beside those of its format.

#include "app/context.h"

namespace zelmina {

// Empties the sub-folder `Excel` of the export folder of workbooks and, for December, copies the printed annual
// reports into it. Returns what the user is told, when any was copied.
std::optional<Message> copy_printed_reports(const Context& context, int month, const QString& folder);

// The Keysystems text files, which wait in the temporary folder.
void erase_text_files(const Context& context);
// Packs them into the next archive of this owner in the month's folder of `copy`; nothing when there are none.
std::optional<QString> archive_text_files(const Context& context, int month, const QString& owner);

struct MailCover {
    QString inn, name, text;
};

// Writes the file's cover into `txt` beside it, and starts the signed-mail client on its folder.
void hand_over_to_mail(const QString& program, const MailCover& cover, const QString& file);

}  // namespace zelmina
