#include "calc/totals/expense_subtotals.h"

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using Parts = std::vector<KeptPart>;

const Columns code_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};

// One part of the expense code, and the classifier that names its values.
class Classifier {
public:
    Classifier(const YearFolder& folder, QStringView table, const TextColumn& code, const TextColumn& name)
        : code_(code),
          name_(name),
          entries_(folder.read(table, {.columns = {code, name, col::calc_mark}}), trimmed(code)) {}

    bool has_detail(ConstRow row) const {
        const auto entry = find(row);
        return entry && is_detail(*entry) && !row[code_].isEmpty();
    }
    bool has_total(ConstRow row) const {
        const auto entry = find(row);
        return entry && is_total(*entry);
    }
    void name(Table& rows) const {
        for (Row row : rows) {
            const auto entry = find(row);
            row[col::eco_name] = entry ? (*entry)[name_] : QString();
        }
    }

private:
    std::optional<ConstRow> find(ConstRow row) const { return entries_.find({row[code_].trimmed()}); }

    TextColumn code_;
    TextColumn name_;
    Lookup entries_;
};

KeptPart section() {
    return prefix(col::rasd, 2, u"00");
}

KeptPart kind_group() {
    return prefix(col::vid, 1, u"00");
}

KeptPart kind_subgroup() {
    return prefix(col::vid, 2, u"0");
}

bool in_subsection(ConstRow row) {
    return slice(row[col::rasd], 3, 2) != u"00";
}

RowTest is_given(const TextColumn& code) {
    return [code](ConstRow row) { return row[code].trimmed() != u"000"; };
}

// Collects the levels that a layout asks for.
class Builder {
public:
    Builder(const YearFolder& folder, const Table& rows, const ExpenseGrouping& grouping)
        : sections(folder, u"rasdel", col::rasd, col::r_name),
          articles(folder, u"statya", col::cst, col::st_name),
          kinds(folder, u"vid_ras", col::vid, col::v_name),
          on(grouping.levels),
          consolidation(grouping.consolidation),
          special(grouping.consolidation && grouping.levels.conditions),
          rows_(rows),
          subtotals_(rows.structure()) {}

    // The rows that the classifier knows are the details, under its names.
    void take_details(const Classifier& classifier) {
        const Table entered = rows_.filter(is_detail);
        details_ = entered.filter([&](ConstRow row) { return classifier.has_detail(row); });
        dropped_ = entered.filter([&](ConstRow row) { return !classifier.has_detail(row); });
        classifier.name(details_);
    }

    // Without a classifier a subtotal keeps the name of its last row.
    Table level(const Parts& key, const Classifier* names, const RowTest& over = {}) const {
        const Columns others = details_.without(code_parts + Columns{col::id, ColumnName(u"stid")}).columns();
        const auto has_parts = [&](ConstRow row) {
            // A part that a consolidation has blanked has no prefixes.
            const auto is_missing = [&](const KeptPart& part) {
                return part.length && row.value(part.column).is_empty();
            };
            return std::ranges::none_of(key, is_missing) && (!over || over(row));
        };
        Table totals = subtotals(details_, {.key = key, .over = has_parts, .from_last_row = others});
        if (names) names->name(totals);
        return totals;
    }

    // The subgroups that the classifier has as totals.
    Table subgroup_level(const Parts& key, const RowTest& over = {}) const {
        return level(key, &kinds, over).filter([&](ConstRow row) { return kinds.has_total(row); });
    }

    void add(const Table& level) { subtotals_.append(level); }

    // Target articles, whole and by their prefixes, under `above`; then the kind groups and subgroups of each.
    void add_articles(const Parts& above) {
        Table group = rows_.structure();
        const auto under = [&](Parts parts) {
            parts.insert(parts.begin(), above.begin(), above.end());
            return parts;
        };
        const auto add_new_codes = [&](const Table& level) {
            const Lookup present(group, code_parts);
            group.append(level.filter([&](ConstRow row) { return !present.contains(row.key(code_parts)); }));
        };

        if (!special || on.chc0) {
            group.append(level(under({col::cst}), &articles));
            if (special && on.chc3) group.append(level(under({col::cst, col::eco_st}), nullptr, is_given(col::vid)));
        }
        for (const auto& [length, wanted, by_kosgu] :
             {std::tuple{5, on.chc05, on.chc35}, {3, on.chc03, on.chc33}, {2, on.chc02, on.chc32}}) {
            const KeptPart article = prefix(col::cst, length, QString(10 - length, u'0'));
            if (special && wanted) add_new_codes(level(under({article}), &articles));
            if (special && by_kosgu)
                add_new_codes(level(under({article, col::eco_st}), nullptr, is_given(col::eco_st)));
        }
        add(group);

        if (on.ch01) add(level({col::ved, col::rasd, col::cst, kind_group(), col::eco_st}, &kinds));
        const auto below_subgroup = [](ConstRow row) { return slice(row[col::vid], 3, 1) != u"0"; };
        if (on.ch02) add(level({col::ved, col::rasd, col::cst, kind_subgroup()}, &kinds, below_subgroup));
    }

