#pragma once

#include <functional>
#include <map>

#include "calc/calculation.h"
#include "storage/selection.h"

namespace zelmina {

class Transaction;

// What a calculation has made for the year folder and not yet saved: rows in place of saved ones, changes of
// schemes that depend on them, and files to keep beside them.
class StagedRows {
public:
    // A change of a scheme, which sees the staged rows through `over()`.
    using Work = std::function<void(Transaction&, const StagedRows&)>;

    bool empty() const { return changes_.empty() && works_.empty() && files_.empty(); }

    // Rows of a base table as they will be: `saved` are those that the selection takes now, which must be whole rows.
    Table over(QStringView table, Table saved, const Selection& selection) const;
    // The selected rows are to give way to `rows`.
    void replace(QStringView table, const Selection& selection, const Table& rows);

    // The user has agreed that saving the organisation's report of `table` deletes `other`.
    void replace_on_save(QStringView table, int org_id, ReplacedReport other);
    void add_work(Work work) { works_.push_back(std::move(work)); }
    // The folder's file `name` becomes a copy of the file at `source`.
    void keep_file(const QString& name, const QString& source) { files_[name] = source; }

    // What one report is calculated to be: the rows `loaded`, with the staged rows of this organisation and month
    // in place of those that they replace. `belongs` tells the report's rows from others of its table. Nothing when
    // none of the staged changes is of this report.
    std::optional<Calculation> report(QStringView table, int org_id, int month, const RowTest& belongs,
                                      Table loaded) const;

    void write_works(Transaction& change) const;
    void write_files(Transaction& change) const;
    // Rows, works and files, all in one transaction.
    void write(Transaction& change) const;

private:
    struct Change {
        QString table;
        Selection selection;
        Table rows;
    };

    std::vector<Change> changes_;
    std::map<std::pair<QString, int>, std::vector<ReplacedReport>> replaced_;
    std::vector<Work> works_;
    std::map<QString, QString> files_;  // to copy, by name
};

}  // namespace zelmina
