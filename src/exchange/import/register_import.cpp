/*
 * Keeps the kinds of register of one source type in `xl_set` and reads a workbook by the chosen
 * one. The constructor restores path and kind from the memory file, callers may then change the
 * public `path` and `chosen`, and reading checks both before it opens anything. Kinds are looked
 * up in the folder on each call, so a remembered id whose kind is gone counts as no choice. A
 * kind's key ties its sheet to the field rows that name the columns.
 */
#include "exchange/import/register_import.h"

#include <QFileInfo>

#include "app/context.h"
#include "app/foreign/sheet_reading.h"
#include "base/error.h"
#include "dictionaries/stored_rows.h"
#include "exchange/window_memory.h"

namespace zelmina {
namespace {

constexpr IntColumn id_column{u"id"}, tip{u"tip"};
constexpr TextColumn vid{u"vid"};

QString memory_file(const QString& name) {
    return name + u".mem"_s;
}

// The kinds' table as the year folder keeps it, for a folder that has none yet.
Table kinds_table() {
    Field number = integer_field(id_column);
    // add_kind appends a row without an id and relies on the table to number it.
    number.auto_increment = true;
    const auto text = [](const char16_t* name, int width) { return text_field(ColumnName(name), width); };
    const auto whole = [](const char16_t* name, int width) { return number_field(ColumnName(name), width); };
    return Table({number, whole(u"tip", 3), text(u"repkey", 20), text(u"vid", 254), whole(u"n_format", 1),
                  whole(u"n_sheet", 2), whole(u"begrow", 4), whole(u"begcol", 4), text(u"begkey", 250),
                  whole(u"endrow", 4), whole(u"endcol", 4), text(u"endkey", 250), text(u"nvers", 10),
                  text(u"sposob", 24), text(u"kodb", 10)});
}

}  // namespace

RegisterImport::RegisterImport(const Context& context, QString memory_name, int type, PathKind kind)
    : path_kind(kind), context_(context), memory_name_(std::move(memory_name)), type_(type) {
    const WindowMemory memory(context_, memory_file(memory_name_));
    path = memory.value("mempath").toString().trimmed();
    // Without a stored id this is 0, which chosen_kind takes as no choice.
    chosen = memory.value("memnastrid", 0).toInt();
}

std::vector<RegisterKind> RegisterImport::kinds() const {
    std::vector<RegisterKind> found;
    for (const MapSheet& sheet : ImportMaps::read(context_.folder()).sheets) {
        if (sheet.tip != type_) continue;
        // A kind without `repkey` is known to its field rows by its number: id 17 gives the key
        // `17`, which read compares with `set_id`.
        const QString key = sheet.repkey.trimmed().isEmpty() ? QString::number(sheet.id) : sheet.repkey.trimmed();
        found.push_back({sheet.id, sheet.vid.trimmed(), key});
    }
    return found;
}

std::optional<RegisterKind> RegisterImport::chosen_kind() const {
    const std::vector<RegisterKind> listed = kinds();
    const auto found = std::ranges::find(listed, chosen, &RegisterKind::id);
    // Zero is refused even if a stored row should have that id, since it stands for no choice.
    if (chosen == 0 || found == listed.end()) return std::nullopt;
    return *found;
}

bool RegisterImport::has_usable_path() const {
    const QFileInfo file(path.trimmed());
    if (path_kind == PathKind::folder) return file.isDir();
    // The test covers `.xls`, `.XLSX` and `.xlsm` alike, but the file must also exist.
    return path.contains(u"xls", Qt::CaseInsensitive) && file.isFile();
}

void RegisterImport::delete_kind(int id) {
    context_.folder().transact([&](Transaction& change) {
        rewrite(change, u"xl_set"_s, [&](Table& stored) {
            for (Row row : stored) {
                // The row is only marked as deleted, not taken out. Both id and type must match,
                // so that kinds of another source type are left alone.
                if (is_live(row) && row[id_column] == id && row[tip] == type_) row[record_deleted] = true;
            }
        });
    });
}

void RegisterImport::delete_chosen() {
    const std::optional<RegisterKind> kind = chosen_kind();
    if (!kind) return;
    if (!context_.dialogs().confirm({u"Удалить настройки отчета '%1'?"_s.arg(kind->name)})) return;
    delete_kind(kind->id);
    chosen = 0;
}

void RegisterImport::withdraw_kind(int added, int chosen_before) {
    delete_kind(added);
    chosen = chosen_before;
}

int RegisterImport::add_kind(const QString& name) {
    int id = 0;
    context_.folder().transact([&](Transaction& change) {
        // The table is created in the same transaction as the row it is needed for.
        if (!context_.folder().has(u"xl_set")) change.create(u"xl_set", kinds_table());
        // The row is built on the structure of the stored table, not on kinds_table, so a table
        // that was there before keeps its own columns.
        Table added = change.read(u"xl_set"_s).structure();
        added.append({{tip, type_}, {vid, name}});
        // The number is known only once the row is appended, so it is taken from the row that
        // append gives back.
        id = change.append(u"xl_set", added).front()[id_column];
    });
    chosen = id;
    return id;
}

Table RegisterImport::read() const {
    const std::optional<RegisterKind> kind = chosen_kind();
    if (!kind) throw Error("Выберите вид реестра");
    if (!has_usable_path()) throw Error(u"Нет файла %1"_s.arg(path));
    const ImportMaps maps = ImportMaps::read(context_.folder());
    const auto sheet = std::ranges::find(maps.sheets, kind->id, &MapSheet::id);
    // The lambda is called on the spot, so that `read` can be const although a missing end word
    // needs an error of its own.
    const SheetReading read = [&] {
        try {
            return read_sheet(path.trimmed(),
                              {.start_key = sheet->begkey.trimmed(),
                               .start_column = sheet->begcol,
                               .end_key = sheet->endkey.trimmed(),
                               .end_column = sheet->endcol},
                              {.removes_top_rows = false, .key_search = KeySearch::by_columns});
        } catch (const KeyWordMissing& missing) {
            // This window has always said so in its own words.
            if (missing.which == KeyWordMissing::Which::start) throw;
            // Only the first line of the message is replaced: the section from 1 on keeps what
            // follows the first line break.
            throw Error(u"ключевое слово конца не найдено\n"_s + missing.message().section(u'\n', 1));
        }
    }();
    // Warnings are shown but do not stop the reading.
    if (!read.warnings.isEmpty()) context_.dialogs().inform({read.warnings.join(u"\n"), "Импорт"});

    std::vector<MapField> fields;
    for (const MapField& field : maps.fields) {
        // The type is compared as well as the key, so a field row of another source with the same
        // key does not add a column.
        if (field.set_id.trimmed() == kind->key && field.tip == type_) fields.push_back(field);
    }
    // The sort decides the order of the columns, and being stable it keeps the stored order of
    // fields with equal `f_num`.
    std::ranges::stable_sort(fields, {}, &MapField::f_num);
    Table rows;
    for (const MapField& field : fields) {
        const ColumnName column(u"n"_s + QString::number(field.col_num));
        // Field number 5 gives the column `n5`, once even if two field rows name it. Zero or a
        // negative number gives no column.
        if (rows.has(column) || field.col_num <= 0) continue;
        rows.add_column(text_field(column, cell_text_width));
    }
    for (ConstRow cells : read.cells) {
        Row row = rows.append();
        for (const Field& field : rows.fields()) {
            // A column that the sheet does not have stays unset in the row; the row itself is
            // kept.
            if (cells.has(field.name)) row.set(field.name, cells.value(field.name));
        }
    }
    return rows;
}

// Nothing else here writes the memory file, so a path or kind changed since construction is lost
// without this call.
void RegisterImport::remember() const {
    WindowMemory memory(context_, memory_file(memory_name_));
    memory.setValue("mempath", path.trimmed());
    memory.setValue("memnastrid", chosen);
    memory.write();
}

}  // namespace zelmina
