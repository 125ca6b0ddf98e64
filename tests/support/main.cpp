// Test entry point: a QApplication (offscreen in CTest) so that window and
// printing tests can run, in the program's Chinese locale, then GoogleTest.
#include "platform/Clock.h"
#include "platform/Translation.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    jxc::pinLocalTimeZone();
    jxc::useChineseLocale();  // as the program does, whatever the machine's locale
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
