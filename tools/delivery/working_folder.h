#pragma once

// A working folder, the one from which the program is started:
//
//     zelm26                        the program
//     parser                        the converter of its export
//     zemem.dbf                     where the year folder is
//     ze2026/                       the year folder; the demo also has ze2025/
//     res/                          turnover files
//     res/months/01 ... 12          the demo's: each month's export, to copy into res/
//     ze2600.zip, sxem26.zip, ...   see archives.h
//
// The demo is a folder that holds one working folder for each of its roles (delivery/demo/demo_folder.h).

#include <functional>

#include "delivery/archives.h"

namespace zelmina {

enum class Edition {
    starter,  // classifiers and schemes; no organisation and no report
    demo,     // a working folder for each role in the made-up municipality, with its last year and its turnover files
};

QString year_folder_in(const QString& working_folder, int year = ZELMINA_YEAR);
QString postings_folder_in(const QString& working_folder);
// Where the demo keeps the accounting program's export of a month of its year.
QString month_postings_folder_in(const QString& working_folder, int month);
// And of a month of another year, beside that year's December.
QString month_postings_folder_in(const QString& working_folder, int month, int year);

// The working folders of what write_data makes in `folder`: the folder itself, or those of the demo's roles.
QStringList working_folders_in(const QString& folder, Edition edition);

// Makes a working folder, or the demo's, that starts with no reminder to update anything, with a copy of each of
// `programs` in it (the program and the converter that its export starts), and then runs `finish` on it, if given.
// Throws for a folder that is not empty, and touches nothing in it. Any other failure, `finish`'s too, leaves things
// as they were: no folder where there was none, an empty one where it was empty.
void make_working_folder(const QString& path, Edition edition, const QStringList& programs,
                         const ArchiveFiles& print_templates = {},
                         const std::function<void(const QString& folder)>& finish = {});

// Two of its steps, for tests that need no more: the year folders with the turnover files, and zemem.dbf.
void write_data(const QString& working_folder, Edition edition);
void write_installation_record(const QString& working_folder);

}  // namespace zelmina
