// The login: finding and opening the data file, the password check, the
// online-user row, the reopening after an invalid object and the automatic
// repair after an abnormal end.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Password.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/Login.h"
#include "shell/Maintenance.h"
#include "shell/Options.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

const QString kGiveUp = "终止系统运行吗?";
const QString kWrongPassword = "密码错误!";
const QString kAlreadyIn = " 已登陆系统或上次登陆后没有正常退出！";
const QString kNoTitle = "您还未设置缺省的系统参数，请设置参数。以后您可以点击菜单“系统”-“选项”设置参数。";
const QString kAutoRepairFailed = "自动修复系统失败！请在登陆窗口中点击‘∨’选择修复数据库！";
const QDateTime kNow(QDate(2024, 4, 15), QTime(10, 0));

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        hookEndProgramNow = [this] { ++ended; };
        saveSettingText("System", "Title", "测试系统");
    }
    void TearDown() override {
        removeOwnOnlineUser();
        releaseConnection();
        hookEndProgramNow = nullptr;
        sDataPath.clear();
        sCzyName.clear();
    }

    // Fakes of the main window and the maintenance windows that record their use.
    LoginServices services() {
        LoginServices s;
        s.defaultDataFile = [this] { return defaultFile; };
        s.compactDataFile = [this](QWidget*) {
            ++compactions;
            if (!compactionRuns) return false;
            releaseConnection();  // as the compaction leaves it: closed
            return true;
        };
        s.showOptions = [this](QWidget*) { rowsWhenOptionsShown = netUserRows("admin"); };
        s.runEnds = [] { return false; };
        return s;
    }
    // The delivered file plus the operator 张三 (password `zhangPwd` as stored)
    // as the default data file.
    void prepareDataFile(const QVariant& zhangPwd = hashPassword("abc")) {
        auto db = test::openCopy(dir.path());
        db->execute(R"(INSERT INTO "Users"("编号", "姓名", "是操作员", "PWD") VALUES('02', '张三', 1, ?))", {zhangPwd});
        db->close();
        defaultFile = db->path();
    }
    std::unique_ptr<LoginController> loaded() {
        auto c = std::make_unique<LoginController>(services());
        c->load();
        return c;
    }
    static void choose(LoginController& c, const QString& name) {
        c.selectOperator(int(c.operators().indexOf(name)));
        ASSERT_TRUE(c.okEnabled()) << name.toStdString();
    }
    QVariant stored(const QString& sql, const QVariantList& params = {}) {
        auto db = Database::open(defaultFile, dbPassword1());
        return db->scalar(sql, params);
    }
    int netUserRows(const QString& name) {
        return stored("SELECT count(*) FROM NetUser WHERE UserName = ?", {name}).toInt();
    }
    void addNetUser(const QString& name, const QString& computer, const QString& time, int rowid) {
        auto db = Database::open(defaultFile, dbPassword1());
        db->execute("INSERT INTO NetUser(rowid, UserName, Time, Computer) VALUES(?, ?, ?, ?)",
                    {rowid, name, time, computer});
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScopedTestClock clock{kNow};
    ScriptedPrompter prompts;
    QString defaultFile;
    int ended = 0;
    int compactions = 0;
    bool compactionRuns = true;
    int rowsWhenOptionsShown = -1;
};

// ---- Finding the data file

