// The stock ledger: unit conversion, the stock update with its created rows,
// look-ups by (库房, 编号, 货号), and the batch number change carried into the
// document lines of the stock row's warehouse in one transaction.
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "data/StockLedger.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// This text is compared whole in the look-up of an unknown goods code, so a change of the ledger's
// wording has to be made here too.
const QString kGoodsMissing = "未找到货品名录!不能更新该货品库存!请查找录入货品编号是否正确。";
// The message of UpdateKc for a stock row that does not exist. It names the goods code but neither
// the warehouse nor the batch, and it differs from the shorter text of FindKc checked further
// down.
QString rowMissingText(const QString& code) {
    return "没有找到" + code +
           "的库存数据！请确认货品编号或货号是否正确！(如果货品货号有误，请点击菜单‘库存’->‘库存货品资料’中，"
           "找到此货号的货品，并修改！)";
}

using test::insertRow;

// Gives each test its own database copy in a temporary folder and points the program's global
// connection and recordsets at it, since the ledger functions take no database argument. Messages
// land in the scripted prompter, so a test can also assert that nothing was shown.
class StockLedgerTest : public ::testing::Test {
protected:
    // The order matters: the recordsets need g_db, and g_ws must hold the same connection for the
    // transaction tests. G1, with 1 箱 = 24 瓶, is the goods behind most of the numbers in these
    // tests.
    void SetUp() override {
        setSettingsFolder(dir.file("settings"));
        g_db = test::openCopy(dir.path());
        g_ws.setDatabase(g_db);
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("编号");
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        addGoods("G1", "箱", "瓶", 24);
    }
    // Runs before the members are destroyed, so the connection is given up while the temporary
    // folder still exists.
    void TearDown() override { releaseConnection(); }

    // The ratio is a QVariant so that a test can store a null as well as a zero; the ledger has to
    // refuse both for a whole-unit quantity.
    void addGoods(const QString& code, const QString& whole, const QString& loose, const QVariant& ratio) {
        insertRow("货品名录", {{"编号", code}, {"名称", "品" + code}, {"整量单位", whole}, {"散量单位", loose},
                               {"整散比", ratio}});
    }
    void addStock(const QString& kf, const QString& code, const QString& batch, double qty, QVariantMap more = {}) {
        test::addStock(kf, code, batch, qty, std::move(more));
    }
    // Returned as a QVariant because null carries meaning here: the tests read it as "no such row"
    // when they ask for the quantity and as "field left empty" for the other fields.
    QVariant stock(const QString& kf, const QString& code, const QString& batch, const QString& field = "数量") {
        return test::stockField(kf, code, batch, field);
    }
    // Counts over all warehouses, so a row created under the wrong warehouse would be noticed as
    // well.
    int stockRows() { return g_db->scalar("SELECT count(*) FROM FCKC").toInt(); }

    test::TempDir dir;
    test::ScriptedPrompter prompts;
};

// ---- ToSanLiang -------------------------------------------------------------

TEST_F(StockLedgerTest, ToSanLiangConvertsOnlyTheWholeUnit) {
    // Only the goods' whole unit is multiplied: 2 箱 × 24 = 48. The loose unit 瓶 stays 5, and 盒,
    // which is neither unit of G1, also passes through unchanged as 3 without an error.
    struct Case {
        QString unit;
        double qty, expected;
    } cases[] = {{"箱", 2, 48}, {"瓶", 5, 5}, {"盒", 3, 3}};
    for (const Case& c : cases) {
        // A marker value, so that finding "瓶" afterwards proves the call wrote the loose unit,
        // even for a unit it did not convert.
        QString loose = "unset";
        bool ok = false;
        EXPECT_DOUBLE_EQ(ToSanLiang("G1", c.unit, c.qty, loose, &ok), c.expected) << c.unit.toStdString();
        EXPECT_TRUE(ok);
        EXPECT_EQ(loose, "瓶");
    }
    EXPECT_EQ(g_rsYP->text("编号"), "G1");  // left on the goods
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StockLedgerTest, ToSanLiangReportsMissingGoodsAndBadRatio) {
    addGoods("Z0", "箱", "瓶", 0);
    addGoods("ZN", "箱", "瓶", QVariant());

    // A loose-unit line does not need the ratio.
    QString loose;
    EXPECT_DOUBLE_EQ(ToSanLiangOrThrow("Z0", "瓶", 7, loose), 7);

    // A zero and a null ratio must end alike: result 0, ok false, one message, and the same error
    // kind from the throwing form.
    for (const QString code : {"Z0", "ZN"}) {
        prompts.clear();
        loose = "unset";
        bool ok = true;
        EXPECT_DOUBLE_EQ(ToSanLiang(code, "箱", 2, loose, &ok), 0);
        EXPECT_FALSE(ok);
        // A failed conversion leaves the caller's loose unit as it was; the caller must look at
        // ok, because a result of 0 could also come from a quantity of 0.
        EXPECT_EQ(loose, "unset");
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().contains("整散比为0或为空")) << prompts.lastText().toStdString();
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        // The same input through the throwing form, which hands the reason over as a kind instead
        // of a message, so callers can tell a bad ratio from other stock errors.
        try {
            ToSanLiangOrThrow(code, "箱", 2, loose);
            ADD_FAILURE() << "no error";
        } catch (const StockError& e) {
            EXPECT_EQ(e.kind(), StockError::Kind::BadRatio);
        }
    }

    prompts.clear();
    bool ok = true;
    EXPECT_DOUBLE_EQ(ToSanLiang("NOPE", "箱", 2, loose, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompts.lastText(), kGoodsMissing);
    EXPECT_EQ(prompts.last().buttons, Buttons::OK);
}

