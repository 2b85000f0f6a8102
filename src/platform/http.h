#pragma once

#include <QByteArray>
#include <QString>

namespace zelmina {

// What an http or https address answers. Throws when the server cannot be reached in a few seconds, reports a
// failure, or sends more than `size_limit` bytes.
QByteArray http_get(const QString& address, qsizetype size_limit);

}  // namespace zelmina
