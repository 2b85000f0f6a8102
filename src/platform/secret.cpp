/*
 * Encrypts short texts with libsodium's secretbox under a key kept in a file, and opens them
 * again. The sealed bytes are the nonce, then the authentication tag with the encrypted text, all
 * written as Base64. Both directions start the library first and must agree on that layout.
 */
#include "platform/secret.h"

#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/error.h"

namespace zelmina {
namespace {

constexpr QFileDevice::Permissions others_or_group =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

void start_sodium() {
    // Repeated calls are fine: sodium_init() returns 1 when the library is already started, and
    // only a negative result is a failure.
    if (sodium_init() < 0) throw Error("Не удалось запустить библиотеку шифрования.");
}

QByteArray read_key(const QString& path) {
    QFile file(path);
    // One bit of the mask is enough to refuse the key: mode 0640 throws, 0600 passes.
    if ((QFileInfo(path).permissions() & others_or_group) != 0) {
        throw Error(QString("Файл ключа %1 могут читать и другие пользователи: ограничьте доступ к нему.").arg(path));
    }
    if (!file.open(QIODevice::ReadOnly)) throw Error(QString("Не удалось прочитать файл ключа %1.").arg(path));
    const QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES) throw Error(QString("Файл ключа %1 поврежден.").arg(path));
    return key;
}

// A new key is written into a file that nobody else can open even for the moment before it is filled.
QByteArray made_key(const QString& path) {
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly makes the open fail when the file already exists, so a key that other secrets depend
    // on is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key) != key.size() || !file.flush()) {
        throw Error(QString("Не удалось записать файл ключа %1.").arg(path));
    }
    return key;
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

// Not in the folder named after the program, whose name changes with the year: the passwords that last year's program
// saved must open in this year's.
QString default_key_file() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("zelmina/transfer.key");
}

QString protect(const QString& secret, const QString& key_file) {
    start_sodium();
    const QByteArray key = QFileInfo::exists(key_file) ? read_key(key_file) : made_key(key_file);
    const QByteArray clear = secret.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, a secret of 10 bytes takes 50 bytes, or 68
    // characters of Base64.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // The nonce is drawn anew at each call, so the same secret gives a different text every time.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, bytes(clear), clear.size(), out, bytes(key));
    return QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> unprotect(const QString& sealed, const QString& key_file) {
    start_sodium();
    const auto decoded = QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The length check keeps the size of the clear text below from going negative. A missing key
    // file gives nothing, but one that read_key() refuses still throws.
    if (!decoded || decoded.decoded.size() < overhead || !QFileInfo::exists(key_file)) return std::nullopt;
    const QByteArray key = read_key(key_file);
    QByteArray clear(decoded.decoded.size() - overhead, Qt::Uninitialized);
    const unsigned char* in = bytes(decoded.decoded);
    // The tag is checked before anything is decrypted, so another key or an altered text ends
    // here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), in + crypto_secretbox_NONCEBYTES,
                                   decoded.decoded.size() - crypto_secretbox_NONCEBYTES, in, bytes(key)) != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(clear);
}

}  // namespace zelmina
