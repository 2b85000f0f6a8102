#pragma once

// The words that catalogs are written in, and the list of their subjects.
//
//     {.table = "templ24",
//      .columns = CatalogColumns{text(u"k_name", u"Наименование показателя", 350),
//                                number(u"str_voc", u"Код строки", 50).read_only()} + totals_targets(5),
//      .options = {option(u"voc_adm", u"Включить АДБ(ИФДБ),ГРБС").kept()}}

#include "dictionaries/catalog.h"
#include "dictionaries/columns.h"

namespace zelmina::catalogs {

using Catalogs = std::vector<Catalog>;

// One function for each file of this folder; all_catalogs() joins them.
Catalogs organisations();
Catalogs income_and_source_codes();
Catalogs expense_codes();
Catalogs expense_code_parts();
Catalogs accounts();
Catalogs form_composition();
Catalogs small_classifiers();
Catalogs execution_schemes();
Catalogs balance_schemes();
Catalogs result_schemes();
Catalogs settlement_schemes();
Catalogs reference_table_schemes();
Catalogs debt_schemes();
Catalogs asset_schemes();
Catalogs note_schemes();

// Columns, with their width in pixels.
CatalogColumn text(QStringView name, QStringView caption, int width);
CatalogColumn number(QStringView name, QStringView caption, int width);
CatalogColumn check(QStringView name, QStringView caption, int width);
CatalogColumn date(QStringView name, QStringView caption, int width);
// A field that the grid does not show; it is listed for its keep rule, or to be copied into new records.
CatalogColumn hidden_number(QStringView name);
CatalogColumn hidden_check(QStringView name);

// "Итог1" and so on.
CatalogColumns totals_targets(int count, int width = 50);
// The ticks of a picker, which the editor does not show. A catalog without the first has it put before its columns.
CatalogColumn pick_mark();
CatalogColumn kosgu_mark();
CatalogColumn update_mark(int width);
CatalogColumn update_mode();

// A stored setting, and a box that stores nothing.
CatalogOption option(QStringView name, QStringView caption);
CatalogOption action(QStringView caption);

// The frames "Промежуточные итоги" and "Замена ППП из Сервиса", with a box for each of the sections 1 to 3.
enum class IncomeBox { offered, disabled };
CatalogOptions subtotal_boxes(IncomeBox income = IncomeBox::offered);
CatalogOptions chapter_boxes(IncomeBox income = IncomeBox::offered);

inline constexpr EditorTools all_record_tools{
    .create = true, .edit = true, .remove = true, .copying = Copying::optional};
// No record tools; the record that support staff create when they unlock them starts as a copy of the current row.
inline constexpr EditorTools copying_locked_on{.copying = Copying::always};

}  // namespace zelmina::catalogs
