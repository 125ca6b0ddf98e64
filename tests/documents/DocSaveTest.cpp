// The save, edit and reversal transactions of a receipt: what they write,
// that a failure at any step leaves the file and the typed document as they
// were, that an edit nets out against the STORED lines, and renumbering.
#include "tests/documents/DocFixture.h"

#include "data/Secrets.h"

using namespace jxc;
using jxc::test::DocFixture;

namespace {

struct Injected : std::runtime_error {
    Injected() : std::runtime_error("injected") {}
};

// Throws at the n-th time (1-based) the named step is reached.
void failAt(const char* step, int nth = 1) {
    auto seen = std::make_shared<int>(0);
    const std::string name = step;
    DocModel::faultHook() = [=](const char* s) {
        if (name == s && ++*seen == nth) throw Injected();
    };
}

QStringList gridTexts(const DocModel& m) {
    QStringList t;
    for (int r = 0; r < m.grid().rows(); ++r)
        for (int c = 0; c < m.grid().cols(); ++c) t << m.grid().textMatrix(r, c);
    return t;
}

}  // namespace

class DocSaveTest : public DocFixture {
protected:
    // A saved receipt of two lines: 2 盒 of 1101 at 12/19.2, 10 瓶 of 1102 at 5/8.
    QString saveTwoLines(fCHyprkModel& m) {
        newReceipt(m);
        line(m, 1, "1101", "盒", "2", "12", "19.2");
        line(m, 2, "1102", "瓶", "10", "5", "8", "B2");
        EXPECT_TRUE(m.SaveDoc(false));
        m.setMode(DocMode::Browse);
        return m.danHao();
    }
};

TEST_F(DocSaveTest, NewReceiptWritesEverythingInOneGo) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "2", "12", "19.2");           // 48 粒 in stock
    line(m, 3, "1102", "片", "30", "0.05", "0.08", " ", "");  // loose unit, no batch number
    m.grid().setTextMatrix(2, rk::Qty, "5");                // no code: not a line
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(m.danHao(), "RK202404050");
    EXPECT_EQ(prompts.count(), 0);

    EXPECT_EQ(scalar("SELECT 行数 FROM 入库资料").toInt(), 2);
    EXPECT_EQ(scalar("SELECT 日期 FROM 入库资料").toString(), "2024-04-05 00:00:00");
    EXPECT_EQ(scalar("SELECT 供货商 || '/' || 库房 FROM 入库资料").toString(), "供应商甲/01");
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价合计 FROM 入库资料").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT 售价合计 FROM 入库资料").toDouble(), 40.8);
    EXPECT_EQ(scalar("SELECT group_concat(Dindex) FROM 入库货品").toString(), "1,3");
    EXPECT_DOUBLE_EQ(scalar("SELECT 进销差价 FROM 入库货品 WHERE Dindex = 1").toDouble(), 14.4);
    EXPECT_EQ(scalar("SELECT 效期 FROM 入库货品 WHERE Dindex = 3").toString(), "2050-01-01 00:00:00");

    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 48);
    EXPECT_DOUBLE_EQ(stock("01", "1102", " "), 30);
    EXPECT_EQ(scalar("SELECT 单位 || '/' || 进货日期 FROM FCKC WHERE 编号 = '1101'").toString(), "粒/2024-04-05 00:00:00");
    EXPECT_EQ(scalar("SELECT 效期 FROM FCKC WHERE 编号 = '1102'").toString(), "2050-01-01 00:00:00");
    EXPECT_EQ(scalar("SELECT 入库资料 FROM AutoNum").toInt(), 1);
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 25.5);
    // The header totals are the sums of the stored lines.
    EXPECT_EQ(Currency::fromDouble(scalar("SELECT sum(进价合计) FROM 入库货品").toDouble()), m.sumIn());
}

TEST_F(DocSaveTest, FailureAtAnyStepLeavesFileAndDocumentAsTyped) {
    struct Case {
        const char* step;
        int nth;
    } cases[] = {{"header", 1}, {"line", 2}, {"stock", 2}, {"party", 1}, {"counter", 1}, {"commit", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fCHyprkModel m;
        newReceipt(m);
        for (int r = 1; r <= 3; ++r) line(m, r, "1101", "盒", "2", "12", "19.2", QString("B%1").arg(r));
        const QStringList typed = gridTexts(m);
        const QByteArray before = fileBytes();
        failAt(c.step, c.nth);
        prompts.clear();
        EXPECT_FALSE(m.SaveDoc(false));
        DocModel::faultHook() = nullptr;
        EXPECT_EQ(g_db->transactionDepth(), 0);
        EXPECT_EQ(prompts.count(), 1);  // reported once, after the rollback
        EXPECT_TRUE(fileBytes() == before);
        EXPECT_EQ(gridTexts(m), typed);
        EXPECT_EQ(m.danHao(), "RK202404050");
        EXPECT_EQ(m.mode(), DocMode::Adding);
    }
    // And the same document saves afterwards.
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "2", "12", "19.2");
    EXPECT_TRUE(m.SaveDoc(false));
}

