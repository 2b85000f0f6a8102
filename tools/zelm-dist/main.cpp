// zelm-dist makes a working folder for the program.

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "base/error.h"
#include "base/text.h"
#include "delivery/working_folder.h"
#include "last_december/last_december.h"
#include "platform/workbook.h"
#include "templates/print_templates.h"

using namespace zelmina;

namespace {

ArchiveFiles templates_if_possible() {
    try {
        return print_templates();
    } catch (const NoOffice&) {
        QTextStream(stderr) << u"Не удалось запустить LibreOffice: в рабочей папке не будет шаблонов печати.\n"_s;
        return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 || !one_of(arguments[1], u"new", u"demo") || arguments[2].isEmpty()) {
        QTextStream(stderr) << u"zelm-dist new ПАПКА    рабочая папка с пустой базой данных\n"
                               "zelm-dist demo ПАПКА   вымышленный район, по папке на участника\n"_s;
        return 2;
    }

    // The program and the converter that its export starts are built beside this tool.
    const QDir built(QCoreApplication::applicationDirPath());
    const QStringList programs{built.filePath(u"zelm%1"_s.arg(ZELMINA_YEAR % 100)), built.filePath(u"parser"_s)};
    try {
        const bool demo = arguments[1] == u"demo";
        // The demo is whole, last December saved, or not there at all.
        make_working_folder(arguments[2], demo ? Edition::demo : Edition::starter, programs, templates_if_possible(),
                            demo ? save_last_december : std::function<void(const QString&)>());
    } catch (const Error& error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    QTextStream(stdout) << u"Создана рабочая папка %1\n"_s.arg(QDir(arguments[2]).absolutePath());
    return 0;
}
