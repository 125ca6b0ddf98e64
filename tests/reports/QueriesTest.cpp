// The statements of the query windows on a small business: each window's
// conditions and the documents or rows they select.
#include "reports/ReportQueries.h"
#include "tests/reports/ReportFixture.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using jxc::test::at;

namespace {

// The tests here only read, so one database serves the whole suite and no test has to restore it.
class QueriesTest : public ::testing::Test {
protected:
    // Suite-level set-up is static, which is why the database is a static member; the reset
    // afterwards gives up the suite's hold on it.
    static void SetUpTestSuite() { db = test::reportDatabase(); }
    static void TearDownTestSuite() { db.reset(); }
    // Runs the statement with its own parameters and returns one column as text, a string per row
    // in the order the query delivers them. Repeated values stay, so the result also shows how
    // many rows were selected.
    QStringList rows(const SqlQuery& q, const QString& col = QStringLiteral("单号")) {
        return test::column(*db, q.sql, q.params, col);
    }
    static inline std::shared_ptr<Database> db;
};

// The period 2024-03-05 08:00 .. 2024-03-06 17:30 holds RK1..RK3 (RK1 at its
// first minute, RK3 at its last); RK0 and RK4 lie a minute outside.
const QDateTime kStart = at("2024-03-05 08:00"), kEnd = at("2024-03-06 17:30");

// The partner names carry a quote and a percent sign on purpose. "O'Brien%药业" must find RK2 alone,
// while "O'Brien" finds nothing, so the name is compared whole and neither sign acts as SQL.
TEST_F(QueriesTest, SummaryConditionsSelectTheirDocuments) {
    struct Case {
        int iTag;
        QString warehouse, options;
        QStringList expected;
    } cases[] = {
        {2, "所有库房", "所有供应商", {"RK1", "RK2", "RK3"}},
        {2, "01", "所有供应商", {"RK1", "RK3"}},
        {2, "所有库房", "O'Brien%药业", {"RK2"}},
        {2, "所有库房", "O'Brien", {}},
        {2, "01", "甲药业", {"RK1"}},
        {1, "02", "", {"JH1"}},             // a plan is never filtered by warehouse
        {5, "01", "02", {"DB1"}},
        {5, "01", "所有库房", {"DB1", "DB3"}},
        {5, "01", "", {"DB1", "DB3"}},
        {5, "所有库房", "02", {"DB1", "DB2", "DB3"}},  // the target applies only with a source
        {6, "02", "", {"PD1"}},
        {7, "所有库房", "O'Brien%诊所", {"XS2"}},
        {7, "所有库房", "", {"XS1", "XS2", "XS3"}},
    };
    // Only the set of documents matters in these cases, so the numbers are sorted before the
    // comparison.
    for (const Case& c : cases) {
        const auto q = summaryQuery({c.iTag, c.warehouse, c.options, kStart, kEnd});
        ASSERT_TRUE(q) << c.iTag;
        QStringList got = rows(*q);
        got.sort();
        EXPECT_EQ(got, c.expected) << c.iTag << " " << c.warehouse.toStdString() << " " << c.options.toStdString();
    }
    // An empty warehouse yields no query at all; a summary over the whole business has to be asked
    // for as "所有库房". An empty partner or target, by contrast, just leaves that condition out.
    EXPECT_FALSE(summaryQuery({2, "", "所有供应商", kStart, kEnd}));
    EXPECT_EQ(summaryKind(7)->listTitle, "库存销售汇总表");
}

// A receipt appears once for each of its lines that matches: RK1 has two, so it is expected twice
// when nothing narrows the goods, and once for "葡萄糖", which only one of them meets.
TEST_F(QueriesTest, RecordQueriesSelectLines) {
    struct Case {
        RecordKind kind;
        QString goods, partner, op, warehouse;
        QStringList expected;  // 单号 of each row, in the order of 编号 then 单号
    } cases[] = {
        // RK3 has no lines: one row with empty line columns.
        {RecordKind::Receipts, "", "", "", "", {"RK1", "RK1", "RK2", "RK3"}},
        {RecordKind::Receipts, "任意货品", "所有供货商", "所有操作员", "所有库房", {"RK1", "RK1", "RK2", "RK3"}},
        {RecordKind::Receipts, "11", "", "", "", {"RK1", "RK1"}},
        {RecordKind::Receipts, "10%", "", "", "", {"RK1"}},  // % matched literally
        {RecordKind::Receipts, "葡萄糖", "", "", "", {"RK1", "RK2"}},
        {RecordKind::Receipts, "", "O'Brien%药业", "", "", {"RK2"}},
        {RecordKind::Receipts, "", "", "O'Neil", "", {"RK2"}},
        {RecordKind::Receipts, "", "", "", "01", {"RK1", "RK1", "RK3"}},
        {RecordKind::Sales, "", "", "", "", {"XS1", "XS2", "XS3"}},
        {RecordKind::Sales, "", "O'Brien%诊所", "", "", {"XS2"}},
        {RecordKind::Sales, "", "", "王五", "01", {"XS1", "XS3"}},
        {RecordKind::Sales, "2", "", "", "", {"XS3"}},
    };
    for (const Case& c : cases) {
        const SqlQuery q = recordQuery({c.kind, c.goods, c.partner, c.op, c.warehouse, kStart, kEnd, "编号"});
        QStringList got = rows(q);
        // Sorting by document number drops the order the query gave, so these cases check which
        // rows come and how often, not their sequence.
        std::stable_sort(got.begin(), got.end());
        QStringList expected = c.expected;
        EXPECT_EQ(got, expected) << c.goods.toStdString() << "|" << c.partner.toStdString() << "|"
                                 << c.op.toStdString();
    }
    // A start after the end lists nothing; sorting names the line's code.
    EXPECT_TRUE(rows(recordQuery({RecordKind::Receipts, "", "", "", "", kEnd, kStart, ""})).isEmpty());
    // Here the result is left unsorted and the sorted column itself is read, so 10, 20, 30 proves
    // that the chosen order reached the statement.
    EXPECT_EQ(rows(recordQuery({RecordKind::Sales, "", "", "", "", kStart, kEnd, "金额"}), "金额"),
              (QStringList{"10", "20", "30"}));
    // Blanks around a number are accepted, but a percent sign makes the entry plain text, as in
    // the "10%" goods case above.
    EXPECT_TRUE(isNumberText(" 1.5 "));
    EXPECT_FALSE(isNumberText("10%"));
}

// Codes 300, 200 and 400 stand for receipts, sales and transfers. For transfers the partner is a
// warehouse too: "01" as partner gives DB1 and DB3, but as warehouse DB2 and DB3, so exchanging
// the two fields would show up here.
TEST_F(QueriesTest, SheetQueriesSelectHeadersInTheChosenOrder) {
    struct Case {
        int code;
        QString partner, person, warehouse, order;
        QStringList expected;
    } cases[] = {
        {300, "", "", "", "", {"RK1", "RK2", "RK3"}},
        {300, "所有供货商", "所有操作员", "所有库房", "", {"RK1", "RK2", "RK3"}},
        {300, "O'Brien%药业", "", "", "", {"RK2"}},
        {300, "", "张三", "01", "", {"RK1", "RK3"}},
        {300, "", "", "", "货品会计", {"RK2", "RK1", "RK3"}},
        {200, "", "李四", "", "销售金额", {"XS2", "XS1"}},
        {200, "乙医院", "", "01", "", {"XS1", "XS3"}},
        {400, "01", "", "", "差价合计", {"DB3", "DB1"}},
        {400, "所有库房", "O'Neil", "", "", {"DB2"}},
        {400, "", "", "01", "", {"DB2", "DB3"}},
    };
    for (const Case& c : cases) {
        QStringList got = rows(sheetQuery({c.code, c.partner, c.person, c.warehouse, kStart, kEnd, c.order}));
        // With an order chosen the rows are compared as delivered: by 货品会计 RK2 comes before RK1,
        // which a sort would hide. Without one the sequence is not checked.
        if (c.order.isEmpty()) got.sort();
        EXPECT_EQ(got, c.expected) << c.code << " " << c.order.toStdString();
    }
    // The pages read these columns by name.
    Statement st = db->prepare(sheetQuery({400, "", "", "", kStart, kEnd, ""}).sql);
    // The names come from the prepared statement without running it, so no values need to be
    // bound. The comparison covers their sequence as well as their spelling.
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) names << st.columnName(i);
    EXPECT_EQ(names, (QStringList{"日期", "单号", "源库房", "目标库房", "进价合计", "售价合计", "货品会计", "仓管员",
                                  "接收人", "差价合计"}));
}

