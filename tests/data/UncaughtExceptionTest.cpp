// An exception that leaves an event handler: under the program's
// application object it is reported in Chinese and the program goes on;
// under a plain QApplication the same program ends without finishing.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ProbeRun {
    QString out;
    QProcess::ExitStatus status;
    int code;
};

ProbeRun runProbe(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(JXC_UNCAUGHT_PROBE, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {QString::fromUtf8(p.readAllStandardOutput()), p.exitStatus(), p.exitCode()};
}

}  // namespace

TEST(UncaughtException, IsReportedAndTheProgramGoesOn) {
    const ProbeRun run = runProbe({});
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    const QString tail = QStringLiteral("\n该操作未能完成，程序继续运行。\n--\n");
    EXPECT_EQ(run.out.toStdString(), (QStringLiteral("错误号：3167\n记录已被删除。") + tail  // the key handler
                                      + QStringLiteral("错误号：9\n程序内部错误。") + tail
                                      + QStringLiteral("错误号：5\n程序内部错误。") + tail + QStringLiteral("继续\n"))
                                         .toStdString());
}

TEST(UncaughtException, EndsAPlainApplication) {
    const ProbeRun run = runProbe({"--plain"});
    EXPECT_FALSE(run.status == QProcess::NormalExit && run.code == 0);
    EXPECT_FALSE(run.out.contains(QStringLiteral("继续")));
}
