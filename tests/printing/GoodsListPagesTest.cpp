// The pages of the loss document (120), the requisition (110) and the
// purchase plan (100) on the recording backend, against their position
// tables (mm from the page origin, ten lines per page).
#include "tests/printing/DocPageFixture.h"

using namespace jxc;

namespace {

// Default texts of the loss page's foot; the pre-printed mode test uses the first again to show
// that it is left out.
const QString kTransferCopies = "单据说明：（白色：存根联，红色：财务联，绿色：接收仓库，蓝色：随货同行联）";
const QString kAcceptance = "验收结论：以上货品质量均为合格，准予进仓。           验收人：       仓管员： ";

class GoodsListPagesTest : public test::DocPageFixture {
protected:
    // The amounts add up by column: 10.00 + 9.00 = 19.00 at cost, 16.00 + 13.50 = 29.50 at sale
    // price, and 6.00 + 4.50 = 10.50 difference, which equals the header's lblMoney. Maker,
    // category and approval number are not in the lines; the page looks them up by goods code.
    static DocSnapshot twoLines() {
        DocSnapshot doc;
        doc.header = {{"cboKF", "01"}, {"dtpDate", QDate(2006, 12, 1)}, {"txtDanHao", "SH200612013"},
                      {"lblMoney", "10.50"}};
        doc.lines = {test::gridLine({"A1000001", "阿莫西林", "0.25g", "盒", "2", "5.000", "8.000", "10.00", "16.00",
                                     "6.00", "B1"}),
                     test::gridLine({"A1000002", "维生素C", "100片", "瓶", "3", "3.000", "4.500", "9.00", "13.50",
                                     "4.50", "C1"})};
        return doc;
    }
};

// Tells which point of a text the expected x refers to: its left edge, its right edge or its
// middle.
enum Align { Left, Right, Centre };

// One row of a position table: the text, its place in mm and its font size in points. The place is
// independent of text width for right-aligned and centred entries.
struct Expect {
    QString text;
    double x, y;
    double pt;
    Align align = Left;
};

// Checks the printed page against its layout in three steps: texts with place and size, then the
// title, then the box and its lines.
TEST_F(GoodsListPagesTest, LossPageMatchesItsPositionTable) {
    print(pmSunHao1, twoLines());
    ASSERT_EQ(out.pageCount(), 1);
    const Expect table[] = {
        {"报损库房：", 0, 12, 10}, {"开单日期：", 90, 12, 10}, {"报损单号：", 150, 12, 10},
        {"编 号", 3.5, 19, 10}, {"货品名称 / 剂 型", 40, 17.8, 10}, {"规 格 / 生产企业", 40, 21.2, 10},
        {"单位", 89.5, 19, 10}, {"数量", 99, 19, 10}, {"进 价", 112, 17.8, 10}, {"售 价", 112, 21.2, 10},
        {"进价合计", 128, 17.8, 10}, {"售价合计", 128, 21.2, 10}, {"进销差价", 147, 19, 10}, {"货号", 165, 19, 10},
        {"批文", 180, 19, 10},
        {"本页差价金额(大写)：", 2, 107, 10}, {"(小写)：", 110, 107, 10}, {"本单合计：", 165, 107, 10},
        {kTransferCopies, 2, 115, 9}, {kAcceptance, 2, 119.5, 10}, {"(业务)制单：张三", 155, 119.5, 10},
        // Header values on the labels' line.
        {"01", 19, 12, 10}, {"2006年12月01日", 108, 12, 10}, {"SH200612013", 168, 12, 10},
        // Line 1 (band from 25): name and category over spec and maker (cut to 14).
        {"A1000001", 8, 27, 10, Centre}, {"阿莫西林、抗生素类药品", 17, 25.8, 10},
        {"0.25g、岚溪制药厂有限责任公司第一分", 17, 29.2, 10}, {"盒", 90, 27, 10}, {"2", 107, 27, 10, Right},
        {"5.000", 124, 25.8, 10, Right}, {"8.000", 124, 29.2, 10, Right}, {"10.00", 144, 25.8, 10, Right},
        {"16.00", 144, 29.2, 10, Right}, {"6.00", 162, 27, 10, Right}, {"B1", 163, 27, 9},
        {"国药准字", 179, 25.8, 9}, {"H12345678 ", 176, 29.2, 9},
        // Line 2 (band from 33), in 9 pt from here; a Null maker adds nothing.
        {"维生素C、抗生素类药品", 17, 33.8, 9}, {"100片、", 17, 37.2, 9}, {"C1", 163, 35, 9}, {"短号", 176, 35, 9},
        // Totals of the page and the document total; the page mark.
        {"壹拾元伍角整", 39, 107, 9}, {"19.00", 144, 105, 9, Right}, {"29.50", 144, 108.5, 9, Right},
        {"10.50", 162, 107, 9, Right}, {"10.50", 183, 107, 9}, {"共:1页；第1页", 176, 115, 9},
    };
    const std::vector<PrintItem> texts = out.texts();  // outlives the item found in it
    for (const Expect& e : table) {
        SCOPED_TRACE(e.text.toStdString());
        const PrintItem* i = nullptr;
        // Text alone does not identify an item: 10.50 stands at 162 as the page total and at 183
        // as the document total. The place has to match too, within 0.05 mm.
        for (const PrintItem& t : texts) {
            const double x = e.align == Left ? t.x : e.align == Right ? rightEdge(t) : middle(t);
            if (t.text == e.text && std::abs(x - e.x) < 0.05 && std::abs(t.y - e.y) < 0.05) i = &t;
        }
        ASSERT_TRUE(i) << "not at " << e.x << ", " << e.y;
        EXPECT_DOUBLE_EQ(i->font.size, e.pt);
    }
    const PrintItem* title = on(1, "XX贸易公司货品报损单(此标题可在选项设置)");
    ASSERT_TRUE(title);
    // The title is centred on a width of 200 mm, so its middle is at 100 whatever its length.
    EXPECT_NEAR(middle(*title), 100, 0.05);
    EXPECT_DOUBLE_EQ(title->y, 5);
    EXPECT_TRUE(title->font.bold && title->font.underline);
    // The box runs from T + 17 to T + 113; separators stop at the totals band.
    const auto box = std::find_if(out.items().begin(), out.items().end(),
                                  [](const PrintItem& i) { return i.kind == PrintItem::Box; });
    ASSERT_NE(box, out.items().end());
    EXPECT_DOUBLE_EQ(box->y, 17);
    EXPECT_DOUBLE_EQ(box->y2, 113);
    int separators = 0;
    for (const PrintItem& i : out.items())
        if (i.kind == PrintItem::Line && i.x == i.x2) {
            // A vertical line has equal x at both ends; horizontal rules are skipped. Eight
            // separators divide the nine columns from code to approval number.
            ++separators;
            EXPECT_DOUBLE_EQ(i.y2, 105);
        }
    EXPECT_EQ(separators, 8);
}

// The three layouts share their geometry. Loss and requisition must give the same texts in the
// same order once title and labels are set aside, while the plan prints neither warehouse nor
// batch.
TEST_F(GoodsListPagesTest, PlanRequisitionAndLossDifferOnlyInTheirTexts) {
    struct Case {
        int code;
        QString title, label1, label3;
        bool warehouseAndBatch;
    } cases[] = {
        {pmSunHao1, "XX贸易公司货品报损单(此标题可在选项设置)", "报损库房：", "报损单号：", true},
        {pmQingLing1, "XX贸易公司货品请领单(此标题可在选项设置)", "请领库房：", "请领单号：", true},
        {pmCaiGou1, "XX贸易公司货品采购单(此标题可在选项设置)", "采购库房：", "采购单号：", false},
    };
    // Filled by the first case and compared in the second, so the loss case must stay ahead of the
    // requisition.
    QStringList lossTexts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        print(c.code, twoLines());
        EXPECT_TRUE(on(1, c.title));
        EXPECT_TRUE(on(1, c.label1));
        EXPECT_TRUE(on(1, c.label3));
        EXPECT_EQ(bool(on(1, "01")), c.warehouseAndBatch);
        EXPECT_EQ(bool(on(1, "B1")), c.warehouseAndBatch);
        QStringList texts;
        for (const PrintItem& i : out.texts())
            if (i.text != c.title && i.text != c.label1 && i.text != c.label3) texts << i.text;
        if (c.code == pmSunHao1) lossTexts = texts;
        if (c.code == pmQingLing1) EXPECT_EQ(texts, lossTexts);
    }
    // The plan's own default lines.
    print(pmCaiGou1, twoLines());
    EXPECT_TRUE(on(1, "单据说明1"));
    EXPECT_TRUE(on(1, "单据说明2"));
}

