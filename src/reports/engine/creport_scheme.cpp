// What a report takes from its scheme and its dictionary.

#include "calc/budget_codes.h"
#include "calc/scheme_options.h"
#include "calc/totals/code_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

constexpr ColumnName kod_r{u"kod_r"};

// The column that the rows get for a field of the scheme; nothing for a type that they have no use for.
std::optional<Field> column_for(const Field& field) {
    if (field.name == scheme_col::str_voc || field.name.view() == u"str317") return text_field(col::schem_str, 3);
    if (field.is_numeric()) {
        return field.name.view().contains(u"proc") ? number_field(field.name, 6, 2) : integer_field(field.name);
    }
    if (field.type == FieldType::logical || field.type == FieldType::text) return field;
    return std::nullopt;
}

bool must_exist(const ReportColumn& column, QDate today) {
    return column.dbeg.isValid() && column.dbeg < today && (!column.dend.isValid() || column.dend > today);
}

}  // namespace

void creport::update_voc() {
    const QString& name = form_.scheme_table();
    scheme_ = name.isEmpty() ? Table() : folder().read(name);
    section_lines_ = rasdel() == 0 ? scheme_ : scheme_.filter(equals(col::rasdel, rasdel()));
    description_ = describe();
    totalled_.reset();
}

Table creport::working_structure() const {
    Table structure = folder().structure(form_.param_str).without({col::id});
    structure.add_columns({integer_field(col::id), logical_field(col::calc_mark)});
    structure.add_columns(description_.working_fields);
    if (!description_.vkl_maska.empty()) {
        structure.add_column(text_field(col::maska, int(description_.vkl_maska.size())));
    }
    colfromvoc(structure);
    return structure;
}

// Adds the described columns that the base table lacks and the scheme has.
void creport::colfromvoc(Table& structure) const {
    Columns wanted{col::maska, col::znak};
    for (const ReportColumn& column : description_.columns) wanted.push_back(column.field);
    for (const Field& field : scheme_.fields()) {
        const auto column = column_for(field);
        if (column && contains(wanted, column->name)) structure.add_column(*column);
    }
}

Columns creport::from_voc_sxem(const Table& source, ReportColumn::Source kind) const {
    Columns taken{ColumnName(u"ctr1"), col::str_num,   col::calc_mark,     col::maska,
                  col::znak,           col::schem_str, scheme_col::kol_zn, kod_r};
    for (const ReportColumn& column : description_.columns) {
        if (column.is_amount && rows_.has(column.field)) continue;
        if (column.source == kind && source.has(column.field)) {
            taken.push_back(column.field);
        } else if (!rows_.has(column.field) && must_exist(column, context_.clock().today())) {
            const QString reason = column.source == kind ? "  Не обновлены схемы отчета (ошибка -"
                                                         : "  Не выполнена корректировка структуры (ошибка -";
            // Named as the working copy's column, "q" and the base table before the field, as support looks it up.
            dialogs().notice(reason + ("q" + form_.param_str + '.' + column.field.name()).toUpper() + ')');
        }
    }
    return taken;
}

Table creport::itog_click317(Table rows, bool keeps_administrator) {
    Table details = rows.filter(is_detail);
    if (details.empty()) return rows;
    if (!keeps_administrator) set_administrator(details, col::kod, "000");

    const CodeKind kind = description_.traits.codes.value();
    const Table lines = lines_of_0503317(context_, kind, month());
    const Recoded totals = total_by_codes(context_, details,
                                          {.codes = {kind, month(), option(scheme_col::voc_kodp)},
                                           .hierarchy = lines,
                                           .taken = from_voc_sxem(lines, ReportColumn::Source::dictionary)});
    // The lines of account balances have no code, and no place in 0503317.
    tell_dropped(totals.dropped.filter([](ConstRow row) { return !row[col::kod].isEmpty(); }));
    return totals.rows;
}

}  // namespace zelmina
