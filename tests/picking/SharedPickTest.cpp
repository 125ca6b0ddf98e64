// The shared pick dialog over a document window double: the Enter stages of
// each document kind, Space and Esc, the edit-flag hold, the look-up while
// typing, the unit switch, the grid rows and the finder.
#include "data/Validators.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdrk.h"
#include "tests/picking/PickFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

using namespace jxc;
using namespace jxc::test;

namespace {

class SharedPickTest : public PickFixture {
protected:
    // The chooser answers: the first row, its two Enters, the quantity typed.
    void chooseFirstBatch(const QString& qty) {
        fAddToGrdSel::testDriver = [qty, this](fAddToGrdSel& s) {
            ++chooserRuns;
            if (s.Lvw->topLevelItemCount() == 0) return;
            s.selectRow(0);
            s.ok();
            s.txtKC->setText(qty);
            s.ok();
        };
    }
    static QString focusName(const PickCore& d) { return d.focusBox() ? d.focusBox()->objectName() : QString(); }
    int chooserRuns = 0;
};

TEST_F(SharedPickTest, RequisitionWalksUnitBatchAndPricesThenWritesTheLine) {
    addStock("01", "10010502", "B1", 48);  // 48 粒 = 2 盒
    FakeDocument doc("货品请领");
    setActiveDocument(&doc);
    fAddToGrd d;
    d.activated();
    EXPECT_FALSE(doc.bEdit);
    EXPECT_EQ(doc.editorsHidden, 1);
    EXPECT_EQ(d.sKF, "01");
    EXPECT_EQ(d.Frame1->title(), "库房01货品详细资料");

    d.setInput("amxljn");  // the exact pinyin code shows the goods at once
    ASSERT_TRUE(d.bFound);
    EXPECT_EQ(d.lblMingCheng->text(), "阿莫西林胶囊");
    EXPECT_EQ(d.cboDanWei->currentText(), "盒");
    EXPECT_EQ(d.txtRuKuJia->text(), "12.000");
    EXPECT_EQ(d.txtChuKuJia->text(), "19.200");
    EXPECT_EQ(d.lblKc->text(), "2盒(库房:01)");

    chooseFirstBatch("1");
    // Stage table: where each Enter stops, and what it leaves behind.
    struct Stage {
        const char* focus;
        int chooserRuns;
    } stages[] = {
        {"lstBeiXuan", 0},  // unit step, then the search lists the goods
        {"txtRuKuJia", 1},  // batch chosen; purchase price to confirm
        {"txtChuKuJia", 1}, // sale price to confirm
        {"txtEnter", 1},    // the line is written
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.focus);
        d.keyEnter();
        EXPECT_EQ(focusName(d), s.focus);
        EXPECT_EQ(chooserRuns, s.chooserRuns);
        if (QString(s.focus) == "txtRuKuJia") {
            EXPECT_EQ(d.lblRuKuJia->text(), "实际进价");
            EXPECT_EQ(d.txtValue->text(), "1");
            EXPECT_EQ(d.txtValue->toolTip(), "B1");
            EXPECT_EQ(d.txtRuKuJia->text(), "14.40");  // the batch's 0.60 per 粒, in 盒 of 24
        }
    }
    EXPECT_EQ(doc.grd.textMatrix(1, 1), "10010502");
    EXPECT_EQ(doc.grd.textMatrix(1, 2), "阿莫西林胶囊");
    EXPECT_EQ(doc.grd.textMatrix(1, 4), "盒");
    EXPECT_EQ(doc.grd.textMatrix(1, 5), "1");
    EXPECT_EQ(doc.grd.textMatrix(1, 6), "14.400");
    EXPECT_EQ(doc.grd.textMatrix(1, 7), "21.600");  // 0.90 × 24
    EXPECT_EQ(doc.grd.textMatrix(1, 11), "B1");
    EXPECT_EQ(doc.totalsCalls, 1);
    EXPECT_EQ(doc.topRow, 1);
    EXPECT_TRUE(d.txtValue->text().isEmpty());
    EXPECT_EQ(d.lblRuKuJia->text(), "参考进价");
    EXPECT_TRUE(d.bSpaceToInput);
    EXPECT_FALSE(d.bBatchPick);

    // Space from the list returns to the input box; Esc gives the flag back.
    d.focusOn(d.lstBeiXuan, false);
    d.keySpace();
    EXPECT_EQ(focusName(d), "txtEnter");
    d.keyEscape();
    EXPECT_TRUE(d.isUnloaded());
    EXPECT_TRUE(doc.bEdit);
}

