/*
 * Turns short piped text lines into dictionary tables, stores them in a year folder and reads them
 * back in the same notation, so that a test states and checks a table alike. Lines are parsed
 * against the structure that the folder holds, so a table must exist there before it is filled.
 */
#pragma once

#include "dictionaries/columns.h"
#include "dictionaries/editor.h"
#include "dictionaries/stored_rows.h"
#include "support/context.h"

namespace zelmina {

// The starter folder, and the editor's rows by the names of their columns: stored(u"org", "id inn").
class DictionaryTest : public testing::Test, public StarterContext {
protected:
    static Columns named(const QString& names) {
        Columns columns;
        for (const QString& name : names.split(u' ')) columns.emplace_back(name);
        return columns;
    }

    // A table of exactly these records, with ids from 1 unless they are given; a line that begins with "*" is deleted.
    static Table records(const Table& structure, const QString& names, Lines lines) {
        // The mark is parsed as a first field of its own: "*111|x" becomes "T|111|x" and "111|x"
        // becomes "F|111|x".
        Table like = structure;
        like.add_column(logical_field(record_deleted));
        for (std::string& line : lines) line = line.starts_with('*') ? "T|" + line.substr(1) : "F|" + line;
        Table rows = rows_of(like, named("_deleted " + names), lines);
        // Deleted lines are numbered too, so the record after one deleted line gets the id 2.
        if (!contains(named(names), col::id) && rows.has(col::id)) {
            for (Row row : rows) row[col::id] = int(row.index()) + 1;
        }
        return rows;
    }

    static void fill(YearFolder& folder, QStringView table, const QString& names, const Lines& lines) {
        const Table rows = records(folder.structure(table), names, lines);
        folder.transact([&](Transaction& change) {
            change.create(table, rows.without({record_deleted}));
            // The table is created without deletion marks, so a second pass assigns the whole
            // rows, marks included. Record numbers start from 1 and row indices from 0.
            change.update(table, every_record, [&](Row row) { row.assign(rows[row[record_number] - 1]); });
        });
    }
    void fill(QStringView table, const QString& names, const Lines& lines) { fill(folder(), table, names, lines); }

    Lines stored(QStringView table, const QString& names) const { return lines_of(folder().read(table), named(names)); }

    static Lines shown(const DictionaryEditor& editor, const QString& names) {
        return lines_of(editor.rows().filter(editor.shown_rows()).sorted_by(editor.order()), named(names));
    }

    DictionaryEditor editor_of(const QString& table) { return DictionaryEditor(context, EditorRequest{table}); }
};

}  // namespace zelmina
