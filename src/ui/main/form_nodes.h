#pragma once

#include "app/context.h"
#include "app/form_list.h"
#include "app/organisations.h"

namespace zelmina {

struct FormNode {
    FormRow form;
    std::vector<FormNode> children = {};
};

// The three levels of the tree for the organisation type and a kind of support; null is the tab "все".
std::vector<FormNode> build_tree(const Context& context, const SupportKind* kind);

}  // namespace zelmina
