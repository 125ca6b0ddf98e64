// Operators and rights: the administrator's dialog, adding an operator from
// the staff, deleting, the change of operator and the own password change.
#include "data/Globals.h"
#include "data/Password.h"
#include "data/Secrets.h"
#include "platform/Settings.h"
#include "shell/Operators.h"
#include "shell/PasswordChange.h"
#include "shell/Rights.h"
#include "shell/ShellHooks.h"
#include "shell/fMain.h"
#include "shell/sCngCZY.h"
#include "shell/sUser.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

// Tests operator management, the password changes and the main window's operator commands against
// a copy of the database. Most tests queue answers in the scripted prompter, drive a controller or
// dialog, and then read the Users table back to see what was really written. The code under test
// shares global state: g_db, the operator's name in sCzyName, g_rsUser on that operator's row,
// g_rsCZY as the operator list and iOpenForms. The fixture therefore fills these before each test
// and resets them afterwards. The second fixture adds a loaded main window on top of the first.
const QString kAdmin = QStringLiteral("admin");
const QString kStaff = QStringLiteral("张三");     // a staff row, not an operator
const QString kOperator = QStringLiteral("李四");  // an operator with the password "li4"

// The temporary folder is declared before the settings member because that member is built from
// its path. Members are destroyed in reverse order, so the folder also outlives it.
class OperatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_db = test::openCopy(dir.path());
        g_ws.setDatabase(g_db);
        // PWD is not given here and stays NULL, which the adding test later relies on to prove
        // that refused input wrote nothing.
        g_db->execute(QStringLiteral("INSERT INTO Users(编号, 姓名, 是操作员, 入库单) VALUES('02', ?, 0, 0)"), {kStaff});
        // The right 入库单 starts at 1 so that a test can tell whether a refused controller wrote a 0
        // over it.
        g_db->execute(QStringLiteral("INSERT INTO Users(编号, 姓名, 是操作员, PWD, 入库单) VALUES('03', ?, 1, ?, 1)"),
                      {kOperator, hashPassword(QStringLiteral("li4"))});
        // Comes after the inserts, because login() opens the recordsets and the operator list has
        // to contain the new operator.
        login(kAdmin);
    }
    // sCzyName and iOpenForms are globals, so a value left here would reach the next test.
    void TearDown() override {
        releaseConnection();
        sCzyName.clear();
        iOpenForms = 0;
    }

    // What the login leaves: the operator's name, g_rsUser on its row and the operator list.
    void login(const QString& name) {
        sCzyName = name;
        g_rsUser = Recordset::open(g_db, QStringLiteral("SELECT * FROM Users"), Recordset::Type::Dynaset);
        // Letter case is ignored, so a login as "Admin" still lands on the row of "admin". A
        // refusal of "Admin" therefore comes from the name itself and not from a missing row.
        ASSERT_TRUE(g_rsUser->findFirst([&](const Recordset& r) {
            return r.text(QStringLiteral("姓名")).compare(name, Qt::CaseInsensitive) == 0;
        }));
        g_rsCZY = Recordset::open(g_db, QStringLiteral("SELECT * FROM Users WHERE 是操作员 <> 0"),
                                  Recordset::Type::Snapshot);
    }
    // A column name can't be bound as a parameter, so it is quoted into the statement while the
    // person's name is bound. A NULL value turns into 0 through toInt(), so tests that must tell
    // NULL from 0 use isNull().
    QVariant stored(const QString& name, const QString& column) const {
        return g_db->scalar(QStringLiteral("SELECT %1 FROM Users WHERE 姓名 = ?").arg(Database::quoteId(column)), {name});
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScriptedPrompter prompts;
};

