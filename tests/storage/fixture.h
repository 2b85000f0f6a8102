/*
 * Gives the storage tests a small year folder on disk and the means to change, list and share it.
 * Rows are written as text lines, which report() turns into a table and replace() commits in a
 * transaction of its own. Tests then compare codes(), which shows a table as one string, and fork
 * processes that act as other stations.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/tables.h"

namespace zelmina {

inline constexpr TextColumn note{u"note"};

// Lines are "org_id|month_n|kod|plan|note".
inline Table report(const Lines& lines = {}) {
    return table_of({integer_field(col::org_id), number_field(col::month_n, 2), text_field(col::kod, 6),
                     amount_field(col::plan), memo_field(note)},
                    lines);
}

inline Selection month_of(int organisation, int month) {
    return {.organisations = {{organisation}}, .month = month};
}

// Runs `work` as another process, which fails when `work` throws.
inline pid_t start_process(const std::function<void()>& work) {
    const pid_t process = fork();
    if (process != 0) return process;
    try {
        // The parent learns only the exit status, so `work` has to throw to report a failure; an
        // EXPECT that fails here would be lost with the child.
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        _exit(1);
    }
    // _exit keeps the child from returning into the test runner and from running the exit handlers
    // it inherited.
    _exit(0);
}

inline bool succeeds(pid_t process) {
    int status = 0;
    return waitpid(process, &status, 0) == process && status == 0;
}

// A folder with the table `income`.
class FolderTest : public testing::Test {
protected:
    FolderTest() {
        const Table rows = report({"1|3|a|1|первая", "2|3|b|2|", "1|3|c|3|третья", "1|6|d|4|"});
        create_year_folder(path, {{"income", rows}}, quick);
    }

    QString file(const char* name) const { return path + u'/' + name; }

    // The codes in physical order, those of deleted records in brackets.
    static std::string codes(const YearFolder& folder, Selection selection = {.with_deleted = true}) {
        // A selection given without with_deleted lists only the records in use, with no brackets.
        selection.with_record_numbers = true;
        QString codes;
        for (ConstRow row : folder.read(u"income", selection)) {
            codes += row[record_deleted] ? u'(' + row[col::kod] + u')' : row[col::kod];
        }
        return codes.toStdString();
    }

    static void replace(YearFolder& folder, const Selection& selection, const Lines& lines) {
        folder.transact([&](Transaction& change) { change.replace(u"income", selection, report(lines)); });
    }

    // Declared before `path`, which is initialised from it.
    const QTemporaryDir temporary;
    const QString path = temporary.filePath("year");
    const YearFolder::Options quick{.durable = false};
};

}  // namespace zelmina
