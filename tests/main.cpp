/*
 * Runs the tests under a UTF-8 locale, with the environment set before the application object
 * exists, because Qt reads it on construction.
 */
#include <gmock/gmock.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>

#include "ui/common/look.h"
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char** argv) {
    qputenv("LC_ALL", "C.UTF-8");
    // A platform chosen by the caller wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    const Application application(argc, argv);
#ifdef QT_WIDGETS_LIB
    zelmina::set_up_look();
#endif
    return RUN_ALL_TESTS();
}