TEST_F(SharedPickTest, StockMessagesStopTheIssueKindsOnly) {
    addStock("01", "20010001", "S", 3);
    struct Case {
        QString caption;
        QString qty;
        QString message;  // "" = none
    } cases[] = {
        {"货品损耗", "5", "库存数小于您输入的数量,不能继续！"},
        {"库存退货", "5", ""},
        {"采购计划", "5", ""},
        {"库存调拨", "3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        p.clear();
        FakeDocument doc(c.caption);
        setActiveDocument(&doc);
        fAddToGrd d;
        d.activated();
        d.setInput("20010001");  // equal units: no unit step
        d.txtValue->setText(c.qty);
        fAddToGrdSel::testDriver = [](fAddToGrdSel&) {};  // cancelled
        d.focusOn(d.cboDanWei, false);
        d.keyEnter();
        EXPECT_EQ(p.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(focusName(d), "txtValue");
            EXPECT_EQ(p.last().icon, Icon::Critical);
        }
    }
    // No stock at all: refused before the unit step.
    FakeDocument doc("货品请领");
    setActiveDocument(&doc);
    fAddToGrd d;
    d.activated();
    d.setInput("amxljn");
    p.clear();
    d.focusOn(d.lstBeiXuan, false);
    d.keyEnter();
    EXPECT_EQ(p.messages(), QStringList{"没有库存,不能继续！"});
    EXPECT_EQ(focusName(d), "txtEnter");
}

TEST_F(SharedPickTest, PlanWindowAsksQuantityAndWritesNoBatch) {
    FakeDocument doc("采购计划", 11);
    doc.withWarehouse = false;
    setActiveDocument(&doc);
    fAddToGrd d;
    d.sKF = "02";  // the answer of the plan window's input box
    d.activated();
    d.deactivated();
    d.activated();
    EXPECT_EQ(d.sKF, "02");
    EXPECT_FALSE(d.cek->isEnabled());
    d.setInput("amxp");
    d.focusOn(d.lstBeiXuan, false);
    const char* stops[] = {"cboDanWei", "txtValue", "txtRuKuJia", "txtChuKuJia", "txtEnter"};
    for (const char* s : stops) {
        d.keyEnter();
        EXPECT_EQ(focusName(d), s);
    }
    EXPECT_EQ(doc.grd.textMatrix(1, 5), "1");
    EXPECT_EQ(doc.grd.textMatrix(1, 6), "12.000");
    EXPECT_EQ(doc.grd.textMatrix(1, 1), "10020001");
}

TEST_F(SharedPickTest, ReturnWithoutAnyBatchOpensNoChooserAndStopsSearching) {
    FakeDocument doc("库存退货");
    setActiveDocument(&doc);
    fAddToGrd d;
    d.activated();
    d.setInput("20010001");
    chooseFirstBatch("1");
    d.focusOn(d.txtEnter, false);
    d.keyEnter();
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_TRUE(d.bBatchPick);
    EXPECT_EQ(d.lstBeiXuan->count(), 0);  // Enter in the input box did not search
    d.setInput("2001000");                 // the text changes: searching again
    d.keyEnter();
    EXPECT_FALSE(d.bBatchPick);
    EXPECT_EQ(d.lstBeiXuan->count(), 1);
}

TEST_F(SharedPickTest, EditFlagIsGivenBackAsItWas) {
    FakeDocument doc("货品请领");
    setActiveDocument(&doc);
    fAddToGrd d;
    doc.bEdit = false;  // the window is browsing
    d.activated();
    d.activated();
    d.deactivated();
    EXPECT_FALSE(doc.bEdit);
    doc.bEdit = true;
    d.activated();
    d.activated();  // a second activation keeps the first value
    EXPECT_FALSE(doc.bEdit);
    // While a batch choice is under way the flag is left alone.
    d.bBatchPick = true;
    d.deactivated();
    EXPECT_FALSE(doc.bEdit);
    d.bBatchPick = false;
    // A window that is no longer the target is not touched.
    FakeDocument other("货品损耗");
    setActiveDocument(&other);
    other.bEdit = false;
    d.deactivated();
    EXPECT_FALSE(doc.bEdit);
    EXPECT_FALSE(other.bEdit);
}

TEST_F(SharedPickTest, UnitSwitchRecomputesPricesAndStockAndClearsTheMarks) {
    addStock("01", "10020001", "A", 35);  // 35 片 = 3.5 盒
    FakeDocument doc("货品请领");
    setActiveDocument(&doc);
    fAddToGrd d;
    d.activated();
    d.setInput("amxp");
    EXPECT_EQ(d.lblKc->text(), "3.5盒(库房:01)");
    setWidgetTag(d.txtEnter, "T");
    d.lblChuKuJia->setText("实际售价");
    d.chooseUnit(1);
    EXPECT_EQ(d.txtRuKuJia->text(), "1.200");
    EXPECT_EQ(d.txtChuKuJia->text(), "1.500");
    EXPECT_EQ(d.lblKc->text(), "35片(库房:01)");
    EXPECT_TRUE(widgetTag(d.txtEnter).isEmpty());
    EXPECT_EQ(d.lblChuKuJia->text(), "参考售价");
    d.chooseUnit(0);
    EXPECT_EQ(d.txtRuKuJia->text(), "12.000");
    // A miss while typing hides the frame and empties the prices.
    d.setInput("amxpq");
    EXPECT_FALSE(d.bFound);
    EXPECT_TRUE(d.Frame1->isHidden());
    EXPECT_TRUE(d.txtRuKuJia->text().isEmpty());
    // A code with leading zeros is shown from its list entry.
    d.setInput("wss");
    d.focusOn(d.txtEnter, false);
    d.keyEnter();
    ASSERT_EQ(d.lstBeiXuan->count(), 1);
    EXPECT_EQ(d.lblBianMa->text(), "0000456");
}

TEST_F(SharedPickTest, LinesFillTheFirstFreeRowAndTheGridKeepsAFreeRow) {
    struct Case {
        QStringList codes;  // rows 1.. of a 4-row grid
        int written;
        int rowsAfter;
    } cases[] = {
        {{"X", "", "Y"}, 2, 4},     // a gap is filled, nothing appended
        {{"X", "Y", ""}, 3, 5},     // the last row taken: one more appended
        {{"X", "Y", "Z"}, 4, 6},    // every row taken: appended, and one more after
    };
    for (const Case& c : cases) {
        FakeDocument doc("采购计划", 11);
        for (int r = 0; r < c.codes.size(); ++r) doc.grd.setTextMatrix(r + 1, 1, c.codes[r]);
        setActiveDocument(&doc);
        fAddToGrd d;
        d.activated();
        d.setInput("20010001");
        d.txtValue->setText("2");
        d.focusOn(d.lstBeiXuan, false);
        for (int i = 0; i < 3; ++i) d.keyEnter();  // purchase price, sale price, write
        EXPECT_EQ(doc.grd.textMatrix(c.written, 1), "20010001");
        EXPECT_EQ(doc.grd.textMatrix(c.written, 0), QString::number(c.written));
        EXPECT_EQ(doc.grd.rows(), c.rowsAfter);
        EXPECT_EQ(doc.grd.textMatrix(c.rowsAfter - 1, 0), QString::number(c.rowsAfter - 1));
    }
}

TEST_F(SharedPickTest, FinderShowsStockAndWritesNothing) {
    addStock("02", "10010502", "A", 0);
    addStock("02", "10020001", "B", 20);
    fAddToGrd d;
    frmActiveDoc = nullptr;
    frmActive = &d;
    d.sKF = "02";
    d.activated();
    EXPECT_EQ(d.sKF, "02");
    EXPECT_TRUE(d.cek->isEnabled());
    d.cek->setChecked(true);
    d.setInput("amx");
    d.focusOn(d.txtEnter, false);
    d.keyEnter();
    ASSERT_EQ(d.lstBeiXuan->count(), 1);  // the filter still applies
    EXPECT_EQ(d.lblKc->text(), "2盒(库房:02)");
    for (int i = 0; i < 3; ++i) d.keyEnter();
    EXPECT_TRUE(p.messages().isEmpty());
    EXPECT_FALSE(d.bUnitOK);
    // A document window activated meanwhile becomes the target.
    FakeDocument doc("采购计划", 11);
    setActiveDocument(&doc);
    d.activated();
    d.focusOn(d.lstBeiXuan, false);
    for (int i = 0; i < 5; ++i) d.keyEnter();
    EXPECT_EQ(doc.grd.textMatrix(1, 1), "10020001");
    // The tick is kept for the next loading.
    d.keyEscape();
    fAddToGrd again;
    EXPECT_TRUE(again.cek->isChecked());
}

}  // namespace

