// The sales pages on the recording backend: the wholesale sheet in both
// layouts, the retail receipt and the seed ticket, against their position
// tables (mm from the page origin).
#include "data/Globals.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "printing/PainterSurface.h"
#include "printing/TblPrint.h"
#include "printing/pages/RetailPages.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QPrinter>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

enum class Align { Left, Centre, Right };

QStringList saleLine(int i, const QString& batch = "A1") {
    return {QString::number(i), QStringLiteral("2K%1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("阿莫西林胶囊%1").arg(i), "0.25g*10", "岚溪市第三制药厂", "盒", "2", "3.5", "7", batch,
            "2027-05-01", "H123", "", "岚溪制药", "胶囊剂", "10盒/箱"};
}

class SalePages : public ::testing::Test {
protected:
    void SetUp() override {
        g_Prn = &out;
        g_sngZoom = 1;
        g_sngLeft = 0;
        g_sngTop = 0;
        g_bTaoDa = false;
        sCzyName = "张三";
        doc.header = {{"txtDanHao", "XS202612170"}, {"dtpDate", QDate(2026, 12, 17)}, {"cboKeHu", "甲商店"},
                      {"lblChuKuSum", "88.50"}, {"txtCangGuanYuan", "李四"}};
        g_Grd = &doc;
    }
    void TearDown() override {
        g_Prn = nullptr;
        g_Grd = nullptr;
    }
    // The text of a page equal to `text` nearest to (x, y), checked there with its alignment.
    void expectAt(int page, const QString& text, double x, double y, Align a = Align::Left) {
        SCOPED_TRACE(text.toStdString());
        double bestX = 0, bestY = 0, best = 1e9;
        for (const PrintItem& it : out.page(page)) {
            if (it.kind != PrintItem::Text || it.text != text) continue;
            const double w = measureTwips(it.font, it.text) / kTwipsPerMM;
            const double at = a == Align::Left ? it.x : a == Align::Centre ? it.x + w / 2 : it.x + w;
            const double dist = std::abs(at - x) + std::abs(it.y - y);
            if (dist < best) best = dist, bestX = at, bestY = it.y;
        }
        if (best == 1e9) return void(ADD_FAILURE() << "not drawn on page " << page);
        EXPECT_NEAR(bestX, x, 0.01);
        EXPECT_NEAR(bestY, y, 0.01);
    }
    bool drawn(int page, const QString& text) {
        for (const PrintItem& it : out.page(page))
            if (it.kind == PrintItem::Text && it.text == text) return true;
        return false;
    }
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    RecordingSurface out;
    DocSnapshot doc;
};

}  // namespace

TEST_F(SalePages, StandardSheetPagesAndPositions) {
    for (int i = 1; i <= 23; ++i) doc.lines.push_back(saleLine(i, i == 2 ? " " : "A1"));
    DoPrintDan(pmSale1);
    ASSERT_EQ(out.pageCount(), 3);
    const double B = 17, R = 10;
    expectAt(1, "XX贸易有限公司货品销售单(此标题可在选项设置)", 100, 2, Align::Centre);
    expectAt(1, "客 户：", 0, 12);
    expectAt(1, "甲商店", 16, 12);
    expectAt(1, "2026年12月17日", 108, 12);
    expectAt(1, "XS202612170", 168, 12);
    expectAt(1, "货品名称 / 剂 型", 40, B + 0.8);
    expectAt(1, "2K000001", 8, B + 8 + 2, Align::Centre);
    expectAt(1, "阿莫西林胶囊1、胶囊剂", 17, B + 8 + 0.8);
    expectAt(1, "0.25g*10、岚溪制药", 17, B + 8 + 4.2);
    expectAt(1, "3.500", 124, B + 10, Align::Right);
    expectAt(1, "7.00", 142, B + 10, Align::Right);
    expectAt(1, "A1", 153, B + 8.8, Align::Centre);
    expectAt(1, "2027-05-01", 153, B + 12.2, Align::Centre);
    expectAt(1, "--", 151, B + 16 + 2);  // line 2 has no batch number
    expectAt(1, "H123", 164, B + 10);
    expectAt(1, "10盒/箱", 189, B + 10);
    expectAt(1, "本页金额(大写)：", 2, B + 8 * R + 10);
    expectAt(1, "70.00", 142, B + 8 * R + 10, Align::Right);
    expectAt(1, "88.50", 175, B + 8 * R + 10);
    expectAt(1, "以上货品质量均为合格。", 2, B + 8 * R + 25);
    expectAt(1, "发货人：          出库复核：      签收人：", 55, B + 8 * R + 25);
    expectAt(1, "(业务)制单：张三", 155, B + 8 * R + 25);
    expectAt(1, "共:3页；第1页", 176, B + 8 * R + 18);
    expectAt(3, "21.00", 142, B + 8 * R + 10, Align::Right);  // lines 21 to 23 only
    expectAt(3, "88.50", 175, B + 8 * R + 10);
    expectAt(3, "共:3页；第3页", 176, B + 8 * R + 18);
    const auto page1 = out.page(1);
    const auto box = std::find_if(page1.begin(), page1.end(), [](const PrintItem& i) { return i.kind == PrintItem::Box; });
    ASSERT_NE(box, page1.end());
    EXPECT_NEAR(box->y2, B + 8 * R + 16, 0.01);
    EXPECT_EQ(box->drawWidth, 2);

    // Pre-printed paper: the data at the same places, no frame.
    out.clear();
    g_bTaoDa = true;
    DoPrintDan(pmSale1);
    expectAt(1, "甲商店", 16, 12);
    expectAt(1, "2K000001", 8, B + 10, Align::Centre);
    EXPECT_FALSE(drawn(1, "客 户："));
    EXPECT_FALSE(drawn(1, "以上货品质量均为合格。"));
}

