#include <QHash>
#include <map>
#include <set>

#include "app/catalogue/catalogue.h"
#include "app/composition.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/settings.h"
#include "base/error.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using Forms = std::vector<FormRow>;

constexpr TextColumn f_chet{u"f_chet"};

bool somebody_makes(const FormRow& pattern, const Organisations& organisations, const SupportKinds& kinds) {
    return std::ranges::any_of(organisations.all(), [&](const Organisation& organisation) {
        const SupportKind* kind = kinds.find(organisation.plat_mark);
        return kind && kind->makes(pattern.parent_n);
    });
}

// A damaged base table must not keep the program from starting; it is reported when the form is opened.
QSet<QString> accounts_with_data(const YearFolder& folder, const QString& base_table) try {
    QSet<QString> accounts;
    for (ConstRow row : folder.read(base_table, {.columns = {f_chet}})) accounts.insert(row[f_chet].trimmed());
    return accounts;
} catch (const Error&) {
    return {};
}

void show_accounts_with_data(YearFolder& folder, const FormRow& pattern) {
    const QSet<QString> accounts = accounts_with_data(folder, pattern.param_str);
    const Selection hidden{.where = [&](ConstRow line) {
        return line.get(col::show_flag) != true && accounts.contains(line[col::chet].trimmed());
    }};
    const Table lines = folder.read(pattern.sxema, hidden);
    if (lines.empty() || !lines.has(col::show_flag)) return;
    folder.transact([&](Transaction& change) {
        change.update(pattern.sxema, hidden, [](Row line) { line[col::show_flag] = true; });
    });
}

// A row for each account of the pattern's scheme.
Forms account_rows(YearFolder& folder, const FormRow& pattern, const SupportKinds& kinds) {
    if (!folder.has(pattern.sxema) || !folder.has(pattern.param_str)) return {};
    if (!somebody_makes(pattern, Organisations(folder), kinds)) return {};
    show_accounts_with_data(folder, pattern);

    Forms rows;
    const Table scheme = folder.read(pattern.sxema, {.columns = {col::chet, col::calc_mark}});
    for (ConstRow line : scheme) {
        if (line[col::calc_mark] || is_blank(line[col::chet])) continue;
        FormRow& row = rows.emplace_back(pattern);
        row.form_num = row.form_name = row.selector.f_chet = line[col::chet].trimmed();
    }
    return rows;
}

Forms with_accounts(const Forms& catalogue, YearFolder& folder, const SupportKinds& kinds) {
    Forms forms;
    for (const FormRow& form : catalogue) {
        if (form.is_account()) {
            std::ranges::move(account_rows(folder, form, kinds), std::back_inserter(forms));
        } else {
            forms.push_back(form);
        }
    }
    return forms;
}

// A scheme applies to the kinds of a report that uses it.
void pass_kinds_to_schemes(Forms& forms) {
    std::map<QString, std::set<QString>> lists;
    for (const FormRow& form : forms) {
        if (!form.sxema.isEmpty() && !form.inoe.isEmpty()) lists[form.sxema].insert(form.inoe);
    }
    for (FormRow& form : forms) {
        const auto found = lists.find(form.param_str);
        if (form.class_name == NodeClass::f_voc && found != lists.end()) form.inoe += *found->second.begin();
    }
}

// A group applies to the kinds of its own children, not of theirs.
void pass_kinds_to_parents(Forms& forms) {
    std::map<QString, std::set<QString>> lists;
    for (const FormRow& form : forms) {
        if (!form.inoe.isEmpty()) lists[form.parent_n].insert(form.inoe);
    }
    for (FormRow& form : forms) {
        QString gathered;
        for (const QString& list : lists[form.form_num]) {
            if (!gathered.contains(list)) gathered += list;
        }
        form.inoe += gathered;
    }
}

void assign_kinds(Forms& forms, const SupportKinds& kinds) {
    for (const SupportKind& kind : kinds.all()) {
        // The rows of a scheme's accounts share their codes, and a kind's list of forms is long.
        QHash<QString, bool> made;
        const auto makes = [&](const QString& code) {
            const auto known = made.constFind(code);
            return known != made.cend() ? *known : made[code] = kind.makes(code);
        };
        for (FormRow& form : forms) {
            if (makes(form.form_num) || makes(form.form_kod) || makes(form.parent_n)) form.inoe += u',' + kind.vbd;
        }
    }
    pass_kinds_to_schemes(forms);
    pass_kinds_to_parents(forms);
    // Funds in temporary disposal (3) are reported on the forms of own income (2) and of the state task (4).
    for (FormRow& form : forms) form.inoe.replace("2,4", "2,3,4");
}

void number_rows(Forms& forms) {
    std::map<int, int> counts;
    for (FormRow& form : forms) {
        form.ord = form.form_type * 100 + ++counts[form.form_type];
        if (form.class_name == NodeClass::CreateExcel) form.form_type = 7;
    }
}

}  // namespace

FormList formlist12(YearFolder& folder, const Membase& settings) {
    const SupportKinds kinds(folder);
    Forms forms = with_accounts(catalogue::rows(settings), folder, kinds);
    assign_kinds(forms, kinds);
    number_rows(forms);

    // The flags follow the catalogue's statuses; those of the composition table count from the next update.
    FormList included(std::move(forms));
    included.apply_statuses(settings.orgtyp_bas, settings.vidbud_bas);
    return FormList(with_composition(included.rows(), folder));
}

}  // namespace zelmina
