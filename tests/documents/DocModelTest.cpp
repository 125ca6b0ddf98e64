// The document model without a window: the commands of each state, the
// totals, the goods look-up, the display of a stored receipt and the check
// chain before a save.
#include "tests/documents/DocFixture.h"

#include "documents/template/DocModel.h"

using namespace jxc;
using jxc::test::DocFixture;

namespace {

// Turns the command states into one string in index order, so an expected value must list its
// commands in the order of names, one space apart. The loop runs to kDocCommandCount, so names
// needs an entry for each command, in enum order.
QString enabledSet(const CommandStates& s) {
    static const char* names[] = {"新增", "取消", "修改", "删除", "冲销", "定位", "过滤", "全部", "列表", "明细", "打印", "预览"};
    QStringList on;
    for (int i = 0; i < kDocCommandCount; ++i)
        if (s[size_t(i)].enabled) on << QString::fromUtf8(names[i]);
    return on.join(' ');
}

}  // namespace

TEST(DocStateTable, CommandsByState) {
    // The second and third fields go into commandStates as its row flag and the configuration's
    // reversal switch. With reversal on, browsing offers 冲销 where it otherwise offers 删除. While
    // adding or editing, the button that started the work becomes 确定, so the same command also
    // finishes it.
    struct Case {
        DocMode mode;
        bool rows;
        bool reversal;
        const char* enabled;
        const char* newCaption;
        const char* editCaption;
    } cases[] = {
        {DocMode::Browse, true, true, "新增 修改 冲销 定位 过滤 全部 列表 明细 打印 预览", "新增 &N", "修改 &E"},
        {DocMode::Browse, false, true, "新增 全部", "新增 &N", "修改 &E"},
        {DocMode::Browse, true, false, "新增 修改 删除 定位 过滤 全部 列表 明细 打印 预览", "新增 &N", "修改 &E"},
        {DocMode::Adding, true, true, "新增 取消", "确定 &O", "修改 &E"},
        {DocMode::Editing, true, true, "修改", "新增 &N", "确定 &O"},
    };
    for (const Case& c : cases) {
        // A fresh configuration for each case, so that the reversal value set below does not carry
        // over into the next one.
        DocConfig cfg = receiptConfig();
        cfg.reversal = c.reversal;
        const CommandStates s = commandStates(cfg, c.mode, c.rows);
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(enabledSet(s), QString::fromUtf8(c.enabled));
        EXPECT_EQ(s[size_t(DocCommand::New)].caption, QString::fromUtf8(c.newCaption));
        EXPECT_EQ(s[size_t(DocCommand::Edit)].caption, QString::fromUtf8(c.editCaption));
        EXPECT_EQ(s[size_t(DocCommand::Preview)].caption, "预览 &V");
    }
}

TEST(DocCellForms, DisplayAndStoredValues) {
    // Prices show three decimals and money two, while a quantity drops trailing zeros: 10.0
    // becomes "10".
    EXPECT_EQ(cellText(CellForm::Price, 12.5), "12.500");
    EXPECT_EQ(cellText(CellForm::Money, 12.5), "12.50");
    EXPECT_EQ(cellText(CellForm::Quantity, 2.5), "2.5");
    EXPECT_EQ(cellText(CellForm::Quantity, 10.0), "10");
    EXPECT_EQ(cellText(CellForm::Expiry, "2027-12-01 00:00:00"), "2027-12-01");
    EXPECT_EQ(cellText(CellForm::Text, QVariant()), "");
    // The way back from typed text is lenient for numbers: the leading 12.5 is taken and the unit
    // after it ignored, and an empty quantity is 0. A date without a day becomes the first of the
    // month and an empty one null, but text that is no date throws instead of being stored as
    // null.
    EXPECT_EQ(storedValue(CellForm::Price, "12.5元").toDouble(), 12.5);
    EXPECT_EQ(storedValue(CellForm::Quantity, "").toDouble(), 0.0);
    EXPECT_EQ(storedValue(CellForm::Expiry, "2004-12").toDate(), QDate(2004, 12, 1));
    EXPECT_TRUE(storedValue(CellForm::Expiry, "").isNull());
    EXPECT_THROW(storedValue(CellForm::Expiry, "soon"), DbError);
}

