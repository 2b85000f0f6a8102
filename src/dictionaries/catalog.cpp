/*
 * Gives catalogs their chainable wording: a modifier copies its object, changes the copy and
 * returns it, so a definition reads as one expression and the original stays as it was. A result
 * that is not used is therefore lost. The lookups at the end serve the finished catalogs; the two
 * that find a column or a catalog return pointers into existing vectors, or null when nothing
 * matches.
 */
#include "dictionaries/catalog.h"

#include "dictionaries/columns.h"

namespace zelmina {
namespace {

template <class T, class Member, class Given>
T with(T copy, Member T::*member, Given&& value) {
    copy.*member = std::forward<Given>(value);
    return copy;
}

// `left` is taken by value, so a caller that moves its list in has it extended without copying the
// elements.
template <class T>
std::vector<T> joined(std::vector<T> left, const std::vector<T>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

}  // namespace

PickList PickList::without_totals() const {
    return with(*this, &PickList::offers_totals, false);
}

CatalogColumn CatalogColumn::fixed() const {
    return with(*this, &CatalogColumn::is_fixed, true);
}

CatalogColumn CatalogColumn::read_only() const {
    return with(*this, &CatalogColumn::is_read_only, true);
}

CatalogColumn CatalogColumn::locked_by_report() const {
    return with(*this, &CatalogColumn::is_locked_by_report, true);
}

CatalogColumn CatalogColumn::in_edit_mode_only() const {
    return with(*this, &CatalogColumn::needs_edit_mode, true);
}

CatalogColumn CatalogColumn::mask(QStringView mask) const {
    return with(*this, &CatalogColumn::input_mask, mask.toString());
}

CatalogColumn CatalogColumn::one_of(std::vector<ColumnChoice> values) const {
    return with(*this, &CatalogColumn::choices, std::move(values));
}

CatalogColumn CatalogColumn::picked_from(PickList list) const {
    return with(*this, &CatalogColumn::pick_list, std::move(list));
}

CatalogColumn CatalogColumn::from_year(int year) const {
    return with(*this, &CatalogColumn::first_year, year);
}

CatalogColumn CatalogColumn::until_year(int year) const {
    return with(*this, &CatalogColumn::last_year, year);
}

CatalogColumn CatalogColumn::kept_per(Columns key, RowTest from) const {
    // Builds a new rule, so calling this after except_in_december() would drop the December
    // exception.
    return with(*this, &CatalogColumn::keep, KeepRule{std::move(key), std::move(from)});
}

CatalogColumn CatalogColumn::except_in_december() const {
    // `value()` throws std::bad_optional_access when no keep rule has been set, which is why
    // kept_per() or kept() must come first.
    return with(*this, &CatalogColumn::keep, with(keep.value(), &KeepRule::except_in_december, true));
}

CatalogColumns operator+(CatalogColumns left, const CatalogColumns& right) {
    return joined(std::move(left), right);
}

bool is_name_column(const ColumnName& column) {
    // "name" may stand anywhere, so `ch_name` passes, while "im" must be the whole name.
    return column.view().contains(u"name") || column.view() == u"im";
}

CatalogOption CatalogOption::kept_per(Columns key, RowTest from) const {
    return with(*this, &CatalogOption::keep, KeepRule{std::move(key), std::move(from)});
}

CatalogOption CatalogOption::with_hint(QStringView text) const {
    return with(*this, &CatalogOption::hint, text.toString());
}

CatalogOption CatalogOption::disabled() const {
    return with(*this, &CatalogOption::is_disabled, true);
}

CatalogOption CatalogOption::runs(Effect change) const {
    return with(*this, &CatalogOption::effect, change);
}

CatalogOption CatalogOption::overwrites(FlagColumn column) const {
    return with(*this, &CatalogOption::overwritten, std::move(column));
}

CatalogOption CatalogOption::sorts_by(KeyOf key) const {
    return with(*this, &CatalogOption::order, std::move(key));
}

CatalogOption CatalogOption::shows_ticked(FlagColumn mark) const {
    // Captures the mark by value, since the function outlives this call. It ignores the current
    // column, so `needs_current_column` is left alone. shows_filled() sets the same `filled`
    // member, so the later of the two calls wins.
    return with(*this, &CatalogOption::filled, [mark](const Table&, const ColumnName&) { return Columns{mark}; });
}

CatalogOption CatalogOption::shows_filled(Filled columns) const {
    return with(with(*this, &CatalogOption::filled, std::move(columns)), &CatalogOption::needs_current_column, true);
}

CatalogOptions operator+(CatalogOptions left, const CatalogOptions& right) {
    return joined(std::move(left), right);
}

const CatalogColumn* Catalog::find_column(const ColumnName& name) const {
    // Points into `columns`, so the result is valid only while that vector is unchanged.
    const auto found = std::ranges::find(columns, name, &CatalogColumn::name);
    return found == columns.end() ? nullptr : &*found;
}

Columns Catalog::settings() const {
    Columns names{voc::itt};
    for (const CatalogOption& option : options) {
        // Options without a column have nothing stored, and those of a section are held by that
        // section's rows only, so neither is a setting of the whole table.
        if (!option.column.empty() && !option.section) names.push_back(option.column);
    }
    return names;
}

const Catalog* find_catalog(QStringView table) {
    for (const Catalog& catalog : all_catalogs()) {
        if (table.compare(catalog.table, Qt::CaseInsensitive) == 0) return &catalog;
    }
    return nullptr;
}

}  // namespace zelmina
