#pragma once

#include <QByteArray>
#include <QString>

#include "base/error.h"

namespace zelmina {

// The station has no way to the Internet: not even the server's name can be looked up.
class Unreachable : public Error {
public:
    using Error::Error;
};

// What an http or https address answers. Throws when the server cannot be reached in a few seconds (Unreachable when
// its name cannot be looked up), reports a failure, or sends more than `size_limit` bytes.
QByteArray http_get(const QString& address, qsizetype size_limit);

}  // namespace zelmina
