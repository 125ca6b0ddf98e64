// The dialogs as the operator sees them, opened through the program's own
// openers over a receipt being added: each is rendered (PNG, written to
// JXC_SHOT_DIR when set), has its designed size scaled by the screen, and
// holds every control inside itself.
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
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
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>

using namespace jxc;
using namespace jxc::test;

namespace {

// Opens the pick dialogs over in-memory document doubles and measures them as real windows. SetUp
// installs the openers with mainWindow as the parent window and makes a receipt the active
// document. Tests then open a dialog through the hook or its static opener, fetch it and drive it
// by input calls or key clicks. compare() renders a dialog and checks it against its own layout
// table. The shared and receipt dialogs are held by static instances, so TearDown must delete them
// before the next test.
class PickWindowsTest : public PickFixture {
protected:
    void SetUp() override {
        PickFixture::SetUp();
        installPickDialogs([this] { return &mainWindow; });
        receipt.bEdit = true;  // a receipt being added
        setActiveDocument(&receipt);
    }
    // The dialogs go first, while the database and mainWindow still exist. The hook is global and
    // its parent lambda refers to this fixture, so it must be cleared before the fixture is
    // destroyed. The base class closes the connection last.
    void TearDown() override {
        if (fAddToGrd::instance()) delete fAddToGrd::instance();
        if (fAddToGrdrk::instance()) delete fAddToGrdrk::instance();
        hookShowPickDialog = nullptr;
        PickFixture::TearDown();
    }
    // Renders the window; checks its size against the designed twips scaled
    // by the screen, and that every control of its layout lies inside it.
    void compare(QWidget* w, const std::vector<LayoutItem>& table, int widthTwips, int heightTwips) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        const QString shots = qEnvironmentVariable("JXC_SHOT_DIR", dir.path());
        EXPECT_TRUE(shot.save(QDir(shots).filePath(w->objectName() + ".png")));
        const QSize screen = w->screen()->geometry().size();
        // Designed sizes are in twips, 15 to a pixel, on an 800 × 600 screen. A width of 6120 is
        // 408 pixels there and 816 on a screen 1600 wide. The two axes scale separately, and 2
        // pixels are allowed for rounding.
        const double fx = screen.width() / 800.0, fy = screen.height() / 600.0;
        EXPECT_NEAR(w->width(), widthTwips / 15.0 * fx, 2);
        EXPECT_NEAR(w->height(), heightTwips / 15.0 * fy, 2);
        for (const LayoutItem& it : table) {
            const QString name = QString::fromLatin1(it.name);
            SCOPED_TRACE(name.toStdString());
            QWidget* c = w->findChild<QWidget*>(name);
            // A missing control ends compare() here, before the pointer is used. The calling test
            // still runs on, because a fatal assertion leaves only the function it stands in.
            ASSERT_NE(c, nullptr);
            // geometry() is relative to the direct parent, which may be a frame, so it is held
            // against that parent's rectangle. The next check maps the control to window
            // coordinates, which also catches a frame that itself sticks out of the window.
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()));
            EXPECT_TRUE(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())));
        }
    }

    QWidget mainWindow;
    // 18 columns because the receipt line reaches column 17; 11 rows are the heading row 0 and ten
    // lines.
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
    compare(d, fAddToGrdrk::layoutTable(), 6120, 5235);
    EXPECT_TRUE(d->Frame1->isVisible());
}

