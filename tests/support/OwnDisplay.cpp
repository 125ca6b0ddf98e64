#include "tests/support/OwnDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace jxc::test {

namespace {
const char* kChildVariable = "JXC_TEST_ON_OWN_DISPLAY";
}

bool onOwnDisplay() { return !qEnvironmentVariableIsEmpty(kChildVariable); }

QStringList missingPrograms(const QStringList& programs) {
    QStringList missing;
    for (const QString& p : programs)
        if (QStandardPaths::findExecutable(p).isEmpty()) missing << p;
    return missing;
}

QString runOnOwnDisplay(const QString& filter, bool withWindowManager, bool& passed) {
    passed = false;
    int display = 0;
    for (int n = 140; n < 200 && !display; ++n)
        if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
            display = n;
    if (!display) return "no free display";
    const QString name = QString(":%1").arg(display);
    QProcess server;
    server.start(QStandardPaths::findExecutable("Xvfb"), {name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    if (!server.waitForStarted()) return "Xvfb did not start";
    if (!QTest::qWaitFor([&] { return QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)); }, 10000))
        return "Xvfb did not open its display";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", name);
    QProcess manager;
    if (withWindowManager) {
        manager.setProcessEnvironment(env);
        manager.start(QStandardPaths::findExecutable("openbox"), {});
        if (!manager.waitForStarted()) return "openbox did not start";
        QTest::qWait(1000);  // until it manages the screen
    }
    QProcess child;
    env.insert(kChildVariable, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    const bool finished = child.waitForFinished(120000);
    const QString out = QString::fromUtf8(child.readAll());
    passed = finished && child.exitCode() == 0 && out.contains("[  PASSED  ] 1 test");
    for (QProcess* p : {&manager, &server}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        p->waitForFinished(5000);
    }
    return out;
}

}  // namespace jxc::test
