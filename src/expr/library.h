#pragma once

// What the functions and operators are made of. For use inside expr/ only.

#include "base/error.h"
#include "expr/functions.h"

namespace zelmina::expr {

std::vector<Function> text_functions();
std::vector<Function> date_functions();

// Operators are functions named by their signs. Null for any other text.
const Function* find_operator(QStringView sign, int operands);

// The order of two values of one kind, neither of them null; a date also compares with a time.
std::strong_ordering order(const Value& left, const Value& right);

// "31/12/2026", "31.12.26" or "^2026-12-31"; no date for any other text.
QDate date_from_text(QStringView text);

// Throws for a length that no sensible expression builds, before the memory is asked for.
void check_text_length(qint64 length);

// True, false, or nothing for null.
std::optional<bool> truth_of(const Value& value);

}  // namespace zelmina::expr