TEST_F(DocSaveTest, EditNetsNewLinesAgainstStoredLines) {
    fCHyprkModel m;
    const QString number = saveTwoLines(m);
    ASSERT_TRUE(m.ShowStored(number));
    m.setMode(DocMode::Editing);
    // The grid changes after showing: line 1 down to 1 盒, line 2 gone, a
    // new line in another batch, and the supplier changed.
    m.grid().setTextMatrix(1, rk::Qty, "1");
    for (int c = 1; c < rk::ColumnCount; ++c) m.grid().setTextMatrix(2, c, "");
    line(m, 3, "1101", "粒", "5", "0.5", "0.8", "B9");
    m.setRoleText(HeaderRole::Party, "供应商乙");
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(m.danHao(), number);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 24);
    EXPECT_DOUBLE_EQ(stock("01", "1102", "B2"), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B9"), 5);
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 0);
    EXPECT_DOUBLE_EQ(payable("供应商乙"), 14.5);
    EXPECT_EQ(count("入库资料"), 1);
    EXPECT_EQ(count("入库货品"), 2);
    EXPECT_EQ(scalar("SELECT 入库资料 FROM AutoNum").toInt(), 1);  // an edit takes no new number

    // Moving the receipt to another warehouse takes the stock back from the stored one.
    ASSERT_TRUE(m.ShowStored(number));
    m.setRoleText(HeaderRole::Warehouse, "02");
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 0);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 24);
}

TEST_F(DocSaveTest, EditWithoutTouchingKeepsStoredPrices) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "4", "0.12345", "0.7", "B1");
    m.grid().setTextMatrix(1, rk::Retail, "1.005");
    prompts.answer(Answer::No).answer(Answer::No);
    ASSERT_TRUE(m.SaveDoc(false));
    const QString number = m.danHao();
    ASSERT_TRUE(m.ShowStored(number));
    EXPECT_EQ(m.grid().textMatrix(1, rk::InPrice), "0.123");
    m.setMode(DocMode::Editing);
    prompts.clear();
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(prompts.count(), 2);  // the prices still differ from the catalogue's
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价 FROM 入库货品").toDouble(), 0.12345);
    EXPECT_DOUBLE_EQ(scalar("SELECT 零售价 FROM 入库货品").toDouble(), 1.005);
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价合计 FROM 入库货品").toDouble(), 0.4938);
}

TEST_F(DocSaveTest, FailedEditLeavesStoredDocumentAndTypedLines) {
    fCHyprkModel m;
    const QString number = saveTwoLines(m);
    ASSERT_TRUE(m.ShowStored(number));
    m.setMode(DocMode::Editing);
    m.grid().setTextMatrix(1, rk::Qty, "9");
    const QStringList typed = gridTexts(m);

    // A failure while the stored effects come off, then while the new lines go on.
    for (const char* step : {"takeoff", "line", "commit"}) {
        SCOPED_TRACE(step);
        const QByteArray before = fileBytes();
        failAt(step);
        EXPECT_FALSE(m.SaveDoc(true));
        DocModel::faultHook() = nullptr;
        EXPECT_TRUE(fileBytes() == before);
        EXPECT_EQ(gridTexts(m), typed);
        EXPECT_EQ(m.mode(), DocMode::Editing);
    }

    // A stored batch row purged since: the ledger's warning and the edit's own.
    g_db->execute("DELETE FROM FCKC WHERE 货号 = 'B2'");
    prompts.clear();
    EXPECT_FALSE(m.SaveDoc(true));
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_TRUE(prompts.messages()[0].startsWith("没有找到1102的库存数据！"));
    EXPECT_EQ(prompts.messages()[1], "更新库房 '01 '中的货品 ' 品1102 '库存失败");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 48);
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 74);
}