TEST_F(SalePages, SecondSheetPositionsAndThePrePrintedShift) {
    doc.lines.push_back(saleLine(1));
    for (bool taoDa : {false, true}) {
        out.clear();
        g_bTaoDa = taoDa;
        DoPrintDan(pmSale2);
        const double B = taoDa ? 15 : 17, R = 10;
        expectAt(1, "甲商店", 16, B - 5);
        expectAt(1, "2026年12月17日", 103, B - 5);
        expectAt(1, "XS202612170", 163, B - 5);
        expectAt(1, "2K000001", 8, B + 6, Align::Centre);
        expectAt(1, "阿莫西林胶囊1", 17, B + 6);
        expectAt(1, "岚溪市第三", 134, B + 6);  // origin cut to 5
        expectAt(1, "0.00", 199, B + 6, Align::Right);  // empty 零售价
        expectAt(1, "共:1页；第1页", 175, B + 5 * R + 11);
        EXPECT_EQ(drawn(1, "以上货品质量均为合格。 发货人：          出库复核：      签收人："), !taoDa);
    }
}

TEST_F(SalePages, RetailReceiptFiveLinesAPage) {
    for (int i = 1; i <= 7; ++i) doc.lines.push_back(saleLine(i));
    doc.lines[0][2] = "一二三四五六七八九十十一";  // 12 characters
    doc.lines[1][2] = "一二三四五六七八九";        // exactly 9
    doc.lines[0][8] = "12.5";
    DoPrintDan(pmLinShu);
    ASSERT_EQ(out.pageCount(), 2);
    expectAt(1, "货品零售单(此标题可在选项设置)", 46.5, 3, Align::Centre);
    expectAt(1, "2026-12-17", 13, 7.8);
    expectAt(1, "XS202612170", 65, 7.8);
    // Texts that fit their column stand at their places in 9 pt; the cut name
    // with its mark is 10 characters, which take 8 pt to fit between the
    // rules at 8 and 38 mm (drawn a half point lower, its middle kept).
    expectAt(1, "一二三四五六七八九．", 23, 16.6 + 0.5 * 25.4 / 72, Align::Centre);
    expectAt(1, "一二三四五六七八九", 23, 20.6, Align::Centre);
    // 规格 whole, shrunk as far as its column needs, its middle on the line's.
    const std::vector<PrintItem> page1 = out.page(1);
    const auto spec = std::find_if(page1.begin(), page1.end(),
                                   [](const PrintItem& it) { return it.kind == PrintItem::Text && it.text == "0.25g*10"; });
    ASSERT_NE(spec, page1.end());
    EXPECT_LE(spec->font.size, 9);
    EXPECT_LE(spec->x + measureTwips(spec->font, spec->text) / kTwipsPerMM, 51 - 0.5);
    expectAt(1, "0.25g*10", 38.5, 16.6 + (9 - spec->font.size) * 25.4 / 72 / 2);
    expectAt(1, "12.50", 93, 16.6, Align::Right);
    expectAt(1, "40.50", 93, 36.3, Align::Right);  // 12.5 + 4 × 7
    expectAt(1, "88.50", 71.5, 41);
    expectAt(1, "P1/2", 90, 41);
    expectAt(2, "14.00", 93, 36.3, Align::Right);  // lines 6 and 7
    expectAt(2, "P2/2", 90, 41);
    expectAt(2, "票款及货额当面点清，出门概不退换", 2, 41);
}

