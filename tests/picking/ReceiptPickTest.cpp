// The receipt pick dialog over a receipt window double: the confirmation
// stages, the line it writes, goods without batch number, the unit change
// that keeps the marks, the look-up again on activation, Space and Esc.
#include "data/Validators.h"
#include "picking/fAddToGrdrk.h"
#include "platform/Clock.h"
#include "tests/picking/PickFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace jxc;
using namespace jxc::test;

namespace {

class ReceiptPickTest : public PickFixture {
protected:
    void SetUp() override {
        PickFixture::SetUp();
        g_db->execute("UPDATE 货品名录 SET 售价2 = 0.7, 零售价 = 1.05, 包装规格 = '10盒/箱', 无货号 = 0 "
                      "WHERE 编号 = '10010502'");
        g_db->execute("UPDATE 货品名录 SET 无货号 = 1 WHERE 编号 = '20010001'");
        addStock("01", "10010502", "OLD", 48);
        d.setReceipt(&doc);
        d.activated();
    }
    static QString focusName(const PickCore& d) { return d.focusBox() ? d.focusBox()->objectName() : QString(); }
    ScopedTestClock clock{QDateTime(QDate(2024, 3, 15), QTime(9, 0))};
    FakeDocument doc{"货品入库", 18, 11};
    fAddToGrdrk d;
};

TEST_F(ReceiptPickTest, EachEnterConfirmsOneBoxThenTheLineIsWritten) {
    EXPECT_FALSE(doc.bEdit);
    EXPECT_EQ(d.Frame1->title(), "库房01货品详细资料");
    d.setInput("amxljn");
    ASSERT_TRUE(d.bFound);
    EXPECT_EQ(d.lblChanDi->text(), "华北制药");
    EXPECT_EQ(d.lblQiYe->text(), "华北制药有限公司");
    EXPECT_EQ(d.txtBaoZhang->text(), "10盒/箱");
    EXPECT_EQ(d.lblKc->text(), "2盒(库房:01)");
    EXPECT_EQ(d.dtpXiaoQi->date(), QDate(2024, 3, 15));
    const QStringList prices = {d.txtRuKuJia->text(), d.txtChuKuJia->text(), d.txtChuKuJia2->text(), d.txtLingShu->text()};
    EXPECT_EQ(prices, QStringList({"12.000", "19.200", "16.800", "25.200"}));

    d.focusOn(d.lstBeiXuan, false);
    struct Stage {
        const char* focus;
        const char* type;  // typed into the box before the next Enter
    } stages[] = {{"cboDanWei", ""},   {"txtRuKuJia", ""},  {"txtChuKuJia", ""}, {"txtChuKuJia2", ""},
                  {"txtLingShu", ""},  {"txtNum", "2"},     {"txtPiHao", "P1"},  {"dtpXiaoQi", ""},
                  {"txtEnter", ""}};
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.focus);
        d.keyEnter();
        EXPECT_EQ(focusName(d), s.focus);
        if (*s.type) static_cast<QLineEdit*>(d.focusBox())->setText(QString::fromUtf8(s.type));
    }
    EXPECT_EQ(d.dtpXiaoQi->date(), QDate(2026, 3, 31));  // the default expiry, set at its confirmation
    const int cols[] = {1, 2, 5, 6, 7, 9, 10, 11, 12, 13, 17};
    const QStringList want = {"10010502", "阿莫西林胶囊", "盒", "2", "12.000", "19.200", "16.800", "25.200",
                              "P1", "2026-03-31", "10盒/箱"};
    for (int i = 0; i < int(std::size(cols)); ++i) EXPECT_EQ(doc.grd.textMatrix(1, cols[i]), want[i]) << cols[i];
    EXPECT_EQ(doc.totalsCalls, 1);
    EXPECT_EQ(doc.topRow, 1);
    EXPECT_EQ(doc.grd.rows(), 11);  // no row appended after the line
    EXPECT_TRUE(d.txtNum->text().isEmpty());
    EXPECT_TRUE(d.bSpaceToInput);
    // The goods stays shown and starts again at the unit step.
    d.focusOn(d.cboDanWei, false);
    d.keyEnter();
    EXPECT_EQ(focusName(d), "cboDanWei");
    EXPECT_EQ(doc.grd.textMatrix(2, 1), "");
}

// On a machine set up in English the expiry still reads as a Chinese date.
TEST_F(ReceiptPickTest, TheExpiryReadsInChineseUnderAnEnglishLocale) {
    ScopedEnglishLocale english;
    fAddToGrdrk e;
    e.setReceipt(&doc);
    e.activated();
    e.setInput("amxljn");
    e.dtpXiaoQi->setDate(QDate(2026, 12, 17));
    EXPECT_EQ(e.dtpXiaoQi->text(), "2026/12/17");
}

