#include "reports/engine/import_choices.h"

namespace zelmina {
namespace {

FlagColumn carry_box(int printed_column) {
    return FlagColumn(u"vkl_gr%1"_s.arg(printed_column));
}

FlagColumn acceptance_box(const TextColumn& code) {
    return FlagColumn(QString("vkl_" + code.name()));
}

// An empty cell has no box.
ReportColumn& add_boxes(ImportPreview& preview, const FlagColumn& box, const QString& caption, Tint until_ticked) {
    Field field = logical_field(box);
    field.nullable = true;
    preview.rows.add_column(field);
    std::erase_if(preview.choices, [&](const ReportColumn& choice) { return choice.field == box; });
    return preview.choices.emplace_back(
        plain_column(box, caption, 30).check_box().frozen().tint_if(until_ticked, equals(box, false)));
}

}  // namespace

void offer_choice(ImportPreview& preview, const FlagColumn& box, const QString& caption) {
    add_boxes(preview, box, caption, Tint::option);
    preview.rows.fill(box, false);
}

void offer_carry(ImportPreview& preview, int printed_column, int month) {
    const QString caption = u"Гр.%1 за %2 мес."_s.arg(printed_column).arg(month - 1, 2, 10, QChar(u'0'));
    offer_choice(preview, carry_box(printed_column), caption);
}

bool wants_carry(const Table& rows, int printed_column) {
    return rows.first(carry_box(printed_column)).value_or(false);
}

void offer_codes(ImportPreview& preview, const CodeOffer& offer, const RowTest& offered) {
    const FlagColumn box = acceptance_box(offer.code);
    add_boxes(preview, box, offer.caption, Tint::error).is_read_only = offer.read_only;
    for (Row row : preview.rows) row.set(box, offered(row) ? Value(false) : Value());
}

bool has_code_offer(const Table& rows, const TextColumn& code) {
    return rows.has(acceptance_box(code));
}

bool is_accepted(ConstRow row, const TextColumn& code) {
    return row.get(acceptance_box(code)).value_or(false);
}

bool is_declined(ConstRow row, const TextColumn& code) {
    return row.get(acceptance_box(code)) == false;
}

}  // namespace zelmina