TEST_F(SalePages, SeedTicketOneLineATicket) {
    for (int i = 1; i <= 3; ++i) doc.lines.push_back(saleLine(i));
    doc.lines[0][8] = "4567.8";
    DoPrintDan(pmZhongZi);
    ASSERT_EQ(out.pageCount(), 3);
    expectAt(1, "种 子 销 售 票", 39.5, 6, Align::Centre);
    expectAt(1, "2026", 20, 14);
    expectAt(1, "12", 37, 14);
    expectAt(1, "17", 49, 14);
    expectAt(1, "甲商店", 18, 22);
    expectAt(1, "李四", 16, 57);
    expectAt(1, "(当日有效)", 95, 57, Align::Right);
    // 4567.80 into the boxes: 4 千, 5 百, 6 十, 7 元, the point, 8 角 and 0 分 raised.
    std::vector<std::tuple<QString, double, double>> digits;
    for (const PrintItem& it : out.page(1))
        if (it.kind == PrintItem::Text && it.y > 40 && it.y < 43 && it.x > 65) digits.push_back({it.text, it.x, it.y});
    const std::vector<std::tuple<QString, double, double>> expected = {
        {"0", 92, 40.5}, {"8", 88, 40.5}, {".", 86, 42}, {"7", 84, 42}, {"6", 80, 42}, {"5", 76, 42}, {"4", 72, 42}};
    ASSERT_EQ(digits.size(), expected.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(std::get<0>(digits[i]), std::get<0>(expected[i]));
        EXPECT_NEAR(std::get<1>(digits[i]), std::get<1>(expected[i]), 0.01);
        EXPECT_NEAR(std::get<2>(digits[i]), std::get<2>(expected[i]), 0.01);
    }
    expectAt(1, "4", 42, 50);  // 千 on the total line
    expectAt(2, "7", 69, 50);  // ticket 2: 7.00
}

