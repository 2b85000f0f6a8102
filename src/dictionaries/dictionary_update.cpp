/*
 * Brings the records of an update file into the stored table of a dictionary. Both entry points
 * run merge_file, which reads the file and then, in one transaction, has a callback choose the
 * records and Merge apply them by trimmed key. A callback that empties the table does so before
 * the records are applied. For catalogs with administrator variants two passes over the same rows
 * follow: the variants take the new values, then rows whose code the file lacks are marked.
 */
#include "dictionaries/dictionary_update.h"

#include <set>

#include "dictionaries/columns.h"
#include "dictionaries/deletion_rule.h"
#include "dictionaries/stored_rows.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr int all_codes = 10;

QString update_path(const YearFolder& folder, const Catalog& catalog) {
    return resolve_path(folder.path(), u"NEWVOC/%1v.dbf"_s.arg(catalog.table));
}

// The records with the file's latest date, and without the columns that are the dictionary's own affair.
Table read_update(const YearFolder& folder, const Catalog& catalog) {
    Table records = read_dbf(update_path(folder, catalog), every_record);
    if (records.has(voc::ddata) && !records.empty()) {
        // With 1 January and 1 March in the file, both records get 1 March. The maximum of no
        // records is undefined, hence the test for empty; if no date is valid, the column stays as
        // read.
        const QDate latest = std::ranges::max(records.values(voc::ddata));
        if (latest.isValid()) records.fill(voc::ddata, latest);
    }
    // Merge assigns whatever columns remain, so the id has to go: links hold the ids of stored
    // rows. Where the id is part of the key, it must stay to match on.
    Columns own = catalog.settings() + Columns{record_number};
    if (!contains(catalog.key, col::id)) own.push_back(col::id);
    return records.without(own);
}

Table admitted(const Table& records, const Table& live_rows, const Columns& key, int itt) {
    const auto by_key = [&](ConstRow row) { return trimmed_key(row, key); };
    // Tens of 2 in `itt` fill the lookup with the live rows; otherwise it gets a table without
    // rows and nothing counts as known. So 22 admits a record without the МФ№ mark whose code has
    // no live row, 14 admits a marked one whether known or not, and 10 admits everything. With 20,
    // a withdrawal of a live code is dropped as well.
    const Lookup known(itt / 10 == 2 ? live_rows : live_rows.structure(), by_key);
    return records.filter([&](ConstRow record) {
        const bool regional = record.get(voc::obnov).value_or(QString()).remove(u' ').contains(u"МФ№");
        if ((itt % 10 == 2 && regional) || (itt % 10 == 4 && !regional)) return false;
        return !known.contains(by_key(record));
    });
}

class Merge {
public:
    // `rows` must outlive this object. The positions stay valid since rows are only marked or
    // appended here, and try_emplace lets the first of several rows with one key win.
    Merge(const YearFolder& folder, const Catalog& catalog, Table& rows)
        : folder_(folder), catalog_(catalog), rows_(rows), settings_(stored_settings(catalog, rows)) {
        // A deleted row is revived only where no live one has its key.
        for (const bool live : {true, false}) {
            for (ConstRow row : rows) {
                if (is_live(row) == live) positions_.try_emplace(trimmed_key(row, catalog.key), row.index());
            }
        }
    }

    const Table& rows() const { return rows_; }

    // Deletes every row, so that only the codes of the file are left. A code that comes back keeps its id and is
    // counted as added, since the classifier held nothing before it.
    void empty() {
        for (Row row : rows_) {
            if (is_live(row)) emptied_.insert(row.index());
        }
        // The positions are kept, so write() still finds the emptied rows by key. Codes that do
        // not come back are not counted as deleted.
        rows_.fill(record_deleted, true);
    }

    UpdateResult apply(const Table& records) {
        for (ConstRow record : records) is_live(record) ? write(record) : withdraw(record);
        return result_;
    }

private:
    void write(ConstRow record) {
        // The size before append() is the index that the new row will get, so a second record with
        // the same key finds that row.
        const auto [found, is_new] = positions_.try_emplace(trimmed_key(record, catalog_.key), rows_.size());
        const Row row = is_new ? rows_.append() : rows_[found->second];
        const bool counts_as_new = is_new || emptied_.erase(row.index()) > 0;
        // A code found by its trimmed key stays as the reports hold it, whatever blanks the file put round it.
        Columns taken = record.table().columns();
        if (!is_new) std::erase_if(taken, [&](const ColumnName& column) { return contains(catalog_.key, column); });
        row.assign(record, taken);
        // The file's own settings were dropped on reading; an appended row gets the dictionary's
        // here.
        if (!settings_.empty()) row.assign(settings_.front());
        ++(counts_as_new ? result_.added : result_.updated);
    }

