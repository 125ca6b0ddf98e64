/*
 * Runs a single test of this program again as a child process on a private Xvfb display and
 * reports its output and result. The child finds a variable in its environment that tells it not
 * to start another run. Display server, optional window manager and child start in that order,
 * since each needs the one before.
 */
#include "tests/support/OwnDisplay.h"

#include <QCoreApplication>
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
    // Xvfb picks a free display itself and names it on its standard output,
    // so that tests running at the same time never share one.
    QProcess server;
    server.start(QStandardPaths::findExecutable("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    // On the early returns the QProcess destructors end whatever was already started.
    if (!server.waitForStarted()) return "Xvfb did not start";
    if (!QTest::qWaitFor([&] { return server.canReadLine(); }, 10000)) return "Xvfb did not open a display";
    // The server writes the bare number and a newline, so "99\n" becomes ":99".
    const QString name = ":" + QString::fromLatin1(server.readLine()).trimmed();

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
    // Added after the manager got its copy of env, so of the processes started here just the child
    // sees it.
    env.insert(kChildVariable, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    const bool finished = child.waitForFinished(120000);
    const QString out = QString::fromUtf8(child.readAll());
    // Exit code 0 is not enough: a filter that matches nothing, or a skipped test, also exits with
    // 0 but prints "0 tests".
    passed = finished && child.exitCode() == 0 && out.contains("[  PASSED  ] 1 test");
    // The manager is a client of the display, so it ends before the server.
    for (QProcess* p : {&manager, &server}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        p->waitForFinished(5000);
    }
    return out;
}

}  // namespace jxc::test
