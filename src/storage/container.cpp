/*
 * The container's rows form a tree by `objectid` and `parentid`: the database, its tables, and
 * under each table its fields and index tags. read_container turns that tree into a Catalogue in
 * one pass over the raw records. change_container goes the other way: it appends fresh rows for
 * the changed tables, then removes their former ones. Memo texts lie in a second file of the same
 * staged folder.
 */
#include "storage/container.h"

#include "base/code_page.h"
#include "storage/dbf_cell.h"
#include "storage/row_reader.h"

namespace zelmina {
namespace {

constexpr IntColumn objectid{u"objectid"};
constexpr IntColumn parentid{u"parentid"};
constexpr TextColumn objecttype{u"objecttype"};
constexpr TextColumn objectname{u"objectname"};
constexpr TextColumn user{u"user"};  // for an index tag, its expression

// The database row has this id and is its own parent; tables are added with it as their parent.
constexpr int database_id = 1;

// The memo file is asked for only when the returned function is called. That function holds a
// reference, so the folder must outlive the DbfFile that uses it.
DbfFile::MemoSource memos_of(StagedFolder& folder) {
    return [&folder]() -> StagedFile& { return folder.file("zebase.dct"); };
}

Table no_objects() {
    return {integer_field(objectid),
            integer_field(parentid),
            text_field(objecttype, 10),
            text_field(objectname, 128),
            memo_field(ColumnName(u"property")),
            memo_field(ColumnName(u"code")),
            text_field(ColumnName(u"riinfo"), 6),
            memo_field(user)};
}

// Returns the object's id.
int add_object(Table& objects, int id, int parent, const char* type, const QString& name, const QString& note = {}) {
    objects.append({{objectid, id}, {parentid, parent}, {objecttype, type}, {objectname, name}, {user, note}});
    return id;
}

RowsRead read_objects(const DbfFile& container) {
    // `user` is not among the columns asked for here; read_container likewise looks it up with
    // find and copes with its absence.
    for (const ColumnName& column : Columns{objectid, parentid, objecttype, objectname}) container.field(column);
    return read_rows(container, {.columns = {objectid, parentid, objecttype, objectname, user}});
}

bool is_table(ConstRow object) {
    return object[objecttype] == u"Table";
}

// Two passes, because a field's row may lie before the row of its table. If a changed table has id
// 5, the second pass takes the rows with `objectid` 5 or `parentid` 5. A table new to the
// container matches nothing.
Records records_of_tables(const RowsRead& objects, const CatalogueChanges& changes) {
    QSet<int> tables;
    for (ConstRow object : objects.rows) {
        if (is_table(object) && changes.contains(object[objectname].toLower())) tables.insert(object[objectid]);
    }
    Records records;
    for (ConstRow object : objects.rows) {
        if (tables.contains(object[objectid]) || tables.contains(object[parentid])) {
            records.push_back(objects.records[object.index()]);
        }
    }
    return records;
}

// Ids go on from the highest one in use. With `last_id` 7, a table of two fields and one tag gets
// 8, its fields 9 and 10 and its tag 11, and those three name 8 as parent. A table without an
// entry adds no rows, which is how it leaves the container.
Table objects_of(const CatalogueChanges& changes, int last_id) {
    Table objects = no_objects();
    for (const auto& [name, entry] : changes) {
        if (!entry) continue;
        const int table = add_object(objects, ++last_id, database_id, "Table", name);
        for (const QString& field : entry->fields) add_object(objects, ++last_id, table, "Field", field);
        for (const auto& [tag, expression] : entry->tags)
            add_object(objects, ++last_id, table, "Index", tag, expression);
    }
    return objects;
}

}  // namespace

// The catalogue is read at every start, before the window is shown, and the container has a record for each field of
// each table: the records are read where they lie, without a table of their cells, and only a tag's expression is
// looked up in the memo file.
Catalogue read_container(StagedFolder& folder) {
    StagedFile& file = folder.file(container_name);
    if (!file.exists()) return {};
    const DbfFile container(file, memos_of(folder));
    const DbfField& id = container.field(objectid);
    const DbfField& parent = container.field(parentid);
    const DbfField& type = container.field(objecttype);
    const DbfField& name = container.field(objectname);
    const DbfField* expression = container.header().find(user);
    const CodePage page = container.header().page;
    const auto text = [&](const DbfField& field, const char* bytes) {
        return is_null(field, bytes) ? QString() : decode(unpadded(field, bytes), page);
    };
    // Compares the stored bytes without decoding them, and case counts.
    const auto is_type = [&](const char* bytes, std::string_view wanted) {
        return !is_null(type, bytes) && unpadded(type, bytes) == wanted;
    };

    struct Member {
        int table;
        bool is_field;
        QString name, expression;
    };
    // Members wait here until the scan is over, since their table may come later in the file.
    std::vector<Member> members;
    Catalogue catalogue;
    // The pointers stay valid while tables are still being added, because inserting into a
    // std::map does not move its elements.
    QHash<int, CatalogueEntry*> by_id;
    container.visit([&](Record record, const char* bytes) {
        if (*bytes == DbfHeader::deleted_mark) return;
        if (is_type(bytes, "Table")) {
            by_id[container.cell(id, record, bytes).as<int>()] = &catalogue[text(name, bytes).toLower()];
        } else if (is_type(bytes, "Field")) {
            members.push_back({container.cell(parent, record, bytes).as<int>(), true, text(name, bytes).toLower(), {}});
        } else if (is_type(bytes, "Index")) {
            const QString tag = expression ? container.cell(*expression, record, bytes).as<QString>() : QString();
            members.push_back(
                {container.cell(parent, record, bytes).as<int>(), false, text(name, bytes).toLower(), tag});
        }
    });
    for (Member& member : members) {
        CatalogueEntry* const table = by_id.value(member.table);
        // A member whose parent is no live table, for instance because the table's row is marked
        // deleted, is passed over.
        if (!table) continue;
        if (member.is_field) {
            // The order of the records becomes the order of the fields, so objects_of must write
            // them in the table's order.
            table->fields.append(std::move(member.name));
        } else {
            table->tags.push_back({std::move(member.name), std::move(member.expression)});
        }
    }
    return catalogue;
}

void change_container(StagedFolder& folder, const CatalogueChanges& changes) {
    StagedFile& file = folder.file(container_name);
    // A new container starts with just its database row and then takes the common path below,
    // where its first table gets id 2.
    if (!file.exists()) {
        Table objects = no_objects();
        add_object(objects, database_id, database_id, "Database", "Database");
        DbfFile::create(file, memos_of(folder), objects, CodePage::windows_1251, Membership::container);
    }
    DbfFile container(file, memos_of(folder));
    const RowsRead present = read_objects(container);
    int last_id = database_id;
    for (ConstRow object : present.rows) last_id = std::max(last_id, object[objectid]);

    const Table added = objects_of(changes, last_id);
    // Picked from the rows read before the new ones are written; otherwise the new rows of the
    // same tables would be chosen for deletion too.
    const Records outdated = records_of_tables(present, changes);
    // Records are numbered from 0, so with 40 present five new ones become 40 to 44. Appending
    // moves no record, which keeps the numbers in `outdated` right.
    container.write(consecutive(container.header().count, added.size()), container.encode(added));
    container.mark_deleted(outdated);
    // Packing shifts the records and makes earlier numbers useless, so it comes last, and only
    // when something was marked.
    if (!outdated.empty()) container.pack();
}

}  // namespace zelmina
