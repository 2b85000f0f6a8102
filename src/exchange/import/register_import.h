#pragma once

// "Импорт данных из таблиц Excel": a register that is kept in a workbook, such as the treasury's files, read by one
// of the kinds of `xl_set` of a source type. The kind's key words mark the rows, and each of its field rows gives
// one column `n` + its column number, as the sheet's cells hold it. The chosen kind and path are remembered in
// the station's file of the caller's name.

#include "app/foreign/maps.h"

namespace zelmina {

class Context;

struct RegisterKind {
    int id = 0;
    QString name;
    QString key;  // of its field rows: `repkey`, or the id for a kind that has none
};

class RegisterImport {
public:
    enum class PathKind { file, folder };

    RegisterImport(const Context& context, QString memory_name, int type, PathKind path_kind = PathKind::file);

    const Context& context() const { return context_; }
    int type() const { return type_; }
    std::vector<RegisterKind> kinds() const;
    std::optional<RegisterKind> chosen_kind() const;

    int chosen = 0;  // `id` of the chosen kind; 0 for none
    QString path;
    PathKind path_kind;

    // Whether the path names what it should: a workbook, or a folder.
    bool has_usable_path() const;
    // Asks first; the kind's field rows stay.
    void delete_chosen();
    // A new kind of this source, with no field rows yet; it becomes the chosen one.
    int add_kind(const QString& name);
    // A kind just added that the user did not go on to describe goes again, without asking; the choice goes back
    // to the kind chosen before.
    void withdraw_kind(int added, int chosen_before);

    // The sheet's rows between the kind's key words, a column for each field row. Throws, naming the file, when it
    // cannot be read or a key word is not found.
    Table read() const;
    // Remembers the path and the kind.
    void remember() const;

private:
    void delete_kind(int id);

    const Context& context_;
    QString memory_name_;
    int type_;
};

}  // namespace zelmina