TEST_F(OperatorsTest, OnlyTheAdministratorReachesOperatorManagement) {
    // "Admin" has the administrator's row but not the exact name, which shows that the check
    // compares letter case.
    for (const QString& name : {kOperator, QStringLiteral("Admin")}) {
        login(name);
        prompts.clear();
        OperatorsController users;
        EXPECT_FALSE(users.open()) << name.toStdString();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("对不起，您无此权限!")});
        EXPECT_EQ(prompts.last().icon, Icon::Critical);
        EXPECT_EQ(prompts.beeps(), 1);
        EXPECT_EQ(iOpenForms, 0);
        users.setRight(QStringLiteral("入库单"), false);  // nothing happens on a refused controller
        users.close();
        // Still the 1 from SetUp, although setRight() asked for false and close() followed.
        EXPECT_EQ(stored(kOperator, QStringLiteral("入库单")).toInt(), 1);

        // The window starts through the same check, so startUp() reports failure for these names
        // as well.
        sUser window;
        EXPECT_FALSE(window.startUp());
    }
}

TEST_F(OperatorsTest, RightsAreToggledAndStoredAndTheNextCheckReadsThem) {
    {
        // The inner block ends the controller's life without a call to close(). The last pending
        // right and the return of iOpenForms to 0 must therefore come from its destruction.
        OperatorsController users;
        ASSERT_TRUE(users.open());
        EXPECT_EQ(iOpenForms, 1);
        // The list holds operators only, so the staff row with 是操作员 = 0 is absent here, although
        // its name can still be set further down.
        EXPECT_EQ(users.names(), (QStringList{kAdmin, kOperator}));
        EXPECT_EQ(users.name(), kAdmin);
        EXPECT_TRUE(users.found());
        EXPECT_TRUE(users.right(QStringLiteral("销售单")));

        // A name without a row is accepted as input, but there is nothing to edit, so its rights
        // are locked.
        users.setName(QStringLiteral("无此人"));
        EXPECT_FALSE(users.found());
        EXPECT_FALSE(users.rightEditable(QStringLiteral("入库单")));

        users.setName(kStaff);  // any staff row, operator or not
        ASSERT_TRUE(users.found());
        EXPECT_FALSE(users.right(QStringLiteral("入库单")));
        users.setRight(QStringLiteral("入库单"), true);
        users.setRight(QStringLiteral("打印操作"), true);
        // The two rights set above are only pending until this call. The controller has to write
        // them to the old name's row before it moves to the new one.
        users.setName(kAdmin);  // choosing another name writes them
        EXPECT_EQ(stored(kStaff, QStringLiteral("入库单")).toInt(), 1);
        EXPECT_EQ(stored(kStaff, QStringLiteral("打印操作")).toInt(), 1);

        users.setRight(QStringLiteral("销售单"), false);  // the administrator's own right, written at close
    }
    EXPECT_EQ(iOpenForms, 0);
    EXPECT_EQ(stored(kAdmin, QStringLiteral("销售单")).toInt(), 0);
    // No new login happens after the change, so the check must see the stored 0 although g_rsUser
    // was opened while the right was still granted.
    EXPECT_FALSE(CheckRight(QStringLiteral("销售单")));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("对不起，您无销售单权限!请通过admin为您设置此权限！"));
}

