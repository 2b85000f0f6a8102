#pragma once

// The older program's saved-variables files (.mem), for fixtures of the settings that are still read from them:
//
//     write_file(path, memory_file({{"MEMBASERUK", u"Петров П.П."_s}}));

#include <QByteArray>
#include <utility>

#include "base/code_page.h"

namespace zelmina {

// One variable under its name in the file's header of 32 bytes, of the type 'C' (text) or 'N' (a double); a name
// longer than ten characters follows its header, as the older program wrote it, and its type is in lower case.
inline QByteArray memory_variable(const QByteArray& name, char type, const QByteArray& value) {
    const bool long_name = name.size() > 10;
    QByteArray header = (long_name ? QByteArray() : name).leftJustified(32, '\0');
    header[11] = long_name ? char(type | 0x20) : type;
    header[16] = char(value.size());
    return header + (long_name ? QByteArray(1, char(name.size())) + '\0' + name : QByteArray()) + value;
}

inline QByteArray memory_text(const QByteArray& name, QStringView text) {
    return memory_variable(name, 'C', encode(text, CodePage::windows_1251) + '\0');
}

// Text variables, ending with the file's end mark.
inline QByteArray memory_file(std::initializer_list<std::pair<QByteArray, QString>> texts) {
    QByteArray file;
    for (const auto& [name, text] : texts) file += memory_text(name, text);
    return file + '\x1a';
}

}  // namespace zelmina
