// The transfer page (layout 30) and the stock-take page (layout 130) on the
// recording backend: where every text lands, what the page sums add up to,
// and what pre-printed mode leaves out.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/PainterSurface.h"
#include "printing/Primitives.h"
#include "printing/TblPrint.h"
#include "tests/support/Fixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"
#include "tests/support/TempDir.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The tables below leave out trailing members: a row ending after y gets Left and 0, so it is
// matched by its left edge and its font size is ignored.
struct Placed {
    QString text;
    double x, y;
    enum Align { Left, Right, Centre } align = Left;
    double pt = 0;  // 0: not checked
};

// Draws single pages straight through their page routine, without the page loop. What the loop
// would otherwise supply (rows, pages, current page) is therefore set by hand in SetUp() and
// draw(), and each test compares what the recorder holds afterwards.
class WarehousePages : public ::testing::Test {
protected:
    void SetUp() override {
        g_db = test::openCopy(dir.path());
        test::insertRow("货品名录", {{"编号", "G1"}, {"名称", "阿莫西林"}, {"生产企业", "华北制药股份有限公司第一分公司"},
                                     {"批文", "H1"}});
        // X9 has an approval number but no maker; goods code NOPE, used by the documents below,
        // gets no row at all, which gives the tests their lookup that finds nothing.
        test::insertRow("货品名录", {{"编号", "X9"}, {"名称", "枸杞"}, {"批文", "国药准字Z20051234"}});
        // This seven-character name is printed after the goods name cut to six: 胶囊剂注射用.
        test::insertRow("Prod_Type", {{"Dept_No", "G"}, {"编号", "1"}, {"名称", "胶囊剂注射用粉"}});
        sCzyName = "张三";
        g_Prn = &out;
        g_sngZoom = 1;
        g_sngLeft = 0;
        g_sngTop = 0;
        g_bTaoDa = false;
        g_iRows = 10;
        // The page mark takes its total from here and not from the document, so three lines still
        // read 共:2页.
        g_iPages = 2;
        g_sngPage = 1;
    }
    void TearDown() override {
        g_Prn = nullptr;
        // g_Grd points at a document local to the test body, which is gone by now, and g_Prn at a
        // member about to go. The connection is released while the folder still exists, since
        // members are destroyed after TearDown().
        g_Grd = nullptr;
        releaseConnection();
    }

    // Draws page `page` of the layout over `doc` (page 1 begins at line 1).
    void draw(int code, const DocSnapshot& doc, int page = 1) {
        g_Grd = &doc;
        g_sngPage = float(page);
        pageRoutine(code)(g_iRows * (page - 1) + 1);
    }

    // Every text of the table lands at its place: left edge, right edge or
    // middle at x (mm), top at y.
    void expectPlaced(const std::vector<Placed>& table) {
        for (const Placed& p : table) {
            // A missing text ends this function but not the calling test: the remaining rows of
            // the table go unchecked, while the checks after the call still run.
            const PrintItem* it = out.findText(p.text);
            ASSERT_NE(it, nullptr) << p.text.toStdString();
            const double w = measureTwips(it->font, it->text) / kTwipsPerMM;
            // The recorder keeps the left edge of a text, so the other anchors are rebuilt from
            // its measured width: a centred text 20 mm wide recorded at 90 has its middle at 100.
            const double at = p.align == Placed::Left ? it->x : p.align == Placed::Right ? it->x + w : it->x + w / 2;
            EXPECT_NEAR(at, p.x, 0.01) << p.text.toStdString();
            EXPECT_NEAR(it->y, p.y, 0.01) << p.text.toStdString();
            if (p.pt > 0) EXPECT_DOUBLE_EQ(it->font.size, p.pt) << p.text.toStdString();
        }
    }
    int count(PrintItem::Kind kind) const {
        int n = 0;
        for (const PrintItem& i : out.items()) n += i.kind == kind;
        return n;
    }