// A stock that is no whole number of boxes (91 粒 at 24 粒 per 盒) reads
// with all its fifteen digits, unit and warehouse, negative too; the label
// shows the whole text inside the details frame, in the transfer's dialog and
// in the receipt's.
TEST_F(SharedPickTest, TheStockTextShowsWhole) {
    const auto showsWhole = [](const QLabel* l) {
        const QRect room = l->contentsRect();
        const bool fits = l->wordWrap() ? l->heightForWidth(room.width()) <= room.height()
                                        : l->fontMetrics().horizontalAdvance(l->text()) <= room.width();
        return fits && l->parentWidget()->rect().contains(l->geometry());
    };
    FakeDocument doc("库存调拨");
    setActiveDocument(&doc);
    fAddToGrd transfer;
    transfer.activated();
    fAddToGrdrk receipt;
    receipt.setReceipt(&doc);
    receipt.activated();
    for (double stock : {91.0, -91.0}) {
        SCOPED_TRACE(stock);
        g_db->execute("DELETE FROM FCKC");
        addStock("01", "10010502", "B1", stock);
        for (PickCore* d : {static_cast<PickCore*>(&transfer), static_cast<PickCore*>(&receipt)}) {
            SCOPED_TRACE(d->objectName().toStdString());
            d->setInput("");
            d->setInput("amxljn");
            ASSERT_TRUE(d->bFound);
            EXPECT_EQ(d->lblKc->text(), (stock < 0 ? "-" : "") + QString("3.79166666666667盒(库房:01)"));
            EXPECT_TRUE(showsWhole(d->lblKc)) << d->lblKc->width() << "x" << d->lblKc->height();
        }
    }
}
