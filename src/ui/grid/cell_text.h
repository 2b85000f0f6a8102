#pragma once

// Values as the user reads and types them.
//
// In the mask of a text, 9 stands for a digit, # for a digit or a sign, A for a letter, N for a letter or a digit,
// X for anything and ! for anything in upper case; the other characters are shown but not stored. The mask of a
// number gives its whole digits and decimals, and has blanks when the digits are grouped.

#include "table/field.h"

namespace zelmina {

// A text longer than its mask, or a word in a column of codes, is still shown whole.
QString masked_text(QStringView text, QStringView mask);
QString cell_text(const Value& value, QStringView mask, int field_decimals);

// What is left of a mask from its given place for a character on, counted from 1.
QString mask_from(QStringView mask, int place);

// The mask for QLineEdit. A place that `text` already fills with something else takes any character.
QString line_edit_mask(QStringView mask, QStringView text = {});
// The text to store for what a QLineEdit with such a mask displays.
QString unmasked_text(QStringView displayed, QStringView mask);

struct NumberShape {
    int whole_digits;
    int decimals;
};
// The narrower of what the field can hold and what the mask allows.
NumberShape number_shape(const Field& field, QStringView mask);

// Takes a point or a comma, and blanks between the digits. No digits at all are zero.
std::optional<Decimal> typed_number(QString text);

}  // namespace zelmina