// ---- UpdateKc on existing rows ---------------------------------------------

TEST_F(StockLedgerTest, UpdateKcAddsSubtractsAndSets) {
    // The three modes on a row that already exists. Set replaces the quantity whatever it was, so
    // -2 becomes 7.5 and not 5.5.
    struct Case {
        int mode;
        double before, qty, after;
    } cases[] = {
        {kcmode::Add, 5, 8, 13},
        {kcmode::Subtract, 5, 8, -3},  // issues are not limited by stock
        {kcmode::Set, 5, 0, 0},
        {kcmode::Set, -2, 7.5, 7.5},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own batch, B0 to B3, so no case starts from the result of the one
        // before.
        const QString batch = QString("B%1").arg(n++);
        addStock("01", "G1", batch, c.before);
        EXPECT_TRUE(UpdateKc(c.mode, "01", "G1", batch, c.qty));
        EXPECT_DOUBLE_EQ(stock("01", "G1", batch).toDouble(), c.after) << batch.toStdString();
    }
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StockLedgerTest, StockKeepsNoFloatingResidue) {
    // In doubles 0.1 + 0.2 − 0.3 is 5.55e-17 and 1.1 箱 are 26.400000000000002
    // 瓶: every change is kept to six decimals, so the books read as written.
    addStock("01", "G1", "R", 0);
    // 0.1 + 0.2 gives 0.30000000000000004 in doubles. The checks in this test use EXPECT_EQ on
    // purpose: EXPECT_DOUBLE_EQ tolerates a few units in the last place and would accept that
    // value as 0.3.
    for (double q : {0.1, 0.2}) ASSERT_TRUE(UpdateKc(kcmode::Add, "01", "G1", "R", q));
    EXPECT_EQ(stock("01", "G1", "R").toDouble(), 0.3);
    ASSERT_TRUE(UpdateKc(kcmode::Subtract, "01", "G1", "R", 0.3));
    EXPECT_EQ(stock("01", "G1", "R").toDouble(), 0.0);
    ASSERT_TRUE(UpdateKc(kcmode::Set, "01", "G1", "R", 1.1 * 24));
    EXPECT_EQ(stock("01", "G1", "R").toDouble(), 26.4);
    // Below half of the sixth decimal, so the rounding turns it into a plain zero.
    ASSERT_TRUE(UpdateKc(kcmode::Set, "01", "G1", "R", 0.0000004));
    EXPECT_EQ(stock("01", "G1", "R").toDouble(), 0.0);

    // A new batch row from a receipt line of 1.1 箱.
    MemoryGrid grid(2, 18);
    grid.setTextMatrix(1, 5, "箱");
    grid.setTextMatrix(1, 6, "1.1");
    // The arguments after the quantity allow creation and describe the new row: the grid, the
    // receipt date, the grid line (1) and the layout (0, the receipt form). The creating path must
    // round just like the updating one.
    ASSERT_TRUE(UpdateKc(kcmode::Add, "01", "G1", "N", 1.1 * 24, true, grid, QDate(2024, 3, 1), 1, 0));
    EXPECT_EQ(stock("01", "G1", "N").toDouble(), 26.4);

    // Sums over batches, also of rows an older version left with residue.
    addStock("02", "G1", "A", 0.1);
    addStock("02", "G1", "B", 0.2);
    addStock("02", "G1", "C", -0.3);
    // The three batches are stored as clean values, but their sum in doubles is 5.55e-17; the
    // total has to be rounded too, or an empty stock would not compare equal to zero.
    EXPECT_EQ(GetKcShu("02", "G1", "瓶"), 0.0);
    addStock("03", "G1", "A", 0.1 + 0.2 - 0.3);
    EXPECT_EQ(GetBatchKcShu("03", "G1", "A", "瓶"), 0.0);
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StockLedgerTest, UpdateKcRefusesAMissingRowWithoutCreating) {
    // The grid holds a usable line for G1, so the refusals below come from the mode or the missing
    // permission and not from bad line data.
    MemoryGrid grid(2, 18);
    grid.setTextMatrix(1, 1, "G1");
    grid.setTextMatrix(1, 5, "瓶");
    grid.setTextMatrix(1, 6, "4");
    // Not allowed, and a subtraction or a set even when the caller allows creation.
    EXPECT_FALSE(UpdateKc(kcmode::Add, "01", "G1", "X", 4));
    // Creation is reserved for Add: a subtraction or a set on an unknown batch would otherwise
    // hide a mistyped batch number behind a new row.
    EXPECT_FALSE(UpdateKc(kcmode::Subtract, "01", "G1", "X", 4, true, grid, QDate(2024, 3, 1), 1, 0));
    EXPECT_FALSE(UpdateKc(kcmode::Set, "01", "G1", "X", 4, true, grid, QDate(2024, 3, 1), 1, 0));
    EXPECT_EQ(stockRows(), 0);
    ASSERT_EQ(prompts.count(), 3);
    EXPECT_EQ(prompts.lastText(), rowMissingText("G1"));
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);

    // Inside a transaction the throwing form shows nothing; the caller reports after the rollback.
    prompts.clear();
    g_ws.beginTrans();
    try {
        UpdateKcOrThrow(kcmode::Subtract, "01", "G1", "X", 4);
        ADD_FAILURE() << "no error";
    } catch (const StockError& e) {
        // Checked before ReportStockError is called, which proves that the throwing form itself
        // stayed silent while the transaction was open.
        EXPECT_EQ(prompts.count(), 0);
        g_ws.rollback();
        ReportStockError(e);
    }
    EXPECT_FALSE(g_ws.inTransaction());
    EXPECT_EQ(prompts.lastText(), rowMissingText("G1"));
}

