/*
 * Makes the print templates as workbooks, drawing each through form_template() or note_template().
 * For the full set, a starter year is written into a temporary folder, the reports of its form
 * list are made and loaded there, and their print descriptions are merged by template name. Each
 * workbook is then saved in that folder and read back, so that only its bytes outlive it. For one
 * report that is already loaded, the templates go straight into its template folder.
 */
#include "templates/print_templates.h"

#include <QTemporaryDir>

#include "app/organisations.h"
#include "delivery/unattended.h"
#include "delivery/working_folder.h"
#include "output/requisites.h"
#include "reports/engine/print.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "templates/template_design.h"

namespace zelmina {
namespace {

// The forms of a scheme's accounts are listed only where somebody makes them: an organisation of each kind of support
// makes the form list whole.
void add_an_organisation_of_each_kind(YearFolder& year) {
    // Ids follow the number of rows already in the table: from an empty one, the first
    // organisation gets 1, the second 2.
    Table directory = year.structure(u"org");
    for (const SupportKind& kind : SupportKinds(year).all()) {
        directory.append(
            {{col::id, int(directory.size()) + 1}, {col::inn, u"0000000000"_s}, {col::plat_mark, kind.plat_mark}});
    }
    year.transact([&](Transaction& change) { change.append(u"org", directory); });
}

std::vector<PrintTemplate> starter_templates(const QString& working_folder) {
    write_data(working_folder, Edition::starter);
    const auto year =
        std::make_shared<YearFolder>(year_folder_in(working_folder), YearFolder::Options{.durable = false});
    // Must come before the form list is read, or forms that depend on a kind of support would be
    // missing from it.
    add_an_organisation_of_each_kind(*year);
    // The context keeps pointers to the dialogs and the clock, so both are declared before it and
    // destroyed after it.
    Unattended dialogs(Answer::no);
    const SystemClock clock;
    Context context(year, load_settings(*year), {.dialogs = &dialogs, .clock = &clock, .WorkDir = working_folder});
    return described_templates(context);
}

// Both arguments must be in the genitive, since they end the headings: "бюджета" gives "Анализ
// отчета об исполнении бюджета".
QStringList note_sections(const QString& whose, const QString& execution) {
    return {"Организационная структура " + whose, "Результаты деятельности " + whose,
            "Анализ отчета об исполнении " + execution, "Анализ показателей бухгалтерской отчетности " + whose,
            "Прочие вопросы деятельности " + whose};
}

}  // namespace

std::vector<PrintTemplate> described_templates(Context& context) {
    std::map<QString, PrintTemplate> by_name;
    QSet<QString> titled;
    // Walks a copy of the rows, so that making and loading reports cannot disturb the loop.
    for (const FormRow& form : std::vector(context.forms().rows())) {
        if (!form.is_report() || !has_report_class(form)) continue;
        const auto report = make_report(context, form, {.month = context.ReportMonth(), .caller = Caller::batch});
        report->load();
        for (std::size_t index = 0; const PrintTemplate& print : print_templates_of(*report)) {
            // Descriptions are matched to resolved prints by position. The index moves on before
            // the skip below, or later prints would be paired with the wrong description.
            const bool has_title = !report->description().prints[index++].title.isEmpty();
            if (titled.contains(print.templ_name)) continue;
            if (has_title) titled << print.templ_name;
            // The first titled description of a name wins; failing that, the first untitled one.
            // Met as untitled, titled, untitled, the second replaces the first and the third is
            // skipped.
            if (has_title || !by_name.contains(print.templ_name)) by_name[print.templ_name] = print;
        }
    }
    std::vector<PrintTemplate> templates;
    for (const auto& [name, print] : by_name) templates.push_back(print);
    return templates;
}

ArchiveFiles print_templates() {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) throw Error("Не удалось создать временную папку: " + scratch.errorString());
    ArchiveFiles files;
    const auto add = [&](const QString& stem, const Workbook& book) {
        const QString name = stem + ".xlt";
        book.save(scratch.filePath(name));
        files[name] = read_file(scratch.filePath(name));
    };

    const QStringList budget_sections = note_sections("субъекта бюджетной отчетности", "бюджета");
    add("f_160", note_template("0503160", "ПОЯСНИТЕЛЬНАЯ ЗАПИСКА", budget_sections));
    add("f_360", note_template("0503360", "ПОЯСНИТЕЛЬНАЯ ЗАПИСКА к отчету об исполнении консолидированного бюджета",
                               budget_sections));
    add("f_760", note_template("0503760", "ПОЯСНИТЕЛЬНАЯ ЗАПИСКА к Балансу учреждения",
                               note_sections("учреждения", "плана его деятельности")));
    // The starter year shares the scratch folder with the saved workbooks; the folder is removed
    // when this function returns.
    for (const PrintTemplate& form : starter_templates(scratch.path())) add(form.templ_name, form_template(form));
    return files;
}

void install_templates_of(const creport& report) {
    const QString folder = make_folder(template_folder(report.context()));
    // Nothing is merged by name here: two prints with the same name are saved to the same path,
    // one after the other.
    for (const PrintTemplate& form : print_templates_of(report)) {
        form_template(form).save(resolve_path(folder, form.templ_name + ".xlt"));
    }
}

}  // namespace zelmina