TEST_F(OperatorsTest, AddingAnOperatorFromStaffChecksInputAndStoresAHash) {
    OperatorsController users;
    ASSERT_TRUE(users.open());
    AddOperatorController add(users);
    // Unlike the operator list, this one offers every staff row, including people who are
    // operators already.
    EXPECT_EQ(add.names(), (QStringList{kAdmin, kStaff, kOperator}));

    using Focus = AddOperatorController::Focus;
    // Each row breaks one rule, and together they show the order of the checks: name, then
    // password, then confirmation. A leading blank counts as an empty first character. The third
    // row has equal but empty passwords, so it is refused for being empty and not for a mismatch.
    const struct {
        QString name, password, confirm, message;
        Focus focus;
    } refused[] = {
        {"", "abc", "abc", "操作员名称不正确，第一个字不能为空！", Focus::NameSelectAll},
        {" 张三", "abc", "abc", "操作员名称不正确，第一个字不能为空！", Focus::NameSelectAll},
        {kStaff, "", "", "必须输入密码!", Focus::Password},
        {kStaff, "abc", "abd", "不能确认密码!", Focus::ConfirmSelectAll},
    };
    for (const auto& c : refused) {
        prompts.clear();
        add.ok(c.name, c.password, c.confirm);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        // The controller only names the field that should get the focus, which lets the test check
        // it without a window.
        EXPECT_EQ(add.takeFocus(), c.focus);
        EXPECT_FALSE(add.closed());
    }
    // Four refusals later the row is as SetUp left it: no operator flag and a NULL password.
    EXPECT_EQ(stored(kStaff, QStringLiteral("是操作员")).toInt(), 0);
    EXPECT_TRUE(stored(kStaff, QStringLiteral("PWD")).isNull());

    add.ok(kStaff, QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_TRUE(add.closed());
    EXPECT_EQ(stored(kStaff, QStringLiteral("是操作员")).toInt(), 1);
    // The column must hold a hash that verifies against "abc", not the typed text.
    const QString pwd = stored(kStaff, QStringLiteral("PWD")).toString();
    EXPECT_TRUE(isPasswordHash(pwd));
    EXPECT_TRUE(verifyPassword(QStringLiteral("abc"), pwd));
    // The new operator is appended at the end, after 李四, although the staff list above shows 张三
    // first.
    EXPECT_EQ(users.names(), (QStringList{kAdmin, kOperator, kStaff}));
    // The management controller also moves to the new operator, so the rights can be set at once.
    EXPECT_EQ(users.name(), kStaff);
    EXPECT_TRUE(users.rightEditable(QStringLiteral("入库单")));

    // An operator already listed gets the new password and stays listed once.
    AddOperatorController again(users);
    again.ok(kOperator, QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("new"), stored(kOperator, QStringLiteral("PWD")).toString()));
    EXPECT_EQ(users.names().count(kOperator), 1);
}

TEST_F(OperatorsTest, AnOperatorLeavesTheListOnlyWhenItsDeletionSucceeded) {
    OperatorsController users;
    ASSERT_TRUE(users.open());
    // Deletion is refused for both spellings, whereas access to the dialog is granted to the exact
    // "admin" alone.
    for (const QString& name : {kAdmin, QStringLiteral("Admin")}) {
        prompts.clear();
        users.setName(name);
        users.remove();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("管理员不能删除!")});
    }
    EXPECT_EQ(g_db->scalar(QStringLiteral("SELECT count(*) FROM Users WHERE 姓名 = 'admin'")).toInt(), 1);

    users.setName(kOperator);
    prompts.clear();
    // Answers are queued before the call, because remove() asks its question while it runs.
    prompts.answer(Answer::No);
    users.remove();
    EXPECT_EQ(prompts.last().text, QStringLiteral("真的删除 '李四' ?"));
    EXPECT_EQ(prompts.last().defaultButton, 1);

    // The trigger makes the DELETE itself fail inside SQLite, so the confirmed deletion reaches
    // the database and comes back as an error.
    g_db->execScript(QStringLiteral(
        "CREATE TRIGGER keepUsers BEFORE DELETE ON Users BEGIN SELECT RAISE(ABORT, '记录已被其他用户锁定'); END;"));
    prompts.clear();
    prompts.answer(Answer::Yes);
    users.remove();
    // The question and then the error report. The name must stay listed because its row still
    // exists.
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("错误号：")));
    EXPECT_TRUE(users.names().contains(kOperator));
    EXPECT_TRUE(users.found());

    g_db->execScript(QStringLiteral("DROP TRIGGER keepUsers;"));
    prompts.answer(Answer::Yes);
    // No new setName() is needed: after the failed attempt the controller still stands on the same
    // operator.
    users.remove();
    EXPECT_FALSE(users.names().contains(kOperator));
    EXPECT_FALSE(users.found());
    EXPECT_TRUE(stored(kOperator, QStringLiteral("编号")).isNull());  // the whole staff row is gone
}

