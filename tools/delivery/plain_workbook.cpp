/*
 * Builds the five parts of a minimal .xlsx package as XML strings and puts them into a zip: the
 * content types, the package relationships, the workbook, its relationships and one sheet. The
 * parts find each other by fixed paths and by the id rId1, so a path or an id changed in one of
 * them has to be changed in the others too. The rows pass through cell() into sheet_xml(), and no
 * style part is written.
 */
#include "delivery/plain_workbook.h"

#include "base/text.h"
#include "platform/cell_names.h"
#include "platform/zip.h"

namespace zelmina {
namespace {

constexpr auto declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr auto main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr auto relationships_namespace = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr auto relationship_types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The result goes into element text and also into an attribute in double quotes, so quotes have to
// be escaped as well as angle brackets and ampersands.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Rows and columns count from 1 here. Text is written inline, so no shared strings part is needed,
// and xml:space keeps its leading and trailing spaces. Both strings go into one arg() call, so a
// %1 inside the text is not taken for a placeholder.
QString cell(int row, int column, const Value& value) {
    const QString reference = cell_name(row, column);
    if (const Decimal* number = value.get_if<Decimal>()) {
        return u"<c r=\"%1\"><v>%2</v></c>"_s.arg(reference, number->to_string());
    }
    return u"<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>"_s.arg(
        reference, escaped(value.to_string()));
}

QByteArray sheet_xml(const PlainRows& rows, const std::vector<double>& widths) {
    QString xml = QString::fromLatin1(declaration) + u"<worksheet xmlns=\"%1\">"_s.arg(main_namespace);
    // The cols element has to stand before sheetData, and is left out when there are no widths
    // because the schema wants at least one col in it.
    if (!widths.empty()) {
        xml += u"<cols>"_s;
        for (std::size_t at = 0; at < widths.size(); ++at) {
            xml += u"<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>"_s.arg(at + 1).arg(widths[at]);
        }
        xml += u"</cols>"_s;
    }
    xml += u"<sheetData>"_s;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const int row = int(at) + 1;
        xml += u"<row r=\"%1\">"_s.arg(row);
        for (std::size_t column = 0; column < rows[at].size(); ++column) {
            if (!rows[at][column].is_null()) xml += cell(row, int(column) + 1, rows[at][column]);
        }
        xml += u"</row>"_s;
    }
    return (xml + u"</sheetData></worksheet>"_s).toUtf8();
}

QByteArray workbook_xml(const QString& sheet_name) {
    return (QString::fromLatin1(declaration) +
            u"<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets><sheet name=\"%3\" sheetId=\"1\" r:id=\"rId1\"/>"
            u"</sheets></workbook>"_s.arg(main_namespace, relationship_types, escaped(sheet_name)))
        .toUtf8();
}

// Serves both relationship parts; rId1 may repeat because ids are local to a part. A target is
// relative to the folder of the part that owns it: worksheets/sheet1.xml, given for the workbook,
// means xl/worksheets/sheet1.xml.
QByteArray relationship(const char* type, const char* target) {
    return (QString::fromLatin1(declaration) +
            u"<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/%3\" Target=\"%4\"/></Relationships>"_s
                .arg(relationships_namespace, relationship_types, type, target))
        .toUtf8();
}

QByteArray content_types() {
    return (QString::fromLatin1(declaration) +
            u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            u"<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            u"<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            u"<Override PartName=\"/xl/workbook.xml\" "
            u"ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            u"<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            u"ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            u"</Types>"_s)
        .toUtf8();
}

}  // namespace

void write_plain_workbook(const QString& path, const QString& sheet_name, const PlainRows& rows,
                          const std::vector<double>& widths) {
    ziparc book(path, ziparc::replace);
    book.add({u"[Content_Types].xml"_s}, content_types());
    book.add({u"_rels/.rels"_s}, relationship("officeDocument", "xl/workbook.xml"));
    book.add({u"xl/workbook.xml"_s}, workbook_xml(sheet_name));
    book.add({u"xl/_rels/workbook.xml.rels"_s}, relationship("worksheet", "worksheets/sheet1.xml"));
    book.add({u"xl/worksheets/sheet1.xml"_s}, sheet_xml(rows, widths));
    book.zipclose();
}

}  // namespace zelmina
