// The receipt pick dialog over the goods receipt's own model: the line it
// writes is completed by the receipt's catalogue look-up and counted by its
// totals, as in a receipt being added.
#include "documents/purchasing/fCHyprkModel.h"
#include "picking/fAddToGrdrk.h"
#include "platform/Clock.h"
#include "tests/picking/PickFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>

using namespace jxc;
using namespace jxc::test;

namespace {

// The receipt window's members the dialog uses, over the receipt model.
class ReceiptDocument : public ActiveDocument {
public:
    ReceiptDocument() {
        m.DoClear();
        m.setMode(DocMode::Adding);
        m.bEdit = true;
        m.setRoleText(HeaderRole::Warehouse, "01");
    }
    QWidget* widget() override { return &w; }
    DocGrid* grid() override { return &m.grid(); }
    bool isEditing() const override { return m.bEdit; }
    void setEditing(bool on) override { m.bEdit = on; }
    QString warehouse() const override { return m.roleText(HeaderRole::Warehouse); }
    void SetFistColNum() override { m.SetFistColNum(); }
    void DoClear() override { m.DoClear(); }
    void DoSplash() override {}
    QString caption() const override { return "货品入库"; }
    bool FindYaoPingZiLiao(const QString& f, const QString& t) override { return m.FindYaoPingZiLiao(f, t); }
    void CeckMoney() override { m.CeckMoney(); }

    QWidget w;
    fCHyprkModel m;
};

using ReceiptPickLineTest = PickFixture;

TEST_F(ReceiptPickLineTest, TheLineIsCompletedAndTotalledByTheReceipt) {
    ScopedTestClock clock{QDateTime(QDate(2024, 12, 10), QTime(9, 0))};
    insertRow("Prod_Type", {{"编号", "0"}, {"Dept_No", "1"}, {"名称", "抗生素"}});
    g_db->execute("UPDATE 货品名录 SET 批文 = '国药准字H1', 售价2 = 0.7, 零售价 = 1.0 WHERE 编号 = '10010502'");
    ReceiptDocument receipt;
    receipt.grid()->setTextMatrix(1, 1, "0000456");  // a line already there
    receipt.grid()->setTextMatrix(1, 6, "1");
    receipt.grid()->setTextMatrix(1, 7, "3.5");
    setActiveDocument(&receipt);
    fAddToGrdrk d;
    d.setReceipt(&receipt);
    d.activated();
    EXPECT_FALSE(receipt.m.bEdit);
    d.setInput("amxljn");
    d.txtNum->setText("2");
    d.txtPiHao->setText("240101");
    d.focusOn(d.lstBeiXuan, false);
    for (int i = 0; i < 8; ++i) d.keyEnter();  // unit, four prices, expiry, write
    DocGrid& g = *receipt.grid();
    ASSERT_EQ(g.textMatrix(2, rk::Code), "10010502");
    EXPECT_EQ(g.textMatrix(2, rk::Name), "阿莫西林胶囊");
    EXPECT_EQ(g.textMatrix(2, rk::Spec), "规10010502");
    EXPECT_EQ(g.textMatrix(2, rk::Origin), "华北制药");
    EXPECT_EQ(g.textMatrix(2, rk::Approval), "国药准字H1");
    EXPECT_EQ(g.textMatrix(2, rk::Category), "抗生素");
    EXPECT_EQ(g.textMatrix(2, rk::InPrice), "12.000");  // the dialog's price stays
    EXPECT_EQ(g.textMatrix(2, rk::Amount), "24");
    EXPECT_EQ(g.textMatrix(2, rk::Expiry), "2026-12-31");
    EXPECT_EQ(g.textMatrix(2, rk::Batch), "240101");
    EXPECT_EQ(receipt.m.totalText(0), "27.50");  // 1 × 3.5 + 2 × 12
    d.keyEscape();
    EXPECT_TRUE(receipt.m.bEdit);
}

}  // namespace
