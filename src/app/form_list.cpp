/*
 * Looks up forms in a catalogue held in memory, tells which rows of a shared table belong to one
 * form, and works out from status lists which forms are shown and exported. The lookups by key or
 * table share one private search that returns the first match in catalogue order. They hand out
 * pointers into the list's own vector, so a pointer must not outlive its list. Applying the
 * statuses overwrites flags in the rows, which later lookups then see.
 */
#include "app/form_list.h"

#include "base/error.h"

namespace zelmina {
namespace {

// Pairs a column with the member that holds its wanted value. Both matches and mark walk these
// tables, so a new selector field needs an entry here to take part in either.
constexpr std::array number_selectors{std::pair{IntColumn{u"rasdeln"}, &RowSelector::rasdeln},
                                      std::pair{IntColumn{u"rasds"}, &RowSelector::rasds}};
constexpr std::array text_selectors{std::pair{TextColumn{u"f_chet"}, &RowSelector::f_chet},
                                    std::pair{TextColumn{u"dk"}, &RowSelector::dk},
                                    std::pair{TextColumn{u"tip"}, &RowSelector::tip}};

bool same_name(QStringView stored, QStringView wanted) {
    // An empty stored name matches nothing, not even an empty request, so a node without a table
    // is not found by a search for one.
    return !stored.isEmpty() && stored.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool RowSelector::matches(ConstRow row) const {
    for (const auto& [column, wanted] : text_selectors) {
        // Only the cell is trimmed, so a selector must hold its text without outer spaces.
        if (!(this->*wanted).isEmpty() && row[column].trimmed() != this->*wanted) return false;
    }
    for (const auto& [column, wanted] : number_selectors) {
        if (this->*wanted != 0 && row[column] != this->*wanted) return false;
    }
    return true;
}

void RowSelector::mark(Row row) const {
    for (const auto& [column, wanted] : text_selectors) {
        if (!(this->*wanted).isEmpty()) row[column] = this->*wanted;
    }
    for (const auto& [column, wanted] : number_selectors) {
        if (this->*wanted != 0) row[column] = this->*wanted;
    }
}

QString FormRow::form_stat() const {
    return org_type.section(u'*', 0, 0).remove(u' ');
}

// A text without "*" names no one to export for.
QString FormRow::exp_stat() const {
    return org_type.section(u'*', 1, 1).remove(u' ');
}

bool has_status(const QString& statuses, int organisation_type, int budget_kind) {
    // Whole entries are compared, so type 1 is not found in "12". In "1,2,4(1)" type 4 passes with
    // budget kind 1 and fails with kind 2.
    const QStringList listed = statuses.split(u',');
    return listed.contains(QString::number(organisation_type)) ||
           listed.contains(QString("%1(%2)").arg(organisation_type).arg(budget_kind));
}

std::vector<const FormRow*> FormList::children(QStringView parent_n) const {
    std::vector<const FormRow*> found;
    for (const FormRow& form : rows_) {
        if (form.parent_n == parent_n) found.push_back(&form);
    }
    // Stable, so siblings with equal ord keep their catalogue order.
    std::ranges::stable_sort(found, {}, &FormRow::ord);
    return found;
}

const FormRow* FormList::first(const std::function<bool(const FormRow&)>& test) const {
    const auto found = std::ranges::find_if(rows_, test);
    return found == rows_.end() ? nullptr : &*found;
}

const FormRow* FormList::find(QStringView form_num, QStringView parent_n) const {
    return first([&](const FormRow& form) {
        return same_name(form.form_num, form_num) && (parent_n.isEmpty() || same_name(form.parent_n, parent_n));
    });
}

const FormRow& FormList::at(QStringView form_num, QStringView parent_n) const {
    if (const FormRow* form = find(form_num, parent_n)) return *form;
    throw Error(QString("В списке форм нет формы %1.").arg(form_num));
}

QString FormRow::caption() const {
    const QString name = form_name.simplified();
    // The length is tested first because all_of would also accept a shorter key, even a root's
    // empty one.
    const bool under_a_form =
        parent_n.size() >= 7 && std::ranges::all_of(parent_n.left(7), [](QChar c) { return c.isDigit(); });
    return under_a_form && !name.contains(u"0503") ? "ф." + parent_n + u' ' + name : name;
}

const FormRow* FormList::find_report(QStringView base_table, QStringView side, QStringView account) const {
    return first([&](const FormRow& form) {
        return form.is_report() && same_name(form.param_str, base_table) &&
               (side.isEmpty() || form.selector.dk == side) &&
               (account.trimmed().isEmpty() || same_name(form.selector.f_chet, account));
    });
}

const FormRow* FormList::find_editor(QStringView table) const {
    return first(
        [&](const FormRow& form) { return form.class_name == NodeClass::f_voc && same_name(form.param_str, table); });
}

void FormList::apply_statuses(int organisation_type, int budget_kind) {
    for (FormRow& form : rows_) {
        form.exp_inc = false;
        if (form.is_report() && form.handling.made_by_everybody) {
            form.form_inc = form.exp_inc = true;
        } else if (!form.org_type.isEmpty() && !form.is_account()) {
            // With "1,2,4(1)*1,2", type 4 of kind 1 is shown but not exported. Accounts and forms
            // without statuses skip this branch and keep their form_inc.
            form.form_inc = has_status(form.form_stat(), organisation_type, budget_kind);
            form.exp_inc = has_status(form.exp_stat(), organisation_type, budget_kind) && form.parent_n != u"voc";
        }
    }
}

}  // namespace zelmina
