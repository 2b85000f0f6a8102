#pragma once

#include <QString>

namespace zelmina {

// What the register keeps of a password: a salted Argon2id digest of up to 127 characters, or nothing for an empty
// password. Surrounding blanks never count.
QString stored_password(const QString& typed);

// A register of an earlier version may hold the password as it was typed; that matches too.
bool password_matches(const QString& typed, const QString& stored);

}  // namespace zelmina
