// The two classifiers of 20-character codes that begin with the administrator.

#include "app/codes.h"
#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {
namespace {

// Gives the income and the source classifier their common frame: key and reference on kod, an
// update that takes all rows or the new ones, and variants by administrator. Each caller passes
// its visible columns and editor tools, and the frame adds the hidden columns behind them. What
// only one classifier needs is set on the returned catalog, as voc_dohod does.
Catalog classifier(const QString& table, const CatalogColumns& columns, EditorTools tools) {
    // A copied code must add into the same totals as its source.
    const CatalogColumns unseen{update_mode().kept(), hidden_number(u"itog6"), hidden_number(u"itog7"),
                                hidden_number(u"itog8"), hidden_number(u"itog9")};
    return {
        .table = table,
        .key = {col::kod},
        .columns = columns + unseen,
        .tools = tools,
        .update = {.modes = UpdateRule::Modes::all_or_new},
        .references = {{.theirs = {col::kod}, .ours = {col::kod}}},
        .administrator_variants = true,
    };
}

// The columns are split in two because the totals targets stand between them: `code` before,
// `rest` after.
Catalog voc_dohod() {
    const CatalogColumns code{
        text(u"kod", u"Код дохода", 150).fixed().read_only().mask(dohod_mask),
        text(u"kod_ot", u"Код отчета", 150).mask(dohod_mask),
        pick_mark(),
        kosgu_mark(),
        text(u"k_name", u"Наименование", 250),
        number(u"str_num", u"Код (расчет)", 50).read_only(),
        number(u"str_123", u"Код для ф.0503123", 50),
        text(u"kosgu1", u"КОСГУ из таблицы соответствия", 80).from_year(2019),
        update_mark(190),
    };
    const CatalogColumns rest{
        text(u"k_name1", u"Наим. 2", 30),
        text(u"k_name2", u"Наим. 3", 30),
        text(u"k_name3", u"Наим. 4", 30),
        number(u"str428", u"Код строки", 50),
    };
    // Unlike the sources, incomes also allow editing of a record.
    Catalog catalog = classifier("dohod", code + totals_targets(5) + rest,
                                 {.create = true, .edit = true, .copying = Copying::always});
    // Set afterwards because classifier has no parameter for it; voc_ist leaves the default.
    catalog.official_codes = true;
    return catalog;
}

// Here str428 stands among the leading columns, so nothing follows the totals targets except the
// hidden columns.
Catalog voc_ist() {
    const CatalogColumns code{
        text(u"kod", u"Код ИФДБ", 150).read_only().mask(ist_mask),
        text(u"kod_ot", u"Код отчета", 150).mask(ist_mask),
        pick_mark(),
        kosgu_mark(),
        text(u"k_name", u"Наименование", 250),
        number(u"str428", u"Код строки", 50),
        number(u"str_num", u"Код (расчет)", 50).read_only(),
        text(u"str_kod", u"Код (конс.)", 50),
        check(u"iskl", u"Искл. из экспорта", 50),
        update_mark(190),
    };
    return classifier("ist_fin", code + totals_targets(5), {.create = true, .copying = Copying::always});
}

}  // namespace

Catalogs income_and_source_codes() {
    return {voc_dohod(), voc_ist()};
}

}  // namespace zelmina::catalogs