    static DocSnapshot transfer() {
        DocSnapshot s;
        s.header = {{"cboKF", "01"}, {"cboMuBiao", "02"}, {"dtpDate", QDate(2026, 12, 17)},
                    {"txtDanHao", "DB202612170"}, {"lblMoney", "12.4"}};
        s.lines.push_back({"1", "G1", "阿莫西林胶囊加长名称一二三四五六七八", "0.25g*24粒/盒", "箱", "2", "12", "15.5",
                           "24.00", "31.00", "7.00", "B1"});
        s.lines.push_back({"2", "NOPE", "无名", "", "瓶", "1", "", "", "", "", "", "B9"});
        s.lines.push_back({"3", "X9", "枸杞", "500g", "袋", "3", "1.5", "2", "4.50", "6.00", "1.50", "C7"});
        return s;
    }

    test::TempDir dir;
    // Has to stay below dir, whose path it needs when constructed; it is also destroyed before the
    // folder is.
    ScopedSettingsFolder settings{dir.file("settings")};
    RecordingSurface out;
};

TEST_F(WarehousePages, TransferPageAtItsPlaces) {
    const DocSnapshot doc = transfer();
    draw(pmDiaoBo1, doc);
    // The table top is at 17 and bands are 8 mm high: heads at 17, goods from 25, totals at 25 + 8
    // * 10 = 105.
    const double Y1 = 25, Y2 = 33, Y3 = 41, band = 105;  // goods bands 1 to 3, totals band (R = 10)
    expectPlaced({
        {"XX贸易公司货品调拔单(此标题可在选项设置)", 100, 5, Placed::Centre, 16},
        {"拔出库房：", 0, 12, Placed::Left, 10},
        {"拔入库房：", 45, 12},
        {"开单日期：", 90, 12},
        {"调拔单号：", 150, 12},
        {"01", 19, 12, Placed::Left, 10},
        {"02", 68, 12},
        {"2026年12月17日", 108, 12},
        {"DB202612170", 168, 12},
        {"编 号", 3.5, 19},
        {"规 格 / 生产企业", 40, 21.2},
        {"进销差价", 147, 19},
        {"批文", 180, 19},
        // Line 1: name cut to 17 characters, dosage form to 6, spec to 10, maker to 14.
        {"G1", 8, Y1 + 2, Placed::Centre, 10},
        {"阿莫西林胶囊加长名称一二三四五六七、胶囊剂注射用", 17, Y1 + 0.8},
        {"0.25g*24粒/、华北制药股份有限公司第一分公", 17, Y1 + 4.2},
        {"箱", 90, Y1 + 2},
        {"2", 107, Y1 + 2, Placed::Right},
        {"12.000", 124, Y1 + 0.8, Placed::Right},
        {"15.500", 124, Y1 + 4.2, Placed::Right},
        {"24.00", 144, Y1 + 0.8, Placed::Right},
        {"31.00", 144, Y1 + 4.2, Placed::Right},
        {"7.00", 162, Y1 + 2, Placed::Right, 10},
        {"B1", 163, Y1 + 2, Placed::Left, 9},
        {"H1", 176, Y1 + 2, Placed::Left, 9},
        // Line 2: not in the catalogue; empty prices drawn empty, amounts as 0.00, at 9 pt from here.
        {"NOPE", 8, Y2 + 2, Placed::Centre, 9},
        {"B9", 163, Y2 + 2},
        // Line 3: an approval number wider than 16 mm is split over two lines.
        {"国药准字", 179, Y3 + 0.8},
        {"Z20051234 ", 176, Y3 + 4.2},
        // Totals band and below.
        {"本页差价金额(大写)：", 2, band + 2, Placed::Left, 10},
        {"(小写)：", 110, band + 2},
        {"本单合计：", 165, band + 2},
        {"28.50", 144, band, Placed::Right, 9},
        {"37.00", 144, band + 3.5, Placed::Right},
        {"8.50", 162, band + 2, Placed::Right},
        {"12.4", 183, band + 2},
        {"共:2页；第1页", 176, 115},
        {"单据说明：（白色：存根联，红色：财务联，绿色：接收仓库，蓝色：随货同行联）", 2, 115, Placed::Left, 9},
        {"验收结论：以上货品质量均为合格，准予进仓。           验收人：       仓管员： ", 2, 119.5, Placed::Left, 10},
        {"(业务)制单：张三", 155, 119.5},
    });
    // The page's difference sum in capitals: 7.00 + 1.50 = 8.50.
    EXPECT_NE(out.findText(QStringLiteral("捌元伍角整")), nullptr);
    EXPECT_EQ(out.findText("无名、"), nullptr);  // no name cell for a goods the catalogue lacks
    // Box, twelve rules 8 mm apart, eight separators through heads and goods bands.
    EXPECT_EQ(count(PrintItem::Box), 1);
    // The frame does not shrink with the document: all ten goods bands are ruled though three are
    // filled. With heads and totals that makes 12 bands, 17 + 12 * 8 = 113.
    EXPECT_EQ(count(PrintItem::Line), 12 + 8);
    for (const PrintItem& i : out.items()) {
        if (i.kind == PrintItem::Box) {
            EXPECT_DOUBLE_EQ(i.y, 17);
            EXPECT_DOUBLE_EQ(i.y2, 113);
            EXPECT_DOUBLE_EQ(i.drawWidth, 2);
        }
        if (i.kind == PrintItem::Line && i.x == 97) EXPECT_DOUBLE_EQ(i.y2, 105);
    }
}

