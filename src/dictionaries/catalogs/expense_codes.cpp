// The combinations of code parts that the local and the regional budget use.

#include "dictionaries/catalogs/pick_lists.h"
#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina::catalogs {
namespace {

// Builds two catalogs of expense codes, ras_cl and dop_cl, on the same four picked parts held in
// `code`. The rows of ras_cl pass through with_headings, the catalog's arrange step, which reduces
// them to one row per code, names them and appends heading rows. The headings grow out of each
// other: kosgu_groups copies the codes under the KOSGU totals, and headings then folds those
// copies upwards by emptying one more part at a time. dop_cl has no arrange step and widens the
// key with kod_dop instead.
constexpr TextColumn kod_dop{u"kod_dop"};  // code of earmarked funds

// Serves as key, sort order, reference and duplicate test at once, so a change here alters them
// all. eco_st is not part of it: rows that differ in eco_st alone count as the same code.
const Columns code{col::ved, col::rasd, col::cst, col::vid};

CatalogColumns code_columns() {
    return {
        text(u"ved", u"ГРБС", 60).fixed().read_only().mask(u"999").picked_from(ved_list),
        text(u"rasd", u"Р,Пр", 60).fixed().read_only().mask(u"9999").picked_from(rasd_list.without_totals()),
        text(u"cst", u"ЦСР", 88).fixed().read_only().mask(cst_mask).picked_from(cst_list),
        text(u"vid", u"ВР", 60).fixed().read_only().mask(u"99999999").picked_from(vid_list),
    };
}

// Names come from the expense kinds in two steps, the full vid first and then its main kind. A row
// that neither lookup finds keeps the name it had.
void name_by_expense_kind(Table& codes, const Table& kinds) {
    const auto main_kind = [](ConstRow row) { return slice(row[col::vid], 1, 3); };
    const Lookup by_main_kind(kinds, main_kind);
    const Lookup by_kind(kinds, {col::vid});
    for (Row row : codes) {
        // The full kind is tried only for KOSGU 000; other rows go straight to the main kind.
        auto kind = row[col::eco_st] == u"000" ? by_kind.find({row[col::vid]}) : std::nullopt;
        // Also the fallback for a 000 row whose full kind is not in the classifier.
        if (!kind) kind = by_main_kind.find({main_kind(row)});
        if (kind) row[col::eco_name] = (*kind)[col::v_name];
    }
}

// For each code, a heading for every total of the KOSGU classifier that covers it, the wider group first.
Table kosgu_groups(const Table& codes, const Table& kosgu_totals) {
    // Takes over the columns of `codes`, so calc_mark and eco_id must have been added to that
    // table beforehand.
    Table groups = codes.structure();
    for (ConstRow row : codes) {
        const QString kosgu = slice(row[col::eco_st], 1, 2);
        for (ConstRow total : kosgu_totals) {
            const QString group = slice(total[col::eco_st], 1, 3);
            // With kosgu 22, the totals 220 (same beginning) and 200 (first digit plus 00) pass,
            // while 210 is skipped.
            if (!group.startsWith(kosgu) && group != kosgu.left(1) + "00") continue;
            const Row heading = groups.append(row);
            // The copied row supplies the four code parts; its KOSGU and name must give way to
            // those of the total.
            heading.assign(total, {col::eco_st, col::eco_name});
            heading[col::calc_mark] = true;
            heading[voc::eco_id] = 0;
            // The copy would otherwise carry the record number of the code it was made from.
            heading[record_number] = 0;
        }
    }
    return groups;
}

// A heading for each code that is left when the parts `below` are emptied, named by its last part.
Table headings(Table rows, const Columns& below, const PickList& part, const YearFolder& folder) {
    // `rows` is a parameter by value, so the caller can pass the same groups again for the next
    // level.
    for (const ColumnName& column : below) rows.fill(column, u"");
    // Emptied parts make rows equal: two codes that differ only in vid become one heading once vid
    // is blank.
    rows = rows.distinct(code);
    const Lookup names(folder.read(part.table), {part.code});
    for (Row row : rows) {
        const auto named = names.find({row[part.code]});
        const QString name = named ? (*named)[part.name] : QString();
        // A name made up of zeros, such as 0000, is blanked. A missing name is empty and passes
        // the same test, since 0 equals 0.
        row[col::eco_name] = name.count(u'0') == name.size() ? QString() : name;
    }
    return rows;
}

Table with_headings(Table rows, const YearFolder& folder) {
    rows = rows.distinct(code);
    // Must come before kosgu_groups, which writes both columns.
    rows.add_columns({logical_field(col::calc_mark), integer_field(voc::eco_id)});
    name_by_expense_kind(rows, folder.read(u"vid_ras"));

    // Sorting by eco_st puts 200 before 220, which gives the wider group first. The groups are
    // taken before anything is appended to `rows`, so no heading is built from another KOSGU
    // heading.
    const Table groups = kosgu_groups(rows, folder.read(u"eco_cl").filter(is_total).sorted_by({col::eco_st}));
    rows.append(groups);
    // Built from the groups, not from the codes, so these rows inherit the calculated mark and the
    // zero numbers. A code that no KOSGU total covers adds no heading on the upper levels either.
    rows.append(headings(groups, {col::eco_st}, vid_list, folder));
    rows.append(headings(groups, {col::eco_st, col::vid}, cst_list, folder));
    rows.append(headings(groups, {col::eco_st, col::vid, col::cst}, rasd_list, folder));
    return rows;
}

Catalog voc_ras_cl() {
    const PickList kosgu_list{"eco_cl", col::eco_st, col::eco_name, voc::eco_id, col::eco_name};
    return {
        .table = "ras_cl",
        .key = code,
        .order = code,
        .columns =
            code_columns() +
            CatalogColumns{
                text(u"eco_st", u"КОСГУ", 50).fixed().read_only().mask(u"999").picked_from(kosgu_list.without_totals()),
                pick_mark(),
                kosgu_mark(),
                text(u"eco_name", u"Наименование", 500).read_only(),
            },
        .tools = all_record_tools,
        .references = {{.theirs = code, .ours = code}},
        .transfer = YearTransfer{.rows = [](ConstRow row) { return row[col::cst].trimmed().size() == 10; },
                                 .while_records_at_most = 0,
                                 .only_in_january = true,
                                 .not_in_year = 2016},  // target articles changed their form that year
        .arrange = with_headings,
    };
}

// With kod_dop in the key, the same four-part code may stand several times, once for each
// earmarked funds code.
Catalog voc_dop() {
    return {
        .table = "dop_cl",
        .key = code + Columns{kod_dop},
        .order = code + Columns{kod_dop},
        .columns = code_columns() +
                   CatalogColumns{
                       text(u"kod_dop", u"Код целевых средств", 100).fixed(),
                       text(u"kod_c", u"Код цели", 50),
                       text(u"k_name", u"Наименование", 350),
                       text(u"k_name1", u"Наименование1", 250),
                       update_mark(150),
                       pick_mark(),
                   },
        .totals_switch = false,
        .tools = {true, true, true, Copying::optional, Purge::whole_table},
        .update = {.deletes_freely = true},
        .optional_key_parts = {kod_dop},
    };
}

}  // namespace

Catalogs expense_codes() {
    return {voc_ras_cl(), voc_dop()};
}

}  // namespace zelmina::catalogs
