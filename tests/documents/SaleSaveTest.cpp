// Saving a sale: stock taken from each batch, the customer's running amount,
// the day counter, all in one transaction; an edit and a void give the
// stored sale back from its stored rows in the same transaction.
#include "data/Numbering.h"
#include "documents/sales/SaleModel.h"
#include "tests/documents/SaleFixture.h"

using namespace jxc;
using namespace jxc::test;

namespace {

class SaleSaveTest : public SaleFixture {
protected:
    void TearDown() override {
        DocModel::faultHook() = nullptr;
        SaleFixture::TearDown();
    }
    // A line typed by hand and completed by the look-up from its batch.
    void line(int r, const QString& code, const QString& batch, const QString& unit, const QString& qty,
              const QString& price = {}) {
        SaleLines& l = m.lines;
        l.setRow(r);
        l.setCell(r, salecol::Code, code);
        l.setCell(r, salecol::Batch, batch);
        l.setCell(r, salecol::Unit, unit);
        l.setCell(r, salecol::Qty, qty);
        l.setCell(r, salecol::Price, price);
        ASSERT_TRUE(m.FindYaoPingZiLiao());
    }
    // 确定 pressed until the checks pass (each press confirms one more box).
    int pressesToPass() {
        for (int n = 1; n <= 6; ++n)
            if (m.CheckSale()) return n;
        return 0;
    }
    void newSale(const QString& customer = "甲商店") {
        m.StartNew();
        m.setRoleText(HeaderRole::Party, customer);
        line(1, "2K010007", "A1", "盒", "2", "15");  // 2 盒 of 10 片
        line(2, "2A000001", " ", "", "3");          // price 3 from the batch
    }
    static int counter() { return autoNumCounter("货品销售"); }

    SaleModel m;
};

}  // namespace

TEST_F(SaleSaveTest, ANewSaleTakesStockChargesTheCustomerAndMovesTheCounter) {
    newSale();
    EXPECT_EQ(m.danHao(), "XS202612170");
    EXPECT_EQ(pressesToPass(), 4);  // 制单人, 发货人, 签收人, then the save
    EXPECT_EQ(m.text("txtYaoPingKaiJi"), "张三");
    EXPECT_EQ(m.text("txtCangGuanYuan"), "张三");
    EXPECT_EQ(m.text("txtQingLingRen"), "");
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(stock("01", "2K010007", "A1"), 15);
    EXPECT_EQ(stock("01", "2A000001", " "), 97);
    EXPECT_EQ(stock("02", "2K010007", "C3"), 50);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 39);
    EXPECT_EQ(counter(), 1);
    const QVariantList head = {g_db->scalar("SELECT 行数 FROM 货品销售 WHERE 单号='XS202612170'"),
                               g_db->scalar("SELECT 售价合计 FROM 货品销售"), g_db->scalar("SELECT 进价合计 FROM 货品销售"),
                               g_db->scalar("SELECT 客户 FROM 货品销售"), g_db->scalar("SELECT 库房 FROM 货品销售")};
    // Cost: the batches' 进价 per loose unit in the lines' units: 2 盒 × (1.8 × 10) + 3 袋 × 2 = 42.
    EXPECT_EQ(head, QVariantList({2, 39.0, 42.0, "甲商店", "01"}));
    Statement st = g_db->prepare("SELECT 数量, 单价, 金额, 进价, 进价合计, 进销差价, 售价合计, 零售价, 货号, Dindex "
                                 "FROM 销售货品 ORDER BY Dindex");
    ASSERT_TRUE(st.next());
    QVariantList first;
    for (int i = 0; i < 10; ++i) first << st.value(i);
    // Per 盒 of 10 片: 进价 18, 进价合计 36, margin 30 − 36, 零售价 2.75 × 10.
    EXPECT_EQ(first, QVariantList({2.0, 15.0, 30.0, 18.0, 36.0, -6.0, 30.0, 27.5, "A1", 1}));

    // The next 新增 proposes the next number.
    SaleModel next;
    next.StartNew();
    EXPECT_EQ(next.danHao(), "XS202612171");
}

TEST_F(SaleSaveTest, RetailAsksForTheTenderedAmountOnceAndEmptyPricesSaveAs0) {
    m.retail = true;
    newSale();
    m.lines.setCell(2, salecol::Retail, "");  // an empty cell is stored as 0
    EXPECT_EQ(pressesToPass(), 5);
    EXPECT_EQ(m.text("txtJiaoLai"), "39.00");
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(g_db->scalar("SELECT 零售价 FROM 销售货品 WHERE Dindex = 2").toDouble(), 0);
}

