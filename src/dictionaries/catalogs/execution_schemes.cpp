// Schemes of the reports on the execution of a budget or of an institution's plan.

#include "dictionaries/account_rules.h"
#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// For each column of the form: its accounts, the factors of debit and credit postings, and the conditions.
CatalogColumns posting_rules_of_738() {
    // The first digit in a field name is the column of the form it feeds. Accounts and conditions
    // are read-only, while the debit and credit factors can be edited. The columns are not
    // uniform: column 7 has separate debit and credit accounts, column 8 a second pair of factors
    // with its own condition, column 9 a condition for each side, and columns 5 and 7 no
    // condition. dd81 and kk81 carry the same labels as dd8 and kk8, so only the field names tell
    // the pairs apart.
    return {
        text(u"chet4", u"Код счета гр.4", 80).read_only(),
        number(u"dd4", u"Д-т гр.4", 50),
        number(u"kk4", u"К-т гр.4", 50),
        text(u"usl4", u"Условие расчёта гр.4", 90).read_only(),
        text(u"chet5", u"Код счета гр.5", 80).read_only(),
        number(u"dd5", u"Д-т гр.5", 50),
        number(u"kk5", u"К-т гр.5", 50),
        text(u"chet6", u"Код счета гр.6", 80).read_only(),
        number(u"dd6", u"Д-т гр.6", 50),
        number(u"kk6", u"К-т гр.6", 50),
        text(u"usl6", u"Условие расчёта гр.6", 90).read_only(),
        text(u"chet7d", u"Код счета дебет гр.7", 80).read_only(),
        text(u"chet7k", u"Код счета кредит гр.7", 80).read_only(),
        number(u"dd7", u"Д-т гр.7", 50),
        number(u"kk7", u"К-т гр.7", 50),
        text(u"chet8", u"Код счета гр.8", 80).read_only(),
        number(u"dd8", u"Д-т гр.8", 50),
        number(u"kk8", u"К-т гр.8", 50),
        text(u"usl8", u"Условие расчёта гр.8", 240).read_only(),
        number(u"dd81", u"Д-т гр.8", 50),
        number(u"kk81", u"К-т гр.8", 50),
        text(u"usl81", u"Условие расчёта гр.8 Доп.", 240).read_only(),
        text(u"chet9", u"Код счета гр.9", 80).read_only(),
        number(u"dd9", u"Д-т гр.9", 50),
        number(u"kk9", u"К-т гр.9", 50),
        text(u"usl9d", u"Условие расчёта гр.9 дебет", 240).read_only(),
        text(u"usl9k", u"Условие расчёта гр.9 кредит", 240).read_only(),
    };
}

CatalogOptions subtotal_boxes_of_117() {
    // Works on a list of its own, so the hint set below stays with templ_117 and does not show in
    // the other schemes that call subtotal_boxes.
    CatalogOptions boxes = subtotal_boxes();
    // Relies on the list not being empty and on the right box standing first: front() is undefined
    // on an empty list, and a box inserted ahead of it in subtotal_boxes would get the hint
    // instead. The option returned by with_hint is assigned back over the first box.
    boxes.front() = boxes.front().with_hint(u"Расчёт свода по ф.317");
    return boxes;
}

