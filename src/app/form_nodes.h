#pragma once

#include "app/context.h"
#include "app/form_list.h"
#include "app/organisations.h"

namespace zelmina {

struct FormNode {
    FormRow form;
    std::vector<FormNode> children = {};
};

// The three levels of the tree of the main window for the organisation type and a kind of support; null is the tab
// "все".
std::vector<FormNode> build_tree(const Context& context, const SupportKind* kind);

// Whether the tree holds the form where the form list puts it: an account under its own group.
bool holds(const std::vector<FormNode>& nodes, const FormRow& form);

// The forms that the main window offers the organisation: the tree under the tab of its kind of support, or under
// "все" when the folder knows no such kind.
class OfferedForms {
public:
    OfferedForms(const Context& context, const Organisation& organisation);

    bool offers(const FormRow& form) const { return holds(tree_, form); }

private:
    std::vector<FormNode> tree_;
};

}  // namespace zelmina
