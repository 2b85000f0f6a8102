/*
 * Builds the grid columns for a table of status stamps. Three identifying columns come first, then
 * the stamp columns that the rows or the look call for, then two wide name columns. Each column
 * gets its colour as a function of a row: a constant for the identifying and name columns, a check
 * of the stamp order for the others.
 */
#include "ui/service/status_columns.h"

#include "app/stamp_order.h"
#include "table/columns.h"

namespace zelmina {

GridColumns status_columns(const Table& marked, const StatusLook& look) {
    const auto naming = [](const ColumnName& column, const char* caption, int width = 0) {
        return GridColumn{.column = column, .caption = caption, .width = width, .colour = [](ConstRow) {
                              return QColor(245, 244, 243);
                          }};
    };
    constexpr std::pair<Stamp, const char*> stamps[]{{Stamp::saved, "Дата последней корректировки"},
                                                     {Stamp::controlled, "Дата МДК"},
                                                     {Stamp::controlled_in_consolidation, "Дата сводного МДК"},
                                                     {Stamp::imported, "Дата импорта"},
                                                     {Stamp::packed, "Дата экспорта (Вемо)"},
                                                     {Stamp::krista, "Дата экспорта (Криста)"},
                                                     {Stamp::keysystems, "Дата экспорта (Кейсистемс)"}};

    GridColumns columns{naming(col::inn, "ИНН"), naming(col::plat_mark, "ВФО"),
                        naming(ColumnName(u"form_num"), "Код отчета")};
    for (const auto& [kind, caption] : stamps) {
        // The has() tests stand first so that the rows are scanned only when both columns exist.
        const bool is_marked = look.shows_marks_without_stamps && marked.has(dback) && marked.has(stamp_column(kind)) &&
                               marked.any([kind = kind](ConstRow row) { return is_out_of_order(row, kind); });
        // A column is left out only when no row has the stamp, no row is marked for it and the
        // look does not list it.
        if (!has_stamp(marked, kind) && !is_marked && std::ranges::count(look.always_shown, kind) == 0) continue;
        // The kind and the colour are captured by value because the returned columns outlive this
        // loop.
        const auto colour = [kind = kind, mark = look.out_of_order](ConstRow row) {
            return is_out_of_order(row, kind) ? mark : QColor();
        };
        columns.push_back({.column = stamp_column(kind), .caption = caption, .width = 150, .colour = colour});
    }
    columns.push_back(naming(ColumnName(u"org_name"), "Организация", 330));
    columns.push_back(naming(ColumnName(u"form_name"), "Отчетная форма", 320));
    return columns;
}

}  // namespace zelmina
