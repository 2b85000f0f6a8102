// Which reports a month holds, and whose.

#include <map>

#include "app/context.h"
#include "app/form_list.h"
#include "service/operational_data.h"
#include "storage/year_folder.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// Given to `amount_columns` by name, apart from the table's own structure.
constexpr AmountColumn proc_ot{u"proc_ot"};  // a percentage

// What a table holds of one form.
struct Part {
    QString kind;  // the forms are listed by it, and then by name
    QString name;
    RowSelector selector = {};
};

// A table that serves several forms yields a part for each of them, and the selector tells which
// rows belong to which. The name of an account form follows its parent's name, with two blanks
// between.
std::vector<Part> parts_of(const Context& context, const QString& table) {
    std::vector<Part> parts;
    for (const FormRow& form : context.forms().rows()) {
        if (form.param_str != table) continue;
        const QString name = form.is_account() ? form.parent_n + "  " + form.form_name : form.form_name;
        parts.push_back({QString::number(form.form_type), name.trimmed(), form.selector});
    }
    // A table that no form refers to still gets into the overview, under its own name and with an
    // empty kind.
    if (parts.empty()) parts.push_back({{}, table});
    return parts;
}

using Totals = std::map<int, Decimal>;  // by organisation

std::map<Key, Totals> totals_by_form(const Context& context, const Selection& selection) {
    std::map<Key, Totals> forms;
    for (const QString& table : context.folder().tables()) {
        const Table structure = context.folder().structure(table);
        const Columns amounts = amount_columns(structure, {proc_ot});
        // The structure alone decides whether a table can be summed by organisation and month, so
        // the others are passed over before their rows are read.
        if (!structure.has(col::org_id) || !structure.has(col::month_n) || amounts.empty()) continue;
        const Table rows = context.folder().read(table, selection);
        for (const Part& part : parts_of(context, table)) {
            for (ConstRow row : rows) {
                if (!part.selector.matches(row)) continue;
                // The entry arises with the first matching row, even when its amounts are zero,
                // and this later tells a saved form from an absent one. Rows of 100 and -100 leave
                // a total of 0, shown as "0" and not as a blank. Parts with the same kind and name
                // share one total.
                Decimal& total = forms[{part.kind, part.name}][row[col::org_id]];
                for (const ColumnName& amount : amounts) total += row[AmountColumn(amount)];
            }
        }
    }
    return forms;
}

QString caption_of(const Organisation& organisation) {
    QString name = (organisation.org_name.isEmpty() ? organisation.full_name : organisation.org_name).left(230);
    name.removeIf([](QChar c) { return !c.isPrint() || one_of(c, u'"', u'\'', QChar::Nbsp); });
    return organisation.inn + u'_' + organisation.plat_mark + u' ' + name;
}

// By kind of support and id; those that the directory lacks come first.
std::map<std::pair<int, int>, QString> captions_in_order(const Context& context, const std::map<Key, Totals>& forms) {
    const Organisations directory(context.folder());
    const SupportKinds kinds(context.folder());
    std::map<std::pair<int, int>, QString> captions;
    for (const auto& [form, totals] : forms) {
        for (const auto& [id, total] : totals) {
            const Organisation* known = directory.find(id);
            // The map's key gives an organisation that occurs in several forms a single column. An
            // id of 57 that the directory lacks gets the key (0, 57) and the caption "? 57_".
            captions[{known ? kinds.vbd(known->plat_mark).toInt() : 0, id}] =
                known ? caption_of(*known) : QString("? %1_").arg(id);
        }
    }
    return captions;
}

TextColumn column_of(int org_id) {
    return TextColumn(QString("o%1").arg(org_id));
}

}  // namespace

FormsOverview forms_overview(const Context& context, int month, const std::optional<std::vector<int>>& organisations) {
    const auto forms = totals_by_form(context, {.organisations = organisations, .month = month});
    FormsOverview overview{{text_field(col::k_name, 254)}, {}};
    for (const auto& [place, caption] : captions_in_order(context, forms)) {
        // Columns come before rows, since the loop below writes to them by name. Captions are
        // appended in the same order, so the first one belongs to the column right after `k_name`.
        overview.rows.add_column(text_field(column_of(place.second), 1));
        overview.organisations << caption;
    }
    for (const auto& [form, totals] : forms) {
        const Row row = overview.rows.append({{col::k_name, form.back()}});
        for (const auto& [id, total] : totals) row[column_of(id)] = total == 0 ? "0" : "+";
    }
    return overview;
}

}  // namespace zelmina
