/*
 * Tests the prompter that prompter() returns, in two forms: the scripted one, which answers from a
 * queue and records what was asked, and the Qt one, which shows real dialogs. Each test puts its
 * prompter in place for a scope and then calls through prompter(), as program code would. The Qt
 * calls block until their dialog closes, so the key press must be arranged with whenModalOpens
 * before the call is made. The default caption is shared by the whole process, so the tests that
 * need one set it through CaptionScope.
 */
#include "platform/Prompter.h"
#include "platform/Translation.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

// Acts on the first modal dialog that opens (the dialog's exec() is running).
void whenModalOpens(std::function<void(QWidget*)> act) {
    // A dialog's exec() blocks the caller but still runs timers, so polling from a timer is how a
    // test reaches the open dialog. Call this before the call that opens the dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before act runs, so a later tick cannot act twice. The timer is deleted
            // later because its own signal is still being delivered here.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// A default caption for the test's duration.
struct CaptionScope {
    // The destructor sets an empty caption, not the one that was there before, so these scopes do
    // not nest.
    explicit CaptionScope(const QString& c) { setDefaultCaption(c); }
    ~CaptionScope() { setDefaultCaption({}); }
};

}  // namespace

TEST(ScriptedPrompter, UnscriptedMessageBoxAnswersItsDefaultButton) {
    struct Case {
        // defaultButton is a position counted from 1, while expected is an Answer value: for
        // YesNoCancel, position 3 gives Cancel.
        int buttons, defaultButton, expected;
    };
    const Case cases[] = {
        {Buttons::OK, 1, Answer::OK},
        {Buttons::OKCancel, 2, Answer::Cancel},
        {Buttons::YesNo, 1, Answer::Yes},
        {Buttons::YesNo, 2, Answer::No},
        {Buttons::YesNoCancel, 3, Answer::Cancel},
        {Buttons::AbortRetryIgnore, 2, Answer::Retry},
        {Buttons::RetryCancel, 1, Answer::Retry},
        {Buttons::YesNo, 3, Answer::Yes},  // no third button: the first
    };
    ScriptedPrompter p;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " default " << c.defaultButton);
        EXPECT_EQ(prompter().msgBox("问", c.buttons, Icon::Question, "标题", c.defaultButton), c.expected);
        EXPECT_EQ(p.last().answer, c.expected);
    }
}

TEST(ScriptedPrompter, RecordsEveryCallAndTakesScriptedAnswersInOrder) {
    CaptionScope title("澄岭通用进销存系统");
    ScriptedPrompter p;
    // Each call below takes the next answer, so the kinds must be queued in the order the program
    // asks: a button, a text, a path.
    p.answer(Answer::No).answerText("RK20240102").answerPath("/tmp/a.dat");

    EXPECT_EQ(prompter().msgBox("真的删除 'x' ?", Buttons::YesNo, Icon::Question, "", 1), Answer::No);
    EXPECT_EQ(prompter().inputBox("输入要查找的单号:", "", "RK"), "RK20240102");
    EXPECT_EQ(prompter().openFileName("打开", "/tmp", "数据文件 (*.dat)"), "/tmp/a.dat");
    EXPECT_EQ(prompter().inputBox("密码:", "登录", "默认", true), "默认");  // nothing scripted: the default
    EXPECT_EQ(prompter().folder("选择文件夹", "/home"), "");              // nothing scripted: cancelled
    prompter().beep();

    // Five, not six: the beep is counted apart from the calls.
    ASSERT_EQ(p.count(), 5);
    EXPECT_EQ(p.pending(), 0);
    EXPECT_EQ(p.beeps(), 1);
    const auto& box = p.calls()[0];
    EXPECT_EQ(box.kind, ScriptedPrompter::Kind::MsgBox);
    EXPECT_EQ(box.caption, "澄岭通用进销存系统");  // empty caption: the application title
    EXPECT_EQ(box.icon, Icon::Question);
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_EQ(box.defaultButton, 1);
    EXPECT_EQ(p.calls()[1].caption, "澄岭通用进销存系统");
    EXPECT_EQ(p.calls()[1].input, "RK");
    EXPECT_EQ(p.calls()[2].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(p.calls()[2].filter, "数据文件 (*.dat)");
    EXPECT_TRUE(p.calls()[3].password);
    EXPECT_EQ(p.calls()[3].caption, "登录");
    EXPECT_EQ(p.calls()[4].input, "/home");
    // Only message-box texts are listed; the prompts of the two input boxes are left out.
    EXPECT_EQ(p.messages(), QStringList{"真的删除 'x' ?"});
    EXPECT_EQ(p.lastText(), "");  // the folder choice has no text
}

TEST(ScriptedPrompter, AScriptThatDoesNotFitTheCallFailsTheTest) {
    // The macro wants exactly one failure containing this text, so the inner EXPECT_EQ must hold:
    // the unfit answer is passed over and default button 2 of YesNo gives No.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.answerText("RK1");
            EXPECT_EQ(prompter().msgBox("问", Buttons::YesNo, Icon::Question, "", 2), Answer::No);
        },
        "scripted an input text but the program asked for a message-box answer");
    // Here the kind of answer fits, but YesNo has no Retry button, so the box falls back to button
    // 1, Yes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.answer(Answer::Retry);
            EXPECT_EQ(prompter().msgBox("问", Buttons::YesNo, Icon::Question, "", 1), Answer::Yes);
        },
        "is not a button of the box");
}

