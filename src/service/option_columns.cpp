/*
 * Carries the user's choices in option columns over a replacement of the tables that hold them.
 * `mflag11` is called once to save and once to write back, and both calls go through the same
 * list, made from `saveflag`, to the same copies in the temporary folder. Saving writes a file for
 * each listed table; writing back matches rows by key and assigns the listed columns. After
 * writing back, options that follow from the report month or the budget are set, and these
 * override what the copies brought.
 */
#include "service/option_columns.h"

#include <QFileInfo>
#include "base/error.h"
#include "base/text.h"
#include "dictionaries/account_rules.h"
#include "dictionaries/stored_rows.h"
#include "service/table_edits.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "table/columns.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// A column of this list found in a copy serves to match rows and is not written back as a value,
// even if `saveflag` names it.
const Columns row_keys{col::rasdel, col::chet, ColumnName(u"str_voc"), ColumnName(u"ctr"), col::str_num};

// A row of `saveflag`.
struct SavedColumns {
    // `copy` is the full path of the file that holds the saved columns. With
    // `by_section_and_account`, rows are matched by `rasdel` and `chet` together.
    QString table;
    QString copy;
    Columns columns;
    bool by_section_and_account = false;
};

std::vector<SavedColumns> listed_tables(const Context& context) {
    constexpr TextColumn fiel{u"fiel"}, flag{u"flag"};
    std::vector<SavedColumns> listed;
    for (ConstRow row : context.folder().read(u"saveflag")) {
        const QString list = row[flag].toUpper().remove(u' ');
        // A list that is empty or names a single key column has no option to keep.
        if (list.isEmpty() || one_of(list, u"RASDEL", u"CHET", u"STR_VOC", u"CTR")) continue;
        const QString table = QFileInfo(row[fiel].trimmed()).completeBaseName().toLower();
        // The first letter of the table's name gives way to "f" or "q": `templ27` becomes
        // "fempl27.dbf" for the list of `str_num` and `it_plan`, and "qempl27.dbf" for others. So
        // these two kinds of list for one table do not overwrite each other's copy.
        const QString copy = (list == u"STR_NUM,IT_PLAN" ? u'f' : u'q') + table.mid(1) + ".dbf";
        const bool is_composite = list.contains(u'+');
        SavedColumns saved{table, resolve_path(context.TmpDir(), copy), {}, is_composite};
        // A composite key may hold commas of its own: "STR(RASDEL,1,0)+CHET".
        const QString names = is_composite ? list.mid(list.indexOf(u'+')).section(u',', 1) : list;
        for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) saved.columns.emplace_back(name);
        if (!table.isEmpty()) listed.push_back(saved);
    }
    return listed;
}

void save(const TableEdits& tables, const SavedColumns& saved) {
    // A table with a composite key needs only to exist, as it is saved whole; another must have
    // every listed column.
    if (!tables.has(saved.table, saved.by_section_and_account ? Columns() : saved.columns)) return;
    const Table rows = tables.read(saved.table, {});
    write_dbf(saved.copy, saved.by_section_and_account ? rows : rows.select(saved.columns).distinct(saved.columns));
}

void write_back(const TableEdits& tables, const SavedColumns& saved) {
    if (!file_exists(saved.copy)) return;
    const Table copy = read_dbf(saved.copy);
    Columns key, values;
    for (const ColumnName& column : copy.columns()) {
        if (contains(row_keys, column)) {
            // The key is a single column here, so a later key column of the copy takes the place
            // of an earlier one. A copy of `str_num` and `it_plan` gives the key `str_num` and the
            // value `it_plan`.
            key = {column};
        } else if (contains(saved.columns, column)) {
            values.push_back(column);
        }
    }
    if (saved.by_section_and_account) key = {col::rasdel, col::chet};
    const Lookup kept(copy, [&](ConstRow row) { return trimmed_key(row, key); });
    tables.update(saved.table, key, [&](Row row) {
        // A row whose key is not in the copy keeps what the new table gives it.
        if (const auto source = kept.find(trimmed_key(row, key))) row.assign(*source, values);
    });
}