TEST(DocLineRow, KeepsTheFieldsOfTheLastLineAndDropsThoseALineDidNotSet) {
    LineRow line;
    line.start();
    for (const char* f : {"单号", "编号", "数量"}) line.set(QString::fromUtf8(f), 1);
    line.set("编号", "A1");  // set again: the value changes, the field stays where it was
    EXPECT_EQ(line.fields(), QStringList({"单号", "编号", "数量"}));
    EXPECT_EQ(line.values(), QVariantList({1, "A1", 1}));

    // One LineRow serves line after line. A field this line did not set drops out of both lists
    // instead of staying as a null entry, so fields() and values() keep pairing up by index.
    line.start();
    line.set("单号", "RK1");
    line.set("数量", 2);
    EXPECT_TRUE(line.value("编号").isNull());  // the last line's value is not this line's
    EXPECT_EQ(line.fields(), QStringList({"单号", "数量"}));
    EXPECT_EQ(line.values(), QVariantList({"RK1", 2}));
}

class DocModelTest : public DocFixture {};

TEST_F(DocModelTest, TotalsFromQuantityAndPrices) {
    fCHyprkModel m;
    m.ClearForm();
    m.CeckMoney();
    EXPECT_EQ(m.totalText(0), "0.00");
    EXPECT_EQ(m.totalText(1), "0.00");
    EXPECT_EQ(m.totalText(2), "0.00");

    // Total 0 is quantity times purchase price, 3 × 2.5 = 7.50; total 1 is quantity times selling
    // price, 3 × 4 = 12.00; total 2 is their difference, 4.50.
    line(m, 1, "1101", "盒", "3", "2.5", "4");
    m.CeckMoney();
    EXPECT_EQ(m.totalText(0), "7.50");
    EXPECT_EQ(m.totalText(1), "12.00");
    EXPECT_EQ(m.totalText(2), "4.50");

    // Products enter the sums at four decimals; non-numeric and empty cells count 0.
    line(m, 2, "1102", "瓶", "0.333", "0.333", "abc");
    // A line without a code but with amounts: the plain sum counts it, the sum for a save does
    // not.
    line(m, 3, "", "瓶", "12.5元", "1", "");
    m.CeckMoney();
    // Compared as Currency because the two decimals of totalText would hide the rounding: 0.333 ×
    // 0.333 = 0.110889 enters as 0.1109, which makes 20.1109 in all.
    EXPECT_EQ(m.sumIn(), Currency::fromText("7.5") + Currency::fromText("0.1109") + Currency::fromText("12.5"));
    EXPECT_EQ(m.totalText(1), "12.00");
    // A save counts only the lines it writes.
    m.CeckMoney(true);
    EXPECT_EQ(m.sumIn(), Currency::fromText("7.6109"));
}

TEST_F(DocModelTest, LookUpByCodeFillsTheLineAndKeepsTypedValues) {
    fCHyprkModel m;
    QStringList units;
    m.onUnits = [&](const QStringList& u) { units = u; };
    m.ClearForm();
    DocGrid& g = m.grid();
    g.setRow(1);
    // The quantity is typed before the look-up, so the look-up has to work out the amount as well:
    // 2 × 12.000 = 24.
    g.setTextMatrix(1, rk::Qty, "2");
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1101"));
    EXPECT_EQ(g.textMatrix(1, rk::Name), "阿莫西林");
    EXPECT_EQ(g.textMatrix(1, rk::Spec), "规1101");
    EXPECT_EQ(g.textMatrix(1, rk::Origin), "本地");
    EXPECT_EQ(g.textMatrix(1, rk::Unit), "盒");
    EXPECT_EQ(g.textMatrix(1, rk::InPrice), "12.000");
    EXPECT_EQ(g.textMatrix(1, rk::Amount), "24");
    EXPECT_EQ(g.textMatrix(1, rk::OutPrice), "19.200");
    EXPECT_EQ(g.textMatrix(1, rk::Retail), "19.200");
    EXPECT_EQ(g.textMatrix(1, rk::Approval), "批1101");
    EXPECT_EQ(g.textMatrix(1, rk::Category), "片剂");
    EXPECT_EQ(units, QStringList({"盒", "粒"}));

    // Another goods on the same line keeps unit and prices.
    ASSERT_TRUE(m.FindYaoPingZiLiao("名称", "维生素C"));
    EXPECT_EQ(g.textMatrix(1, rk::Code), "1102");
    EXPECT_EQ(g.textMatrix(1, rk::Unit), "盒");
    EXPECT_EQ(g.textMatrix(1, rk::InPrice), "12.000");

    // No middle category: the line filled with an empty 分类 (not the previous
    // goods' one), no message.
    g.setRow(2);
    // Row 2 first gets goods that have a category. Without this the cell would be empty anyway and
    // the check below would prove nothing.
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1101"));
    prompts.clear();
    EXPECT_TRUE(m.FindYaoPingZiLiao("编号", "1201"));
    EXPECT_EQ(g.textMatrix(2, rk::Name), "棉签");
    EXPECT_EQ(g.textMatrix(2, rk::Category), "");
    EXPECT_EQ(prompts.count(), 0);

    // Not found: the row is blanked from column 1 on, the number kept.
    g.setRow(1);
    g.setTextMatrix(1, rk::Batch, "X");
    // "11" is the start of several codes, yet it finds nothing: a code has to match as a whole.
    // The batch typed just before is lost with the rest of the row.
    EXPECT_FALSE(m.FindYaoPingZiLiao("编号", "11"));
    for (int c = 1; c < rk::ColumnCount; ++c) EXPECT_EQ(g.textMatrix(1, c), "") << c;
    EXPECT_EQ(g.textMatrix(1, 0), "1");
}

