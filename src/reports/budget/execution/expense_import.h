#pragma once

// Fits imported expense rows to the classifiers of the year folder. The preview only offers what they lack;
// the classifiers change when an organisation's rows are taken.
//
//     ExpenseImport(context()).offer_unknown_parts(preview);  // in import_preview()
//     ExpenseImport(context()).accept_parts(rows);            // in import_rows()

#include "app/code_rules.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

struct ExpenseImportRules {
    // A target article that `statya` has without a name is offered like an unknown one. Otherwise the names that
    // come with the rows, in `st_name` and `st_name1`, are taken without asking.
    bool offers_article_names = false;
    bool offers_any_length = false;  // a part of the wrong length has a box too
    // What an "x" in a part of an imported code stands for.
    enum class Crosses {
        characters,      // nothing of its own: the part is judged by its length as it stands
        missing_digits,  // a digit that a total line does not have; the digits left must make the part
        no_code,         // the part is no code at all, however many digits it has besides
    };
    Crosses crosses = Crosses::characters;
};

class ExpenseImport {
public:
    explicit ExpenseImport(const Context& context, ExpenseImportRules rules = {}) : context_(context), rules_(rules) {}

    // A column of boxes for each part of the code of which the classifiers lack some.
    void offer_unknown_parts(ImportPreview& preview) const;

    // Empties the parts of the wrong length, and KOSGU since it is no part of the code.
    void blank_malformed_parts(Table& rows) const;

    // Numbers the code rows, and makes the rows without a code the total lines of their printed codes.
    static void number_lines(Table& rows);

    // Adds the ticked parts to their classifiers, under their codes as names; target articles get their own names.
    void accept_parts(const Table& rows) const;

    // Adds the rows' whole codes to `ras_cl`, and drops the rows whose code cannot be there. Those of a total kind
    // are another program's subtotals, and are not among the `dropped`.
    Recoded admit_codes(const Table& rows, bool keeps_administrator) const;

    // The rows of the kinds that are no totals, under the names of their kinds.
    Table of_detail_kinds(const Table& rows) const;

private:
    const Context& context_;
    ExpenseImportRules rules_;
};

// How a table read from Криста becomes code rows. A row without a kind is one of its totals, and gets no code.
KristaMap expenses_krista_map();

}  // namespace zelmina
