#include "storage/container.h"

#include "storage/row_reader.h"

namespace zelmina {
namespace {

constexpr IntColumn objectid{u"objectid"};
constexpr IntColumn parentid{u"parentid"};
constexpr TextColumn objecttype{u"objecttype"};
constexpr TextColumn objectname{u"objectname"};
constexpr TextColumn user{u"user"};  // for an index tag, its expression

constexpr int database_id = 1;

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
    for (const ColumnName& column : Columns{objectid, parentid, objecttype, objectname}) container.field(column);
    return read_rows(container, {.columns = {objectid, parentid, objecttype, objectname, user}});
}

bool is_table(ConstRow object) {
    return object[objecttype] == u"Table";
}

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

Catalogue read_container(StagedFolder& folder) {
    StagedFile& file = folder.file(container_name);
    if (!file.exists()) return {};
    const Table objects = read_objects(DbfFile(file, memos_of(folder))).rows;

    Catalogue catalogue;
    QHash<int, CatalogueEntry*> by_id;
    for (ConstRow object : objects) {
        if (is_table(object)) by_id[object[objectid]] = &catalogue[object[objectname].toLower()];
    }
    for (ConstRow object : objects) {
        CatalogueEntry* const table = by_id.value(object[parentid]);
        if (!table) continue;
        const QString name = object[objectname].toLower();
        if (object[objecttype] == u"Field") table->fields.append(name);
        if (object[objecttype] == u"Index") table->tags.push_back({name, object.get(user).value_or("")});
    }
    return catalogue;
}

void change_container(StagedFolder& folder, const CatalogueChanges& changes) {
    StagedFile& file = folder.file(container_name);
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
    const Records outdated = records_of_tables(present, changes);
    container.write(consecutive(container.header().count, added.size()), container.encode(added));
    container.mark_deleted(outdated);
    if (!outdated.empty()) container.pack();
}

}  // namespace zelmina