Catalog templ_117() {
    // A line's code and its plan mark are the line's own: the result of execution marked "-" tells the consolidated
    // execution of a planned deficit, and the other lines of its section must not take that over, nor give theirs.
    const Columns same_line{col::rasdel, col::str_num};
    // Of the options spelled out here, voc_sort is the one with no rule for an update; the others
    // are kept, or, like voc_prn1, tied to a condition. An option added to the list needs the same
    // decision.
    return {
        .table = "templ17",
        .columns = in_order({
            line_name(),
            printed_code().read_only(),
            calculation_code(),
            text(u"kod", u"Код по БК", 90).kept_per(same_line),
            line_mask(),
            section(35),
            check(u"it_plan", u"План (искл. расчет итогов)", 50).kept_per(same_line),
            totals_targets(5),
            hidden_check(u"voc_itog").kept_per({col::rasdel}),
            hidden_check(u"voc_428"),
            hidden_check(u"voc_pvid"),
        }),
        .options =
            subtotal_boxes_of_117() +
            CatalogOptions{
                option(u"voc_sort", u"Coртировка по целевым статьям"),
                // Carried from a line 1 alone, which the form does not have: an update brings the delivered value.
                option(u"voc_prn1", u"Выводить на печать неисполн.назначения").kept_per({str_voc}, equals(str_voc, 1)),
                option(u"voc_prn", u"Выводить на печать % исполнения").kept(),
                option(u"voc_pldoh", u"Вкл. \"По банк. счетам\" из ф.0503127").kept(),
                option(u"voc_127d", u"Расчет плана (доходы) из ф.0503127").kept(),
                option(u"voc_plist", u"Расчет плана (ИФДБ) из ф.0503127").kept(),
                option(u"voc_124p", u"Расчет плана (расходы) из ф.0503124").kept(),
                option(u"voc_124", u"Расчет факта (расходы) из ф.0503124").kept(),
                option(u"voc_otkl", u"Расчет отклонения при превыш. исполнения").kept(),
                option(u"voc_plan", u"Выполнить расчет плана").kept(),
                income_subkind_option(),
                administrator_option(),
                option(u"voc_cst", u"Включить ЦСР и ВР").kept(),
                option(u"voc_plbo", u"Включить план из БО УФиНП").kept(),
            },
        .totals_switch = false,
    };
}

// voc_itog is carried only from lines of section 2, whereas templ_117 and templ_127 carry it for
// each section: set in section 2 it survives an update, set in section 1 it does not. The totals
// switch stays at its default, while those two forms turn it off.
Catalog templ_124() {
    return {
        .table = "templ24",
        .columns = in_order({
            line_name(),
            printed_code().read_only(),
            calculation_code(),
            section(35),
            totals_targets(5),
            hidden_check(u"voc_itog").kept_per({col::rasdel}, equals(col::rasdel, 2)),
            hidden_check(u"voc_428"),
            // Whether the expenses filled from postings keep the sub-kind of their kind of expense.
            hidden_check(u"voc_pvid"),
        }),
        .options = subtotal_boxes() +
                   CatalogOptions{
                       administrator_option(),
                       income_subkind_option(),
                       option(u"voc_plan", u"Включить расчет плана").kept(),
                       option(u"voc_plbo", u"Включить план из БО УФиНП").kept(),
                       option(u"voc_117", u"Включить план из ф.0503117").kept(),
                       option(u"voc_lim", u"Включить в гр.4 ассигнования").kept(),
                   },
    };
}

// Values of a single line are matched on the section together with str_voc, so the same str_voc in
// another section counts as a different line. Both masks are carried from section 9 alone, the
// checks for the plan and for column 9 from any section, and the two hidden checks follow the
// section only.
Catalog templ_127() {
    // voc_all is the one option in this file that also does work: besides being kept it runs
    // write_income_plan_conditions. Without `runs` the choice would still be remembered, but the
    // function would no longer be called for it.
    return {
        .table = "templ27",
        .columns = in_order({
            line_name(),
            printed_code().read_only(),
            number(u"str_num", u"Код строки расчёт", 50).read_only(),
            account(200),
            line_mask().kept_per({col::rasdel, str_voc}, equals(col::rasdel, 9)),
            text(u"maska1", u"Маска для 0503127b", 50).kept_per({col::rasdel, str_voc}, equals(col::rasdel, 9)),
            section(35),
            check(u"voc_plan", u"Выполнять расчёт плана", 50).kept_per({col::rasdel, str_voc}),
            check(u"it_gr9", u"Расчёт гр.9 по вертикали", 50).kept_per({col::rasdel, str_voc}),
            totals_targets(5),
            hidden_check(u"voc_itog").kept_per({col::rasdel}),
            hidden_check(u"voc_adm1").kept_per({col::rasdel}),
        }),
        .options = subtotal_boxes() + chapter_boxes() +
                   CatalogOptions{
                       option(u"voc_all", u"Расчет плана по доходам в полном объеме")
                           .kept()
                           .runs(write_income_plan_conditions),
                       option(u"voc_pol4", u"Гр.4 не обнулять при печати и экспорте").kept(),
                       option(u"voc_plbo", u"Включить план из БО УФиНП").kept(),
                       option(u"voc_117", u"Включить план по доходам из ф.0503117").kept(),
                       option(u"voc_otkl", u"Расчет отклонения при превыш. исполнения").kept(),
                       administrator_option(),
                       income_subkind_option(),
                       option(u"voc_lim", u"Выполнить расчет ЛБО(Гр.5)").kept(),
                   },
        .totals_switch = false,
    };
}

