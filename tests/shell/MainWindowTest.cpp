// The main window: start-up with the login, the settings it reads, the menus
// and the commands it carries out itself, and the shutdown.
#include "common/ClosingGuard.h"
#include "data/ErrorReporter.h"
#include "data/Schema.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "shell/ShellHooks.h"
#include "shell/fDaohang.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>

namespace jxc::test {
namespace {

class MainWindowTest : public ShellFixture {};

// Both handlers raise one counter and are registered before any window exists, so the window
// without a login and the one from startMain meet the same handlers. The counter tells whether
// run() got through: 0 before the login, 1 after it.
TEST_F(MainWindowTest, MenusAreUsableOnlyAfterALogin) {
    int opened = 0;
    fMain::setHandler(QStringLiteral("mnuSysBeiFen"), [&] { ++opened; });
    fMain::setHandler(QStringLiteral("mnuLSSetup"), [&] { ++opened; });

    fMain before;
    for (QAction* a : before.menuBar()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(before.action(QStringLiteral("mnuSysBeiFen"))->isEnabled());
    // run() is called directly, past the greyed menu, so the command itself has to refuse while
    // nobody is logged in.
    before.run(QStringLiteral("mnuSysBeiFen"));
    EXPECT_EQ(opened, 0);

    auto main = startMain(QStringLiteral("admin"));
    for (QAction* a : main->menuBar()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    main->run(QStringLiteral("mnuSysBeiFen"));
    EXPECT_EQ(opened, 1);
    // The chain-store items stay disabled and do nothing.
    for (const char* name : {"mnuLSSetup", "mnuLShuizong", "mnuLSshangbao"})
        EXPECT_FALSE(main->action(QString::fromLatin1(name))->isEnabled()) << name;
    // This item has a handler too, so a count that stays at 1 shows that run() stops at the
    // disabled item and not at a missing handler.
    main->run(QStringLiteral("mnuLSSetup"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(main->statusPanel(3)->text(), QStringLiteral("admin"));
}

TEST_F(MainWindowTest, AnAbandonedLoginClosesTheMainWindowWithoutAnything) {
    addNetUser(QStringLiteral("admin"));
    bool removed = false, backedUp = false;
    hookRemoveOnlineUser = [&] { removed = true; };
    hookExitBackup = [&] { backedUp = true; };
    // With the option on, a skipped backup is due to the abandoned login and not to the setting.
    saveSettingText(QStringLiteral("Options"), QStringLiteral("AutoBackUp"), QStringLiteral("1"));

    auto main = startMain(QString());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->menusUsable());
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(backedUp);
    // The row was there before the start, so a start that ends without a login must not delete it.
    EXPECT_EQ(netUserRows(QStringLiteral("admin")), 1);
    EXPECT_TRUE(g_db && g_db->isOpen());
}

// The item depends on the operator's name, compared exactly. The cases build on each other, since
// the rename in the second one stays in the database for what follows.
TEST_F(MainWindowTest, OptionsItemIsEnabledForTheOperatorNamedAdminAlone) {
    addOperator(QStringLiteral("张三"), operatorRights());
    struct Case {
        const char* rename;  // the administrator's row renamed to this first ("" keeps "admin")
        const char* login;
        bool enabled;
    } cases[] = {{"", "admin", true}, {"Admin", "Admin", false}, {"", "张三", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // The row is found by its number, which keeps the value 'admin' while the name becomes
        // "Admin". The disabled item then proves that the name is looked at and that its letter
        // case counts.
        if (*c.rename)
            g_db->execute(QStringLiteral("UPDATE Users SET 姓名 = ? WHERE 编号 = 'admin'"), {QString::fromUtf8(c.rename)});
        auto main = startMain(QString::fromUtf8(c.login));
        EXPECT_EQ(main->action(QStringLiteral("mnuOptions"))->isEnabled(), c.enabled);
    }
    // A change of operator follows the new name.
    auto main = startMain(QStringLiteral("张三"));
    // The global changes while the window is open; showOperator has to bring both the menu item
    // and panel 3 up to date from it.
    sCzyName = QStringLiteral("admin");
    main->showOperator();
    EXPECT_TRUE(main->action(QStringLiteral("mnuOptions"))->isEnabled());
    EXPECT_EQ(main->statusPanel(3)->text(), QStringLiteral("admin"));
}

// Text that starts with a number is read as that number, and a half goes to the even neighbour:
// "8.5" gives 8 and "9.5行" gives 10. "abc" gives 0, not the 11 of a missing value. The two flags
// treat other text differently: "x" leaves PrintSetup on but turns AutoPrintSave off.
TEST_F(MainWindowTest, StartupReadsItsSettings) {
    ScopedTestClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    struct Case {
        const char* key;
        const char* stored;  // nullptr: missing
        int gridRows;
        bool printSetup;
        bool autoPrintSave;
    } cases[] = {
        {"GridRows", nullptr, 11, true, true},   {"GridRows", "8", 8, true, true},
        {"GridRows", "abc", 0, true, true},      {"GridRows", "8.5", 8, true, true},
        {"GridRows", "9.5行", 10, true, true},   {"PrintSetup", "1", 11, true, true},
        {"PrintSetup", "0", 11, false, true},    {"PrintSetup", "x", 11, true, true},
        {"AutoPrintSave", "0", 11, true, false}, {"AutoPrintSave", "x", 11, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "(missing)"));
        // Clearing the whole section makes the settings a row does not name missing, so their
        // columns show the defaults: 11, true and true.
        DeleteSetting(kAppName, QStringLiteral("Options"));
        if (c.stored)
            saveSettingText(QStringLiteral("Options"), QString::fromLatin1(c.key), QString::fromUtf8(c.stored));
        // No row expects -1, so a start-up that leaves the value alone fails instead of passing on
        // the previous row's number.
        iGridRows = -1;
        auto main = startMain();
        EXPECT_EQ(iGridRows, c.gridRows);
        EXPECT_EQ(bPrintSetup, c.printSetup);
        EXPECT_EQ(bAutoPrintSave, c.autoPrintSave);
    }
    saveSettingText(QStringLiteral("Options"), QStringLiteral("txtYF"), QStringLiteral("K02"));
    auto main = startMain();
    EXPECT_EQ(sDefaultKF, QStringLiteral("K02"));
    EXPECT_EQ(dNumDate, QDate(2024, 5, 6));
    EXPECT_EQ(main->windowTitle(), kAppName);
    // pnlStatus is shared by the whole program, and the loop has already started ten windows; it
    // must point to the panel of the latest one.
    EXPECT_EQ(pnlStatus.data(), main->statusPanel(1));
    EXPECT_EQ(main->helpFile(), programFile(QStringLiteral("his.chm")));

    // The title comes from the System section and is read at start-up, which is why a second
    // window is needed. The first one fell back to kAppName because no title was stored.
    saveSettingText(QStringLiteral("System"), QStringLiteral("Title"), QStringLiteral("某某商行进销存"));
    auto titled = startMain();
    EXPECT_EQ(titled->windowTitle(), QStringLiteral("某某商行进销存"));
}

// ---- Shutdown

class ShutdownTest : public ShellFixture {
protected:
    // Records the shutdown steps; the online-user row goes through the real removal.
    void recordSteps() {
        hookUnloadSalesWindow = [this] { steps << QStringLiteral("sales"); };
        hookRemoveOnlineUser = [this] {
            steps << QStringLiteral("netuser");
            removeOnlineUserRow();
        };
        hookUnloadPickDialogs = [this] { steps << QStringLiteral("pick"); };
        // The step notes whether g_db is still set when the backup starts. A normal close has let
        // go of the database by then and records "backup"; the abnormal end below still has it and
        // records "backup, db open".
        hookExitBackup = [this] { steps << (g_db ? QStringLiteral("backup, db open") : QStringLiteral("backup")); };
    }
    // One list takes the entries of the hooks and, by reference, of the child windows, so their
    // order against each other can be checked.
    QStringList steps;
};

// An MDI child that records its closing and may refuse it.
class Child : public QWidget {
public:
    Child(QStringList& steps, bool refuse) : steps_(steps), refuse_(refuse) {}
    void closeEvent(QCloseEvent* e) override {
        steps_ << QStringLiteral("child");
        // Ignoring the event makes close() return false and leaves the widget open, which is what
        // the main window has to notice.
        refuse_ ? e->ignore() : e->accept();
    }

private:
    QStringList& steps_;
    bool refuse_;
};

// A window with a closing guard that says yes or no as the test sets it.
class GuardedChild : public QWidget, public ClosingGuard {
public:
    GuardedChild(QStringList& steps, QString name, bool agrees) : agrees_(agrees), steps_(steps), name_(std::move(name)) {}
    bool agrees_;

protected:
    bool queryClose() override {
        steps_ << "ask " + name_;
        return agrees_;
    }
    void closeEvent(QCloseEvent* e) override {
        // The test below sees no second "ask" between the questions and the closings, so the yes
        // from the main window's round has to last until this call.
        if (!closeAllowed()) return e->ignore();
        steps_ << "close " + name_;
        e->accept();
    }

private:
    QStringList& steps_;
    QString name_;
};

// B refuses, so the round ends there: C is not asked, and A stays open although it agreed. Asking
// and closing one window after the other would already have lost A by the time B said no.
TEST_F(ShutdownTest, EveryWindowIsAskedBeforeAnyCloses) {
    recordSteps();
    auto main = startMain();
    // QPointer turns null when a window is deleted, so the check after the refused close can
    // detect a lost window without touching freed memory.
    QList<QPointer<GuardedChild>> children;
    for (const char* name : {"A", "B", "C"}) {
        children << new GuardedChild(steps, name, QString(name) != "B");
        main->showChild(children.back());
    }
    prompts->answer(Answer::Yes);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(steps, (QStringList{"ask A", "ask B"}));
    for (const auto& c : children) EXPECT_TRUE(c && c->isVisible());
    EXPECT_NE(main->navigationView(), nullptr);
    EXPECT_TRUE(g_db && g_db->isOpen());

    // Asked again, each is asked once more and closes on its yes.
    steps.clear();
    // A's yes from the first attempt must not count any more, or "ask A" would be missing from the
    // new list.
    children[1]->agrees_ = true;
    prompts->answer(Answer::Yes);
    EXPECT_TRUE(main->close());
    // The hooks' own steps follow the windows' six entries and are left out here.
    EXPECT_EQ(steps.mid(0, 6), (QStringList{"ask A", "ask B", "ask C", "close A", "close B", "close C"}));
}

// Two online-user rows show that the removal takes the operator who is leaving and nobody else:
// admin goes from 1 to 0, while 张三 stays at 1.
TEST_F(ShutdownTest, RunsItsStepsInOrder) {
    addNetUser(QStringLiteral("张三"));
    addNetUser(QStringLiteral("admin"));
    saveSettingText(QStringLiteral("Options"), QStringLiteral("AutoBackUp"), QStringLiteral("1"));
    recordSteps();
    auto main = startMain();
    main->showChild(new Child(steps, false));
    prompts->answer(Answer::Yes).answer(Answer::Yes);

    EXPECT_TRUE(main->close());
    EXPECT_EQ(steps, (QStringList{"child", "sales", "netuser", "pick", "backup"}));
    EXPECT_EQ(prompts->messages(), (QStringList{"退出系统吗", "备份数据吗？"}));
    EXPECT_EQ(prompts->calls()[0].icon, Icon::Question);
    // Button 2 is No and button 1 is Yes: a stray Enter keeps the program running, but accepts the
    // backup.
    EXPECT_EQ(prompts->calls()[0].defaultButton, 2);
    EXPECT_EQ(prompts->calls()[1].defaultButton, 1);
    EXPECT_EQ(g_db, nullptr);
    EXPECT_EQ(g_rsUser, nullptr);
    EXPECT_TRUE(pnlStatus.isNull());
    EXPECT_EQ(netUserRows(QStringLiteral("admin")), 0);
    EXPECT_EQ(netUserRows(QStringLiteral("张三")), 1);
}

// The backup option is on, so a No that failed to stop the shutdown would show up as further
// steps.
TEST_F(ShutdownTest, AnsweringNoKeepsEverything) {
    recordSteps();
    saveSettingText(QStringLiteral("Options"), QStringLiteral("AutoBackUp"), QStringLiteral("1"));
    auto main = startMain();
    prompts->answer(Answer::No);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(g_db && g_db->isOpen());
    EXPECT_NE(main->navigationView(), nullptr);
}

// The exit question gets its Yes, then the child refuses. The shutdown has to stop before the
// hooks run, because the program goes on and still needs its database and its online-user row.
TEST_F(ShutdownTest, AWindowThatRefusesToCloseKeepsTheProgramRunning) {
    addNetUser(QStringLiteral("admin"));
    recordSteps();
    auto main = startMain();
    main->showChild(new Child(steps, true));
    prompts->answer(Answer::Yes);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(steps, QStringList{"child"});
    EXPECT_TRUE(g_db && g_db->isOpen());
    EXPECT_EQ(netUserRows(QStringLiteral("admin")), 1);
}

TEST_F(ShutdownTest, NoBackupQuestionWithoutTheOption) {
    recordSteps();
    auto main = startMain();
    prompts->answer(Answer::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(prompts->messages(), QStringList{"退出系统吗"});
    EXPECT_EQ(steps, (QStringList{"sales", "netuser", "pick"}));
}

// DbErrorQuit shows its error first and then goes through the same two questions as a normal
// close, hence three answers. The difference is the database: it stays open during the backup and
// after it.
TEST_F(ShutdownTest, AnAbnormalEndKeepsTheDatabaseObjects) {
    addNetUser(QStringLiteral("admin"));
    saveSettingText(QStringLiteral("Options"), QStringLiteral("AutoBackUp"), QStringLiteral("1"));
    recordSteps();
    auto main = startMain();
    prompts->answer(Answer::OK).answer(Answer::Yes).answer(Answer::Yes);

    DbErrorQuit();
    EXPECT_TRUE(main->bUnload);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(prompts->messages().mid(1), (QStringList{"退出系统吗", "备份数据吗？"}));
    EXPECT_EQ(steps, (QStringList{"sales", "netuser", "pick", "backup, db open"}));
    EXPECT_TRUE(g_db && g_db->isOpen());
    EXPECT_EQ(netUserRows(QStringLiteral("admin")), 0);
}

// ---- Commands the menu carries out itself

TEST_F(MainWindowTest, CalculatorStartsWithAnArgumentList) {
    auto main = startMain();
    QString program;
    QStringList arguments;
    bool startable = true;
    // The hook takes the place of a real process start. It reads startable by reference, so the
    // test can make a later start fail by changing that variable.
    hookStartProgram = [&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return startable;
    };
    // Quotes keep a path with spaces together and are dropped: in the second row "/opt/my
    // calc/calc" becomes the program, "--mode" and "basic" its arguments.
    struct Case {
        const char* setting;
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"xcalc -rpn", "xcalc", {"-rpn"}},
        {"\"/opt/my calc/calc\" --mode basic", "/opt/my calc/calc", {"--mode", "basic"}},
        // No shell: a separator is only text handed to the program.
        {"xcalc; rm -rf ~", "xcalc;", {"rm", "-rf", "~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Calculator"), QString::fromUtf8(c.setting));
        main->run(QStringLiteral("mnuViewCalc"));
        EXPECT_EQ(program, QString::fromUtf8(c.program));
        EXPECT_EQ(arguments, c.arguments);
    }
    EXPECT_EQ(prompts->count(), 0);

    // The setting of the last row is still stored, which is why the message names "xcalc;".
    startable = false;
    main->run(QStringLiteral("mnuViewCalc"));
    EXPECT_TRUE(prompts->lastText().startsWith(QStringLiteral("错误号：53\n无法启动计算器程序：xcalc;")))
        << prompts->lastText().toStdString();

    // No setting and no calculator installed: said so, nothing started.
    DeleteSetting(kAppName, QStringLiteral("Options"), QStringLiteral("Calculator"));
    // PATH points at the test's own folder so that a calculator installed on the machine is not
    // found. It is put back before the checks, so later tests get the real value.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    // Cleared because it still holds "xcalc;" from the failed start; empty afterwards means that
    // the hook was not called.
    program.clear();
    main->run(QStringLiteral("mnuViewCalc"));
    qputenv("PATH", path);
    EXPECT_TRUE(program.isEmpty());
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("没有找到计算器程序"))) << prompts->lastText().toStdString();
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
    auto main = startMain();
    QList<QUrl> opened;
    hookOpenUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    const QString file = main->helpFile();
    // The test creates and removes a file at this path, so it stops here if one already exists
    // instead of deleting it.
    ASSERT_FALSE(QFile::exists(file));
    main->run(QStringLiteral("mnuHlpIndex"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prompts->lastText(), QStringLiteral("没有找到帮助文件：") + QDir::toNativeSeparators(file));
    EXPECT_EQ(prompts->last().icon, Icon::Exclamation);

    QFile help(file);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    prompts->clear();
    main->run(QStringLiteral("mnuHlpIndex"));
    // A file left behind would make the assertion above fail in the next run.
    QFile::remove(file);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(MainWindowTest, GoodsSearchAsksForTheWarehouse) {
    // Cleared so that K01 has to come from the stored setting and not from an earlier test.
    sDefaultKF.clear();
    saveSettingText(QStringLiteral("Options"), QStringLiteral("txtYF"), QStringLiteral("K01"));
    auto main = startMain();
    QStringList searched;
    fMain::setGoodsSearchHandler([&](const QString& kf) { searched << kf; });
    // The empty answer must end the command without a search, so two runs give one entry, "K07".
    prompts->answerText(QString()).answerText(QStringLiteral("K07"));
    main->run(QStringLiteral("mnuToolsFindYP"));
    main->run(QStringLiteral("mnuToolsFindYP"));
    EXPECT_EQ(searched, QStringList{"K07"});
    EXPECT_EQ(prompts->last().text, QStringLiteral("请输入要检索的库房编号："));
    EXPECT_EQ(prompts->last().input, QStringLiteral("K01"));
}

TEST_F(MainWindowTest, ViewItemsCarryTicksThatFollowTheirViews) {
    auto main = startMain();
    QAction* nav = main->action(QStringLiteral("mnuDaoHang"));
    QAction* status = main->action(QStringLiteral("mnuStatusBar"));
    QAction* data = main->action(QStringLiteral("mnuZLView"));
    EXPECT_TRUE(nav->isChecked());
    EXPECT_TRUE(status->isChecked());
    EXPECT_FALSE(data->isChecked());

    nav->trigger();
    EXPECT_EQ(main->navigationView(), nullptr);
    EXPECT_FALSE(nav->isChecked());
    nav->trigger();
    ASSERT_NE(main->navigationView(), nullptr);
    EXPECT_TRUE(nav->isChecked());
    // Closed by its close box: the tick goes once the view is gone.
    main->navigationView()->parentWidget()->close();
    // Closing merely posts the deletion, and no event loop is running here to carry it out, so it
    // is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(nav->isChecked());

    status->trigger();
    // isHidden() looks at the widget's own state, while isVisible() would also depend on whether
    // the main window is shown.
    EXPECT_TRUE(main->Pic->isHidden());
    EXPECT_FALSE(status->isChecked());
    status->trigger();
    EXPECT_FALSE(main->Pic->isHidden());

    QList<bool> shown;
    fMain::setToggleHandler(QStringLiteral("mnuZLView"), [&](bool on) { shown << on; });
    data->trigger();
    data->trigger();
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    EXPECT_FALSE(data->isChecked());
}

TEST_F(MainWindowTest, WindowItemsArrangeTheChildWindows) {
    auto main = startMain();
    main->resize(800, 600);
    main->action(QStringLiteral("mnuDaoHang"))->trigger();  // only the two windows below
    QMdiSubWindow* a = main->showChild(new QWidget);
    QMdiSubWindow* b = main->showChild(new QWidget);
    const QRect area = main->mdiArea()->viewport()->rect();

    main->run(QStringLiteral("mnuWindowTileHorizontal"));
    EXPECT_EQ(a->width(), area.width());
    EXPECT_EQ(b->width(), area.width());
    // The heights must add up to the whole area, so an odd pixel has to go to one of the windows:
    // 501 would split as, say, 250 and 251.
    EXPECT_EQ(a->height() + b->height(), area.height());
    EXPECT_NE(a->y(), b->y());

    main->run(QStringLiteral("mnuWindowTileVertical"));
    EXPECT_EQ(a->height(), area.height());
    EXPECT_EQ(a->width() + b->width(), area.width());
    EXPECT_NE(a->x(), b->x());

    // The window list names the open windows.
    a->setWindowTitle(QStringLiteral("货品入库单"));
    QMenu* windows = main->menu(QStringLiteral("mnuWindow"));
    // The list is filled when the menu is about to open. No menu opens in this test, so the signal
    // is sent by hand.
    emit windows->aboutToShow();
    QStringList texts;
    for (QAction* item : windows->actions())
        texts << item->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 货品入库单"))) << texts.join('|').toStdString();
}

// The main window after a login, drawn offscreen: the status panels show
// their texts in full and do not overlap. Set JXC_SHELL_PNG to a file name to
// keep the picture.
TEST_F(MainWindowTest, DrawsItsStatusPanelsAndMenusReadably) {
    ScopedTestClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    auto main = startMain();
    main->resize(1024, 700);
    const QImage image = main->grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const QString keep = qEnvironmentVariable("JXC_SHELL_PNG"); !keep.isEmpty())
        image.save(keep);

    EXPECT_EQ(main->statusPanel(4)->text(), QStringLiteral("2024-05-06"));
    EXPECT_EQ(main->statusPanel(5)->text(), QStringLiteral("09:30"));
    for (int i = 1; i <= 7; ++i) {
        QLabel* p = main->statusPanel(i);
        EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()), p->contentsRect().width()) << i;
        // The last panel has no right-hand neighbour. QRect::right() is left plus width minus 1: a
        // panel at 0 that is 100 wide ends at 99, so a neighbour starting at 100 touches it
        // without overlapping.
        if (i < 7) {
            EXPECT_LE(p->geometry().right(), main->statusPanel(i + 1)->geometry().left()) << i;
        }
    }
    // The sub-window's geometry is relative to the viewport of the MDI area, so it can be compared
    // with the viewport's own rectangle.
    const QRect nav = main->navigationView()->parentWidget()->geometry();
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(nav));
}

}  // namespace
}  // namespace jxc::test
