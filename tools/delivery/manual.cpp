/*
 * Turns the Markdown manual built into the program's resources into RTF, block by block, and saves
 * it under a .doc name; Word recognises RTF by its content.
 */
#include "delivery/manual.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "base/error.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

QByteArray rtf_text(QStringView text) {
    QByteArray result;
    for (QChar c : text) {
        const bool is_plain = c.unicode() < 128 && !QStringView(u"\\{}").contains(c);
        result += is_plain ? QByteArray(1, c.toLatin1()) : "\\u" + QByteArray::number(short(c.unicode())) + '?';
    }
    return result;
}

QByteArray rtf_paragraph(const QString& block) {
    const auto styled = [&](const char* style, int marker) {
        return QByteArray(R"({\pard)") + style + ' ' + rtf_text(block.mid(marker)) + "\\par}\n";
    };
    if (block.startsWith(u"# ")) return styled(R"(\sa240\b\fs36)", 2);
    if (block.startsWith(u"## ")) return styled(R"(\keepn\sb240\sa120\b\fs28)", 3);
    if (block.startsWith(u"- ")) return styled(R"(\li400\fi-280\sa60\bullet\tab)", 2);
    return styled(R"(\sb60\sa120)", 0);
}

}  // namespace

void install_manual(const QString& working_folder) {
    QFile source(":/manual.md");
    if (!source.open(QIODevice::ReadOnly)) throw Error("В программе нет текста руководства пользователя.");
    QByteArray document = R"({\rtf1\ansi\deff0\deflang1049{\fonttbl{\f0 Arial;}}\fs22 )";
    // A block ends at a blank line or just before a list item; simplified() then joins its wrapped
    // lines with spaces.
    for (const QString& block : QString::fromUtf8(source.readAll()).split(QRegularExpression("\n\n|\n(?=- )"))) {
        document += rtf_paragraph(block.simplified());
    }
    write_file(QDir(working_folder).filePath("руководство пользователя.doc"), document + '}');
}

}  // namespace zelmina
