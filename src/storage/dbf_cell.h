#pragma once

// A value and its bytes in a record. `record` points at the record's first byte.

#include "storage/dbf_header.h"

namespace zelmina {

inline bool is_null(const DbfField& field, const char* record) {
    return record[field.null_byte] & field.null_mask;
}

// The bytes of a field without the blanks that pad it.
inline std::string_view unpadded(const DbfField& field, const char* record) {
    std::string_view text(record + field.offset, field.width);
    while (text.ends_with("        ")) text.remove_suffix(8);
    while (text.ends_with(' ') || text.ends_with('\0')) text.remove_suffix(1);
    return text;
}

// For any field but a memo. Nothing when the bytes are no value of the field's type.
std::optional<Value> decode_cell(const DbfField& field, const char* record, CodePage page);
// The value is as Field::stored() gives it. Null is written as the empty value, and flagged where the field allows.
// Of a memo only that flag is written.
void encode_cell(const DbfField& field, const Value& value, char* record, CodePage page);

std::optional<quint32> memo_block(const DbfField& field, const char* record);
void set_memo_block(const DbfField& field, quint32 block, char* record);

}  // namespace zelmina
