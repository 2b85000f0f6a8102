#pragma once

#include <QString>
#include <stdexcept>

namespace zelmina {

// A failure that the user is told about. The message is Russian and names the file, row or expression.
// The command that the user started catches it, shows it under its title ("Прерывание" when it has none) and leaves
// the work as it was.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& title = {})
        : std::runtime_error(message.toStdString()), title_(title) {}

    QString message() const { return QString::fromUtf8(what()); }
    const QString& title() const { return title_; }

private:
    QString title_;
};

// The user stopped a long operation.
class Cancelled : public Error {
public:
    Cancelled() : Error("Операция прервана пользователем.") {}
};

// A file that is there but cannot be read as what it should be; a file that is only busy is another Error.
class DamagedFile : public Error {
public:
    using Error::Error;
};

// The error of a command that this version of the program lacks.
inline Error not_available(const QString& what) {
    return Error(QString("%1: недоступно в этой версии программы.").arg(what));
}

}  // namespace zelmina
