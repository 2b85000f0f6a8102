/*
 * Checks how stored program names and addresses become something to launch, and which result each
 * refusal gives. The launch test runs a real script in a temporary folder and judges it by the
 * file it leaves there.
 */
#include "platform/shell.h"

#include <QDeadlineTimer>
#include <QThread>

#include <QFile>
#include <QTemporaryDir>
#include "storage/paths.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(Shell, AProgramIsFoundByItsStoredNameAndGetsItsParametersUntouched) {
    const QTemporaryDir folder;
    // The script writes a draft and renames it, so "got" never appears half written to the loop
    // below.
    write_file(folder.filePath("parser"), "#!/bin/sh\nprintf '%s|' \"$@\" > draft && mv draft got\n");
    QFile::setPermissions(folder.filePath("parser"), QFile::ReadOwner | QFile::ExeOwner);

    // "a b; $(id)" must arrive as one argument, with no shell splitting or expanding it.
    ASSERT_EQ(shellexe(" PARSER.EXE ", {folder.path(), " ", {"fns", "a b; $(id)"}}), ShellResult::started);
    // A started program may still be running, so its result is polled for up to 30 seconds.
    const QDeadlineTimer patience(30'000);
    while (!file_exists(folder.filePath("got")) && !patience.hasExpired()) QThread::msleep(5);
    EXPECT_EQ(read_file(folder.filePath("got")), "fns|a b; $(id)|");

    EXPECT_EQ(shellexe(" "), ShellResult::nothing_given);
    EXPECT_EQ(shellexe("absent.exe", {folder.path()}), ShellResult::not_found);
    for (const auto& [address, site, result] :
         {std::tuple{"file:///bin/sh", "", ShellResult::cannot_start},
          {" ", "file:///bin/sh", ShellResult::cannot_start},  // the maker's site stands for a blank address
          {"", " ", ShellResult::nothing_given}}) {
        EXPECT_EQ(GoURL(address, site), result) << address << '|' << site;
    }
}

TEST(Shell, AStoredProgramIsNamedAsThisDesktopCallsIt) {
    // Only an .exe ending is dropped, in either case, while the name keeps its letters: "
    // ZELM26.EXE " gives "ZELM26".
    for (const auto& [stored, called] : {std::pair{"zelm26.exe", "zelm26"},
                                         {" ZELM26.EXE ", "ZELM26"},
                                         {"bin\\zelm26.exe", "bin/zelm26"},
                                         {"zelm26", "zelm26"},
                                         {"fclnt.ini", "fclnt.ini"}}) {
        EXPECT_EQ(program_file(stored), called) << stored;
    }
}

}  // namespace
}  // namespace zelmina
