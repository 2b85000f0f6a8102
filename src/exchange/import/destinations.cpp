/*
 * Narrows the list of forms, step by step, to those that an imported table belongs to.
 * importable_forms keeps what the organisation can exchange, and wanted_forms cuts that by the
 * target. Given forms and an alias, destination_of settles on one base table (param_str) with the
 * help of the sender's stamps, while destinations_by_form divides rows that name their form among
 * several. rows_of_part then tells apart the parts that share a table.
 */
#include "exchange/import/destinations.h"

#include <algorithm>

#include "app/context.h"
#include "app/status_stamps.h"
#include "exchange/package/layout.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

constexpr TextColumn form_num{u"form_num"};

// Those of the forms that the sender packed last; none when the stamps name none of them.
std::vector<FormRow> packed_last(const std::vector<FormRow>& forms, const Table& stamps) {
    const TimeColumn dt_zip = stamp_column(Stamp::packed);
    const auto form_of = [&](ConstRow stamp) {
        return std::ranges::find(forms, stamp[form_num].trimmed(), &FormRow::form_num);
    };
    const Table own =
        stamps.filter([&](ConstRow stamp) { return form_of(stamp) != forms.end() && stamp[dt_zip].isValid(); });
    if (own.empty()) return {};
    // Relies on group_by putting the latest time last: with one form stamped at 10:00 and two at
    // 10:05, the two are taken.
    const Table latest = own.group_by({dt_zip}).back();

    std::vector<FormRow> packed;
    for (ConstRow stamp : latest) packed.push_back(*form_of(stamp));
    std::ranges::stable_sort(packed, {}, &FormRow::ord);
    return packed;
}

// What local budgets send upwards is above all the balance of their execution.
const FormRow& usual_one(const Context& context, const std::vector<FormRow>& forms) {
    const auto usual = std::ranges::find_if(forms, [](const FormRow& form) { return form.handling.usual_import; });
    return context.OrgType() == OrganisationType::budgets && usual != forms.end() ? *usual : forms.front();
}

// An account always counts as sharing; another form does when a form of the same alias and table
// has a different selector.
bool shares_table(const FormList& forms, const FormRow& part) {
    return part.is_account() || std::ranges::any_of(forms.rows(), [&](const FormRow& other) {
               return other.ei_alias == part.ei_alias && other.param_str == part.param_str &&
                      other.selector != part.selector;
           });
}

}  // namespace

// A status names the organisation's type, alone or with its budget kind: a city district's "4(1)" is no recipient's.
std::vector<FormRow> importable_forms(const Context& context) {
    const int type = int(context.OrgType()), kind = context.settings.qmembase.vidbud_bas;
    std::vector<FormRow> forms = context.forms().rows();
    std::erase_if(forms, [&](const FormRow& form) {
        return form.ei_alias.isEmpty() ||
               !(has_status(form.form_stat(), type, kind) || has_status(form.exp_stat(), type, kind));
    });
    std::ranges::stable_sort(forms, {}, &FormRow::ord);
    return forms;
}

std::vector<FormRow> wanted_forms(const Context& context, const ImportTarget& target) {
    // An open report stands alone, without the alias and status tests of importable_forms.
    if (target.open_report) return {target.open_report->form()};
    const std::vector<FormRow> all = importable_forms(context);
    const auto& group = target.chosen_form;
    if (!group || !group->form_num.startsWith(u"05") || group->parent_n.isEmpty()) return all;

    std::vector<FormRow> parts = all;
    std::erase_if(parts, [&](const FormRow& form) { return form.parent_n != group->form_num; });
    // When no importable form has the chosen one as its parent, the choice narrows nothing.
    return parts.empty() ? all : parts;
}

Destination destination_of(const Context& context, std::vector<FormRow> forms, const QString& alias,
                           const Table& stamps) {
    std::erase_if(forms, [&](const FormRow& form) { return form.ei_alias != alias; });
    const std::vector<FormRow> packed = packed_last(forms, stamps);
    // Copied, because usual_one returns a reference into one of these lists and the erase below
    // shifts the elements of forms.
    const QString base_table = usual_one(context, packed.empty() ? forms : packed).param_str;
    const auto is_other = [&](const FormRow& form) { return form.param_str != base_table; };
    std::erase_if(forms, is_other);

    // Only packed forms can be mixed in. Say the first and second form use one table and the third
    // another: if the first and third were packed last and the first is picked, the parts are the
    // first and second, and mixed_with names the third.
    const auto other = std::ranges::find_if(packed, is_other);
    return {forms, other == packed.end() ? QString() : other->form_num};
}

std::vector<std::pair<Destination, Table>> destinations_by_form(std::vector<FormRow> forms, const QString& alias,
                                                                const Table& rows) {
    std::erase_if(forms, [&](const FormRow& form) { return form.ei_alias != alias; });
    std::vector<std::pair<Destination, Table>> found;
    for (const FormRow& form : forms) {
        const QString& base_table = form.param_str;
        // A base table is handled at its first form; one that got no rows is tried again at its
        // next form, with the same outcome.
        if (std::ranges::any_of(found,
                                [&](const auto& each) { return each.first.parts.front().param_str == base_table; }))
            continue;
        std::vector<FormRow> parts = forms;
        std::erase_if(parts, [&](const FormRow& part) { return part.param_str != base_table; });
        Table own = rows.filter([&](ConstRow row) {
            return std::ranges::find(parts, row[package_col::form_num].trimmed(), &FormRow::form_num) != parts.end();
        });
        if (!own.empty()) found.push_back({{std::move(parts)}, std::move(own)});
    }
    return found;
}

RowTest rows_of_part(const FormList& forms, const FormRow& part) {
    // A form alone on its table gets a blank selector, so its own criteria turn away no rows.
    const RowSelector selector = shares_table(forms, part) ? part.selector : RowSelector{};
    // The selector is captured by value, so the test may outlive both the list and the part.
    return [selector](ConstRow row) { return selector.matches(row); };
}

// The forms told apart by the budget kind come in one page for each part, whatever the kind, named as the export
// names it ("0503373_1", "0503373_2"): the group's name alone would name both pages alike.
QString page_caption(const FormRow& form) {
    if (!form.selector.tip.isEmpty()) return form.form_num.left(9);
    if (form.is_account()) return form.parent_n;
    if (form.handling.page == FormHandling::Page::key_prefix) return form.form_num.left(9);
    // With dk set, forms of one parent get the same caption.
    return form.selector.dk.isEmpty() ? form.form_num : form.parent_n;
}

QString part_caption(const FormRow& part) {
    return part.is_account() ? part.parent_n + u'(' + part.form_num + u')' : part.caption();
}

}  // namespace zelmina
