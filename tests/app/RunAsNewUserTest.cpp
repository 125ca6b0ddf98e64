// The program as a new user meets it: an empty settings folder and the
// fresh data file in the user's data folder, the main window's load with the
// login, a master-data window opened from the menu and closed, every menu
// item opened once and closed, and the shutdown. Afterwards this computer's online-user row is gone.
#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "masterdata/MasterForm.h"
#include "masterdata/MasterWindows.h"
#include "shell/MainMenu.h"
#include "shell/Options.h"
#include "shell/ShellHooks.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The commands the main window carries out itself, without a window of another part.
const QStringList kOwnCommands = {"mnuSysExit",   "mnuNetUser",       "mnuSysPrintSetup",        "mnuViewCalc",
                                  "mnuHlpIndex",  "mnuAbout",         "mnuDaoHang",              "mnuStatusBar",
                                  "mnuZLView",    "mnuToolsFindYP",   "mnuWindowCascade",        "mnuWindowTileHorizontal",
                                  "mnuWindowTileVertical", "mnuWindowArrangeIcons"};

// Items without a handler: none, every window is built.
const QStringList kNotBuiltYet = {};

// Runs every enabled menu item once and closes what it opened: dialogs shown
// modally are dismissed as they come up, windows and MDI children closed after.
// Returns the items that neither have a handler nor are the main window's own.
QStringList openEveryMenuItem(fMain& main, test::ScriptedPrompter& prompts) {
    QStringList silent;
    QTimer dismiss;
    bool modalSeen = false;
    QObject::connect(&dismiss, &QTimer::timeout, [&modalSeen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalSeen = true;
            test::closeModal(modal);
        }
    });
    dismiss.start(30);
    for (const MenuDef& menu : mainMenus()) {
        for (const MenuItemDef& item : menu.items) {
            if (!test::choosableMenuItem(item)) continue;
            if (!kOwnCommands.contains(item.name) && !fMain::hasHandler(item.name)) {
                silent << item.name;
                continue;
            }
            const QWidgetList before = QApplication::topLevelWidgets();
            prompts.clear();
            modalSeen = false;
            main.run(item.name);
            QApplication::processEvents();
            bool shown = modalSeen || prompts.count() > 0 || !main.mdiArea()->subWindowList().isEmpty();
            if (item.checkable) main.run(item.name);  // a view item: shown, then hidden again
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w != &main) {
                    shown = true;
                    w->close();
                }
            // Each window of another part shows itself, a dialog or a message.
            if (!kOwnCommands.contains(item.name)) EXPECT_TRUE(shown) << item.name.toStdString();
            main.mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }
    return silent;
}

int onlineUsers(const QString& path) {
    auto db = Database::open(path, dbPassword1());
    return db->scalar("SELECT count(*) FROM NetUser").toInt();
}

TEST(RunAsNewUser, LogsInOpensEveryMenuItemAndLeavesNoOnlineUserBehind) {
    test::NewUserFiles files;
    const QString& delivered = files.delivered;
    test::ScriptedPrompter prompts;  // every question takes its default, but the exit question

    installProgramHooks();
    auto* main = new fMain;
    const bool loginShown = test::loadAndLogIn(*main);

    ASSERT_TRUE(loginShown);
    ASSERT_TRUE(main->bEnter);
    EXPECT_EQ(sCzyName, "admin");
    EXPECT_EQ(onlineUsers(delivered), 1);

    main->run("mnuZLcangKu");
    QWidget* warehouses = masterWindow("fZLcangKu");
    ASSERT_NE(warehouses, nullptr);
    EXPECT_TRUE(warehouses->isVisible());
    warehouses->close();

    // Every menu item opens something once and is closed again; none is silent.
    QStringList started;
    hookStartProgram = [&](const QString& program, const QStringList&) {
        started << program;
        return true;
    };
    EXPECT_EQ(openEveryMenuItem(*main, prompts), kNotBuiltYet);
    hookStartProgram = nullptr;
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(sCzyName, "admin");

    prompts.answer(Answer::Yes);  // 退出系统吗
    EXPECT_TRUE(main->close());
    EXPECT_EQ(prompts.messages().filter("退出系统吗").size(), 1);
    EXPECT_EQ(onlineUsers(delivered), 0);
    delete main;
    releaseConnection();
}

// A first start with nothing but the build's delivered file: the shop's data
// file is made in the user's data folder and opened there, and the exit
// backup (its folder left empty in the options) goes there too; nothing is
// written beside the program.
TEST(RunAsNewUser, TheShopsDataAndItsExitBackupLiveInTheUsersDataFolder) {
    test::TempDir settings;
    ScopedSettingsFolder scopedSettings{settings.path()};
    const QDir data(programFolder());
    for (const QString& name : {"clQtx.dat", "qtxBackUp.dat"}) QFile::remove(data.filePath(name));
    ASSERT_TRUE(QFileInfo::exists(deliveredDataFile()));
    const QStringList besideTheProgram = QDir(installFolder()).entryList(QDir::Files);
    test::ScriptedPrompter prompts;

    installProgramHooks();
    auto* main = new fMain;
    ASSERT_TRUE(test::loadAndLogIn(*main));
    ASSERT_TRUE(main->bEnter);
    EXPECT_EQ(sDataPath, data.filePath("clQtx.dat"));
    EXPECT_EQ(onlineUsers(sDataPath), 1);
    saveSettingText("Options", "AutoBackUp", "1");  // as the options dialog stores its box

    prompts.answer(Answer::Yes);  // 退出系统吗
    prompts.answer(Answer::Yes);  // 备份数据吗？
    EXPECT_TRUE(main->close());
    const QString backup = data.filePath("qtxBackUp.dat");
    EXPECT_TRUE(prompts.messages().contains("备份数据吗？")) << prompts.messages().join(" | ").toStdString();
    EXPECT_TRUE(prompts.messages().contains("备份数据至：" + backup + "完成。按确定后您可以退出了。"))
        << prompts.messages().join(" | ").toStdString();
    delete main;
    releaseConnection();
    EXPECT_EQ(Database::open(backup, dbPassword1())->scalar("SELECT 姓名 FROM Users").toString(), "admin");
    EXPECT_EQ(QDir(installFolder()).entryList(QDir::Files), besideTheProgram);
    for (const QString& name : {"clQtx.dat", "qtxBackUp.dat"}) QFile::remove(data.filePath(name));
}

}  // namespace
