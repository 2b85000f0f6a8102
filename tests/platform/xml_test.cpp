/*
 * The tests load or create a document, edit it through its nodes and, where they save it, compare
 * the file with the exact expected text, so layout, attribute order and encoding count as well as
 * content. Nodes act as handles into the document's tree: an edit made through a const XmlNode
 * appears in the next save. Names and characters that cannot be written must raise an error and
 * leave the tree or the older file unchanged.
 */
#include "platform/xml.h"

#include <QTemporaryDir>

#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(XmlDocument, ChangesOnlyWhatItIsToldTo) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.xml");
    const QByteArray text =
        "<?xml version=\"1.0\"?>\n<!-- kept -->\n<A>\n  <B n=\"1\">x</B>\n  <B n=\"2\">y</B>\n</A>\n";
    write_file(path, text);
    const XmlDocument document = XmlDocument::load(path);
    // The path starts with the root's own name, and the matches come in document order, so
    // found[1] is the element with n="2".
    const std::vector<XmlNode> found = document.elements("A/B");
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1].attribute("n"), "2");
    found[1].set_text("зет");
    document.save(path);
    // The text ">y<" occurs once in the source, so this one replacement describes the whole
    // permitted difference: the comment, the indentation and the declaration without an encoding
    // must all survive.
    EXPECT_EQ(QString::fromUtf8(read_file(path)), QString::fromUtf8(text).replace(">y<", ">зет<"));
    EXPECT_THAT(error_of([&] { XmlDocument::load(path + "x"); }), HasSubstr("x"));
}

TEST(XmlDocument, WritesANewDocumentInOrder) {
    QTemporaryDir folder;
    const XmlDocument document = XmlDocument::create("Report");
    const XmlNode form = document.root().append_child("Form");
    form.set_attribute("okud", "0503127");
    form.set_attribute("period", "2026");
    form.append_child("Line").set_text("1 & 2");
    document.save(folder.filePath("r.xml"));
    // A new document gets a line break after the declaration and one at the end, but no
    // indentation between elements.
    EXPECT_EQ(
        read_file(folder.filePath("r.xml")),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Report><Form okud=\"0503127\" period=\"2026\"><Line>1 &amp; 2</Line>"
        "</Form></Report>\n");
}

TEST(XmlDocument, KeepsTheEncodingThatItsDeclarationNames) {
    QTemporaryDir folder;
    const QString path = folder.filePath("t.xml");
    // "Отчет" in windows-1251.
    write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root name=\"\xce\xf2\xf7\xe5\xf2\"/>\n");
    const XmlDocument document = XmlDocument::load(path);
    EXPECT_EQ(document.encoding(), "windows-1251");
    EXPECT_EQ(document.root().attribute("name"), "Отчет");
    document.root().append_child("Строка").set_attribute("v0", "12,5");
    document.save(path);
    EXPECT_EQ(read_file(path).toStdString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root name=\"\xce\xf2\xf7\xe5\xf2\">"
              "<\xd1\xf2\xf0\xee\xea\xe0 v0=\"12,5\"/></root>\n");

    // A character that windows-1251 lacks stops the saving, and the file stays as it was.
    const QByteArray before = read_file(path);
    // The euro sign exists in windows-1251 and the check mark does not, so the error has to name
    // U+2713.
    document.root().set_attribute("name", "€ and ✓");
    EXPECT_THAT(error_of([&] { document.save(path); }), HasSubstr("U+2713"));
    EXPECT_EQ(read_file(path), before);
}

TEST(XmlDocument, FindsAttributesByExactOrAnyCaseInTheirOrder) {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.xml");
    write_file(path, "<a CODE=\"117\" Num=\"1\" num=\"2\"/>");
    // The XmlDocument here is a temporary that is gone after this statement, so the node itself
    // must keep the tree alive for the lines below.
    const XmlNode root = XmlDocument::load(path).root();
    EXPECT_EQ(root.find_attribute("code"), std::nullopt);
    EXPECT_EQ(root.find_attribute("code", Qt::CaseInsensitive), "117");
    // When case is ignored, the first match in document order wins: Num="1" stands before num="2",
    // although the latter is the exact spelling.
    EXPECT_EQ(root.find_attribute("num", Qt::CaseInsensitive), "1");
    EXPECT_EQ(root.find_attribute("num"), "2");
    // Setting an existing attribute replaces its value in place, so CODE stays first in the list.
    root.set_attribute("CODE", "387");
    const std::vector<std::pair<QString, QString>> expected{{"CODE", "387"}, {"Num", "1"}, {"num", "2"}};
    EXPECT_EQ(root.attributes(), expected);
}

// The component refuses a name that XML cannot hold rather than write a document that no reader parses.
TEST(XmlDocument, RefusesNamesThatXmlCannotHold) {
    const XmlNode root = XmlDocument::create("Report").root();
    for (const QString& name : {u"Код_строки"_s, u"v0"_s, u"_a.b-c"_s, u"ns:Form"_s, u"Таблица"_s}) {
        // The attribute goes on the new child, not on root, which is why root must still have none
        // at the end of the test.
        EXPECT_NO_THROW(root.append_child(name).set_attribute(name, "1")) << name.toStdString();
    }
    for (const QString& name : {u""_s, u"Код строки"_s, u"1a"_s, u"-a"_s, u"a&b"_s, u"a\"b"_s, u"a<b"_s, u"a=b"_s}) {
        EXPECT_THAT(error_of([&] { root.set_attribute(name, "1"); }), HasSubstr("не может быть именем атрибута XML"))
            << name.toStdString();
        EXPECT_THAT(error_of([&] { root.append_child(name); }), HasSubstr("не может быть именем элемента XML"))
            << name.toStdString();
    }
    EXPECT_EQ(root.attributes().size(), 0);
}

}  // namespace
}  // namespace zelmina
