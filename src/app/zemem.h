#pragma once

// `zemem.dbf`, the one row in the working folder that says where everything else is.

#include <QString>
#include <optional>

namespace zelmina {

struct Zemem {
    QString zept = {};    // the year folder; see stored_folder()
    int zeuv = 1;         // a last digit of 1: look for updates before an export
    int zets = 0;         // not 0: every user has a temporary folder of their own
    QString zead = {};    // the administrator's folder, from which updates are taken
    QString zeprog = {};  // the year's program: "zelm26.exe"

    friend bool operator==(const Zemem&, const Zemem&) = default;
};

// Nothing when the table is missing or has no row.
std::optional<Zemem> load_zemem(const QString& work_dir);
// Throws rather than cut a path.
void save_zemem(const QString& work_dir, const Zemem& zemem);

// "zelm26.exe"
QString program_name(int year);

}  // namespace zelmina
