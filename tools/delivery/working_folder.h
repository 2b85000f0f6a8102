#pragma once

// A working folder, the one from which the program is started:
//
//     zelm26                        the program
//     zemem.dbf                     where the year folder is
//     ze2026/                       the year folder; the demo also has ze2025/
//     res/                          turnover files
//     ze2600.zip, sxem26.zip, ...   see archives.h

#include "delivery/archives.h"

namespace zelmina {

enum class Edition {
    starter,  // classifiers and schemes; no organisation and no report
    demo,     // also the made-up municipality, its last year and its turnover files
};

QString year_folder_in(const QString& working_folder, int year = ZELMINA_YEAR);
QString postings_folder_in(const QString& working_folder);

// Makes a working folder that starts with no reminder to update anything, with a copy of `program` in it.
// Throws for a folder that is not empty, and touches nothing in it; any other failure leaves the folder empty.
void make_working_folder(const QString& path, Edition edition, const QString& program,
                         const ArchiveFiles& print_templates = {});

// Two of its steps, for tests that need no more: the year folders with the turnover files, and zemem.dbf.
void write_data(const QString& working_folder, Edition edition);
void write_installation_record(const QString& working_folder);

}  // namespace zelmina
