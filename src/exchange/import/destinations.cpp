#include "exchange/import/destinations.h"

#include <algorithm>

#include "app/context.h"
#include "app/status_stamps.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

constexpr TextColumn form_num{u"form_num"};

QDateTime last_packed(const std::optional<Table>& status, const FormRow& form) {
    QDateTime latest;
    if (!status) return latest;
    for (ConstRow row : *status) {
        const QDateTime packed = row[stamp_column(Stamp::packed)];
        if (row[form_num].trimmed() == form.form_num && packed.isValid() && (!latest.isValid() || packed > latest)) {
            latest = packed;
        }
    }
    return latest;
}

const FormRow& likeliest(const Context& context, const std::vector<FormRow>& forms,
                         const std::optional<Table>& status) {
    // What local budgets send upwards is the balance of their execution.
    if (context.OrgType() == 5) {
        const auto of_execution = std::ranges::find(forms, u"0503120"_s, &FormRow::kodform);
        if (of_execution != forms.end()) return *of_execution;
    }
    return *std::ranges::max_element(forms, {}, [&](const FormRow& form) {
        const QDateTime packed = last_packed(status, form);
        return packed.isValid() ? packed.toSecsSinceEpoch() : 0;
    });
}

bool shares_table(const FormList& forms, const FormRow& part) {
    return part.is_account() || std::ranges::any_of(forms.rows(), [&](const FormRow& other) {
               return other.ei_alias == part.ei_alias && other.param_str == part.param_str &&
                      other.selector != part.selector;
           });
}

}  // namespace

std::vector<FormRow> importable_forms(const Context& context) {
    std::vector<FormRow> forms = context.forms().rows();
    std::erase_if(forms, [&](const FormRow& form) {
        return form.ei_alias.isEmpty() || !form.org_type.contains(QString::number(context.OrgType()));
    });
    std::ranges::stable_sort(forms, {}, &FormRow::ord);
    return forms;
}

std::vector<FormRow> wanted_forms(const Context& context, const ImportTarget& target) {
    if (target.open_report) return {target.open_report->form()};
    const std::vector<FormRow> all = importable_forms(context);
    const auto& group = target.chosen_form;
    if (!group || !group->form_num.startsWith(u"05") || group->parent_n.isEmpty()) return all;

    std::vector<FormRow> parts = all;
    std::erase_if(parts, [&](const FormRow& form) { return form.parent_n != group->form_num; });
    return parts.empty() ? all : parts;
}

std::vector<FormRow> parts_for(const Context& context, std::vector<FormRow> forms, const QString& alias,
                               const std::optional<Table>& status) {
    std::erase_if(forms, [&](const FormRow& form) { return form.ei_alias != alias; });
    if (forms.empty()) return forms;
    const QString base_table = likeliest(context, forms, status).param_str;
    std::erase_if(forms, [&](const FormRow& form) { return form.param_str != base_table; });
    return forms;
}

RowTest rows_of_part(const FormList& forms, const FormRow& part) {
    const RowSelector selector = shares_table(forms, part) ? part.selector : RowSelector{};
    return [selector](ConstRow row) { return selector.matches(row); };
}

QString page_caption(const FormRow& form) {
    if (one_of(form.kodform, u"0503169", u"0503769")) return form.form_num.left(9);
    const bool names_group = form.is_account() || !form.selector.dk.isEmpty() || !form.selector.tip.isEmpty();
    return names_group ? form.parent_n : form.form_num;
}

QString part_caption(const FormRow& part) {
    return part.is_account() ? part.parent_n + u'(' + part.form_num + u')' : part.form_num;
}

}  // namespace zelmina
