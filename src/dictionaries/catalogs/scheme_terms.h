#pragma once

// The columns and options that most report schemes have. Widths are in pixels.

#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {

inline constexpr IntColumn str_voc{u"str_voc"};    // printed line code
inline constexpr IntColumn str_num1{u"str_num1"};  // the line's own number, where printed codes repeat
inline constexpr TextColumn ctr{u"ctr"};           // printed line code of 0503387
inline constexpr IntColumn rasdeln{u"rasdeln"};    // the part of a form whose parts share a scheme
inline constexpr IntColumn rasds{u"rasds"};        // section of the reference on closing the accounts
inline constexpr IntColumn prasd{u"prasd"};        // subsection

// One column or several.
struct ColumnRun {
    ColumnRun(CatalogColumn column) : columns{std::move(column)} {}
    ColumnRun(CatalogColumns run) : columns(std::move(run)) {}

    CatalogColumns columns;
};

CatalogColumns in_order(std::initializer_list<ColumnRun> runs);

// Saved reports and totals find a line by `str_num`, so these two are read-only.
CatalogColumn line_code(int width = 50);
CatalogColumn calculation_code(int width = 50);

CatalogColumn line_name(int width = 350);          // k_name
CatalogColumn balance_line_name(int width = 350);  // bal_name
CatalogColumn printed_code(int width = 50);        // str_voc
CatalogColumn section(int width);                  // rasdel
CatalogColumn account(int width);                  // chet
CatalogColumn sign_rule(int width = 50);           // znak
CatalogColumn line_mask(int width = 50);           // maska
CatalogColumn control_mark(int width = 50);        // flag
CatalogColumn kosgu_code(int width = 50);          // str_kod
CatalogColumn report_part(int width = 50);         // rasdeln
CatalogColumn code_length(int width = 70);         // kol_zn
CatalogColumn section_name(int width);             // k_name

// `dd` and `kk`: what debit and credit postings are multiplied by.
CatalogColumns posting_factors();

// Whether codes keep their administrator, and income codes their sub-kind. Both outlive a scheme update.
CatalogOption administrator_option();
CatalogOption income_subkind_option();

}  // namespace zelmina::catalogs