TEST_F(OperatorsTest, ChangingTheOwnPasswordAsksForTheOldOneFirst) {
    login(kOperator);
    // Reads the table at each call, so it shows the password as stored after the latest attempt.
    const auto passwordIs = [&](const QString& p) {
        return verifyPassword(p, stored(kOperator, QStringLiteral("PWD")).toString());
    };

    // One answer is enough, since a wrong old password ends the change before a new one is asked
    // for.
    prompts.answerText(QStringLiteral("wrong"));
    EXPECT_FALSE(changeOwnPassword());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("原口令不正确,没有改变口令!")});
    EXPECT_TRUE(passwordIs(QStringLiteral("li4")));

    prompts.clear();
    // Two inputs and one question are answered here, yet messages() lists the question alone.
    // Input prompts are found through calls().
    prompts.answerText(QStringLiteral("li4")).answerText(QString()).answer(Answer::No);
    EXPECT_FALSE(changeOwnPassword());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("口令为空,没有改变口令，重输吗?")});
    EXPECT_TRUE(passwordIs(QStringLiteral("li4")));

    prompts.clear();
    // After Yes only the new password is asked for again. The script runs: old password, empty
    // input, Yes, then "n3w".
    prompts.answerText(QStringLiteral("li4")).answerText(QString()).answer(Answer::Yes).answerText(QStringLiteral("n3w"));
    EXPECT_TRUE(changeOwnPassword());
    EXPECT_EQ(prompts.calls()[0].text, QStringLiteral("请输入原口令:"));
    EXPECT_EQ(prompts.calls()[1].text, QStringLiteral("请输入新口令:"));
    // Every input prompt, the repeated one included, must hide what is typed.
    for (const auto& call : prompts.calls()) {
        if (call.kind == ScriptedPrompter::Kind::Input) {
            EXPECT_TRUE(call.password);
        }
    }
    EXPECT_EQ(prompts.lastText(), QStringLiteral("成功改变口令!"));
    EXPECT_TRUE(isPasswordHash(stored(kOperator, QStringLiteral("PWD")).toString()));
    EXPECT_TRUE(passwordIs(QStringLiteral("n3w")));
}

TEST_F(OperatorsTest, ChangeOfOperatorChecksThePasswordAndReplacesAPlainOne) {
    // Puts a password in plain text into the row. It must still be accepted once, and is replaced
    // by its hash on that successful change.
    g_db->execute(QStringLiteral("UPDATE Users SET PWD = 'Plain7' WHERE 姓名 = ?"), {kOperator});
    login(kAdmin);
    int shown = 0;
    // The callback counts completed changes. It must stay at 0 through the refused attempt and
    // reach 1 after the accepted one.
    ChangeOperatorController change([&] { ++shown; });
    change.open();
    EXPECT_EQ(change.names(), (QStringList{kAdmin, kOperator}));
    EXPECT_FALSE(change.okEnabled());

    change.choose(kOperator);
    ASSERT_TRUE(change.okEnabled());
    change.ok(QStringLiteral("plain7"));  // letter case counts
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("口令不正确!")});
    // A wrong password keeps the dialog open and asks for the focus back, so the operator can try
    // again.
    EXPECT_TRUE(change.takeFocusRequest());
    EXPECT_FALSE(change.closed());

    change.ok(QStringLiteral("Plain7"));
    EXPECT_TRUE(change.closed());
    EXPECT_EQ(sCzyName, kOperator);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g_rsUser->text(QStringLiteral("姓名")), kOperator);  // rights follow the new operator
    const QString pwd = stored(kOperator, QStringLiteral("PWD")).toString();
    EXPECT_TRUE(isPasswordHash(pwd));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Plain7"), pwd));

    // Cancelled: the operator and g_rsUser's row stay.
    ChangeOperatorController back;
    back.open();
    back.choose(kAdmin);
    back.cancel();
    EXPECT_TRUE(back.closed());
    EXPECT_EQ(sCzyName, kOperator);
    EXPECT_EQ(g_rsUser->text(QStringLiteral("姓名")), kOperator);

    // Locked: no cancel; an operator deleted since the login can't be chosen.
    g_db->execute(QStringLiteral("DELETE FROM Users WHERE 姓名 = ?"), {kStaff});
    // Built without a callback, so the change has to work when nobody wants to be told.
    ChangeOperatorController locked;
    locked.open();
    locked.lock();
    locked.cancel();
    EXPECT_FALSE(locked.closed());
    // Deleted after open(), so the name was already listed. choose() has to look at the table
    // again instead of relying on the list.
    g_db->execute(QStringLiteral("DELETE FROM Users WHERE 姓名 = ?"), {kOperator});
    prompts.clear();
    locked.choose(kOperator);
    EXPECT_FALSE(locked.okEnabled());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("操作员 '李四'已被删除!")});
    EXPECT_EQ(prompts.last().icon, Icon::None);
    locked.choose(kAdmin);
    // With cancel switched off, a correct password is the way out of a locked dialog.
    locked.ok(adminInitialPassword());
    EXPECT_TRUE(locked.closed());
    EXPECT_EQ(sCzyName, kAdmin);
}

