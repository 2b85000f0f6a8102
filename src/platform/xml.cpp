#include "platform/xml.h"

#include <pugixml.hpp>

#include "base/code_page.h"
#include "base/error.h"
#include "storage/paths.h"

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

QString XmlNode::name() const {
    return QString::fromUtf8(pugi::xml_node(node_).name());
}

QString XmlNode::attribute(const QString& name) const {
    return QString::fromUtf8(pugi::xml_node(node_).attribute(name.toUtf8().constData()).value());
}

QString XmlNode::text() const {
    return QString::fromUtf8(pugi::xml_node(node_).text().get());
}

void XmlNode::set_text(const QString& text) const {
    pugi::xml_node(node_).text().set(text.toUtf8().constData());
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> found;
    for (const pugi::xml_node& child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element) found.push_back({document_, child.internal_object()});
    }
    return found;
}

XmlNode XmlNode::child(const QString& name) const {
    return {document_, pugi::xml_node(node_).child(name.toUtf8().constData()).internal_object()};
}

XmlNode XmlNode::append_child(const QString& name) const {
    return {document_, pugi::xml_node(node_).append_child(name.toUtf8().constData()).internal_object()};
}

void XmlNode::set_attribute(const QString& name, const QString& value) const {
    pugi::xml_node node(node_);
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute) attribute = node.append_attribute(key.constData());
    attribute.set_value(value.toUtf8().constData());
}

XmlDocument XmlDocument::create(const QString& root) {
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_node declaration = document->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    document->append_child(root.toUtf8().constData());
    return XmlDocument(std::move(document));
}

XmlNode XmlDocument::root() const {
    return {document_, document_->document_element().internal_object()};
}

XmlDocument XmlDocument::load(const QString& path) {
    const QByteArray bytes = read_file(path);
    auto document = std::make_shared<pugi::xml_document>();
    const auto options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_ws_pcdata;
    if (const auto result = document->load_buffer(bytes.constData(), bytes.size(), options); !result) {
        throw Error(QString("Файл %1 не является документом XML: %2.").arg(path, result.description()));
    }
    if (!document->document_element()) throw Error(QString("В файле %1 нет корневого элемента XML.").arg(path));
    return XmlDocument(std::move(document));
}

std::vector<XmlNode> XmlDocument::elements(const QString& path) const {
    std::vector<XmlNode> level;
    const pugi::xml_node root = document_->document_element();
    if (QString::fromUtf8(root.name()) != path.section(u'/', 0, 0)) return {};
    level.push_back({document_, root.internal_object()});
    for (const QString& name : path.split(u'/').mid(1)) {
        std::vector<XmlNode> next;
        for (const XmlNode& node : level) {
            for (const XmlNode& child : node.children()) {
                if (child.name() == name) next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return level;
}

void XmlDocument::save(const QString& path) const {
    struct Collected : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* data, std::size_t size) override {
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } out;
    // Within the root the blanks are nodes of their own and go out as they came in; around it a line each.
    for (const pugi::xml_node& node : document_->children()) {
        node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        out.bytes.append('\n');
    }
    write_file(path, out.bytes);
}

}  // namespace zelmina
