// Test entry point: a QApplication (offscreen in CTest) so that window and
// printing tests can run, in the program's Chinese locale, then GoogleTest.
// The user's data folder (the program folder of the data file and backups)
// is a temporary folder of this run, never the real home's.
#include "platform/Clock.h"
#include "platform/Translation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", userData.path().toLocal8Bit());
    jxc::pinLocalTimeZone();
    jxc::useChineseLocale();  // as the program does, whatever the machine's locale
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