    ExpenseSubtotals finish() const {
        Table rows = expense_totals();
        rows.append(details_.filter([&](ConstRow row) { return !consolidation || on.ch0 || row[col::vid].isEmpty(); }));
        rows.append(subtotals_);
        return {rows.sorted_by(Columns{col::org_id, col::month_n} + code_parts), dropped_};
    }

    const Classifier sections, articles, kinds;
    const ExpenseLevels on;
    const bool consolidation;
    const bool special;

private:
    // The lines that were there keep their names and take the new sums.
    Table expense_totals() const {
        Table totals = rows_.filter([](ConstRow row) { return row[col::str_num] == vvsras && is_total(row); });
        const Lookup present(totals, {col::org_id, col::month_n});
        const Columns amounts = amount_columns(totals);
        for (ConstRow sum : subtotals(details_, {.label = [](Row total) { total[col::str_num] = vvsras; }})) {
            if (const auto line = present.find({sum[col::org_id], sum[col::month_n]})) {
                totals[line->index()].assign(sum, amounts);
            } else {
                totals.append(sum);
            }
        }
        return totals;
    }

    Table rows_;
    Table details_;
    Table dropped_;
    Table subtotals_;
};

void add_sections(Builder& b, bool ks_check) {
    if (b.on.chp0) {
        b.add(b.level({col::ved, col::rasd}, &b.sections));
        if (b.special && b.on.chp3) b.add(b.level({col::ved, col::rasd, col::eco_st}, nullptr, is_given(col::eco_st)));
    } else {
        b.add(b.level({col::ved, section()}, &b.sections));
    }
    if (!b.consolidation || !b.on.chr0) return;

    if (ks_check && b.on.ch01) b.add(b.level({col::ved, section()}, &b.sections, in_subsection));
    if (b.on.chr1 && b.on.check2 && b.on.ch01) b.add(b.level({col::ved, section(), col::cst, kind_group()}, &b.kinds));
    if (b.on.chr2 && b.on.check3 && b.on.ch02) {
        b.add(b.subgroup_level({col::ved, section(), col::cst, kind_subgroup()}, in_subsection));
    }
    if (b.on.chr3 && b.on.check4 && b.on.ch0) {
        b.add(b.level({col::ved, section(), col::cst, col::vid}, &b.kinds, in_subsection));
    }
}

void add_form_totals_by_kind(Builder& b) {
    if (b.on.chi1 && b.on.check2) b.add(b.level({kind_group()}, &b.kinds));
    if (b.on.chi2 && b.on.check3) b.add(b.subgroup_level({kind_subgroup()}));
    if (b.on.chi3 && b.on.check4) b.add(b.level({col::vid}, &b.kinds));
}

bool is_switched_off(ConstRow row, const ExpenseLevels& on) {
    if (is_detail(row)) return !on.check4;
    if (slice(row[col::vid], 2, 2) == u"00") return !on.check2;
    return slice(row[col::vid], 3, 1) == u"0" && !on.check3;
}

}  // namespace

ExpenseSubtotals itog_click2_16(const YearFolder& folder, const Table& rows, const ExpenseGrouping& grouping) {
    Builder b(folder, rows, grouping);
    b.take_details(b.on.ch0 ? b.kinds : b.on.chr0 || b.on.chp0 ? b.sections : b.articles);
    if (b.on.ch0) b.add_articles({col::ved, col::rasd});
    add_sections(b, grouping.ks_check);
    if (b.special) add_form_totals_by_kind(b);

    ExpenseSubtotals result = b.finish();
    result.rows.erase_if([&](ConstRow row) { return is_switched_off(row, b.on); });
    return result;
}

ExpenseSubtotals itog_clickcst(const YearFolder& folder, const Table& rows, const ExpenseGrouping& grouping) {
    Builder b(folder, rows, grouping);
    b.take_details(b.kinds);
    b.add_articles({col::ved});

    if (!b.special || b.on.chp0) {
        Table by_kind = b.level({col::ved, col::cst, col::vid}, nullptr);
        by_kind.fill(col::eco_name, "");
        b.add(by_kind);
        if (b.special && b.on.chp3) {
            b.add(b.level({col::ved, col::cst, col::vid, col::eco_st}, nullptr, is_given(col::eco_st)));
        }
    }
    if (b.consolidation && grouping.ks_check && (!b.special || b.on.chr0)) {
        b.add(b.level({col::ved, section(), col::cst, col::vid}, &b.sections, in_subsection));
    }
    if (b.special && b.on.chi3 && b.on.ch3) b.add(b.level({col::eco_st}, nullptr, is_given(col::eco_st)));
    // The whole form by kind asks for no choice of conditions here, unlike the totals by KOSGU.
    if (b.on.chi3 && b.on.check4) b.add(b.level({col::vid}, nullptr, is_given(col::vid)));
    return b.finish();
}

}  // namespace zelmina
