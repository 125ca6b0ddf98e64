// The stock report's printed tables: the stock table with its footer totals
// and the stock value by top category.
#include "reports/StockReport.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::reports;
using jxc::test::at;

namespace {

class StockReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = test::reportDatabase(); }
    static void TearDownTestSuite() { db.reset(); }
    static inline std::shared_ptr<Database> db;
    int errors = 0;
    AskContinue goOn = [this](const std::exception&) { ++errors; return true; };
};

QStringList texts(const ReportCells& cells, size_t from, size_t n) {
    QStringList out;
    for (size_t i = from; i < from + n && i < cells.size(); ++i) out << cells[i].text;
    return out;
}

TEST_F(StockReportTest, StockTableCellsAndFooterTotals) {
    const auto t = stockTable(*db, {"所有库房", at("2024-03-05 08:00"), at("2024-03-06 17:30"), true}, goOn);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->captions.size(), 12);
    ASSERT_EQ(t->cells.size(), 4u * 12);  // the zero row left out; the end bound included
    // First row: 1101001 batch A, 5 at 2 / 3.
    // The cells as they print: stored dates in the lists' short form.
    const QStringList first = texts(t->cells, 0, 12);
    EXPECT_EQ(first[0], "1101001");
    EXPECT_EQ(first[5], "'A'");
    EXPECT_EQ(first[6], "2024/3/5 8:00:00");
    EXPECT_EQ(first[7], "2024/6/1");
    EXPECT_EQ(first[8], "2.000");
    EXPECT_EQ(first[10], "10.000");
    EXPECT_EQ(first[11], "15.000");
    // 10 + 1 + 40 + 400 at cost, 15 + 1 + 30 + 500 at sale price.
    EXPECT_EQ(t->footerNames, (QStringList{"库房", "库值(进)", "库值(售)"}));
    EXPECT_EQ(t->footerValues.value("库房").toString(), "所有库房");
    EXPECT_EQ(t->footerValues.value("库值(进)").toString(), "451.000");
    EXPECT_EQ(t->footerValues.value("库值(售)").toString(), "546.000");
    EXPECT_EQ(errors, 0);

    // The blank item number prints between quotes; an empty box prints empty.
    const auto zero = stockTable(*db, {"", at("2024-03-05 12:00"), at("2024-03-05 12:00"), false}, goOn);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->cells[5].text, "' '");
    EXPECT_EQ(zero->footerValues.value("库房").toString(), "");
    // No rows: nothing to print.
    EXPECT_FALSE(stockTable(*db, {"", at("2024-03-07 00:00"), at("2024-03-01 00:00"), false}, goOn));
}

TEST_F(StockReportTest, CategoryTotalsAskForMissingCategories) {
    QStringList asked;
    const StockConditions all{"", at("2024-01-01 00:00"), at("2024-12-31 00:00"), true};
    const CategoryRun run =
        stockByCategory(*db, all, [&](const QString& code) { asked << code; return false; }, goOn);
    ASSERT_EQ(run.end, CategoryRun::End::Printed);
    EXPECT_EQ(asked, QStringList{"9"});  // asked once for the one row without a category
    const ReportCells& c = run.table.cells;
    ASSERT_EQ(c.size(), 3u * 6);
    // 西药: 5×2 + 200×2 + 0×3 + 7×2 = 424 at cost, 15 + 500 + 0 + 21 = 536 (zero rows counted too).
    EXPECT_EQ(texts(c, 0, 6), (QStringList{"1", "西药", "424.00", "536.00", "112.00", "26.42%"}));
    EXPECT_EQ(texts(c, 6, 6), (QStringList{"2", "中药", "40.00", "30.00", "-10.00", "-25.00%"}));
    EXPECT_EQ(texts(c, 12, 6), (QStringList{"3", "器械", "0.00", "0.00", "0.00", "0%"}));
    // The totals are keyed by the captions printed beside them and equal the rows' sums.
    EXPECT_EQ(run.table.footerNames, (QStringList{"进价合计", "售价合计", "差价合计"}));
    EXPECT_EQ(run.table.footerValues.value("进价合计").toDouble(), 464.0);
    EXPECT_EQ(run.table.footerValues.value("售价合计").toDouble(), 566.0);
    EXPECT_EQ(run.table.footerValues.value("差价合计").toDouble(), 102.0);

    // Yes to the question ends without output; one warehouse only counts its rows.
    EXPECT_EQ(stockByCategory(*db, all, [](const QString&) { return true; }, goOn).end, CategoryRun::End::Stopped);
    const CategoryRun w02 =
        stockByCategory(*db, {"02", all.start, all.end, false}, [](const QString&) { return true; }, goOn);
    ASSERT_EQ(w02.end, CategoryRun::End::Printed);
    EXPECT_EQ(w02.table.footerValues.value("进价合计").toDouble(), 40.0);
}

}  // namespace

