#pragma once

// The catalogue: every dictionary, scheme and form of the program, written as the tree in which the user sees them.

#include "app/form_list.h"

namespace zelmina::catalogue {

// The tree as rows, parents first. A report without a key is the pattern of its group's accounts.
std::vector<FormRow> rows(const Membase& settings);

// A node takes its type and statuses from its parent unless it gives its own.
struct Node {
    FormRow row;
    std::vector<Node> children = {};
    bool own_type = false;
    bool present = true;
    bool holds_whole_forms = false;  // its children are forms with codes of their own, not parts of one form

    Node&& type(int form_type) &&;
    Node&& statuses(const char* org_type) &&;
    Node&& kinds(const char* inoe) &&;
    Node&& code(const char* form_kod) &&;
    Node&& only_if(bool condition) &&;
    // The form's rows of a base table that it shares.
    Node&& rows(const RowSelector& selector) &&;
    // The same for a part that export and import take apart from the others.
    Node&& exchanged_rows(const RowSelector& selector) &&;
    // What the shared mechanisms do differently for it and for its parts.
    Node&& handled(const FormHandling& handling) &&;
};

struct Report {
    const char* base_table;
    const char* repcust;
    const char* sxema;
    const char* voc;
    const char* plusminus;
    const char* ei_alias;
};

Node root(const char* key, const char* name, int form_type, std::vector<Node> children);
Node group(const char* key, const char* name, const char* statuses, std::vector<Node> parts);
// An explanatory note: its workbook and its attachments.
Node note(const char* key, const char* statuses, std::vector<Node> attachments);
Node report(const char* key, const char* name, const Report& tables);
Node accounts(const Report& tables);
Node workbook(const char* key, const char* name, const char* template_name);
Node editor(const char* key, const char* table, const char* name, const char* caption);

Node dictionaries();
Node budget_schemes(const Membase& settings);
Node institution_schemes();
Node consolidated_schemes();
Node monthly_reports(const Membase& settings);
Node quarterly_reports(const Membase& settings);
Node institution_reports();
Node consolidated_reports();

}  // namespace zelmina::catalogue
