#include "platform/xml.h"

#include <pugixml.hpp>

#include "base/code_page.h"
#include "base/error.h"

namespace zelmina {
namespace {

constexpr int deepest = 200;

bool declares_windows_1251(const QByteArray& bytes) {
    return bytes.startsWith("<?xml") && bytes.left(bytes.indexOf("?>")).toLower().contains("windows-1251");
}

XmlElement element_of(const pugi::xml_node& node, const QString& file, int depth) {
    if (depth > deepest) throw Error(QString("Файл %1: слишком глубокая вложенность элементов.").arg(file));
    XmlElement element{.name = node.name(), .text = node.text().get()};
    for (const pugi::xml_attribute& attribute : node.attributes())
        element.attributes[attribute.name()] = attribute.value();
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) element.children.push_back(element_of(child, file, depth + 1));
    }
    return element;
}

}  // namespace

std::vector<const XmlElement*> XmlElement::all(const QString& path) const {
    if (path.isEmpty()) return {this};
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children) {
        if (child.name == path.section(u'/', 0, 0))
            std::ranges::copy(child.all(path.section(u'/', 1)), back_inserter(found));
    }
    return found;
}

QString XmlElement::text_of(const QString& path) const {
    const auto found = all(path);
    return found.empty() ? QString() : found.front()->text;
}

XmlElement parse_xml(const QByteArray& bytes, const QString& file) {
    const QByteArray text = declares_windows_1251(bytes) ? decode(bytes, CodePage::windows_1251).toUtf8() : bytes;
    pugi::xml_document document;
    if (const auto result = document.load_buffer(text.constData(), text.size()); !result) {
        throw Error(QString("Файл %1 не является документом XML: %2.").arg(file, result.description()));
    }
    return element_of(document.document_element(), file, 0);
}

}  // namespace zelmina
