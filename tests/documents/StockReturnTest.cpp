// The stock return: "入库退货" lowers its batches, "销售退货" raises them; an
// edit gives the stored lines back by the STORED type and warehouse, even
// when the type box shows another type; a reversal restores the stock and
// refuses, changing nothing, when a batch row has gone.
#include "documents/purchasing/fCHkctzModel.h"
#include "tests/documents/BatchDocFixture.h"

using namespace jxc;

namespace {

class StockReturnTest : public test::BatchDocFixture {
protected:
    // A return of 3 boxes (30 loose units) of batch B1 in warehouse 01.
    QString saveReturn(fCHkctzModel& m, const QString& type) {
        startNew(m, {{"cboKF", "01"}, {"cboLeiXing", type}, {"cboGYS", "某单位"}});
        typeLine(m, 1, "A1000001", "盒", "3", "B1");
        EXPECT_TRUE(m.SaveDoc(false)) << p.messages().join('\n').toStdString();
        return m.danHao();
    }
};

TEST_F(StockReturnTest, StockDirectionByTypeForSaveEditAndReversal) {
    struct Case {
        QString type;
        double afterSave, afterEdit;
    } cases[] = {{kReturnToSupplier, 70, 90}, {kReturnFromCustomer, 130, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        exec("UPDATE FCKC SET 数量 = 100 WHERE 库房='01' AND 货号='B1'");
        fCHkctzModel m;
        const QString no = saveReturn(m, c.type);
        EXPECT_EQ(stock("01", "A1000001", "B1"), c.afterSave);
        EXPECT_EQ(g_db->scalar("SELECT 单据类型 FROM 库存退货 WHERE 单号=?", {no}).toString(), c.type);

        // Edit to 1 box.
        ASSERT_TRUE(m.ShowStored(no));
        m.setMode(DocMode::Editing);
        typeLine(m, 1, "A1000001", "盒", "1", "B1");
        ASSERT_TRUE(m.SaveDoc(true));
        EXPECT_EQ(stock("01", "A1000001", "B1"), c.afterEdit);

        ASSERT_TRUE(m.ShowStored(no));
        ASSERT_TRUE(m.Reverse());
        EXPECT_EQ(stock("01", "A1000001", "B1"), 100);
        EXPECT_EQ(count("库存退货"), 0);
    }
}

TEST_F(StockReturnTest, EditGivesBackByTheStoredTypeWhateverTheBoxShows) {
    fCHkctzModel m;
    const QString no = saveReturn(m, kReturnToSupplier);  // 100 → 70
    ASSERT_TRUE(m.ShowStored(no));
    m.setMode(DocMode::Editing);
    // The box shows the other type when the save runs: the stored lines still
    // go back as a return to the supplier (+30); the new lines follow the box.
    m.setText("cboLeiXing", kReturnFromCustomer);
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(stock("01", "A1000001", "B1"), 130);
    // And back again: given back by the now stored 销售退货 (−30), then −30.
    ASSERT_TRUE(m.ShowStored(no));
    m.setMode(DocMode::Editing);
    m.setText("cboLeiXing", kReturnToSupplier);
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(stock("01", "A1000001", "B1"), 70);
}

TEST_F(StockReturnTest, ReversalWithAMissingBatchRowRefusesWithItsMessage) {
    fCHkctzModel m;
    startNew(m, {{"cboKF", "01"}, {"cboLeiXing", kReturnFromCustomer}, {"cboGYS", "某客户"}});
    typeLine(m, 1, "A1000002", "瓶", "2", "C1");
    typeLine(m, 2, "A1000001", "支", "5", "B2");
    ASSERT_TRUE(m.SaveDoc(false));
    exec("DELETE FROM FCKC WHERE 货号='B2'");
    const QStringList before = stockState();
    ASSERT_TRUE(m.ShowStored(m.danHao()));
    p.clear();
    EXPECT_FALSE(m.Reverse());
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(count("库存退货"), 1);
    EXPECT_EQ(count("退货货品"), 2);
    ASSERT_FALSE(p.calls().empty());
    EXPECT_EQ(p.calls().back().text, "由于货号货品的库存数据已删除，此单不能作废！不能返回退货前状态!");
    EXPECT_EQ(p.calls().back().icon, Icon::Critical);
}

TEST_F(StockReturnTest, LookUpTakesTheLooseUnitAndCataloguePrices) {
    fCHkctzModel m;
    startNew(m, {{"cboKF", "01"}});
    m.grid().setRow(1);
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "A1000001"));
    EXPECT_EQ(m.cell(1, 4), "支");
    EXPECT_EQ(m.cell(1, 6), "0.500");
    EXPECT_EQ(m.cell(1, 7), "0.800");
}

}  // namespace
