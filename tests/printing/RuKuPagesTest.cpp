// The goods receipt pages (codes 1 and 2) on the recording backend: the fixed
// texts at their places, origin and zoom, plain and pre-printed mode, pages
// with their own sums, the line cells and the supplier's code.
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// A receipt line: the 18 cells of the receipt grid.
QStringList receiptLine(int i, const QString& qty = QStringLiteral("2"), const QString& price = QStringLiteral("1.5")) {
    // Tests change cells by index, so the order matters: 1 code, 2 name, 6 quantity, 7 price, 11
    // retail price, 12 batch, 13 expiry, 14 approval number, 15 maker, 16 category. The code is
    // padded to three digits, as in A001. With the defaults a line amounts to 2 × 1.5 = 3.00.
    QStringList c;
    c << QString::number(i) << QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')) << QStringLiteral("货品%1").arg(i)
      << QStringLiteral("10g") << QStringLiteral("本地") << QStringLiteral("盒") << qty << price
      << QString() << QString() << QString() << QStringLiteral("8.8") << QStringLiteral("B%1").arg(i)
      << QStringLiteral("2026-01-01") << QStringLiteral("Z1") << QStringLiteral("某厂") << QStringLiteral("片剂")
      << QStringLiteral("10*10");
    return c;
}

// The document total of 999.99 deliberately differs from the sum of the lines (three lines make
// 9.00), so a test can tell the total taken from the header from a sum worked out by the page.
DocSnapshot receipt(int lines) {
    DocSnapshot s;
    s.header = {{QStringLiteral("cboGHS"), QStringLiteral("手写供应商")},
                {QStringLiteral("dtpDate"), QDate(2026, 12, 17)},
                {QStringLiteral("txtDanHao"), QStringLiteral("RK20261217001")},
                {QStringLiteral("lblRuKuSum"), QStringLiteral("999.99")}};
    for (int i = 1; i <= lines; ++i)
        s.lines.push_back(receiptLine(i));
    return s;
}

// The page code works on globals, so every test starts from the same origin, zoom, mode and
// operator, and draws into a recording surface instead of a printer.
class RuKuPages : public ::testing::Test {
protected:
    void SetUp() override {
        g_Prn = &out;
        g_sngLeft = 0;
        g_sngTop = 0;
        g_sngZoom = 1;
        g_bTaoDa = false;
        g_sngPage = 0;
        sCzyName = QStringLiteral("张三");
    }
    void TearDown() override {
        // Both pointers refer to objects that end with the test, the surface in this fixture and a
        // snapshot usually local to the test body, so they must not stay set for the next test.
        g_Prn = nullptr;
        g_Grd = nullptr;
    }
    // Only the address of the snapshot is kept. A temporary passed as `doc` is fine, since it
    // lives until this call returns and the drawing is finished by then.
    void print(int code, const DocSnapshot& doc) {
        g_Grd = &doc;
        DoPrintDan(code);
    }
    // Gives the first text item on the page that equals `text`. A missing text records a failure
    // and yields an empty item, so the test goes on, and a bare call serves as a check that the
    // text is there. The reference is to found_, which the next call overwrites; finish with one
    // result before asking for another.
    const PrintItem& at(const QString& text, int page = 1) {
        for (const PrintItem& it : out.page(page))
            if (it.kind == PrintItem::Text && it.text == text) {
                found_ = it;
                return found_;
            }
        ADD_FAILURE() << "no text " << text.toStdString() << " on page " << page;
        found_ = PrintItem{};
        return found_;
    }
    // Used where a text must be counted or must be absent, since at() would report a missing text
    // as a failure.
    std::vector<QString> pageTexts(int page) {
        std::vector<QString> t;
        for (const PrintItem& it : out.page(page))
            if (it.kind == PrintItem::Text)
                t.push_back(it.text);
        return t;
    }

    // `settings` is built from dir.path(), so `dir` has to be declared before it. The folder
    // starts empty, which leaves Options/Rows at its default of 10 lines a page unless a test
    // saves another value.
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    RecordingSurface out;
    PrintItem found_;
};

// One expected text of layout `code`, with its place in millimetres and its font size, at origin 0
// and zoom 1.
struct Fixed {
    int code;
    const char16_t* text;
    double x, y, size;
};

}  // namespace

