// The line check of document grids (messages, current cell, line count,
// stock rows, the pick dialog of an empty grid) and the grid helpers.
#include "data/DocGrid.h"
#include "data/GridCheck.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DbError.h"
#include "platform/Value.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

using Line = std::map<int, QString>;  // column → text

// Shared by the issue and stock-take cases. The tests compare the whole text, so a change of
// wording or punctuation in the program has to be repeated here.
const QString kNoStockRow = "没有找到该货号的库存数据！请确认货品编号或货号是否正确！";

// A complete, valid line of each kind (warehouse "1", whose stock holds
// 0101/A01 and 0102 without item number).
Line validLine(int kind) {
    // The item number sits in another column for each kind: 11 for an issue, 10 for a stock-take,
    // 12 for a receipt. The default branch serves kind 10, the plan, whose line passes without an
    // item number.
    switch (kind) {
    case GridKind::Issue: return {{1, "0101"}, {2, "阿莫西林"}, {4, "盒"}, {5, "2"}, {6, "1.5"}, {11, "A01"}};
    case GridKind::StockTake: return {{1, "0101"}, {4, "盒"}, {5, "10"}, {6, "8"}, {10, "A01"}};
    case GridKind::Receipt:
        return {{1, "0101"}, {5, "盒"}, {6, "2"}, {7, "2.5"}, {9, "4"}, {12, "A01"}, {13, "2004-12"}};
    default: return {{1, "0101"}, {4, "盒"}, {5, "3"}};
    }
}

// The line is taken by value, so the changes go into a copy. A change to "" blanks a cell, and
// columns that are not named keep their valid text.
Line with(Line line, const Line& changes) {
    for (const auto& [c, t] : changes) line[c] = t;
    return line;
}

// Lines are keyed by grid row, which must stay below rows. The default of 12 leaves rows 1 to 11
// under the heading row, enough for the cases on row 10, and 18 columns hold the highest one used,
// 13.
MemoryGrid gridOf(const std::map<int, Line>& lines, int rows = 12) {
    MemoryGrid g(rows, 18);
    // Row numbers stand in column 0 even on unused rows, so the check must not take a numbered row
    // for a filled one.
    for (int r = 1; r < rows; ++r) g.setTextMatrix(r, 0, QString::number(r));
    for (const auto& [r, line] : lines)
        for (const auto& [c, t] : line) g.setTextMatrix(r, c, t);
    return g;
}

class GridCheckTest : public ::testing::Test {
protected:
    // One data file for the suite: CheckGrid only reads it.
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        g_db = test::openCopy(dir->path());
        for (const char* code : {"0101", "0102"})
            g_db->execute("INSERT INTO 货品名录(编号, 名称) VALUES(?, ?)", {code, "品" + QString(code)});
        // The Index text joins warehouse, goods code and item number: "1" + "0101" + "A01" gives
        // "10101A01". Goods without an item number carry a single space, so the key "10102 " ends
        // in a space that belongs to it.
        const QString stock = "INSERT INTO FCKC(\"Index\", 库房, 编号, 货号, 数量) VALUES(?, ?, ?, ?, 5)";
        g_db->execute(stock, {"10101A01", "1", "0101", "A01"});
        g_db->execute(stock, {"10102 ", "1", "0102", " "});
        // Opened after the inserts and kept in globals, because CheckGrid receives the grid and
        // the warehouse but no recordset.
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("编号");
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
    }
    static void TearDownTestSuite() {
        // The connection goes first, since its data file lies in the directory deleted next.
        releaseConnection();
        delete dir;
    }
    void SetUp() override {
        // The hook captures this fixture object, which lives for one test. TearDown must clear it,
        // or a later call would write into a destroyed object.
        hookShowPickDialog = [this](int kind) { picked.push_back(kind); };
    }
    void TearDown() override { hookShowPickDialog = nullptr; }

    static test::TempDir* dir;
    ScriptedPrompter prompts;
    std::vector<int> picked;
};
test::TempDir* GridCheckTest::dir = nullptr;

// A case spoils one cell of a valid line, or swaps its code and item number, so the expected
// message can come from that change alone.
struct MessageCase {
    const char* name;
    int kind;
    int row;        // the line's grid row
    Line changes;   // applied to the kind's valid line
    QString message;
    int col;        // current column after the failure
};

