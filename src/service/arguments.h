#pragma once

#include <QStringList>
#include <optional>

namespace zelmina {

// The command line with which the accounting program starts us: "INN*year folder" "month*anything".
struct StartArguments {
    bool given = false;
    QString inn;
    QString year_folder;
    std::optional<int> month;  // only one of 1 to 12
};

// Throws for an INN that could not be part of a file name.
StartArguments parse_arguments(const QStringList& words);

}  // namespace zelmina
