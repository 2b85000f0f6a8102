#include "platform/xml.h"

#include <algorithm>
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

// The text in windows-1251, or the first character that it lacks.
QByteArray in_windows_1251(const QString& text, const QString& file) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto byte = to_byte(c, CodePage::windows_1251);
        if (!byte) {
            throw Error(QString("Знак «%1» (U+%2) нельзя записать в файл %3 в кодировке windows-1251.")
                            .arg(c)
                            .arg(c.unicode(), 4, 16, QChar(u'0'))
                            .arg(file));
        }
        bytes.append(char(*byte));
    }
    return bytes;
}

// Whether a name is one that XML can hold: a letter, "_" or ":" first, then also digits, "-", "." and the joining
// marks. The document itself would write any text as a name, and then no reader could parse the file.
bool is_xml_name(const QString& name) {
    const auto starts = [](char32_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
               (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
               (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
               (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
               (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
    };
    const auto continues = [&](char32_t c) {
        return starts(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 ||
               (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
    };
    const QList<uint> characters = name.toUcs4();
    return !characters.isEmpty() && starts(characters.front()) &&
           std::all_of(characters.begin() + 1, characters.end(), continues);
}

void require_name(const QString& name, const char* what) {
    if (!is_xml_name(name)) throw Error(QString("«%1» не может быть именем %2 XML.").arg(name, what));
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

std::optional<QString> XmlNode::find_attribute(const QString& name, Qt::CaseSensitivity sensitivity) const {
    for (const pugi::xml_attribute& attribute : pugi::xml_node(node_).attributes()) {
        if (QString::fromUtf8(attribute.name()).compare(name, sensitivity) == 0)
            return QString::fromUtf8(attribute.value());
    }
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> XmlNode::attributes() const {
    std::vector<std::pair<QString, QString>> found;
    for (const pugi::xml_attribute& attribute : pugi::xml_node(node_).attributes())
        found.emplace_back(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
    return found;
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

XmlNode XmlNode::child(const QString& name, Qt::CaseSensitivity sensitivity) const {
    if (sensitivity == Qt::CaseSensitive)
        return {document_, pugi::xml_node(node_).child(name.toUtf8().constData()).internal_object()};
    for (const pugi::xml_node& child : pugi::xml_node(node_).children()) {
        if (child.type() == pugi::node_element && QString::fromUtf8(child.name()).compare(name, sensitivity) == 0)
            return {document_, child.internal_object()};
    }
    return {document_, nullptr};
}

bool XmlNode::holds_only_elements() const {
    return std::ranges::all_of(pugi::xml_node(node_).children(), [](const pugi::xml_node& child) {
        if (child.type() == pugi::node_element) return true;
        return child.type() == pugi::node_pcdata && QString::fromUtf8(child.value()).trimmed().isEmpty();
    });
}

XmlNode XmlNode::append_child(const QString& name) const {
    require_name(name, "элемента");
    return {document_, pugi::xml_node(node_).append_child(name.toUtf8().constData()).internal_object()};
}

void XmlNode::append_text(const QString& text) const {
    pugi::xml_node(node_).append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

void XmlNode::set_attribute(const QString& name, const QString& value) const {
    require_name(name, "атрибута");
    pugi::xml_node node(node_);
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute) attribute = node.append_attribute(key.constData());
    attribute.set_value(value.toUtf8().constData());
}

void XmlNode::remove() const {
    const pugi::xml_node node(node_);
    node.parent().remove_child(node);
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
    QByteArray bytes = read_file(path);
    if (declares_windows_1251(bytes)) bytes = decode(bytes, CodePage::windows_1251).toUtf8();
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

QString XmlDocument::encoding() const {
    const pugi::xml_node declaration = document_->first_child();
    if (declaration.type() != pugi::node_declaration) return "utf-8";
    const QString named = QString::fromUtf8(declaration.attribute("encoding").value()).toLower();
    return named.isEmpty() ? "utf-8" : named;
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
    const QString named = encoding();
    if (named == u"windows-1251") {
        write_file(path, in_windows_1251(QString::fromUtf8(out.bytes), path));
    } else if (named == u"utf-8") {
        write_file(path, out.bytes);
    } else {
        throw Error(QString("Файл %1 не записан: кодировка %2 не поддерживается.").arg(path, named));
    }
}

}  // namespace zelmina
