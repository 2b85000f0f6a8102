// Schemes of the consolidated settlements: 0503125 and 0503725 with a row for each account, and the tables that
// accompany the consolidated reports.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// Run used by both 0503125 and 0503725, placed in each right after the column that tells which
// totals the account number goes into.
CatalogColumns total_code_templates() {
    return {
        text(u"usl_510", u"Шаблон по стр.510", 80),
        text(u"usl_530", u"Шаблон по стр.530", 80),
        text(u"usl_540", u"Шаблон по стр.540", 80),
    };
}

// Shared by templ_125 and templ_725: one check for the account and one for the corresponding
// account.
CatalogColumns code_checks() {
    return {
        check(u"kod_chet", u"Контр. БК по счёту", 35),
        check(u"kod_korrch", u"Контр. БК по корр. счёту", 35),
    };
}

// Which columns an account's report uses, and which total lines are broken down by each.
CatalogColumns report_columns_of_125() {
    // Column names run one behind the printed graphs from graph 3 to graph 9: gr20 is graph 2, gr2
    // is graph 3, gr8 is graph 9, and from gr10 on the numbers agree again. Go by the caption when
    // looking for a graph. The two sit columns cross over: sit_gr6 stands by the debit in graph 7
    // but sends its total to graph 8, and sit_gr7 stands by the credit in graph 8 and sends its
    // total to graph 7.
    return in_order({
        text(u"it_gr1", u"Вкл. в ИТОГ", 40),
        check(u"gr1", u"Гр.1 Наимен.", 30),
        check(u"gr20", u"Гр.2 ИНН", 25),
        text(u"it_gr20", u"Гр.2 вкл. в ИТОГ", 80),
        check(u"gr2", u"Гр3 Глава по БК", 25),
        text(u"it_gr2", u"Гр.3 вкл. в ИТОГ", 80),
        check(u"gr3", u"Гр.4 ОКТМО", 30),
        text(u"it_gr3", u"Гр.4 вкл. в ИТОГ", 80),
        check(u"gr4", u"Гр.5 ЭлБюд", 30),
        text(u"it_gr4", u"Гр.5 вкл. в ИТОГ", 80),
        check(u"gr5", u"Гр.6 Номер счета", 20),
        text(u"it_gr5", u"Гр.6 вкл.в ИТОГ", 80),
        total_code_templates(),
        text(u"it_gr51", u"Гр.6(КодСч) вкл.в ИТОГ", 80),
        check(u"gr6", u"Гр.7 Дебет", 30),
        text(u"sit_gr6", u"ИТОГ в Гр.8", 30),
        check(u"gr7", u"Гр.8 Кредит", 30),
        text(u"sit_gr7", u"ИТОГ в Гр.7", 30),
        check(u"gr8", u"Гр.9 Корр. счет", 30),
        text(u"it_gr8", u"Гр.9 вкл. в ИТОГ", 80),
        check(u"gr10", u"Гр.10 ИНН ВЗ.К.", 30),
        text(u"it_gr10", u"Гр.10 вкл. в ИТОГ", 80),
        check(u"gr11", u"Гр.11 Глава ВЗ.К.", 30),
        text(u"it_gr11", u"Гр.11 вкл. в ИТОГ", 80),
        check(u"gr12", u"Гр.12 ОКТМО ВЗ.К.", 30),
        text(u"it_gr12", u"Гр.12 вкл. в ИТОГ", 80),
    });
}

// The numbering follows report_columns_of_125: kgr20 is graph 2 and kgr8 is graph 9. Graphs 7 and
// 8, debit and credit, have no check here, so there is no kgr6 or kgr7.
CatalogColumns consolidated_columns_of_125() {
    return {
        check(u"kgr1", u"Гр.1 в конс.", 30),   check(u"kgr20", u"Гр.2 в конс.", 30),
        check(u"kgr2", u"Гр.3 в конс.", 30),   check(u"kgr3", u"Гр.4 в конс.", 30),
        check(u"kgr4", u"Гр.5 в конс.", 30),   check(u"kgr5", u"Гр.6 в конс.", 30),
        check(u"kgr8", u"Гр.9 в конс.", 30),   check(u"kgr10", u"Гр.10 в конс.", 30),
        check(u"kgr11", u"Гр.11 в конс.", 30), check(u"kgr12", u"Гр.12 в конс.", 30),
    };
}