// The commands as the main window runs them, and what a change of operator
// shows there.
class OperatorCommandsTest : public OperatorsTest {
protected:
    void SetUp() override {
        OperatorsTest::SetUp();
        // Sets bEnter directly in place of a login dialog, so that load() doesn't wait for input.
        // It has to be in place before load() runs.
        hookShowLogin = [](fMain& main) { main.bEnter = true; };
        installOperatorCommands();
        main = std::make_unique<fMain>();
        main->load();
    }
    // Undoes SetUp in reverse: the window goes first, while the handlers, the hook and the
    // database connection still exist. Handlers and hook are shared by all windows and would
    // otherwise stay for later tests.
    void TearDown() override {
        main.reset();
        fMain::clearHandlers();
        hookShowLogin = nullptr;
        OperatorsTest::TearDown();
    }
    std::unique_ptr<fMain> main;
};

TEST_F(OperatorCommandsTest, ChangeOfOperatorUpdatesStatusPanelAndOptionsItem) {
    QAction* options = main->action(QStringLiteral("mnuOptions"));
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->isEnabled());

    sCngCZY dialog;
    // Locking also disables the check box itself, so the lock can't be taken back from within the
    // dialog.
    dialog.cekLock->setChecked(true);
    EXPECT_FALSE(dialog.CmdCancle->isEnabled());
    EXPECT_FALSE(dialog.cekLock->isEnabled());
    dialog.reject();  // Esc while locked
    EXPECT_FALSE(dialog.controller().closed());

    // The controller is driven directly here, so sync() is needed to carry its state into the
    // widgets.
    dialog.controller().choose(kOperator);
    dialog.sync();
    EXPECT_TRUE(dialog.cmdOk->isEnabled());
    dialog.controller().ok(QStringLiteral("li4"));
    // The main window has to follow the change without being told by the test. The options item is
    // the administrator's, so it goes off here and comes back on at the end.
    EXPECT_EQ(main->statusPanel(3)->text(), kOperator);
    EXPECT_FALSE(options->isEnabled());

    // 更换口令 through the menu, as the new operator.
    prompts.answerText(QStringLiteral("li4")).answerText(QStringLiteral("li5"));
    main->run(QStringLiteral("mnuSysID"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("li5"), stored(kOperator, QStringLiteral("PWD")).toString()));

    sCngCZY back;
    back.controller().choose(kAdmin);
    back.controller().ok(adminInitialPassword());
    EXPECT_EQ(main->statusPanel(3)->text(), kAdmin);
    EXPECT_TRUE(options->isEnabled());
}

TEST_F(OperatorCommandsTest, OperatorDialogWindowFollowsTheController) {
    sUser window;
    ASSERT_TRUE(window.startUp());
    EXPECT_TRUE(window.cekRuKu->isEnabled());
    EXPECT_TRUE(window.cekRuKu->isChecked());
    // Editing the text is enough to load that person's row; no selection from the list is needed.
    window.cboCZY->setEditText(kStaff);
    EXPECT_FALSE(window.cekRuKu->isChecked());
    window.cekRuKu->setChecked(true);
    // "张" is only the beginning of "张三". Were beginnings matched, the boxes would stay enabled and
    // show the rights of the wrong person.
    window.cboCZY->setEditText(QStringLiteral("张"));  // matched whole: no row
    EXPECT_FALSE(window.cekRuKu->isEnabled());
    window.CmdOK->click();
    // The tick was made before the name changed, so it must be stored for 张三 although the box no
    // longer shows that row.
    EXPECT_EQ(stored(kStaff, QStringLiteral("入库单")).toInt(), 1);
    EXPECT_EQ(iOpenForms, 0);
}

}  // namespace
