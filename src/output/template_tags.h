#pragma once

// The tags that stand in the text of a template's cell. docs/templates.md describes them for those who make templates.

#include <map>

#include "platform/workbook.h"

namespace zelmina {

// The date written by a mask: "dd MM2 YY г." gives "1 апреля 2026 г.". No date turns each group into a blank.
QString GetDateStr(QString mask, QDate date);

// What the date, text and list tags of a print are replaced by.
struct TagValues {
    QDate date;   // of <DATE>=
    QDate today;  // of <DATE1>=
    std::map<int, QString> texts = {};

    // Texts may hold the tags of other texts; one that leads back to itself is dropped.
    QString replaced(QString text) const;
};

// A step of the text-format pass over one cell. Positions are those of the text as the steps before left it.
struct TextEdit {
    int from = 0;
    int length = 0;
    std::optional<CellFont> font = {};  // none: these characters, a tag, are removed
};

// One for each sheet, since a size tag that is never closed stops those after it.
class TextFormats {
public:
    static bool occur_in(const QString& text);
    std::vector<TextEdit> edits(QString text);

private:
    bool sizes_stopped_ = false;
};

}  // namespace zelmina
