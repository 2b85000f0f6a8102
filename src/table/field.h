#pragma once

#include "table/column.h"
#include "table/value.h"

namespace zelmina {

// The letters are those of a .dbf header.
enum class FieldType : char {
    text = 'C',
    memo = 'M',
    number = 'N',
    floating = 'F',
    integer = 'I',
    currency = 'Y',
    binary_double = 'B',
    logical = 'L',
    date = 'D',
    date_time = 'T',
};

// What a column holds, as a file stores it and a writer formats it.
struct Field {
    ColumnName name;
    FieldType type = FieldType::text;
    int width = 0;
    int decimals = 0;
    bool nullable = false;  // only such a field keeps null in a file; in memory every column can hold it
    bool auto_increment = false;

    Value::Kind kind() const;
    bool is_numeric() const { return kind() == Value::Kind::number; }
    bool is_text() const { return kind() == Value::Kind::text; }

    // Blank text, zero, false or no date.
    Value empty_value() const;

    // The value as the field keeps it: a number rounded half away from zero, text cut to the width and
    // without trailing blanks. Throws for a number that is too wide and for a value of another kind.
    Value stored(Value value) const;
    // The same for a number, without a Value: for work that stores many amounts.
    Decimal stored_amount(const Decimal& number) const;
    // The same, except that a text longer than the field throws too: what comes from outside is never cut.
    Value fitted(Value value) const;

    Field renamed(const ColumnName& new_name) const;

    friend bool operator==(const Field&, const Field&) = default;
};

using Fields = std::vector<Field>;

Field text_field(const ColumnName& name, int width);
Field memo_field(const ColumnName& name);
Field number_field(const ColumnName& name, int width, int decimals = 0);
Field amount_field(const ColumnName& name);  // roubles and kopecks, of any size that a form allows
Field integer_field(const ColumnName& name);
Field logical_field(const ColumnName& name);
Field date_field(const ColumnName& name);
Field date_time_field(const ColumnName& name);

}  // namespace zelmina
