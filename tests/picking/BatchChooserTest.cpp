// The batch chooser: the two-stage 确定, the shortage check that counts what
// the grid already holds of the batch, the refusal of a batch the grid holds
// for a count or a return, the customer check of a return, and cancel.
#include "data/Fillers.h"
#include "data/Validators.h"
#include "picking/fAddToGrdSel.h"
#include "tests/picking/PickFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace jxc;
using namespace jxc::test;

namespace {

class BatchChooserTest : public PickFixture {
protected:
    // Fills the chooser as the pick dialogs do, over the batches of a goods in warehouse 01.
    void fill(fAddToGrdSel& s, const QString& code, int op, const QString& unit) {
        auto rs = Recordset::open(g_db,
                                  "SELECT 编号, 名称, 规格, 数量, 单位, 货号, 进货日期, 效期, 进价, 售价, 售价2, 零售价, "
                                  "生产企业, 包装规格, 备注 FROM FCKC WHERE 编号 = ? AND 库房 = '01'",
                                  Recordset::Type::Snapshot, {code});
        bHideCol.assign(size_t(rs->fieldCount()) + 1, false);
        LvwFill(*rs, s.Lvw);
        s.keepPrices(*rs);
        s.txtCtl = &qty;
        s.txtJingJia = &in;
        s.txtShuJia = &out;
        s.lblZhengSanBi = &packing;
        s.mfG = &doc.grd;
        s.doc = &doc;
        s.iOpration = op;
        s.lblDanWei->setText(unit);
        s.activated();
    }
    void line(int r, const QString& code, const QString& unit, const QString& q, const QString& batch) {
        doc.grd.setTextMatrix(r, 1, code);
        doc.grd.setTextMatrix(r, 4, unit);
        doc.grd.setTextMatrix(r, 5, q);
        doc.grd.setTextMatrix(r, 11, batch);
    }
    FakeDocument doc{"货品请领", 12, 6};
    QLineEdit qty, in, out;
    QLabel packing;
};

TEST_F(BatchChooserTest, ShortageCountsTheGridsLinesOfTheSameBatch) {
    addStock("01", "10020001", "A", 10);
    line(1, "10020001", "片", "2", "A");
    line(2, "10020001", "片", "2", "A");
    line(3, "10020001", "片", "9", "B");   // another batch
    line(4, "20010001", "支", "9", "A");   // another goods
    struct Case {
        QString typed, unit;
        int answer;       // to the shortage message; 0 = none shown
        bool returned;    // the second Enter gave the batch back
    } cases[] = {
        {"6", "片", 0, true},
        {"6.5", "片", Answer::Cancel, false},   // retype: the quantity is selected
        {"6.5", "片", Answer::OK, false},       // choose again: focus to the list
        {"1", "盒", Answer::Cancel, false},     // 1 盒 = 10 片 > 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        p.clear();
        qty.clear();
        fAddToGrdSel s;
        fill(s, "10020001", 0, c.unit);
        EXPECT_EQ(s.lblTip->text(), "录入所选货号货品实际出库的数量：");
        EXPECT_DOUBLE_EQ(s.CheckSameValue(), 4);
        s.txtKC->setText(c.typed);
        if (c.answer) p.answer(c.answer);
        s.ok();  // first Enter: to the quantity (or the shortage message)
        if (c.answer) p.answer(c.answer);
        s.ok();
        if (c.answer) {
            ASSERT_EQ(p.messages().size(), 2);
            EXPECT_EQ(p.messages()[0], "该货号货品本次已录入：4，剩余库存数不足！按确定重新选择货品,取消则重新输入库存数！");
            EXPECT_EQ(p.last().buttons, Buttons::OKCancel);
        } else {
            EXPECT_TRUE(p.messages().isEmpty());
        }
        EXPECT_EQ(s.result() == QDialog::Accepted, c.returned);
        EXPECT_EQ(qty.text(), c.returned ? c.typed : QString());
        if (c.answer == Answer::Cancel) EXPECT_TRUE(s.quantityStage());
    }
    EXPECT_EQ(qty.toolTip(), "A");
    EXPECT_EQ(in.text(), "0.60");
    EXPECT_EQ(out.text(), "0.90");
}

TEST_F(BatchChooserTest, NegativeRemainderRefusesEvenAnEmptyQuantity) {
    addStock("01", "10020001", "A", -1);
    fAddToGrdSel s;
    fill(s, "10020001", 11, "片");
    s.ok();
    EXPECT_EQ(p.messages().size(), 1);
}

TEST_F(BatchChooserTest, CountAndReturnRefuseABatchTheGridHolds) {
    addStock("01", "10020001", "A", 3);
    line(1, "10020001", "片", "1", "A");
    fAddToGrdSel s;
    fill(s, "10020001", 8, "片");
    EXPECT_EQ(s.lblTip->text(), "录入所选货号货品实际库存或退货的数量：");
    s.txtKC->setText("1");
    s.ok();
    s.ok();
    EXPECT_EQ(p.messages(), QStringList({"表格中已有该货号货品！", "表格中已有该货号货品！"}));
    EXPECT_EQ(p.last().icon, Icon::Critical);
    // Not in the grid: the quantity is never compared with the stock.
    doc.grd.setTextMatrix(1, 1, {});
    p.clear();
    s.selectRow(0);
    s.txtKC->setText("50");
    s.ok();
    s.ok();
    EXPECT_TRUE(p.messages().isEmpty());
    EXPECT_EQ(qty.text(), "50");
}

TEST_F(BatchChooserTest, ReturnFromACustomerNeedsTheirPurchase) {
    addStock("01", "10020001", "A", 3);
    FakeDocument back("库存退货");
    back.members["cboLeiXing"] = "销售退货";
    back.members["cboGYS"] = "李四药房";
    insertRow("货品销售", {{"单号", "XS1"}, {"日期", "2024-03-15 00:00:00"}, {"客户", "张三诊所"}});
    insertRow("销售货品", {{"单号", "XS1"}, {"编号", "10020001"}, {"货号", "A"}, {"数量", 4}, {"单位", "片"}});
    fAddToGrdSel s;
    fill(s, "10020001", 8, "片");
    s.doc = &back;
    s.txtKC->setText("2");
    s.ok();
    EXPECT_EQ(p.messages(), QStringList{"此货品在销售资料里没有找到，请检查此货品是否出售过给‘李四药房’"});
    EXPECT_FALSE(s.quantityStage());
    back.members["cboGYS"] = "张三诊所";
    {
        ScopedEnglishLocale english;  // the date of the purchase reads in Chinese all the same
        s.ok();
    }
    EXPECT_EQ(s.lbltuihuoTip->text(), "提示:张三诊所 于 2024/3/15日购此货品共4片!");
    s.ok();
    EXPECT_EQ(qty.text(), "2");
}

TEST_F(BatchChooserTest, CancelEmptiesTheQuantityAndKeepsTheBatchTip) {
    addStock("01", "10020001", "A", 3);
    qty.setText("5");
    qty.setToolTip("OLD");
    fAddToGrdSel s;
    fill(s, "10020001", 0, "片");
    s.cancel();
    EXPECT_TRUE(qty.text().isEmpty());
    EXPECT_EQ(qty.toolTip(), "OLD");
}

// A batch's prices are per loose unit, stored with more decimals than the
// list's four; they reach the caller in its unit, from the stored value.
TEST_F(BatchChooserTest, PricesComeInTheCallersUnitFromTheStoredValues) {
    addStock("01", "10020001", "A", 30, 0.123456, 0.9);  // 盒 of 10 片
    struct Case {
        QString unit;
        int op;
        bool retail;
        QString in, out;
    } cases[] = {
        {"片", 0, false, "0.1235", "0.90"},
        {"盒", 0, false, "1.2346", "9.00"},  // 1.23456, not the listed 0.1235 × 10
        {"盒", 8, false, "1.2346", "9.00"},  // a count or a return alike
        {"盒", 11, true, "1.2346", "18.00"}, // a retail sale in 盒: the 零售价 1.80 × 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.unit + QString::number(c.op)).toStdString());
        fAddToGrdSel::hookRetailMode = [&c] { return c.retail; };
        fAddToGrdSel s;
        fill(s, "10020001", c.op, c.unit);
        EXPECT_EQ(s.Lvw->topLevelItem(0)->text(8), "0.1235");  // the list shows the stored price
        s.txtKC->setText("1");
        s.ok();
        s.ok();
        EXPECT_EQ(in.text(), c.in);
        EXPECT_EQ(out.text(), c.out);
    }
    fAddToGrdSel::hookRetailMode = nullptr;
}

TEST_F(BatchChooserTest, RetailSaleReceivesTheRetailPriceAndThePacking) {
    addStock("01", "10020001", "A", 3, 0.6, 0.9);
    fAddToGrdSel::hookRetailMode = [] { return true; };
    fAddToGrdSel s;
    fill(s, "10020001", 11, "片");
    s.txtKC->setText("1");
    s.ok();
    s.ok();
    fAddToGrdSel::hookRetailMode = nullptr;
    EXPECT_EQ(out.text(), "1.80");
    EXPECT_EQ(widgetTag(&packing), "1*A");
}

}  // namespace
