/*
 * Parses a description file from the outside in: the root, then each page, then each field, in
 * file order. An error gains context on its way out: a field's failure names the attribute and
 * node, the page adds the field's index and the page number, and read_description() adds the path.
 * A Description is returned only once everything has been read.
 */
#include "exchange/xml/description.h"

#include "base/error.h"
#include "platform/xml.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Begins with a space because it is appended directly to the messages.
const QString tail = u" в xml-файле описания структуры отчета"_s;

// Only absence throws; an attribute that is present but empty is returned as an empty text.
QString required(const XmlNode& node, const QString& name, Qt::CaseSensitivity sensitivity) {
    if (const auto value = node.find_attribute(name, sensitivity)) return *value;
    throw Error(QString("No attribute %1 in node %2").arg(name, node.name()));
}

// Braced initialisers run in order, so when several attributes are missing the error names the
// first one listed here. The column is trimmed because it is compared with "0" and looked up by
// name: " 0 " still means no column.
DescribedField field_of(const XmlNode& node) {
    try {
        return {.num = required(node, "num", Qt::CaseInsensitive),
                .name = required(node, "fieldname", Qt::CaseInsensitive),
                .type = required(node, "type", Qt::CaseInsensitive),
                .column = required(node, "tablefieldname", Qt::CaseInsensitive).trimmed(),
                .show_empty = node.find_attribute("showempty", Qt::CaseInsensitive).has_value()};
    } catch (const Error& missing) {
        throw Error("Отсутствует узел " + missing.message() + tail);
    }
}

DescribedPage page_of(const XmlNode& node, DescriptionFormat format) {
    DescribedPage page;
    if (format == DescriptionFormat::bars) {
        // For the other format the identifier is not looked for and stays empty.
        const auto id = node.find_attribute("ID");
        if (!id) throw Error("Отсутствует атрибут ID у страницы" + tail);
        page.id = *id;
    }
    const XmlNode table = node.child("table");
    if (!table.exists()) throw Error("Отсутствует узел table" + tail);
    page.table = required(table, "tablename", Qt::CaseSensitive).trimmed();
    // The name is later resolved against the data folder, so one that is not a bare file name is
    // refused here, before any table is opened.
    if (!is_bare_file_name(page.table)) {
        throw Error(QString("Имя таблицы «%1» в описании — не имя файла в папке данных").arg(page.table));
    }
    const XmlNode fields = node.child("fields");
    if (!fields.exists()) throw Error("Отсутствует узел fields" + tail);
    const std::vector<XmlNode> elements = fields.children();
    // Every child of `fields` is taken as a field, whatever its element name. The index k is also
    // what the error reports, so a broken third field is given as 2, not as its `num`.
    for (std::size_t k = 0; k < elements.size(); ++k) {
        try {
            page.fields.push_back(field_of(elements[k]));
        } catch (const Error& broken) {
            // The page's `number` is needed only to word this error; a page without it reads
            // normally while its fields are sound.
            const auto number = node.find_attribute("number", Qt::CaseInsensitive);
            if (!number) throw Error(QString("No attribute number in node %1").arg(node.name()));
            throw Error(QString("%1; номер поля - %2; Page - %3").arg(broken.message()).arg(k).arg(*number));
        }
    }
    return page;
}

}  // namespace

Description read_description(const QString& path, DescriptionFormat format, const QString& budget_code) {
    // Stands outside the try so that absence is told in its own words, without the wrapping added
    // to errors in the content.
    if (!file_exists(path)) throw Error(QString("Отсутствует xml-файл описания структуры отчета (%1)").arg(path));
    try {
        const XmlDocument document = XmlDocument::load(path);
        const XmlNode root = document.root();
        Description read{.path = path, .budget_code = budget_code};
        // With the `bars` format the code, name and real code stay empty, and the budget code
        // remains as the caller gave it.
        if (format == DescriptionFormat::krista) {
            read.code = required(root, "code", Qt::CaseInsensitive);
            read.name = required(root, "name", Qt::CaseInsensitive);
            // A blank budget code is none: the description's stands.
            if (read.budget_code.trimmed().isEmpty())
                read.budget_code = required(root, "budgetcode", Qt::CaseInsensitive);
            // When absent it becomes empty, and report_code() then falls back to `code`.
            read.real_code = root.find_attribute("real_code").value_or(QString());
        }
        // Only the exact text "1" turns this on; "true" does not, and a missing attribute compares
        // unequal and gives false.
        read.with_no_data = root.find_attribute("xml_with_no_data", Qt::CaseInsensitive) == u"1";
        const XmlNode pages = root.child("pages");
        if (!pages.exists()) throw Error("Отсутствует узел pages" + tail);
        for (const XmlNode& page : pages.children()) read.pages.push_back(page_of(page, format));
        return read;
    } catch (const Error& broken) {
        throw Error(QString("Описание отчета %1 не прочитано: %2.").arg(path, broken.message()));
    }
}

}  // namespace zelmina