// The joined Index is warehouse + code + batch without a separator, so "1" + "12A" and "11" + "2A"
// give the same text. Rows must therefore be found by the three fields separately; a search by
// Index could change the stock of other goods in another warehouse.
TEST_F(StockLedgerTest, CollidingJoinedKeysAreSeparateRows) {
    addGoods("12A", "箱", "瓶", 1);
    addGoods("2A", "箱", "瓶", 1);
    addStock("1", "12A", " ", 10);
    addStock("11", "2A", " ", 20);  // the same joined Index "112A "

    EXPECT_TRUE(UpdateKc(kcmode::Add, "11", "2A", " ", 5));
    EXPECT_DOUBLE_EQ(stock("1", "12A", " ").toDouble(), 10);
    EXPECT_DOUBLE_EQ(stock("11", "2A", " ").toDouble(), 25);

    // A successful FindKc leaves g_rsKC on the row it found, and callers read the fields from
    // there. Both colliding rows are looked up, so stopping at the first match of the joined key
    // would show.
    ASSERT_TRUE(FindKc("1", "12A", " "));
    EXPECT_EQ(g_rsKC->text("库房"), "1");
    EXPECT_DOUBLE_EQ(g_rsKC->number("数量"), 10);
    ASSERT_TRUE(FindKc("11", "2A", " "));
    EXPECT_EQ(g_rsKC->text("编号"), "2A");

    // Creating "11"+"12A" touches neither; the joined Index is still written.
    MemoryGrid grid(2, 18);
    grid.setTextMatrix(1, 5, "瓶");
    grid.setTextMatrix(1, 6, "3");
    EXPECT_TRUE(UpdateKc(kcmode::Add, "11", "12A", " ", 3, true, grid, QDate(2024, 3, 1), 1, 0));
    EXPECT_DOUBLE_EQ(stock("11", "12A", " ").toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock("1", "12A", " ").toDouble(), 10);
    EXPECT_EQ(stock("11", "12A", " ", "Index").toString(), "1112A ");
    EXPECT_DOUBLE_EQ(stock("11", "2A", " ").toDouble(), 25);
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StockLedgerTest, FindKcWarnsWhenTheRowIsMissing) {
    addStock("01", "G1", "A1", 1);
    EXPECT_TRUE(FindKc("01", "G1", "a1"));  // codes compare without letter case
    EXPECT_FALSE(FindKc("02", "G1", "A1"));
    EXPECT_EQ(prompts.lastText(), "没有找到该货号的库存数据！请确认货品编号或货号是否正确！");
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    // SeekKc is the silent look-up: the prompt count below stays at the one message that FindKc
    // caused.
    EXPECT_FALSE(SeekKc("01", "G1", "A2"));
    EXPECT_EQ(prompts.count(), 1);
}

