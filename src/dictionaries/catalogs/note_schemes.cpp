// Schemes of the explanatory note's attachments on subordinate bodies, results, execution and incomes.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// Describes the tables behind ten schemes of the note's attachments, each as a catalog of columns,
// options and switches. Column sets and options that two schemes share are built by small
// functions, so a change in one of them reaches both schemes. Settings marked as kept belong to
// the user; where a key is given, it names the column by which a row's value is found again, and a
// condition may limit this to some rows. The scheme functions are gathered at the end by
// note_schemes.
CatalogColumns institution_types() {
    return in_order({
        text(u"k_name", u"Тип учреждения", 640).read_only(),
        line_code(),
        sign_rule().read_only(),
        totals_targets(3),
    });
}

// Common to templ_164 and templ_364: a KOSGU code with its line mask and a percentage of execution
// for each quarter. In both schemes the block goes as a unit between the line code and the digit
// count.
CatalogColumns execution_thresholds() {
    return {
        text(u"kod", u"КОСГУ для источников", 140),   line_mask(),
        number(u"proc_1", u"1 кв. % исполнения", 65), number(u"proc_2", u"2 кв. % исполнения", 65),
        number(u"proc_3", u"3 кв. % исполнения", 65), number(u"proc_4", u"4 кв. % исполнения", 65),
    };
}

// Used whole by templ_374 and as the beginning of templ_174, which appends its account columns. A
// column added here therefore appears in front of those accounts as well.
CatalogColumns dividend_line() {
    return in_order({
        section(50).read_only(),
        text(u"k_name", u"Наименование", 350),
        line_code(),
        text(u"maska", u"Маска ввода", 60),
        totals_targets(1),
        text(u"kod", u"Код по БК", 140),
    });
}

// Both dividend schemes take the same three boxes, so a box meant for one of them cannot be added
// here.
CatalogOptions dividend_options() {
    return {
        option(u"voc_adm1", u"Замена АДБ из ППП Сервиса").kept(),
        administrator_option(),
        income_subkind_option(),
    };
}

// In 0503164 section 3 is the result line, and the sources of financing are section 4.
CatalogOptions chapter_boxes_of_164() {
    // A local copy, so the section numbers that chapter_boxes gives to other callers stay as they
    // are.
    CatalogOptions boxes = chapter_boxes();
    // Relies on the list not being empty and on the sources of financing being its last box. If
    // the order in chapter_boxes changes, another chapter would be moved to section 4.
    boxes.back().section = 4;
    return boxes;
}

CatalogOption export_box_of_177() {
    CatalogOption box = option(u"voc_null1", u"Обнулить классификацию по неделимым строкам");
    // The group has no setter in the chain used for the other options, which is why the box is
    // built in a variable.
    box.group = "Для экспорта в Кейсистемс";
    // Tied to the row with str_num 999, the same row whose vid and eco_st are kept in templ_177.
    // The three conditions have to change together.
    return box.kept_per({col::str_num}, equals(col::str_num, 999));
}

// Has the same columns as templ_361 but turns the totals switch off, while templ_361 leaves it at
// its default.
Catalog templ_161() {
    return {
        .table = "templ61",
        .columns = institution_types(),
        .totals_switch = false,
    };
}

Catalog templ_361() {
    return {
        .table = "templ361",
        .columns = institution_types(),
    };
}

// The first two options are kept; the three that include ЦСР, subtotals and the chapter code are
// declared without a keep rule.
Catalog templ_162() {
    return {
        .table = "templ62",
        .columns = in_order({
            text(u"kod", u"Код раздела, подраздела расходов", 520).read_only(),
            line_code(),
            line_mask().read_only(),
        }),
        .options =
            {
                option(u"voc_kons", u"Расчет из конс. отчета 127(117)").kept(),
                option(u"voc_naim", u"Наименование показателя из целевой статьи").kept(),
                option(u"voc_cst", u"Включить ЦСР"),
                option(u"voc_itog", u"Включить промежуточные итоги"),
                option(u"voc_adm", u"Включить код ГРБС из ППП Сервиса при печати и экспорте"),
            },
    };
}

// Laid out like templ_162 but without a line code and without options, so rows are told apart by
// the service code and its mask.
Catalog templ_762() {
    return {
        .table = "templ762",
        .columns = in_order({
            text(u"kod", u"Код услуги", 520).read_only(),
            line_mask().read_only(),
        }),
    };
}

// The digit count and the two administrator boxes are kept by rasdel, so the section and not the
// single line identifies the saved value. voc_vkl has no keep rule, and str_num is declared with
// an empty title.
Catalog templ_163() {
    return {
        .table = "templ63",
        .columns = in_order({
            section(45).fixed(),
            text(u"k_name", u"Наименование", 230).fixed(),
            number(u"kol_zn", u"Кол-во знаков БК", 50).kept_per({col::rasdel}),
            check(u"voc_adm", u"Включить АДБ(ИФДБ),ГРБС", 97).kept_per({col::rasdel}),
            check(u"voc_adm0", u"Замена Адм. кодом ППП Сервиса", 72).kept_per({col::rasdel}),
            check(u"voc_vkl", u"Включить в отчет", 72),
            number(u"str_num", {}, 50),
        }),
        .options =
            {
                option(u"voc_vse", u"Показать все строки отчета").kept(),
                option(u"voc_kons", u"Расчет из конс.отчета 117(127)"),
            },
        .totals_switch = false,
    };
}

