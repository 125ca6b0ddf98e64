// The sale's lines: the two grids held as one, the amounts and totals, the
// line check and the look-up of a line's batch in the warehouse's stock.
#include "documents/sales/SaleChecks.h"
#include "tests/documents/SaleFixture.h"

using namespace jxc;
using namespace jxc::test;

namespace {

// Fills the cells that CheckSaleGrid examines, with defaults that pass. The amount and the costs
// are left out, so a test that needs them has to call CalcMoney.
void setLine(SaleLines& l, int r, const QString& code, const QString& unit, const QString& qty,
             const QString& price, const QString& batch = "A1", const QString& expiry = "2027-05-01") {
    l.setCell(r, salecol::Code, code);
    l.setCell(r, salecol::Name, "品" + code);
    l.setCell(r, salecol::Unit, unit);
    l.setCell(r, salecol::Qty, qty);
    l.setCell(r, salecol::Price, price);
    l.setCell(r, salecol::Batch, batch);
    l.setCell(r, salecol::Expiry, expiry);
}

}  // namespace

// A line's cost lives in mfg2 and the rest in mfG, tied by the row number alone. A change of rows
// made through either grid must therefore reach the other, or costs would end up beside the wrong
// goods.
TEST(SaleLines, TheTwoGridsShareTheirRows) {
    SaleLines l;
    l.setRows(11);
    EXPECT_EQ(l.mfg2().rows(), 11);
    l.mfg2().setRows(14);  // a pick dialog keeping mfg2 equal to mfG
    EXPECT_EQ(l.mfG().rows(), 14);
    l.mfG().setTextMatrix(3, salecol::Code, "X");
    l.mfg2().setTextMatrix(3, costcol::InPrice, "2.5");
    l.mfG().addItem("", 2);  // a row inserted by the popup menu
    EXPECT_EQ(l.mfg2().rows(), 15);
    EXPECT_EQ(l.cell(4, salecol::Code), "X");
    EXPECT_EQ(l.cost(4, costcol::InPrice), "2.5");  // the cost moved with its line
    // Removed through the cost grid this time. Row 4 then shows the empty row that followed, in
    // both grids.
    EXPECT_TRUE(l.mfg2().removeItem(4));
    EXPECT_EQ(l.cell(4, salecol::Code), "");
    EXPECT_EQ(l.cost(4, costcol::InPrice), "");
}

// The amount is quantity × price, the cost total quantity × 进价, and the margin their difference: 3
// × 12.5 = 37.5, less 3 × 10 = 30, leaves 7.5. An empty 进价 counts as 0. Results are compared as
// text, so 0.1 × 3 has to read 0.3 and not show the binary remainder of the double product.
TEST(SaleLines, CalcMoneyAmountsAndCosts) {
    struct Case {
        QString qty, price, inPrice, keptAmount;
        QString amount, inTotal, margin;
    } cases[] = {
        {"3", "12.5", "10", "", "37.5", "30", "7.5"},
        {"0.1", "3", "", "", "0.3", "0", "0.3"},
        {"", "12.5", "10", "37.5", "37.5", "0", "37.5"},  // a cleared quantity keeps 金额
        {"4", "2.25", "1.8", "", "9", "7.2", "1.8"},
        {"-2", "1.5", "1", "", "-3", "-2", "-1"},
        {"3", "0.333333333333333", "", "", "0.999999999999999", "0", "0.999999999999999"},
    };
    for (const Case& c : cases) {
        SaleLines l;
        l.setRows(3);
        l.setCell(1, salecol::Qty, c.qty);
        l.setCell(1, salecol::Price, c.price);
        // Written before CalcMoney to show when an old amount survives. With the quantity empty,
        // 37.5 stays while the cost total becomes 0, so the margin is the whole 37.5.
        l.setCell(1, salecol::Amount, c.keptAmount);
        l.setCost(1, costcol::InPrice, c.inPrice);
        l.CalcMoney();
        SCOPED_TRACE((c.qty + " x " + c.price).toStdString());
        EXPECT_EQ(l.cell(1, salecol::Amount), c.amount);
        EXPECT_EQ(l.cost(1, costcol::InTotal), c.inTotal);
        EXPECT_EQ(l.cost(1, costcol::Margin), c.margin);
        EXPECT_EQ(l.cost(2, costcol::InTotal), "0");  // an empty row
    }
}