TEST_F(ReceiptPickTest, GoodsWithoutBatchNumberAreNeverAskedForIt) {
    d.setInput("20010001");
    EXPECT_EQ(d.txtPiHao->text(), " ");
    EXPECT_FALSE(d.txtPiHao->isEnabled());
    EXPECT_EQ(d.dtpXiaoQi->date(), QDate(2050, 1, 1));
    EXPECT_FALSE(d.dtpXiaoQi->isEnabled());
    EXPECT_EQ(d.lblKc->text(), "0支(库房:01)");
    d.txtNum->setText("3");
    d.focusOn(d.lstBeiXuan, false);
    // Equal units: no unit step; 售价2 and 零售价 without a value pass once confirmed.
    const char* stops[] = {"txtRuKuJia", "txtChuKuJia", "txtChuKuJia2", "txtLingShu", "txtEnter"};
    for (const char* s : stops) {
        d.keyEnter();
        EXPECT_EQ(focusName(d), s);
    }
    EXPECT_EQ(doc.grd.textMatrix(1, 12), " ");
    EXPECT_EQ(doc.grd.textMatrix(1, 13), "2050-01-01");
}

TEST_F(ReceiptPickTest, ZeroPricesStopAgainAfterTheirConfirmation) {
    g_db->execute("UPDATE 货品名录 SET 进价 = 0 WHERE 编号 = '20010001'");
    d.setInput("20010001");
    d.focusOn(d.lstBeiXuan, false);
    d.keyEnter();
    EXPECT_EQ(focusName(d), "txtRuKuJia");
    d.keyEnter();
    EXPECT_EQ(focusName(d), "txtRuKuJia");  // 0: stays until a price is typed
    d.txtRuKuJia->setText("1.5");
    d.keyEnter();
    EXPECT_EQ(focusName(d), "txtChuKuJia");
}

TEST_F(ReceiptPickTest, UnitChangeKeepsTheMarksAndActivationLooksUpAgain) {
    d.setInput("amxljn");
    d.focusOn(d.lstBeiXuan, false);
    d.keyEnter();
    d.keyEnter();  // purchase price confirmed
    EXPECT_EQ(widgetTag(d.txtRuKuJia), "T");
    d.chooseUnit(1);
    EXPECT_EQ(d.txtRuKuJia->text(), "0.500");
    EXPECT_EQ(d.txtLingShu->text(), "1.05");  // two decimals in the loose unit
    EXPECT_EQ(d.lblKc->text(), "48粒(库房:01)");
    EXPECT_EQ(widgetTag(d.txtRuKuJia), "T");
    d.keyEnter();
    EXPECT_EQ(focusName(d), "txtChuKuJia");

    d.txtPiHao->setText("X9");
    d.deactivated();
    EXPECT_TRUE(doc.bEdit);
    doc.cboKF = "02";
    d.activated();
    EXPECT_FALSE(doc.bEdit);
    EXPECT_EQ(d.txtRuKuJia->text(), "12.000");  // the catalogue's again, whole unit
    EXPECT_TRUE(d.txtPiHao->text().isEmpty());
    EXPECT_TRUE(widgetTag(d.txtRuKuJia).isEmpty());
    EXPECT_EQ(d.lblKc->text(), "0盒(库房:02)");
    EXPECT_EQ(d.Frame1->title(), "库房02货品详细资料");
}

TEST_F(ReceiptPickTest, AMissEmptiesTheBoxesAndEscGivesTheFlagBack) {
    d.setInput("amxljn");
    d.txtNum->setText("4");
    d.setInput("amxljnq");
    EXPECT_FALSE(d.bFound);
    EXPECT_TRUE(d.txtRuKuJia->text().isEmpty());
    EXPECT_TRUE(d.txtLingShu->text().isEmpty());
    EXPECT_TRUE(d.cboDanWei->currentText().isEmpty());
    EXPECT_TRUE(d.lblQiYe->text().isEmpty());
    EXPECT_EQ(d.txtNum->text(), "4");
    EXPECT_EQ(d.txtBaoZhang->text(), "10盒/箱");
    d.keyEnter();  // only searches
    EXPECT_EQ(doc.grd.textMatrix(1, 1), "");
    // Space returns to the input box from the list, but not straight from a price box.
    d.setInput("西林");
    d.focusOn(d.txtEnter, false);
    d.keyEnter();
    ASSERT_EQ(d.lstBeiXuan->item(0)->text(), "阿莫西林胶囊 [华北制药]");
    d.keySpace();
    EXPECT_EQ(focusName(d), "txtEnter");
    d.focusOn(d.txtRuKuJia, false);
    d.focusOn(d.dtpXiaoQi, false);
    d.keySpace();
    EXPECT_EQ(focusName(d), "dtpXiaoQi");
    d.setInput("zzz");
    d.focusOn(d.dtpXiaoQi, false);
    d.keyEnter();  // Enter in the expiry picker goes to the packing box
    EXPECT_EQ(focusName(d), "txtBaoZhang");
    d.keyEscape();
    EXPECT_TRUE(doc.bEdit);
    EXPECT_TRUE(d.isUnloaded());
}

}  // namespace
