/*
 * Carries rows from last year's base into this year's, for one table at a time or for the
 * directory of organisations together with two tables that go with it. transfer_rows() reads the
 * source rows and, by the kind in the catalog, adds the missing ones, replaces them all or fills
 * blank cells. perenos_org() adds missing rows to up to three tables in one transaction. Rows are
 * matched by trimmed key, and links between tables are translated through codes, because the ids
 * of the two bases need not agree. The caller has to read its own rows again afterwards.
 */
#include "dictionaries/last_year.h"

#include <QRegularExpression>

#include "dictionaries/columns.h"
#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn vidb{u"vidb"};  // income element of an administrator; "02" is the region's

// Translates a link from last year's id to this year's by way of the code. A link of 7 whose code
// is "182" in last year's list becomes 12 if "182" has the id 12 now.
void relink(Table& rows, const CatalogColumn& column, const YearFolder& folder, const YearFolder& last_year) {
    const PickList& list = *column.pick_list;
    const auto read = [&](const YearFolder& from) {
        return from.has(list.table) ? from.read(list.table, {.columns = {col::id, list.code}})
                                    : Table{integer_field(col::id), text_field(list.code, 1)};
    };
    const Lookup old_codes(read(last_year), {col::id});
    const Lookup new_ids(read(folder), [&](ConstRow row) { return trimmed_key(row, {list.code}); });
    const auto code_of = [&](ConstRow row) -> Key {
        // A code held in the row itself is preferred; the link is followed when the row has no
        // such column.
        if (row.has(column.name())) return trimmed_key(row, {column.name()});
        const auto linked = old_codes.find({row[list.link]});
        return linked ? trimmed_key(*linked, {list.code}) : Key{Value()};
    };
    for (Row row : rows) {
        const auto target = new_ids.find(code_of(row));
        // 0 marks a link without a match. Keeping the old id could point to an unrelated row of
        // this year's list.
        row[list.link] = target ? (*target)[col::id] : 0;
    }
}

// Adds those of last year's rows whose key is not here yet; returns whether there were any.
bool add_missing(Transaction& change, const Catalog& catalog, Table rows, const YearFolder& folder,
                 const YearFolder& last_year) {
    // Links are translated before the rows are stored, while their ids still refer to last year's
    // lists.
    for (const CatalogColumn& column : catalog.columns) {
        if (column.pick_list && rows.has(column.pick_list->link)) relink(rows, column, folder, last_year);
    }
    const auto by_key = [&](ConstRow row) { return trimmed_key(row, catalog.key); };
    const Table added = rewrite(change, catalog.table, [&](Table& stored) {
        // Only live rows count as known, so a key that exists here just as a deleted row is added
        // again. `known` is not extended in the loop; distinct() keeps two of last year's rows
        // with one key from both being added.
        const Lookup known(stored.filter(is_live), by_key);
        const Table settings = stored_settings(catalog, stored);
        for (ConstRow row : rows.distinct(by_key)) {
            if (known.contains(by_key(row))) continue;
            const Row taken = stored.append(row);
            // This year's settings overwrite those that came with the row, so that the added rows
            // agree with the table.
            if (!settings.empty()) taken.assign(settings.front());
        }
    });
    return !added.empty();
}

void replace_rows(Transaction& change, const Catalog& catalog, const Table& rows) {
    rewrite(change, catalog.table, [&](Table& stored) {
        // The old rows must be marked before the new ones are appended, or the new ones would be
        // marked deleted too.
        stored.fill(record_deleted, true);
        stored.append(rows);
    });
}

void fill_blanks(Transaction& change, const Catalog& catalog, const Table& rows) {
    const auto by_key = [&](ConstRow row) { return trimmed_key(row, catalog.key); };
    const Lookup old(rows, by_key);
    rewrite(change, catalog.table, [&](Table& stored) {
        const Columns columns = present(catalog.transfer->columns, stored);
        for (Row row : stored) {
            const auto source = old.find(by_key(row));
            // Rows without a counterpart last year and deleted rows stay as they are.
            if (!source || !is_live(row)) continue;
            for (const ColumnName& column : columns) {
                // Values entered this year win: against last year's 5, a blank cell becomes 5 and
                // a 3 stays 3.
                if (row.value(column).is_empty()) row.assign(*source, {column});
            }
        }
    });
}

// Names pasted from other programs bring control characters and runs of blanks with them.
QString cleaned(QString name) {
    static const QRegularExpression unprintable(R"([\x01\t\n\r\x1c-\x1f\x7f\x{98}\x{a0}])");
    name = name.remove(unprintable).trimmed();
    // Each pass halves a run of blanks, rounding up: eight become four, then two, then one.
    for (int pass = 0; pass < 3; ++pass) name.replace("  ", " ");
    return name;
}

Table with_clean_names(Table organisations) {
    for (const ColumnName& name : present({col::org_name, col::full_name}, organisations)) {
        for (Row row : organisations) row.set(name, cleaned(row[TextColumn(name)]));
    }
    return organisations;
}

}  // namespace

bool is_transfer_offered(const Catalog& catalog, const YearFolder& folder, const YearFolder* last_year, int year,
                         int month) {
    if (!catalog.transfer) return false;
    const YearTransfer& transfer = *catalog.transfer;
    if ((transfer.only_in_january && month != 1) || year == transfer.not_in_year) return false;
    if (transfer.only_when_source_exists && !(last_year && last_year->has(catalog.table))) return false;
    // Deleted records count towards the limit as well. Without a limit the table is not read at
    // all.
    return !transfer.while_records_at_most ||
           folder.read(catalog.table, {.columns = catalog.key, .with_deleted = true}).size() <=
               *transfer.while_records_at_most;
}

bool transfer_rows(const Catalog& catalog, YearFolder& folder, const YearFolder& last_year) {
    const YearTransfer& transfer = catalog.transfer.value();
    // The source is read before the transaction begins, so with nothing to take none is opened. A
    // true result means that last year had rows, not that anything was changed.
    const Table rows = last_year.read(catalog.table, {.where = transfer.rows});
    if (rows.empty()) return false;
    folder.transact([&](Transaction& change) {
        switch (transfer.kind) {
            case YearTransfer::Kind::add_rows: add_missing(change, catalog, rows, folder, last_year); break;
            case YearTransfer::Kind::replace_rows: replace_rows(change, catalog, rows); break;
            case YearTransfer::Kind::fill_blanks: fill_blanks(change, catalog, rows); break;
        }
    });
    return true;
}

DirectoryTransfer perenos_org(YearFolder& folder, const YearFolder& last_year) {
    DirectoryTransfer done;
    folder.transact([&](Transaction& change) {
        const auto add = [&](QStringView table, const Table& rows) {
            return add_missing(change, *find_catalog(table), rows, folder, last_year);
        };
        // Administrators with a blank element or "02" are left out; the others are taken over.
        const auto is_local = [](ConstRow row) { return !one_of(row[vidb].trimmed(), u"", u"02"); };

        if (last_year.has(u"ved_cl")) {
            done.added_administrators = add(u"ved_cl", last_year.read(u"ved_cl", {.where = is_local}));
        }
        if (last_year.has(u"org_sv")) done.added_levels = add(u"org_sv", last_year.read(u"org_sv"));
        // This tells that the table exists, unlike the two results above, which tell that rows
        // were added.
        done.found_organisations = last_year.has(u"org");
        if (done.found_organisations) add(u"org", with_clean_names(last_year.read(u"org")));
    });
    return done;
}

}  // namespace zelmina