TEST_F(DocModelTest, ShowStoredDocument) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "2", "12.5", "20");
    // The catalogue holds prices per loose unit, 24 to the 盒. Setting them to this line's prices
    // divided by 24 keeps the save from asking whether the default prices should change.
    g_db->execute("UPDATE 货品名录 SET 进价 = 12.5/24, 售价 = 20.0/24 WHERE 编号 = '1101'");
    for (int r = 2; r <= 4; ++r) line(m, r, "1102", "瓶", "1", "5", "8", QString("B%1").arg(r));
    m.grid().setTextMatrix(1, rk::Retail, "12.5");
    m.setText("txtBeiZhu", "备注一");
    ASSERT_TRUE(m.SaveDoc(false));
    const QString number = m.danHao();
    EXPECT_EQ(number, "RK202404050");

    // A second model, so that what it shows can come only from the file and not from what was
    // typed into the first.
    fCHyprkModel shown;
    ASSERT_TRUE(shown.ShowStored(number));
    EXPECT_EQ(shown.danHao(), number);
    EXPECT_EQ(shown.date(), QDate(2024, 4, 5));
    EXPECT_EQ(shown.roleText(HeaderRole::Party), "供应商甲");
    EXPECT_EQ(shown.roleText(HeaderRole::Warehouse), "01");
    EXPECT_EQ(shown.text("txtBeiZhu"), "备注一");
    // 2 × 12.5 for the first line and 3 × 5 for the other three.
    EXPECT_EQ(shown.totalText(0), "40.00");
    EXPECT_EQ(shown.grid().rows(), 12);
    EXPECT_EQ(shown.grid().textMatrix(1, rk::InPrice), "12.500");
    EXPECT_EQ(shown.grid().textMatrix(1, rk::Retail), "12.50");
    EXPECT_EQ(shown.grid().textMatrix(1, rk::Expiry), "2027-12-01");
    EXPECT_EQ(shown.grid().textMatrix(4, rk::Batch), "B4");
    EXPECT_EQ(shown.grid().textMatrix(10, 0), "10");
    EXPECT_EQ(shown.grid().textMatrix(11, 0), "");  // the free row past the cleared grid

    // Fewer stored lines than 行数: the notice, then what exists.
    g_db->execute("DELETE FROM 入库货品 WHERE 单号 = ? AND Dindex = 4", {number});
    prompts.clear();
    ASSERT_TRUE(shown.ShowStored(number));
    EXPECT_EQ(prompts.messages(), QStringList({"该入库单数据不完整!"}));
    EXPECT_EQ(shown.grid().textMatrix(3, rk::Batch), "B3");

    // A header without lines: the message and a blank form.
    g_db->execute("DELETE FROM 入库货品 WHERE 单号 = ?", {number});
    prompts.clear();
    // Missing some lines still counts as shown, but missing all of them returns false and clears
    // the form, the number included.
    EXPECT_FALSE(shown.ShowStored(number));
    EXPECT_EQ(prompts.messages(), QStringList({"找不到该单货品名录!"}));
    EXPECT_EQ(shown.danHao(), "");
    EXPECT_EQ(shown.grid().rows(), 11);

    // A document gone since it was listed: told as a missing document.
    g_db->execute("DELETE FROM 入库资料 WHERE 单号 = ?", {number});
    prompts.clear();
    EXPECT_FALSE(shown.ShowStored(number));
    // The lines are already gone here too, so this message shows that the header is looked for
    // before the lines.
    EXPECT_EQ(prompts.messages(), QStringList({"没有找到单据 '" + number + "' ！"}));
    EXPECT_EQ(shown.danHao(), "");
}