// The cases on row 10 have nine empty rows above them, so they show that the message names the
// grid row and not the number of filled lines. The case with code 0102 and item number A01 uses
// two values that both exist in stock, but not together: there is no key "10102A01".
TEST_F(GridCheckTest, EachFailedTestShowsItsMessageAndSelectsItsCell) {
    const MessageCase cases[] = {
        {"issue unit", 0, 1, {{4, ""}}, "请输入第1行单位!", 4},
        {"issue unit row 10", 0, 10, {{4, ""}}, "请输入第10行单位!", 4},
        {"issue quantity", 0, 1, {{5, ""}}, "请输入第 1 行的数量!", 5},
        {"issue price", 0, 10, {{6, ""}}, "请输入第 10 行的价格!", 6},
        {"issue item number", 0, 1, {{11, ""}}, "请输入第 1 行的货号!", 11},
        {"issue stock row missing", 0, 1, {{11, "B99"}}, kNoStockRow, 11},
        {"issue other warehouse's key", 0, 1, {{1, "0102"}, {11, "A01"}}, kNoStockRow, 11},
        {"stock-take unit", 1, 1, {{4, ""}}, "请输入第1行单位!", 4},
        {"stock-take before", 1, 1, {{5, ""}}, "请输入第 1 行的盘点前数量!", 5},
        {"stock-take after", 1, 1, {{6, ""}}, "请输入第 1 行盘点后数量!", 6},
        {"stock-take item number", 1, 1, {{10, ""}}, "请输入第 1 行的货号!", 10},
        {"stock-take stock row missing", 1, 1, {{10, "A02"}}, kNoStockRow, 10},
        {"receipt unit", 2, 1, {{5, ""}}, "请输入第1行单位!", 5},
        {"receipt quantity 0", 2, 1, {{6, "0"}}, "请输入第 1 行的数量!", 6},
        {"receipt quantity text", 2, 1, {{6, "abc"}}, "请输入第 1 行的数量!", 6},
        {"receipt 进价 0", 2, 1, {{7, "0"}}, "请输入第 1 行的进价!", 7},
        {"receipt 售价 empty", 2, 1, {{9, ""}}, "请输入第 1 行的售价!", 9},
        {"receipt item number", 2, 1, {{12, ""}}, "请输入第 1 行的货号!", 12},
        {"receipt expiry month 13", 2, 1, {{13, "2004-13"}}, "请输入第 1 行的有效期!(例如：2004-12)", 13},
        {"receipt expiry empty", 2, 1, {{13, ""}}, "请输入第 1 行的有效期!(例如：2004-12)", 13},
        {"plan unit", 10, 1, {{4, ""}}, "请输入第1行单位!", 4},
        {"plan quantity", 10, 1, {{5, ""}}, "请输入第 1 行的数量!", 5},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter lives as long as the test, so without this the second case would count two
        // messages.
        prompts.clear();
        MemoryGrid g = gridOf({{c.row, with(validLine(c.kind), c.changes)}});
        // Starts at -1 so that the 0 expected below proves the count was written, even though no
        // line passed.
        int iRows = -1;
        bool found = false;
        EXPECT_FALSE(CheckGrid(iRows, g, "1", c.kind, found));
        // An assertion that ends the test, because the checks below read the last message and need
        // one to exist.
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_EQ(prompts.last().buttons, Buttons::OK);
        EXPECT_EQ(g.row(), c.row);
        EXPECT_EQ(g.col(), c.col);
        EXPECT_EQ(iRows, 0);
        EXPECT_FALSE(found);
        EXPECT_TRUE(picked.empty());
    }
}

// sKF is the warehouse handed to CheckGrid. Receipts and plans pass with an empty one, as they do
// not depend on a stock row.
struct PassCase {
    const char* name;
    int kind;
    QString sKF;
    Line changes;
};

