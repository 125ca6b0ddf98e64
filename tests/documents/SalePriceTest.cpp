// A price proposed into a sale line is a price the shop can show: received at
// 10.00 a 盒 of 24 粒, the batch sells at 0.41666… a 粒; the line takes 0.417,
// the price its 单价 column shows, and the window, the stored sale and the
// printed sheet all reckon 24 × 0.417 = 10.008, 10.01 to the cent. The same
// in a retail sale at 25.00 a 盒 (1.041666… a 粒, 1.042 in the line).
#include "common/CurrentPrinter.h"
#include "documents/sales/SaleLines.h"
#include "documents/sales/fCHSalePX.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/BatchChoice.h"
#include "tests/support/PdfText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace jxc;

namespace {

class SalePriceTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();  // goods 1101: 盒 of 24 粒, category 片剂
        put("分销客户", {{"编号", "K1"}, {"名称", "客户甲"}, {"发生金额", 0.0}});
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
        // Received: 1 盒 of batch R1 at 进价 6.00, 售价 10.00 and 零售价 25.00 a 盒.
        fCHyprkModel rk;
        newReceipt(rk);
        line(rk, 1, "1101", "盒", "1", "6", "10", "R1");
        rk.grid().setTextMatrix(1, rk::Retail, "25");
        prompts.answer(Answer::No).answer(Answer::No);  // the catalogue's 进价 and 售价 stay
        ASSERT_TRUE(rk.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
        ASSERT_EQ(prompts.pending(), 0);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file("sale.pdf"));
        setCurrentPrinterSource([this] { return &pdf; });
    }
    void TearDown() override {
        fAddToGrdSel::testDriver = nullptr;
        setCurrentPrinterSource({});
        DocFixture::TearDown();
    }
    // 确定 through the walk and the signatures, then the save, printed.
    void saveAndPrint(fCHSalePX& w, int confirmations) {
        w.model.lines.setRow(w.model.lines.rows() - 1);  // an empty line: 确定 goes to the checks
        for (int i = 0; i < confirmations; ++i) w.cmdNew->click();
        prompts.answer(Answer::Yes);  // 成功保存单据，打印销售单吗？
        w.cmdNew->click();
        ASSERT_FALSE(w.model.bEdit) << prompts.messages().join('\n').toStdString();
    }
    static QString stored(const QString& sql) { return scalar(sql).toString(); }

    QPrinter pdf{QPrinter::HighResolution};
};

}  // namespace

TEST_F(SalePriceTest, AWholesaleLineTypedByHandTakesThePriceItsColumnShows) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    w.cboKeHu->setEditText("客户甲");
    SaleLines& l = w.model.lines;
    l.setRow(1);
    l.setCol(salecol::Code);
    QTest::keyClicks(w.txtBianMa, "1101");
    l.setCol(salecol::Batch);
    QTest::keyClicks(w.txtMoney, "R1");  // the look-up completes the line from the batch
    l.setCol(salecol::Qty);
    QTest::keyClicks(w.txtMoney, "24");
    EXPECT_EQ(l.cell(1, salecol::Unit), "粒");
    EXPECT_EQ(l.cell(1, salecol::Price), "0.417");   // 10.00 / 24 = 0.41666…
    EXPECT_EQ(l.cell(1, salecol::Retail), "1.04");   // 25.00 / 24 = 1.041666…
    EXPECT_EQ(l.cell(1, salecol::Amount), "10.008");  // 24 × 0.417
    EXPECT_EQ(w.lblChuKuSum->text(), "10.01");
    EXPECT_EQ(w.lblRMB->text(), "￥：10.01");

    saveAndPrint(w, 3);
    EXPECT_EQ(stored("SELECT 单价||'/'||金额||'/'||零售价 FROM 销售货品"), "0.417/10.008/1.04");
    EXPECT_EQ(stored("SELECT 售价合计 FROM 货品销售"), "10.01");
    EXPECT_EQ(stored("SELECT 发生金额 FROM 分销客户 WHERE 名称 = '客户甲'"), "10.01");
    // Shown again as stored.
    EXPECT_EQ(l.cell(1, salecol::Price), "0.417");
    EXPECT_EQ(l.cell(1, salecol::Amount), "10.008");

    // The sheet: 单价 0.417, the line and the page 10.01 in figures and in
    // capitals, beside 本单合计 10.01.
    const QString text = test::pdfText(pdf.outputFileName());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    for (const char* s : {"0\\.417", "壹拾元零壹分", "本单合计：\\s*10\\.01"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(s)))) << s << "\n" << text.toStdString();
    EXPECT_EQ(text.count("10.01"), 3) << text.toStdString();  // line, page, document
    EXPECT_FALSE(text.contains("10.00")) << text.toStdString();
}

TEST_F(SalePriceTest, ARetailLinePickedAtTheRetailPriceTakesThePriceItsColumnShows) {
    fCHSalePX w;
    w.show();
    w.cek->setChecked(true);
    w.cmdNew->click();
    w.cboKeHu->setEditText("客户甲");
    {
        fAddToGrdSale d(&w);
        setActiveDocument(&w);
        d.activated();
        d.setInput("1101");
        d.focusOn(d.cboDanWei, false);
        test::chooseBatch("R1", "3");
        for (int i = 0; i < 8 && !w.model.lines.isFilled(1); ++i) d.keyEnter();
        d.keyEscape();
    }
    const SaleLines& l = w.model.lines;
    ASSERT_TRUE(l.isFilled(1));
    EXPECT_EQ(l.cell(1, salecol::Unit), "粒");
    EXPECT_EQ(l.cell(1, salecol::Price), "1.042");   // 25.00 / 24 = 1.041666…
    EXPECT_EQ(l.cell(1, salecol::Amount), "3.126");  // 3 × 1.042
    EXPECT_EQ(w.lblChuKuSum->text(), "3.13");

    saveAndPrint(w, 4);
    EXPECT_EQ(stored("SELECT 单价||'/'||金额 FROM 销售货品"), "1.042/3.126");
    EXPECT_EQ(stored("SELECT 售价合计 FROM 货品销售"), "3.13");
    EXPECT_EQ(stored("SELECT 发生金额 FROM 分销客户 WHERE 名称 = '客户甲'"), "3.13");

    // The receipt: 单价 1.042; the line, the page and the document 3.13.
    const QString text = test::pdfText(pdf.outputFileName());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    EXPECT_TRUE(text.contains("1.042")) << text.toStdString();
    EXPECT_TRUE(text.contains("叁元壹角叁分")) << text.toStdString();
    EXPECT_EQ(text.count("3.13"), 3) << text.toStdString();
}