Catalog templ_164() {
    return {
        .table = "templ64",
        .columns = in_order({
            section(45).fixed(),
            text(u"k_name", u"Наименование", 230).fixed(),
            line_code().fixed(),
            execution_thresholds(),
            number(u"kol_zn", u"Кол-во знаков БК", 50).kept_per({col::str_num}, equals(col::rasdel, 9)),
            number(u"sumst", u"Величина отклонения, %", 80).kept_per({col::str_num}, equals(col::rasdel, 9)),
            text(u"chet", u"Счет для гр.4", 88),
            check(u"voc_all", u"Показывать все строки", 70),
            check(u"voc_kosgu", u"Включить код КОСГУ", 54),
            check(u"voc_it", u"Включить в отчет", 54),
            hidden_check(u"voc_adm1").kept_per({col::rasdel}),
        }),
        .options = chapter_boxes_of_164() +
                   CatalogOptions{
                       option(u"voc_las", u"Расчет плана по расходам из ассигнований").kept(),
                       option(u"voc_124", u"Расчет плана по доходам из 124").kept(),
                       option(u"voc_kons", u"Расчет из конс.отчета (127/117)").kept(),
                       option(u"voc_kra", u"Окрашивать разные суммы в гр.3 и 4").kept(),
                       option(u"voc_4kon", u"Сохранять гр.4 при расчете конс.отчета").kept(),
                       option(u"voc_4plan", u"Расчет гр.4 из плана ф.127 (117)").kept(),
                       option(u"voc_4lim", u"Расчет гр.4 из лимитов ф.127").kept(),
                       option(u"voc_bole", u"Показать исполнение > 100%").kept(),
                       administrator_option(),
                       option(u"voc_prin2", u"Вывести на печать наименование").kept(),
                   },
        .totals_switch = false,
    };
}

// Shares the thresholds with templ_164, but here kol_zn has no keep rule and only sumst is kept
// for section 9. Its section and name columns are not fixed either.
Catalog templ_364() {
    return {
        .table = "templ364",
        .columns = in_order({
            section(45),
            text(u"k_name", u"Наименование", 240),
            line_code(),
            execution_thresholds(),
            number(u"kol_zn", u"Кол-во знаков БК", 50),
            number(u"sumst", u"Величина отклонения, %", 80).kept_per({col::str_num}, equals(col::rasdel, 9)),
            check(u"voc_kosgu", u"Включить код КОСГУ", 54),
            check(u"voc_all", u"Показывать все строки", 70),
            check(u"voc_it", u"Включить в отчет", 54),
        }),
        .options =
            {
                option(u"voc_bole", u"Показать исполнение > 100%").kept(),
                option(u"voc_calc", u"Расчет из конс.колонок 0503317"),
            },
        .totals_switch = false,
    };
}

// Adds one account column for column 4 of the report and a debit and credit pair for each of
// columns 6 and 7.
Catalog templ_174() {
    return {
        .table = "templ74",
        .columns = in_order({
            dividend_line(),
            text(u"chet4", u"Счет 4 гр", 60),
            text(u"chet6d", u"Счет деб 6 гр", 60),
            text(u"chet6k", u"Счет кред 6 гр", 60),
            text(u"chet7d", u"Счет деб 7 гр", 60),
            text(u"chet7k", u"Счет кред 7 гр", 60),
        }),
        .options = dividend_options(),
    };
}

// Takes the dividend columns and options unchanged, so whatever is added to those two functions
// shows up here at once.
Catalog templ_374() {
    return {
        .table = "templ374",
        .columns = dividend_line(),
        .options = dividend_options(),
    };
}

// vid and eco_st are kept for the row with str_num 999 alone; on other rows these columns carry no
// kept value. The export box is joined in front of the remaining options, so it comes first in the
// list.
Catalog templ_177() {
    return {
        .table = "templ77",
        .columns = in_order({
            text(u"eco_name", u"Наименование показателя", 530),
            line_code(),
            sign_rule(30),
            check(u"voc_str", u"Неделимые строки", 72),
            text(u"vid", u"ВР", 50).kept_per({col::str_num}, equals(col::str_num, 999)),
            text(u"eco_st", u"КОСГУ", 50).kept_per({col::str_num}, equals(col::str_num, 999)),
            totals_targets(3),
        }),
        .options = CatalogOptions{export_box_of_177()} +
                   CatalogOptions{
                       option(u"voc_kbk", u"Без кодов БК").kept(),
                       administrator_option(),
                       option(u"voc_adm1", u"Замена ППП из Сервиса").kept(),
                       option(u"voc_vid", u"Включить ВР").kept(),
                       option(u"voc_eco", u"Включить код КОСГУ").kept(),
                   },
        .totals_switch = false,
    };
}

}  // namespace

// The scheme functions have internal linkage, so a new scheme reaches the rest of the program only
// by being added to this list.
Catalogs note_schemes() {
    return {
        templ_161(), templ_361(), templ_162(), templ_762(), templ_163(),
        templ_164(), templ_364(), templ_174(), templ_374(), templ_177(),
    };
}

}  // namespace zelmina::catalogs
