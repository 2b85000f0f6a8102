// Schemes of the reference tables 0503387 and of the report on transfers 0503324.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// Describes three scheme tables: two for the reference tables, with masks per budget level, and
// one for the report on transfers. The masks built here go into both templ_387 and templ_587, and
// expense_selection goes into templ_387 alone. Kept values are found again by different columns:
// the line code ctr for the selection, str_num for the 27-column print option, and the section
// rasdel in templ_324.
CatalogColumns budget_level_masks() {
    return {
        text(u"mask0", u"Маска конс.б-та", 40), text(u"mask1", u"Маска сумм, подлеж.искл.", 40),
        text(u"mask2", u"Маска БС", 40),        text(u"mask4", u"Маска ГО", 40),
        text(u"mask5", u"Маска МР", 40),        text(u"mask13", u"Маска ГП", 40),
        text(u"mask10", u"Маска СП", 40),
    };
}

// The codes whose amounts a computed line sums. Each budget fills them in for itself, so they are kept.
CatalogColumns expense_selection() {
    // Every column is kept by ctr, so a line whose code changes no longer matches the values
    // entered for it. Names and titles are shifted against each other: cst is ЦСР, eco_st is shown
    // as ЦСР1, cst1 as ЦСР2, cst2 as ЦСР3 and cst3 as ЦСР4. In this scheme eco_st is thus titled
    // as a target article and not as a KOSGU code.
    return {
        text(u"stat1", u"Статус", 30).kept_per({ctr}),
        text(u"rasd", u"Р,Пр", 50).kept_per({ctr}),
        text(u"cst", u"ЦСР", 88).kept_per({ctr}),
        text(u"eco_st", u"ЦСР1", 50).kept_per({ctr}),
        text(u"cst1", u"ЦСР2", 88).kept_per({ctr}),
        text(u"cst2", u"ЦСР3", 88).kept_per({ctr}),
        text(u"cst3", u"ЦСР4", 88).kept_per({ctr}),
        text(u"vid", u"ВР", 50).kept_per({ctr}),
        text(u"cst_fed", u"Федеральная ЦСт", 88).kept_per({ctr}),
    };
}

// The rows live in templ487, not in a table named after the function. rasd0 and vid0 are read-only
// parts of the line, while rasd and vid from expense_selection are what the budget enters, so the
// two pairs must not be mixed up. The two calculation boxes rasch and rasch1 are kept by ctr like
// the selection, but iskl0 is not. Its year transfer replaces rows, limited to January and to the
// case that a source exists.
Catalog templ_387() {
    return {
        .table = "templ487",
        .columns = in_order({
            text(u"rasdel", u"Раздел", 35).fixed().read_only(),
            number(u"str_num", u"Номер строки", 60).fixed().read_only(),
            line_name().fixed().read_only(),
            text(u"k_name1", u"Наим. 2", 50).fixed().read_only(),
            text(u"k_name2", u"Наим. 3", 50).fixed().read_only(),
            text(u"ctr", u"Код строки", 40).fixed().read_only(),
            text(u"rasd0", u"Раздел, подраздел", 40).read_only(),
            text(u"vid0", u"Вид расходов", 40).read_only(),
            sign_rule(30),
            expense_selection(),
            text(u"ist", u"Код ИФДБ", 50),
            text(u"bch", u"Код счета", 50),
            check(u"iskl0", u"Не включать в итог. колонку", 50),
            check(u"rasch", u"Расчет из ф.127 / 124 / 117", 50).kept_per({ctr}),
            check(u"rasch1", u"Расчет из ф.737", 50).kept_per({ctr}),
            control_mark(),
            budget_level_masks(),
            totals_targets(5),
            text(u"uslrasd", u"Условие для Р,Пр", 50),
            text(u"uslcst", u"Условие для ЦСР", 50),
            text(u"uslvid", u"Условие для ВР", 50),
        }),
        .options =
            {
                option(u"voc_las", u"Расчет плана из ассигнований").kept(),
                option(u"voc_zap", u"Не пересчитывать суммы для корректировки в УФиНП").kept(),
                option(u"voc_prin", u"Печать отчета из 27 колонок").kept_per({col::str_num}),
                option(u"voc_124", u"Расчет отчета из ф.0503124").kept(),
                option(u"voc_117", u"Расчет конс.отчета из ф.117/127").kept(),
            },
        .totals_switch = false,
        .transfer =
            YearTransfer{
                .kind = YearTransfer::Kind::replace_rows, .only_in_january = true, .only_when_source_exists = true},
    };
}

// A shorter relative of templ_387: the same level masks and sign rule, but no expense selection,
// three totals targets in place of five, and no year transfer. voc_zap and voc_prin repeat the
// options of templ_387 with the same keep rules, so a change to one pair usually concerns the
// other.
Catalog templ_587() {
    return {
        .table = "templ587",
        .columns = in_order({
            number(u"str_num", u"Номер строки", 60).fixed().read_only(),
            line_name(580).fixed().read_only(),
            text(u"ctr", u"Код строки", 40).fixed().read_only(),
            sign_rule(30),
            check(u"iskl0", u"Не включать в итог. колонку", 50),
            budget_level_masks(),
            totals_targets(3),
        }),
        .options =
            {
                option(u"voc_zap", u"Не пересчитывать суммы для корректировки в УФиНП").kept(),
                option(u"voc_prin", u"Печать отчета из 27 колонок").kept_per({col::str_num}),
            },
        .totals_switch = false,
    };
}

// The administrator boxes and the excess percentage are kept by section, so the section identifies
// the saved value and not the line. Among the options, voc_null and voc_vid are also kept by
// section, but only where rasdel is 9; voc_sum and voc_324 are kept without a key.
Catalog templ_324() {
    return {
        .table = "templ324",
        .columns = in_order({
            section(45),
            text(u"k_name", u"Наименование", 250),
            line_code(),
            check(u"voc_adm", u"Включить АДБ(ИФДБ),ГРБС", 97).kept_per({col::rasdel}),
            check(u"voc_adm1", u"Замена Адм. кодом ППП Сервиса", 72).kept_per({col::rasdel}),
            number(u"proc_ot", u"Процент превышения суммы использования", 72).kept_per({col::rasdel}),
        }),
        .options =
            {
                option(u"voc_sum", u"Перенос сумм").kept(),
                option(u"voc_null", u"Обнулить первые 5 знака в ЦСт").kept_per({col::rasdel}, equals(col::rasdel, 9)),
                option(u"voc_324", u"Расчет по счету 20551").kept(),
                option(u"voc_vid", u"Включить ВР").kept_per({col::rasdel}, equals(col::rasdel, 9)),
            },
        .totals_switch = false,
    };
}

}  // namespace

// The functions above are local to this unit, so a scheme left out of this list cannot be reached
// from elsewhere.
Catalogs reference_table_schemes() {
    return {
        templ_387(),
        templ_587(),
        templ_324(),
    };
}

}  // namespace zelmina::catalogs