TEST_F(GoodsListPagesTest, LinesOfUnknownGoodsEmptyCellsAndLongTexts) {
    DocSnapshot doc = twoLines();
    // The first code is not in the goods table and its cost cells are empty. The second line
    // exceeds the limits: a name of 18 characters loses its last one, and a spec of 12 loses "AB".
    doc.lines = {test::gridLine({"X0000009", "无名货品", "规格", "个", "1", "", "2.000", "", "2.00", "2.00", "Z1"}),
                 test::gridLine({"A1000001", "一二三四五六七八九十一二三四五六七八", "1234567890AB", "支", "1", "0.5",
                                 "abc", "0.50", "0.80", "0.30", "B1"})};
    print(pmSunHao1, doc);
    // Unknown goods: no name, category, maker or approval, the rest printed.
    EXPECT_FALSE(on(1, "无名货品、"));
    EXPECT_TRUE(on(1, "X0000009"));
    EXPECT_TRUE(on(1, "Z1"));
    EXPECT_TRUE(on(1, "0.00")) << "an empty amount cell prints 0.00";
    // The cost price belongs at y 25.8, right-aligned at 124. An empty price leaves that place
    // blank, unlike an empty amount, which prints as 0.00.
    for (const PrintItem& i : out.texts()) EXPECT_FALSE(i.x > 108 && i.x < 124 && i.y == 25.8) << "empty price";
    // Cut without a mark: name 17, category 6, spec 10, maker 14; a price that is no number as it stands.
    EXPECT_TRUE(on(1, "一二三四五六七八九十一二三四五六七、抗生素类药品"));
    EXPECT_TRUE(on(1, "1234567890、岚溪制药厂有限责任公司第一分"));
    EXPECT_TRUE(on(1, "0.500"));
    EXPECT_TRUE(on(1, "abc"));
    // The unknown goods' amounts count: 0.50 + 0 in, 2.80 out, 2.30 difference.
    EXPECT_TRUE(on(1, "0.50"));
    EXPECT_TRUE(on(1, "2.80"));
    EXPECT_TRUE(on(1, "2.30"));
}

