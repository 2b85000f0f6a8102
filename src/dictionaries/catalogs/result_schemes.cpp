// Schemes of the closing of accounts, of the financial results and of the cash flows.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// Run of line codes shared by templ_123 and templ_723, so a change here alters both tables. The
// line code and the two calculation codes are read-only, while the KOSGU code and k_exp stay
// editable.
CatalogColumns cash_flow_codes() {
    return {
        line_code(),
        number(u"str_num1", u"Код строки расчет", 50).read_only(),
        number(u"str_num0", u"Код строки пр.год", 50).read_only(),
        kosgu_code(),
        number(u"k_exp", u"Код строки Кейсистемс", 50),
    };
}

// Second run shared by templ_123 and templ_723. It goes through in_order because posting_factors
// and totals_targets are runs themselves, and a plain braced list takes single columns only. The
// caption for record control sits on fag0 here, since flag already holds the mark for new KOSGU
// codes; control_mark() would therefore add a second column named flag.
CatalogColumns cash_flow_rules() {
    return in_order({
        sign_rule(),
        check(u"fag0", u"Контроль записи", 50).in_edit_mode_only(),
        line_mask(),
        check(u"iskl", u"Исключить для просмотра", 50).in_edit_mode_only(),
        check(u"flag", u"Новые КОСГУ", 50).in_edit_mode_only(),
        posting_factors(),
        totals_targets(5),
        text(u"usl", u"Условие расчета", 90),
    });
}

// A row is identified by three columns together: section of the reference, section of the budget
// code and account. The hidden voc_adm1 has no caption and no width, yet it must stay in the list,
// because the three boxes from chapter_boxes() name that column. It is kept per rasdel alone, not
// per full key.
Catalog templ_110() {
    // The options are two lists joined: first the three numbered chapter boxes, then four plain
    // options, each marked as kept so that it outlives a scheme update.
    return {
        .table = "templ10",
        .key = {rasds, col::rasdel, col::chet},
        .columns = in_order({
            number(u"rasds", u"Раздел справки", 50),
            number(u"rasdel", u"Раздел кода БК", 50),
            account(90),
            text(u"dk", u"Дебет / Кредит", 60),
            line_code(),
            number(u"kol_zn", u"Кол-во знаков БК", 50),
            line_mask(),
            text(u"imot", u"Номер формы баланса", 50),
            check(u"show_flag", u"Включить в схему", 50),
            check(u"vidr", u"Учитывать вид расходов", 70),
            check(u"kosgu", u"Учитывать код КОСГУ", 70),
            totals_targets(3),
            hidden_check(u"voc_adm1").kept_per({col::rasdel}),
        }),
        .options = chapter_boxes() +
                   CatalogOptions{
                       option(u"voc_140", u"Добавить в экспорт для Кейсистемс ф.0503110(к 0503140)").kept(),
                       option(u"voc_obor", u"Сворачивать обороты").kept(),
                       option(u"voc_adm", u"Включить АДБ (ИФДБ), ГРБС").kept(),
                       option(u"voc_prn", u"Печать в полном объеме").kept(),
                   },
        .totals_switch = false,
    };
}

// Has the same three-part key as templ_110 but no debit or credit, mask or balance form column.
// There is no voc_adm1 column either, so chapter_boxes() can't be added to the options without
// adding that column first.
Catalog templ_310() {
    return {
        .table = "templ310",
        .key = {rasds, col::rasdel, col::chet},
        .columns = in_order({
            number(u"rasds", u"Раздел справки", 50),
            number(u"rasdel", u"Раздел кода БК", 50),
            account(90),
            line_code(),
            number(u"kol_zn", u"Кол-во знаков БК", 50),
            check(u"show_flag", u"Включить в схему", 50),
            check(u"vidr", u"Включить вид расходов", 70),
            check(u"kosgu", u"Включить код КОСГУ", 70),
            totals_targets(3),
        }),
        .options =
            {
                option(u"voc_obor", u"Сворачивать обороты").kept(),
                option(u"voc_adm", u"Включить АДБ (ИФДБ), ГРБС").kept(),
            },
        .totals_switch = false,
    };
}

// The three fixed columns at the front are exactly the key columns. In voc_rasd, kept_per has a
// second argument, a condition on rasdel being 10, so a row with rasdel 10 meets it and one with
// rasdel 20 does not. The keeping goes by rasdel and chet, without rasds, although rasds is part
// of the key.
Catalog templ_710() {
    return {
        .table = "templ710",
        .key = {rasds, col::rasdel, col::chet},
        .columns = in_order({
            number(u"rasds", u"Раздел справки", 50).fixed(),
            number(u"rasdel", u"Раздел кода БК", 50).fixed(),
            account(90).fixed(),
            line_code(),
            number(u"kol_zn", u"Кол-во знаков БК", 50),
            line_mask(),
            check(u"show_flag", u"Включить в схему", 50),
            check(u"kosgu", u"Учитывать код КОСГУ / Вид расходов", 70),
            check(u"voc_rasd", u"Учитывать раздел,подраздел расходов", 70)
                .kept_per({col::rasdel, col::chet}, equals(col::rasdel, 10)),
            text(u"gr1", u"ВФО гр.2,3", 90),
            text(u"gr2", u"ВФО гр.4,5", 90),
            totals_targets(3),
            text(u"usl00", u"Условие для расчета гр.4", 180),
            text(u"usl01", u"Условие для расчета гр.5", 180),
        }),
        .options =
            {
                option(u"voc_obor", u"Сворачивать обороты").kept(),
                option(u"voc_adm", u"Включить АДБ (ИФДБ), ГРБС").kept(),
                option(u"voc_prn", u"Печать в полном объеме").kept(),
            },
        .totals_switch = false,
    };
}