TEST(ScriptedPrompter, InstallsItselfAndRestoresThePreviousPrompter) {
    Prompter* before = &prompter();
    {
        ScriptedPrompter outer;
        {
            ScriptedPrompter inner;
            prompter().msgBox("内", Buttons::OK, Icon::None);
            EXPECT_EQ(inner.count(), 1);
        }
        prompter().msgBox("外", Buttons::OK, Icon::None);
        // The inner message is absent: while both exist, only the innermost prompter gets the
        // call.
        EXPECT_EQ(outer.messages(), QStringList{"外"});
    }
    EXPECT_EQ(&prompter(), before);
}

TEST(QtPrompter, MessageBoxHonoursDefaultEscapeIconAndCaption) {
    struct Case {
        int buttons, icon, defaultButton;
        Qt::Key key;
        int expected;
        QMessageBox::Icon qtIcon;
    };
    // Return takes the default button. Escape ignores it: YesNo with default 1 still gives No, and
    // a lone OK button gives OK.
    const Case cases[] = {
        {Buttons::YesNo, Icon::Question, 2, Qt::Key_Return, Answer::No, QMessageBox::Question},
        {Buttons::YesNo, Icon::Exclamation, 1, Qt::Key_Return, Answer::Yes, QMessageBox::Warning},
        {Buttons::YesNo, Icon::None, 1, Qt::Key_Escape, Answer::No, QMessageBox::NoIcon},
        {Buttons::OKCancel, Icon::Critical, 1, Qt::Key_Escape, Answer::Cancel, QMessageBox::Critical},
        {Buttons::OK, Icon::Information, 1, Qt::Key_Escape, Answer::OK, QMessageBox::Information},
        {Buttons::YesNoCancel, Icon::Question, 3, Qt::Key_Return, Answer::Cancel, QMessageBox::Question},
        {Buttons::AbortRetryIgnore, Icon::Critical, 2, Qt::Key_Return, Answer::Retry, QMessageBox::Critical},
    };
    CaptionScope title("应用标题");
    QtPrompter qt;
    jxc::test::PrompterGuard guard(qt);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " default " << c.defaultButton);
        QString caption;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int buttonCount = 0;
        // The locals are captured by reference, which works because msgBox returns only after the
        // key press has closed the box.
        whenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            shownIcon = box->icon();
            buttonCount = int(box->buttons().size());
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(prompter().msgBox("文本", c.buttons, c.icon, "", c.defaultButton), c.expected);
        EXPECT_EQ(caption, "应用标题");
        EXPECT_EQ(shownIcon, c.qtIcon);
        // Comparing with answersOf shows that no button is missing or added, for example 2 for
        // YesNo and 3 for AbortRetryIgnore.
        EXPECT_EQ(buttonCount, int(answersOf(c.buttons).size()));
    }
}

TEST(QtPrompter, InputBoxGivesTypedTextOrEmptyWhenCancelled) {
    QtPrompter qt;
    jxc::test::PrompterGuard guard(qt);

    // Starts as Normal, so finding Password afterwards proves that the dialog was inspected.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModalOpens([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        echo = edit->echoMode();
        EXPECT_EQ(edit->text(), "默认");
        // Replaces the default text as a whole; typed keys could have been added to it.
        edit->setText("RK20240101");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(prompter().inputBox("输入要查找的单号:", "查找", "默认", true), "RK20240101");
    EXPECT_EQ(echo, QLineEdit::Password);

    // Escape must give an empty text, even though the box was opened with a default.
    whenModalOpens([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(prompter().inputBox("输入要查找的单号:", "查找", "默认"), "");
}

TEST(Translation, StandardButtonsReadChinese) {
    ASSERT_TRUE(installChineseTranslation(*qApp)) << "qtbase_zh_CN.qm not found";
    EXPECT_TRUE(installChineseTranslation(*qApp));  // a second call is harmless
    // The lookup needs the exact context and source text, including the &; without a match,
    // translate returns the English source.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "是(&Y)");
    // Built after the translation is installed, so its buttons get the Chinese texts; it need not
    // be shown for them to be read.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                         QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), "是(&Y)");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), "否(&N)");
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "取消");
}
