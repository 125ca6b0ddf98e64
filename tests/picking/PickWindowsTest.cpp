// The dialogs as the operator sees them, opened through the program's own
// openers over a receipt being added: each is rendered (PNG, written to
// JXC_SHOT_DIR when set) and every control of its layout table stands where
// the table puts it, inside the window and visible.
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdrk.h"
#include "data/Hooks.h"
#include "platform/Twips.h"
#include "tests/picking/PickFixture.h"

#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace jxc;
using namespace jxc::test;

namespace {

class PickWindowsTest : public PickFixture {
protected:
    void SetUp() override {
        PickFixture::SetUp();
        installPickDialogs([this] { return &mainWindow; });
        receipt.bEdit = true;  // a receipt being added
        setActiveDocument(&receipt);
    }
    void TearDown() override {
        if (fAddToGrd::instance()) delete fAddToGrd::instance();
        if (fAddToGrdrk::instance()) delete fAddToGrdrk::instance();
        hookShowPickDialog = nullptr;
        PickFixture::TearDown();
    }
    // Renders the window and compares it with its layout table.
    void compare(QWidget* w, const std::vector<LayoutItem>& table) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString shots = qEnvironmentVariable("JXC_SHOT_DIR", dir.path());
        EXPECT_TRUE(shot.save(QDir(shots).filePath(w->objectName() + ".png")));
        const QSize screen = w->screen()->geometry().size();
        const double fx = screen.width() / 800.0, fy = screen.height() / 600.0;
        for (const LayoutItem& it : table) {
            const QString name = QString::fromLatin1(it.name);
            SCOPED_TRACE(name.toStdString());
            QWidget* c = w->findChild<QWidget*>(name);
            ASSERT_NE(c, nullptr);
            const QRect want = rectFromTwips(it.left, it.top, it.width, it.height);
            const QRect got = c->geometry();
            EXPECT_NEAR(got.x(), want.x() * fx, 2);
            EXPECT_NEAR(got.y(), want.y() * fy, 2);
            EXPECT_NEAR(got.width(), want.width() * fx, 2);
            EXPECT_NEAR(got.height(), want.height() * fy, 2);
            EXPECT_TRUE(c->parentWidget()->rect().contains(got));
        }
    }

    QWidget mainWindow;
    FakeDocument receipt{"货品入库", 18, 11};
};

TEST_F(PickWindowsTest, ReceiptDialogOverAReceiptBeingAdded) {
    hookShowPickDialog(2);  // the receipt's "+" in its code cell
    fAddToGrdrk* d = fAddToGrdrk::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parentWidget(), &mainWindow);
    EXPECT_EQ(d->target()->window(), receipt.widget());
    EXPECT_EQ(d->windowTitle(), "回车确定,按ESC键退出本窗口,空格键返回输入框");
    d->setInput("amxljn");
    compare(d, fAddToGrdrk::layoutTable());
    EXPECT_TRUE(d->Frame1->isVisible());
}

TEST_F(PickWindowsTest, SharedDialogAndTheFinder) {
    hookShowPickDialog(0);
    fAddToGrd* d = fAddToGrd::instance();
    ASSERT_NE(d, nullptr);
    compare(d, fAddToGrd::layoutTable());
    EXPECT_TRUE(d->lblTip->isVisible());  // no goods shown: the hint
    openGoodsFinder("02");
    EXPECT_EQ(fAddToGrd::instance(), d);  // one dialog for the program
    EXPECT_EQ(frmActive.data(), d);
    EXPECT_EQ(d->sKF, "02");
    d->setInput("amxljn");
    EXPECT_EQ(d->lblKc->text(), "0盒(库房:02)");
    fAddToGrd::hideDialog();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->lblMingCheng->text(), "阿莫西林胶囊");  // kept while hidden
}

// Real key presses on the shown dialog reach the window-level handling first.
TEST_F(PickWindowsTest, KeysTypedIntoTheShownDialog) {
    FakeDocument plan("采购计划", 11);
    setActiveDocument(&plan);
    hookShowPickDialog(0);
    fAddToGrd* d = fAddToGrd::instance();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->activated();
    QTest::keyClicks(d->txtEnter, "amx");
    QTest::keyClick(d->txtEnter, Qt::Key_Return);  // the search
    ASSERT_EQ(d->lstBeiXuan->count(), 2);
    EXPECT_EQ(d->focusBox(), d->lstBeiXuan);
    QTest::keyClick(d->lstBeiXuan, Qt::Key_Down);  // the next candidate is shown
    EXPECT_EQ(d->lblBianMa->text(), d->lstBeiXuan->item(1)->data(Qt::UserRole).toString());
    QTest::keyClick(d->lstBeiXuan, Qt::Key_Return);  // unit step
    EXPECT_EQ(d->focusBox(), d->cboDanWei);
    QTest::keyClick(d->cboDanWei, Qt::Key_Return);  // quantity 1
    EXPECT_EQ(d->focusBox(), d->txtValue);
    QTest::keyClicks(d->txtValue, "x2");             // the selected "1" replaced; letters dropped
    EXPECT_EQ(d->txtValue->text(), "2");
    QTest::keyClick(d->txtValue, Qt::Key_Space);    // back to the input box
    EXPECT_EQ(d->focusBox(), d->txtEnter);
    EXPECT_EQ(d->txtEnter->text(), "amx");
    QTest::keyClick(d->txtEnter, Qt::Key_Escape);
    EXPECT_TRUE(d->isUnloaded());
}

TEST_F(PickWindowsTest, BatchChooserWithItsBatches) {
    addStock("01", "10010502", "A1", 24);
    addStock("01", "10010502", "A2", 12);
    int runs = 0;
    fAddToGrdSel::testDriver = [this, &runs](fAddToGrdSel& s) {
        ++runs;
        s.show();
        compare(&s, fAddToGrdSel::layoutTable());
        EXPECT_EQ(s.Lvw->topLevelItemCount(), 2);
        EXPECT_EQ(s.Lvw->headerItem()->text(5), "货号");
        EXPECT_TRUE(s.Lvw->topLevelItem(0)->font(0).bold());
    };
    FakeDocument requisition("货品请领");
    setActiveDocument(&requisition);
    hookShowPickDialog(0);
    fAddToGrd* d = fAddToGrd::instance();
    d->activated();  // as the window system does once it is shown
    d->setInput("amxljn");
    d->focusOn(d->cboDanWei, false);
    d->keyEnter();
    d->keyEnter();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(p.messages().isEmpty());
}

}  // namespace
