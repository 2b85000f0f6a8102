/*
 * Makes a working folder for the starter and the demo edition, starts the program in each folder
 * the edition yields, and expects a run with no message and an empty `soobnov`.
 */
#include <QTemporaryDir>
#include "base/clock.h"
#include "delivery/working_folder.h"
#include "service/startup.h"
#include "storage/paths.h"
#include "support/scripted_dialogs.h"
#include "support/tables.h"

namespace zelmina {
namespace {

// Even in a later year, when the program on its own would look for another year folder. The demo's every role.
TEST(DeliveredFolder, StartsWithoutAQuestionOrAReminder) {
    for (const Edition edition : {Edition::starter, Edition::demo}) {
        const QTemporaryDir root;
        // The last two digits of the year name the program: 2026 gives "zelm26".
        const QString name = u"zelm%1"_s.arg(ZELMINA_YEAR % 100);
        const QString folder = root.filePath(u"reports"_s);
        // A stub is enough here: `main11` is called directly and gets the program only as a path
        // inside the working folder.
        write_file(root.filePath(name), "program");
        make_working_folder(folder, edition, {root.filePath(name)});

        for (const QString& working_folder : working_folders_in(folder, edition)) {
            SCOPED_TRACE(working_folder.toStdString());
            ScriptedDialogs dialogs;
            const FixedClock clock(QDateTime(QDate(ZELMINA_YEAR + 1, 6, 1), QTime(9, 0)));
            const auto run = main11({.work_dir = working_folder,
                                     .program = working_folder + u'/' + name,
                                     .dialogs = &dialogs,
                                     .clock = &clock});
            // Stops the test here on a failed start, since `run` is dereferenced below.
            ASSERT_TRUE(run);
            EXPECT_THAT(dialogs.messages, IsEmpty());
            EXPECT_THAT(run->soobnov, u""_s);
        }
    }
}

}  // namespace
}  // namespace zelmina
