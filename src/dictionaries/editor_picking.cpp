// The editor as the code picker of a report.

#include "dictionaries/catalogs/terms.h"
#include "dictionaries/editor.h"
#include "dictionaries/stored_rows.h"
#include "table/lookup.h"

namespace zelmina {

CatalogColumns DictionaryEditor::picker_columns(CatalogColumns columns) const {
    using Kosgu = PickRequest::KosguMark;
    // A catalog without a mark of its own gets one in front, so that there is something to tick.
    // When a code is being replaced, the step below takes it out again.
    if (!catalog_.find_column(voc::rep_mark)) columns.insert(columns.begin(), catalogs::pick_mark());
    std::erase_if(columns, [&](const CatalogColumn& column) {
        const ColumnName& name = column.name();
        // Mark columns are judged here alone and never reach the tests below, so they stay even
        // when `shown` does not list them.
        if (is_pick_mark(name))
            return pick_->replaced_code || (name == voc::rep_kosgu && pick_->kosgu_mark == Kosgu::none);
        return (pick_->rows && !pick_->rows->has(name)) || (!pick_->shown.empty() && !contains(pick_->shown, name));
    });
    for (CatalogColumn& column : columns) {
        if (column.name() != voc::rep_kosgu) continue;
        column.caption = pick_->kosgu_mark == Kosgu::account ? "КОСГУ в счет" : "КОСГУ в корр. счет";
    }
    // A long name would push the ticks out of a narrow window.
    const auto first_name = std::ranges::find_if(columns, is_name_column, &CatalogColumn::name);
    // The marks move to just before the first name column and everything else keeps its order:
    // code, name, unit, mark becomes code, mark, name, unit. Without a name column nothing moves.
    std::ranges::stable_partition(first_name, columns.end(), is_pick_mark, &CatalogColumn::name);
    return columns;
}

void DictionaryEditor::mark_report_codes() {
    // Ticks make sense when several codes are picked, and the report can be matched only if it has
    // all the key columns.
    if (pick_->replaced_code || !has_all(pick_->report, catalog_.key)) return;
    const auto by_key = [&](ConstRow row) { return trimmed_key(row, catalog_.key); };
    // Totals of the report are left out, or their codes would tick rows that no ordinary line
    // uses.
    const Lookup used(pick_->report.filter(std::not_fn(is_total)), by_key);
    for (ConstRow row : rows()) {
        if (used.contains(by_key(row))) copy_.set(row.index(), voc::rep_mark, true);
    }
}

// The first of the shown rows that pass the test, as the grid lists them.
std::optional<std::size_t> DictionaryEditor::first_shown(const RowTest& test) const {
    const RowTest is_shown = shown_rows();
    const KeyOf in_order = order();
    std::optional<std::size_t> first;
    Key lowest;
    for (ConstRow row : rows()) {
        if (!test(row) || !is_shown(row)) continue;
        Key key = in_order(row);
        // The strict comparison keeps the earlier row when keys are equal, as a stable sort would:
        // of keys 5, 3, 3 the second row is returned.
        if (!first || key < lowest) {
            first = row.index();
            lowest = std::move(key);
        }
    }
    return first;
}

std::optional<std::size_t> DictionaryEditor::row_of_replaced_code() const {
    // Blanks are removed because the code is compared with key_text() as one unbroken text.
    const QString code = pick_->replaced_code.value_or(QString()).remove(u' ');
    if (code.isEmpty()) return std::nullopt;
    auto found = first_shown([&](ConstRow row) { return key_text(row, catalog_.key) == code; });
    // The whole code is tried first. Failing that, its first three characters are dropped and the
    // rest is matched against `kod`: "18210102" is looked for as "10102".
    if (!found && catalog_.administrator_variants) {
        found = first_shown([&](ConstRow row) { return occurs(code.mid(3), row[col::kod]); });
    }
    return found;
}

bool DictionaryEditor::choose(std::size_t index) {
    const ConstRow row = rows()[index];
    if (!is_replacing() || edit_mode_ || record_ || is_total(row) || !is_live(row)) return false;
    const QString replaced = QString(*pick_->replaced_code).remove(u' ');
    // Choosing the code that is already there would change nothing, so the window stays open
    // unless the catalog lets the same code replace itself.
    if (!replaced.isEmpty() && key_text(row, catalog_.key) == replaced && !catalog_.same_code_replaces) return false;

    // Callers take the first row, so of several with this code the clicked one leads.
    const RowTest is_shown = shown_rows();
    const Key key = row.key(catalog_.key);
    chosen_ = rows().take(std::array{index});
    chosen_->append(rows().filter([&](ConstRow twin) {
        return twin.index() != index && twin.key(catalog_.key) == key && is_live(twin) && !is_total(twin) &&
               is_shown(twin);
    }));
    return true;
}

std::optional<Table> DictionaryEditor::picked() const {
    // shown_rows() is not applied here: a ticked row that an option's filter hides at the moment
    // is still returned. Deleted rows and those outside the picker's own filter are not.
    const auto is_ticked = [&](ConstRow row) {
        return (row[voc::rep_mark] || row[voc::rep_kosgu]) && is_live(row) && (!pick_->filter || pick_->filter(row));
    };
    const Table chosen = is_ticking() ? rows().filter(is_ticked).sorted_by(order()) : chosen_.value_or(Table());
    if (chosen.empty()) return std::nullopt;
    // The record number and the deletion mark belong to the stored dictionary and are not handed
    // to the report.
    return chosen.without({record_number, record_deleted});
}

}  // namespace zelmina
