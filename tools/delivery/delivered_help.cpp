/*
 * Fills the help table from two sources: pages written out in the help.md resource, and pages made
 * from its two patterns for the tables of catalogue forms. The written pages are loaded first, so
 * a generated page only fills a key they leave free.
 */
#include "delivery/delivered_help.h"

#include <QFile>

#include "app/catalogue/catalogue.h"
#include "app/settings.h"
#include "base/error.h"

namespace zelmina {
namespace {

struct Page {
    QString text;
    QString buttons;
};

std::map<QString, Page> written_pages() {
    QFile file(":/help.md");
    if (!file.open(QIODevice::ReadOnly)) throw Error("Нет текстов справки.");
    std::map<QString, Page> pages;
    // Whatever precedes the first newline followed by "# " ends up in the first piece, which
    // sliced(1) drops.
    for (const QString& section : QString::fromUtf8(file.readAll()).split("\n# ").sliced(1)) {
        const QString heading = section.section(u'\n', 0, 0);
        // A heading "A > B > C" gives the key "A" and the buttons "B > C".
        pages[heading.section(" > ", 0, 0)] = {section.section(u'\n', 1).trimmed(), heading.section(" > ", 1)};
    }
    return pages;
}

}  // namespace

void add_delivered_help(Table& forminfo) {
    std::map<QString, Page> pages = written_pages();
    // Taken out of the map so that the patterns don't become pages themselves. The file must hold
    // both, since mapped() needs a node that was found.
    const Page of_reports = pages.extract("*REPORT").mapped(), of_editors = pages.extract("*EDITOR").mapped();
    // A page is keyed by its table, which several forms may share, as the debtors and the creditors of one form do:
    // it is headed by the names of them all.
    std::map<QString, std::pair<const Page*, QStringList>> shared;
    for (const FormRow& form : catalogue::rows({})) {
        if (!form.is_report() && form.class_name != NodeClass::f_voc) continue;
        auto& [pattern, names] = shared[form.param_str.toUpper()];
        if (!pattern) pattern = form.is_report() ? &of_reports : &of_editors;
        const QString name = form.form_name.isEmpty() ? form.parent_n : form.form_name.trimmed();
        if (!names.contains(name)) names << name;
    }
    for (const auto& [key, page] : shared) {
        const auto& [pattern, names] = page;
        // insert() leaves an existing key alone, so a written page wins if its heading is in
        // capitals, as these keys are.
        pages.insert({key, {pattern->text.arg(names.join("; ")), pattern->buttons}});
    }
    for (const auto& [key, page] : pages) {
        forminfo.append(
            {{ColumnName(u"link"), key}, {ColumnName(u"info"), page.text}, {ColumnName(u"header"), page.buttons}});
    }
}

}  // namespace zelmina
