/*
 * Describes the program's forms as a tree of nodes and flattens it into rows. The factories below
 * make nodes, and the chained methods adjust them before they are put into a parent. rows() joins
 * the branches, add_rows() walks them from the top, filling the gaps in each row from its parent,
 * and name_pickers() runs last because it searches the finished list.
 */
#include "app/catalogue/catalogue.h"

#include <QHash>

#include "base/text.h"

namespace zelmina::catalogue {
namespace {

Node leaf(const char* key, const char* name, NodeClass opens = NodeClass::none, const char* table = "") {
    Node node;
    node.row.form_num = key;
    node.row.form_name = name;
    node.row.class_name = opens;
    node.row.param_str = table;
    return node;
}

// A row takes from its parent's row as completed from the parent's own.
void add_rows(std::vector<FormRow>& rows, const Node& parent, const FormRow& parent_row) {
    for (const Node& node : parent.children) {
        // An absent node takes its whole subtree with it.
        if (!node.present) continue;
        FormRow row = node.row;
        row.parent_n = parent_row.form_num;
        // A dictionary editor gets type 0 instead of its parent's type, unless type() was called
        // for it.
        if (!node.own_type) row.form_type = row.class_name == NodeClass::f_voc ? 0 : parent_row.form_type;
        // Empty statuses mean "not given", so a node cannot ask for empty ones under a parent that
        // has some. Default handling is inherited in the same way.
        if (row.org_type.isEmpty()) row.org_type = parent_row.org_type;
        if (row.handling == FormHandling{}) row.handling = parent_row.handling;
        if (row.is_report()) {
            if (parent.holds_whole_forms && row.form_kod.isEmpty()) row.form_kod = row.form_num;
            // Needs the parent and the code set above. A part without a code under group "0503117"
            // gets "0503117", while under a parent that holds whole forms its own key is used, in
            // lower case.
            row.kodform = (row.form_kod.isEmpty() ? row.parent_n : row.form_kod).toLower();
        }
        if (node.children.empty()) {
            rows.push_back(std::move(row));
        } else {
            rows.push_back(row);
            // The children get the local row, not a reference into the vector, which would dangle
            // once a push_back() reallocates it.
            add_rows(rows, node, row);
        }
    }
}

// A report's codes are picked in the editor of its dictionary.
// Most reports name no dictionary, and many share one: each is looked for once.
void name_pickers(std::vector<FormRow>& rows) {
    const FormList editors(rows);
    QHash<QString, const FormRow*> pickers;
    for (FormRow& row : rows) {
        if (is_blank(row.voc)) continue;
        const auto known = pickers.constFind(row.voc);
        // A null result is stored too, so a dictionary without an editor is not searched for
        // again.
        const FormRow* picker = known != pickers.cend() ? *known : pickers[row.voc] = editors.find_editor(row.voc);
        if (picker) row.form_voc = picker->form_num;
    }
}

}  // namespace

std::vector<FormRow> rows(const Membase& settings) {
    Node tree;
    tree.children = {dictionaries(),
                     budget_schemes(settings),
                     institution_schemes(),
                     consolidated_schemes(),
                     monthly_reports(settings),
                     quarterly_reports(settings),
                     institution_reports(),
                     consolidated_reports(),
                     leaf("FData", "ОПЕРАТИВНЫЕ ДАННЫЕ", NodeClass::f_oper_data_cont).type(5),
                     leaf("FSet", "СЕРВИС", NodeClass::fset).type(6)};
    std::vector<FormRow> result;
    // The root itself is not written. Its row only serves as the parent of the top branches.
    add_rows(result, tree, tree.row);
    name_pickers(result);
    return result;
}

// The chained methods work on a temporary and return a reference to it, so the result must be
// moved into a Node within the same expression. The flag is needed because the number alone does
// not show whether a type was given.
Node&& Node::type(int form_type) && {
    row.form_type = form_type;
    own_type = true;
    return std::move(*this);
}

Node&& Node::statuses(const char* org_type) && {
    row.org_type = org_type;
    return std::move(*this);
}

Node&& Node::kinds(const char* inoe) && {
    row.inoe = inoe;
    return std::move(*this);
}

Node&& Node::code(const char* form_kod) && {
    row.form_kod = form_kod;
    return std::move(*this);
}

// The node stays in the tree, and add_rows() passes over it.
Node&& Node::only_if(bool condition) && {
    present = condition;
    return std::move(*this);
}

Node&& Node::rows(const RowSelector& selector) && {
    row.selector = selector;
    return std::move(*this);
}

Node&& Node::exchanged_rows(const RowSelector& selector) && {
    row.selector = row.custparam = selector;
    return std::move(*this);
}

Node&& Node::handled(const FormHandling& handling) && {
    row.handling = handling;
    return std::move(*this);
}

// Its children are whole forms, so a report directly under it takes its key as its code.
Node root(const char* key, const char* name, int form_type, std::vector<Node> children) {
    Node node = leaf(key, name).type(form_type);
    node.children = std::move(children);
    node.holds_whole_forms = true;
    return node;
}

Node group(const char* key, const char* name, const char* statuses, std::vector<Node> parts) {
    Node node = leaf(key, name).statuses(statuses).code(key);
    node.children = std::move(parts);
    return node;
}

// group() sets the key as the code, and the empty code here takes it off again.
Node note(const char* key, const char* statuses, std::vector<Node> attachments) {
    Node node = group(key, "пояснительная записка", statuses, std::move(attachments)).code("");
    node.holds_whole_forms = true;
    return node;
}

Node report(const char* key, const char* name, const Report& tables) {
    Node node = leaf(key, name, NodeClass::base_frame, tables.base_table);
    node.row.repcust = tables.repcust;
    node.row.sxema = tables.sxema;
    node.row.voc = tables.voc;
    node.row.plusminus = tables.plusminus;
    node.row.ei_alias = tables.ei_alias;
    return node;
}

// Has neither key nor code, so add_rows() derives its kodform from the key of the group around it.
Node accounts(const Report& tables) {
    return report("", "", tables);
}

// The template's name travels in param_str, the field that holds the table for reports and
// editors.
Node workbook(const char* key, const char* name, const char* template_name) {
    return leaf(key, name, NodeClass::CreateExcel, template_name);
}

Node editor(const char* key, const char* table, const char* name, const char* caption) {
    Node node = leaf(key, name, NodeClass::f_voc, table);
    node.row.f_caption = caption;
    return node;
}

}  // namespace zelmina::catalogue