// `voc_plat`: receipts to the cash desk count as executed income, unless they only move cash.
void set_cash_income_rule(const TableEdits& tables) {
    constexpr TextColumn bch{u"bch"}, dk{u"dk"}, u1271b{u"u1271b"};
    constexpr IntColumn f1271b{u"f1271b"};
    constexpr FlagColumn voc_plat{u"voc_plat"};
    const Columns columns{bch, dk, u1271b, f1271b, voc_plat};
    // The first row's flag decides for the whole table. It is read after the saved columns are
    // back, so a restored choice counts.
    const bool counted = tables.read(u"ndnk", columns).first(voc_plat) == true;
    tables.update(u"ndnk", columns, [&](Row rule) {
        if (rule[dk].trimmed() != u"д" || !occurs(u"020104510", rule[bch])) return;
        // Both columns are written in either case, so turning the option off clears what an
        // earlier run had set.
        rule[f1271b] = counted ? 6 : 0;
        rule[u1271b] = counted ? uR"((subs(ndnk,7,3)#"510" and SUBSTR(ndnk,7,3)#"610"))"_s : QString();
    });
}

// The scheme of 0503487 keeps its sections as text.
bool is_district_line(ConstRow row) {
    const Value section = row.value(col::rasdel);
    const QString* text = section.get_if<QString>();
    return text ? text->trimmed() == u"9" : section.as<int>() == 9;
}

// Once: a scheme that has the district's section has its lines already.
void add_district_lines(const TableEdits& tables, const Membud& own) {
    // The scheme's table is named by the budget's code: "01.02" leads to `s0102`. Without such a
    // table nothing is added.
    const QString district = u's' + QString(own.kodra_bud).remove(u' ').remove(u'.');
    if (!tables.has(u"templ487", {col::rasdel}) || !tables.has(district)) return;
    if (tables.read(u"templ487", {}).any(is_district_line)) return;
    tables.transaction().append(u"templ487", tables.read(district, {}).without({col::id}));
}

void set_standard_options(const TableEdits& tables, const Context& context) {
    constexpr FlagColumn voc_itog{u"voc_itog"};
    constexpr IntColumn proc_ot{u"proc_ot"};  // the share of the plan that should be executed by now, per cent
    for (const auto scheme :
         {u"templ27", u"templ37", u"templ17", u"templ14", u"templ24", u"templ34", u"templ28", u"templ38"}) {
        // The flag is only ever cleared, outside section 2; the rows of section 2 keep their
        // restored value.
        tables.update(scheme, {col::rasdel, voc_itog}, [&](Row row) {
            if (row[col::rasdel] != 2) row[voc_itog] = false;
        });
    }
    if (context.consolidates_budgets()) {
        tables.set(u"templ28", ColumnName(u"voc_cst"), false);
    }
    // Whole division gives the quarter, so the share is 20, 45, 70 or 95. For May, (5 - 1) / 3 is
    // 1, and 20 + 25 makes 45.
    const int percentage = 20 + 25 * ((context.ReportMonth() - 1) / 3);
    for (const auto scheme : {u"templ64", u"templ364", u"templ82", u"templ382"}) {
        tables.update(scheme, {col::rasdel, proc_ot},
                      [&](Row row) { row[proc_ot] = row[col::rasdel] == 2 ? percentage : 0; });
    }
    // Set anew at each writing back: true in December, false in other months, whatever was saved.
    tables.set(u"templ364", ColumnName(u"voc_calc"), context.ReportMonth() == 12);
}

}  // namespace

// Without `saveflag` nothing happens in either mode, the standard options included.
void mflag11(const Context& context, OptionColumns mode) {
    YearFolder& folder = context.folder();
    if (!folder.has(u"saveflag")) return;
    folder.transact([&](Transaction& change) {
        const TableEdits tables(folder, change);
        if (folder.has(u"m_chet725")) change.drop(u"m_chet725");
        // A table or copy that cannot be read is passed over, which the status line tells; the others are kept or
        // written back all the same, and a table that fails half-way keeps what it had.
        for (const SavedColumns& saved : listed_tables(context)) {
            try {
                mode == OptionColumns::save ? save(tables, saved) : write_back(tables, saved);
            } catch (const Error& error) {
                const QString undone = mode == OptionColumns::save ? " не сохранены: " : " не восстановлены: ";
                context.dialogs().notice("Колонки таблицы " + saved.table.toUpper() + undone + error.message());
            }
        }
        if (mode == OptionColumns::save) return;
        // These steps have to follow the loop, or the saved columns would overwrite what they set.
        set_cash_income_rule(tables);
        if (tables.has(u"ndnk")) restore_transit_conditions(change);
        add_district_lines(tables, context.settings.qmembud);
        set_standard_options(tables, context);
    });
}

}  // namespace zelmina
