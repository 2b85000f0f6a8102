#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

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

}  // namespace zelmina
