// Schemes of the attachments on debts, obligations, financial investments and court decisions.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// Both fields are matched on rasdeln alone, so over an update one value serves the lines under the
// same rasdeln, whatever their line number. Adding the line number to the keys would make the
// value each line's own, as templ_117 does for its codes.
CatalogColumns reporting_threshold() {
    return {
        number(u"limit", u"Показатель отражения в отчете", 70).kept_per({rasdeln}),
        text(u"niveau", u"Уровень бюджета", 70).kept_per({rasdeln}),
    };
}

// Shared by templ_175 and templ_775, which differ in their tables and options. One row mixes two
// keys: the threshold follows rasdeln and the hidden voc_adm1 follows rasdel, so moving a line
// under another value of either key changes which settings are carried to it.
CatalogColumns obligation_columns() {
    return in_order({
        report_part(35),
        number(u"rasdel", u"Раздел БК", 35),
        section_name(734),
        account(80),
        line_mask(),
        reporting_threshold(),
        hidden_check(u"voc_adm1").kept_per({col::rasdel}),
    });
}

// The field filtt is the account filter here, while templ_184 gives the same field name to its
// KOSGU filter. The name alone therefore does not tell the meaning; the scheme has to be known
// too.
CatalogColumns picker_filters() {
    return {
        text(u"filtt", u"Фильтр для счета", 80),
        text(u"filtt1", u"Фильтр для КОСГУ", 80),
    };
}

// The key joins rasdeln with the line number, so a number may repeat under different values of
// rasdeln. The same pair gives the order, which puts the lines of one rasdeln together.
Catalog templ_169() {
    // The code length and the code box are carried over from lines of section 9 only: a length
    // changed in section 9 survives an update, one changed in section 8 gives way to the delivered
    // value. The length is matched on rasdel, the box on rasdeln and rasdel together.
    return {
        .table = "templ69",
        .key = {rasdeln, col::str_num},
        .order = {rasdeln, col::str_num},
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел кодов БК", 50).fixed().read_only(),
            text(u"k_name", u"Наименование", 150),
            text(u"k_chet", u"Счета по денежным расчетам", 380),
            code_length().kept_per({col::rasdel}, equals(col::rasdel, 9)),
            check(u"voc_bk", u"Включить код БК", 70).kept_per({rasdeln, col::rasdel}, equals(col::rasdel, 9)),
            line_mask(110),
            reporting_threshold(),
        }),
        .options =
            {
                option(u"voc_prin", u"Печать кода БК из 20 знаков").kept(),
                option(u"voc_191", u"Печать по пр.191н"),
                income_subkind_option(),
                option(u"voc_imp", u"Гр. 12-14 из базы прошлого года при импорте").kept(),
                administrator_option(),
                option(u"voc_adm1", u"Замена Адм. кодом ППП Сервиса").kept(),
                option(u"voc_pr1", u"Печать отчета на 1 листе").kept(),
                option(u"voc_name", u"Печатать наименование счета").kept(),
            },
        .totals_switch = false,
    };
}

// Here voc_bk is one option for the whole form, while templ_169 and templ_769 hold it as a check
// on each line. Code that reads voc_bk has to know which of the two it meets.
Catalog templ_369() {
    return {
        .table = "templ369",
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел кодов БК", 50).fixed().read_only(),
            text(u"k_name", u"Наименование", 390),
            code_length().kept_per({col::rasdel}, equals(col::rasdel, 9)),
        }),
        .options =
            {
                option(u"voc_bk", u"Включить код БК").kept(),
                administrator_option(),
            },
        .totals_switch = false,
    };
}

// Close to templ_169 but not interchangeable with it: the boxes are carried for section 20 instead
// of 9 and are matched on rasdel alone, no carrying rule is added to the code length, and the
// options for printing on one sheet and for account names are not marked as kept.
Catalog templ_769() {
    return {
        .table = "templ769",
        .key = {rasdeln, col::str_num},
        .order = {rasdeln, col::str_num},
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел кодов БК", 50).read_only(),
            number(u"str_num", u"Код строки расчёт", 50).read_only(),
            text(u"k_name", u"Наименование", 120),
            text(u"chet", u"Шаблон кода счета", 50),
            text(u"k_chet", u"Счета по денежным расчетам", 380),
            code_length(),
            check(u"voc_kosgu", u"Учитывать код КОСГУ/ВР", 70).kept_per({col::rasdel}, equals(col::rasdel, 20)),
            check(u"voc_bk", u"Включить код БК", 70).kept_per({col::rasdel}, equals(col::rasdel, 20)),
            line_mask(110),
            reporting_threshold(),
            totals_targets(5),
        }),
        .options =
            {
                option(u"voc_33", u"Печать по пр.33н"),
                option(u"voc_imp", u"Гр. 12-14 из базы прошлого года при импорте").kept(),
                administrator_option(),
                option(u"voc_adm1", u"Замена Адм. кодом ППП Сервиса").kept(),
                option(u"voc_pr1", u"Печать отчета на 1 листе"),
                option(u"voc_name", u"Печатать наименование счета"),
            },
        .totals_switch = false,
    };
}

