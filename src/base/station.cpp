/*
 * Asks the system for the short host name and the effective user's account, whose numeric id
 * stands in when it has no entry.
 */
#include "base/station.h"

#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>

namespace zelmina {

Station Station::current() {
    const passwd* account = getpwuid(geteuid());
    return {.machine = QSysInfo::machineHostName().section(u'.', 0, 0).toUpper(),
            .user = account ? QString::fromLocal8Bit(account->pw_name) : QString::number(geteuid())};
}

}  // namespace zelmina