TEST(SeedTicket, TotalLinePlacesIn64BitFen) {
    struct Case {
        qint64 units;
        QStringList places;  // 万 千 百 十 元 角 分
    } cases[] = {
        {500, {"0", "0", "0", "0", "0", "0", "5"}},                          // 0.05
        {12345000, {"0", "1", "2", "3", "4", "5", "0"}},                     // 1,234.50
        {999999900, {"9", "9", "9", "9", "9", "9", "9"}},                    // 99,999.99
        {3456789000, {"34", "5", "6", "7", "8", "9", "0"}},                  // 345,678.90
        {3276800000000, {"32768", "0", "0", "0", "0", "0", "0"}},            // 327,680,000.00
        {-125000, {"0", "0", "0", "-1", "2", "5", "0"}},                     // -12.50
        {0, {"0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(seedPlaceFigures(Currency::fromUnits(c.units)), c.places) << c.units;
    // A point is not a place; a minus sign takes one.
    const auto d = seedDigits("-3.00");
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[4].ch, "-");
    EXPECT_DOUBLE_EQ(d[4].x, 80);
}

// The retail receipt on paper: long units, 规格, names and figures stay
// between their columns' rules (read back from a real PDF, the rules taken
// from the receipt's own figures in mm, placed by the 序号 head at 1 mm).
TEST(SalePdf, RetailReceiptCellsStayInsideTheirColumns) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter prompter;
    DocSnapshot doc;
    doc.header = {{"txtDanHao", "XS202612170"}, {"dtpDate", QDate(2026, 12, 17)}, {"lblChuKuSum", "148293.29"}};
    // 序号 编码 名称 规格 产地 单位 数量 单价 金额
    doc.lines = {{"1", "10010002", "头孢克肟分散片(儿童型)复方缓释颗粒", "0.25g×24粒/盒", "", "千克", "120.000",
                  "1234.567", "148148.04"},
                 {"2", "10010003", "当归", "饮片 1kg/袋", "", "千克", "2.5", "58", "145.25"},
                 {"3", "10010004", "棉签", "10cm×100支/包(医用脱脂棉)", "", "包", "99999.5", "99999.999", "9999999.99"}};
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.file(QStringLiteral("receipt.pdf")));
    setCurrentPrinterSource([&pdf] { return &pdf; });
    TblPrint p;
    p.iPrintMode = pmLinShu;
    p.oGrd = doc;
    p.doPrint();
    finishPrinterOutput();
    setCurrentPrinterSource({});
    g_Prn = nullptr;
    g_Grd = nullptr;
    ASSERT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();

    const std::vector<test::PdfWord> words = test::pdfWords(pdf.outputFileName());
    const auto head = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) { return w.text == "序号"; });
    ASSERT_NE(head, words.end());
    constexpr double pt = 72 / 25.4;  // points per mm
    const double x0 = head->xMin - 1 * pt;
    const double rules[] = {0, 8, 38, 51, 58, 72, 79, 96};
    QStringList shown;
    for (const test::PdfWord& w : words) {
        // The goods bands: 4 mm each below the heads' band.
        const double band = (w.midY() - head->midY()) / (4 * pt);
        if (band < 0.5 || band > 5.5) continue;
        SCOPED_TRACE(w.text.toStdString());
        shown << w.text;
        EXPECT_GE(w.xMin, x0 + rules[0] * pt);
        EXPECT_LE(w.xMax, x0 + rules[7] * pt);
        for (double r : rules) EXPECT_FALSE(w.xMin < x0 + r * pt - 0.2 && w.xMax > x0 + r * pt + 0.2) << "crosses " << r;
    }
    // Nothing is lost where a smaller size holds it: the unit, every figure
    // whole, and 规格 beyond its first 7 characters.
    for (const char* s : {"千克", "120.000", "1234.567", "148148.04", "0.25g×24", "1kg/袋", "99999.5", "99999.999",
                          "9999999.99"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(s)) || shown.join(' ').contains(QString::fromUtf8(s)))
            << s << "\n" << shown.join(' ').toStdString();
}

// One real PDF of each sales layout, read back as text.
TEST(SalePdf, EachLayoutPrintsIntoAPdfFile) {
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter prompter;
    sCzyName = "张三";
    DocSnapshot doc;
    doc.header = {{"txtDanHao", "XS202612170"}, {"dtpDate", QDate(2026, 12, 17)}, {"cboKeHu", "甲商店"},
                  {"lblChuKuSum", "14.00"}, {"txtCangGuanYuan", "李四"}};
    doc.lines = {saleLine(1), saleLine(2)};
    struct Case {
        int code;
        int pages;
        std::vector<const char*> texts;
    } cases[] = {
        {pmSale1, 1, {"XX贸易有限公司货品销售单(此标题可在选项设置)", "2K000001", "阿莫西林胶囊1、胶囊剂", "共:1页；第1页"}},
        {pmSale2, 1, {"XX贸易有限公司货品销售单(此标题可在选项设置)", "2K000002", "岚溪市第三", "14.00"}},
        {pmLinShu, 1, {"货品零售单(此标题可在选项设置)", "XS202612170", "P1/1", "14.00"}},
        {pmZhongZi, 2, {"种子销售票", "甲商店", "李四", "(当日有效)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file(QStringLiteral("sale%1.pdf").arg(c.code)));
        setCurrentPrinterSource([&pdf] { return &pdf; });
        TblPrint p;
        p.iPrintMode = c.code;
        p.oGrd = doc;
        p.doPrint();
        finishPrinterOutput();
        setCurrentPrinterSource({});
        EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
        const QString text = test::pdfText(pdf.outputFileName());
        EXPECT_EQ(text.count(u'\f'), c.pages);
        for (const char* s : c.texts) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }
    g_Prn = nullptr;
    g_Grd = nullptr;
}
