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
    for (const QString& section : QString::fromUtf8(file.readAll()).split("\n# ").sliced(1)) {
        const QString heading = section.section(u'\n', 0, 0);
        pages[heading.section(" > ", 0, 0)] = {section.section(u'\n', 1).trimmed(), heading.section(" > ", 1)};
    }
    return pages;
}

}  // namespace

void add_delivered_help(Table& forminfo) {
    std::map<QString, Page> pages = written_pages();
    const Page of_reports = pages.extract("*REPORT").mapped(), of_editors = pages.extract("*EDITOR").mapped();
    for (const FormRow& form : catalogue::rows({})) {
        if (!form.is_report() && form.class_name != NodeClass::f_voc) continue;
        const Page& pattern = form.is_report() ? of_reports : of_editors;
        const QString name = form.form_name.isEmpty() ? form.parent_n : form.form_name.trimmed();
        pages.insert({form.param_str.toUpper(), {pattern.text.arg(name), pattern.buttons}});
    }
    for (const auto& [key, page] : pages) {
        forminfo.append(
            {{ColumnName(u"link"), key}, {ColumnName(u"info"), page.text}, {ColumnName(u"header"), page.buttons}});
    }
}

}  // namespace zelmina
