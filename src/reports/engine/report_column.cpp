/*
 * Builds form columns by starting from a plain one and chaining refinements, and keeps a row's
 * errors as decimal digits of its `id`.
 */
#include "reports/engine/report_column.h"

#include "app/codes.h"

namespace zelmina {

ReportColumn ReportColumn::tint_if(Tint tint, RowTest when) && {
    // The first colour that holds decides, so a condition added earlier outranks this one.
    colours.push_back({std::move(when), tint});
    return std::move(*this);
}

ReportColumn plain_column(const ColumnName& field, QStringView caption, int width) {
    return {.field = field, .caption = caption.toString(), .width = width};
}

ReportColumn key_column(const ColumnName& field, QStringView caption, int width) {
    return plain_column(field, caption, width).role(ReportColumn::Role::key).frozen().read_only();
}

ReportColumn picked_key_column(const ColumnName& field, QStringView caption, int width) {
    // Undoes the frozen and read-only marks that key_column() sets, but keeps the key role.
    return key_column(field, caption, width).frozen(false).editable().picker();
}

ReportColumn amount_column(const ColumnName& field, QStringView caption, int width) {
    ReportColumn column = plain_column(field, caption, width).role(ReportColumn::Role::summed).mask(sum_input_mask);
    column.is_amount = true;
    return column;
}

ReportColumn hidden_column(const ColumnName& field) {
    return plain_column(field, {}, 0).shown(false);
}

ReportColumns without_consolidation(ReportColumns columns) {
    for (ReportColumn& column : columns) column.f_kons = ReportColumn::Role::none;
    return columns;
}

bool ErrorDigit::operator()(ConstRow row) const {
    // Reads the digits from the right: 37 is tested as 7, then 3. A missing `id` counts as 0 and
    // has no digits.
    for (int code = row.get(col::id).value_or(0); code > 0; code /= 10) {
        if (code % 10 == digit) return true;
    }
    return false;
}

void mark_rows(Table& rows, ErrorDigit error, const RowTest& fails) {
    // Multiplying by 10 makes room for the new digit: an `id` of 3 marked with 7 becomes 37, and 0
    // becomes 7. Earlier digits are kept, so ErrorDigit still finds them.
    rows.update(fails, [&](Row row) { row[col::id] = row[col::id] * 10 + error.digit; });
}

CodePicker own_dictionary(std::function<std::optional<PickOffer>(std::optional<ConstRow>, bool)> offer) {
    return {.offer = std::move(offer), .passes_present = true, .order = CodePicker::Order::candkey_when_added};
}

}  // namespace zelmina
