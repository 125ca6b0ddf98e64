// The staff and warehouse windows beyond the template, opening the windows by
// name, the list window's double-click, and every window as it is drawn.
#include "common/ListRegistry.h"
#include "common/fFind.h"
#include "data/Hooks.h"
#include "data/Schema.h"
#include "masterdata/BatchPicker.h"
#include "masterdata/MasterWindows.h"
#include "masterdata/PartnerForms.h"
#include "masterdata/fZLDanWei.h"
#include "masterdata/fZLcangKu.h"
#include "masterdata/fZLrenShi.h"
#include "tests/masterdata/MasterFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace jxc;
using jxc::test::MasterFixture;

namespace {

using MasterWindowsTest = MasterFixture;

// Checks what the staff and warehouse windows add to the common form, how windows are opened by
// name or from a list, and how five of them are laid out. Much of this hangs on globals: sCzyName
// says who is working, g_rsKF is the shared warehouse snapshot, iOpenForms counts the open
// windows, and hookCheckRight answers for the user's rights. The tests set them directly, and the
// one that installs the hook takes it out again. The data file brings one row in Users, the
// administrator's, so the staff counts are one above the rows added.
void addStaff(const QString& code, const QString& name, bool isOperator) {
    g_db->execute(QStringLiteral("INSERT INTO Users (编号, 姓名, 是操作员) VALUES (?, ?, ?)"),
                  {code, name, isOperator ? 1 : 0});
}

// Looks in the shared snapshot and not in the table, so a saved warehouse is missing until g_rsKF
// is renewed. The search moves the snapshot's current record.
bool warehouseListed(const QString& code) {
    for (g_rsKF->moveFirst(); !g_rsKF->eof(); g_rsKF->moveNext())
        if (g_rsKF->text("编号") == code) return true;
    return false;
}

TEST_F(MasterWindowsTest, AdministratorRowIsProtectedByItsExactCode) {
    // The code differs from the administrator's by a trailing blank only, so a comparison that
    // trims its text would protect this row too.
    addStaff(QStringLiteral("admin "), QStringLiteral("管理员2"), false);
    fZLrenShi w;
    struct Case {
        QString code;
        bool protectedRow;
    };
    for (const Case& c : {Case{"admin", true}, Case{"admin ", false}}) {
        SCOPED_TRACE(c.code.toStdString());
        // The row is picked with an exact comparison in C++, where the trailing blank counts.
        ASSERT_TRUE(w.recordset()->findFirst([&](const Recordset& r) { return r.text("编号") == c.code; }));
        p.clear();
        w.cmdEdit->click();
        EXPECT_EQ(w.mode(), c.protectedRow ? MasterForm::Browse : MasterForm::Editing);
        if (c.protectedRow) {
            EXPECT_EQ(p.lastText(), QStringLiteral("系统管理员不能修改!"));
        } else {
            EXPECT_TRUE(w.txtBanHao->isEnabled());  // the code may change
            // Saves the unchanged row, which brings the window back to browsing before the delete
            // is tried.
            w.cmdEdit->click();
        }
        // Only the unprotected row leads to a question; the other gets a plain message and needs
        // no answer.
        if (!c.protectedRow) p.answer(Answer::No);
        w.cmdDelete->click();
        EXPECT_EQ(p.lastText(), c.protectedRow ? QStringLiteral("系统管理员不能删除!")
                                               : QStringLiteral("是否真的删除 '") + c.code + "'");
    }
    // Both rows are still there, one through its protection and the other through the No.
    EXPECT_EQ(count("Users"), 2);
}

// Only the administrator deletes an operator's row or changes its code or
// name; anyone may change the post and remark.
TEST_F(MasterWindowsTest, OperatorRowsAreDeletedAndRenamedOnlyByTheAdministrator) {
    addStaff("001", "张三", true);
    addStaff("002", "李四", false);
    sCzyName = QStringLiteral("李四");
    fZLrenShi w;
    ASSERT_TRUE(w.FindBanHao("001"));

    w.cmdDelete->click();
    EXPECT_EQ(p.lastText(), QStringLiteral("只有系统管理员才能删除操作员!"));
    EXPECT_EQ(count("Users"), 3);

    w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Editing);
    // The code and name boxes stay locked although the edit has begun, while the post can be
    // changed.
    EXPECT_FALSE(w.txtBanHao->isEnabled());
    EXPECT_FALSE(w.txtMingCheng->isEnabled());
    EXPECT_TRUE(w.cboZhiWu->isEnabled());
    w.cboZhiWu->setEditText(QStringLiteral("会计"));
    w.txtMingCheng->setText(QStringLiteral("张三丰"));  // not through the disabled box: refused at the save
    w.cmdEdit->click();
    // The save checks the code and name for itself and does not rely on the locked boxes. The
    // window stays in Editing, so the entry can be put right.
    EXPECT_EQ(p.lastText(), QStringLiteral("只有系统管理员才能修改操作员的编号或姓名!"));
    EXPECT_EQ(w.mode(), MasterForm::Editing);
    // With the old name back, the same edit passes and the new post is stored: the check looks at
    // whether the name differs, not at whether its box was touched.
    w.txtMingCheng->setText(QStringLiteral("张三"));
    w.cmdEdit->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(g_db->scalar("SELECT 职务 FROM Users WHERE 编号 = '001'").toString(), QStringLiteral("会计"));

