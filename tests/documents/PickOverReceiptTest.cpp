// The pick dialogs opened as an operator opens them over a goods receipt
// being added: "+" in the receipt's code cell brings the receipt pick dialog,
// whose line the receipt completes and totals; F12's finder and the batch
// chooser over the same receipt. Each dialog is rendered (PNG, written to
// JXC_SHOT_DIR when set) and compared with its layout table.
#include "tests/documents/DocFixture.h"

#include "documents/purchasing/fCHyprk.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdrk.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace jxc;
using jxc::test::DocFixture;

namespace {

class PickOverReceiptTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        installPickDialogs([this] { return &mainWindow; });
        w = std::make_unique<fCHyprk>();
        w->Form_Load();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->cmd[0]->click();  // 新增: a receipt being added
        ASSERT_TRUE(w->isEditing());
    }
    void TearDown() override {
        delete fAddToGrdrk::instance();
        delete fAddToGrd::instance();
        fAddToGrdSel::testDriver = nullptr;
        w.reset();
        hookShowPickDialog = nullptr;
        DocFixture::TearDown();
    }
    void compare(QWidget* d, const std::vector<LayoutItem>& table) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        const QString shots = qEnvironmentVariable("JXC_SHOT_DIR", dir.path());
        EXPECT_TRUE(d->grab().save(QDir(shots).filePath(d->objectName() + ".png")));
        const QSize screen = d->screen()->geometry().size();
        const double fx = screen.width() / 800.0, fy = screen.height() / 600.0;
        for (const LayoutItem& it : table) {
            SCOPED_TRACE(it.name);
            QWidget* c = d->findChild<QWidget*>(QString::fromLatin1(it.name));
            ASSERT_NE(c, nullptr);
            const QRect want = rectFromTwips(it.left, it.top, it.width, it.height);
            EXPECT_NEAR(c->x(), want.x() * fx, 2);
            EXPECT_NEAR(c->width(), want.width() * fx, 2);
            // The details frame's rows are stacked for the screen under its caption.
            if (c->parentWidget()->objectName() == QLatin1String("Frame1")) continue;
            EXPECT_NEAR(c->y(), want.y() * fy, 2);
            EXPECT_NEAR(c->height(), want.height() * fy, 2);
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()));
        }
    }

    QWidget mainWindow;
    std::unique_ptr<fCHyprk> w;
};

TEST_F(PickOverReceiptTest, PlusInTheCodeCellBringsTheReceiptDialog) {
    DocGrid& g = *w->grid();
    g.setRow(1);
    g.setCol(rk::Code);
    ASSERT_TRUE(w->txtBianMa->isVisible());
    QTest::keyClick(w->txtBianMa, Qt::Key_Plus);
    fAddToGrdrk* d = fAddToGrdrk::instance();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    d->activated();
    EXPECT_FALSE(w->isEditing());  // cleared while the dialog is active
    EXPECT_EQ(d->Frame1->title(), "库房01货品详细资料");
    d->setInput("1101");
    compare(d, fAddToGrdrk::layoutTable());
    d->txtNum->setText("3");
    d->txtPiHao->setText("P7");
    d->focusOn(d->lstBeiXuan, false);
    for (int i = 0; i < 7; ++i) d->keyEnter();  // unit, four prices, expiry, write
    EXPECT_EQ(g.textMatrix(1, rk::Code), "1101");
    EXPECT_EQ(g.textMatrix(1, rk::Name), "阿莫西林");
    EXPECT_EQ(g.textMatrix(1, rk::Approval), "批1101");
    EXPECT_EQ(g.textMatrix(1, rk::Amount), "36");
    EXPECT_EQ(w->lblRuKuSum->text(), "36.00");
    d->deactivated();
    EXPECT_TRUE(w->isEditing());  // given back as it was
    w->cmd[1]->click();           // 取消 hides the dialog
    EXPECT_FALSE(d->isVisible());
}

TEST_F(PickOverReceiptTest, FinderAndBatchChooserOverTheReceipt) {
    put("FCKC", {{"Index", "011101A"}, {"库房", "01"}, {"编号", "1101"}, {"货号", "A"}, {"数量", 48.0}, {"单位", "粒"},
                 {"进价", 0.5}, {"售价", 0.8}});
    openGoodsFinder("01");
    fAddToGrd* d = fAddToGrd::instance();
    ASSERT_NE(d, nullptr);
    d->activated();
    EXPECT_TRUE(w->isEditing());  // the finder serves no document
    d->setInput("1101");
    EXPECT_EQ(d->lblKc->text(), "2盒(库房:01)");
    compare(d, fAddToGrd::layoutTable());

    int runs = 0;
    fAddToGrdSel::testDriver = [&](fAddToGrdSel& s) {
        ++runs;
        s.show();
        compare(&s, fAddToGrdSel::layoutTable());
        EXPECT_EQ(s.Lvw->topLevelItemCount(), 1);
    };
    setActiveDocument(w.get());  // the receipt activated: the dialog serves it
    d->activated();
    d->focusOn(d->cboDanWei, false);
    d->keyEnter();
    d->keyEnter();
    EXPECT_EQ(runs, 1);
}

}  // namespace
