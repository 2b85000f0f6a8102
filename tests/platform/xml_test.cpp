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
    const std::vector<XmlNode> found = document.elements("A/B");
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1].attribute("n"), "2");
    found[1].set_text("зет");
    document.save(path);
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
    EXPECT_EQ(
        read_file(folder.filePath("r.xml")),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Report><Form okud=\"0503127\" period=\"2026\"><Line>1 &amp; 2</Line>"
        "</Form></Report>\n");
}

}  // namespace
}  // namespace zelmina