TEST(SaleLines, CheckSaleGridStopsAtTheFirstFaultyCell) {
    struct Case {
        QString unit, qty, price, batch, expiry;
        QString message;
        int col;
    } cases[] = {
        {"", "1", "2", "A1", "2027-05-01", "请输入第2行单位!", salecol::Unit},
        {"盒", "0", "2", "A1", "2027-05-01", "请输入第 2 行的数量!", salecol::Qty},
        {"盒", "1", "", "A1", "2027-05-01", "请输入第 2 行的单价!", salecol::Price},
        {"盒", "1", "2", "", "2027-05-01", "请输入第 2 行的货号!", salecol::Batch},
        {"盒", "1", "2", "A1", "不是日期", "请输入第 2 行的有效期!", salecol::Expiry},
    };
    for (const Case& c : cases) {
        // A new prompter for each case, so lastText cannot be left over from the case before.
        ScriptedPrompter p;
        SaleLines l;
        l.setRows(11);
        setLine(l, 1, "G1", "盒", "-2", "-1.5", " ");  // negative amounts and a blank batch pass
        setLine(l, 2, "G2", c.unit, c.qty, c.price, c.batch, c.expiry);
        int iRows = -1;
        EXPECT_EQ(CheckSaleGrid(l, iRows), SaleGridCheck::Stopped);
        EXPECT_EQ(p.lastText(), c.message);
        EXPECT_EQ(p.last().icon, Icon::Exclamation);
        // The check leaves the faulty cell current, which shows the user where to correct it.
        EXPECT_EQ(l.row(), 2);
        EXPECT_EQ(l.col(), c.col);
    }
    SaleLines l;
    l.setRows(11);
    l.setCell(3, salecol::Name, "没有编码的行");  // skipped
    // Starts at -1, so the 2 expected at the end must have been written by the check.
    int iRows = -1;
    EXPECT_EQ(CheckSaleGrid(l, iRows), SaleGridCheck::NoLines);
    setLine(l, 4, "G1", "盒", "1", "2");
    setLine(l, 6, "G1", "盒", "1", "2", "B2", "2026-12");
    EXPECT_EQ(CheckSaleGrid(l, iRows), SaleGridCheck::Passed);
    EXPECT_EQ(iRows, 2);
}

// Runs LookUpSaleLine against warehouse 01 with the window's part played by two callbacks: one
// keeps the hint text, the other recalculates and counts its calls. With ask false the look-up
// works as it does during typing, without a question.
class SaleLookUpTest : public SaleFixture {
protected:
    bool lookUp(bool ask = true) {
        return LookUpSaleLine(lines, "01", ask, [this](const QString& t) { tip = t; }, [this] {
            lines.CalcMoney();
            ++calcs;
        });
    }
    SaleLines lines;
    QString tip;
    int calcs = 0;
};

// Code and batch together find the stock row, which supplies the remaining cells. The price is the
// batch's 2.25 per 片, not the 1.5 of the goods list, so 4 pieces give 9, cost 4 × 1.8 = 7.2 and
// leave 1.8.
TEST_F(SaleLookUpTest, AHandTypedLineIsCompletedFromItsBatch) {
    lines.setRows(11);
    lines.setRow(1);
    lines.setCell(1, salecol::Code, "2K010007");
    lines.setCell(1, salecol::Qty, "4");
    EXPECT_FALSE(lookUp());  // no batch yet: nothing happens
    EXPECT_EQ(prompts.count(), 0);
    lines.setCell(1, salecol::Batch, "A1");
    ASSERT_TRUE(lookUp());
    EXPECT_EQ(lines.cell(1, salecol::Name), "阿莫西林胶囊");
    EXPECT_EQ(lines.cell(1, salecol::Unit), "片");
    EXPECT_EQ(lines.cell(1, salecol::Price), "2.25");
    EXPECT_EQ(lines.cell(1, salecol::Amount), "9");
    EXPECT_EQ(lines.cell(1, salecol::Expiry), "2027-05-01");
    EXPECT_EQ(lines.cell(1, salecol::Retail), "2.75");
    EXPECT_EQ(lines.cell(1, salecol::Maker), "岚溪制药");
    EXPECT_EQ(lines.cell(1, salecol::Category), "胶囊剂");
    EXPECT_EQ(lines.cell(1, salecol::Origin), "");  // 产地 Null: left alone, no message
    EXPECT_EQ(lines.cost(1, costcol::InPrice), "1.8");
    EXPECT_EQ(lines.cost(1, costcol::InTotal), "7.2");
    EXPECT_EQ(lines.cost(1, costcol::Margin), "1.8");
    EXPECT_EQ(prompts.count(), 0);

    // A unit and price the pick dialog wrote stay; a second look-up changes nothing.
    lines.setCell(1, salecol::Unit, "盒");
    // The look-up fills unit and price when they are empty and keeps them otherwise. Overwriting
    // would turn a price per 盒 back into one per 片. The amount still follows the kept price: 4 ×
    // 15 = 60.
    lines.setCell(1, salecol::Price, "15.000");
    ASSERT_TRUE(lookUp());
    ASSERT_TRUE(lookUp());
    EXPECT_EQ(lines.cell(1, salecol::Unit), "盒");
    EXPECT_EQ(lines.cell(1, salecol::Price), "15.000");
    EXPECT_EQ(lines.cell(1, salecol::Amount), "60");
}

