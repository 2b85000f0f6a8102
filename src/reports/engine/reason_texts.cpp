/*
 * Cleans typed texts for saving and rejoins those that run on into a second column for printing.
 * Cleaning works in place on the caller's table, while joining works on a table of its own and
 * returns it.
 */
#include "reports/engine/reason_texts.h"

namespace zelmina {
namespace {

// The byte 152 of the windows-1251 code page is read as U+0098, and 160 is the no-break blank.
bool is_dropped(QChar c) {
    switch (c.unicode()) {
        case 1:
        case 2:
        case 9:
        case 10:
        case 13:
        case 28:
        case 29:
        case 30:
        case 31:
        case 127:
        case 0x98:
        case 0xA0: return true;
        default: return false;
    }
}

}  // namespace

QString cleaned_text(QStringView text) {
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (is_dropped(c)) continue;
        // "&" is exchanged one for one, so cleaning can shorten a text but not lengthen it, and a
        // field's limit still holds.
        cleaned += c == u'&' ? QChar(u'"') : c;
    }
    return cleaned;
}

void clean_texts(Table& rows, const ReasonTexts& texts) {
    for (Row row : rows) {
        for (const ReasonText& text : texts) {
            for (const TextColumn& column : {text.text, text.continuation}) {
                // An empty name means that the text has no continuation. Columns that the table
                // lacks are passed over.
                if (!column.empty() && row.has(column)) row[column] = cleaned_text(row[column]);
            }
        }
    }
}

QString whole_text(ConstRow row, const ReasonText& text) {
    const QString first = row[text.text].trimmed();
    const QString rest =
        text.continuation.empty() || !row.has(text.continuation) ? QString() : row[text.continuation].trimmed();
    // The blank is added only between two filled parts, so a lone part gets none at either end.
    if (rest.isEmpty()) return first;
    return first.isEmpty() ? rest : first + u' ' + rest;
}

Table with_whole_texts(Table rows, const ReasonTexts& texts) {
    Columns continuations;
    for (const ReasonText& text : texts) {
        if (!rows.has(text.text)) continue;
        for (Row row : rows) row[text.text] = whole_text(row, text);
        // Continuations are only noted here and dropped after the loop, because whole_text() still
        // reads them. If the text column itself is absent, its continuation stays in the table.
        if (!text.continuation.empty() && rows.has(text.continuation)) continuations.push_back(text.continuation);
    }
    return continuations.empty() ? rows : rows.without(continuations);
}

}  // namespace zelmina
