// Reasons, kinds and statuses that the attachments pick from, and the tables of codes that go together.

#include "dictionaries/catalogs/terms.h"

namespace zelmina::catalogs {
namespace {

// Width has no default, because the classifiers differ widely in how long their names are, from
// 250 to 800 pixels here.
CatalogColumn name(int width) {
    return text(u"k_name", u"Наименование", width);
}

// Classifiers whose kod is not a reason, such as a status or a kind of investment, write the
// column out themselves to give it another caption.
CatalogColumn reason(int width = 50) {
    return text(u"kod", u"Код причины", width);
}

// The key is kod in every classifier made here; only the sort order can be changed by the caller.
// The columns passed must therefore include one named kod.
Catalog classifier(const QString& table, CatalogColumns columns, Columns order = {col::kod}) {
    return {.table = table, .key = {col::kod}, .order = std::move(order), .columns = std::move(columns)};
}

Catalogs reasons() {
    // Column lists used by two tables each are built once and passed by copy, so the paired tables
    // can't drift apart.
    const CatalogColumns exported{reason(), name(700), text(u"k_name1", u"Наименование в Кейсистемс", 700)};
    const CatalogColumns investments{text(u"chet", u"Код счета", 50), text(u"kod", u"Код вида фин. вложения", 50),
                                     name(500)};
    // Rows are sorted by section and then by code, but the key is still kod alone, so the same
    // code under two sections would not be told apart by the key.
    const CatalogColumns by_section{number(u"rasdel", u"Раздел отчета", 50), reason(), name(800)};
    // klas172 has no kod column and so can't go through classifier(); its name serves as both key
    // and sort order. The last three tables are sorted by id instead of by code.
    return {
        classifier("klas324", {reason(), name(800)}),
        classifier("klas161", {reason(), name(700)}),
        classifier("klas164", exported),
        classifier("klas169", exported),
        classifier("klas171", investments),
        classifier("klas771", investments),
        {.table = "klas172", .key = {col::k_name}, .order = {col::k_name}, .columns = {name(500)}},
        classifier("klas173", {reason(40), name(500)}),
        classifier("klas175", by_section, {col::rasdel, col::kod}),
        classifier("klas775", by_section, {col::rasdel, col::kod}),
        classifier("klas1908",
                   {text(u"kod", u"Код статуса объекта", 50), name(800),
                    check(u"priz", u"Коды, по которым гр.10-12 не заполняются", 50)},
                   {col::id}),
        classifier("klas1909", {text(u"kod", u"Код целевой функции объекта", 50), name(800)}, {col::id}),
        classifier("klas19011",
                   {reason(), text(u"k_name190", u"Наименование для ф.0503190", 590),
                    text(u"k_name790", u"Наименование для ф.0503790", 590)},
                   {col::id}),
    };
}

// The codes are read-only, and the first `key_size` of them are the key.
Catalog correspondence(const QString& table, std::size_t key_size, const CatalogColumns& codes, CatalogColumn last) {
    // Key and order start empty and are filled from the codes below, so the key always names
    // columns that the table really has.
    Catalog catalog{.table = table, .key = {}, .totals_switch = false, .tools = copying_locked_on};
    for (const CatalogColumn& code : codes) {
        // The test runs before each addition, so the key stops at key_size names while later codes
        // still become columns. With key_size 3 and the five codes of pril69, the key is rasdel,
        // chet and vfo, and vid and priz are columns only. A key_size above the number of codes
        // just takes them all.
        if (catalog.key.size() < key_size) catalog.key.push_back(code.name());
        catalog.columns.push_back(code.fixed().read_only());
    }
    // Added after the loop and left as passed, so it is neither fixed nor read-only like the
    // codes.
    catalog.columns.push_back(std::move(last));
    // Copied only now, when the key is complete; rows are sorted by their key.
    catalog.order = catalog.key;
    return catalog;
}

// All four codes form the key, so rows may share a KOSGU code and an expense kind and still be
// distinct.
Catalog pril5() {
    return correspondence(
        "pril5", 4,
        {text(u"eco_st", u"КОСГУ", 50), text(u"vid", u"Вид расходов", 50),
         text(u"vid110", u"Вид расходов для ф.0503110", 50), text(u"vid710", u"Вид расходов для ф.0503710", 50)},
        update_mark(570));
}

// Both codes form the key, and the update mark is the one column left editable.
Catalog pril6() {
    Catalog catalog = correspondence(
        "pril6", 2, {text(u"rasd", u"Раздел, подраздел", 50), text(u"vid", u"Вид расходов", 50)}, update_mark(770));
    // Set on the finished catalog because correspondence() has no parameter for it; pril5 and
    // pril69 keep the default.
    catalog.update.deletes_freely = true;
    return catalog;
}

// Ends with a date where the other two correspondence tables have the update mark.
Catalog pril69() {
    return correspondence("pril69", 3,
                          {number(u"rasdel", u"Раздел кода БК", 50), text(u"chet", u"Код счета", 70),
                           text(u"vfo", u"Вид финансового обеспечения", 50),
                           text(u"vid", u"КОСГУ доходов / Вид расходов ", 800), text(u"priz", u"Признак", 30)},
                          date(u"ddata", u"Дата", 59));
}

Catalog voc_gs() {
    // Kept as a separate list so that it can be joined with the run from totals_targets(5) by the
    // plus operator, giving ten columns.
    const CatalogColumns operation{
        text(u"k_name", u"Наименование показателя", 370).fixed(),
        number(u"str_num", u"Код строки", 50).fixed().read_only(),
        text(u"st", u"КОСГУ", 50).fixed().read_only(),
        number(u"rasdel", u"Раздел", 50),
        pick_mark(),
    };
    // The key is the KOSGU code st, not the line code, though both are read-only.
    return {
        .table = "tspgs",
        .key = {TextColumn(u"st")},
        .columns = operation + totals_targets(5),
        .totals_switch = false,
        .tools = copying_locked_on,
    };
}

// The key is the Russian symbol ed1 and not kod, and rows are sorted by id. The name is the only
// column that can be edited.
Catalog voc_ed() {
    return {
        .table = "edizm",
        .key = {TextColumn(u"ed1")},
        .order = {col::id},
        .columns =
            {
                text(u"kod", u"Код", 50).fixed().read_only(),
                name(250),
                text(u"ed1", u"Условное обозначение российское", 87).read_only(),
                text(u"ed11", u"Условное обозначение международное", 87).read_only(),
                text(u"ed2", u"Кодовое символьное обозначение российское", 87).read_only(),
                text(u"ed22", u"Кодовое символьное обозначение международное", 87).read_only(),
            },
        .totals_switch = false,
        .tools = copying_locked_on,
    };
}

}  // namespace

Catalogs small_classifiers() {
    Catalogs all = reasons();
    // The catalogs are copied out of the braced list and follow those of reasons().
    all.insert(all.end(), {pril5(), pril6(), pril69(), voc_gs(), voc_ed()});
    return all;
}

}  // namespace zelmina::catalogs
