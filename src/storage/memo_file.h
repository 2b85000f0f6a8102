#pragma once

#include "storage/staged_file.h"

namespace zelmina {

// The .fpt file beside a table: long texts in numbered blocks. Block 0 stands for the empty text.
// A text is never written over, so no record can show a part of another's; packing drops those that are left behind.
class MemoFile {
public:
    explicit MemoFile(StagedFile& file);
    static void write_empty(StagedFile& file);

    QByteArray read(quint32 block) const;
    quint32 add(QByteArrayView text);

private:
    StagedFile* file_;
    qint64 block_size_;
};

}  // namespace zelmina
