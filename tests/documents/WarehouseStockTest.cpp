// Stock effects of the transfer and the stock-take: what each line does to
// the batches of its warehouses, what giving a stored document back does,
// the batch look-up in a unit and the duplicate-batch search.
#include "documents/warehouse/WarehouseStock.h"
#include "tests/documents/WarehouseFixture.h"

#include "data/DocGrid.h"

using namespace jxc;
using jxc::test::WarehouseFixture;
using jxc::test::addStock;

namespace {

// Runs the stock functions on grids and row lists built in the test and checks the quantities left
// in the stock table. Goods rows come from the fixture, which opens a fresh copy of the data file
// for every test, and addStock supplies the batches. Within one test the steps build on each
// other: a give-back is checked against the stock that the posting before it left, so their order
// matters. The failure tests expect an exception that names the warehouse and the goods of the
// line.
class WarehouseStockTest : public WarehouseFixture {
protected:
    // One transfer line of goods G1: quantity in unit, prices per that unit.
    static void transferLine(DocGrid& g, int r, const QString& unit, const QString& qty, const QString& in,
                             const QString& out, const QString& batch, const QString& code = "G1") {
        g.setTextMatrix(r, tbcol::Code, code);
        // Name and spec differ on purpose from the goods list (阿莫西林, 0.25g), so a created stock
        // row shows that it took them from the line.
        g.setTextMatrix(r, tbcol::Name, "阿莫西林(调)");
        g.setTextMatrix(r, tbcol::Spec, "0.25g*10");
        g.setTextMatrix(r, tbcol::Unit, unit);
        g.setTextMatrix(r, tbcol::Qty, qty);
        g.setTextMatrix(r, tbcol::InPrice, in);
        g.setTextMatrix(r, tbcol::OutPrice, out);
        g.setTextMatrix(r, tbcol::Batch, batch);
    }
    // Fills one counted line and leaves the difference and amount columns empty, so the expected
    // stock follows from unit, before and after alone. The name is 品 plus the code, which the
    // failure text is later checked for.
    static void countLine(DocGrid& g, int r, const QString& code, const QString& unit, const QString& before,
                          const QString& after, const QString& batch) {
        g.setTextMatrix(r, pdcol::Code, code);
        g.setTextMatrix(r, pdcol::Name, "品" + code);
        g.setTextMatrix(r, pdcol::Unit, unit);
        g.setTextMatrix(r, pdcol::Before, before);
        g.setTextMatrix(r, pdcol::After, after);
        g.setTextMatrix(r, pdcol::Batch, batch);
    }
};

TEST_F(WarehouseStockTest, TransferMovesStockAndCreatesTheTargetBatchWithTheSourcePrices) {
    // The prices 1.15 / 1.45 match neither the goods list (1.2 / 1.5) nor the line's box price
    // divided by 10, so the new row can only have them from this batch.
    addStock("01", "G1", "B1", 100,
             {{"名称", "阿莫西林"}, {"产地", "石家庄"}, {"进价", 1.15}, {"售价", 1.45}, {"售价2", 1.4}, {"零售价", 1.8},
              {"效期", "2027-06-01 00:00:00"},
              {"批文", "国药准字H1"}, {"生产企业", "华北制药"}, {"分类", "抗生素"}, {"包装规格", "10瓶/箱"}});
    addStock("01", "G1", "B2", 50);
    // The target already holds B2, so the second line has to add to a row instead of creating one.
    addStock("02", "G1", "B2", 5);
    MemoryGrid g(5, tbcol::Count, "DiaoBo");
    transferLine(g, 1, "箱", "2", "12.000", "15.000", "B1");  // 20 bottles, new in 02
    transferLine(g, 3, "瓶", "7", "1.2", "1.5", "B2");         // a gap row; 02 already holds B2

    postTransfer(g, "01", "02", QDate(2026, 12, 17));

    // Each quantity is turned into bottles first: 2 boxes × 10 = 20 leave B1 (100 − 20), while 7
    // bottles of B2 leave 50 − 7 and arrive as 5 + 7.
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B1").toDouble(), 80);
    EXPECT_DOUBLE_EQ(stock("02", "G1", "B1").toDouble(), 20);
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B2").toDouble(), 43);
    EXPECT_DOUBLE_EQ(stock("02", "G1", "B2").toDouble(), 12);
    // The created row: the line's name, spec and batch, the loose unit, the
    // document date, the source batch's prices per bottle (not the line's
    // 12 / 15 per box) and its other attributes.
    const struct {
        const char* field;
        QVariant value;
    } created[] = {{"名称", "阿莫西林(调)"}, {"规格", "0.25g*10"}, {"单位", "瓶"},
                   {"进价", 1.15},          {"售价", 1.45},       {"进货日期", "2026-12-17 00:00:00"},
                   {"条码", "Null"},        {"产地", "石家庄"},   {"售价2", 1.4},
                   {"零售价", 1.8},         {"效期", "2027-06-01 00:00:00"}, {"批文", "国药准字H1"},
                   {"生产企业", "华北制药"}, {"分类", "抗生素"},   {"包装规格", "10瓶/箱"}};
    for (const auto& c : created) {
        const QVariant v = stock("02", "G1", "B1", c.field);
        // Prices are compared as numbers within a small tolerance, the rest as text. 条码 therefore
        // has to hold the word "Null", since an SQL null would read as an empty string.
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.value.toDouble(), 1e-9) << c.field;
        else
            EXPECT_EQ(v.toString(), c.value.toString()) << c.field;
    }