TEST_F(RuKuPages, FixedTextsStandAtTheirPlaces) {
    // R = 10 (Options/Rows unset); y of the standard layout's totals line:
    // 17 + 11 × 8 + 2; of the second layout's: 17 + 11 × 5 + 1.
    const Fixed cases[] = {
        {1, u"供货单位：", 0, 12, 10},        {1, u"开单日期：", 90, 12, 10},      {1, u"入库单号：", 150, 12, 10},
        {1, u"编 号", 3.5, 19, 10},           {1, u"批文", 168, 19, 10},           {1, u"货品名称 / 剂 型", 40, 17.8, 10},
        {1, u"有效期", 147, 21.2, 10},        {1, u"本页金额(大写)：", 2, 107, 10}, {1, u"(小写)：", 110, 107, 10},
        {1, u"本单合计：", 155, 107, 10},     {1, u"(业务)制单：张三", 155, 119.5, 10},
        {1, u"单据说明：（白色：存根联，红色：财务联，绿色：仓库联，蓝色：购销组）", 2, 115, 9},
        {1, u"RK20261217001", 168, 12, 10},   {1, u"2026年12月17日", 108, 12, 10}, {1, u"手写供应商", 19, 12, 10},
        {1, u"999.99", 175, 107, 10},         {1, u"共:1页；第1页", 176, 115, 10},
        {2, u"供应商：", 0, 12, 9},           {2, u"入库日期：", 85, 12, 9},       {2, u"入库单号：", 145, 12, 9},
        {2, u"编 号", 3.5, 18, 9},            {2, u"零售价", 188, 18, 9},          {2, u"本页金额(大写)：", 2, 73, 9},
        {2, u"(小写)：", 90, 73, 9},          {2, u"本单合计：", 146, 73, 9},      {2, u"(业务)制单：张三", 162, 82, 9},
        {2, u"单据说明：（白色：存根联，红色：财务联，绿色：仓库联，蓝色：购销组）", 2, 79, 8},
        {2, u"验收结论：以上货品质量均为合格，准予进仓。 验收人：       仓管员： ", 2, 82, 9},
        {2, u"RK20261217001", 163, 12, 9},    {2, u"999.99", 165, 73, 9},         {2, u"共:1页；第1页", 175, 78, 9},
    };
    const DocSnapshot doc = receipt(3);
    for (int code : {1, 2}) {
        // Both layouts record on the same surface. Without clearing it, a text of layout 1 could
        // satisfy a row meant for layout 2.
        out.clear();
        print(code, doc);
        for (const Fixed& f : cases) {
            if (f.code != code)
                continue;
            SCOPED_TRACE(QString::fromUtf16(f.text).toStdString());
            const PrintItem& it = at(QString::fromUtf16(f.text));
            EXPECT_NEAR(it.x, f.x, 1e-6);
            EXPECT_NEAR(it.y, f.y, 1e-6);
            EXPECT_NEAR(it.font.size, f.size, 1e-9);
        }
    }
    // The title: centred over the table, bold and underlined.
    const PrintItem& title = at(QStringLiteral("XX贸易公司货品验收进仓单(此标题可在选项设置)"));
    // This looks at the title of layout 2, the last one printed by the loop.
    EXPECT_NEAR(title.y, 2, 1e-6);
    EXPECT_TRUE(title.font.bold && title.font.underline);
    EXPECT_NEAR(title.font.size, 14, 1e-9);
    // Centred means equal gaps on both sides of the 200 mm table: the right edge of the title lies
    // as far from 200 as its left edge from 0.
    EXPECT_NEAR(title.x + measureTwips(title.font, title.text) / kTwipsPerMM, 200 - title.x, 1e-6);
}

TEST_F(RuKuPages, BoxRulesAndSeparatorsOfThePlainFrame) {
    print(pmRuKu1, receipt(3));
    // Items that are neither box nor rule, such as texts, also land in `boxes`, which is why the
    // real box is searched for by kind below. Drawing order is kept, and the indexes into `lines`
    // rely on it.
    std::vector<PrintItem> boxes, lines;
    for (const PrintItem& it : out.page(1))
        (it.kind == PrintItem::Box ? boxes : it.kind == PrintItem::Line ? lines : boxes).push_back(it);
    ASSERT_GE(boxes.size(), 1u);
    const PrintItem& box = *std::find_if(boxes.begin(), boxes.end(), [](auto& i) { return i.kind == PrintItem::Box; });
    EXPECT_NEAR(box.x, 0, 1e-9);
    EXPECT_NEAR(box.y, 17, 1e-9);
    EXPECT_NEAR(box.x2, 200, 1e-9);
    // Twelve bands of 8 mm: the heading, ten goods lines and the totals, so the bottom is at 17 +
    // 96 = 113.
    EXPECT_NEAR(box.y2, 17 + 12 * 8, 1e-9);
    EXPECT_EQ(box.drawWidth, 2);
    // The horizontal rules are drawn first, at indexes 0 to 11, and the column separators follow
    // from 12. The assertion stops the test before an index could run past the end.
    ASSERT_EQ(lines.size(), size_t(12 + 8));  // R + 2 rules, 8 separators
    EXPECT_NEAR(lines[11].y, 17 + 12 * 8, 1e-9);  // the last rule on the box's edge
    EXPECT_NEAR(lines[12].x, 16, 1e-9);
    EXPECT_NEAR(lines[12].y2, 17 + 11 * 8, 1e-9);  // separators stop above the totals band
    EXPECT_EQ(lines[0].drawWidth, 1);
}

