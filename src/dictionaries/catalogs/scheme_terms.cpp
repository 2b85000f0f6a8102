/*
 * Builds the columns and options that several report schemes have in common, so that a column
 * name, its caption and its field type are set in one place. Schemes call these helpers, adjust
 * the result with calls such as fixed(), and pass columns and runs of columns to in_order, which
 * flattens them into one list. Several helpers give the same column name under different captions,
 * so a scheme takes one of them at a time.
 */
#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {

CatalogColumns in_order(std::initializer_list<ColumnRun> runs) {
    CatalogColumns columns;
    // The list built so far is moved into the sum and assigned back at once, so it is never read
    // while moved from. The runs are copied, because the elements of an initializer list are
    // const. No runs give an empty list.
    for (const ColumnRun& run : runs) columns = std::move(columns) + run.columns;
    return columns;
}

CatalogColumn line_name(int width) {
    return text(u"k_name", u"Наименование показателя", width);
}

CatalogColumn balance_line_name(int width) {
    return text(u"bal_name", u"Наименование показателя", width);
}

CatalogColumn line_code(int width) {
    return number(u"str_num", u"Код строки", width).read_only();
}

// Same column as line_code(), under the caption used where a printed code stands beside it.
CatalogColumn calculation_code(int width) {
    return number(u"str_num", u"Код строки расчет", width).read_only();
}

CatalogColumn printed_code(int width) {
    return number(u"str_voc", u"Код строки", width);
}

CatalogColumn section(int width) {
    return number(u"rasdel", u"Раздел", width);
}

CatalogColumn account(int width) {
    return text(u"chet", u"Код счета", width);
}

CatalogColumn sign_rule(int width) {
    return text(u"znak", u"Знак", width);
}

CatalogColumn line_mask(int width) {
    return text(u"maska", u"Маска", width);
}

CatalogColumn control_mark(int width) {
    return check(u"flag", u"Контроль записи", width);
}

CatalogColumn kosgu_code(int width) {
    return text(u"str_kod", u"Код КОСГУ", width);
}

CatalogColumn report_part(int width) {
    return number(u"rasdeln", u"Раздел отчета", width);
}

CatalogColumn code_length(int width) {
    return number(u"kol_zn", u"Кол_во знаков БК", width);
}

// Shares k_name with line_name(), so a scheme can have only one of the two.
CatalogColumn section_name(int width) {
    return text(u"k_name", u"Наименование раздела", width);
}

CatalogColumns posting_factors() {
    return {number(u"dd", u"Дебет", 50), number(u"kk", u"Кредит", 50)};
}

CatalogOption administrator_option() {
    return option(u"voc_adm", u"Включить АДБ(ИФДБ),ГРБС").kept();
}

CatalogOption income_subkind_option() {
    return option(u"voc_kodp", u"Включить подвид доходов").kept();
}

}  // namespace zelmina::catalogs