// No key or totals switch is given here or in the schemes below, so the defaults of Catalog apply,
// unlike the three schemes above, which set both. The targets run from itog1 to itog5.
Catalog templ_121() {
    return {
        .table = "templ21",
        .columns = in_order({
            line_name(),
            account(100),
            line_code(),
            kosgu_code(),
            sign_rule(39),
            line_mask(),
            totals_targets(5),
        }),
    };
}

// Same columns in the same order as templ_121, but name, account and line code are fixed and the
// account is read-only as well. line_code() is already read-only, so it needs only fixed().
Catalog templ_321() {
    return {
        .table = "templ321",
        .columns = in_order({
            line_name().fixed(),
            account(70).fixed().read_only(),
            line_code().fixed(),
            kosgu_code(),
            sign_rule(39),
            line_mask(100),
            totals_targets(5),
        }),
    };
}

// The analytic code is stored in str_kod, the column that kosgu_code() fills in other schemes; it
// is spelled out here only to carry another caption. For the same reason the two can't stand
// together in one scheme. With six totals targets this scheme goes up to itog6.
Catalog templ_721() {
    return {
        .table = "templ721",
        .columns = in_order({
            line_name().fixed(),
            account(70).fixed(),
            line_code(48).fixed(),
            text(u"str_kod", u"Код аналитики", 50),
            sign_rule(39),
            control_mark(),
            line_mask(39),
            text(u"gr1", u"ВФО гр.4", 39),
            text(u"gr2", u"ВФО гр.5", 39),
            text(u"gr3", u"ВФО гр.6", 39),
            totals_targets(6),
            posting_factors(),
            text(u"usl", u"Условие расчёта", 120),
        }),
    };
}

// Both shared runs are spliced between the scheme's own columns, and in_order keeps the written
// order: section, name, the five codes, the two accounts, then the rules. Only this scheme has the
// second account column chet1.
Catalog templ_123() {
    return {
        .table = "templ23",
        .columns = in_order({
            section(40),
            line_name(410),
            cash_flow_codes(),
            account(120),
            text(u"chet1", u"Код счета1", 120),
            cash_flow_rules(),
        }),
        .options = {option(u"voc_imp", u"Гр.5 из базы прошлого года при импорте")},
    };
}

// Lists its columns one by one instead of using the shared cash flow runs, because str_num1 and
// the KOSGU code are fixed here, and there are no str_num0 or posting factors. The usl column also
// carries a different caption: a condition of mutual exclusion, not of calculation.
Catalog templ_323() {
    return {
        .table = "templ323",
        .columns = in_order({
            line_name().fixed(),
            line_code().fixed(),
            number(u"str_num1", u"Код строки расчет", 50).fixed().read_only(),
            kosgu_code().fixed(),
            number(u"k_exp", u"Код строки Кейсистемс", 50),
            line_mask(100),
            sign_rule(),
            number(u"z16", u"Знак для 0503125", 50),
            check(u"fag0", u"Контроль записи", 50).in_edit_mode_only(),
            check(u"iskl", u"Исключить для просмотра", 50).in_edit_mode_only(),
            check(u"flag", u"Новые КОСГУ", 50).in_edit_mode_only(),
            text(u"usl", u"Условие взаимоисключения", 50),
            totals_targets(5),
        }),
    };
}

// Differs from templ_123 in the widths of name and account and in having no chet1. The rest comes
// from the same two runs and the same import option.
Catalog templ_723() {
    return {
        .table = "templ723",
        .columns = in_order({
            section(40),
            line_name(450),
            cash_flow_codes(),
            account(170),
            cash_flow_rules(),
        }),
        .options = {option(u"voc_imp", u"Гр.5 из базы прошлого года при импорте")},
    };
}

// Keeps two codes for a line: the printed one in str_voc, which can be edited, and the calculation
// one in str_num, which is read-only because saved reports and totals find the line by it. Using
// line_code() for the second would give two columns the same caption.
Catalog templ_1232() {
    return {
        .table = "temp1232",
        .columns = in_order({
            line_name(734),
            printed_code(),
            calculation_code(),
            line_mask(),
        }),
    };
}

// Here str_voc is a text column, whereas printed_code() would make it an integer, so the helper is
// not interchangeable with this line. The KOSGU code is likewise stored in kosgu and not in the
// str_kod of kosgu_code().
Catalog templ_1233() {
    return {
        .table = "temp233",
        .columns = in_order({
            line_name(495),
            text(u"str_voc", u"Код строки", 50),
            calculation_code(),
            text(u"kosgu", u"Код КОСГУ", 50),
            sign_rule(),
            number(u"kod123", u"Код строки ф.0503123", 50),
            totals_targets(3),
        }),
    };
}

}  // namespace

// The schemes are built anew on each call and returned by value. Their order here is carried over
// into the joined list of all_catalogs(), so moving an entry moves the catalog there too. A new
// scheme has to be added to this list to be found at all.
Catalogs result_schemes() {
    return {
        templ_110(), templ_310(), templ_710(), templ_121(),  templ_321(),  templ_721(),
        templ_123(), templ_323(), templ_723(), templ_1232(), templ_1233(),
    };
}

}  // namespace zelmina::catalogs
