#pragma once

// A format of import: a file in, tables out. All that follows is the same for every format, see report_import.h.

#include <QStringList>
#include <memory>

#include "exchange/import/request.h"

class QTemporaryDir;

namespace zelmina {

class Context;

struct ReadTable {
    // Which hook of the form makes an export table of the rows.
    enum class Layout { exported, older, krista };

    Table rows;
    Layout layout = Layout::exported;
};

struct ImportedFile {
    QString path;                                  // as the user knows it
    std::map<QString, ReadTable> tables = {};      // by exchange alias; the columns may be of any width and type
    std::optional<Table> status = {};              // the sender's stamps
    std::map<QString, QString> notes = {};         // the paths of explanatory notes, by their templates' names
    QString copy_to_keep = {};                     // goes into the month's folder once its content has proved sound
    std::shared_ptr<QTemporaryDir> unpacked = {};  // where those files lie
};

struct ReadRequest {
    const Context& context;
    const ImportTarget& target;
    const ImportChoices& choices;
    QStringList aliases;           // the tables that are wanted
    QString* chosen_in = nullptr;  // takes the folder of the workbook or text that the user chooses, as soon as chosen
};

// Finds the file or asks for it. Nothing when the user chose none; a file that cannot be read throws.
// It changes nothing in the year folder.
using ImportReader = std::optional<ImportedFile> (*)(const ReadRequest&);

// Throws for a format that this version does not read.
ImportReader reader_for(const ImportOptions& options);

}  // namespace zelmina