TEST_F(QueriesTest, StockListKeepsThePeriodWarehouseAndZeroRows) {
    // One set of conditions is changed step by step, so each check keeps what was set before it;
    // zero rows stay hidden from the second check to the last.
    StockConditions c{"", kStart, kEnd, false};
    EXPECT_EQ(rows(stockListQuery(c), "货号"), (QStringList{"A", " ", "X", "C", "B"}));
    c.hideZero = true;
    // Only the batch named with a blank goes, the one whose quantity is zero; the others keep
    // their sequence.
    EXPECT_EQ(rows(stockListQuery(c), "货号"), (QStringList{"A", "X", "C", "B"}));
    c.warehouse = "02";
    EXPECT_EQ(rows(stockListQuery(c), "货号"), (QStringList{"C"}));
    c.warehouse = "所有库房";
    // The sums belong to batches A, X, C and B in that order, so "所有库房" brings back the same four
    // rows as the empty warehouse did.
    EXPECT_EQ(rows(stockListQuery(c), "进价合计"), (QStringList{"10", "1", "40", "400"}));
}

TEST_F(QueriesTest, DataViewStatements) {
    // One goods item split over batches: only the batches beyond the limit.
    EXPECT_EQ(rows(belowLimitQuery(), "数量"), (QStringList{"5", "7", "0"}));
    EXPECT_EQ(rows(aboveLimitQuery(), "数量"), (QStringList{"200"}));
    // Expired strictly before today; no expiry date never listed.
    EXPECT_EQ(rows(expiredQuery(QDate(2024, 6, 1)), "货号"), (QStringList{"B"}));
    // Moving today from 1 to 2 June adds batch A, so A expires on 1 June itself: it is still good
    // on that day and listed from the next.
    EXPECT_EQ(rows(expiredQuery(QDate(2024, 6, 2)), "货号"), (QStringList{"A", "B"}));

    Statement st = db->prepare(warehouseStockQuery("02").sql);
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) names << st.columnName(i);
    // The sequence matters because the data view's columns are also read by position: 货号 is column
    // 7, 进价 column 8 and 进价合计 column 13, counted from 0.
    EXPECT_EQ(names, (QStringList{"库房", "编号", "名称", "规格", "单位", "产地", "进货日期", "货号", "进价", "售价",
                                  "售价2", "零售价", "数量", "进价合计", "售价合计", "生产企业", "批文", "备注"}));
    // The quote must not end the text inside the statement: the query has to run and simply find
    // no such warehouse.
    const SqlQuery q = warehouseStockQuery("O'Brien");
    EXPECT_TRUE(rows(q, "库房").isEmpty());
    EXPECT_EQ(rows(goodsByPrefixQuery("11"), "编号"), (QStringList{"1101001", "1102001"}));
    // In a LIKE pattern an underscore stands for any one character, so "1_" would match 1101001.
    // The empty result shows that the prefix is taken literally.
    EXPECT_TRUE(rows(goodsByPrefixQuery("1_"), "编号").isEmpty());
}

}  // namespace
