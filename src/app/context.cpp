/*
 * Answers what routines ask about the open year folder: whose reports it consolidates, where its
 * files go, which forms it has and whether a client may calculate. Questions of identity are
 * worked out from the settings at each call, while the form list is built by the constructor and
 * changes through `rebuild_forms` or `update_formlist`. Copies of a context share the folder, the
 * claims and the list, until one of them replaces its own list.
 */
#include "app/context.h"

#include "app/folder_paths.h"
#include "app/form_list.h"
#include "app/session.h"
#include "expr/expression.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {

// The list names whole INNs, however they are separated: one of twelve digits does not admit the ten at its start.
bool Rights::may_calculate(QStringView inn) const {
    if (!vkl_ras || vkl_read) return false;
    if (is_blank(smeta_inn)) return true;
    const QStringView wanted = inn.trimmed();
    const QStringView list = smeta_inn;
    for (qsizetype at = 0; at < list.size();) {
        while (at < list.size() && !list[at].isLetterOrNumber()) ++at;
        const qsizetype begin = at;
        while (at < list.size() && list[at].isLetterOrNumber()) ++at;
        // After a closing separator the piece is empty; without `at > begin` it would match a
        // blank `inn`.
        if (at > begin && list.sliced(begin, at - begin) == wanted) return true;
    }
    return false;
}

Context::Context(std::shared_ptr<YearFolder> folder, Settings loaded, Workplace place)
    : settings(std::move(loaded)),
      workplace(std::move(place)),
      folder_(std::move(folder)),
      claims_(std::make_shared<StationClaims>()) {
    rebuild_forms();
}

const YearFolder* Context::last_year() const {
    const QString path = stored_folder(WorkDir(), settings.qmembase.puthpg_bas);
    if (path.isEmpty() || !folder_exists(path)) return nullptr;
    // The opened folder is kept until the stored path changes, and then a pointer handed out
    // earlier may no longer hold. The path is noted after the opening, so an opening that fails is
    // tried again at the next call.
    if (path != last_year_path_) {
        last_year_ = std::make_shared<YearFolder>(path, YearFolder::Options{.read_only = true});
        last_year_path_ = path;
    }
    return last_year_.get();
}

void Context::rebuild_forms() {
    forms_ = std::make_shared<FormList>(formlist12(*folder_, settings.qmembase));
}

void Context::update_formlist() {
    // The present list may be shared with copies of this context, so the statuses are applied to a
    // duplicate that then takes its place.
    auto forms = std::make_shared<FormList>(*forms_);
    forms->apply_statuses(settings.qmembase.orgtyp_bas, settings.qmembase.vidbud_bas);
    forms_ = std::move(forms);
}

const QString& Context::BasePath() const {
    return folder_->path();
}

QString Context::reports_folder() const {
    const QString reports = resolve_path(WorkDir(), "Reports");
    return workplace.zets == 0 ? reports : resolve_path(reports, workplace.own_folder);
}

QString Context::consolidating_inn() const {
    using enum OrganisationType;
    if (one_of(OrgType(), financial_body, budgets)) return KodB();
    if (one_of(OrgType(), administrator, chief_administrator)) return kppp();
    return {};
}

bool Context::is_consolidating(QStringView inn) const {
    // For a recipient `consolidating_inn` is empty, and a blank `inn` would equal it but for the
    // first test.
    return !is_blank(inn) && inn.trimmed() == consolidating_inn();
}

bool Context::is_another_budget(QStringView inn) const {
    const QString budget = KodB();
    const QStringView trimmed = inn.trimmed();
    return OrgType() == OrganisationType::financial_body && !budget.isEmpty() && !trimmed.isEmpty() &&
           trimmed != budget && trimmed.size() == budget.size();
}

Names Context::names() const {
    Names names{{"mainobject.BasePath", folder_text(BasePath())},
                {"mainobject.WorkDir", folder_text(WorkDir())},
                {"mainobject.TmpDir", folder_text(TmpDir())},
                {"mainobject.ReportMonth", ReportMonth()},
                {"mainobject.WorkRoutine", settings.qmembase.regim_bas},
                {"mainobject.inn", inn()},
                {"mainobject.KodB", KodB()},
                {"mainobject.lic_ch", lic_ch()},
                {"mainobject.okpo", okpo()},
                {"mainobject.okat", okat()},
                {"mainobject.kppp", kppp()},
                {"mainobject.OrgName", OrgName()},
                {"mainobject.OrgType", int(OrgType())},
                {"memgod", QString::number(year())}};
    add_names(names, settings);
    names.clock = workplace.clock;
    return names;
}

}  // namespace zelmina
