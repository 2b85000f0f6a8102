#pragma once

// Secrets that a file must keep, such as the password of the transfer server, are stored encrypted with a key that
// lies in a file of its own, readable and writable by the user alone. Another user, or a copy of the settings on
// another machine, cannot read them back.

#include <QString>
#include <optional>

namespace zelmina {

// The user's own key file, in this user's data folder, one for every year's program.
QString default_key_file();

// Base64 text of a fresh nonce and the sealed secret. The key file is made when it is missing. Throws when the key
// file cannot be made or is readable by others.
QString protect(const QString& secret, const QString& key_file);
// Nothing when the text is not one that protect() made with this key (a secret written in the clear, say).
std::optional<QString> unprotect(const QString& sealed, const QString& key_file);

}  // namespace zelmina
