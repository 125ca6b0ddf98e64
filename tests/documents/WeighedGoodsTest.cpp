// A goods sold by weight (千克 of 1000 克) through a day: two receipts, a
// wholesale and a retail sale, a loss and a stock-take, all with decimal
// quantities, then every document reversed. In doubles batch W2 would come
// to 36.9 − 12.3 − 24.6 = −3.55e-15, W1 to 524.7000000000003 and the
// supplier's 36.38 + 9.60 to 45.980000000000004; the books hold exactly what
// the hand figures below say, every number the program writes into a cell is
// one its own check takes, and the reversals leave exactly 0.
#include "data/GridCheck.h"
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/sales/SaleModel.h"
#include "documents/warehouse/fCHkcpdModel.h"
#include "tests/documents/DocFixture.h"

using namespace jxc;

namespace {

class WeighedGoodsTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        // 枸杞 by the 克: 进价 0.032, 售价 0.048, 零售价 0.06 (32, 48 and 60 a 千克).
        put("货品名录", {{"编号", "1301"}, {"名称", "枸杞"}, {"整量单位", "千克"}, {"散量单位", "克"},
                         {"整散比", 1000}, {"进价", 0.032}, {"售价", 0.048}, {"售价2", 0.048}, {"零售价", 0.06}});
        put("Prod_Type", {{"编号", "3"}, {"Dept_No", "1"}, {"名称", "饮片"}});
        put("分销客户", {{"编号", "K1"}, {"名称", "客户甲"}, {"发生金额", 0.0}});
        put("分销客户", {{"编号", "K2"}, {"名称", "零售客户"}, {"发生金额", 0.0}});
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
    }

    // A receipt line in the unit given, at the catalogue's prices in that unit.
    static void receiptLine(DocModel& m, int r, const QString& unit, const QString& qty, const QString& batch) {
        const bool kg = unit == "千克";
        line(m, r, "1301", unit, qty, kg ? "32" : "0.032", kg ? "48" : "0.048", batch);
        m.grid().setTextMatrix(r, rk::OutPrice2, kg ? "48" : "0.048");
        m.grid().setTextMatrix(r, rk::Retail, kg ? "60" : "0.06");
    }
    // A sale line typed by hand and completed from its batch.
    static void saleLine(SaleModel& m, int r, const QString& unit, const QString& qty, const QString& batch,
                         const QString& price = {}) {
        SaleLines& l = m.lines;
        l.setRow(r);
        l.setCell(r, salecol::Code, "1301");
        l.setCell(r, salecol::Batch, batch);
        l.setCell(r, salecol::Unit, unit);
        l.setCell(r, salecol::Qty, qty);
        l.setCell(r, salecol::Price, price);
        ASSERT_TRUE(m.FindYaoPingZiLiao());
    }
    void saveSale(SaleModel& m) {
        for (int press = 0; press < 6 && !m.CheckSale(); ++press) {}
        ASSERT_TRUE(m.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    }
    static double owed(const QString& customer) {
        return scalar("SELECT 发生金额 FROM 分销客户 WHERE 名称 = ?", {customer}).toDouble();
    }
    // Every number cell of the grid passes the program's own check.
    static void cellsPassTheCheck(const DocGrid& g, std::initializer_list<int> cols) {
        for (int r = 1; r < g.rows(); ++r)
            for (int c : cols)
                if (!g.textMatrix(r, c).isEmpty())
                    EXPECT_EQ(numberFault(g.textMatrix(r, c)), NumberFault::None) << g.textMatrix(r, c).toStdString();
    }
};

}  // namespace

