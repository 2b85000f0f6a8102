#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelmina {

enum class CodePage { windows_1251, dos_866 };

// Nothing when the code page lacks the character.
std::optional<unsigned char> to_byte(QChar c, CodePage page);

// A byte for each character; '?' for those that the code page lacks.
QByteArray encode(QStringView text, CodePage page);
QString decode(QByteArrayView bytes, CodePage page);

}  // namespace zelmina
