/*
 * Gives the reconciliation acts their common keys, marks their total rows, finds where they first
 * deviate, and keeps them in the year folder. Both sides of an act must pass through the same key
 * rules, or equal codes would not meet in one row. Reading by block goes through the reading of
 * the whole table, so a damaged file is set aside in either case.
 */
#include "control/treasury/acts.h"

#include <QFile>

#include "base/dialogs.h"
#include "base/error.h"
#include "base/text.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {

QString section_total(int section) {
    return section == 1 ? income_total : section == 2 ? expense_total : sources_total;
}

// Skips one sign and leading zeros. "00010102" fails at its first 1, so it is a code; a text key
// stops the scan at its first letter and is a total, and so is a blank key.
bool is_total_key(QStringView key) {
    const QStringView text = key.trimmed();
    qsizetype at = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    for (; at < text.size() && text[at].isDigit(); ++at) {
        if (text[at] != u'0') return false;
    }
    return true;
}

QString administrator_part(QStringView administrator, bool keeps_administrator) {
    return keeps_administrator ? administrator.left(3).toString() : u"000"_s;
}

QString without_sub_kind(const QString& key) {
    // Otherwise zeros would be written into the words of a total. A code such as
    // "18210102010011000110" becomes "18210102010010000110".
    if (is_total_key(key)) return key;
    return slice(key, 1, 13) + u"0000"_s + slice(key, 18, 3);
}

bool has_total_mark(ConstRow row) {
    return row[act_col::pr] == u"1";
}

Table working_copy(Table rows, const std::function<bool(ConstRow)>& is_total) {
    if (!rows.has(col::calc_mark)) rows.add_column(logical_field(col::calc_mark));
    for (Row row : rows) row[col::calc_mark] = is_total(row);
    return rows;
}

std::optional<std::size_t> first_deviation(const Table& rows) {
    std::vector<AmountColumn> deviations;
    for (const AmountColumn& deviation :
         {act_col::otkl, act_col::otkl0, act_col::otkl_of[0], act_col::otkl_of[1], act_col::otkl_of[2]}) {
        // A cash act has only otkl, so columns that the table lacks are passed over.
        if (rows.has(deviation)) deviations.push_back(deviation);
    }
    const auto deviates = [&](ConstRow row) {
        return std::ranges::any_of(deviations, [&](const AmountColumn& deviation) { return row[deviation] != 0; });
    };
    if (const auto first = rows.find(deviates)) return first->index();
    return std::nullopt;
}

QString act_table(ActKind kind, int month, int year) {
    const QString stem = kind == ActKind::cash ? u"akt"_s : kind == ActKind::levels ? u"aktsv"_s : u"aktkr"_s;
    return stem + u"%1%2"_s.arg(month, 2, 10, QChar(u'0')).arg(year % 100, 2, 10, QChar(u'0'));
}

ActFile::ActFile(YearFolder& folder, Dialogs& dialogs, ActKind kind, int month, int year)
    : folder_(folder), dialogs_(dialogs), kind_(kind), table_(act_table(kind, month, year)) {}

std::optional<Table> ActFile::all() {
    if (!folder_.has(table_)) return std::nullopt;
    try {
        return folder_.read(table_);
    } catch (const DamagedFile& damage) {
        set_aside(damage.message());
        return std::nullopt;
    }
}

std::optional<Table> ActFile::block(int org_id) {
    std::optional<Table> rows = all();
    if (!rows || !has_blocks()) return rows;
    Table own = rows->filter(equals(col::org_id, org_id));
    if (own.empty()) return std::nullopt;
    return own;
}

void ActFile::set_aside(const QString& why) {
    const QString file = table_ + u".dbf"_s, kept = table_ + u".bad"_s;
    QFile stored(resolve_path(folder_.path(), file));
    // If the file cannot even be opened, nothing is moved and the caller gets the damage as an
    // Error.
    if (!stored.open(QIODevice::ReadOnly)) throw Error(why);
    const QByteArray bytes = stored.readAll();
    folder_.transact([&](Transaction& change) {
        change.put_file(kept, bytes);
        change.remove_file(file);
    });
    dialogs_.inform(
        {u"Файл %1 испорчен: %2\nОн сохранен как %3, акт будет рассчитан заново."_s.arg(table_, why, kept)});
}

void ActFile::store(const Table& rows, int org_id) {
    folder_.transact([&](Transaction& change) {
        if (!folder_.has(table_)) return change.create(table_, rows);
        if (!has_blocks()) return change.create(table_, rows);
        // The old block is found by org_id, so the new rows must already carry the same id, or the
        // next store would not replace them.
        change.replace(table_, {.where = equals(col::org_id, org_id)}, rows);
    });
}

}  // namespace zelmina
