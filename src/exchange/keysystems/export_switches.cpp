/*
 * Collects two sets of switches for the forms ticked for export: those of the form's scheme and
 * those that `klassot` sets for the export. keysystems_switches() walks `klassot`, keeps the rows
 * that set a switch for a ticked number, and pairs each with the forms or the account that it
 * concerns. The list is then handed to exported_switches(), which looks up one form in it. Both
 * sides are reduced to trimmed numbers before they are compared.
 */
#include "exchange/keysystems/export_switches.h"

#include "app/context.h"
#include "app/lookups.h"
#include "base/text.h"

namespace zelmina {
namespace {

const TextColumn form_num(u"form_num");

// Ties a column's name to the member that holds its value, so that reading and testing run over
// one table.
struct Switch {
    const char16_t* name;
    std::optional<bool> KeysystemsFlags::*flag;
};
constexpr std::array<Switch, 4> all_switches{{{u"voc_adm", &KeysystemsFlags::vvv_adm},
                                              {u"voc_adm1", &KeysystemsFlags::vvv_adm1},
                                              {u"voc_kodp", &KeysystemsFlags::vvv_kodp},
                                              {u"voc_itog", &KeysystemsFlags::vvv_itog}}};

// A missing column reads as null. `null_is_off` turns null into false for a scheme; for `klassot`
// null is kept, as it means that the table sets nothing.
KeysystemsFlags flags_of(ConstRow row, bool null_is_off) {
    KeysystemsFlags flags;
    for (const Switch& each : all_switches) {
        const FlagColumn column(each.name);
        std::optional<bool> value = row.has(column) ? row.get(column) : std::nullopt;
        flags.*each.flag = null_is_off ? std::optional(value.value_or(false)) : value;
    }
    return flags;
}

bool sets_any(const KeysystemsFlags& flags) {
    return std::ranges::any_of(all_switches, [&](const Switch& each) { return (flags.*each.flag).has_value(); });
}

// What the scheme itself says: its first row of the section, or its first row.
KeysystemsFlags of_scheme(const YearFolder& folder, const QString& scheme, int section) {
    // A scheme without the section's row, or no scheme at all, gives four switches that are off.
    const Table rows = read_if_present(folder, scheme);
    const std::optional<ConstRow> first = section == 0 || !rows.has(col::rasdel)
                                              ? (rows.empty() ? std::nullopt : std::optional(rows.front()))
                                              : rows.find(equals(col::rasdel, section));
    return first ? flags_of(*first, true) : KeysystemsFlags{false, false, false, false};
}

// The number that the export's list gives a ticked form: an account stands for its form.
QString number_of(const OfferedForm& offered) {
    if (offered.form.ei_alias.trimmed().endsWith(u"25")) return slice(offered.form_name, 3, 7).trimmed();
    return offered.form_kod.trimmed();
}

}  // namespace

std::vector<FormSwitches> keysystems_switches(const Context& context, const std::vector<OfferedForm>& ticked) {
    const YearFolder& folder = context.folder();
    if (!folder.has(u"klassot")) return {};
    QStringList numbers;
    for (const OfferedForm& offered : ticked) {
        // Both numbers are collected, since `klassot` may match either one.
        if (offered.exp_inc) numbers << number_of(offered) << offered.form.form_num.trimmed();
    }
    std::vector<FormSwitches> accounts, forms;
    for (ConstRow row : folder.read(u"klassot")) {
        const QString number = row[form_num].trimmed();
        const KeysystemsFlags exported = flags_of(row, false);
        if (!sets_any(exported) || !numbers.contains(number)) continue;
        const int section = row.has(col::rasdel) ? row.get(col::rasdel).value_or(0) : 0;
        for (const FormRow& form : context.forms().rows()) {
            const bool own = form.form_num.trimmed() == number;
            const bool account = form.parent_n.trimmed() == number && form.is_account();
            if ((!own && !account) || is_blank(form.sxema)) continue;
            std::vector<FormSwitches>& kind = account ? accounts : forms;
            // One account stands for all accounts of its number: with five of them in the tree,
            // the first that has a scheme is listed.
            if (account && std::ranges::count(accounts, number, &FormSwitches::form_num)) continue;
            kind.push_back({number, of_scheme(folder, form.sxema, section), exported, section, form.sxema});
        }
    }
    accounts.insert(accounts.end(), forms.begin(), forms.end());
    return accounts;
}

// An account matches through its parent's number, under which the list holds it. The first match
// wins; without one the caller gets nothing, which differs from switches that are null.
std::optional<KeysystemsFlags> exported_switches(const std::vector<FormSwitches>& switches, const FormRow& form) {
    for (const FormSwitches& each : switches) {
        if (each.form_num == form.form_num.trimmed() || each.form_num == form.parent_n.trimmed()) return each.exported;
    }
    return std::nullopt;
}

}  // namespace zelmina