// ---- Created rows ------------------------------------------------------------

TEST_F(StockLedgerTest, ReceiptLineCreatesTheBatchRow) {
    // Three rows with the data in row 2, so that a ledger reading a fixed first line instead of
    // the given one would fail.
    MemoryGrid grid(3, 18);
    // Receipt layout: unit in column 5, quantity in 6, then 进价 in 7, 售价 in 9, 售价2 in 10, 零售价 in
    // 11, batch in 12 and expiry in 13. Column 8 is the amount, 2 × 10.5 = 21, which is not among
    // the stored values checked here.
    const QStringList line = {"2", "G1", "维C片", "0.1g", "广州", "箱", "2", "10.5", "21", "12",
                              "11.5", "15", "B01", "2026-05", "国药准字H1", "某药厂", "西药", "24瓶/箱"};
    for (int c = 0; c < line.size(); ++c) grid.setTextMatrix(2, c, line[c]);

    // The quantity is passed already converted, 2 箱 × 24 = 48, while the grid line still shows 2
    // 箱.
    ASSERT_TRUE(UpdateKc(kcmode::Add, "01", "G1", "B01", 48, true, grid, QDate(2024, 3, 1), 2, 0));
    auto rs = Recordset::open(g_db, "SELECT * FROM FCKC", Recordset::Type::Snapshot);
    ASSERT_EQ(rs->recordCount(), 1);
    // Each price is divided by the ratio: 12 / 24 = 0.5 for 售价 and 15 / 24 = 0.625 for 零售价. The
    // expiry "2026-05" is completed to the first day of its month. 条码 reads back as the text
    // "Null", unlike 备注, which is a true null.
    const QVariantMap expected = {
        {"Index", "01G1B01"}, {"库房", "01"},     {"编号", "G1"},     {"条码", "Null"},        {"名称", "维C片"},
        // The line is in 箱 of 24 瓶: the row's prices are per 瓶.
        {"规格", "0.1g"},     {"产地", "广州"},   {"单位", "瓶"},     {"数量", 48.0},          {"进价", 10.5 / 24},
        {"售价", 0.5},        {"售价2", 11.5 / 24}, {"零售价", 0.625}, {"货号", "B01"},         {"效期", "2026-05-01"},
        {"批文", "国药准字H1"}, {"生产企业", "某药厂"}, {"分类", "西药"}, {"包装规格", "24瓶/箱"}, {"进货日期", "2024-03-01"},
    };
    // Numbers are compared as doubles because the divided prices need not be exact; the other
    // fields go through their text form, where a date at midnight reads without its time.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(rs->number(it.key()), it.value().toDouble()) << it.key().toStdString();
        else
            EXPECT_EQ(rs->text(it.key()), it.value().toString()) << it.key().toStdString();
    }
    EXPECT_TRUE(rs->value("备注").isNull());
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StockLedgerTest, ReceiptExpiryTextAndCatalogueFailures) {
    // An expiry may be a full date, a year and month (taken as the first of the month) or empty.
    // Other text is a conversion error, and then no row may remain.
    struct Case {
        QString expiry;
        bool ok;
        QString stored;
    } cases[] = {
        {"2025-12-31", true, "2025-12-31 00:00:00"},
        {"2025/1", true, "2025-01-01 00:00:00"},
        {"", true, ""},  // goods without batch numbers have no expiry
        {"下个月", false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        prompts.clear();
        const QString batch = QString("E%1").arg(n++);
        MemoryGrid grid(2, 18);
        grid.setTextMatrix(1, 5, "瓶");
        grid.setTextMatrix(1, 6, "1");
        grid.setTextMatrix(1, 13, c.expiry);
        EXPECT_EQ(UpdateKc(kcmode::Add, "01", "G1", batch, 1, true, grid, QDate(2024, 3, 1), 1, 0), c.ok);
        if (c.ok) {
            EXPECT_EQ(stock("01", "G1", batch, "效期").toString(), c.stored) << c.expiry.toStdString();
        } else {
            // The quantity is null because the batch was not stored at all: a bad expiry refuses
            // the whole row instead of dropping just the date.
            EXPECT_TRUE(stock("01", "G1", batch).isNull());
            ASSERT_EQ(prompts.count(), 1);
            EXPECT_TRUE(prompts.lastText().startsWith("错误号：3421\n")) << prompts.lastText().toStdString();
        }
    }

    // A goods code missing from the catalogue, or a whole-unit line without a ratio, is never posted.
    addGoods("Z0", "箱", "瓶", 0);
    // The order counts: Z0 comes last, so the check after the loop reads the message about its
    // ratio and not the one about the unknown code.
    for (const QString code : {"NOPE", "Z0"}) {
        prompts.clear();
        MemoryGrid grid(2, 18);
        grid.setTextMatrix(1, 5, "箱");
        grid.setTextMatrix(1, 6, "2");
        EXPECT_FALSE(UpdateKc(kcmode::Add, "01", code, "B1", 0, true, grid, QDate(2024, 3, 1), 1, 0));
        EXPECT_EQ(prompts.count(), 1);
    }
    EXPECT_EQ(prompts.lastText().contains("整散比"), true);

    // Nor is a line that is not in the grid.
    MemoryGrid grid(2, 18);
    EXPECT_FALSE(UpdateKc(kcmode::Add, "01", "G1", "B2", 1, true, grid, QDate(2024, 3, 1), 2, 0));
    EXPECT_TRUE(prompts.lastText().startsWith("错误号：9\n"));
    // Only the three accepted expiry cases left a row; none of the refused creations did.
    EXPECT_EQ(stockRows(), 3);
}

TEST_F(StockLedgerTest, TransferLineCreatesTheTargetRowFromTheSourceRow) {
    // The source row's prices, 1.0 and 2.0, differ from those of the transfer line on purpose, so
    // the result shows which of the two was copied.
    addStock("01", "G1", "T1", 100,
             {{"产地", "上海"}, {"售价2", 9.5}, {"零售价", 13.0}, {"效期", "2026-01-31 00:00:00"}, {"批文", "准字T"},
              {"生产企业", "厂T"}, {"分类", "类T"}, {"包装规格", "规T"}, {"进价", 1.0}, {"售价", 2.0}});
    MemoryGrid grid(2, 12);
    // The transfer layout is narrower than the receipt's: unit in column 4, quantity in 5, prices
    // in 6 and 7, and the batch in 11. The quantity of 1.5 箱 is the 36 瓶 passed below.
    const QStringList line = {"1", "G1", "维C片", "0.1g", "箱", "1.5", "8.25", "10", "", "", "", "T1"};
    for (int c = 0; c < line.size(); ++c) grid.setTextMatrix(1, c, line[c]);

    // The source row loses the quantity, the target row is created.
    ASSERT_TRUE(UpdateKc(kcmode::Subtract, "01", "G1", "T1", 36));
    // The last argument names the source warehouse, from which the fields that a transfer line
    // lacks (origin, expiry, approval number, maker and so on) are copied. Without kTransferLayout
    // the grid columns would be read as those of a receipt.
    ASSERT_TRUE(UpdateKc(kcmode::Add, "02", "G1", "T1", 36, true, grid, QDate(2024, 4, 2), 1, kTransferLayout, "01"));
    EXPECT_DOUBLE_EQ(stock("01", "G1", "T1").toDouble(), 64);
    auto rs = Recordset::open(g_db, "SELECT * FROM FCKC WHERE 库房='02'", Recordset::Type::Snapshot);
    ASSERT_EQ(rs->recordCount(), 1);
    const QVariantMap expected = {
        {"Index", "02G1T1"}, {"库房", "02"},      {"编号", "G1"},      {"条码", "Null"},  {"名称", "维C片"},
        // The prices are the source row's per 瓶, not the line's per 箱 of 24 瓶.
        {"规格", "0.1g"},    {"单位", "瓶"},      {"数量", 36.0},      {"进价", 1.0},     {"售价", 2.0},
        {"货号", "T1"},      {"进货日期", "2024-04-02"}, {"产地", "上海"}, {"售价2", 9.5}, {"零售价", 13.0},
        {"效期", "2026-01-31"}, {"批文", "准字T"}, {"生产企业", "厂T"}, {"分类", "类T"},  {"包装规格", "规T"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(rs->number(it.key()), it.value().toDouble()) << it.key().toStdString();
        else
            EXPECT_EQ(rs->text(it.key()), it.value().toString()) << it.key().toStdString();
    }

    // Without a source row the copied fields stay empty and the row is still
    // added, with the line's prices per 瓶.
    ASSERT_TRUE(UpdateKc(kcmode::Add, "03", "G1", "T1", 36, true, grid, QDate(2024, 4, 2), 1, kTransferLayout, "09"));
    EXPECT_DOUBLE_EQ(stock("03", "G1", "T1").toDouble(), 36);
    EXPECT_DOUBLE_EQ(stock("03", "G1", "T1", "进价").toDouble(), 8.25 / 24);
    EXPECT_DOUBLE_EQ(stock("03", "G1", "T1", "售价").toDouble(), 10.0 / 24);
    EXPECT_TRUE(stock("03", "G1", "T1", "售价2").isNull());
    EXPECT_TRUE(stock("03", "G1", "T1", "效期").isNull());
    EXPECT_EQ(prompts.count(), 0);
}

// ---- GetKcShu ------------------------------------------------------------------

TEST_F(StockLedgerTest, GetKcShuSumsTheBatchesInTheAskedUnit) {
    addStock("01", "G1", "A", 30);
    addStock("01", "G1", "B", 18);
    addStock("02", "G1", "A", 1000);  // another warehouse
    // 30 + 18 = 48 瓶 over both batches, which is 48 / 24 = 2 箱; the 1000 in warehouse 02 must not
    // count.
    EXPECT_DOUBLE_EQ(GetKcShu("01", "G1", "瓶"), 48);
    EXPECT_DOUBLE_EQ(GetKcShu("01", "G1", "箱"), 2);
    // No stock rows for known goods means a quantity of zero, not an error.
    EXPECT_DOUBLE_EQ(GetKcShu("03", "G1", "箱"), 0);

    addGoods("Z0", "箱", "瓶", 0);
    addStock("01", "Z0", "A", 6);
    EXPECT_DOUBLE_EQ(GetKcShu("01", "Z0", "瓶"), 6);
    // The ratio is needed only when the answer is asked in 箱, so the same goods answer in 瓶 above
    // but throw here. Unknown goods throw for either unit instead of returning a zero that would
    // look like empty stock.
    EXPECT_THROW(GetKcShu("01", "Z0", "箱"), StockError);
    EXPECT_THROW(GetKcShu("01", "NOPE", "瓶"), StockError);
    EXPECT_EQ(prompts.count(), 0);
}

// ---- ChangeHuoHao ----------------------------------------------------------------

class ChangeHuoHaoTest : public StockLedgerTest {
protected:
    void SetUp() override {
        StockLedgerTest::SetUp();
        addGoods("G2", "箱", "瓶", 10);
        addStock("01", "G1", "A1", 5, {{"进货日期", "2024-03-01 00:00:00"}});
        // header table, number, date, warehouse fields; then its lines (goods, batch)
        doc("入库资料", "入库货品", "RK1", "2024-03-05", {{"库房", "01"}}, {{"G1", "A1"}, {"G1", "A1"}, {"G2", "A1"}});
        doc("入库资料", "入库货品", "RK2", "2024-02-29", {{"库房", "01"}}, {{"G1", "A1"}});  // before the date
        doc("入库资料", "入库货品", "RK3", "2024-03-05", {{"库房", "02"}}, {{"G1", "A1"}});  // other warehouse
        // Dated on the receipt day itself, which makes the date limit inclusive.
        doc("货品请领", "请领货品", "QL1", "2024-03-01", {{"库房", "01"}}, {{"G1", "A1"}});
        doc("库存退货", "退货货品", "TH1", "2024-03-02", {{"库房", "01"}}, {{"G1", "A1"}});
        // Its batch is not A1, so this table is searched but yields a count of 0.
        doc("库存损耗", "损耗货品", "SH1", "2024-03-02", {{"库房", "01"}}, {{"G1", "A2x"}});
        // A transfer belongs to the row's warehouse when either end is 01. DB1 matches by its
        // source and DB2 by its target, with the batch in small letters; DB3 touches neither end
        // and must stay.
        doc("库存调拨", "调拨货品", "DB1", "2024-03-03", {{"源库房", "01"}, {"目标库房", "02"}}, {{"G1", "A1"}});
        doc("库存调拨", "调拨货品", "DB2", "2024-03-03", {{"源库房", "02"}, {"目标库房", "01"}}, {{"G1", "a1"}});
        doc("库存调拨", "调拨货品", "DB3", "2024-03-03", {{"源库房", "02"}, {"目标库房", "03"}}, {{"G1", "A1"}});
        // Stock-taking keeps its warehouse in a field of its own name, 盘点库房, so the search cannot
        // use one field name for every header table.
        doc("库存盘点", "盘点明细", "PD1", "2024-03-04", {{"盘点库房", "01"}}, {{"G1", "A1"}});
        doc("库存盘点", "盘点明细", "PD2", "2024-03-04", {{"盘点库房", "02"}}, {{"G1", "A1"}});
        doc("货品销售", "销售货品", "XS1", "2024-03-06", {{"库房", "01"}}, {{"G1", "A1"}});
        insertRow("采购计划", {{"单号", "JH1"}, {"日期", "2024-03-06 00:00:00"}});
        insertRow("采购货品", {{"单号", "JH1"}, {"编号", "G1"}, {"Dindex", 1}});
    }
    // The warehouse map is taken by value because it is completed here into the header row with
    // number and date. Lines are numbered from 1 through Dindex, which together with 单号 identifies
    // a line in lineBatches.
    void doc(const QString& header, const QString& lines, const QString& no, const QString& date,
             QVariantMap warehouse, const QList<QPair<QString, QString>>& items) {
        warehouse["单号"] = no;
        warehouse["日期"] = date + " 00:00:00";
        insertRow(header, warehouse);
        int i = 0;
        for (const auto& [code, batch] : items)
            insertRow(lines, {{"单号", no}, {"编号", code}, {"货号", batch}, {"Dindex", ++i}});
    }
    // 货号 of every line, "table/number/row" -> batch.
    QMap<QString, QString> lineBatches() {
        QMap<QString, QString> out;
        for (const QString t : {"入库货品", "请领货品", "退货货品", "损耗货品", "调拨货品", "盘点明细", "销售货品"}) {
            Statement st = g_db->prepare(QString("SELECT 单号, Dindex, 货号 FROM %1").arg(Database::quoteId(t)));
            while (st.next())
                out[t + "/" + st.value(0).toString() + "/" + st.value(1).toString()] = st.value(2).toString();
        }
        return out;
    }
    // The stock-row window's own save: the row with its new batch number and key.
    std::function<void()> storeRow(const QString& batch) {
        return [batch] {
            g_db->execute("UPDATE FCKC SET 货号=?, \"Index\"=? WHERE 库房='01' AND 编号='G1' AND 货号='A1'",
                          {batch, "01G1" + batch});
        };
    }
};

TEST_F(ChangeHuoHaoTest, ChangesTheLinesOfTheRowsWarehouseOnly) {
    // Starts from the state before the change, so every line not listed below, such as RK1/3, RK2
    // and DB3, is expected to keep its old batch.
    QMap<QString, QString> expected = lineBatches();
    for (const QString key : {"入库货品/RK1/1", "入库货品/RK1/2", "请领货品/QL1/1", "退货货品/TH1/1", "调拨货品/DB1/1",
                              "调拨货品/DB2/1", "盘点明细/PD1/1", "销售货品/XS1/1"})
        expected[key] = "A2";

    EXPECT_TRUE(ChangeHuoHao("01", "G1", "A1", "A2", "2024-03-01", storeRow("A2")));
    EXPECT_EQ(lineBatches(), expected);
    EXPECT_EQ(stock("01", "G1", "A2", "Index").toString(), "01G1A2");
    EXPECT_FALSE(g_ws.inTransaction());

    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.last().caption, "被更改的货品货号记录条数");
    EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
    // The counts are changed lines, not documents: RK1 alone gives 2, and the transfers give one
    // each from DB1 and DB2. A table without a match is still listed with 0.
    EXPECT_EQ(prompts.lastText(),
              "由于更改此货品的货号，因此，为保证此货号货品单据的一致，包含此货品单据的货号已被同步更新！\r"
              "----------------\r入库货品:2\r请领货品:1\r退货货品:1\r损耗货品:0\r调拨货品:2\r盘点明细:1\r销售货品:1");
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 采购货品").toInt(), 1);
}

// A stock row without 进货日期: its new batch number reaches the lines of
// every date (an empty date is a stored value of the row, not a failure).
TEST_F(ChangeHuoHaoTest, ARowWithoutReceiptDateChangesTheLinesOfEveryDate) {
    const auto before = lineBatches();
    EXPECT_TRUE(ChangeHuoHao("01", "G1", "A1", "A2", "", storeRow("A2")));
    const auto after = lineBatches();
    EXPECT_EQ(after.value("入库货品/RK2/1"), "A2");  // dated before any day
    EXPECT_EQ(after.value("入库货品/RK1/1"), "A2");
    EXPECT_EQ(after.value("入库货品/RK3/1"), before.value("入库货品/RK3/1"));  // other warehouse
    EXPECT_EQ(stock("01", "G1", "A2", "Index").toString(), "01G1A2");
}

TEST_F(ChangeHuoHaoTest, UnchangedBatchStoresTheRowOnly) {
    const auto before = lineBatches();
    bool stored = false;
    // With equal old and new numbers the caller's save must still run, because the stock-row
    // window may have changed other fields; only the work on the lines and the message fall away.
    EXPECT_TRUE(ChangeHuoHao("01", "G1", "A1", "A1", "2024-03-01", [&] { stored = true; }));
    EXPECT_TRUE(stored);
    EXPECT_EQ(lineBatches(), before);
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(ChangeHuoHaoTest, AFailingStepLeavesEverythingUnchanged) {
    const auto before = lineBatches();
    // The last table refuses the change.
    g_db->execScript("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON 销售货品 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A database error leaves even the prompting form as an exception and shows no message; the
    // caller has to report it.
    EXPECT_THROW(ChangeHuoHao("01", "G1", "A1", "A2", "2024-03-01", storeRow("A2")), DbError);
    EXPECT_EQ(lineBatches(), before);
    EXPECT_DOUBLE_EQ(stock("01", "G1", "A1").toDouble(), 5);
    EXPECT_FALSE(g_ws.inTransaction());
    EXPECT_EQ(prompts.count(), 0);

    // Nested in a caller's transaction: only the savepoint is undone.
    g_ws.beginTrans();
    g_db->execute("UPDATE FCKC SET 备注='outer' WHERE 货号='A1'");
    EXPECT_THROW(ChangeHuoHaoOrThrow("01", "G1", "A1", "A2", "2024-03-01", storeRow("A2")), DbError);
    EXPECT_TRUE(g_ws.inTransaction());
    // The outer change is still visible and the row still has batch A1, so the failed call neither
    // ended nor undid the caller's transaction. What happens to it stays the caller's decision,
    // here a rollback.
    EXPECT_EQ(stock("01", "G1", "A1", "备注").toString(), "outer");
    g_ws.rollback();
    EXPECT_EQ(lineBatches(), before);

    // The row's own save failing (a duplicate key) rolls back too and reaches the caller as 3022.
    g_db->execScript("DROP TRIGGER refuse");
    // Occupies the key that storeRow is about to write, 01 / G1 / A2, so this time the failure
    // comes from the callback and not from a line table. The trigger had to go first, or it could
    // fail the call instead.
    addStock("01", "G1", "A2", 1);
    try {
        ChangeHuoHao("01", "G1", "A1", "A2", "2024-03-01", storeRow("A2"));
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::Duplicate);
    }
    EXPECT_EQ(lineBatches(), before);
    EXPECT_FALSE(g_ws.inTransaction());
}

}  // namespace
