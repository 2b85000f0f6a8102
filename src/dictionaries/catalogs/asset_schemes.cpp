// Schemes of the attachments on non-financial assets, construction in progress and cash balances.

#include "dictionaries/catalogs/scheme_terms.h"

namespace zelmina::catalogs {
namespace {

// The leading columns shared by the schemes of `templ268` and `templ368`. All are fixed, so the
// pinned block runs on unbroken into the fixed columns that a scheme adds straight after them.
CatalogColumns asset_line() {
    return {
        section(50).fixed().read_only(),
        number(u"prasd", u"Подраздел", 50).fixed().read_only(),
        line_name().fixed(),
        account(100).fixed(),
    };
}

// Shared by `templ268` and `templ768`, which therefore store these accounts under the same column
// names.
CatalogColumns column_accounts() {
    return {
        text(u"chet6", u"Счета для расчета гр.6", 110),
        text(u"chet9", u"Счета для расчета гр.9", 110),
    };
}

// Line numbers may repeat between sections and subsections, so the key takes all three columns,
// and the order follows it. `str_voc` and `str_num` are separate columns: the first is the text of
// the line code, the second the number used in the key. The option is kept without a key, since it
// is one setting for the whole table.
Catalog templ_168() {
    return {
        .table = "templ268",
        .key = {col::rasdel, prasd, col::str_num},
        .order = {col::rasdel, prasd, col::str_num},
        .columns = in_order({
            asset_line(),
            text(u"str_voc", u"Код строки", 50).fixed().read_only(),
            number(u"str_num", u"Код расчет", 50).fixed().read_only(),
            text(u"str_num0", u"Код строки прошлый год", 50).fixed().read_only(),
            sign_rule(),
            control_mark(),
            line_mask(),
            totals_targets(3),
            text(u"chet1", u"Счета для расчета", 110),
            column_accounts(),
        }),
        .options = {option(u"voc_kons", u"Включить 3 раздел для конс. отчета").kept()},
    };
}

// `itog268` holds a line code of another form, 0503168, whose scheme is `templ268`, so renumbering
// lines there affects the values here.
Catalog templ_368() {
    return {
        .table = "templ368",
        .key = {col::rasdel, prasd, col::str_num},
        .order = {col::rasdel, prasd, col::str_num},
        .columns = in_order({
            asset_line(),
            line_code().fixed(),
            text(u"itog268", u"Код строки из ф.0503168", 70),
            line_mask(90),
            totals_targets(3),
        }),
    };
}

// Spells out its leading columns instead of calling asset_line(), because the section, subsection
// and account are narrower here; a change to the shared columns has to be repeated in this list.
// The three `usl` columns hold the conditions for debit, credit and the additional calculation.
Catalog templ_768() {
    return {
        .table = "templ768",
        .key = {col::rasdel, prasd, col::str_num},
        .order = {col::rasdel, prasd, col::str_num},
        .columns = in_order({
            section(40).fixed().read_only(),
            number(u"prasd", u"Подраздел", 40).fixed().read_only(),
            line_name().fixed(),
            account(90).fixed(),
            line_code().fixed(),
            text(u"str_num0", u"Код строки прошлый год", 50).fixed().read_only(),
            sign_rule(),
            check(u"flag", u"Контроль записи по разделу 3", 100),
            check(u"flag1", u"Контроль записи по разделу 2", 100),
            line_mask(),
            text(u"maskvfo", u"Маска по ВФО", 50),
            totals_targets(3),
            posting_factors(),
            column_accounts(),
            text(u"usl1", u"Условие расчёта Дебет", 250),
            text(u"usl2", u"Условие расчёта Кредит", 250),
            text(u"usl3", u"Условие расчёта дополн.", 250),
        }),
        .options = {option(u"voc_kons", u"Включить 3 раздел для конс. отчета").kept()},
    };
}

// Names no key or order, so both fall back to `str_num` alone, and a line number must be unique in
// the whole table.
Catalog templ_190() {
    return {
        .table = "templ90",
        .columns = in_order({
            line_name(730),
            text(u"str_voc", u"Код строки", 50).read_only(),
            sign_rule(39),
            line_mask(130),
            totals_targets(5),
        }),
    };
}

// Has a section column but also relies on the default key, so line numbers must not repeat even
// between sections, and rows are sorted by line number rather than by section.
Catalog templ_178() {
    return {
        .table = "templ78",
        .columns = in_order({
            section(35),
            text(u"bchet", u"Наименование банковского (лицевого) счета", 210),
            account(120).read_only(),
            text(u"vidd", u"Вид фин. обеспечения", 120),
            line_code(),
            line_mask(),
            totals_targets(3),
        }),
    };
}

// Unlike the scheme of `templ78`, it fixes its first four columns, which keeps the account and
// line in view while the wide set of `vfo` columns is scrolled. The digit in such a column's name
// is part of the stored name, so the columns cannot be renumbered freely.
Catalog templ_779() {
    return {
        .table = "templ779",
        .columns = in_order({
            section(35).fixed(),
            text(u"bchet", u"Номер счета (банковского (лицевого))", 210).fixed(),
            account(80).fixed(),
            line_code().fixed(),
            text(u"maska", u"Маска по графам", 50),
            text(u"vfo2", u"ВФО Собственные доходы учреждения", 90),
            text(u"vfo3", u"ВФО Cредства во временном распоряжении", 90),
            text(u"vfo4", u"ВФО Субсидии на выполнение государственного (муниципального) задания", 90),
            text(u"vfo5", u"ВФО Субсидии на иные цели", 90),
            text(u"vfo6", u"ВФО Субсидии на цели осуществления капитальных вложений", 90),
            text(u"vfo7", u"ВФО Средства по обязательному медицинскому страхованию", 90),
            totals_targets(3),
        }),
    };
}

}  // namespace

// Only the schemes listed here leave this unit; the functions above are local to it.
Catalogs asset_schemes() {
    return {
        templ_168(), templ_368(), templ_768(), templ_190(), templ_178(), templ_779(),
    };
}

}  // namespace zelmina::catalogs