TEST_F(PickWindowsTest, SharedDialogAndTheFinder) {
    hookShowPickDialog(0);
    fAddToGrd* d = fAddToGrd::instance();
    ASSERT_NE(d, nullptr);
    compare(d, fAddToGrd::layoutTable(), 6000, 4575);
    EXPECT_TRUE(d->lblTip->isVisible());  // no goods shown: the hint
    openGoodsFinder("02");
    EXPECT_EQ(fAddToGrd::instance(), d);  // one dialog for the program
    EXPECT_EQ(frmActive.data(), d);
    EXPECT_EQ(d->sKF, "02");
    d->setInput("amxljn");
    // The receipt's own warehouse is 01, so 02 here shows that the finder's argument decides which
    // stock is read. No stock rows were added, hence 0.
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
    // Two goods have a pinyin code starting with amx, so the focus stops at the list for a choice.
    // The count must hold before item(1) is read below.
    ASSERT_EQ(d->lstBeiXuan->count(), 2);
    EXPECT_EQ(d->focusBox(), d->lstBeiXuan);
    QTest::keyClick(d->lstBeiXuan, Qt::Key_Down);  // the next candidate is shown
    // Each list item carries its goods code under Qt::UserRole, so the check does not depend on
    // the order of the two candidates.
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
    // Counts the chooser's openings. Without it the test would pass even if the driver, and every
    // check inside it, never ran.
    int runs = 0;
    fAddToGrdSel::testDriver = [this, &runs](fAddToGrdSel& s) {
        ++runs;
        s.show();
        compare(&s, fAddToGrdSel::layoutTable(), 11595, 4950);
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
    // The first Enter confirms the unit and moves to the quantity, preset to 1. The second
    // confirms the quantity and opens the batch chooser.
    d->keyEnter();
    d->keyEnter();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(p.messages().isEmpty());
}

// The entry band of the sales and stock-take dialogs in its two rows, each
// box labelled and wide enough, with a goods shown; the window at its
// designed size (twips) scaled by the screen.
TEST_F(PickWindowsTest, SalesAndStockTakeBandsInTwoRows) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const double fx = screen.width() / 800.0, fy = screen.height() / 600.0;
    // Centres are compared, with 3 pixels of play, because a combo box and a line edit may differ
    // in height. Both helpers need widgets with the same parent, since geometry() is relative to
    // it.
    const auto sameRow = [](QWidget* a, QWidget* b) { return std::abs(a->geometry().center().y() - b->geometry().center().y()) <= 3; };
    // right() is the last pixel inside the widget. A box at x 0 and 100 wide has right() 99, so a
    // neighbour starting at 100 passes and one starting at 99 overlaps and fails.
    const auto leftOf = [](QWidget* a, QWidget* b) { return a->geometry().right() < b->geometry().left(); };
    const auto usable = [](QLineEdit* box) {
        return box->isVisible() && box->width() >= QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("000.000"));
    };
    const auto shoot = [this](QWidget* w) {
        const QString shots = qEnvironmentVariable("JXC_SHOT_DIR", dir.path());
        const QSize s = w->screen()->geometry().size();
        // The screen size is part of the name, so runs at different resolutions don't overwrite
        // each other's pictures.
        EXPECT_TRUE(w->grab().save(QDir(shots).filePath(
            QStringLiteral("%1-%2x%3-goods.png").arg(w->objectName()).arg(s.width()).arg(s.height()))));
    };

    FakeDocument sale(fAddToGrdSale::kSalesCaption, 16);
    sale.cboKF = QStringLiteral("01");
    setActiveDocument(&sale);
    bool seen = false;
    // The sales dialog is modal and openFor() returns only once it closes, so the checks are
    // queued beforehand and run inside its event loop. If no dialog is found, the assertion leaves
    // only this lambda, and seen stays false for the check after openFor().
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<fAddToGrdSale*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        d->setInput(QStringLiteral("amxljn"));
        // Lets pending layout and show events finish before positions and visibility are measured.
        QApplication::processEvents();
        EXPECT_NEAR(d->width(), 6180 / 15.0 * fx, 2);
        EXPECT_NEAR(d->height(), 4605 / 15.0 * fy, 2);
        EXPECT_TRUE(sameRow(d->txtEnter, d->cboDanWei) && leftOf(d->txtEnter, d->cboDanWei));
        EXPECT_TRUE(sameRow(d->txtValue, d->txtChuKuJia) && leftOf(d->txtValue, d->txtChuKuJia));
        EXPECT_GT(d->txtValue->y(), d->txtEnter->geometry().bottom());
        EXPECT_TRUE(usable(d->txtEnter) && usable(d->txtValue) && usable(d->txtChuKuJia));
        EXPECT_TRUE(d->lblChuKuJia->isVisible() && sameRow(d->lblChuKuJia, d->txtChuKuJia) &&
                    leftOf(d->txtValue, d->lblChuKuJia) && leftOf(d->lblChuKuJia, d->txtChuKuJia));
        EXPECT_EQ(d->lblChuKuJia->text(), QStringLiteral("参考售价"));
        EXPECT_FALSE(d->txtRuKuJia->isVisible());
        EXPECT_TRUE(d->Frame1->isVisible());
        EXPECT_TRUE(d->rect().contains(d->Frame1->geometry()));
        shoot(d);
        // Closes the modal dialog so that openFor() can return.
        d->unloadDialog();
    });
    fAddToGrdSale::openFor(&mainWindow, QStringLiteral("01"));
    EXPECT_TRUE(seen);

    FakeDocument stockTake(QStringLiteral("库存盘点"), 11);
    stockTake.cboKF = QStringLiteral("01");
    fAddToGrdpd::serve(&stockTake);
    fAddToGrdpd::open(&mainWindow, false);
    // This opener returns at once, so the dialog is driven directly, with no timer.
    fAddToGrdpd* d = fAddToGrdpd::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    d->setInput(QStringLiteral("amxljn"));
    QApplication::processEvents();
    EXPECT_NEAR(d->width(), 6000 / 15.0 * fx, 2);
    EXPECT_NEAR(d->height(), 4500 / 15.0 * fy, 2);
    EXPECT_TRUE(sameRow(d->txtEnter, d->cboDanWei) && sameRow(d->cboDanWei, d->txtNum1) &&
                leftOf(d->txtEnter, d->cboDanWei) && leftOf(d->cboDanWei, d->txtNum1));
    EXPECT_TRUE(sameRow(d->txtValue, d->txtRuKuJia) && sameRow(d->txtRuKuJia, d->txtChuKuJia) &&
                leftOf(d->txtValue, d->txtRuKuJia) && leftOf(d->txtRuKuJia, d->txtChuKuJia));
    EXPECT_GT(d->txtValue->y(), d->txtEnter->geometry().bottom());
    for (QLineEdit* box : {d->txtEnter, d->txtNum1, d->txtValue, d->txtRuKuJia, d->txtChuKuJia})
        EXPECT_TRUE(usable(box)) << box->objectName().toStdString() << " " << box->width();
    EXPECT_TRUE(d->rect().contains(d->Frame1->geometry()));
    shoot(d);
    d->unloadDialog();
    // The document double is a local variable, so the dialog must let go of it before the test
    // ends. TearDown does not delete this dialog.
    fAddToGrdpd::serve(nullptr);
}

}  // namespace