    // Giving the stored lines back restores both warehouses; the created row stays, empty.
    takeOffTransfer("01", "02",
                    {{{"编号", "G1"}, {"名称", "x"}, {"单位", "箱"}, {"调拨数量", 2}, {"货号", "B1"}},
                     {{"编号", "G1"}, {"名称", "x"}, {"单位", "瓶"}, {"调拨数量", 7}, {"货号", "B2"}}});
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B1").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stock("02", "G1", "B1").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B2").toDouble(), 50);
    // Only the 7 bottles transferred are taken out again (12 − 7); the 5 that were there before
    // stay.
    EXPECT_DOUBLE_EQ(stock("02", "G1", "B2").toDouble(), 5);
}

TEST_F(WarehouseStockTest, AMissingBatchNamesItsWarehouseAndGoods) {
    addStock("01", "G1", "B1", 10);
    MemoryGrid g(3, tbcol::Count);
    transferLine(g, 1, "瓶", "1", "1", "1", "NOPE");
    try {
        postTransfer(g, "01", "02", QDate(2026, 12, 17));
        // Without this the test would pass silently if no exception came.
        FAIL() << "a batch missing in the source must fail";
    } catch (const LineStockError& e) {
        EXPECT_EQ(e.side(), LineStockError::Side::Source);
        EXPECT_EQ(e.failText(), "更新源库房 '01 '中的货品 ' 阿莫西林(调) '库存失败");
        EXPECT_EQ(e.kind(), StockError::Kind::RowMissing);
    }
    // Giving back a transfer whose target batch is gone fails on the target.
    try {
        // Warehouse 01 does hold B1, and 02 never received it, so only the target side can fail
        // here.
        takeOffTransfer("01", "02", {{{"编号", "G1"}, {"名称", "阿莫西林"}, {"单位", "瓶"}, {"调拨数量", 1}, {"货号", "B1"}}});
        FAIL() << "a target batch that is gone must fail";
    } catch (const LineStockError& e) {
        EXPECT_EQ(e.side(), LineStockError::Side::Target);
        EXPECT_EQ(e.failText(), "更新目标库房 '02 '中的货品 ' 阿莫西林 '库存失败");
    }
}

