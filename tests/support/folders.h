#pragma once

// A private copy of a working folder, removed when the fixture ends:
//
//     const DemoFolder demo;
//     YearFolder folder(demo.year_path(), {.durable = false});
//
// The copies hold no program and no archives; install_archives(path()) of delivery/archives.h adds the latter.
// A test that needs only a table's fields or starter rows takes starter_table() of delivery/starter_tables.h.

#include <QTemporaryDir>

#include "delivery/demo/demo_folder.h"
#include "delivery/working_folder.h"

namespace zelmina {

class TestFolder {
public:
    QString path() const { return folder_.path(); }
    QString year_path() const { return year_folder_in(path()); }
    QString postings_path() const { return postings_folder_in(path()); }

protected:
    // Of the demo, the working folder of a role.
    TestFolder(Edition edition, const QString& role_folder);

private:
    QTemporaryDir folder_;
};

// The starter tables: classifiers and schemes, but no organisation, no report and no turnover file.
class StarterFolder : public TestFolder {
public:
    StarterFolder() : TestFolder(Edition::starter, {}) {}
};

// The working folder of one role in the municipality of delivery/demo/demo_folder.h.
class DemoFolder : public TestFolder {
public:
    explicit DemoFolder(demo::Role role = demo::first_role);

    QString last_year_path() const { return year_folder_in(path(), ZELMINA_YEAR - 1); }
};

}  // namespace zelmina
