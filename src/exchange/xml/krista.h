#pragma once

// Криста's XML: a report's structure and, for each activity, the rows of its pages, written from the tables
// of a data folder as the report's description lays them out, and read back into such tables.

#include "exchange/xml/described_writer.h"

namespace zelmina {

struct KristaActivity {
    QString condition;          // over the rows of the page tables; empty for all of them
    std::optional<int> number;  // written as the caption's FINT1
};

struct KristaConditions {
    QString description;  // the description file
    std::vector<KristaActivity> activities{KristaActivity{}};
    QString facial_account;
    QString region;
    QString report_date;
    int month = 3;
    int year = 2006;
    int period = 10;
    QString report_folder;  // where the file is written, and where a source named without a drive or root is read
    int org_level = 0;
    QString data_folder;  // the page tables, and nothing else of the caller's
    QString budget_code;  // the description's when empty
};

// report folder + the month in two digits + the facial account + the description's name from its fourth
// letter on, in capitals: "03" + "" + "_117" + ".xml" for cnd_117.xml. Throws when the facial account holds what
// no file name may hold, a separator or a drive's colon.
QString krista_file_name(const KristaConditions& conditions);

// Writes the report when any of its page tables has rows (or, when the description asks for it, exists);
// nothing otherwise, and an older file of the name stays. A missing template or description, a facial account
// that no file name may hold, a column that a page table lacks, or a condition that cannot be evaluated throw,
// and nothing is written.
Written write_krista_xml(const QString& template_path, const KristaConditions& conditions);

// Reads a Криста file into the page tables of the data folder, one per page that the file holds and that has a
// column to fill: all of them or, when anything is wrong (a number that is not one, a text too long for its column,
// which is never cut), none, and then the tables of an earlier reading stay as they were.
// Returns the tables written, by file name.
std::vector<QString> read_krista_xml(const QString& source, const KristaConditions& conditions);

}  // namespace zelmina