// The stock table puts its rows in the order the engine's own ORDER BY
// 进货日期, 编号, 数量 gives them: dates with and without a time and in other
// shapes, codes that differ only in the case of their letters or after their
// eighth character, quantities as integers, reals, texts and Null, and rows
// whose three keys are all equal, inserted out of order.
TEST(StockTableOrder, SameAsTheEnginesOrder) {
    test::TempDir dir;
    auto file = test::openCopy(dir.path());
    Database& db = *file;
    // The goods codes are keys without regard to case: "B" is the goods "b".
    for (const char* code : {"abc123456789", "ABC123456780", "b", "1101001", "b0"})
        db.execute(QStringLiteral(R"(INSERT INTO "货品名录"("编号", "名称") VALUES(?1, ?1))"), {QString::fromUtf8(code)});
    struct Row {
        const char* date;
        const char* code;
        QVariant quantity;
        const char* batch;
    };
    const Row rows[] = {
        {"2024-03-05 08:00:01", "b", 2, "Z"},          {"2024-03-05", "B", 2.5, "Y"},
        {"2024-03-05 08:00:00", "abc123456789", 1, "X"}, {"2024-03-05 08:00:00", "ABC123456780", 1, "W"},
        {"2024-3-5 9:00:00", "1101001", -1, "V"},       {"2024-03-05 08:00:01", "B", 2.0, "U"},
        {"2024-03-05 08:00:01", "b", QVariant(), "T"},  {"2024-03-05 08:00:01", "b", QStringLiteral("x"), "S"},
        {"2024-03-05 08:00:01", "b", 2, "R"},           {"2024-03-05 08:00:01", "b", 2, "A"},
        {"2024-03-05 08:00:01", "b", 1.5, "Q"},         {"2024-03-05 08:00:01", "b0", 2, "P"},
        {"2024-03-05 08:00:01", "B", 2, "M"},           {"2024-03-05 08:00:00", "abc123456789", 0.5, "N"},
    };
    for (const Row& r : rows) {
        const QString code = QString::fromUtf8(r.code), batch = QString::fromUtf8(r.batch);
        db.execute(QStringLiteral(R"(INSERT INTO "FCKC"("Index", "库房", "编号", "货号", "数量", "进价", "售价", "进货日期")
                                     VALUES(?, '1', ?, ?, ?, 1, 2, ?))"),
                   {"1" + code + batch, code, batch, r.quantity, QString::fromUtf8(r.date)});
    }
    const StockConditions all{"所有库房", at("2000-01-01 00:00"), at("2030-01-01 00:00"), false};
    int errors = 0;
    const auto t = stockTable(db, all, [&](const std::exception&) { return ++errors, true; });
    ASSERT_TRUE(t);
    const SqlQuery q = stockTableQuery(all);  // with the engine's ORDER BY
    const QStringList batches = test::column(db, q.sql, q.params, "货号");
    ASSERT_EQ(batches.size(), std::size(rows));
    QStringList printed;
    for (size_t r = 0; r < t->cells.size() / 12; ++r) printed << t->cells[r * 12 + 5].text.mid(1).chopped(1);
    EXPECT_EQ(printed, batches);
    EXPECT_EQ(errors, 4);  // Null and 'x' fail at both prices
}