TEST_F(GridCheckTest, LinesThatPassAreCountedWithoutMessage) {
    const PassCase cases[] = {
        {"issue", 0, "1", {}},
        {"issue price 0 is only tested for empty", 0, "1", {{6, "0"}}},
        {"issue goods without item number", 0, "1", {{1, "0102"}, {11, " "}}},
        {"stock-take", 1, "1", {}},
        {"receipt", 2, "", {}},
        {"receipt without item number needs no expiry", 2, "", {{12, " "}, {13, ""}}},
        {"receipt full date", 2, "", {{13, "2006-04-30"}}},
        {"receipt batch not yet in stock", 2, "", {{12, "NEW1"}}},
        {"plan without warehouse or item number", 10, "", {}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        MemoryGrid g = gridOf({{1, with(validLine(c.kind), c.changes)}});
        int iRows = 0;
        bool found = false;
        EXPECT_TRUE(CheckGrid(iRows, g, c.sKF, c.kind, found));
        EXPECT_EQ(iRows, 1);
        EXPECT_EQ(prompts.count(), 0);
        // The flag reports a stock row found for an issue or stock-take line, including goods
        // whose item number is a space. A receipt leaves it false even when its batch is in stock.
        EXPECT_EQ(found, c.kind == 0 || c.kind == 1);
    }
}

TEST_F(GridCheckTest, EmptyRowsAreSkippedAndFailuresStopAtTheirLine) {
    // Lines 1 and 3 filled, line 2 empty.
    MemoryGrid gaps = gridOf({{1, validLine(0)}, {3, with(validLine(0), {{1, "0102"}, {11, " "}})}});
    int iRows = 0;
    bool found = false;
    EXPECT_TRUE(CheckGrid(iRows, gaps, "1", 0, found));
    // The count is of filled lines, not the last row used: lines in rows 1 and 3 give 2.
    EXPECT_EQ(iRows, 2);
    EXPECT_TRUE(found);

    // Line 1 found, line 2 missing: found stays true, the count is what passed,
    // line 3 (also faulty) is not tested.
    MemoryGrid missing =
        gridOf({{1, validLine(0)}, {2, with(validLine(0), {{11, "B99"}})}, {3, with(validLine(0), {{4, ""}})}});
    found = false;
    EXPECT_FALSE(CheckGrid(iRows, missing, "1", 0, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(iRows, 1);
    EXPECT_EQ(prompts.messages(), QStringList{kNoStockRow});
    EXPECT_EQ(missing.row(), 2);
    EXPECT_EQ(missing.col(), 11);

    // The caller's flag is never cleared here.
    MemoryGrid onlyMissing = gridOf({{1, with(validLine(1), {{10, "B99"}})}});
    // Set before the call although the only line has no stock row, so the true that remains is the
    // caller's own.
    found = true;
    EXPECT_FALSE(CheckGrid(iRows, onlyMissing, "1", 1, found));
    EXPECT_TRUE(found);
}

TEST_F(GridCheckTest, EmptyGridOpensTheKindsPickDialogWithoutMessage) {
    for (int kind : {0, 1, 2, 10}) {
        // Row 2 has a name and a unit but no code in column 1, which makes it an empty row to the
        // check.
        MemoryGrid g = gridOf({{2, {{2, "名称 without code"}, {4, "盒"}}}});
        // A leftover count of 7 must be overwritten with 0 even when no line is tested.
        int iRows = 7;
        bool found = false;
        EXPECT_FALSE(CheckGrid(iRows, g, "1", kind, found));
        EXPECT_EQ(iRows, 0);
    }
    // The hook receives the kind unchanged, once for each call.
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(prompts.count(), 0);

    hookShowPickDialog = nullptr;  // no dialog installed: still just false
    MemoryGrid g = gridOf({});
    int iRows = 0;
    bool found = false;
    EXPECT_FALSE(CheckGrid(iRows, g, "1", 0, found));
}

// A grid whose cells cannot be read past column 3.
class FailingGrid : public MemoryGrid {
public:
    using MemoryGrid::MemoryGrid;
    // Column 1 stays readable so that the row still counts as filled; the failure then strikes in
    // the middle of the line's tests, from the unit in column 4 on.
    QString textMatrix(int r, int c) const override {
        if (c > 3) throw DbError(err::Generic, "网格读取失败");
        return MemoryGrid::textMatrix(r, c);
    }
};

TEST_F(GridCheckTest, GridFailureIsReportedAndGivesFalse) {
    FailingGrid g(3, 18);
    g.setTextMatrix(1, 1, "0101");
    int iRows = 0;
    bool found = false;
    // The exception must not leave CheckGrid: it turns into a message with the error number above
    // the error text, and a false result.
    EXPECT_FALSE(CheckGrid(iRows, g, "1", 0, found));
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.last().text, "错误号：3000\n网格读取失败");
    EXPECT_EQ(prompts.last().buttons, Buttons::OK);
}

// A month without a day gives its first day, so "2004-12" becomes 1 December 2004. The year has to
// come first, and a month or day outside the calendar gives a null date instead of rolling over,
// as with "2004-02-30".
TEST(ExpiryDate, ReadsDatesAndMonths) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"2004-12", QDate(2004, 12, 1)},   {"2004/1", QDate(2004, 1, 1)},
        {"2004年12月", QDate(2004, 12, 1)}, {"2004-12-31", QDate(2004, 12, 31)},
        {"2004-13", QDate()},              {"2004-00", QDate()},
        {"2004-02-30", QDate()},           {"12-2004", QDate()},
        {"", QDate()},                     {"abc", QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpiryDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(GrdAddRow, AppendsANumberedRowOnlyOnTheLastRow) {
    MemoryGrid g(12, 12), second(12, 12);
    // Row 11 is the last of 12 rows, the condition for growing. The new row's number equals the
    // old row count, 12, and the current column is kept.
    g.setRow(11);
    g.setCol(5);
    GrdAddRow(g, true, &second);
    EXPECT_EQ(g.rows(), 13);
    EXPECT_EQ(g.textMatrix(12, 0), "12");
    EXPECT_EQ(g.row(), 12);
    EXPECT_EQ(g.col(), 5);
    EXPECT_EQ(second.rows(), 13);
    EXPECT_EQ(second.row(), 1);  // the second grid does not move

    // The call above moved the first grid to its new last row, so it grows again from there, to 14
    // rows.
    GrdAddRow(g, false, &second);  // without the flag only the first grid grows
    EXPECT_EQ(g.rows(), 14);
    EXPECT_EQ(second.rows(), 13);

    // Row 5 is not the last one, so the call just steps to row 6 and the row count stays 14.
    g.setRow(5);
    GrdAddRow(g);
    EXPECT_EQ(g.rows(), 14);
    EXPECT_EQ(g.row(), 6);
}

TEST(GrdCalcRow, WritesTheEditorAndRecomputesTheAmounts) {
    MemoryGrid g(3, 12);
    g.setRow(1);
    g.setTextMatrix(1, 6, "2.5");
    // The text after the digits is ignored in the calculation: "4元" counts as 4.
    g.setTextMatrix(1, 7, "4元");
    g.setCol(5);
    QLineEdit editor("3");
    // The editor's text goes into the current column, 5, before the amounts are worked out from
    // the row: 3 × 2.5 = 7.50 in column 8, 3 × 4 = 12.00 in column 9, and their difference 4.50 in
    // column 10.
    GrdCalcRow(g, &editor);
    EXPECT_EQ(g.textMatrix(1, 5), "3");
    EXPECT_EQ(g.textMatrix(1, 8), "7.50");
    EXPECT_EQ(g.textMatrix(1, 9), "12.00");
    EXPECT_EQ(g.textMatrix(1, 10), "4.50");

    g.setCol(6);  // 进价 above 售价: a negative margin
    // The new price enters column 6 and the quantity 3 is read back from the grid: 3 × 5 = 15.00,
    // and 12.00 - 15.00 = -3.00.
    GrdCalcRow(g, "5");
    EXPECT_EQ(g.textMatrix(1, 8), "15.00");
    EXPECT_EQ(g.textMatrix(1, 10), "-3.00");

    g.setCol(5);
    GrdCalcRow(g, "");  // an empty editor changes nothing
    EXPECT_EQ(g.textMatrix(1, 5), "3");
    EXPECT_EQ(g.textMatrix(1, 8), "15.00");
}

TEST(GrdClearRow, BlanksTheRowButKeepsItsNumber) {
    MemoryGrid g(3, 6);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) g.setTextMatrix(r, c, QString("%1/%2").arg(r).arg(c));
    // The row to clear is the current one. Each cell holds its own row and column as text, so a
    // wrongly blanked or shifted cell shows up.
    g.setRow(1);
    GrdClearRow(g);
    EXPECT_EQ(g.textMatrix(1, 0), "1/0");
    for (int c = 1; c < 6; ++c) EXPECT_EQ(g.textMatrix(1, c), "");
    EXPECT_EQ(g.textMatrix(2, 3), "2/3");
}

}  // namespace

