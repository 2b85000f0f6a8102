/*
 * Reads the XML description of a tax report into an FnsDescription: the report's tag and, for each
 * page, its table, its fields and the options of its rows. read_fns_description loads the file and
 * calls page_of for each child of "pages", and page_of calls field_of for each child of "fields".
 * Helpers split attributes into those that must be present and those with a fallback. One failure
 * anywhere ends the reading, and its message gains context on the way out.
 */
#include "exchange/xml/tax_description.h"

#include "base/error.h"
#include "exchange/xml/description.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// "a.b.dbf" with "7" is "a7.b7.dbf".
QString with_table_suffix(const QString& table, const QString& suffix) {
    // Every dot gets the suffix, and a name without a dot gets none.
    return QString(table).replace(u'.', suffix + u'.');
}

const QString tail = u" в xml-файле описания структуры отчета"_s;

Error no_attribute(const QString& name, const XmlNode& node) {
    return Error(QString("No attribute %1 in node %2").arg(name, node.name()));
}

// Presence is what counts: an attribute that is there but empty is returned as it is.
QString required(const XmlNode& node, const QString& name) {
    if (const auto value = node.find_attribute(name, Qt::CaseInsensitive)) return *value;
    throw no_attribute(name, node);
}

QString optional(const XmlNode& node, const QString& name, const QString& otherwise = {}) {
    return node.find_attribute(name, Qt::CaseInsensitive).value_or(otherwise);
}

// Anything except exactly "0" switches the option on, an empty value included; a missing attribute
// means off.
bool is_on(const XmlNode& node, const QString& name) {
    return optional(node, name, "0") != u"0";
}

// Members are initialized in the order written, so of several missing attributes the first one
// here is reported.
FnsField field_of(const XmlNode& node) {
    return {.num = required(node, "num"),
            .name = required(node, "fieldname"),
            .type = required(node, "type"),
            .column = required(node, "tablefieldname").trimmed(),
            .show_empty = is_on(node, "showempty"),
            .group_field = is_on(node, "grpfield")};
}

XmlNode child_of(const XmlNode& page, const QString& name) {
    const XmlNode child = page.child(name);
    if (!child.exists()) throw Error("Отсутствует узел " + name + tail);
    return child;
}

// In the order in which a failure is reported: the table, the page's tag, its fields, then the options of its rows.
FnsPage page_of(const XmlNode& node, const QString& suffix) {
    FnsPage page;
    const XmlNode table = child_of(node, "table");
    const auto name = table.find_attribute("tablename");
    if (!name) throw no_attribute("tablename", table);
    // Checked before the suffix goes in, on the trimmed name: a name with a folder in it is
    // refused.
    if (!is_bare_file_name(name->trimmed())) {
        throw Error(QString("Имя таблицы «%1» в описании — не имя файла в папке данных").arg(*name));
    }
    page.table = with_table_suffix(name->trimmed(), suffix);
    page.tag = required(node, "tagname");
    page.number = optional(node, "number");

    const XmlNode fields = child_of(node, "fields");
    const std::vector<XmlNode> elements = fields.children();
    for (std::size_t k = 0; k < elements.size(); ++k) {
        try {
            page.fields.push_back(field_of(elements[k]));
        } catch (const Error& broken) {
            const auto number = node.find_attribute("number", Qt::CaseInsensitive);
            if (!number) throw no_attribute("number", node);
            // k counts from 0, so the first field is reported as number 0. A page without a number
            // has already failed above with a message of its own, and the field's error is then
            // not shown.
            throw Error(QString("Отсутствует узел %1%2; номер поля - %3; Page - %4")
                            .arg(broken.message(), tail)
                            .arg(k)
                            .arg(*number));
        }
    }

    page.tag_field = required(fields, "tagnamefield").trimmed();
    // Three fixed places: a missing tag leaves its place empty and does not move the next one up.
    page.group_tags = {optional(fields, "tagnamegrpfield").trimmed(), optional(fields, "tag1namegrpfield").trimmed(),
                       optional(fields, "tag2namegrpfield").trimmed()};
    page.account_field = optional(fields, "attrnamegrpfield").trimmed();
    page.line_name_field = optional(fields, "attr1namegrpfield").trimmed();
    page.line_name_flag = optional(fields, "attr1nameflagfield").trimmed();
    page.flag_field = optional(fields, "flaggrpfieldname").trimmed();
    // Kept untrimmed, unlike the names around it, so spaces in the value count.
    page.flag_value = optional(fields, "flaggrpfieldval");
    page.nopage = optional(fields, "nopage", "0");
    page.field_list_field = optional(fields, "fieldlistfield").trimmed();
    return page;
}

}  // namespace

FnsDescription read_fns_description(const QString& path, const QString& suffix) {
    if (!file_exists(path)) throw Error(QString("Отсутствует xml-файл описания структуры отчета (%1)").arg(path));
    try {
        const XmlDocument document = XmlDocument::load(path);
        const XmlNode root = document.root();
        // Only exactly "1" switches this on, which is stricter than is_on.
        FnsDescription read{.path = path, .with_no_data = optional(root, "xml_with_no_data") == u"1"};
        const XmlNode pages = child_of(root, "pages");
        read.report_tag = required(pages, "tagname");
        for (const XmlNode& page : pages.children()) read.pages.push_back(page_of(page, suffix));
        return read;
    } catch (const Error& broken) {
        // Every Error from loading or parsing passes here and gains the path; the missing-file
        // message above is outside the try and already has it.
        throw Error(QString("Описание отчета %1 не прочитано: %2").arg(path, broken.message()));
    }
}

}  // namespace zelmina