// The chapter boxes come first and the form's own options follow. The type CatalogOptions has to
// be written out, because a bare braced list cannot be an operand of +.
Catalog templ_175() {
    return {
        .table = "templ75",
        .columns = obligation_columns(),
        .options = chapter_boxes(IncomeBox::disabled) +
                   CatalogOptions{
                       option(u"voc_44", u"Отключить пересчет гр.4 в разделе 4").kept(),
                       option(u"voc_1", u"Расчет раздела 2 из раздела 1").kept(),
                       administrator_option(),
                       option(u"voc_128", u"Расчет из ф.0503128").kept(),
                   },
    };
}

// Has the columns of templ_175 but no chapter boxes, so its options can be a plain list. Their
// lifetimes are mixed: voc_1 and voc_738 are kept over an update, voc_rasd and voc_exp are not
// marked so.
Catalog templ_775() {
    return {
        .table = "templ775",
        .columns = obligation_columns(),
        .options =
            {
                option(u"voc_1", u"Расчет раздела 2 из раздела 1").kept(),
                option(u"voc_rasd", u"Учитывать раздел, подраздел"),
                option(u"voc_exp", u"Объединить все ВФО для печати и экспорта"),
                administrator_option(),
                option(u"voc_738", u"Расчет из ф.0503738").kept(),
            },
    };
}

// The section is the only fixed column, so it alone stays in place when the table is scrolled
// sideways. No key or order is given, and the defaults of Catalog apply.
Catalog templ_171() {
    return {
        .table = "templ71",
        .columns = in_order({
            section(50).fixed().read_only(),
            section_name(120),
            code_length(),
            picker_filters(),
        }),
        .options =
            {
                administrator_option(),
                option(u"voc_adm1", u"Замена ППП из Сервиса").kept(),
            },
        .totals_switch = false,
    };
}

// Shows the account where templ_171 and templ_771 offer the two picker filters. voc_bk is not
// marked as kept, though templ_771 keeps an option of the same name and label.
Catalog templ_371() {
    return {
        .table = "templ371",
        .columns = in_order({
            section(50).fixed().read_only(),
            account(120),
            section_name(120),
            code_length(),
        }),
        .options =
            {
                option(u"voc_bk", u"Включить код БК"),
                administrator_option(),
            },
        .totals_switch = false,
    };
}

Catalog templ_771() {
    return {
        .table = "templ771",
        .columns = in_order({
            section(50).fixed().read_only(),
            section_name(120),
            code_length(),
            picker_filters(),
            text(u"vfo", u"ВФО", 90),
        }),
        .options =
            {
                administrator_option(),
                option(u"voc_bk", u"Включить код БК").kept(),
            },
        .totals_switch = false,
    };
}

// A line is placed by two leading columns, report part and section, both fixed and read-only,
// where templ_171 has the section alone. The options are the same as in templ_171, so a change to
// one list usually concerns the other.
Catalog templ_172() {
    return {
        .table = "templ72",
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел данных", 50).fixed().read_only(),
            section_name(440),
            code_length(),
            picker_filters(),
        }),
        .options =
            {
                administrator_option(),
                option(u"voc_adm1", u"Замена ППП из Сервиса").kept(),
            },
        .totals_switch = false,
    };
}

// The code length is carried only from lines of section 9, the same condition as in templ_369: a
// length set in section 9 outlives an update, while other sections get the delivered one.
// templ_172 and templ_772 add no such rule to the column.
Catalog templ_372() {
    return {
        .table = "templ372",
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел данных", 50).fixed().read_only(),
            section_name(390),
            code_length().kept_per({col::rasdel}, equals(col::rasdel, 9)),
        }),
        .options =
            {
                option(u"voc_bk", u"Включить код БК").kept(),
                administrator_option(),
            },
        .totals_switch = false,
    };
}

// Repeats the columns of templ_172 with a narrower name, 340 against 440. voc_bk has no rule for
// an update here, whereas templ_372 keeps it.
Catalog templ_772() {
    return {
        .table = "templ772",
        .columns = in_order({
            report_part().fixed().read_only(),
            number(u"rasdel", u"Раздел данных", 50).fixed().read_only(),
            section_name(340),
            code_length(),
            picker_filters(),
        }),
        .options =
            {
                administrator_option(),
                option(u"voc_bk", u"Включить код БК"),
            },
        .totals_switch = false,
    };
}

// Sets neither options nor the totals switch and so relies on the defaults of Catalog for both; a
// change of those defaults shows up here first.
Catalog templ_776() {
    return {
        .table = "templ776",
        .columns = in_order({
            line_name(510),
            line_code(),
            sign_rule(),
            totals_targets(3),
        }),
    };
}

// Serves templ295 and templ296. The line name and the sign rule can be seen but not edited, and
// the totals switch is off although the lines still have their targets for totals.
Catalog court_decisions(const QString& table) {
    return {
        .table = table,
        .columns = in_order({
            line_name(500).fixed().read_only(),
            line_code().fixed(),
            sign_rule().read_only(),
            totals_targets(2),
        }),
        .totals_switch = false,
    };
}

}  // namespace

// The two tables of court decisions come from one builder with different names. A further table of
// the same shape needs just another call here; one of another shape needs its own builder and an
// entry in this list.
Catalogs debt_schemes() {
    return {
        court_decisions("templ295"),
        court_decisions("templ296"),
        templ_169(),
        templ_369(),
        templ_769(),
        templ_175(),
        templ_775(),
        templ_171(),
        templ_371(),
        templ_771(),
        templ_172(),
        templ_372(),
        templ_772(),
        templ_776(),
    };
}

}  // namespace zelmina::catalogs
