// The window the operator worked in is active again once the modal windows
// over it close, under a real window manager: the test runs itself again on
// an Xvfb display of its own with openbox, and keys are typed through the X
// server with xdotool, so that a menu key reaches only the window the X
// server gives the keyboard to. Without Xvfb, openbox, xdotool or xmessage it
// is skipped.
#include "platform/ActivationReturn.h"
#include "platform/Prompter.h"
#include "tests/support/OwnDisplay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// How often the start's dialogs close at once.
constexpr int kBursts = 10;

void typeKey(const QString& key) { QProcess::execute("xdotool", {"key", "--clearmodifiers", key}); }

// The window the X server's window manager holds active (0 for none).
WId activeOnX() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow"});
    xdotool.waitForFinished(5000);
    return xdotool.readAllStandardOutput().trimmed().toULongLong();
}

// The window of another program, shown by xmessage, that the window manager
// holds active after xdotool activated it.
struct OtherProgram {
    QProcess xmessage;
    WId window = 0;

    OtherProgram() {
        xmessage.start("xmessage", {"-name", "jxcotherprogram", "-geometry", "+1300+100", "另一个程序"});
        QProcess search;
        search.start("xdotool", {"search", "--sync", "--onlyvisible", "--classname", "jxcotherprogram"});
        search.waitForFinished(10000);
        window = search.readAllStandardOutput().trimmed().split('\n').value(0).toULongLong();
    }
    ~OtherProgram() {
        xmessage.kill();
        xmessage.waitForFinished(5000);
    }
};

void activateOnX(WId window) { QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(window)}); }

// A main window with a menu key (F3, as 货品入库) and a box that holds the focus.
struct Operator {
    QMainWindow main;
    QLineEdit* box = new QLineEdit;
    int menuKeys = 0;

    Operator() {
        main.setCentralWidget(box);
        auto* menuItem = new QAction("货品入库", &main);
        menuItem->setShortcut(QKeySequence(Qt::Key_F3));
        QObject::connect(menuItem, &QAction::triggered, [this] { ++menuKeys; });
        main.addAction(menuItem);
        main.resize(800, 600);
        main.show();
        main.activateWindow();
        box->setFocus();
    }

    // The next menu key and a typed letter reach the main window.
    void expectKeysReachTheMainWindow(const char* after) {
        // Polled between turns of the event loop, as the operator's next key
        // comes once the program is idle again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return activeOnX() == main.winId() && QApplication::activeWindow() == &main; }, 3000))
            << after << ": the window manager holds " << (activeOnX() ? "another window" : "no window") << " active";
        const int before = menuKeys;
        typeKey("F3");
        typeKey("x");
        EXPECT_TRUE(QTest::qWaitFor([&] { return menuKeys == before + 1; }, 2000)) << after << ": F3 went nowhere";
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().endsWith('x'); }, 2000)) << after << ": the focus is lost";
    }
};

TEST(ActivationReturn, OnX) {
    if (!test::onOwnDisplay()) GTEST_SKIP() << "runs inside KeysReachTheWindowUnderTheClosedDialogs";
    returnActivationAfterDialogs();
    Operator op;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&op.main));

    // A dialog without an owner window is open, a window of another program
    // is activated, then the dialog again, and the dialog closes. With no
    // owner to go back to, the window manager takes the next window in its
    // focus order, the other program's, every time: only the return brings
    // the keys back to the main window.
    {
        OtherProgram other;
        ASSERT_NE(other.window, 0u) << "xmessage showed no window";
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        activateOnX(other.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeOnX() == other.window; }, 3000));
        activateOnX(dialog.winId());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.hide();
        op.expectKeysReachTheMainWindow("a dialog without an owner closed after another program's window was active");
    }

    // A notice over a dialog over a login, as at the first start: all three
    // close in one turn of the event loop. Whether the window manager alone
    // finds the main window again depends on how the closings interleave
    // with its own focus changes (left to itself it loses the main window in
    // about one burst of ten), so the burst comes several times and the main
    // window must have the keys after every one.
    for (int burst = 1; burst <= kBursts; ++burst) {
        {
            QDialog login(&op.main), options(&login);
            QMessageBox notice(QMessageBox::Information, "澄岭", "有些设置下次启动时生效。", QMessageBox::Ok, &options);
            for (QWidget* w : {static_cast<QWidget*>(&login), static_cast<QWidget*>(&options), static_cast<QWidget*>(&notice)}) {
                w->setWindowModality(Qt::ApplicationModal);
                w->show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            }
            notice.hide();
            options.hide();
            login.hide();
        }
        op.expectKeysReachTheMainWindow(QStringLiteral("the start's dialogs, burst %1").arg(burst).toUtf8());
    }

    // A message box of the prompter, closed by Enter and by Esc.
    for (const char* key : {"Return", "Escape"}) {
        QTimer::singleShot(0, [key] {
            if (QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }, 3000))
                typeKey(key);
            else if (QWidget* box = QApplication::activeModalWidget())
                box->close();  // not active: the check after it fails
        });
        prompter().msgBox("没有库存,不能继续！", Buttons::OK, Icon::Critical);
        op.expectKeysReachTheMainWindow(key);
    }
}

// Runs OnX on an Xvfb display of its own with openbox.
TEST(ActivationReturn, KeysReachTheWindowUnderTheClosedDialogs) {
    if (const QStringList missing = test::missingPrograms({"Xvfb", "openbox", "xdotool", "xmessage"}); !missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
    bool passed = false;
    const QString out = test::runOnOwnDisplay("ActivationReturn.OnX", true, passed);
    EXPECT_TRUE(passed) << out.toStdString();
}

}  // namespace