TEST_F(RuKuPages, OriginAndZoomMoveAndScaleEverything) {
    // The origin is added before the zoom is applied: the label at 90, 12 moves to 95, 15 and ends
    // at 47.5, 7.5. Font sizes scale too, from 10 to 5.
    g_sngLeft = 5;
    g_sngTop = 3;
    g_sngZoom = 0.5f;
    print(pmRuKu1, receipt(1));
    const PrintItem& label = at(QStringLiteral("开单日期："));
    EXPECT_NEAR(label.x, (5 + 90) * 0.5, 1e-6);
    EXPECT_NEAR(label.y, (3 + 12) * 0.5, 1e-6);
    EXPECT_NEAR(label.font.size, 5, 1e-9);
    // Right alignment has to hold after scaling, so the width is measured with the scaled font and
    // the edge is expected at (5 + 142) × 0.5 = 73.5.
    const PrintItem& amount = at(QStringLiteral("3.00"));  // right-aligned at 142
    EXPECT_NEAR(amount.x + measureTwips(amount.font, amount.text) / kTwipsPerMM, (5 + 142) * 0.5, 1e-6);
}

TEST_F(RuKuPages, PrePrintedModeDrawsTheDataOnly) {
    g_bTaoDa = true;
    const DocSnapshot doc = receipt(2);
    for (int code : {1, 2}) {
        out.clear();
        print(code, doc);
        for (const PrintItem& it : out.items())
            EXPECT_TRUE(it.kind == PrintItem::Text || it.kind == PrintItem::EndDoc);  // no box, rules or separators
        // Labels and title belong to the form and are left out, but the page mark checked below is
        // data and still prints.
        EXPECT_EQ(out.findText(QStringLiteral("本页金额(大写)：")), nullptr);
        EXPECT_EQ(out.findText(QStringLiteral("XX贸易公司货品验收进仓单(此标题可在选项设置)")), nullptr);
        // Header values at T + 12 (standard) and T + 10 (second layout).
        EXPECT_NEAR(at(QStringLiteral("RK20261217001")).y, code == 1 ? 12 : 10, 1e-6);
        EXPECT_NE(out.findText(QStringLiteral("共:1页；第1页")), nullptr);
    }
}

TEST_F(RuKuPages, TwentyFiveLinesOverTwoPagesWithTheirOwnSums) {
    // With 15 lines a page, 25 lines fill one page and put 10 on the second.
    saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QStringLiteral("15"));
    DocSnapshot doc = receipt(25);
    for (int i = 0; i < 25; ++i)
        doc.lines[size_t(i)][6] = QString::number(i + 1);  // quantity i, price 1.5
    print(pmRuKu2, doc);
    ASSERT_EQ(out.pageCount(), 2);
    // Page 1: 1.5 × (1 + ... + 15) = 180; page 2: 1.5 × (16 + ... + 25) = 307.5.
    const auto page1 = pageTexts(1), page2 = pageTexts(2);
    EXPECT_NE(std::count(page1.begin(), page1.end(), QStringLiteral("180.00")), 0);
    EXPECT_NE(std::count(page2.begin(), page2.end(), QStringLiteral("307.50")), 0);
    // The sum has to start again on each page, and the amount of page 2 must not show up on page
    // 1.
    EXPECT_EQ(std::count(page1.begin(), page1.end(), QStringLiteral("307.50")), 0);
    EXPECT_EQ(at(QStringLiteral("壹佰捌拾元整"), 1).x, 28);
    EXPECT_EQ(at(QStringLiteral("叁佰零柒元伍角整"), 2).x, 28);
    // The document total comes from the header and is repeated unchanged on both pages.
    at(QStringLiteral("999.99"), 1);
    at(QStringLiteral("999.99"), 2);
    at(QStringLiteral("共:2页；第1页"), 1);
    at(QStringLiteral("共:2页；第2页"), 2);
    for (int i = 1; i <= 25; ++i)
        at(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), i <= 15 ? 1 : 2);
    // Line n of page 2 lies in band n.
    EXPECT_NEAR(at(QStringLiteral("A016"), 2).y, 17 + 5 + 1, 1e-6);
}