// The income box is asked for as disabled in both helpers, unlike in templ_127, which takes their
// defaults. The argument has to be given twice because each helper builds its own boxes. The
// printed code is not made read-only here, as it is in templ_117, templ_124 and templ_127.
Catalog templ_128() {
    // Neither mask is given a rule for updates here, while templ_127 carries its two masks for
    // section 9. voc_pol4 also differs: templ_127 keeps it, this form does not mark it as kept.
    return {
        .table = "templ28",
        .columns = in_order({
            line_name(734),
            printed_code(),
            calculation_code(),
            section(35),
            line_mask(80),
            text(u"maska1", u"Маска для 0503128b", 80),
            sign_rule(),
            totals_targets(5),
            hidden_check(u"voc_itog").kept_per({col::rasdel}, equals(col::rasdel, 2)),
            hidden_check(u"voc_adm1").kept_per({col::rasdel}),
        }),
        .options = subtotal_boxes(IncomeBox::disabled) + chapter_boxes(IncomeBox::disabled) +
                   CatalogOptions{
                       option(u"voc_169", u"Гр.9 из гр.9 ф.0503169").kept(),
                       option(u"voc_gr57", u"Гр.7=гр.5 по ВР 111,121,131,141").kept(),
                       option(u"voc_pol4", u"Гр.4 не обнулять при экспорте и печати"),
                       option(u"voc_127", u"Расчет из ф.0503127").kept(),
                       option(u"voc_117", u"Расчет из ф.0503117").kept(),
                       administrator_option(),
                       income_subkind_option(),
                       option(u"voc_cst", u"Включить ЦСР и ВР").kept(),
                       option(u"voc_plan", u"Выполнить расчёт плана"),
                   },
    };
}

// Both options come from helpers shared with other forms, so their labels and rules are changed
// there and not here. filtt is the KOSGU filter in this scheme, not the account filter that
// picker_filters makes of it.
Catalog templ_184() {
    return {
        .table = "templ84",
        .columns = in_order({
            section(50).read_only(),
            line_name(),
            // The pin freezes only a leading run of fixed columns: the code, after the name, leaves the section alone.
            text(u"kod", u"Код по БК", 140).fixed(),
            printed_code(40),
            calculation_code(),
            totals_targets(3),
            text(u"filtt", u"Фильтр для КОСГУ", 80),
        }),
        .options =
            {
                administrator_option(),
                income_subkind_option(),
            },
    };
}

Catalog templ_317() {
    return {
        .table = "templ317",
        .key = {col::rasdel, col::str_num},
        .order = {col::rasdel, col::str_num},
        .columns = in_order({
            section(20).fixed(),
            line_name(320).fixed(),
            text(u"k_name1", u"Наименование показателя", 50).fixed(),
            text(u"k_name2", u"Наименование показателя", 50).fixed(),
            number(u"str317", u"Код строки", 30).fixed().read_only(),
            calculation_code().fixed(),
            text(u"kod", u"Код по БК", 140).fixed(),
            text(u"str_kod", u"Код (конс.)", 320).read_only(),
            check(u"show_flag", u"Включить в схему", 50),
            check(u"calc_mark", u"Итоговая строка", 50),
            check(u"it_plan", u"План (искл. расчет итогов)", 50),
            totals_targets(15),
        }),
        .options =
            {
                option(u"voc_obor", u"Отключить расчет сумм для исключений"),
                option(u"voc_510", u"Отключить расчет оборотов 510, 610"),
                option(u"voc_cst", u"Включить ЦСР").kept(),
            },
    };
}

