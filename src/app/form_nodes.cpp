/*
 * Builds the tree of forms offered for an organisation type and a kind of support, and answers
 * whether a form is in it. The builder first gathers the flagged accounts of each group, then
 * descends from the roots, filtering the siblings at each level. Nodes hold copies of their forms,
 * so a finished tree depends neither on the builder nor on the form list.
 */
#include "app/form_nodes.h"

#include <algorithm>

#include "storage/year_folder.h"
#include "table/columns.h"

namespace zelmina {
namespace {

constexpr int levels = 3;

class TreeBuilder {
public:
    // The flags must be complete before nodes_under runs, since applies consults them for
    // accounts.
    TreeBuilder(const Context& context, const SupportKind* kind) : context_(context), kind_(kind) {
        for (const FormRow& form : context.forms().rows()) {
            if (form.is_account()) read_shown_accounts(form.parent_n, form.sxema);
        }
    }

    std::vector<FormNode> nodes_under(const QString& parent, int level) const {
        std::vector<FormNode> nodes;
        for (const FormRow* form : context_.forms().children(parent)) {
            const auto is_twin = [&](const FormNode& node) {
                return node.form.form_num == form->form_num && node.form.form_name == form->form_name;
            };
            // Roots are not tested by is_made. Of siblings with the same key and name, the first
            // one accepted stays.
            if (!applies(*form) || (level > 1 && !is_made(*form)) || std::ranges::any_of(nodes, is_twin)) continue;
            // Recursion ends at the third level, whose nodes get no children.
            FormNode node{*form, level < levels ? nodes_under(form->form_num, level + 1) : std::vector<FormNode>()};
            // A monthly or quarterly root is dropped once filtering leaves it no children.
            const bool is_empty_group = level == 1 && one_of(form->form_type, 1, 2) && node.children.empty();
            if (!is_empty_group) nodes.push_back(std::move(node));
        }
        return nodes;
    }

private:
    // The accounts of a group that its scheme flags; all of them where it has no scheme.
    void read_shown_accounts(const QString& group, const QString& scheme) {
        if (shown_accounts_.contains(group) || !context_.folder().has(scheme)) return;
        // The entry is created even if no account turns out to be flagged. An empty set hides all
        // the group's accounts, while a missing entry shows them all.
        QSet<QString>& shown = shown_accounts_[group];
        for (ConstRow row : context_.folder().read(scheme, {.columns = {col::chet, col::show_flag}})) {
            if (row.get(col::show_flag) == true) shown.insert(row[col::chet].trimmed());
        }
    }

    bool applies(const FormRow& form) const {
        if (!form.org_type.isEmpty() && !form.org_type.contains(QString::number(int(context_.OrgType())))) return false;
        if (kind_ && !form.inoe.isEmpty() && !occurs(kind_->vbd, form.inoe)) return false;
        if (!form.is_account()) return true;
        if (kind_ && !form.form_num.startsWith(kind_->vbd)) return false;
        return !shown_accounts_.contains(form.parent_n) || shown_accounts_[form.parent_n].contains(form.form_num);
    }

    bool is_made(const FormRow& form) const {
        // A kind whose two lists are both blank restricts nothing.
        const bool has_lists = kind_ && !is_blank(kind_->ot_form + kind_->ot_form1);
        return form.form_inc && (!has_lists || form.form_kod.isEmpty() || kind_->makes(form.form_kod));
    }

    const Context& context_;
    const SupportKind* kind_;
    QHash<QString, QSet<QString>> shown_accounts_;
};

}  // namespace

std::vector<FormNode> build_tree(const Context& context, const SupportKind* kind) {
    return TreeBuilder(context, kind).nodes_under({}, 1);
}

bool holds(const std::vector<FormNode>& nodes, const FormRow& form) {
    return std::ranges::any_of(nodes, [&](const FormNode& node) {
        // The parent is compared too, because one account may stand under two groups.
        return (node.form.form_num == form.form_num && node.form.parent_n == form.parent_n) ||
               holds(node.children, form);
    });
}

OfferedForms::OfferedForms(const Context& context, const Organisation& organisation) {
    const SupportKinds kinds(context.folder());
    tree_ = build_tree(context, kinds.find(organisation.plat_mark));
}

}  // namespace zelmina
