/*
 * Joins each row's code and `chet` with a space into one field of 30 characters; trimming leaves
 * no stray space where either is empty.
 */
#include "reports/engine/account_number.h"

namespace zelmina {
namespace {

constexpr TextColumn account_number{u"account_number"};

}  // namespace

PrintColumn account_number_column() {
    return print_code(account_number, u"Номер счета бюджетного учета", 32);
}

Table with_account_numbers(Table rows, const TextColumn& code) {
    rows.add_column(text_field(account_number, 30));
    for (Row row : rows) row[account_number] = QString(row[code] + u' ' + row[col::chet]).trimmed();
    return rows;
}

}  // namespace zelmina
