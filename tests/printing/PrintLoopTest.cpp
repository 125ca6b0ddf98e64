// The document page loop, the print state's settings, the snapshot of a
// document grid and the drawing primitives, on the recording backend.
#include "data/DocGrid.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Layout codes no real layout uses, for pages of the tests.
constexpr int kProbeCode = 197;
constexpr int kThrowingCode = 198;

// First line numbers in the order in which the pages were drawn. The page functions are free
// functions, so they report through a global that SetUp empties.
std::vector<int> g_firstRows;
// Draws one text for each line of its page, 5 mm apart, so the number of recorded texts equals the
// number of lines visited.
void probePage(int firstRow) {
    g_firstRows.push_back(firstRow);
    PageDraw d;
    d.font(10);
    forEachPageLine(firstRow, [&](int n, const QStringList& cells) { d.left(0, n * 5, cells[1]); });
}
// Ties the code to the function, so that DoPrintDan reaches the probe by the same way as a real
// layout.
JXC_PRINT_PAGE(kProbeCode, probePage);

// Fails before drawing, to test what the loop leaves behind after an exception.
void throwingPage(int) {
    throw std::runtime_error("page failed");
}
JXC_PRINT_PAGE(kThrowingCode, throwingPage);

// Lines numbered from 1, with the number in column 0 and G1, G2 and so on in column 1, which
// probePage prints. Zero gives a document without lines.
DocSnapshot linesOf(int n) {
    DocSnapshot s;
    for (int i = 1; i <= n; ++i)
        s.lines.push_back({QString::number(i), QStringLiteral("G%1").arg(i)});
    return s;
}

// The loop works through globals, so SetUp gives them known values: the recording surface, zoom 1,
// origin (0, 0) and page counter 0.
class PrintLoop : public ::testing::Test {
protected:
    void SetUp() override {
        g_firstRows.clear();
        g_Prn = &out;
        g_sngZoom = 1;
        g_sngLeft = 0;
        g_sngTop = 0;
        g_sngPage = 0;
    }
    void TearDown() override {
        // The surface is a member and the snapshots are locals of the tests, so neither global
        // pointer may outlive its test.
        g_Prn = nullptr;
        g_Grd = nullptr;
    }
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    RecordingSurface out;
};

}  // namespace

// The page count is the line count divided by the rows per page, rounded up. 30 lines at 12 rows
// start pages at 1, 13 and 25, the last with six lines; 20 at 10 add no empty third page, and no
// lines give no page.
TEST_F(PrintLoop, PagesOfRowsPerPageOverTheLines) {
    struct Case {
        int lines, rows;
        std::vector<int> firstRows;
    };
    const Case cases[] = {
        {10, 10, {1}}, {11, 10, {1, 11}}, {20, 10, {1, 11}}, {30, 12, {1, 13, 25}}, {0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Saved before each print, since the loop takes its rows per page from this setting.
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QString::number(c.rows));
        const DocSnapshot doc = linesOf(c.lines);
        g_Grd = &doc;
        out.clear();
        g_firstRows.clear();
        DoPrintDan(kProbeCode);
        EXPECT_EQ(g_firstRows, c.firstRows);
        EXPECT_EQ(out.pageCount(), int(c.firstRows.size()));
        EXPECT_EQ(out.texts().size(), size_t(c.lines));  // every line once
        EXPECT_EQ(g_sngPage, 0);
    }
}

// These two codes ignore the Rows setting of 12, while the receipt layout follows it.
TEST_F(PrintLoop, RetailAndSeedCodesFixTheirRowsPerPage) {
    saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QStringLiteral("12"));
    EXPECT_EQ(rowsPerPage(pmLinShu), 5);
    EXPECT_EQ(rowsPerPage(pmZhongZi), 1);
    EXPECT_EQ(rowsPerPage(pmRuKu1), 12);
}

// A surface built with false stands for the preview. One page is drawn, yet g_iPages still counts
// the whole document: 25 lines at the default of ten make 3 pages, so the page mark shows the
// right total.
TEST_F(PrintLoop, PreviewDrawsTheFirstPageOnlyAndResetsTheCounter) {
    RecordingSurface preview(false);
    g_Prn = &preview;
    const DocSnapshot doc = linesOf(25);
    g_Grd = &doc;
    DoPrintDan(kProbeCode);
    EXPECT_EQ(g_firstRows, std::vector<int>{1});
    EXPECT_EQ(g_iPages, 3);
    EXPECT_EQ(g_sngPage, 0);
}

TEST_F(PrintLoop, AFailingPageLeavesTheCounterAtZero) {
    const DocSnapshot doc = linesOf(3);
    g_Grd = &doc;
    EXPECT_THROW(DoPrintDan(kThrowingCode), std::runtime_error);
    // The counter goes back to 0 on the exception's way out too; a stale value would carry over to
    // later page marks.
    EXPECT_EQ(g_sngPage, 0);
}