TEST_F(SaleLookUpTest, EmptyCodeOnlyShowsTheHint) {
    lines.setRow(1);
    EXPECT_FALSE(lookUp());
    EXPECT_EQ(tip, kSaleLookupHint);
    // The look-up gives up before the recalculation, so the amounts are not touched.
    EXPECT_EQ(calcs, 0);
}

// The stock is searched by warehouse as well as by code and batch, so C3 counts as missing in 01.
// Yes keeps the line and makes the batch cell current for another try; No empties the line but
// leaves its sequence number, which belongs to the row.
TEST_F(SaleLookUpTest, AMissingBatchAsksAndYesReturnsToTheBatchCell) {
    lines.setRows(11);
    lines.setRow(3);
    lines.setCell(3, salecol::Seq, "3");
    lines.setCell(3, salecol::Code, "2K010007");
    lines.setCell(3, salecol::Batch, "C3");  // exists only in warehouse 02
    EXPECT_FALSE(lookUp(false));              // while typing: no question
    EXPECT_EQ(prompts.count(), 0);
    // Answers are queued before the call that asks, since the look-up returns after the question
    // has been answered.
    prompts.answer(Answer::Yes);
    EXPECT_FALSE(lookUp());
    EXPECT_EQ(prompts.lastText(), "没有找到2K010007的货号为'C3的库存信息。重新录入货号吗？");
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    EXPECT_EQ(prompts.last().buttons, Buttons::YesNo);
    EXPECT_EQ(lines.col(), salecol::Batch);
    EXPECT_EQ(lines.cell(3, salecol::Code), "2K010007");
    prompts.answer(Answer::No);
    EXPECT_FALSE(lookUp());
    EXPECT_EQ(lines.cell(3, salecol::Code), "");
    EXPECT_EQ(lines.cell(3, salecol::Batch), "");
    EXPECT_EQ(lines.cell(3, salecol::Seq), "3");
}

// A Null in the stock row does not stop the look-up: it still returns true and goes on to the
// later fields, such as the price of 1.6.
TEST_F(SaleLookUpTest, NullFieldsAreReportedAMissingCategoryIsNotAndTheRestIsFilled) {
    g_db->execute("UPDATE FCKC SET 名称 = NULL WHERE 货号 = 'B2'");
    g_db->execute("DELETE FROM Prod_Type WHERE 编号 = 'K'");
    lines.setRows(11);
    lines.setRow(1);
    lines.setCell(1, salecol::Code, "2K010007");
    lines.setCell(1, salecol::Name, "阿莫");
    lines.setCell(1, salecol::Batch, "B2");
    EXPECT_TRUE(lookUp());
    // The list holds exactly one message, for the Null name. 产地 is Null as well and the category
    // row is gone, yet neither adds a message.
    EXPECT_EQ(prompts.messages(), QStringList({"错误号：94\n数据为空值,不完整的数据! "}));
    // A Null name leaves the typed text in place instead of clearing it.
    EXPECT_EQ(lines.cell(1, salecol::Name), "阿莫");
    EXPECT_EQ(lines.cell(1, salecol::Price), "1.6");
    EXPECT_EQ(lines.cell(1, salecol::Category), "");
}