// The table is templ3, which the function name does not suggest, so a search by table has to look
// for the string below. The section is read-only but not fixed, so it is not pinned.
Catalog templ_444() {
    return {
        .table = "templ3",
        .columns = in_order({
            section(50).read_only(),
            line_name(420),
            text(u"kod", u"Код БК", 130),
            line_code(),
            totals_targets(3),
        }),
        .totals_switch = false,
    };
}

// A bare list of lines: there is no section, no column for totals targets and no option, and the
// totals switch is off.
Catalog templ_12() {
    return {
        .table = "templ12",
        .columns = in_order({
            line_name(460),
            text(u"kod", u"Код расходов", 160),
            line_code(),
        }),
        .totals_switch = false,
    };
}

// A record is identified by str_num1, not by the line code, and the lines are ordered by it too.
// The column is read-only, so the user sees the key but cannot change it in the table.
Catalog templ_737() {
    // The line has one account and one set of posting factors, and each of columns 4 to 8 adds a
    // condition of its own. templ_738 works the other way round, with accounts and factors for
    // each column. The first six columns are fixed and must stay together at the front for the pin
    // to hold them all.
    return {
        .table = "templ737",
        .key = {str_num1},
        .order = {str_num1},
        .columns = in_order({
            section(50).fixed(),
            line_name().fixed(),
            text(u"k_name1", u"Наименование показателя", 30).fixed(),
            line_code().fixed(),
            number(u"str_num1", u"Код строки расчет", 50).fixed().read_only(),
            text(u"str_kod", u"Код аналитики", 50).fixed(),
            sign_rule(40),
            check(u"prp", u"Не печатать код строки", 50),
            text(u"iskl", u"Строки, считающиеся по горизонтали", 40),
            text(u"maska", u"Маска по графам", 50),
            text(u"maskvfo", u"Маска по ВФО", 50),
            totals_targets(5),
            posting_factors(),
            account(100),
            text(u"usl4", u"Условие расчёта гр.4", 150),
            text(u"usl5", u"Условие расчёта гр.5", 150),
            text(u"usl6", u"Условие расчёта гр.6", 150),
            text(u"usl7", u"Условие расчёта гр.7", 150),
            text(u"usl8", u"Условие расчёта гр.8", 150),
        }),
        .options = {option(u"voc_otkl", u"Показывать отрицательное значение в гр.10")},
    };
}

// Keyed and ordered by str_voc alone. The 27 columns of posting rules come last, after the totals
// targets, so a rule added to them does not shift the columns that describe the line. voc_769 is
// kept over an update, voc_137 has no such rule.
Catalog templ_738() {
    return {
        .table = "templ738",
        .key = {str_voc},
        .order = {str_voc},
        .columns = in_order({
            section(35),
            line_name(280),
            printed_code().read_only(),
            calculation_code(),
            line_mask(80),
            sign_rule(),
            totals_targets(3),
            posting_rules_of_738(),
        }),
        .options =
            {
                option(u"voc_769", u"Гр.8 из гр.9 ф.0503769").kept(),
                option(u"voc_137", u"Расчет из ф.0503737"),
                administrator_option(),
            },
    };
}

}  // namespace

// The result carries table names, not the names of these functions: templ_117 arrives as templ17
// and templ_444 as templ3. Each scheme is built anew on every call.
Catalogs execution_schemes() {
    return {
        templ_117(), templ_124(), templ_127(), templ_128(), templ_184(),
        templ_317(), templ_444(), templ_12(),  templ_737(), templ_738(),
    };
}

}  // namespace zelmina::catalogs
