#pragma once

// The older program's saved-variables files (.mem), for fixtures of the settings that are still read from them:
//
//     write_file(path, memory_file({{"MEMBASERUK", u"Петров П.П."_s}}));

#include <QByteArray>
#include <utility>

#include "base/code_page.h"

namespace zelmina {

// Text variables, each under its name in the file's header of 32 bytes; a name longer than ten characters
// follows its header, as the older program wrote it. The file ends with its end mark.
inline QByteArray memory_file(std::initializer_list<std::pair<QByteArray, QString>> texts) {
    QByteArray file;
    for (const auto& [name, text] : texts) {
        const QByteArray value = encode(text, CodePage::windows_1251) + '\0';
        const bool long_name = name.size() > 10;
        QByteArray header = (long_name ? QByteArray() : name).leftJustified(32, '\0');
        header[11] = long_name ? 'c' : 'C';
        header[16] = char(value.size());
        file += header + (long_name ? QByteArray(1, char(name.size())) + '\0' + name : QByteArray()) + value;
    }
    return file + '\x1a';
}

}  // namespace zelmina
