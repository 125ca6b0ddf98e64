// The stock-take pick dialog over a stock-take window double: its Enter
// stages, the book stock of the chosen batch, the unit switch, a typing miss,
// and the line it writes.
#include "picking/fAddToGrdpd.h"
#include "tests/picking/PickFixture.h"
#include "tests/support/BatchChoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace jxc;
using namespace jxc::test;

namespace {

class StockTakePickTest : public PickFixture {
protected:
    void SetUp() override {
        PickFixture::SetUp();
        addStock("01", "10010502", "B1", 48);
        addStock("01", "10010502", "B2", 10);
        addStock("01", "10010502", "B0", 0);
        addStock("02", "10010502", "B1", 500);
        fAddToGrdpd::serve(&doc);
    }
    void TearDown() override {
        fAddToGrdpd::serve(nullptr);
        PickFixture::TearDown();
    }
    // The chooser: batch row `row` (in the order listed), its two Enters, the count typed.
    void countBatch(const QString& batch, const QString& qty) {
        chooseBatch(batch, qty, [this](fAddToGrdSel& s) {
            ++chooserRuns;
            listed = s.Lvw->topLevelItemCount();
        });
    }
    static QString focusName(const PickCore& d) { return d.focusBox() ? d.focusBox()->objectName() : QString(); }

    FakeDocument doc{"库存盘点", 11};
    int chooserRuns = 0, listed = 0;
};

TEST_F(StockTakePickTest, EnterStagesWriteACountOfTheChosenBatch) {
    fAddToGrdpd d;
    d.activated();
    EXPECT_FALSE(doc.bEdit);
    EXPECT_EQ(d.Frame1->title(), "库房01货品详细资料");
    d.setInput("amxljn");
    ASSERT_TRUE(d.bFound);
    // Loose unit and catalogue prices per loose unit; the goods' stock over its batches.
    EXPECT_EQ(d.cboDanWei->currentText(), "粒");
    EXPECT_EQ(d.txtRuKuJia->text(), "0.500");
    EXPECT_EQ(d.txtChuKuJia->text(), "0.800");
    EXPECT_EQ(d.txtNum1->text(), "58");
    EXPECT_EQ(d.lblKc->text(), "58粒(库房:01)");

    countBatch("B1", "45");
    d.focusOn(d.cboDanWei, false);
    struct Stage {
        const char* focus;
        int chooserRuns;
        const char* num1;  // 盘点前 after the Enter
    } stages[] = {
        {"cboDanWei", 0, "58"},  // unit step
        {"txtNum1", 1, "48"},    // batch B1 counted 45; 盘点前 is B1's own stock, to confirm
        {"txtValue", 1, "48"},   // 盘点后 to confirm
        {"txtEnter", 1, "48"},   // the line is written
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.focus);
        d.keyEnter();
        EXPECT_EQ(focusName(d), s.focus);
        EXPECT_EQ(chooserRuns, s.chooserRuns);
        EXPECT_EQ(d.txtNum1->text(), s.num1);
    }
    EXPECT_EQ(listed, 3);  // every batch of the warehouse, 数量 0 too
    const QStringList row = {"1", "10010502", "阿莫西林胶囊", "规10010502", "粒", "48", "45", "-3", "0.600", "", "B1"};
    for (int c = 0; c < row.size(); ++c) EXPECT_EQ(doc.grd.textMatrix(1, c), row[c]) << c;
    EXPECT_EQ(doc.totalsCalls, 1);
    EXPECT_EQ(d.txtValue->text(), "45");  // the count stays
    EXPECT_EQ(d.lblRuKuJia->text(), "参考进价");
    EXPECT_FALSE(d.bBatchPick);

    d.keyEscape();
    EXPECT_TRUE(doc.bEdit);
}

TEST_F(StockTakePickTest, UnitSwitchAndTypingMiss) {
    fAddToGrdpd d;
    d.activated();
    d.setInput("10010502");
    d.chooseUnit(0);  // 盒: prices and 盘点前 in boxes of 24
    EXPECT_EQ(d.txtRuKuJia->text(), "12.000");
    EXPECT_EQ(d.txtNum1->text(), Format(58.0 / 24, QString()));
    EXPECT_EQ(d.lblKc->text(), Format(58.0 / 24, QString()) + "盒(库房:01)");

    // A batch chosen in boxes: 盘点前 is B2's 10 粒 in boxes.
    countBatch("B2", "1");
    d.focusOn(d.cboDanWei, false);
    d.keyEnter();  // unit step
    d.keyEnter();  // chooser
    EXPECT_EQ(d.txtNum1->text(), Format(10.0 / 24, QString()));
    EXPECT_EQ(d.txtValue->toolTip(), "B2");

    d.setInput("no such goods");
    EXPECT_FALSE(d.bFound);
    EXPECT_EQ(d.txtRuKuJia->text(), "14.40");  // the batch's price (0.60 per 粒) in 盒 stays
    EXPECT_TRUE(d.txtChuKuJia->text().isEmpty());
    EXPECT_TRUE(d.txtNum1->text().isEmpty());
    EXPECT_TRUE(d.txtValue->text().isEmpty());
    EXPECT_TRUE(d.cboDanWei->currentText().isEmpty());
}

TEST_F(StockTakePickTest, NoStockTakeWindowNoTarget) {
    fAddToGrdpd::serve(nullptr);
    fAddToGrdpd d;
    d.activated();
    EXPECT_EQ(d.target(), nullptr);
    EXPECT_TRUE(doc.bEdit);  // the window was not touched
    d.setInput("amxljn");
    EXPECT_EQ(d.txtNum1->text(), "0");  // no warehouse: no stock
}

}  // namespace