TEST_F(WarehousePages, StockTakePageDiffersOnlyWhereItsLayoutSays) {
    DocSnapshot doc;
    // The date is a string here and a QDate in transfer(); both have to come out as 2026年12月17日.
    doc.header = {{"cboKF", "01"}, {"dtpDate", "2026-12-17"}, {"txtDanHao", "PD202612174"}, {"lblMoney", "-8.75"}};
    doc.lines.push_back({"1", "G1", "阿莫西林", "0.25g", "瓶", "10", "7", "-3", "2.5", "-7.50", "B1"});
    doc.lines.push_back({"2", "G1", "阿莫西林", "0.25g", "瓶", "4", "3.5", "-0.5", "2.5", "-1.25", "B2"});
    doc.lines.push_back({"3", "NOPE", "x", "", "瓶", "1", "1", "0", "", "0.00", "B3"});
    // Has to be saved before the page is drawn, to replace the default title.
    saveSettingText("PrintPanDian", "Title", "盘点单标题");
    draw(pmPanDian1, doc);
    const double Y1 = 25, Y3 = 41, band = 105;
    expectPlaced({
        {"盘点单标题", 100, 5, Placed::Centre},
        {"盘点库房：", 0, 12},
        {"盘点单号：", 150, 12},
        {"2026年12月17日", 108, 12},
        {"PD202612174", 168, 12},
        {"单位", 89, 19},
        {"盘点前合计", 126, 17.8},
        {"损益金额", 147, 19},
        {"阿莫西林、胶囊剂注射用", 17, Y1 + 0.8},
        {"2.50", 108, Y1 + 2, Placed::Right},
        {"10", 124, Y1 + 0.8, Placed::Right},
        {"7", 124, Y1 + 4.2, Placed::Right},
        {"25.0", 145, Y1 + 0.8, Placed::Right},
        {"17.5", 145, Y1 + 4.2, Placed::Right},
        {"-7.5", 162, Y1 + 2, Placed::Right},
        {"B1", 163, Y1 + 2, Placed::Left, 9},
        {"B3", 163, Y3 + 2},
        {"本页损益金额(大写)：", 2, band + 2},
        {"本单合计：", 163, band + 2},
        {"35.0", 144, band, Placed::Right},
        {"26.3", 144, band + 3.5, Placed::Right},  // 17.5 + 8.75
        {"-8.8", 162, band + 2, Placed::Right},
        {"-8.75", 181, band + 2},
        {"共:2页；第1页", 176, 115},
    });
    // The capitals keep both decimals of -7.50 - 1.25 = -8.75, while the figure beside them is
    // rounded to -8.8.
    EXPECT_NE(out.findText(QStringLiteral("负捌元柒角伍分")), nullptr);
    EXPECT_EQ(out.findText("拔入库房："), nullptr);
    for (const PrintItem& i : out.items())
        if (i.kind == PrintItem::Line && i.y2 == 105 && i.x == i.x2) EXPECT_NE(i.x, 97);  // separator at 96
}