TEST_F(SaleSaveTest, AnEditGivesTheStoredSaleBackAndAppliesTheNewOne) {
    newSale();
    pressesToPass();
    ASSERT_TRUE(m.SaveDoc(false));
    m.setMode(DocMode::Editing);
    // Line 1: 1 盒 from batch B2 instead of 2 盒 from A1; another customer.
    m.lines.setCell(1, salecol::Name, "");
    line(1, "2K010007", "B2", "盒", "1", "15");
    m.setRoleText(HeaderRole::Party, "乙药房");
    EXPECT_EQ(pressesToPass(), 1);
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(stock("01", "2K010007", "A1"), 35);
    EXPECT_EQ(stock("01", "2K010007", "B2"), -2);  // a sale may take a batch below 0
    EXPECT_EQ(stock("01", "2A000001", " "), 97);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 0);
    EXPECT_DOUBLE_EQ(owed("乙药房"), 50 + 24);
    EXPECT_EQ(counter(), 1);  // an edit does not move the counter
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 货品销售").toInt(), 1);
    EXPECT_EQ(g_db->scalar("SELECT 货号 FROM 销售货品 WHERE Dindex = 1").toString(), "B2");

    // The void gives the stored sale back and removes it.
    ASSERT_TRUE(m.Reverse());
    EXPECT_EQ(stock("01", "2K010007", "B2"), 8);
    EXPECT_EQ(stock("01", "2A000001", " "), 100);
    EXPECT_DOUBLE_EQ(owed("乙药房"), 50);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 货品销售").toInt(), 0);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 销售货品").toInt(), 0);
}

TEST_F(SaleSaveTest, AFailureAtAnyStepLeavesTheFileAsItWasAndTheTypedSale) {
    for (const char* failing : {"header", "line", "stock", "party", "counter", "commit"}) {
        SCOPED_TRACE(failing);
        prompts.clear();
        SaleModel sale;
        sale.StartNew();
        sale.setRoleText(HeaderRole::Party, "甲商店");
        for (auto [r, code, batch, unit, qty] : {std::tuple{1, "2K010007", "A1", "盒", "2"},
                                                 std::tuple{2, "2A000001", " ", "", "3"}}) {
            sale.lines.setRow(r);
            sale.lines.setCell(r, salecol::Code, code);
            sale.lines.setCell(r, salecol::Batch, batch);
            sale.lines.setCell(r, salecol::Unit, unit);
            sale.lines.setCell(r, salecol::Qty, qty);
            ASSERT_TRUE(sale.FindYaoPingZiLiao());
        }
        for (int i = 0; i < 4; ++i) sale.CheckSale();
        int seen = 0;
        DocModel::faultHook() = [&](const char* step) {
            if (QString(step) == failing && ++seen == (QString(step) == "stock" ? 2 : 1))
                throw DbError(err::Generic, "磁盘已满");
        };
        EXPECT_FALSE(sale.SaveDoc(false));
        DocModel::faultHook() = nullptr;
        EXPECT_EQ(stock("01", "2K010007", "A1"), 35);
        EXPECT_EQ(stock("01", "2A000001", " "), 100);
        EXPECT_DOUBLE_EQ(owed("甲商店"), 0);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 货品销售").toInt(), 0);
        EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 销售货品").toInt(), 0);
        EXPECT_EQ(sale.mode(), DocMode::Adding);
        EXPECT_EQ(sale.lines.cell(1, salecol::Qty), "2");
        EXPECT_EQ(sale.lines.cell(2, salecol::Code), "2A000001");
        EXPECT_EQ(sale.danHao(), "XS202612170");
        EXPECT_EQ(g_db->transactionDepth(), 0);
        EXPECT_FALSE(prompts.messages().isEmpty());  // reported after the rollback
    }
}

TEST_F(SaleSaveTest, AMissingBatchRowRefusesTheSaveAndAMissingCustomerOnlyTells) {
    newSale();
    pressesToPass();
    g_db->execute("DELETE FROM FCKC WHERE 货号 = ' '");
    EXPECT_FALSE(m.SaveDoc(false));
    EXPECT_EQ(stock("01", "2K010007", "A1"), 35);  // line 1 rolled back as well
    EXPECT_EQ(counter(), 0);
    addStock("01", "2A000001", " ", 100, 2, 3, "2050-01-01");

    prompts.clear();
    m.setRoleText(HeaderRole::Party, "无此客户");
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(prompts.messages(), QStringList{"找不到销售客户 '无此客户'不能更新应收金额！ "});
    EXPECT_EQ(stock("01", "2K010007", "A1"), 15);
}

TEST_F(SaleSaveTest, AnEmptyGridOpensThePickDialogAndSavesNothing) {
    int opened = 0;
    m.onNoLines = [&] { ++opened; };
    m.StartNew();
    m.setRoleText(HeaderRole::Party, "甲商店");
    EXPECT_FALSE(m.CheckSale());
    EXPECT_EQ(opened, 1);
    m.setRoleText(HeaderRole::Party, "");
    EXPECT_FALSE(m.CheckSale());  // the customer first, without a message
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(prompts.count(), 0);
}