// Page totals are added up from the lines, but the document total is the header's lblMoney. It
// stays 10.50 on both pages here, although the twelve lines add up to 70.50.
TEST_F(GoodsListPagesTest, PagesSumTheirOwnLinesAndRepeatTheDocumentTotal) {
    DocSnapshot doc = twoLines();
    for (int i = 0; i < 10; ++i) doc.lines.push_back(doc.lines[0]);  // 12 lines: 10 + 2
    print(pmQingLing1, doc);
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_TRUE(on(1, "共:2页；第1页"));
    EXPECT_TRUE(on(2, "共:2页；第2页"));
    EXPECT_TRUE(on(1, "58.50")) << "page 1: 6.00 + 4.50 + 8 × 6.00";
    EXPECT_TRUE(on(2, "12.00")) << "page 2: 2 × 6.00";
    for (int page : {1, 2}) {
        const PrintItem* total = nullptr;
        for (const PrintItem& i : out.page(page))
            if (i.kind == PrintItem::Text && i.text == "10.50" && i.x == 183) total = &i;
        EXPECT_TRUE(total) << "document total on page " << page;
    }
}

TEST_F(GoodsListPagesTest, PrePrintedModeDrawsTheDataOnlyAtTheSamePlaces) {
    print(pmSunHao1, twoLines());
    // A copy, because the next print clears the recording surface.
    const std::vector<PrintItem> plain = out.texts();
    g_bTaoDa = true;
    print(pmSunHao1, twoLines());
    EXPECT_FALSE(on(1, "报损库房："));
    EXPECT_FALSE(on(1, "编 号"));
    EXPECT_FALSE(on(1, kTransferCopies));
    for (const PrintItem& i : out.items()) EXPECT_EQ(i.kind == PrintItem::Box, false);
    // Compared exactly, without tolerance: switching the labels off must not move a value, or it
    // would miss its field on the pre-printed form.
    for (const PrintItem& d : out.texts()) {
        const bool same = std::any_of(plain.begin(), plain.end(), [&](const PrintItem& p) {
            return p.text == d.text && p.x == d.x && p.y == d.y;
        });
        EXPECT_TRUE(same) << d.text.toStdString();
    }
    EXPECT_TRUE(on(1, "01"));
    EXPECT_TRUE(on(1, "共:1页；第1页"));
}

}  // namespace
