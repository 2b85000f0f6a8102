// The converter on the user's desktop: the export window does not wait for it, so what keeps it from writing all
// that it should is said in a window of its own, which stays until the user has read it.

#include <QProcess>
#include <QStandardPaths>

#include "exchange/package/layout.h"
#include "support/context.h"

namespace zelmina {
namespace {

class ConverterOnDesktop : public testing::Test, public StarterContext {
protected:
    ConverterOnDesktop() {
        context.settings.qmembase.orgtyp_bas = int(OrganisationType::recipient);
        context.settings.qmembase.month_bas = 12;
        put(u"org", {col::id, col::inn, col::plat_mark, package_col::org_name}, {"1|9801000023|БД|Школа № 1"});
        put(u"k_130",
            {col::org_id, col::month_n, col::str_num, col::chet, TextColumn(u"bal_name"), col::c[3], col::c[4],
             col::c[5], col::c[6], col::c[7], col::c[8]},
            {"1|12|10|10100|Основные средства|1500.5|0.25|1500.75|2000|0|2000"});
        context.rebuild_forms();
    }

    // Started on the display of the tests, as the window's shell starts it, with the values that the window passes.
    void start(const QString& inn) {
        QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
        desktop.remove("QT_QPA_PLATFORM");
        converter.setProcessEnvironment(desktop);
        QStringList call{"bus"};
        for (const QString& value : {outbox.path() + u'/', inn, u"y"_s, u"01"_s, u"12"_s, context.BasePath() + u'/',
                                     QString::number(context.year()), u"9801000016"_s})
            call << value + u' ';
        converter.start(CONVERTER_PROGRAM, call);
        ASSERT_TRUE(converter.waitForStarted());
    }

    void TearDown() override {
        if (converter.state() == QProcess::NotRunning) return;
        converter.kill();
        converter.waitForFinished();
    }

    QTemporaryDir outbox;
    QProcess converter;
};

TEST_F(ConverterOnDesktop, AConverterThatWroteNothingWaitsUntilTheUserHasReadWhy) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display to show the converter's window on";
    start("9801000099");
    QString said;
    for (int wait = 0; wait < 600 && !said.contains(u"нет ИНН 9801000099"); ++wait) {
        converter.waitForReadyRead(100);
        said += QString::fromUtf8(converter.readAllStandardError());
    }
    EXPECT_THAT(said.toStdString(), HasSubstr("В справочнике организаций нет ИНН 9801000099"));
    // Its window is open: it has not ended by itself.
    EXPECT_FALSE(converter.waitForFinished(1500));
    ASSERT_EQ(converter.state(), QProcess::Running);

    // The user presses Enter in it: the converter ends as one that wrote nothing.
    const QString keys = QStandardPaths::findExecutable(u"xdotool"_s);
    if (keys.isEmpty()) GTEST_SKIP() << "no xdotool to press the window's button";
    ASSERT_EQ(QProcess::execute(keys, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                       QString::number(converter.processId()), u"--class"_s, u"parser"_s,
                                       u"windowfocus"_s, u"--sync"_s}),
              0);
    ASSERT_EQ(QProcess::execute(keys, {u"key"_s, u"Return"_s}), 0);
    ASSERT_TRUE(converter.waitForFinished(30'000)) << "the window stayed";
    EXPECT_EQ(converter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(converter.exitCode(), 1);
    EXPECT_THAT(QDir(outbox.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());
}

TEST_F(ConverterOnDesktop, AConverterThatWroteItsFilesLeavesWithoutAWord) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no display to show the converter's window on";
    start("9801000023");
    ASSERT_TRUE(converter.waitForFinished(60'000)) << "the converter is waiting for the user";
    EXPECT_EQ(converter.exitCode(), 0) << converter.readAllStandardError().toStdString();
    EXPECT_TRUE(file_exists(outbox.filePath("annualBalanceF0503130_№.xml")));
}

}  // namespace
}  // namespace zelmina
