// The program as a new user meets it: an empty settings folder and the
// delivered data file beside the program, the main window's load with the
// login, a master-data window opened from the menu and closed, and the
// shutdown. Afterwards this computer's online-user row is gone.
#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/Secrets.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "masterdata/MasterForm.h"
#include "masterdata/MasterWindows.h"
#include "shell/Options.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

int onlineUsers(const QString& path) {
    auto db = Database::open(path, dbPassword1());
    return db->scalar("SELECT count(*) FROM NetUser").toInt();
}

TEST(RunAsNewUser, LogsInOpensAWindowAndLeavesNoOnlineUserBehind) {
    test::TempDir settings;
    ScopedSettingsFolder scopedSettings(settings.path());
    test::ScriptedPrompter prompts;  // every question takes its default, but the exit question
    const QString delivered = test::copyFixture(programFolder());
    struct RemoveFile {
        QString path;
        ~RemoveFile() { QFile::remove(path); }
    } cleanup{delivered};

    installProgramHooks();
    auto* main = new fMain;
    bool loginShown = false;
    QTimer::singleShot(100, [&] {
        auto* dlg = qobject_cast<fEnter*>(QApplication::activeModalWidget());
        if (!dlg) return;
        loginShown = true;
        dlg->cboCZY->setCurrentIndex(0);
        Q_EMIT dlg->cboCZY->activated(0);
        QTest::keyClicks(dlg->txtId, adminInitialPassword());
        // Never configured: the options dialog comes up once; close it.
        QTimer::singleShot(100, [] {
            if (auto* options = qobject_cast<Options*>(QApplication::activeModalWidget())) options->reject();
        });
        QTest::mouseClick(dlg->cmdOk, Qt::LeftButton);
    });
    main->load();

    ASSERT_TRUE(loginShown);
    ASSERT_TRUE(main->bEnter);
    EXPECT_EQ(sCzyName, "admin");
    EXPECT_EQ(onlineUsers(delivered), 1);

    main->run("mnuZLcangKu");
    QWidget* warehouses = masterWindow("fZLcangKu");
    ASSERT_NE(warehouses, nullptr);
    EXPECT_TRUE(warehouses->isVisible());
    warehouses->close();

    prompts.answer(Answer::Yes);  // 退出系统吗
    EXPECT_TRUE(main->close());
    EXPECT_EQ(prompts.messages().filter("退出系统吗").size(), 1);
    EXPECT_EQ(onlineUsers(delivered), 0);
    delete main;
    releaseConnection();
}

}  // namespace
