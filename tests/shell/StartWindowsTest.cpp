// The splash window, the about box and the navigation view.
#include "data/ErrorReporter.h"
#include "data/SettingKeys.h"
#include "shell/ShellHooks.h"
#include "shell/fAbout.h"
#include "shell/fDaohang.h"
#include "shell/fSplash.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace jxc::test {
namespace {

// Gives these tests their own suite name while keeping the set-up and tear-down of ShellFixture.
class StartWindowsTest : public ShellFixture {};

// Of the four values, just 12 gives the other size. The 12.5 case shows that the value is not cut
// to a whole number before it is compared.
TEST(SplashSize, FollowsTheScreensTwipsPerPixel) {
    EXPECT_EQ(fSplash::sizeInTwips(15), QSize(6315, 4110));
    EXPECT_EQ(fSplash::sizeInTwips(12), QSize(4680, 3768));
    EXPECT_EQ(fSplash::sizeInTwips(10), QSize(6315, 4110));
    EXPECT_EQ(fSplash::sizeInTwips(12.5), QSize(6315, 4110));
}

// The ticks are called by hand, so the test does not wait for the timer; at 100 ms each, ten ticks
// are about one second on screen. The title is stored before the splash is built because
// appTitle() is checked straight after construction.
TEST_F(StartWindowsTest, SplashLoadsTheMainWindowOnceAtTheTenthTick) {
    saveSettingText(QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("某某商行"));
    fSplash splash;
    EXPECT_EQ(appTitle(), QStringLiteral("某某商行"));
    EXPECT_EQ(splash.lblVer->text(), QStringLiteral("2006.04 Ver:2.2.0"));
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 100);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    int loads = 0;
    splash.loadMain = [&](fSplash&) { ++loads; };
    splash.show();
    for (int i = 0; i < 9; ++i)
        splash.tick();
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(splash.isVisible());
    splash.tick();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
    // An eleventh tick, such as a timer event arriving late, must not load the main window a
    // second time.
    splash.tick();
    EXPECT_EQ(loads, 1);
    // The title is global and TearDown does not reset it, so it is cleared here to keep it out of
    // later tests.
    setAppTitle(QString());
}

TEST_F(StartWindowsTest, AboutBoxShowsTheVersionAndClosesOnItsBackground) {
    fAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于澄岭通用进销存系统"));
    EXPECT_EQ(about.lblVer->text(), QStringLiteral("版本:2.2.0"));
    about.show();
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
    // Sent to the dialog itself, 5 pixels in from its bottom right corner, to stand for the bare
    // background. A QDialog's result starts as Rejected, so Accepted below shows that the click
    // closed it by accepting.
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(about.width() - 5, about.height() - 5));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Sends a mouse move or a click to one of the view's parts.
void moveOver(QWidget* w) {
    // No button is set, so this is plain pointing and not a drag. sendEvent delivers the event
    // before it returns, so callers can check the effect on their next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Points at the link's group (which brings its links forward), then clicks the link.
void clickLink(fDaohang* view, int link) {
    moveOver(view->lblClick(fDaohang::linkGroup(link)));
    QTest::mouseClick(view->lblFont(link), Qt::LeftButton);
}

// The operator holds one right, 销售单, so one test covers both refused and permitted links. The
// handlers stand in for the real windows and note which command ran, in order.
TEST_F(StartWindowsTest, NavigationLinksRunTheMenuCommands) {
    addOperator(QStringLiteral("张三"), {QStringLiteral("销售单")});
    auto main = startMain(QStringLiteral("张三"));
    fDaohang* view = main->navigationView();
    ASSERT_NE(view, nullptr);
    QStringList ran;
    for (const char* name : {"mnuCHTZ", "mnuSale2", "mnuZLJiLu"})
        fMain::setHandler(QString::fromLatin1(name), [&ran, name] { ran << QString::fromLatin1(name); });
    fMain::setHandler(fMain::kRestoreCommand, [&ran] { ran << QStringLiteral("restore"); });

    // 采购退货 and 销售退货 open the same window, through the menu's rights check.
    clickLink(view, 9);
    clickLink(view, 11);
    // Both links were stopped before the mnuCHTZ handler could run, and each refusal showed its
    // own message, hence two messages.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(prompts->messages().size(), 2);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("对不起，您无入库单权限!请通过admin为您设置此权限！"));

    clickLink(view, 12);  // 货品零售
    clickLink(view, 22);  // 购进记录查询
    clickLink(view, 19);  // 数据恢复
    // The order follows the clicks on links 12, 22 and 19; mnuCHTZ is missing because it was
    // refused both times.
    EXPECT_EQ(ran, (QStringList{"mnuSale2", "mnuZLJiLu", "restore"}));
    EXPECT_EQ(fDaohang::linkCommand(9), QStringLiteral("mnuCHTZ"));
    EXPECT_EQ(fDaohang::linkCommand(11), QStringLiteral("mnuCHTZ"));

    // 退出系统 closes the main window through its shutdown.
    prompts->answer(Answer::No);
    // The answer is queued before the click because the question is asked while the click is
    // handled. With No, the shutdown stops and the window stays visible.
    clickLink(view, 32);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("退出系统吗"));
    EXPECT_TRUE(main->isVisible());
}