TEST_F(RuKuPages, EmptyGridRowsBetweenLinesLoseNothing) {
    // Row 0 is left free for headings, and the 12 lines go to rows 1, 3, 5 and so on up to 23.
    // Counting rows up to the last line would give three pages; counting filled lines gives two,
    // with 10 and 2 lines.
    MemoryGrid grid(30, 18);
    int r = 1;
    for (int i = 1; i <= 12; ++i, r += 2) {
        const QStringList c = receiptLine(i);
        for (int col = 0; col < 18; ++col)
            grid.setTextMatrix(r, col, c[col]);
    }
    print(pmRuKu1, DocSnapshot::fromGrid(grid));
    EXPECT_EQ(g_iPages, 2);
    EXPECT_EQ(out.pageCount(), 2);
    for (int i = 1; i <= 12; ++i)
        at(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), i <= 10 ? 1 : 2);
}

TEST_F(RuKuPages, CellsOfAStandardLine) {
    DocSnapshot doc = receipt(4);
    doc.lines[0][12] = QStringLiteral(" ");   // goods without batch numbers
    doc.lines[1][12] = QString();             // an empty batch cell
    doc.lines[1][13] = QStringLiteral("2027-05-05");
    doc.lines[2][16] = QString();             // no category
    doc.lines[2][2] = QStringLiteral("无分类货品");
    doc.lines[3][14] = QStringLiteral("国药准字H20023456");
    doc.lines[3][7] = QStringLiteral("abc");  // a price that is no number
    print(pmRuKu1, doc);
    const double Y1 = 17 + 8, Y2 = 17 + 16, Y4 = 17 + 32;
    EXPECT_NEAR(at(QStringLiteral("--")).y, Y1 + 2, 1e-6);
    EXPECT_NEAR(at(QStringLiteral("--")).x, 151, 1e-6);
    EXPECT_NEAR(at(QStringLiteral("2027-05-05")).y, Y2 + 4.2, 1e-6);
    // The separator after the name stays even when no category follows it.
    at(QStringLiteral("无分类货品、"));
    at(QStringLiteral("货品1、片剂"));
    at(QStringLiteral("10g、某厂"));
    EXPECT_NEAR(at(QStringLiteral("Z1")).y, Y1 + 2, 1e-6);  // a short approval number: one line
    // A long approval number is split after its first four characters, with the rest on the lower
    // line at 49 + 4.2 = 53.2. The trailing space is part of the printed text, so the lookup needs
    // it.
    EXPECT_NEAR(at(QStringLiteral("国药准字")).x, 168, 1e-6);
    EXPECT_NEAR(at(QStringLiteral("国药准字")).y, Y4 + 0.8, 1e-6);
    EXPECT_NEAR(at(QStringLiteral("H20023456 ")).y, Y4 + 4.2, 1e-6);
    at(QStringLiteral("abc"));            // printed unchanged
    at(QStringLiteral("1.500"));          // prices with three decimals
    // The code is centred on 8, the middle of the first column, which ends at the separator at 16.
    EXPECT_NEAR(at(QStringLiteral("A001")).x + measureTwips(at(QStringLiteral("A001")).font, QStringLiteral("A001")) / 2 / kTwipsPerMM, 8, 1e-6);
}

// An empty cell and one that is no number both print as 0.00. Matching the right edge at 199
// counts only the retail column, so the two hits are one for each line.
TEST_F(RuKuPages, RetailPriceOfTheSecondLayoutIsAlwaysANumber) {
    DocSnapshot doc = receipt(2);
    doc.lines[0][11] = QString();
    doc.lines[1][11] = QStringLiteral("x");
    print(pmRuKu2, doc);
    int zeros = 0;
    for (const PrintItem& it : out.texts())
        if (it.text == QStringLiteral("0.00") && std::abs(it.x + measureTwips(it.font, it.text) / kTwipsPerMM - 199) < 1e-6)
            ++zeros;
    EXPECT_EQ(zeros, 2);
}

TEST_F(RuKuPages, SupplierFoundInTheTablePrintsWithItsCode) {
    // The other tests of this fixture open no database and print the supplier as typed; the lookup
    // needs this copy.
    g_db = test::openCopy(dir.path());
    g_db->execute(QStringLiteral("INSERT INTO 供货单位 (编号, 名称) VALUES (?, ?)"),
                  {QStringLiteral("0012"), QStringLiteral("某某药业")});
    DocSnapshot doc = receipt(1);
    doc.header[QStringLiteral("cboGHS")] = QStringLiteral("某某药业");
    print(pmRuKu1, doc);
    at(QStringLiteral("某某药业 <0012>"));
    out.clear();
    // The longer name shares its beginning with the stored one, so printing it without a code
    // shows that the lookup takes whole names only.
    doc.header[QStringLiteral("cboGHS")] = QStringLiteral("某某药业2");
    print(pmRuKu1, doc);
    at(QStringLiteral("某某药业2"));
    // Releases the database while its folder still exists, and leaves none open for later tests.
    g_db.reset();
}