TEST_F(DocModelTest, CheckChainStopsAtTheFirstFault) {
    fCHyprkModel m;
    newReceipt(m);
    line(m, 1, "1101", "盒", "2", "12", "19.2");

    // An empty number, like the list entry for a new supplier below, stops the save without a
    // message; the grid faults further down each give one.
    m.setRoleText(HeaderRole::Number, "");
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(prompts.count(), 0);
    m.setRoleText(HeaderRole::Number, "RK1");

    m.setRoleText(HeaderRole::Party, fCHyprkModel::kNewSupplierItem);
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(prompts.count(), 0);
    m.setRoleText(HeaderRole::Party, "供应商甲");

    struct GridCase {
        int col;
        QString value;
        QString message;
    } cases[] = {
        {rk::Unit, "", "请输入第1行单位!"},
        {rk::Qty, "0", "请输入第 1 行的数量!"},
        {rk::InPrice, "", "请输入第 1 行的进价!"},
        {rk::OutPrice, "x", "请输入第 1 行的售价!"},
        {rk::Batch, "", "请输入第 1 行的货号!"},
        {rk::Expiry, "soon", "请输入第 1 行的有效期!(例如：2004-12)"},
    };
    int entered = 0;
    // Called once for each grid fault, after which the grid's current column is the faulty one.
    m.onGridCheckFailed = [&] { ++entered; };
    for (const GridCase& c : cases) {
        // Each cell is put back after its case, so that one fault at a time is present and the
        // message can be matched to it.
        const QString keep = m.grid().textMatrix(1, c.col);
        m.grid().setTextMatrix(1, c.col, c.value);
        prompts.clear();
        EXPECT_FALSE(m.CheckEnabled());
        EXPECT_EQ(prompts.lastText(), c.message);
        EXPECT_EQ(m.grid().col(), c.col);
        m.grid().setTextMatrix(1, c.col, keep);
    }
    EXPECT_EQ(entered, 6);

    // A line without batch number passes with an empty expiry.
    m.grid().setTextMatrix(1, rk::Batch, " ");
    m.grid().setTextMatrix(1, rk::Expiry, "");

    // Four presses while adding: three confirm-once stops, then the save may go.
    prompts.clear();
    // The first press replaces this text with "admin" and stops. What is typed after that stays
    // through the remaining presses.
    m.setText("txtYaoPingKaiJi", "someone");
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(m.text("txtYaoPingKaiJi"), "admin");
    m.setText("txtYaoPingKaiJi", "typed after");
    EXPECT_FALSE(m.CheckEnabled());
    m.setText("txtCaiGouYuan", "buyer");
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(m.text("txtCaiGouYuan"), "buyer");
    EXPECT_TRUE(m.CheckEnabled());
    EXPECT_EQ(m.text("txtYaoPingKaiJi"), "typed after");
    EXPECT_EQ(m.date(), QDate(2024, 4, 5));  // the empty date became today
    EXPECT_EQ(m.iRows, 1);
    EXPECT_EQ(prompts.count(), 0);

    // Back to browsing clears the marks; editing skips the confirmations.
    m.setMode(DocMode::Browse);
    m.setMode(DocMode::Editing);
    EXPECT_TRUE(m.CheckEnabled());
}

TEST_F(DocModelTest, EmptyGridOpensThePickDialog) {
    int opened = -1;
    hookShowPickDialog = [&](int kind) { opened = kind; };
    fCHyprkModel m;
    newReceipt(m);
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(opened, 2);
    // The lambda refers to a local variable of this test, so it must not stay in the hook once the
    // test ends.
    hookShowPickDialog = nullptr;
}

TEST_F(DocModelTest, NewProposesPrefixDateAndCounter) {
    fCHyprkModel m;
    m.setText("txtBeiZhu", "kept");
    m.StartNew();
    // The number is the prefix RK, the day 20240405 and the counter without padding: 0 here, and 7
    // after the update below.
    EXPECT_EQ(m.danHao(), "RK202404050");
    EXPECT_EQ(m.roleText(HeaderRole::Warehouse), "01");
    // The date stays empty although the number already carries the day; the check before a save
    // fills it in.
    EXPECT_EQ(m.date(), DocModel::emptyDate());
    EXPECT_EQ(m.text("txtBeiZhu"), "kept");
    EXPECT_EQ(m.mode(), DocMode::Adding);
    EXPECT_TRUE(m.bEdit);
    g_db->execute("UPDATE AutoNum SET 入库资料 = 7");
    m.StartNew();
    EXPECT_EQ(m.danHao(), "RK202404057");
}