TEST_F(StartWindowsTest, PointingWritesHintsAndMarksGroups) {
    // Replaces just the path text that the backup hint shows; g_db stays open on the fixture's
    // copy. TearDown clears the path.
    sDataPath = QStringLiteral("/srv/jxc/clQtx.dat");
    auto main = startMain();
    fDaohang* view = main->navigationView();
    ASSERT_NE(view, nullptr);
    QLabel* panel = main->statusPanel(1);

    moveOver(view->lblFont(18));
    EXPECT_EQ(panel->text(), QStringLiteral("备份当前数据:/srv/jxc/clQtx.dat"));
    EXPECT_TRUE(view->lblFont(18)->font().underline());
    moveOver(view->lblFont(25));  // no hint of its own: the last one stays
    EXPECT_EQ(panel->text(), QStringLiteral("备份当前数据:/srv/jxc/clQtx.dat"));
    // The underline follows the pointer even when the hint text stays.
    EXPECT_FALSE(view->lblFont(18)->font().underline());
    moveOver(view->pic(3));
    // Pointing at the group's background rather than a link puts the panel back to its idle text
    // and leaves no link hovered, which hoveredLink() reports as -1.
    EXPECT_EQ(panel->text(), QStringLiteral("就绪"));
    EXPECT_EQ(view->hoveredLink(), -1);
    moveOver(view->lblFont(7));
    EXPECT_EQ(panel->text(), QStringLiteral("打开制作采购计划单窗口"));

    // Pointing at a group brings its links forward.
    moveOver(view->lblClick(2));
    const QPoint middle = view->pic(2)->geometry().center();
    QWidget* shown = view->childAt(middle);
    // childAt gives the topmost widget at that point, which may be the group's panel or something
    // inside it. Both are accepted, and isAncestorOf is false for the widget itself, so two checks
    // are needed.
    EXPECT_TRUE(shown == view->pic(2) || view->pic(2)->isAncestorOf(shown));
    EXPECT_EQ(view->lblClick(2)->palette().color(QPalette::Window), QColor(0x00, 0xC0, 0x00));
    // Group 0 is compared to show that the green mark belongs to the group pointed at and not to
    // all of them.
    EXPECT_EQ(view->lblClick(0)->palette().color(QPalette::Window), QColor(Qt::white));
    // Clicking a group underlines it alone.
    QTest::mouseClick(view->lblClick(4), Qt::LeftButton);
    EXPECT_TRUE(view->lblClick(4)->font().underline());
    EXPECT_FALSE(view->lblClick(0)->font().underline());
}

}  // namespace
}  // namespace jxc::test