TEST_F(LoginTest, WithoutAnyDataFileReportsAsksAndOffersTheFileWithTheHint) {
    prepareDataFile();
    const QString wanted = defaultFile;
    defaultFile = dir.file("missing/clQtx.dat");
    QFile junk(dir.file("junk.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    prompts.answer(Answer::OK).answer(Answer::No).answerPath(junk.fileName());  // a file that is no data file
    prompts.answer(Answer::No).answerPath(wanted);
    auto c = loaded();

    const auto& calls = prompts.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[0].text.startsWith("错误号：3024\n")) << calls[0].text.toStdString();
    EXPECT_EQ(calls[1].text, kGiveUp);  // OpenDataBase reported the failure itself
    EXPECT_EQ(calls[1].icon, Icon::Exclamation);
    EXPECT_EQ(calls[1].buttons, Buttons::YesNo);
    EXPECT_EQ(calls[1].defaultButton, 1);
    EXPECT_EQ(calls[2].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(calls[2].filter, "进销存系统数据文件 (clQtx.dat);;系统数据备份文件 (qtxBackUp.dat);;所有文件 (*)");
    // Neither password opens the junk file: its description comes with the question.
    EXPECT_TRUE(calls[3].text.endsWith(kGiveUp));
    EXPECT_GT(calls[3].text.size(), kGiveUp.size());
    EXPECT_EQ(calls[4].kind, ScriptedPrompter::Kind::OpenFile);

    const QString hint = "---初始密码为" + adminInitialPassword();
    EXPECT_EQ(c->caption(), "系统登陆" + hint + hint);
    EXPECT_FALSE(c->closed());
    EXPECT_EQ(sDataPath, wanted);
    EXPECT_EQ(GetSetting(kAppName, programFolderSection(), "DataPath"), wanted);
    EXPECT_EQ(c->operators(), QStringList({"admin", "张三"}));
    EXPECT_EQ(c->height(), LoginController::kHeightFirstRun);
    EXPECT_TRUE(c->welcomeVisible());
}

TEST_F(LoginTest, GivingUpAtTheFileQuestionEndsTheRun) {
    defaultFile = dir.file("clQtx.dat");  // not there
    prompts.answer(Answer::OK).answer(Answer::Yes);
    auto c = loaded();
    EXPECT_TRUE(c->closed());
    EXPECT_TRUE(c->gaveUp());
    EXPECT_FALSE(c->entered());
    EXPECT_EQ(prompts.count(), 2);  // the report and the question, no file dialog
    EXPECT_FALSE(HasSetting(kAppName, programFolderSection(), "DataPath"));
}

// ---- Password check

TEST_F(LoginTest, PasswordCheck) {
    prepareDataFile();
    auto c = loaded();
    choose(*c, "张三");

    c->ok();  // empty box, first press: nothing but the focus
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(c->takeFocus(), LoginController::Focus::Password);
    EXPECT_EQ(c->passwordTag(), "T");

    for (const QString& typed : {QString(), QString("ABC"), QString("abcd")}) {
        SCOPED_TRACE(typed.toStdString());
        prompts.clear();
        c->setPassword(typed);
        c->ok();
        EXPECT_EQ(prompts.messages(), QStringList({kWrongPassword}));
        EXPECT_EQ(prompts.last().icon, Icon::Critical);
        EXPECT_EQ(prompts.beeps(), 1);
        EXPECT_EQ(c->takeFocus(), LoginController::Focus::PasswordSelectAll);
        EXPECT_FALSE(c->entered());
    }
    // A maintenance action needs the password as well.
    c->setOption(LoginController::Compact);
    c->ok();
    EXPECT_EQ(compactions, 0);

    c->setOption(LoginController::LogIn);
    c->setPassword("abc");
    prompts.clear();
    c->ok();
    EXPECT_TRUE(c->entered());
    EXPECT_TRUE(c->closed());
    EXPECT_EQ(sCzyName, "张三");
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(LoginTest, StoredPlainPasswordIsAcceptedOnceAndReplacedByAHash) {
    for (const QString& plain : {QString("pw1"), QString("")}) {
        SCOPED_TRACE(plain.toStdString());
        prepareDataFile(plain);
        auto c = loaded();
        choose(*c, "张三");
        c->setPassword(plain);
        c->ok();  // an empty password logs in at the first press
        EXPECT_TRUE(c->entered());
        const QString now = stored(R"(SELECT PWD FROM Users WHERE "姓名" = '张三')").toString();
        EXPECT_TRUE(isPasswordHash(now));
        bool wasPlain = true;
        EXPECT_TRUE(verifyPassword(plain, now, &wasPlain));
        EXPECT_FALSE(wasPlain);
        EXPECT_EQ(g_rsUser->text("姓名"), "张三");  // rights are checked on this row
        removeOwnOnlineUser();
        releaseConnection();
    }
}

TEST_F(LoginTest, OperatorWithoutPasswordNeverLogsIn) {
    prepareDataFile(QVariant());
    auto c = loaded();
    choose(*c, "张三");
    c->ok();
    c->ok();
    EXPECT_EQ(prompts.messages(), QStringList({kWrongPassword}));
    EXPECT_FALSE(c->entered());
}

TEST_F(LoginTest, MaintenanceChoicesWorkOnTheClosedFileAndReopenIt) {
    struct Case {
        const char* name;
        int option;
        bool restoreDone;
    };
    const Case cases[] = {
        {"repair and verify", LoginController::RepairAndVerify, false},
        {"restore cancelled", LoginController::Restore, false},
        {"restore done", LoginController::Restore, true},
    };
    prepareDataFile();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool openWhileRunning = true;
        LoginServices s = services();
        s.repairAndVerify = [&](QWidget*) { openWhileRunning = g_db && g_db->isOpen(); };
        s.restoreFromBackup = [&](QWidget*) {
            openWhileRunning = g_db && g_db->isOpen();
            return k.restoreDone;
        };
        LoginController c(s);
        c.load();
        choose(c, "admin");
        c.setPassword(adminInitialPassword());
        c.setOption(k.option);
        c.ok();
        EXPECT_FALSE(openWhileRunning);
        EXPECT_FALSE(c.entered());
        EXPECT_EQ(c.closed(), k.restoreDone);
        EXPECT_EQ(c.gaveUp(), k.restoreDone);
        if (!k.restoreDone) {
            EXPECT_TRUE(g_db && g_db->isOpen());
            EXPECT_EQ(c.selectedOperator(), -1);  // to be chosen again on the reopened file
            EXPECT_FALSE(c.okEnabled());
        }
        EXPECT_EQ(netUserRows("admin"), 0);
        releaseConnection();
    }
}

// ---- Choosing another data file

TEST_F(LoginTest, AdministratorMakesTheLoginForgetTheStoredPath) {
    prepareDataFile();
    saveSettingText("Options", "Repair", "1");
    SaveSetting(kAppName, programFolderSection(), "DataPath", defaultFile);
    auto c = loaded();
    EXPECT_EQ(c->height(), LoginController::kHeightShort);
    for (const auto& [name, password] : {std::pair{"张三", "abc"}, std::pair{"admin", "wrong"}}) {
        SCOPED_TRACE(name);
        prompts.clear();
        choose(*c, name);
        c->setPassword(password);
        c->adminRelocate();
        EXPECT_EQ(prompts.messages(), QStringList({"请选择操作员为admin并录入其密码！"}));
        EXPECT_EQ(c->height(), LoginController::kHeightShort);
    }
    prompts.clear();
    choose(*c, "admin");
    c->setPassword(adminInitialPassword());
    c->adminRelocate();
    EXPECT_EQ(prompts.count(), 0);  // the default file opens at once
    EXPECT_EQ(c->height(), LoginController::kHeightFirstRun);
    EXPECT_TRUE(c->welcomeVisible());
    EXPECT_EQ(c->operators(), QStringList({"admin", "张三"}));
    EXPECT_EQ(c->selectedOperator(), -1);
    EXPECT_EQ(GetSetting(kAppName, programFolderSection(), "DataPath"), defaultFile);
}

TEST_F(LoginTest, RelocationKeepsThePreviousFileWhenTheChosenOneDoesNotOpen) {
    prepareDataFile();
    const QString first = defaultFile;
    auto c = loaded();
    c->activate();
    QFile junk(dir.file("junk.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    prompts.answerPath(junk.fileName());
    c->relocate();
    EXPECT_EQ(prompts.calls().front().filter, "数据文件 (clQtx.dat);;所有文件 (*)");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().front().startsWith("错误号："));
    EXPECT_EQ(sDataPath, first);
    EXPECT_EQ(c->pathLabel(), first);
    EXPECT_EQ(GetSetting(kAppName, programFolderSection(), "DataPath"), first);
    EXPECT_EQ(g_ws.database(), g_db);  // transactions still run on the file in use

    choose(*c, "admin");
    QDir(dir.path()).mkdir("other");
    const QString other = test::copyFixture(dir.file("other"));
    prompts.answerPath(other);
    c->relocate();
    EXPECT_EQ(sDataPath, other);
    EXPECT_EQ(c->pathLabel(), other);
    EXPECT_EQ(GetSetting(kAppName, programFolderSection(), "DataPath"), other);
    EXPECT_FALSE(c->okEnabled());  // the operator is looked up again in the new file
}

// ---- Online users

TEST_F(LoginTest, SecondLoginOfAnOperatorTakesItsRowOver) {
    prepareDataFile();
    addNetUser("admin", "OTHER-PC", "2024-04-14 08:00:00", 7);
    saveSettingText("System", "Title", "");  // never configured: notice and options first
    auto c = loaded();
    choose(*c, "admin");
    c->setPassword(adminInitialPassword());
    c->ok();

    ASSERT_TRUE(c->entered());
    EXPECT_EQ(prompts.messages(), QStringList({kNoTitle, "admin" + kAlreadyIn}));
    EXPECT_EQ(rowsWhenOptionsShown, 1);
    EXPECT_EQ(netUserRows("admin"), 1);
    EXPECT_EQ(stored("SELECT rowid FROM NetUser").toInt(), 7);
    EXPECT_EQ(stored("SELECT Time FROM NetUser").toString(), "2024-04-15 10:00:00");
    EXPECT_EQ(stored("SELECT Computer FROM NetUser").toString(), thisComputerName());
}

TEST_F(LoginTest, ShutdownRemovesOnlyTheRowThisCopyWrote) {
    prepareDataFile();
    auto c = loaded();
    choose(*c, "admin");
    c->setPassword(adminInitialPassword());
    c->ok();
    ASSERT_EQ(netUserRows("admin"), 1);
    const int own = stored("SELECT rowid FROM NetUser").toInt();
    // The same operator logged in from another computer; its row comes first.
    addNetUser("admin", "OTHER-PC", "2024-04-15 09:00:00", own - 100);

    removeOwnOnlineUser();
    EXPECT_EQ(netUserRows("admin"), 1);
    EXPECT_EQ(stored("SELECT Computer FROM NetUser").toString(), "OTHER-PC");
}

TEST_F(LoginTest, ShutdownLeavesARowAnotherCopyTookOver) {
    prepareDataFile();
    auto c = loaded();
    choose(*c, "admin");
    c->setPassword(adminInitialPassword());
    c->ok();
    g_db->execute("UPDATE NetUser SET Time = '2024-04-15 11:00:00', Computer = 'OTHER-PC'");
    removeOwnOnlineUser();
    EXPECT_EQ(netUserRows("admin"), 1);
}

// ---- Reopening after an invalid object

TEST_F(LoginTest, InvalidObjectReopensTheDataFile) {
    prepareDataFile();
    auto c = loaded();
    choose(*c, "admin");
    c->setPassword(adminInitialPassword());

    // The compaction closed the database: OK reopens it and logs in.
    releaseConnection();
    c->ok();
    EXPECT_TRUE(c->entered());
    EXPECT_TRUE(g_db && g_db->isOpen());
    EXPECT_EQ(prompts.count(), 0);

    // Choosing an operator reopens too.
    auto d = loaded();
    releaseConnection();
    choose(*d, "张三");
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(LoginTest, OperatorChoiceGivesUpReopeningAfterNineTries) {
    prepareDataFile();
    auto c = loaded();
    releaseConnection();
    QFile::remove(defaultFile);  // every reopening fails and is reported
    c->selectOperator(0);
    EXPECT_EQ(prompts.messages().size(), 9);
    EXPECT_FALSE(c->okEnabled());
    prompts.clear();
    c->selectOperator(1);  // the counter is spent: no reopening, no message
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_FALSE(c->okEnabled());
}

// ---- Automatic repair after an abnormal end

TEST_F(LoginTest, AutomaticRepairAfterAnAbnormalEnd) {
    struct Case {
        const char* name;
        QString repair;  // Options/Repair; null: missing
        bool adminPassword;
        bool compactionRuns;  // false: its question is answered No
        int compactions;
        QStringList messages;
    };
    const Case cases[] = {
        {"not armed", QString(), true, true, 0, {}},
        {"armed", "0", true, true, 1, {}},
        {"armed, compaction declined", "0", true, false, 1, {}},
        {"armed, admin without password", "0", false, true, 0, {kAutoRepairFailed}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        compactions = 0;
        compactionRuns = k.compactionRuns;
        prompts.clear();
        prepareDataFile();
        if (!k.adminPassword) {
            auto db = Database::open(defaultFile, dbPassword1());
            db->execute("UPDATE Users SET PWD = NULL WHERE \"姓名\" = 'admin'");
        }
        if (k.repair.isNull()) DeleteSetting(kAppName, "Options", "Repair");
        else saveSettingText("Options", "Repair", k.repair);
        auto c = loaded();
        choose(*c, "张三");
        c->activate();
        EXPECT_EQ(compactions, k.compactions);
        EXPECT_EQ(prompts.messages(), k.messages);
        EXPECT_EQ(c->option(), LoginController::LogIn);
        EXPECT_TRUE(c->password().isEmpty());
        EXPECT_EQ(c->pathLabel(), sDataPath);
        const bool compacted = k.compactions && k.compactionRuns;
        EXPECT_EQ(c->okEnabled(), !compacted);  // a compaction clears the choice
        if (compacted) {
            // The next choice reopens the closed data file and finds the operator.
            choose(*c, "张三");
            EXPECT_TRUE(g_db && g_db->isOpen());
        }
        EXPECT_EQ(g_rsUser->text("姓名"), "张三");  // the password is checked on the chosen row
        releaseConnection();
    }
}

// The repair armed by an abnormal end is not blocked for ever by the row a
// crashed copy on another computer left: once the operator confirms that copy
// is gone, the compaction runs, clears the row and disarms the repair.
TEST_F(LoginTest, ArmedRepairGoesPastAStaleOnlineUserAfterYes) {
    prepareDataFile();
    addNetUser("张三", "OTHER-PC", "2024-04-14 17:30:00", 5);
    saveSettingText("Options", "Repair", "0");
    setMaintenanceFolder(dir.path());
    LoginServices s = services();
    s.compactDataFile = defaultLoginServices().compactDataFile;
    LoginController c(s);
    c.load();
    choose(c, "张三");
    prompts.answer(Answer::Yes).answer(Answer::Yes);
    c.activate();
    setMaintenanceFolder({});
    EXPECT_EQ(prompts.messages(),
              (QStringList{"系统发现上次操作异常，请退出所有连接本系统数据库的软件，按‘是’修复数据库！",
                           "以下计算机的联机记录仍在，但它们似乎已经退出：\n"
                           "OTHER-PC：操作员 张三，登陆时间 2024-04-14 17:30:00\n"
                           "继续操作将清除这些联机记录。是否继续？",
                           "修复压缩数据成功!：" + defaultFile}));
    EXPECT_EQ(settingText("Options", "Repair"), "1");
    EXPECT_EQ(netUserRows("张三"), 0);
    releaseConnection();
}

// The short window (2100 twips) shows the operator frame and the three buttons
// only; "∨" opens the tall one with the options, the path and 重定位.
TEST_F(LoginTest, ShortWindowShowsNothingOfTheOptionsUntilOpened) {
    prepareDataFile();
    saveSettingText("Options", "Repair", "1");
    SaveSetting(kAppName, programFolderSection(), "DataPath", defaultFile);
    fEnter dlg(nullptr, services());
    ASSERT_TRUE(dlg.startUp());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const auto shown = [&dlg] {
        QStringList names;
        for (QWidget* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && QRect(QPoint(0, 0), dlg.size()).intersects(w->geometry())) names << w->objectName();
        names.sort();
        return names;
    };
    EXPECT_EQ(dlg.height(), 1650 / 15);  // 2100 twips less the caption bar and borders
    EXPECT_EQ(shown(), QStringList({"cmdCancel", "cmdOk", "cmdOptions", "fraCZY"}));
    QTest::mouseClick(dlg.cmdOptions, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList({"cmdCancel", "cmdOk", "cmdOptions", "cmdPath", "fraCZY", "fraOptions",
                                    "lblPath", "lblPathCaption"}));
    QTest::mouseClick(dlg.cmdOptions, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList({"cmdCancel", "cmdOk", "cmdOptions", "fraCZY"}));
    dlg.close();
}

// ---- A first start, as a new user meets it

// The build's delivered file, beside the program, is copied into the user's
// data folder, which the login opens and remembers; the delivered file stays
// as it was.
TEST_F(LoginTest, FirstStartWithTheDeliveredFileLogsTheAdministratorIn) {
    DeleteSetting(kAppName, "System");  // an empty settings folder
    const QString working = QDir(programFolder()).filePath("clQtx.dat");
    QFile::remove(working);
    struct RemoveFile {
        QString path;
        ~RemoveFile() { QFile::remove(path); }
    } cleanup{working};
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(QFile::exists(deliveredDataFile())) << "the build makes " << deliveredDataFile().toStdString();
    // The day the build made the file: a later day would add the new-day notice.
    const QDate built = QDate::fromString(
        Database::open(deliveredDataFile(), dbPassword1())->scalar("SELECT Date FROM AutoNum").toString().left(10),
        Qt::ISODate);
    ScopedTestClock onTheBuildDay{QDateTime(built, QTime(10, 0))};
    const QByteArray shipped = bytesOf(deliveredDataFile());
    defaultFile = working;

    fMain main;
    QString welcome;
    bool optionsShown = false;
    QTimer::singleShot(100, [&] {
        auto* dlg = qobject_cast<fEnter*>(QApplication::activeModalWidget());
        if (!dlg) return;
        welcome = dlg->lblWelcome->isVisible() ? dlg->lblWelcome->text() : QString();
        dlg->cboCZY->setCurrentIndex(0);
        emit dlg->cboCZY->activated(0);
        QTest::keyClicks(dlg->txtId, adminInitialPassword());
        // The system was never configured: the options dialog comes up; leave it.
        QTimer::singleShot(100, [&] {
            if (auto* options = qobject_cast<Options*>(QApplication::activeModalWidget())) {
                optionsShown = true;
                options->reject();
            }
        });
        QTest::mouseClick(dlg->cmdOk, Qt::LeftButton);
    });
    EXPECT_TRUE(runLogin(main));

    EXPECT_TRUE(main.bEnter);
    EXPECT_FALSE(main.bUnload);
    EXPECT_EQ(sCzyName, "admin");
    EXPECT_EQ(main.statusPanel(3)->text(), "admin");
    EXPECT_EQ(welcome, "欢迎您试用本系统，您是第一次启动本系统，请记住管理员初始密码为：" + adminInitialPassword());
    EXPECT_EQ(prompts.messages(), QStringList({kNoTitle}));
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(netUserRows("admin"), 1);
    EXPECT_EQ(sDataPath, working);
    EXPECT_EQ(GetSetting(kAppName, programFolderSection(), "DataPath"), working);
    EXPECT_EQ(bytesOf(deliveredDataFile()), shipped);

    // The next start finds the stored path and uses the short layout.
    releaseConnection();
    prompts.clear();
    LoginController next;
    next.load();
    EXPECT_EQ(next.height(), LoginController::kHeightShort);
    EXPECT_TRUE(next.optionsFrameVisible());
    EXPECT_EQ(prompts.count(), 0);
}

}  // namespace
