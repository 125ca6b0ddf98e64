// The titles a window manager shows: the program named once in the main
// window's title (also with a maximised document window in it), and the pick
// dialog's and a message box's captions as they are set. Read back from the X
// server: the test runs itself again on an Xvfb display of its own with the
// platform's X11 backend, and xprop reads each window's _NET_WM_NAME there.
// Without Xvfb or xprop the test is skipped.
#include "data/SettingKeys.h"
#include "picking/fAddToGrd.h"
#include "platform/Prompter.h"
#include "shell/ShellHooks.h"
#include "tests/support/OwnDisplay.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

QString shownTitle(const QWidget& w) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(w.winId()), "-notype", "_NET_WM_NAME"});
    if (!xprop.waitForFinished(5000)) return "(xprop did not finish)";
    // _NET_WM_NAME = "title"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype from = out.indexOf('"');
    return from < 0 ? out : out.mid(from + 1, out.lastIndexOf('"') - from - 1);
}

// The part that runs on the X display.
TEST(WindowTitles, ShownOnX) {
    if (!test::onOwnDisplay()) GTEST_SKIP() << "runs inside NameTheProgramOnce";
    nameTheProgram();
    test::TempDir dir;
    qputenv("JXC_SETTINGS_DIR", QFile::encodeName(dir.file("settings")));

    QMainWindow main;
    main.setWindowTitle(kAppName);
    main.menuBar()->addMenu("系统 &S");  // a maximised document window's buttons go into the menu bar
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(shownTitle(main), kAppName);
    auto* doc = new QWidget;
    doc->setWindowTitle("货品入库");
    area->addSubWindow(doc)->showMaximized();
    const QString withDocument = kAppName + " - [货品入库]";
    QTest::qWaitFor([&] { return main.windowTitle() == withDocument; }, 2000);
    EXPECT_EQ(shownTitle(main), withDocument);

    fAddToGrd pick(&main);
    pick.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pick));
    EXPECT_EQ(shownTitle(pick), "回车确定,按ESC键退出本窗口,空格键返回输入框");

    QString boxTitle;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QTest::qWaitForWindowExposed(box)) boxTitle = shownTitle(*box);
            box->accept();
        } else {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    boxTitle = shownTitle(*box);
                    box->accept();
                }
        }
    });
    prompter().msgBox("没有库存,不能继续！", Buttons::OK, Icon::Critical);
    EXPECT_EQ(boxTitle, kAppName) << "a box without a caption of its own";
}

// Runs ShownOnX on an Xvfb display of its own.
TEST(WindowTitles, NameTheProgramOnce) {
    if (const QStringList missing = test::missingPrograms({"Xvfb", "xprop"}); !missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
    bool passed = false;
    const QString out = test::runOnOwnDisplay("WindowTitles.ShownOnX", false, passed);
    EXPECT_TRUE(passed) << out.toStdString();
}

}  // namespace