// Where a consolidation takes the account's settlements out of another form.
CatalogColumns exclusions_from_other_forms() {
    // The suffixes have no single meaning, so read the caption: the added 1 marks the ФО variant
    // in z_1211 and z_1681, the ГРБС variant in z_1251, and part 1 of the form in z_3721, where
    // z_372 is part 2. Likewise k means credit in z_320k but form variant 320 in z_110k.
    return {
        text(u"z_110", u"Для 0503110 (130)", 80),    text(u"z_110fo", u"Для 0503110 (120)", 80),
        text(u"z_127", u"Для 0503127", 80),          text(u"z_121", u"Для 0503121 (ГРБС)", 80),
        text(u"z_1211", u"Для 0503121 (ФО)", 80),    text(u"z_168", u"Для 0503168 (ГРБС)", 80),
        text(u"z_1681", u"Для 0503168 (ФО)", 80),    text(u"z_169", u"Для 0503169", 80),
        text(u"z_125", u"Для 0503125 (РБС)", 80),    text(u"z_1251", u"Для 0503125 (ГРБС)", 80),
        text(u"z_317", u"Для 0503317", 80),          text(u"z_320", u"Для 0503320", 80),
        text(u"z_320k", u"Для 0503320(кредит)", 80), text(u"z_321", u"Для 0503321", 80),
        text(u"z_323", u"Для 0503323", 80),          text(u"z_3232", u"Для 0503323.4", 80),
        text(u"z_110k", u"Для 0503110 (320)", 80),   text(u"z_369", u"Для 0503369д", 80),
        text(u"z_369k", u"Для 0503369к", 80),        text(u"z_368", u"Для 0503368", 80),
        text(u"z_3721", u"Для 0503372.1", 80),       text(u"z_372", u"Для 0503372.2", 80),
    };
}

// Reuses the column names of 0503125 for other graphs: gr5 is graph 3 here and graph 6 there, gr6
// to gr8 are graphs 4 to 6. Code that reads these columns therefore has to know which of the two
// tables it works with. The totals of debit and credit cross over as in 0503125, from graph 4 to 5
// and from 5 to 4.
CatalogColumns report_columns_of_725() {
    return in_order({
        text(u"it_gr1", u"Вкл. в ИТОГ", 40),
        check(u"gr1", u"Гр.1 Наимен.", 30),
        check(u"gr2", u"Гр.2 Код подразделения", 25),
        text(u"it_gr2", u"Гр.2 вкл. в ИТОГ", 80),
        check(u"gr5", u"Гр.3 Номер счета", 20),
        text(u"it_gr5", u"Гр.3 (Номер сч.) вкл.в ИТОГ", 80),
        total_code_templates(),
        text(u"it_gr51", u"Гр.3 (КодСч) вкл.в ИТОГ", 80),
        check(u"gr6", u"Гр.4 Дебет", 30),
        text(u"sit_gr6", u"ИТОГ в Гр.5", 30),
        check(u"gr7", u"Гр.5 Кредит", 30),
        text(u"sit_gr7", u"ИТОГ в Гр.4", 30),
        check(u"gr8", u"Гр.6 Корр. КСБУ", 30),
        text(u"it_gr8", u"Гр.6 вкл. в ИТОГ", 80),
    });
}