TEST_F(WarehouseStockTest, StockTakeSetsOnlyCountedBatchesAndGivesBackTheDifference) {
    addStock("01", "G1", "B1", 10);
    addStock("01", "G1", "B2", 4);
    addStock("01", "G2", "C1", 60);
    addStock("02", "G1", "B1", 33);
    MemoryGrid g(4, pdcol::Count, "PanDian");
    countLine(g, 1, "G1", "瓶", "10", "7", "B1");
    countLine(g, 3, "G2", "件", "3", "2", "C1");  // 60 bags = 3 parcels, counted 2 = 40 bags

    postStockTake(g, "01");
    // G1 is counted in bottles, so 7 becomes the stock as it stands; the parcels of G2 are
    // multiplied by 20 first.
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B1").toDouble(), 7);
    EXPECT_DOUBLE_EQ(stock("01", "G2", "C1").toDouble(), 40);
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B2").toDouble(), 4);   // not counted
    EXPECT_DOUBLE_EQ(stock("02", "G1", "B1").toDouble(), 33);  // another warehouse

    // A receipt of 5 into B1 after the count is kept when the count is given back.
    g_db->execute("UPDATE FCKC SET 数量 = 数量 + 5 WHERE 库房='01' AND 编号='G1' AND 货号='B1'");
    takeOffStockTake("01", {{{"编号", "G1"}, {"名称", "品G1"}, {"单位", "瓶"}, {"盘点前库存数", 10},
                             {"盘点后库存数", 7}, {"货号", "B1"}},
                            {{"编号", "G2"}, {"名称", "品G2"}, {"单位", "件"}, {"盘点前库存数", 3},
                             {"盘点后库存数", 2}, {"货号", "C1"}}});
    // The give-back adds before − after to the present stock: 7 + 5 received + (10 − 7) = 15.
    // Writing the old 10 back would lose the receipt.
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B1").toDouble(), 15);
    // The difference is converted too: 40 + (3 − 2) × 20 = 60.
    EXPECT_DOUBLE_EQ(stock("01", "G2", "C1").toDouble(), 60);
    EXPECT_DOUBLE_EQ(stock("01", "G1", "B2").toDouble(), 4);

    // Fills the gap row; rows 1 and 3 still hold their earlier counts, so GONE is the only batch
    // without a stock row.
    countLine(g, 2, "G1", "瓶", "0", "1", "GONE");
    try {
        postStockTake(g, "01");
        FAIL() << "a counted batch that does not exist must fail";
    } catch (const LineStockError& e) {
        EXPECT_EQ(e.failText(), "更新库房 '01 '中的货品 ' 品G1 '库存失败");
    }
}

TEST_F(WarehouseStockTest, BatchStockIsThatBatchInTheLineUnit) {
    addStock("01", "G1", "B1", 120);
    addStock("01", "G1", "B2", 30);
    EXPECT_DOUBLE_EQ(*GetBatchKcShu("01", "G1", "B1", "瓶"), 120);
    // 120 bottles at 10 to the box.
    EXPECT_DOUBLE_EQ(*GetBatchKcShu("01", "G1", "B1", "箱"), 12);
    // Letter case is ignored in both the goods code and the batch number.
    EXPECT_DOUBLE_EQ(*GetBatchKcShu("01", "g1", "b2", "瓶"), 30);
    // A batch that the warehouse lacks gives an empty result, not 0; an unknown goods code, below,
    // throws instead.
    EXPECT_FALSE(GetBatchKcShu("01", "G1", "B3", "瓶").has_value());
    EXPECT_FALSE(GetBatchKcShu("02", "G1", "B1", "瓶").has_value());
    EXPECT_THROW(GetBatchKcShu("01", "NOPE", "B1", "瓶"), StockError);
}

TEST_F(WarehouseStockTest, DuplicateBatchFindsTheSecondLineOfABatch) {
    struct Case {
        std::vector<std::pair<QString, QString>> lines;  // row r+1: code, batch ("" code: gap)
        // The grid rows of the first and the repeated line, counted from 1 with gap rows included;
        // {0, 0} means no duplicate. An empty batch number counts as a batch of its own, so two
        // such lines of G1 collide.
        std::pair<int, int> expected;
    } cases[] = {
        {{{"G1", "B1"}, {"G1", "B2"}, {"G2", "B1"}}, {0, 0}},
        {{{"G1", "B1"}, {"", ""}, {"G2", "B1"}, {"G1", "B1"}}, {1, 4}},
        {{{"G1", "b1"}, {"g1", "B1"}}, {1, 2}},
        {{{"G1", ""}, {"G1", ""}}, {1, 2}},
    };
    for (const Case& c : cases) {
        // One row more than the lines, because row 0 is the heading.
        MemoryGrid g(int(c.lines.size()) + 1, pdcol::Count);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            g.setTextMatrix(int(i) + 1, pdcol::Code, c.lines[i].first);
            g.setTextMatrix(int(i) + 1, pdcol::Batch, c.lines[i].second);
        }
        EXPECT_EQ(duplicateBatch(g, pdcol::Batch), c.expected);
    }
}

}  // namespace
