/*
 * Keeps the form list of an import as a table: the constructor gives each importable form a row in
 * `unmarked_`, and every reading marks a fresh copy of it in `rows_`. Rows stand in the order of
 * `forms_`, so a form's index there is also its row's index. Summary lines come after them, told
 * apart by an empty `form_kod`. Since mark() begins with clear(), set_summary() has to follow it,
 * or its lines are lost.
 */
#include "exchange/import/import_list.h"

#include "app/context.h"
#include "app/lookups.h"
#include "exchange/import/destinations.h"

namespace zelmina {
namespace {

using namespace import_col;

constexpr FlagColumn always_shown{u"shown"};
constexpr auto error_mark = "Ошибка! ";

// The digits of the kinds of support that the organisation's INN has in the directory.
QStringList kinds_of(const Context& context, const Organisation& organisation) {
    // One INN may stand in several directory rows, each with its own kind, so the list may hold
    // several digits and repeats.
    const SupportKinds kinds(context.folder());
    QStringList digits;
    for (const Organisation& row : Organisations(context.folder()).with_inn(organisation.inn)) {
        const QString digit = kinds.vbd(row.plat_mark).trimmed();
        if (!digit.isEmpty()) digits << digit;
    }
    return digits;
}

// A form that names its kinds of support is made only by an organisation with one of them: an institution's
// subsidies make no report on the execution of the budget.
bool is_made_under(const FormRow& form, const QStringList& kinds) {
    // A form that names no kinds passes, and so does any form when no kind is known for the
    // organisation. With `inoe` "1,3" an organisation of kind 2 fails, and one of kinds 2 and 3
    // passes.
    const QStringList own = form.inoe.split(u',', Qt::SkipEmptyParts);
    return own.isEmpty() || kinds.isEmpty() ||
           std::ranges::any_of(kinds, [&](const QString& kind) { return own.contains(kind); });
}

// An account is listed as the settlements' form that it belongs to.
QString listed_name(const FormRow& form) {
    return form.is_account() ? "ф." + form.kodform + "(Справка по консолидированным расчетам)"
                             : form.form_name.trimmed();
}

}  // namespace

ImportList::ImportList(const Context& context, const ImportTarget& target)
    : context_(context), forms_(importable_forms(context)), unmarked_{text_field(form_kod, 20),
                                                                      memo_field(form_name),
                                                                      logical_field(inc_ot),
                                                                      logical_field(form_inc),
                                                                      logical_field(exp_inc),
                                                                      logical_field(always_shown)} {
    // Forms with the same `param_str` share one table, so it is read once for this organisation
    // and month, and each form's selector looks for its own rows in it.
    std::map<QString, Table> saved;
    const auto is_saved = [&](const FormRow& form) {
        const auto [table, is_new] = saved.try_emplace(form.param_str);
        const Selection own{.organisations = {{target.organisation.id}}, .month = target.month};
        if (is_new) table->second = read_if_present(context.folder(), form.param_str, own);
        return table->second.any([&](ConstRow row) { return form.selector.matches(row); });
    };
    const QStringList kinds = kinds_of(context, target.organisation);
    for (const FormRow& form : forms_) {
        // The number stands in for a missing code, because set_summary() erases the rows whose
        // code is empty.
        unmarked_.append({{form_kod, form.form_kod.isEmpty() ? form.form_num : form.form_kod},
                          {form_name, listed_name(form)},
                          {inc_ot, !target.open_report && is_saved(form)},
                          {always_shown, !form.is_account() && is_made_under(form, kinds)}});
    }
    clear();
}

bool ImportList::is_shown(ConstRow row) {
    return row[always_shown] || row[form_inc] || row[inc_ot];
}

bool ImportList::is_in_error(ConstRow row) {
    return row[form_name].startsWith(error_mark);
}

void ImportList::clear() {
    rows_ = unmarked_;
}

void ImportList::mark(const std::vector<PreviewPage>& pages, bool into_open_report) {
    clear();
    // From here on a row is shown only if it is marked below or its report is saved already.
    rows_.fill(always_shown, false);
    for (const PreviewPage& page : pages) {
        for (const FormRow& part : page.parts) {
            const auto index = row_of(part);
            const bool received = page.rows.any(rows_of_part(context_.forms(), part));
            // A form outside the list is passed over. So is a listed one without rows, except when
            // reading into the open report, where its absence is shown as an error.
            if (!index || (!received && !into_open_report)) continue;

            const Row row = rows_[*index];
            const bool is_faulty = page.has_errors || page.faulty_accounts.contains(part.form_num);
            // Both marks begin with `error_mark`, which is what is_in_error() looks for. clear()
            // has restored the plain names, so the marks of successive readings do not pile up.
            const QString mark = !received ? "Ошибка! Нет отчета! " : is_faulty ? error_mark : "";
            row[form_name] = mark + QString(row[form_name]);
            for (const FlagColumn& flag : {form_inc, exp_inc}) row[flag] = received;
            row[always_shown] = true;
        }
    }
}

void ImportList::set_summary(const QStringList& lines) {
    rows_.erase_if(equals(form_kod, ""));
    for (const QString& line : lines) {
        rows_.append({{form_name, line}, {inc_ot, {}}, {form_inc, {}}, {exp_inc, {}}, {always_shown, true}});
    }
}

bool ImportList::is_to_be_saved(const FormRow& form) const {
    const auto index = row_of(form);
    return index && rows_[*index][exp_inc];
}

std::optional<std::size_t> ImportList::row_of(const FormRow& form) const {
    const auto found = std::ranges::find_if(
        forms_, [&](const FormRow& one) { return one.form_num == form.form_num && one.parent_n == form.parent_n; });
    return found == forms_.end() ? std::nullopt : std::optional<std::size_t>(found - forms_.begin());
}

}  // namespace zelmina