// One row describes the report of one account, so the settings that are kept are kept per chet.
// For voc_bk_nul and voc_bk this is narrowed by a condition that compares chet with the text 9.
// The calculation by corresponding accounts, ras_korr, is the only column here with the December
// exception. The condition v_chet is shown but read-only.
Catalog templ_125() {
    // Of these options voc_30406 alone is not marked as kept; the others, including the two that
    // come from shared helpers, outlive a scheme update. Here voc_adm1 is a plain option without a
    // group or number, unlike the three boxes that templ_110 ties to the same column name.
    return {
        .table = "templ25",
        .columns = in_order({
            line_name(200).fixed().read_only(),
            account(70).fixed().read_only(),
            check(u"show_flag", u"Вкл. в меню", 35).locked_by_report().kept_per({col::chet}),
            check(u"voc_den1", u"Вкл. в экспорт", 50),
            check(u"pr_den1", u"Расчет только денеж. расчетов", 50),
            text(u"ras_korr", u"Расчет по корр. счетам", 60).kept_per({col::chet}).except_in_december(),
            text(u"soz_korr", u"Создание с корр.счетом из денежных расчетов", 60).kept_per({col::chet}),
            text(u"v_kosgu", u"КОСГУ для импорта", 60).kept_per({col::chet}),
            check(u"voc_sum", u"Перенос сумм", 48).kept_per({col::chet}),
            check(u"kitog", u"Конс. итог. стр.", 30),
            check(u"voc_nul", u"Код счета \"000\"", 35),
            check(u"voc_bk_nul", u"Код КОСГУ в БК \"000\"", 35).kept_per({col::chet}, equals(col::chet, u"9"_s)),
            check(u"voc_bk", u"Учит. код БК", 35).kept_per({col::chet}, equals(col::chet, u"9"_s)),
            line_code(40),
            report_columns_of_125(),
            section(20),
            consolidated_columns_of_125(),
            text(u"v_chet", u"Условие расчёта", 100).read_only(),
            exclusions_from_other_forms(),
            text(u"filtt", u"Аналитическая группа - фильтр для БК", 150),
            code_checks(),
            check(u"voc_0", u"Консолидация для ГРБС из конс. отчета ф.125", 59),
            check(u"vn_grbs", u"Наименование из кл-ра ГРБС", 59),
        }),
        .options =
            {
                option(u"voc_inn1", u"Гр. 10-12 из класс. организаций при импорте").kept(),
                option(u"voc_prin", u"Печать кода БК из 20 знаков (для расходов)").kept(),
                option(u"voc_30406", u"Сворачивать обороты по 30406"),
                option(u"voc_inn", u"Графы 2-5 из классификатора организаций").kept(),
                option(u"voc_kons", u"Использовать при консолидации ГРБС").kept(),
                administrator_option(),
                option(u"voc_adm1", u"Код АДБ,ГРБС из класс-ра организаций").kept(),
                income_subkind_option(),
                option(u"voc_grbs", u"Исключать обороты для конс.отчёта ГРБС").kept(),
                option(u"voc_sort", u"Сортировать по ОКТМО").kept(),
                option(u"voc_itog", u"Пересчёт итогов в конс.отчётах").kept(),
            },
        .opens_on_report_line = true,
        .shapes_form_list = true,
    };
}