// nothingToPrintReason gives an empty text when the code can print and a message otherwise. Zero
// rows per page is such a reason, and DoPrintDan throws on it before anything is drawn.
TEST_F(PrintLoop, LayoutsThatPrintNothingAreNamed) {
    for (int code : {0, 31, 101, 111, 121, 131, 999})
        EXPECT_FALSE(nothingToPrintReason(code).isEmpty()) << code;
    EXPECT_TRUE(nothingToPrintReason(kProbeCode).isEmpty());
    saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QStringLiteral("0"));
    EXPECT_TRUE(nothingToPrintReason(kProbeCode).contains(QStringLiteral("行数")));
    const DocSnapshot doc = linesOf(3);
    g_Grd = &doc;
    EXPECT_THROW(DoPrintDan(kProbeCode), std::runtime_error);  // no division by zero
    EXPECT_TRUE(out.items().empty());
}

// The settings section is "Print" followed by g_iPrintMode, so the mode must be set before reading
// or saving.
TEST_F(PrintLoop, SettingsOfALayoutReadAndWrittenBack) {
    g_iPrintMode = 120;
    GetPrintSet();  // never set up
    EXPECT_EQ(g_sngLeft, 1);
    EXPECT_EQ(g_sngTop, 0);
    EXPECT_FALSE(g_bTaoDa);
    EXPECT_FALSE(g_bSale);
    EXPECT_EQ(g_sngBi, 1);
    g_sngLeft = 2.5;
    g_sngTop = -3;
    g_bTaoDa = true;
    // 0.1 has no exact float form. The stored text must still be 0.1, without the stray digits
    // that a widening to double would show.
    g_sngBi = 0.1f;
    SavePrintSet();
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print120"), QStringLiteral("sngLeft")), QStringLiteral("2.5"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print120"), QStringLiteral("sngBi")), QStringLiteral("0.1"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print120"), QStringLiteral("bTaoDa")), QStringLiteral("True"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print120"), QStringLiteral("bSale")), QStringLiteral("False"));
    // Changed after saving, so the checks below pass only if GetPrintSet really reads the stored
    // values back.
    g_sngLeft = 0;
    g_bTaoDa = false;
    GetPrintSet();
    EXPECT_EQ(g_sngLeft, 2.5f);
    EXPECT_EQ(g_sngTop, -3.f);
    EXPECT_TRUE(g_bTaoDa);
    saveSettingText(QStringLiteral("Print120"), QStringLiteral("sngTop"), QStringLiteral("abc"));
    EXPECT_THROW(GetPrintSet(), std::runtime_error);
}

