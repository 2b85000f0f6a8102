// Состав отчетных форм: when and for whom each form is made and exported.

#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {

// Describes the table klassot as a catalog with a row per report form: flags for the periods it is
// made in, the organisation statuses it is made and exported for, and its export settings. The
// columns are collected in a local list first, adjusted together, and then handed to the catalog,
// which is marked as shaping the form list.
Catalogs form_composition() {
    // The export settings below are kept by form number, although the table's own key is the id.
    const Columns form{TextColumn(u"form_num")};
    CatalogColumns columns{
        text(u"form_num", u"Код", 100).read_only(),
        text(u"form_name", u"Название отчетной формы", 230).read_only(),
        text(u"vfo", u"ВФО", 30).read_only(),
        check(u"mes_inc", u"Мес. форма", 35),
        check(u"kv_inc", u"Кв. форма", 35),
        check(u"pgod_inc", u"Полугод. форма", 35),
        check(u"god_inc", u"Год. форма", 35),
        text(u"prd", u"ПРД мес.", 30).read_only(),
        text(u"prdg", u"ПРД год.", 30).read_only(),
        text(u"form_stat", u"Формировать для статуса организации", 100).read_only(),
        check(u"form_inc", u"Вкл. в меню", 35),
        text(u"exp_stat", u"Экспортирвать для статуса организации", 100),
        check(u"exp_inc", u"Вкл. в экспорт", 42),
        check(u"voc_adm", u"Вкл. АДБ / ГРБС в экспорт", 56).kept_per(form),
        check(u"voc_adm1", u"Замена АДБ / ГРБС ППП в экспорт", 56).kept_per(form),
        check(u"voc_kodp", u"Вкл. подвид доходов в экспорт", 56).kept_per(form),
        check(u"voc_itog", u"Промежут. итоги в экспорт", 56).kept_per(form),
    };
    // Fixes the whole list in one pass, so a column added above needs no fixed() of its own. It
    // has to run before the list is copied into the catalog.
    for (CatalogColumn& column : columns) column.is_fixed = true;
    return {{
        .table = "klassot",
        .key = {col::id},
        .order = {col::id},
        .columns = columns,
        .totals_switch = false,
        .tools = copying_locked_on,
        .shapes_form_list = true,
    }};
}

}  // namespace zelmina::catalogs
