/*
 * Makes the stored form of a password and checks a typed one against it. Both ways go through
 * prepared(), so blanks and encoding are treated alike when storing and when checking.
 */
#include "platform/password.h"

#include <sodium.h>

#include "base/error.h"

namespace zelmina {
namespace {

constexpr auto failure = "Не удалось вычислить свёртку пароля.";

QByteArray prepared(const QString& typed) {
    if (sodium_init() < 0) throw Error(failure);
    return typed.trimmed().toUtf8();
}

}  // namespace

QString stored_password(const QString& typed) {
    const QByteArray password = prepared(typed);
    if (password.isEmpty()) return {};
    // The digest text carries its salt and cost limits, so checking needs no other stored value.
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(digest, password.constData(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw Error(failure);
    }
    return QString::fromLatin1(digest);
}

bool password_matches(const QString& typed, const QString& stored) {
    const QByteArray password = prepared(typed);
    const QByteArray digest = stored.trimmed().toUtf8();
    // An empty stored value lacks the prefix too, so only an empty password matches it.
    if (!digest.startsWith(crypto_pwhash_STRPREFIX)) return digest == password;
    return crypto_pwhash_str_verify(digest.constData(), password.constData(), password.size()) == 0;
}

}  // namespace zelmina