TEST(DocSnapshot, KeepsTheFilledRowsWhereverTheyLie) {
    MemoryGrid grid(8, 4);
    grid.setTextMatrix(0, 1, QStringLiteral("编码"));
    grid.setTextMatrix(1, 1, QStringLiteral("A1"));
    grid.setTextMatrix(3, 2, QStringLiteral("name only"));
    grid.setTextMatrix(5, 1, QStringLiteral("A5"));
    grid.setTextMatrix(7, 1, QStringLiteral("A7"));
    grid.setTextMatrix(7, 3, QStringLiteral("12.5"));
    const DocSnapshot s = DocSnapshot::fromGrid(grid, {{QStringLiteral("dtpDate"), QDate(2024, 3, 5)}});
    ASSERT_EQ(s.lineCount(), 3);
    EXPECT_EQ(s.cell(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(s.cell(2, 1), QStringLiteral("A5"));
    EXPECT_EQ(s.cell(3, 3), QStringLiteral("12.5"));
    // A line past the end reads as an empty text, as does a missing header field below.
    EXPECT_EQ(s.cell(4, 1), QString());
    EXPECT_EQ(s.captions.value(1), QStringLiteral("编码"));
    EXPECT_EQ(s.date(QStringLiteral("dtpDate")), QDate(2024, 3, 5));
    EXPECT_EQ(s.text(QStringLiteral("missing")), QString());
}

// The surface records mm, so the test multiplies back to twips: at 56.7 twips per mm, 10 mm is
// 567, and zoom 0.5 halves it to 283.5.
TEST_F(PrintLoop, PositionsInTwipsFollowTheZoom) {
    PrintAtMM(10, 20, QStringLiteral("x"));
    g_sngZoom = 0.5;
    PrintAtMM(10, 20, QStringLiteral("y"));
    ASSERT_EQ(out.texts().size(), 2u);
    EXPECT_NEAR(out.texts()[0].x * kTwipsPerMM, 567, 1e-9);
    EXPECT_NEAR(out.texts()[0].y * kTwipsPerMM, 1134, 1e-9);
    EXPECT_NEAR(out.texts()[1].x * kTwipsPerMM, 283.5, 1e-9);
    EXPECT_NEAR(out.texts()[1].y * kTwipsPerMM, 567, 1e-9);
}

// The origin (5, 3) is added to each position: the right edge lands at 142 + 5 = 147, the middle
// at 8 + 5 = 13, and the page centre at 100 + 5 = 105.
TEST_F(PrintLoop, AlignmentsMeasureWithTheOutputFont) {
    g_sngLeft = 5;
    g_sngTop = 3;
    PageDraw d;
    d.font(10);
    const QString t = QStringLiteral("12345.67");
    const double w = d.widthMM(t);
    // With a width near zero the three alignments could not be told apart from plain left
    // alignment.
    ASSERT_GT(w, 5);
    d.right(142, 20, t);
    d.centre(8, 20, t);
    d.centreOver(2, t);
    const auto texts = out.texts();
    EXPECT_NEAR(texts[0].x + w, 147, 1e-6);
    EXPECT_NEAR(texts[0].y, 23, 1e-6);
    EXPECT_NEAR(texts[1].x + w / 2, 13, 1e-6);
    EXPECT_NEAR(texts[2].x + w / 2, 105, 1e-6);
    EXPECT_EQ(texts[0].font.size, 10);
}

// The split depends on measured width, so the font set on PageDraw before a call decides the
// result. True asks for the upper part, false for the lower one, which is empty when the text fits
// on one line.
TEST_F(PrintLoop, ApprovalNumbersSplitOverTwoLines) {
    PageDraw d;
    d.font(10);
    const QString drug = QStringLiteral("国药准字") + QStringLiteral("H2002345678901234567");
    EXPECT_EQ(SplitPiWen(drug, true), QStringLiteral("国药准字"));
    EXPECT_EQ(SplitPiWen(drug, false), QStringLiteral("H200234567890 "));
    EXPECT_EQ(SplitPiWen(QStringLiteral("ABCD"), true), QStringLiteral("ABCD"));
    EXPECT_EQ(SplitPiWen(QStringLiteral("ABCD"), false), QString());
    EXPECT_EQ(SplitPiWen(QString(), true), QString());
    // Wide first four characters split after the fourth; a long rest is cut to
    // fit 23 mm but keeps at least six characters.
    const QString wide = QStringLiteral("批准文号字号") + QString(20, u'宽');
    d.font(40);
    EXPECT_EQ(SplitPiWen(wide, true), QStringLiteral("批准文号"));
    // At 40 pt a Chinese character is about 14 mm wide, so six already exceed 23 mm and the
    // minimum length decides. The rest of five characters in the next check is below that minimum
    // and stays whole.
    EXPECT_EQ(SplitPiWen(wide, false).size(), 6);
    EXPECT_EQ(SplitPiWen(QStringLiteral("批准文号字号宽宽宽"), false), QStringLiteral("字号宽宽宽"));
    // Narrow text that never grows wider than 15 mm stays whole.
    d.font(4);
    EXPECT_EQ(SplitPiWen(QStringLiteral("Z12345"), true), QStringLiteral("Z12345"));
}

TEST(PrintFormats, CellsAndPageMark) {
    EXPECT_EQ(formatCell(QStringLiteral("12.5"), QStringLiteral("0.000")), QStringLiteral("12.500"));
    EXPECT_EQ(formatCell(QStringLiteral("abc"), QStringLiteral("0.000")), QStringLiteral("abc"));
    // An empty cell stays empty and is not turned into 0.00.
    EXPECT_EQ(formatCell(QString(), QStringLiteral("0.00")), QString());
    g_iPages = 3;
    g_sngPage = 1;
    EXPECT_EQ(pageMarkText(), QStringLiteral("共:3页；第1页"));
    // The mark reads the global counters, so the page counter is put back to its resting value.
    g_sngPage = 0;
    EXPECT_FALSE(GetDaXie(QStringLiteral("17.5元")).isEmpty());
    // The unit after the number does not disturb the conversion: 17.5元 is read as 17.5.
    EXPECT_EQ(GetDaXie(QStringLiteral("17.5元")), QStringLiteral("壹拾柒元伍角整"));
}

// A printed page sums its lines as the document window does: each product
// rounded half to even to four decimals (two lines of 1 × 0.00245 give 0.0048,
// which shows as 0.00 like the window's total, not 0.0050).
TEST(PrintedLineAmount, RoundsHalfToEvenLikeTheDocuments) {
    // Units are ten-thousandths, so 24 means 0.0024. A tie goes to the even neighbour: 24.5 falls
    // to 24, but 23.5 rises to 24. An empty quantity counts as zero.
    const struct { const char* qty; const char* price; std::int64_t units; } cases[] = {
        {"1", "0.00245", 24},      // 0.00245 → 0.0024
        {"1", "0.00235", 24},      // 0.00235 → 0.0024
        {"2.5", "1.2345", 30862},  // 3.08625 → 3.0862
        {"3", "0.125", 3750},
        {"", "5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jxc::lineAmount(QString::fromUtf8(c.qty), QString::fromUtf8(c.price)).units(), c.units)
            << c.qty << " x " << c.price;
}