    void withdraw(ConstRow record) {
        const auto found = positions_.find(trimmed_key(record, catalog_.key));
        if (found == positions_.end() || !is_live(rows_[found->second])) return;
        const Row row = rows_[found->second];
        if (!catalog_.update.deletes_freely) {
            if (catalog_.references.empty()) return;
            // Made on the first withdrawal that needs it, since it reads the referring tables, and
            // kept for the rest of the file.
            if (!deletion_rule_) deletion_rule_.emplace(folder_, catalog_);
            if (deletion_rule_->user_of(row)) {
                result_.still_used.push_back(key_text(row, catalog_.key));
                return;
            }
        }
        row[record_deleted] = true;
        ++result_.deleted;
    }

    const YearFolder& folder_;
    const Catalog& catalog_;
    Table& rows_;
    Table settings_;
    std::unordered_map<Key, std::size_t, KeyHash> positions_;
    std::optional<DeletionRule> deletion_rule_;
    std::set<std::size_t> emptied_;
    UpdateResult result_;
};

// The user's copies of a code for other administrators follow it, on the line numbers after its own.
void update_variants(Table& rows, const Table& records, const Table& file_codes) {
    const Lookup in_file(file_codes, {col::kod});
    // The id and the deletion mark are left out so that assigning the source leaves the variant's
    // own in place.
    const Lookup sources(records.filter(is_live).without({col::id, record_deleted}), code_proper);
    QHash<QString, int> copies;
    for (Row row : rows) {
        const auto source = sources.find({code_proper(row)});
        if (!source || !is_live(row) || in_file.contains({row[col::kod]})) continue;
        const QString kod = row[col::kod];
        row.assign(*source);
        row[col::kod] = kod;
        if (source->has(col::str_num)) row[col::str_num] = (*source)[col::str_num] + ++copies[code_proper(row)];
    }
}

void mark_unconfirmed(Table& rows, const Table& file_codes) {
    const Lookup confirmed(file_codes, code_proper);
    for (Row row : rows) {
        const bool lacking = !confirmed.contains({code_proper(row)});
        // Rows already in the right state are skipped, so the mark is not put twice and mid(1)
        // cuts off nothing but a "?".
        if (!is_live(row) || lacking == is_unconfirmed(row)) continue;
        row[voc::obnov] = lacking ? "?" + row[voc::obnov].trimmed() : row[voc::obnov].mid(1);
    }
}

// `select` chooses the records to apply, and may first empty the dictionary.
std::optional<UpdateResult> merge_file(YearFolder& folder, const Catalog& catalog,
                                       const std::function<Table(const Table& file, Merge& merge)>& select) {
    const Table file = read_update(folder, catalog);
    std::optional<UpdateResult> result;
    folder.transact([&](Transaction& change) {
        rewrite(change, catalog.table, [&](Table& rows) {
            Merge merge(folder, catalog, rows);
            const Table records = select(file, merge);
            if (records.empty()) return;
            result = merge.apply(records);
            if (!catalog.administrator_variants) return;
            // Taken from the whole file, not from `records`: a mode that admits only new codes
            // must not make the known ones look unconfirmed.
            const Table file_codes = file.filter(is_live);
            update_variants(rows, records, file_codes);
            mark_unconfirmed(rows, file_codes);
        });
    });
    return result;
}

}  // namespace

bool has_update_file(const YearFolder& folder, const Catalog& catalog) {
    return file_exists(update_path(folder, catalog));
}

std::vector<UpdateMode> update_modes(const Catalog& catalog) {
    switch (catalog.update.modes) {
        case UpdateRule::Modes::none: break;
        case UpdateRule::Modes::all_or_new: return {{all_codes, "Обновить все коды"}, {20, "Добавить новые коды"}};
        case UpdateRule::Modes::by_origin:
            return {{all_codes, "Обновить все коды"}, {20, "Новые коды"},
                    {12, " Все коды МФ РФ"},          {22, " Новые коды МФ РФ"},
                    {14, "  Все коды обл.бюджета"},   {24, "  Новые коды обл.бюджета"}};
    }
    return {};
}

std::optional<UpdateResult> update_dictionary(YearFolder& folder, const Catalog& catalog) {
    return merge_file(folder, catalog, [&](const Table& file, const Merge& merge) {
        const Table live_rows = merge.rows().filter(is_live);
        const bool has_modes = catalog.update.modes != UpdateRule::Modes::none;
        // The first live row speaks for the table. Without a stored mode the 0 filters nothing,
        // just as 10 does.
        return admitted(file, live_rows, catalog.key, has_modes ? live_rows.first(voc::itt).value_or(0) : all_codes);
    });
}

std::optional<UpdateResult> refill_dictionary(YearFolder& folder, const Catalog& catalog) {
    return merge_file(folder, catalog, [](const Table& file, Merge& merge) {
        Table records = file.filter(is_live);
        // A file without live records must not leave the dictionary empty.
        if (!records.empty()) merge.empty();
        return records;
    });
}

bool is_unconfirmed(ConstRow row) {
    return row.get(voc::obnov).value_or(QString()).startsWith(u'?');
}

}  // namespace zelmina
