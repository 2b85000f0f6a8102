#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace zelmina {

struct XmlElement {
    QString name;
    QMap<QString, QString> attributes = {};
    QString text = {};
    std::vector<XmlElement> children = {};

    // The elements at a path of names below this one, "Files/File", in the document's order.
    std::vector<const XmlElement*> all(const QString& path) const;
    // The text of the first of them; empty when there is none.
    QString text_of(const QString& path) const;
};

// The root element of a document in Unicode or, when it declares so, in Windows-1251.
// Throws an error that names `file` when it is not well formed.
XmlElement parse_xml(const QByteArray& bytes, const QString& file);

// A document that is changed where it stands: whatever is not changed, comments and order included, is written
// back as it was read. Nodes are handles into their document and keep it alive.
//
//     XmlDocument settings = XmlDocument::load(path);
//     for (XmlNode section : settings.elements("Settings/Sections/Section")) section.child("User").set_text(user);
//     settings.save(path);
class XmlNode {
public:
    bool exists() const { return node_ != nullptr; }
    QString name() const;
    QString attribute(const QString& name) const;
    // The first attribute of that name, in the case given or in any case; nothing when there is none.
    std::optional<QString> find_attribute(const QString& name,
                                          Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;
    // Names and values in the document's order.
    std::vector<std::pair<QString, QString>> attributes() const;
    QString text() const;
    void set_text(const QString& text) const;
    // The element children, in order; of one name, the first, which may not exist.
    std::vector<XmlNode> children() const;
    XmlNode child(const QString& name, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const;
    // Whether, beside the blanks between them, the element holds elements alone: no text, comment or the like.
    bool holds_only_elements() const;
    // After the last child; attributes keep the order in which they are first set, and a second setting of one
    // name replaces its value where it stands. A name that XML cannot hold, with a blank or a digit first, throws.
    XmlNode append_child(const QString& name) const;
    // A text node after the last child.
    void append_text(const QString& text) const;
    void set_attribute(const QString& name, const QString& value) const;
    // Takes the element out of its parent, with all below it; the handle is not to be used afterwards.
    void remove() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
        : document_(std::move(document)), node_(node) {}

    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node_struct* node_;
};

class XmlDocument {
public:
    // In UTF-8 or, when its declaration says so, in windows-1251. Throws an error that names the file when it
    // cannot be read or is not well formed.
    static XmlDocument load(const QString& path);
    // With the declaration of UTF-8 and an empty root element.
    static XmlDocument create(const QString& root);

    XmlNode root() const;

    // The elements at a path of names from the root, whose name comes first: "Settings/Sections/Section".
    std::vector<XmlNode> elements(const QString& path) const;
    // The encoding that the declaration names, in lower case; "utf-8" when it names none.
    QString encoding() const;

    // In the encoding of its declaration, beside the file and renamed, so that a failure leaves the old file.
    // A character that the encoding cannot carry throws an error naming it, and nothing is written.
    void save(const QString& path) const;

private:
    explicit XmlDocument(std::shared_ptr<pugi::xml_document> document) : document_(std::move(document)) {}

    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace zelmina