TEST_F(DocSaveTest, ReversalFromStoredRows) {
    fCHyprkModel m;
    const QString number = saveTwoLines(m);
    ASSERT_TRUE(m.ShowStored(number));
    // What the grid shows plays no part: the stored lines are reversed.
    m.grid().setTextMatrix(1, rk::Qty, "100");

    g_db->execute("DELETE FROM FCKC WHERE 货号 = 'B2'");
    const QByteArray before = fileBytes();
    prompts.clear();
    EXPECT_FALSE(m.Reverse());
    EXPECT_TRUE(fileBytes() == before);
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.messages()[1], "由于货号货品的库存数据已删除，此单不能作废！");
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    EXPECT_FALSE(hasStock("01", "1102", "B2"));  // never created by a reversal

    put("FCKC", {{"Index", "011102B2"}, {"库房", "01"}, {"编号", "1102"}, {"货号", "B2"}, {"数量", 1000.0}});
    ASSERT_TRUE(m.Reverse());
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1102", "B2"), 0);
    EXPECT_DOUBLE_EQ(payable("供应商甲"), 0);
    EXPECT_EQ(count("入库资料"), 0);
    EXPECT_EQ(count("入库货品"), 0);
}

TEST_F(DocSaveTest, TakenNumberIsRenumberedOnTheSecondConnection) {
    fCHyprkModel first, second;
    newReceipt(first);
    newReceipt(second);  // both propose RK202404050
    line(first, 1, "1101", "盒", "1", "12", "19.2");
    line(second, 1, "1101", "盒", "1", "12", "19.2", "B2");
    ASSERT_TRUE(first.SaveDoc(false));

    // The second copy of the program works on its own connection.
    const auto other = Database::open(g_db->path(), dbPassword1());
    const auto mine = g_db;
    g_db = other;
    g_ws.setDatabase(other);
    openStanding();
    ASSERT_TRUE(second.SaveDoc(false));
    EXPECT_EQ(second.danHao(), "2404051");
    // A second save of the same number in the same window is renumbered again (the count starts afresh).
    fCHyprkModel third;
    newReceipt(third);
    third.setRoleText(HeaderRole::Number, "RK202404050");
    line(third, 1, "1101", "盒", "1", "12", "19.2");
    ASSERT_TRUE(third.SaveDoc(false));
    EXPECT_EQ(third.danHao(), "2404052");
    releaseConnection();
    g_db = mine;
    g_ws.setDatabase(mine);
    openStanding();
    EXPECT_EQ(count("入库资料"), 3);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 48);
}

TEST_F(DocSaveTest, PriceQuestionsComeBeforeTheTransaction) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "2", "15", "19.2");   // 15/24 differs from 0.5
    line(m, 2, "1101", "盒", "1", "15", "24", "B2");  // compared with the first answer
    bool openWhileAsked = false;
    struct Watch : jxc::test::ScriptedPrompter {
        bool* open;
        explicit Watch(bool* o) : open(o) {}
        int showMessage(const QString& t, int b, int i, const QString& c, int d) override {
            if (g_db->transactionDepth() > 0) *open = true;
            return ScriptedPrompter::showMessage(t, b, i, c, d);
        }
    } watch(&openWhileAsked);
    watch.answer(Answer::Yes).answer(Answer::Yes);
    failAt("commit");
    EXPECT_FALSE(m.SaveDoc(false));
    EXPECT_EQ(watch.messages().mid(0, 2),
              QStringList({"入库进价已改变，是否更改货品'阿莫西林'的缺省入库进价?",
                           "销售出库价格已改变，是否更改货品'阿莫西林'的缺省销售价格?"}));
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价 FROM 货品名录 WHERE 编号 = '1101'").toDouble(), 0.5);  // rolled back
    DocModel::faultHook() = nullptr;
    watch.clear();
    watch.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_FALSE(openWhileAsked);
    EXPECT_DOUBLE_EQ(scalar("SELECT 进价 FROM 货品名录 WHERE 编号 = '1101'").toDouble(), 0.625);
    EXPECT_DOUBLE_EQ(scalar("SELECT 售价 FROM 货品名录 WHERE 编号 = '1101'").toDouble(), 1.0);
}

TEST_F(DocSaveTest, MissingGoodsFailsAndMissingSupplierOnlyNotices) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "1", "12", "19.2");
    line(m, 2, "9999", "盒", "1", "12", "19.2");
    const QByteArray before = fileBytes();
    EXPECT_FALSE(m.SaveDoc(false));
    EXPECT_TRUE(prompts.lastText().startsWith("未找到货品名录!"));
    EXPECT_TRUE(fileBytes() == before);

    for (int c = 1; c < rk::ColumnCount; ++c) m.grid().setTextMatrix(2, c, "");
    m.setRoleText(HeaderRole::Party, "无名商行");
    prompts.clear();
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(prompts.messages(), QStringList({"找不到供应商 '无名商行'不能更新供应商应付金额！ "}));
    EXPECT_EQ(count("入库资料"), 1);
}
