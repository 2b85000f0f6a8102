// The dictionaries that name the parts of an expense code.

#include "dictionaries/catalogs/pick_lists.h"
#include "dictionaries/stored_rows.h"

namespace zelmina::catalogs {
namespace {

// The name must match the check column that voc_cst and voc_cst1 spell out themselves. The actions
// that tick and show federal articles go through this constant, so a rename on one side alone
// would leave them pointing at another field.
constexpr FlagColumn voc_fed{u"voc_fed"};  // an article of the federal budget

// Shared by voc_ved, voc_rasd, voc_vid and voc_eco. voc_cst updates by origin instead and voc_cst1
// names no rule, so a change here leaves both article dictionaries as they are.
constexpr UpdateRule all_or_new{.modes = UpdateRule::Modes::all_or_new};
constexpr EditorTools copying_any_time{.create = true, .edit = true, .remove = true, .copying = Copying::any_time};

// A part is in use while an expense code or an organisation has it.
std::vector<RowReference> users_of(const PickList& part) {
    // ras_cl and dop_cl hold the code itself in a column of the same name, while org holds a link
    // that is matched with the record's id. A changed code therefore concerns the first two
    // tables, a changed id the third.
    return {
        {"ras_cl", {part.code}, {part.code}}, {"dop_cl", {part.code}, {part.code}}, {"org", {part.link}, {col::id}}};
}

// The only dictionary here that sets same_code_replaces. The column `inn` is declared from the
// year 2015 on, so code that goes through the columns cannot count on it for earlier years.
Catalog voc_ved() {
    return {
        .table = "ved_cl",
        .key = {col::ved},
        .order = {col::ved},
        .columns =
            {
                text(u"ved", u"Код", 80).fixed().read_only(),
                text(u"vidb", u"Элемент доходов", 80),
                text(u"okato", u"ОКТМО", 80),
                text(u"inn", u"ИНН", 80).from_year(2015),
                text(u"ved_name", u"Наименование", 450),
                pick_mark(),
                update_mark(390),
                update_mode().kept(),
            },
        .totals_switch = false,
        .tools = copying_any_time,
        .update = all_or_new,
        .references = users_of(ved_list),
        .same_code_replaces = true,
    };
}

Catalog voc_rasd() {
    return {
        .table = "rasdel",
        .key = {col::rasd},
        .order = {col::rasd},
        .columns = {text(u"rasd", u"Р,Пр", 80).read_only(), text(u"r_name", u"Наименование", 640), pick_mark(),
                    update_mark(190)},
        .tools = copying_locked_on,
        .update = all_or_new,
        .references = users_of(rasd_list),
    };
}

// The caller passes in the write because the two article dictionaries live in different tables;
// the label and the name of the overwritten field are common. Both effects ignore their bool
// argument and set the flag to true, so the action ticks and never unticks.
CatalogOption mark_all_federal(CatalogOption::Effect mark) {
    return action(u"Проставить все федеральные статьи").runs(mark).overwrites(voc_fed);
}

// Returned without a rule for updates, so each caller decides: voc_cst1 adds kept, voc_cst does
// not.
CatalogOption names_for_166() {
    return option(u"voc_166", u"Взять наименование для ф,0503166");
}

CatalogOption show_federal() {
    return action(u"Показать федеральные статьи").shows_ticked(voc_fed);
}

bool is_full_article(ConstRow row) {
    // Trimmed first, so padding does not count towards the length. "0100000000" passes, "01000"
    // fails on its length, and ten zeros fail although their length fits.
    const QString cst = row[col::cst].trimmed();
    return cst.size() == 10 && cst != u"0000000000";
}

// The year transfer is narrowed by several conditions at once: only rows that pass
// is_full_article, only in January, only when the source exists, and only while the dictionary has
// at most one record. A second record is thus enough to rule the transfer out.
Catalog voc_cst() {
    return {
        .table = "statya",
        .key = {col::cst},
        .order = {col::cst},
        .columns =
            {
                text(u"cst", u"ЦСР", 80).fixed().read_only().mask(cst_mask),
                pick_mark(),
                text(u"st_name", u"Наименование", 440),
                text(u"st_name1", u"Наименование", 140),
                text(u"st_name2", u"Наименование", 140),
                check(u"voc_fed", u"ФБ", 50),
                update_mark(390),
                update_mode().kept(),
            },
        .options =
            {
                option(u"voc_calc", u"Взять наименование из бух.данных").kept(),
                mark_all_federal([](Transaction& change, bool) { set_column(change, u"statya", voc_fed, true); }),
                names_for_166(),
                show_federal(),
            },
        .totals_switch = false,
        .tools = all_record_tools,
        .update = {.modes = UpdateRule::Modes::by_origin},
        .references = users_of(cst_list),
        .transfer = YearTransfer{.rows = is_full_article,
                                 .while_records_at_most = 1,
                                 .only_in_january = true,
                                 .only_when_source_exists = true},
    };
}

Catalog voc_cst1() {
    return {
        .table = "statya1",
        .key = {col::cst},
        .order = {col::cst},
        .columns =
            {
                text(u"cst", u"Код статьи", 80).fixed().read_only().mask(cst_mask),
                pick_mark(),
                text(u"k_name", u"Наименование", 440),
                text(u"k_name1", u"Наименование", 140),
                check(u"voc_fed", u"ФБ", 50),
                update_mark(390),
            },
        .options =
            {
                mark_all_federal([](Transaction& change, bool) { set_column(change, u"statya1", voc_fed, true); }),
                names_for_166().kept(),
                show_federal(),
            },
        .totals_switch = false,
        .tools = all_record_tools,
        .complete_record =
            [](Row record) {
                // Keeps a five-character piece of the code and fills the rest with five zeros, so
                // codes that differ only in the replaced part end up with the same key. Without
                // the check for a blank, an empty code would be stored as "00000" and look filled
                // in.
                if (!is_blank(record[col::cst])) record[col::cst] = slice(record[col::cst], 1, 5) + "00000";
            },
    };
}

Catalog voc_vid() {
    const CatalogColumns kind{
        text(u"vid", u"ВР", 80).read_only().mask(u"999"),
        text(u"v_name", u"Наименование", 530),
        text(u"v_name1", u"Наименование", 130),
        number(u"str_123", u"Код для ф.0503123", 50),
    };
    // The columns are joined from typed groups, since + needs CatalogColumns on its sides; that is
    // why `kind` is a variable. The totals targets stand between the description of the kind and
    // the marks.
    return {
        .table = "vid_ras",
        .key = {col::vid},
        .order = {col::vid},
        .columns = kind + totals_targets(3) + CatalogColumns{update_mark(190), update_mode().kept(), pick_mark()},
        .totals_switch = false,
        .tools = copying_any_time,
        .update = all_or_new,
        .references = users_of(vid_list),
    };
}

// Lists ras_cl as its one reference instead of calling users_of, so dop_cl and org play no part in
// whether a KOSGU code counts as in use.
Catalog voc_eco() {
    return {
        .table = "eco_cl",
        .key = {col::eco_st},
        .order = {col::eco_st},
        .columns = {text(u"eco_st", u"КОСГУ", 80).read_only(), text(u"eco_name", u"Наименование", 320), pick_mark(),
                    update_mark(190), update_mode().kept()},
        .tools = copying_locked_on,
        .update = all_or_new,
        .references = {{"ras_cl", {col::eco_st}, {col::eco_st}}},
    };
}

}  // namespace

// voc_cst and voc_cst1 are separate entries despite the same key column: they cover the tables
// statya and statya1, and only the first declares references and a year transfer.
Catalogs expense_code_parts() {
    return {voc_ved(), voc_rasd(), voc_cst(), voc_cst1(), voc_vid(), voc_eco()};
}

}  // namespace zelmina::catalogs