    // A staff member who is no operator: deleted after the question.
    ASSERT_TRUE(w.FindBanHao("李四"));
    p.answer(Answer::Yes);
    w.cmdDelete->click();
    EXPECT_EQ(count("Users"), 2);

    // The user changes while the window is open, and the new rights apply at once, so they are
    // looked up when a command runs and not when the window is built.
    sCzyName = QStringLiteral("admin");
    ASSERT_TRUE(w.FindBanHao("001"));
    w.cmdEdit->click();
    EXPECT_TRUE(w.txtMingCheng->isEnabled());
    w.txtMingCheng->setText(QStringLiteral("张三丰"));
    w.cmdEdit->click();
    EXPECT_EQ(g_db->scalar("SELECT 姓名 FROM Users WHERE 编号 = '001'").toString(), QStringLiteral("张三丰"));
    p.answer(Answer::Yes);
    w.cmdDelete->click();
    // 001 and 002 are gone, and the administrator's own row is left.
    EXPECT_EQ(count("Users"), 1);
}

TEST_F(MasterWindowsTest, StaffFilterOffersNeitherPasswordNorRights) {
    fZLrenShi w;
    QStringList offered;
    // cmdFind does not return until the dialog is closed, so the list is read from a timer that
    // fires while the dialog is open. The timer must be set before the click, and its function has
    // to close the dialog or the test would hang.
    QTimer::singleShot(0, [&] {
        fFind& f = fFind::instance();
        for (int i = 0; i < f.ListFindItem->count(); ++i) offered << f.ListFindItem->item(i)->text();
        // Equal counts mean that the builder holds no field beyond the listed ones, so the checks
        // below cover it as well.
        ASSERT_EQ(int(f.builder().fields().size()), f.ListFindItem->count());
        f.CmdCanCel->click();
    });
    w.cmdFind->click();
    EXPECT_TRUE(offered.contains(QStringLiteral("姓名")));
    EXPECT_TRUE(offered.contains(QStringLiteral("是操作员")));
    EXPECT_FALSE(offered.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    // The names come from operatorRights(), so a right added there is checked here without a
    // change to the test.
    for (const QString& right : operatorRights()) EXPECT_FALSE(offered.contains(right)) << right.toStdString();
    EXPECT_TRUE(w.findCaption().isEmpty());
    // No printing in this window, whatever the state.
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_FALSE(w.cmdPreview->isEnabled());
}

// g_rsKF is renewed when the window closes outside adding and editing, not
// when a warehouse is saved; closing while adding is refused even after the
// deactivation warning cleared bEdit.
TEST_F(MasterWindowsTest, ClosingTheWarehouseWindowRenewsTheWarehouseSnapshot) {
    // The snapshot is taken before K9 exists, which makes its later appearance proof of a renewal.
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
    const int before = iOpenForms;
    {
        fZLcangKu w;
        EXPECT_EQ(iOpenForms, before + 1);
        w.cmdNew->click();
        w.txtBanHao->setText("K9");
        w.txtMingCheng->setText(QStringLiteral("北库"));
        w.cmdNew->click();  // stops once on 位置
        w.cmdNew->click();
        ASSERT_EQ(w.mode(), MasterForm::Browse);
        // The save alone leaves the old snapshot in place.
        EXPECT_FALSE(warehouseListed("K9"));

        w.cmdNew->click();
        // Called directly in place of a real change of window, which would need a second window to
        // become active.
        w.Form_Deactivate();
        EXPECT_EQ(p.last().text, MasterForm::kLeaveWarning);
        EXPECT_EQ(p.last().buttons, Buttons::YesNo);
        EXPECT_FALSE(w.bEdit);
        p.clear();
        w.Form_Deactivate();  // once per add
        EXPECT_EQ(p.count(), 0);
        // bEdit is already false here, so the refusal must rest on the add that is still pending.
        EXPECT_FALSE(w.close());
        EXPECT_EQ(p.last().text, MasterForm::kLeaveWarning);
        EXPECT_EQ(p.last().buttons, Buttons::OK);
        // The refused close must not renew the snapshot either.
        EXPECT_FALSE(warehouseListed("K9"));

        w.cmdCancel->click();
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(warehouseListed("K9"));
        // The count drops when the window closes, while the object still exists. The check after
        // the block makes sure that the destructor does not count it down again.
        EXPECT_EQ(iOpenForms, before);
    }
    EXPECT_EQ(iOpenForms, before);
}

TEST_F(MasterWindowsTest, WarehouseEditKeepsTheCodeAndRunsTheChecks) {
    exec("INSERT INTO 库房资料 (编号, 名称) VALUES ('K1', '南库')");
    fZLcangKu w;
    w.cmdEdit->click();
    // The code is fixed once a warehouse exists; only its other boxes can be edited.
    EXPECT_FALSE(w.txtBanHao->isEnabled());
    w.txtMingCheng->clear();
    // The empty name stops the save, so the window stays in Editing.
    w.cmdEdit->click();
    EXPECT_EQ(w.mode(), MasterForm::Editing);
    w.txtMingCheng->setText(QStringLiteral("东库"));
    w.cmdEdit->click();  // once on 位置
    // The press that stops on 位置 has stored nothing; the table changes with the next one.
    EXPECT_EQ(g_db->scalar("SELECT 名称 FROM 库房资料").toString(), QStringLiteral("南库"));
    w.cmdEdit->click();
    EXPECT_EQ(g_db->scalar("SELECT 名称 FROM 库房资料").toString(), QStringLiteral("东库"));

    p.answer(Answer::No);
    w.cmdDelete->click();
    EXPECT_EQ(p.last().text,
              QStringLiteral("是否真的删除 'K1'? 提示：删除此仓库将使有关此仓库的记录(如入库单据)不完整!"));
    EXPECT_EQ(p.last().defaultButton, 2);
}

// The menu opens one instance per class; the list window's double-click
// locates the row and shows the window only when it found it.
TEST_F(MasterWindowsTest, WindowsOpenOnceAndAnswerTheListDoubleClick) {
    exec("INSERT INTO 供货单位 (编号, 名称) VALUES ('G1', '甲厂')");
    QWidget owner;
    registerMasterDataWindows(&owner);
    for (const MasterMenuItem& item : masterMenuItems()) {
        MasterForm* first = openMasterWindow(item.windowName, &owner);
        ASSERT_NE(first, nullptr) << item.windowName.toStdString();
        EXPECT_EQ(first->objectName(), item.windowName);
        EXPECT_TRUE(first->isVisible());
        // The second call must return the window already open and not build another.
        EXPECT_EQ(openMasterWindow(item.windowName, &owner), first);
        first->close();
    }
    // A closed window is deleted through a deferred event, which is normally handled when control
    // returns to the event loop. It is delivered here so that the lookup below finds nothing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(masterWindow("fZLGHS"), nullptr);
    EXPECT_EQ(iOpenForms, openBefore);

    // An operator without the window's right gets no window from a list.
    QStringList asked;
    // The hook records the right it is asked for and refuses it, so the test sees both which right
    // guards the list and that no window is built.
    hookCheckRight = [&](const QString& right) { asked << right; return false; };
    openListTarget(QStringLiteral("供货单位"), kMasterListHint, QStringLiteral("G1"));
    EXPECT_EQ(asked, QStringList{kMasterDataRight});
    EXPECT_EQ(masterWindow("fZLGHS"), nullptr);
    hookCheckRight = [](const QString&) { return true; };

    // The result is true for the unknown code X9 as well, so it does not tell whether the row was
    // found. The window is built but stays hidden.
    EXPECT_TRUE(openListTarget(QStringLiteral("供货单位"), kMasterListHint, QStringLiteral("X9")));
    QPointer<MasterForm> w = masterWindow("fZLGHS");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    // The hidden window from the failed search is used again and shown now that G1 is found.
    EXPECT_TRUE(openListTarget(QStringLiteral("供货单位"), kMasterListHint, QStringLiteral("G1")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(static_cast<fZLGHS*>(w.data())->txtMingCheng->text(), QStringLiteral("甲厂"));
    // The list targets were registered with the local owner, so they are cleared before it goes
    // out of scope.
    clearListTargets();
    hookCheckRight = nullptr;
    delete w;
}

// Every window drawn as the operator sees it: all controls inside the client
// area and none overlapping another (the background and the stacked title aside). With JXC_SHOT_DIR set the pictures are
// written there for a look.
TEST_F(MasterWindowsTest, WindowsAreDrawnWithTheirControlsInside) {
    // One customer with its boxes filled, so that the window is drawn with text in it.
    exec("INSERT INTO 分销客户 (编号, 名称, 电话, 发生金额) VALUES ('101', '华联商行', '0571-1234567', 1250.5)");
    const QString shots = qEnvironmentVariable("JXC_SHOT_DIR");
    std::vector<std::unique_ptr<MasterForm>> windows;
    windows.emplace_back(new fZLDanWei);
    windows.emplace_back(new fZLcangKu);
    windows.emplace_back(new fZLrenShi);
    windows.emplace_back(new fZLKeHu);
    windows.emplace_back(new fZLGHS);
    for (auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QPixmap shot = w->grab();
        ASSERT_FALSE(shot.isNull());
        if (!shots.isEmpty()) shot.save(QDir(shots).filePath(w->objectName() + ".png"));
        const QRect client = w->rect();
        QList<QWidget*> boxes;
        // Only direct children are taken, because the geometry of a nested widget is relative to
        // its own parent and could not be compared with the client area.
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisible()) continue;
            EXPECT_TRUE(client.contains(c->geometry())) << c->objectName().toStdString();
            // The background and the title labels must still lie inside the window; they are left
            // out of the overlap check alone.
            const bool titleOrBack = c == w->lblBack || c == w->lblTitle[0] || c == w->lblTitle[1] || c == w->lblTitle[2];
            if (!titleOrBack) boxes << c;
        }
        // Starting j at i + 1 compares each pair once and no control with itself. Controls that
        // merely touch at an edge do not count as overlapping.
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry()))
                    << boxes[i]->objectName().toStdString() << " / " << boxes[j]->objectName().toStdString();
    }
}

}  // namespace