// The bound is 10^12 and applies after multiplying by the factor: 999999999999 passes at factor 1,
// but twice that is too large. Spaces around a number are allowed, spaces inside it are not, and
// exponent notation such as "1e3" is refused.
TEST(NumberCell, PlainDecimalNumbersBelowTheBoundPass) {
    struct Case {
        const char* text;
        double factor;
        NumberFault fault;
    } cases[] = {
        {"3", 1, NumberFault::None},          {"+3", 1, NumberFault::None},
        {"-2.5", 1, NumberFault::None},       {"5.", 1, NumberFault::None},
        {".5", 1, NumberFault::None},         {" 12 ", 1, NumberFault::None},
        {"999999999999", 1, NumberFault::None}, {"999999999999", 2, NumberFault::TooLarge},
        {"1000000000000", 1, NumberFault::TooLarge}, {"1e3", 1, NumberFault::NotNumber},
        {"1 2", 1, NumberFault::NotNumber},   {"3。5", 1, NumberFault::NotNumber},
        {"", 1, NumberFault::NotNumber},      {"-", 1, NumberFault::NotNumber},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberFault(QString::fromUtf8(c.text), c.factor), c.fault) << c.text << " x" << c.factor;
}

// A quantity passes when the stock keeps it as typed: at most six decimals
// once converted to the loose unit (factor 24: a 盒 of 24 粒).
TEST(NumberCell, AQuantityPassesWhenTheStockKeepsItAsTyped) {
    // The decimals are judged on the product: 0.041667 × 24 = 1.000008 has six and passes,
    // 0.0416666 × 24 = 0.9999984 has seven and fails. The factor's decimals count too, so 1 ×
    // 3.3333333 fails. Size matters as well: 999999999999.0001 is refused with just four decimals,
    // where doubles lie about 0.00012 apart, while 99999999999.0001 passes.
    struct Case {
        QString text;
        double factor;
        NumberFault fault;
    } cases[] = {
        {"0.0000004", 1, NumberFault::TooFine},      {"0.000001", 1, NumberFault::None},
        {"99999.9999999", 1, NumberFault::TooFine},  {"99999.999999", 1, NumberFault::None},
        {"-1.0000005", 1, NumberFault::TooFine},     {"0.0000001", 24, NumberFault::TooFine},
        {"0.041667", 24, NumberFault::None},         {"0.0416666", 24, NumberFault::TooFine},
        // a batch's book stock of 1 粒 shown in 盒, as the stock-take writes it
        {Format(1.0 / 24, QString()), 24, NumberFault::None},
        {"0.1", 3, NumberFault::None},               {"999999999999", 2, NumberFault::TooLarge},
        {"1e-7", 1, NumberFault::NotNumber},
        // at every size the stock holds: the seventh decimal is refused
        {"10000000.0000004", 1, NumberFault::TooFine}, {"4500000.0000004", 1, NumberFault::TooFine},
        {"10000000.000001", 1, NumberFault::None},     {"-10000000.000001", 1, NumberFault::None},
        {"999999999.999999", 1, NumberFault::None},    {"999999999999.0001", 1, NumberFault::TooFine},
        {"99999999999.0001", 1, NumberFault::None},    {"10000000.0000004", 24, NumberFault::TooFine},
        {"416666.666667", 24, NumberFault::None},      {"416666.6666667", 24, NumberFault::TooFine},
        // book stock of 10000001 粒 in 盒, as the program shows it
        {Format(10000001.0 / 24, QString()), 24, NumberFault::None},
        {"1", 3.3333333, NumberFault::TooFine},        {"3", 3.333333, NumberFault::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quantityFault(c.text, c.factor), c.fault) << c.text.toStdString() << " x" << c.factor;
    // For this fault the text is built from the row number and the field name; the
    // missing-quantity message passed as third argument does not appear in it.
    EXPECT_EQ(numberWarning(NumberFault::TooFine, 3, "请输入第 3 行的数量!", "数量"),
              "第 3 行的数量小数位数过多（折成散量单位后最多六位小数）!");
}

// Residues such as 0.1 + 0.2 - 0.3, about 5.6e-17, are the hard case: numberFault refuses
// exponents, so Format has to write even these as plain decimals.
TEST(NumberCell, EveryNumberTheProgramWritesPassesItsOwnCheck) {
    // The general form the program writes quantities and amounts in, and the
    // fixed forms of prices and totals, for residues, weights and the bounds.
    const double values[] = {0.1 + 0.2 - 0.3, -(0.1 + 0.2 - 0.3), 1e-4, 0.00001, 1e-9, 0.416666666666667 * 24,
                             10.0 / 24, 1624.2 - 0.3 * 1e-6, 999999999999.99, -999999999999.99, 123456.789, 0};
    for (double v : values)
        for (const char* fmt : {"", "0.000", "0.00", "0.00##"}) {
            const QString text = Format(v, QString::fromUtf8(fmt));
            EXPECT_EQ(numberFault(text), NumberFault::None) << v << " as " << text.toStdString();
            // The tolerance is half of the last place of the two-decimal form, the most that
            // rounding can shift a value: 123456.789 becomes 123456.79, off by 0.001.
            EXPECT_NEAR(Val(text), v, 0.005) << text.toStdString();
        }
}
