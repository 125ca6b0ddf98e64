// The purchase plan touches neither stock nor any partner: its save writes
// header, lines and the day counter only; an edit replaces them under the
// same number; 删除 deletes header and lines together.
#include "documents/purchasing/fCHcgjhModel.h"
#include "tests/documents/BatchDocFixture.h"

using namespace jxc;

namespace {

class PurchasePlanTest : public test::BatchDocFixture {
protected:
    // Everything a plan must not change: stock rows and partner amounts.
    QString partners() {
        return g_db->scalar("SELECT group_concat(名称 || ':' || ifnull(发生金额, ''), ',') FROM "
                            "(SELECT 名称, 发生金额 FROM 供货单位 UNION ALL SELECT 名称, 发生金额 FROM 分销客户)")
            .toString();
    }
};

TEST_F(PurchasePlanTest, SaveEditAndDeleteTouchNoStockAndNoPartner) {
    exec("INSERT INTO 供货单位 (编号, 名称, 发生金额) VALUES ('1', '某供应商', 10)");
    exec("INSERT INTO 分销客户 (编号, 名称, 发生金额) VALUES ('1', '某客户', 20)");
    const QStringList stockBefore = stockState();
    const QString partnersBefore = partners();
    const int counter = g_db->scalar("SELECT 采购计划 FROM AutoNum").toInt();

    DocModel m(planConfig());
    startNew(m, {});
    EXPECT_TRUE(m.danHao().startsWith("JH"));
    typeLine(m, 1, "A1000001", {}, "2");
    typeLine(m, 3, "A1000002", {}, "0");  // a quantity of 0 is saved
    // Whole unit and prices per whole unit from the catalogue.
    EXPECT_EQ(m.cell(1, 4), "盒");
    EXPECT_EQ(m.cell(1, 6), "5.000");
    EXPECT_EQ(m.cell(1, 7), "8.000");
    ASSERT_TRUE(m.SaveDoc(false)) << p.messages().join('\n').toStdString();
    const QString no = m.danHao();
    EXPECT_EQ(g_db->scalar("SELECT 采购计划 FROM AutoNum").toInt(), counter + 1);
    EXPECT_EQ(g_db->scalar("SELECT 进价合计 FROM 采购计划").toDouble(), 10);
    EXPECT_EQ(g_db->scalar("SELECT group_concat(Dindex) FROM 采购货品").toString(), "1,3");

    ASSERT_TRUE(m.ShowStored(no));
    m.setMode(DocMode::Editing);
    m.grid().setTextMatrix(1, 5, "4");
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(m.danHao(), no);
    EXPECT_EQ(g_db->scalar("SELECT 采购数量 FROM 采购货品 WHERE Dindex=1").toDouble(), 4);
    EXPECT_EQ(g_db->scalar("SELECT 采购计划 FROM AutoNum").toInt(), counter + 1);

    ASSERT_TRUE(m.ShowStored(no));
    ASSERT_TRUE(m.DeleteStored());
    EXPECT_EQ(count("采购计划"), 0);
    EXPECT_EQ(count("采购货品"), 0);

    EXPECT_EQ(stockState(), stockBefore);
    EXPECT_EQ(partners(), partnersBefore);
}

}  // namespace