TEST_F(WarehousePages, PrePrintedModeDrawsTheDataAtTheSamePlaces) {
    g_bTaoDa = true;
    const DocSnapshot doc = transfer();
    // Page 2 of the document begins after R lines: with three lines it draws none.
    draw(pmDiaoBo1, doc, 2);
    EXPECT_EQ(count(PrintItem::Box) + count(PrintItem::Line), 0);
    EXPECT_EQ(out.findText("XX贸易公司货品调拔单(此标题可在选项设置)"), nullptr);
    EXPECT_EQ(out.findText("拔出库房："), nullptr);
    EXPECT_EQ(out.findText("(业务)制单：张三"), nullptr);
    // All three sums are 0.00, and the one looked up must be at 144, 105. It is in 10 pt here,
    // against 9 pt on the page with goods lines.
    expectPlaced({{"01", 19, 12, Placed::Left, 10},
                  {"DB202612170", 168, 12},
                  {"0.00", 144, 105, Placed::Right, 10},
                  {"12.4", 183, 107},
                  {"共:2页；第2页", 176, 115}});
    // Exactly the header values, three sums, capitals, total and page mark.
    EXPECT_EQ(out.texts().size(), 4u + 3 + 1 + 1 + 1);
}

}  // namespace

// Both pages printed for real into a PDF file and read back.
TEST_F(WarehousePages, BothPagesPrintIntoAPdf) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::ScriptedPrompter prompts;
    // SetUp() pointed this at the recorder, but here the output has to go to the QPrinter.
    g_Prn = nullptr;
    // Hides the fixture's count() for the rest of this test.
    DocSnapshot count;
    count.header = {{"cboKF", "01"}, {"dtpDate", QDate(2026, 12, 17)}, {"txtDanHao", "PD202612174"}, {"lblMoney", "-7.50"}};
    count.lines.push_back({"1", "G1", "阿莫西林", "0.25g", "瓶", "10", "7", "-3", "2.5", "-7.50", "B1"});
    const struct {
        int code;
        DocSnapshot doc;
        QStringList expected;
    } prints[] = {
        {pmDiaoBo1, transfer(),
         {"XX贸易公司货品调拔单", "拔出库房：", "DB202612170", "2026年12月17日", "阿莫西林胶囊加长名称", "华北制药",
          "国药准字", "28.50", "37.00", "8.50", "本页差价金额(大写)：", "共:1页；第1页", "(业务)制单：张三"}},
        {pmPanDian1, count,
         {"XX贸易公司货品盘点单", "盘点库房：", "PD202612174", "盘点前合计", "阿莫西林", "25.0", "17.5", "-7.5",
          "本页损益金额(大写)：", "-7.50", "共:1页；第1页"}},
    };
    for (const auto& p : prints) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file(QString("page%1.pdf").arg(p.code)));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The lambda refers to this iteration's printer, so the source is reset before pdf goes
        // out of scope. Output is finished before the file is read back.
        setCurrentPrinterSource([&pdf] { return &pdf; });
        TblPrint t;
        t.iPrintMode = p.code;
        t.oGrd = p.doc;
        t.doPrint();
        finishPrinterOutput();
        setCurrentPrinterSource({});
        EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
        const QString text = test::pdfText(pdf.outputFileName());
        // Stops at an empty file, where every expected text would fail in turn.
        ASSERT_FALSE(text.isEmpty()) << p.code;
        for (const QString& e : p.expected) EXPECT_TRUE(text.contains(e)) << p.code << " " << e.toStdString();
    }
}
