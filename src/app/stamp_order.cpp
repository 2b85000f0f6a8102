/*
 * Judges the stamps of a form's row by their order in time and writes the names of those out of
 * order into the row's `dback`. FormStamps decides for one stamp at a time under the given rules,
 * mark_stamp_order() collects the answers, and is_out_of_order() later reads them back from the
 * text.
 */
#include "app/stamp_order.h"

#include <algorithm>

namespace zelmina {
namespace {

class FormStamps {
public:
    FormStamps(ConstRow row, const StampOrderRules& rules) : row_(row), rules_(rules) {}

    bool is_out_of_order(Stamp kind) const {
        using enum Stamp;
        // Needs both stamps; equal times are not out of order, as before() is strict.
        const bool saved_since = before(kind, saved) && has(kind);
        switch (kind) {
            case saved:
                return after_any(saved, {controlled, controlled_in_consolidation, imported}) ||
                       after_any(saved, rules_.exports);
            case controlled:
            case controlled_in_consolidation:
                // A missing control counts as earlier than an import, so an imported row without
                // this control is marked for it even when control is not required.
                return saved_since || after_any(kind, rules_.exports_after_control) || before(kind, imported) ||
                       (rules_.control_required && !has(controlled) && !has(controlled_in_consolidation));
            case imported: return rules_.import_marked && saved_since;
            default:
                // An export without a stamp counts as earlier than a control, so a controlled form
                // not yet sent is marked for each export in the rules.
                return std::ranges::count(rules_.exports, kind) > 0 &&
                       (saved_since || before(kind, controlled) || before(kind, controlled_in_consolidation));
        }
    }

private:
    QDateTime time(Stamp kind) const { return row_.get(stamp_column(kind)).value_or(QDateTime()); }
    bool has(Stamp kind) const { return time(kind).isValid(); }
    // No stamp is earlier than any stamp.
    bool before(Stamp kind, Stamp other) const { return has(other) && (!has(kind) || time(kind) < time(other)); }
    bool after_any(Stamp kind, const std::vector<Stamp>& others) const {
        return std::ranges::any_of(others, [&](Stamp other) { return has(other) && before(other, kind); });
    }

    ConstRow row_;
    const StampOrderRules& rules_;
};

}  // namespace

int mark_stamp_order(Table& stamps, const StampOrderRules& rules) {
    using enum Stamp;
    stamps.add_column(text_field(dback, 100));
    int marks = 0;
    for (Row row : stamps) {
        // Marks that the row came with, as those of the station that sent it, stay.
        QString marked = row[dback];
        // The closing comma comes off so that names can be added, and goes back at the end:
        // ",dt_save," becomes ",dt_save,dt_mdk,". A row without marks ends as ",". All seven names
        // take 56 characters of the 100.
        if (marked.endsWith(u',')) marked.chop(1);
        for (const Stamp kind :
             {saved, controlled, controlled_in_consolidation, packed, krista, keysystems, imported}) {
            if (!FormStamps(row, rules).is_out_of_order(kind)) continue;
            // Counted even if the row already carries the mark, so the result tells what these
            // rules find, not what is new.
            ++marks;
            if (!(marked + u',').contains(u',' + stamp_column(kind).name() + u',')) {
                marked += u',' + stamp_column(kind).name();
            }
        }
        row[dback] = marked + u',';
    }
    return marks;
}

bool is_out_of_order(ConstRow marked, Stamp kind) {
    // The commas on both sides keep `dt_mdk` from being found within `dt_mdksv`.
    return marked[dback].contains(u',' + stamp_column(kind).name() + u',');
}

bool has_stamp(const Table& stamps, Stamp kind) {
    return stamps.any([&](ConstRow row) { return row.get(stamp_column(kind)).value_or(QDateTime()).isValid(); });
}

}  // namespace zelmina