TEST_F(WeighedGoodsTest, ADayOfDecimalWeightsKeepsExactBooksAndReversesToZero) {
    // RK202404050: 1.1 千克 of W1 (35.20) and 36.9 克 of W2 (1.1808); 进价合计 36.3808.
    fCHyprkModel rk0;
    newReceipt(rk0);
    receiptLine(rk0, 1, "千克", "1.1", "W1");
    receiptLine(rk0, 2, "克", "36.9", "W2");
    rk0.CeckMoney();
    EXPECT_EQ(rk0.totalText(0), "36.38");
    ASSERT_TRUE(rk0.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    // RK202404051: 0.3 千克 of W1, 9.60.
    fCHyprkModel rk1;
    newReceipt(rk1);
    receiptLine(rk1, 1, "千克", "0.3", "W1");
    ASSERT_TRUE(rk1.SaveDoc(false));
    EXPECT_EQ(stock("01", "1301", "W1"), 1400);   // 1100 + 300 克
    EXPECT_EQ(stock("01", "1301", "W2"), 36.9);
    EXPECT_EQ(payable("供应商甲"), 45.98);           // 36.38 + 9.60

    // XS202404050 to 客户甲: 0.75 千克 of W1 at the batch's 48.00 a 千克 = 36.00.
    SaleModel wholesale;
    wholesale.StartNew();
    wholesale.setRoleText(HeaderRole::Party, "客户甲");
    saleLine(wholesale, 1, "千克", "0.75", "W1");
    EXPECT_EQ(wholesale.lines.cell(1, salecol::Price), "48");
    EXPECT_EQ(wholesale.lines.cell(1, salecol::Amount), "36");
    saveSale(wholesale);
    // XS202404051 to 零售客户: 12.3 克 of W2 and 125.3 克 of W1 at 0.06:
    // 0.738 + 7.518 = 8.256, 8.26 to the cent.
    SaleModel retail;
    retail.retail = true;
    retail.StartNew();
    retail.setRoleText(HeaderRole::Party, "零售客户");
    saleLine(retail, 1, "克", "12.3", "W2", "0.06");
    saleLine(retail, 2, "克", "125.3", "W1", "0.06");
    EXPECT_EQ(retail.lines.cell(1, salecol::Amount), "0.738");
    EXPECT_EQ(retail.lines.cell(2, salecol::Amount), "7.518");
    saveSale(retail);
    EXPECT_EQ(scalar("SELECT 售价合计 FROM 货品销售 WHERE 单号 = 'XS202404051'").toDouble(), 8.26);
    EXPECT_EQ(owed("客户甲"), 36);
    EXPECT_EQ(owed("零售客户"), 8.26);
    EXPECT_EQ(stock("01", "1301", "W1"), 524.7);  // 1400 − 750 − 125.3
    EXPECT_EQ(stock("01", "1301", "W2"), 24.6);   // 36.9 − 12.3

    // SH202404050: 24.6 克 of W2 lost.
    BatchDocModel loss(lossConfig());
    loss.StartNew();
    for (const auto& [c, t] : std::vector<std::pair<int, QString>>{
             {1, "1301"}, {2, "枸杞"}, {4, "克"}, {5, "24.6"}, {6, "0.032"}, {7, "0.048"}, {11, "W2"}})
        loss.grid().setTextMatrix(1, c, t);
    ASSERT_TRUE(loss.SaveDoc(false));
    EXPECT_EQ(stock("01", "1301", "W2"), 0);

    // PD202404050: W1 counted 524.5 克 against 524.7, W2 counted 0 against 0.
    fCHkcpdModel take;
    take.StartNew();
    for (const auto& [r, batch] : {std::pair{1, "W1"}, std::pair{2, "W2"}}) {
        take.grid().setRow(r);
        take.grid().setTextMatrix(r, pdcol::Code, "1301");
        take.grid().setTextMatrix(r, pdcol::Batch, batch);
        ASSERT_TRUE(take.FindYaoPingZiLiao("编号", "1301"));
    }
    DocGrid& g = take.grid();
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "524.7");
    EXPECT_EQ(g.textMatrix(2, pdcol::Before), "0");
    g.setTextMatrix(1, pdcol::After, "524.5");
    take.CalcRow(1);
    take.CeckMoney();
    // 524.7 × 0.032 = 16.7904; 524.5 × 0.032 = 16.784; −0.2 × 0.032 = −0.0064.
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "-0.2");
    EXPECT_EQ(QStringList({take.totalText(0), take.totalText(1), take.totalText(2)}),
              QStringList({"16.79", "16.78", "-0.01"}));
    cellsPassTheCheck(g, {pdcol::Before, pdcol::After, pdcol::Diff, pdcol::InPrice, pdcol::Amount});
    int lines = 0;
    bool found = false;
    EXPECT_TRUE(CheckGrid(lines, g, "01", GridKind::StockTake, found)) << prompts.messages().join('\n').toStdString();
    ASSERT_TRUE(take.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    EXPECT_EQ(stock("01", "1301", "W1"), 524.5);
    EXPECT_EQ(stock("01", "1301", "W2"), 0);

    // Everything reversed, the last first.
    ASSERT_TRUE(take.Reverse());
    EXPECT_EQ(stock("01", "1301", "W1"), 524.7);
    ASSERT_TRUE(loss.Reverse());
    EXPECT_EQ(stock("01", "1301", "W2"), 24.6);
    ASSERT_TRUE(retail.Reverse());
    ASSERT_TRUE(wholesale.Reverse());
    EXPECT_EQ(stock("01", "1301", "W1"), 1400);
    EXPECT_EQ(stock("01", "1301", "W2"), 36.9);
    ASSERT_TRUE(rk1.Reverse());
    ASSERT_TRUE(rk0.Reverse());
    EXPECT_EQ(stock("01", "1301", "W1"), 0.0);
    EXPECT_EQ(stock("01", "1301", "W2"), 0.0);
    EXPECT_EQ(payable("供应商甲"), 0.0);
    EXPECT_EQ(owed("客户甲"), 0.0);
    EXPECT_EQ(owed("零售客户"), 0.0);
}
