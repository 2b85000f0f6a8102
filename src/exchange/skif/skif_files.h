#pragma once

// The SKIF export files: the tables that a transfer prepared go into a data folder of the run's own, with the
// tables of the signatories, and ФинТех's writer makes a file of them for a description of the year folder.
//
//     SkifData data(context);
//     for (const Table& table : tables) data.put(table);
//     write_annual_file(context, settings, dates, data, AnnualFile::budget);

#include <QTemporaryDir>

#include "exchange/skif/skif_settings.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace skif {

// A folder of the station's temporary folder that holds one run's tables: each run starts empty, so that no table
// of an earlier run reaches a file, and the folder is removed with it.
class SkifData {
public:
    explicit SkifData(const Context& context);

    QString path() const { return folder_.path(); }
    void put(const Table& table) const;

private:
    QTemporaryDir folder_;
};

// The names of the signatories, from the older settings files of the year folder; empty where they hold none.
struct Signatories {
    QString head, accountant, finance;                             // `BaseMem.mem`
    QString authorised, authorised_post, executor, executor_post;  // `m33prik.mem`

    static Signatories of(const Context& context, bool with_authorised);
};

enum class AnnualFile {
    budget,        // "042_": the budget's annual report
    institutions,  // "742_": the institutions' accounting report
};

// Writes the file of the transfer's tables into the export folder in place of an earlier one, and tells the
// user whether it was made. The writer's failures are shown as errors. A run in which no form of the description
// has rows makes no file, though the signatories are there: an earlier file is gone all the same.
bool write_annual_file(const Context& context, const SkifSettings& settings, const SkifDates& dates,
                       const SkifData& data, AnnualFile file);

// The per-form run's files: one for each description `skf_1*.xml` (organisation types 1 to 3) or `skf_4*.xml`
// of the year folder, named after its form. Tells the user which forms were made; returns their codes.
std::vector<QString> write_form_files(const Context& context, const SkifSettings& settings, const SkifDates& dates,
                                      const SkifData& data);

}  // namespace skif
}  // namespace zelmina
