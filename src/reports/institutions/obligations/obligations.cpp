/*
 * Reads the pairs of KOSGU and kind of expense from the year's folder, reshapes imported rows,
 * prepares the clearing of what an import replaces, and folds the kinds of support into one.
 * Nearly everything hangs on fixed positions in the account and the code: the account's first
 * character gives the kind of support, its last three the KOSGU, and the code's last three the
 * kind of expense. So shaped_import has to put both texts in order before kinds_by_account or
 * KosguKinds reads them. The work from clear_sections_of_inn runs later, inside the transaction of
 * the save.
 */
#include "reports/institutions/obligations/obligations.h"

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "storage/year_folder.h"

namespace zelmina::obligations_775 {

KosguKinds::KosguKinds(const YearFolder& folder) {
    for (ConstRow pair : folder.read(u"pril5")) {
        if (pair[col::vid].trimmed().isEmpty()) continue;
        const QString kosgu = pair[col::eco_st].trimmed();
        const QString kind = pair[TextColumn(u"vid710")].trimmed();
        // The purchase of a financial asset is paid under "000", which is no kind of expense and no obligation.
        if (is_financial_asset_kind(kind)) continue;
        // A blank kind is stored too, as "226|" for KOSGU 226, so admits accepts a code without a
        // kind there, while has_kosgu still answers no unless another row gives a kind.
        pairs_.insert(kosgu + u'|' + kind);
        if (!kind.isEmpty()) with_kinds_.insert(kosgu);
    }
}

bool KosguKinds::admits(ConstRow row) const {
    return admits(row[col::chet].trimmed().right(3), slice(row[kodbk], 18, 3).trimmed());
}

Table shaped_import(const YearFolder& folder, Table rows, const ImportOptions& options, const Columns& dates) {
    // Both ranges compare enumerators, so they depend on the order in which ImportSource declares
    // its sources.
    const bool foreign = options.source >= ImportSource::parus && options.source <= ImportSource::keysystems;
    const bool cleaned = options.source >= ImportSource::parus && options.source <= ImportSource::one_c_other;
    QHash<QString, int> parts;
    if (foreign) {
        for (ConstRow kosgu : folder.read(u"tspgs", {.where = is_detail})) {
            const int part = kosgu[col::rasdel];
            if (part == 2 || part == 3) parts.insert(kosgu[TextColumn(u"st")].trimmed(), part);
        }
    }
    for (Row row : rows) {
        // Parus gives the code and the account in one text.
        if (options.source == ImportSource::parus) {
            const QString account = row[col::chet].trimmed();
            // A joined text of 26 characters gives its first 17 to the code and its last 9 to the
            // account; a code that is already filled in is kept.
            if (row[kodbk].trimmed().isEmpty() && account.size() > 17) row[kodbk] = account.left(17);
            if (row[kodbk].trimmed().size() == 17 && account.size() > 17) row[col::chet] = account.right(9);
        }
        if (foreign) {
            // The KOSGU is looked up only after the split above; a row whose KOSGU is not in parts
            // 2 or 3 keeps the section it came with.
            const auto part = parts.constFind(row[col::chet].trimmed().right(3));
            if (part != parts.cend()) row[col::rasdel] = *part;
            row[col::str_num] = 1;
            if (row.has(inn_775)) row[inn_775] = row[inn_775].trimmed();
        }
        if (cleaned) {
            QString code = QString(row[kodbk]).remove(u' ').remove(u'.');
            // This must precede the cut to twenty: of 29 characters the last nine become the
            // account and the first twenty stay as the code.
            if (row[col::chet].trimmed().isEmpty()) row[col::chet] = code.right(9);
            if (code.size() > 20) code = code.left(20);
            // A code without its administrator gets one of zeros.
            if (!code.isEmpty() && code.size() < 20) code = "000" + code.left(17);
            // A code that is still short keeps its kind at the end, where the checks read it. A row without a code
            // keeps none, so that the check of empty codes finds it.
            if (!code.isEmpty()) code = code.rightJustified(20, u'0');
            row[kodbk] = code;
            for (const ColumnName& date : dates) {
                const TextColumn text(date);
                row[text] = row[text].trimmed().remove(u'.');
            }
        }
    }
    return rows;
}

void kinds_by_account(const YearFolder& folder, Table& rows, const ImportOptions& options) {
    const bool several_kinds = options.source == ImportSource::keysystems ||
                               (options.source == ImportSource::one_c_other && options.way.contains(u"Сводная"));
    if (!several_kinds || !rows.has(col::plat_mark)) return;
    const auto digit_of = [](ConstRow row) { return row[col::chet].trimmed().left(1); };
    QSet<QString> digits;
    for (ConstRow row : rows) digits.insert(digit_of(row));
    // With a single digit the file has one kind, and the rows keep the plat_mark they have.
    if (digits.size() < 2) return;
    const SupportKinds kinds(folder);
    for (Row row : rows) {
        const QString digit = digit_of(row);
        // The test for an empty digit keeps a row without an account from matching a kind whose
        // vbd is blank.
        const auto kind = std::ranges::find_if(
            kinds.all(), [&](const SupportKind& one) { return !digit.isEmpty() && one.vbd.trimmed() == digit; });
        if (kind != kinds.all().end()) row[col::plat_mark] = kind->plat_mark;
    }
}

std::function<void(Transaction&)> clear_sections_of_inn(const YearFolder& folder, const QString& inn, int month,
                                                        const QString& own_table, int own_id,
                                                        std::shared_ptr<std::set<QString>> cleared,
                                                        const std::optional<std::set<int>>& saved) {
    // The organisations are looked up now, and the returned work keeps their ids by value.
    std::vector<int> ids;
    for (const Organisation& one : Organisations(folder).with_inn(inn)) {
        if (!saved || saved->contains(one.id)) ids.push_back(one.id);
    }
    return [ids, inn, month, own_table, own_id, cleared = std::move(cleared)](Transaction& change) {
        // The INN is noted when the work runs, not when it is made; without a shared set each run
        // clears.
        if (cleared && !cleared->insert(inn).second) return;
        for (const QStringView table : section_tables) {
            std::vector<int> cleared = ids;
            // With ids 4 and 7 and own report 4 in g2_775, that table loses only the rows of 7,
            // the other three those of both.
            if (table == own_table) std::erase(cleared, own_id);
            if (!cleared.empty()) change.erase(table, {.organisations = cleared, .month = month});
        }
    };
}

Table kinds_as_one(const Table& rows, const Columns& amounts) {
    Table one = rows;
    for (Row row : one) {
        // Accounts "430211000" and "230211000" both become "030211000", so their rows can meet in
        // the sum.
        row[col::chet] = u'0' + row[col::chet].mid(1);
        if (row.has(col::plat_mark)) row[col::plat_mark] = QString("ГМЗ");
    }
    Columns key;
    for (const Field& field : one.fields()) {
        const ColumnName name = field.name;
        // Columns left out of the key can differ without keeping rows apart; any other difference
        // still does.
        if (std::ranges::find(amounts, name) != amounts.end() || name == kod_name || name == col::str_num ||
            name == TextColumn(u"pri"))
            continue;
        key.push_back(name);
    }
    return one.sum_by(key, amounts);
}

}  // namespace zelmina::obligations_775