// Close to templ_125 but not a copy, so carry changes over one column at a time. Here pr_den1 is
// kept per account and has the December exception, while show_flag and voc_bk_nul are not kept per
// account; soz_korr and voc_bk are absent. The rasdel column has its own caption listing the
// values 1, 2 and 3, so section() is not used. The three consolidation checks follow the names of
// report_columns_of_725, which is why kgr8 stands for graph 6.
Catalog templ_725() {
    return {
        .table = "templ725",
        .columns = in_order({
            line_name(200).fixed().read_only(),
            account(70).fixed().read_only(),
            check(u"show_flag", u"Вкл. в меню", 35).locked_by_report(),
            check(u"voc_den1", u"Вкл. в экспорт", 50),
            check(u"pr_den1", u"Расчет только денеж. расчетов", 50).kept_per({col::chet}).except_in_december(),
            text(u"ras_korr", u"Расчет по корр. счетам", 60).kept_per({col::chet}).except_in_december(),
            text(u"v_kosgu", u"КОСГУ для импорта", 60).kept_per({col::chet}),
            check(u"voc_sum", u"Перенос сумм", 48).kept_per({col::chet}),
            check(u"kitog", u"Конс. итог. стр.", 30),
            check(u"voc_nul", u"Код счета \"000\"", 35),
            check(u"voc_bk_nul", u"Код БК \"000\"", 35),
            line_code(40),
            report_columns_of_725(),
            number(u"rasdel", u"1-Д, 2-Р, 3-И", 20),
            check(u"kgr1", u"Гр.1 в конс.", 30),
            check(u"kgr2", u"Гр.2 в конс.", 30),
            check(u"kgr8", u"Гр.6 в конс.", 30),
            text(u"v_chet", u"Условие расчёта", 100).read_only(),
            text(u"filtt", u"КОСГУ- фильтр для БК", 80),
            code_checks(),
            check(u"voc_0", u"Консолидация для ГРБС из конс. отчета ф.725", 59),
        }),
        .options =
            {
                option(u"voc_name", u"Сохранять контрагентов при консолидации").kept(),
                option(u"voc_grbs", u"Исключать обороты для конс.отчета ГРБС").kept(),
                administrator_option(),
                option(u"voc_adm1", u"Код АДБ,ГРБС из класс-ра организаций").kept(),
                income_subkind_option(),
                option(u"voc_itog", u"Пересчёт итогов в конс.отчётах").kept(),
            },
        .shapes_form_list = true,
    };
}

// The three tables differ in what `kod317` and `kosgu` choose among the rows of 0503125.
Catalog settlement_table(const QString& table, const CatalogColumn& kod317, const CatalogColumn& kosgu) {
    // The two columns passed in arrive complete with caption, width and read-only state, and are
    // copied into the fifth and fourth place as they are. Callers must name them kod317 and kosgu
    // themselves, since nothing here checks the names. The line has two codes: the text kod that
    // is shown as the line code, and the number str_num used in calculation. Both are read-only.
    return {
        .table = table,
        .columns = in_order({
            line_name().fixed().read_only(),
            text(u"kod", u"Код строки", 40).fixed().read_only(),
            text(u"vidb", u"Эл-т бюдж.", 40),
            kod317,
            kosgu,
            number(u"str_num", u"Код (расчет)", 50).read_only(),
            check(u"iskl", u"Искл. из отчета", 50),
            line_mask(37),
            totals_targets(3),
        }),
        .totals_switch = false,
    };
}

// The only one of the three tables where kod317 is read-only; the user can still change kosgu.
Catalog templ_317k() {
    return settlement_table("temp317k", text(u"kod317", u"КБК 0503317", 90).read_only(),
                            text(u"kosgu", u"КОСГУ 0503317", 60));
}

// Here kod317 holds an account code and kosgu the line number of 0503320, so neither name tells
// what the column contains.
Catalog templ_320k() {
    return settlement_table("temp320k", text(u"kod317", u"Код счета", 180),
                            text(u"kosgu", u"Номер строки 0503320", 80));
}

// Both columns take values from 0503125: kod317 an account or corresponding account, kosgu a KOSGU
// code or account code.
Catalog templ_321k() {
    return settlement_table("temp321k", text(u"kod317", u"Счет / корр.счет из ф.0503125", 90),
                            text(u"kosgu", u"КОСГУ, код счета из ф.0503125", 90));
}

}  // namespace

// The three accompanying tables come first and the two account schemes after them, and
// all_catalogs() keeps that order.
Catalogs settlement_schemes() {
    return {
        templ_317k(), templ_320k(), templ_321k(), templ_125(), templ_725(),
    };
}

}  // namespace zelmina::catalogs
