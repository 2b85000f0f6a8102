/*
 * Makes an organisation's explanatory note by filling numbered places of a template with texts
 * from the settings and the lookups. createexcel first works out the path, which decides whether
 * an existing workbook is handed back, and only then gathers the texts and exports. The same path
 * names the folder to be made, so the check on the INN comes before anything is written.
 */
#include "output/explanatory_note.h"

#include <QFileInfo>
#include "app/lookups.h"
#include "output/requisites.h"
#include "output/template_filler.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

QString budget_name(const Context& context, const Organisation& organisation, bool is_own) {
    // Under an OrgType of `budgets`, another organisation's budget is looked up in `org_sv` by its
    // sv_id; the name is empty when none is found.
    if (context.OrgType() == OrganisationType::budgets && !is_own) {
        return voc_temp(context.folder(), u"org_sv", TextColumn(u"org_name"), equals(col::id, organisation.sv_id))
            .value_or("");
    }
    switch (context.budget_level()) {
        case BudgetLevel::region: return "бюджет субъекта";
        case BudgetLevel::city_district: return "бюджет городского округа";
        case BudgetLevel::municipal_district: return "бюджет муниципального района";
        case BudgetLevel::rural_settlement:
        case BudgetLevel::urban_settlement: return "бюджет поселения";
        case BudgetLevel::federal: return "федеральный бюджет";
        case BudgetLevel::none: break;
    }
    return {};
}

std::map<int, QString> note_texts(const Context& context, const Organisation& organisation) {
    const Membud& own = context.settings.qmembud;
    // Decides the signers and places 10, 18 and 19: own data come from the settings and the
    // context, another organisation's from its record and a lookup by INN.
    const bool is_own = one_of(organisation.inn, context.inn(), context.KodB(), context.kppp());
    const Requisites signers =
        is_own ? Requisites{own.ruk_bud, own.buh_bud, own.fin_bud} : requisites_of(context.folder(), organisation.inn);

    std::map<int, QString> texts = founder_texts(context.settings.qmembux);
    // insert() skips numbers already in the map, so a text from founder_texts wins over one listed
    // here.
    texts.insert({
        {1, organisation.full_name},
        {3, signers.head},
        {4, signers.accountant},
        {5, finance_head_title(own)},
        {9, signers.finance_head},
        {10, budget_name(context, organisation, is_own)},
        {11, own.okpo_bud},
        // As the prints of the forms write it, which the note goes with.
        {12, context.clock().today().toString("dd.MM.yyyy")},
        {18, is_own ? context.kppp() : organisation.kod_ppp},
        {19, is_own ? context.okat() : organisation.okato},
        {39, own.ruk_title()},
        {40, own.buh_title()},
    });
    return texts;
}

}  // namespace

QString explanatory_note_path(const Context& context, const QString& templ_name, const QString& inn, int month) {
    QString folder = "360";
    if (!templ_name.contains(u"360")) {
        // The INN becomes a folder name here, so a value like ".." or "a/b", which would lead
        // elsewhere, is refused.
        if (inn.contains(u'/') || inn.contains(u'\\') || inn.startsWith(u'.')) {
            throw Error(u"ИНН «%1» не может быть именем папки."_s.arg(inn));
        }
        folder = (templ_name.contains(u"160") ? "160/" : "760/") + inn;
    }
    return resolve_path(context.BasePath(),
                        folder + u'/' + CExportTableToExcel::output_name(templ_name, context.report_date(month)));
}

std::optional<QString> createexcel(const Context& context, const QString& templ_name, const Organisation& organisation,
                                   int month, bool anew) {
    const QString path = explanatory_note_path(context, templ_name, organisation.inn, month);
    // Checked only when remaking; the caller then gets the path of the open workbook, left as it
    // was.
    if (anew && is_open_in_office(path)) {
        context.dialogs().inform({"Файл с пояснительной запиской открыт\nи не может быть удален", "Прерывание"});
        return path;
    }
    // Without `anew` an existing workbook is returned untouched, which keeps what the user has
    // added to it.
    if (!anew && file_exists(path)) return path;

    CExportTableToExcel filler(templ_name + ".xlt", context.report_date(month), context.clock().today());
    filler.SetPath(template_folder(context), make_folder(QFileInfo(path).path()));
    for (const auto& [number, text] : note_texts(context, organisation)) filler.SetText(number, text);
    return filler.ExportToExel(context.dialogs());
}

}  // namespace zelmina
