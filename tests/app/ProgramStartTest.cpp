// The program jxc itself, started as the operator starts it: an exception
// that leaves one of its event handlers is reported in Chinese and the
// program goes on. The exception comes from a Qt plugin loaded into the
// unchanged program (helpers/ThrowOnStartPlugin.cpp), which prints the
// message box the program showed and "继续" once the program handled its
// next event.
#include "tests/support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(ProgramStart, AnExceptionFromAnEventHandlerIsReportedAndTheProgramGoesOn) {
    jxc::test::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", JXC_START_PROBE_PLUGINS);
    env.insert("QT_QPA_GENERIC_PLUGINS", "jxcthrowonstart");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.file("data"));
    env.insert("XDG_CONFIG_HOME", home.file("config"));
    env.insert("JXC_SETTINGS_DIR", home.file("settings"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(JXC_PROGRAM, {});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(out.toStdString(), QStringLiteral("错误号：5\n程序内部错误：试探：事件处理中抛出的异常\n"
                                                "该操作未能完成，程序继续运行。\n--\n继续\n")
                                     .toStdString());
}

}  // namespace
