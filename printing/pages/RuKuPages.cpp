// The goods receipt pages: code 1, the standard layout (8 mm bands, two text
// lines per goods line with category, maker, item number and expiry date,
// approval number and packing), and code 2, the second layout (5 mm bands,
// one text line with origin and retail price). Texts come from the section
// PrintRuKuDan; the header values from the receipt's snapshot.
#include "printing/Layouts.h"
#include "printing/Primitives.h"

#include "data/SettingKeys.h"

namespace jxc {

namespace {

const QString kSection = QStringLiteral("PrintRuKuDan");

// The setting is looked up by layout code as well as by key, so the two layouts can carry
// different titles and notes.
QString text(const QString& key, int code) {
    return settingText(kSection, key, SettingReader::Print, code);
}

// Gathers the fixed texts and x positions in mm that drawDocFrame and drawDocTotals work from. Any
// code other than pmRuKu1 gets the second layout.
DocFrame frameOf(int code) {
    DocFrame f;
    f.title = text(QStringLiteral("Title"), code);
    f.shuoMing = text(QStringLiteral("ShuoMing"), code);
    f.shuoMing2 = text(QStringLiteral("ShuoMing2"), code);
    if (code == pmRuKu1) {
        f.band = 8;
        f.headerLabels = {{0, QStringLiteral("供货单位：")}, {90, QStringLiteral("开单日期：")}, {150, QStringLiteral("入库单号：")}};
        // The goods text starts at 17 and is fitted to 70 mm in lineOfLayout1, so it ends at 87,
        // just before the rule at 88. Moving that rule means changing the 70 there as well.
        f.separators = {16, 88, 97, 108, 125, 143, 163, 188};
        // Columns whose lines print two texts have a head on the upper and one on the lower text
        // line; the others have a single head.
        f.heads = {f.headAt(3.5, QStringLiteral("编 号")), f.headAt(89.5, QStringLiteral("单位")),
                   f.headAt(99, QStringLiteral("数量")),    f.headAt(112, QStringLiteral("单 价")),
                   f.headAt(129, QStringLiteral("金 额")),  f.headAt(168, QStringLiteral("批文")),
                   {40, DocFrame::upperLine, QStringLiteral("货品名称 / 剂 型")},
                   {149, DocFrame::upperLine, QStringLiteral("货号")},
                   {190, DocFrame::upperLine, QStringLiteral("包装")},
                   {40, DocFrame::lowerLine, QStringLiteral("规 格 / 生产企业")},
                   {147, DocFrame::lowerLine, QStringLiteral("有效期")},
                   {190, DocFrame::lowerLine, QStringLiteral("规格")}};
        f.smallLabelX = 110;
        f.sumLabelX = 155;
        f.operatorX = 155;
        f.capitalX = 39;
        // The same right edge as the amount in lineOfLayout1, so the page sum ends under its
        // column; the second layout does this with 133.
        f.amountX = 142;
        f.totalX = 175;
        f.pageMarkX = 176;
    } else {
        f.band = 5;
        f.headerLabels = {{0, QStringLiteral("供应商：")}, {85, QStringLiteral("入库日期：")}, {145, QStringLiteral("入库单号：")}};
        f.separators = {16, 56, 79, 87, 101, 117, 133, 152, 167, 185};
        // xs and heads are parallel arrays: a column added to one needs its partner in the other
        // and a higher loop bound.
        const double xs[] = {3.5, 30, 65, 80, 91, 105, 121, 139, 156, 171, 188};
        const char16_t* heads[] = {u"编 号", u"货品名称", u"规 格", u"单位", u"数量", u"进 价",
                                   u"金 额", u"产地",     u"货号",  u"有效期", u"零售价"};
        for (int i = 0; i < 11; ++i)
            f.heads.push_back(f.headAt(xs[i], QString::fromUtf16(heads[i])));
        f.smallLabelX = 90;
        f.sumLabelX = 146;
        f.operatorX = 162;
        f.capitalX = 28;
        f.amountX = 133;
        f.totalX = 165;
        f.pageMarkX = 175;
    }
    return f;
}

// One goods line of the standard layout in the band beginning at Y.
void lineOfLayout1(PageDraw& d, double Y, const QStringList& c) {
    // Cells by number: 1 code, 2 name, 3 specification, 5 unit, 6 quantity, 7 price, 12 batch, 13
    // expiry, 14 approval number, 15 maker, 16 category, 17 packing. A row that is too short
    // yields empty text, because QStringList::value does not fail on a missing index.
    const auto cell = [&c](int i) { return c.value(i); };
    d.step([&] { d.centre(8, Y + 2, cell(1)); });
    d.step([&] { d.left(17, Y + 0.8, d.fit(cell(2).left(18) + u'、' + cell(16).left(6), 70)); });
    d.step([&] { d.left(17, Y + 4.2, d.fit(cell(3).left(13) + u'、' + cell(15).left(17), 70)); });
    d.step([&] { d.left(90, Y + 2, cell(5)); });
    d.step([&] { d.right(107, Y + 2, cell(6)); });
    d.step([&] { d.right(124, Y + 2, formatCell(cell(7), QStringLiteral("0.000"))); });
    // The amount is worked out from quantity and price, not read from a cell: 3 at 2.5 prints
    // 7.50.
    d.step([&] { d.right(142, Y + 2, Format(Val(cell(6)) * Val(cell(7)), QStringLiteral("0.00"))); });
    // A single blank stands for no batch and prints "--" without an expiry date. An empty cell is
    // not a blank and takes the batch branch.
    const bool noBatch = cell(12) == QStringLiteral(" ");
    if (!noBatch) {
        d.step([&] { d.centre(153, Y + 0.8, cell(12)); });
        d.step([&] { d.centre(153, Y + 4.2, cell(13)); });
    } else {
        d.step([&] { d.left(151, Y + 2, QStringLiteral("--")); });
    }
    d.step([&] {
        const QString piWen = cell(14);
        // Up to 18 mm the approval number fits on one line, from 164 to at most 182, short of the
        // rule at 188. A wider one is split over the two text lines.
        if (d.widthMM(piWen) <= 18) {
            d.left(164, Y + 2, piWen);
        } else {
            d.left(168, Y + 0.8, SplitPiWen(piWen, true));
            d.left(164, Y + 4.2, SplitPiWen(piWen, false));
        }
    });
    d.step([&] { d.left(189, Y + 2, cell(17)); });
}

// One goods line of the second layout on the text line y.
void lineOfLayout2(PageDraw& d, double y, const QStringList& c) {
    // Same cell numbers as in lineOfLayout1, with 4 the origin and 11 the retail price.
    const auto cell = [&c](int i) { return c.value(i); };
    d.step([&] { d.centre(8, y, cell(1)); });
    d.step([&] { d.left(17, y, cell(2).left(12)); });
    d.step([&] { d.left(58, y, cell(3)); });
    d.step([&] { d.left(81, y, cell(5)); });
    d.step([&] { d.right(100, y, cell(6)); });
    d.step([&] { d.right(116, y, formatCell(cell(7), QStringLiteral("0.000"))); });
    d.step([&] { d.right(133, y, Format(Val(cell(6)) * Val(cell(7)), QStringLiteral("0.00"))); });
    d.step([&] { d.left(134, y, cell(4)); });
    d.step([&] { d.left(154, y, cell(12)); });
    d.step([&] { d.left(167, y, cell(13)); });
    d.step([&] { d.right(199, y, Format(Val(cell(11)), QStringLiteral("0.00"))); });
}

// Draws one page from firstRow on: frame, header values, goods lines, totals. The totals come last
// because they need the sum gathered while the lines are drawn.
void drawRuKuPage(int code, int firstRow) {
    PageDraw d;
    const DocFrame f = frameOf(code);
    const int R = g_iRows;
    drawDocFrame(d, f, R);
    const DocSnapshot& doc = *g_Grd;
    // The table top depends on g_bTaoDa, and everything below is placed from it, the header values
    // 5 mm above.
    const double B = f.tableTop(g_bTaoDa);
    const bool standard = code == pmRuKu1;
    d.step([&] { d.left(standard ? 19 : 16, B - 5, nameWithCode(QStringLiteral("供货单位"), doc.text(QStringLiteral("cboGHS")))); });
    d.step([&] { d.left(standard ? 108 : 103, B - 5, printedDate(doc.date(QStringLiteral("dtpDate")))); });
    d.step([&] { d.left(standard ? 168 : 163, B - 5, doc.text(QStringLiteral("txtDanHao"))); });
    Currency amount;
    forEachPageLine(firstRow, [&](int n, const QStringList& cells) {
        if (standard)
            lineOfLayout1(d, B + n * f.band, cells);
        else
            lineOfLayout2(d, B + n * f.band + f.oneLine(), cells);
        // Sums this page's lines only; the total of the whole document is the lblRuKuSum text
        // passed to drawDocTotals.
        d.step([&] { amount += lineAmount(cells.value(6), cells.value(7)); });
    });
    drawDocTotals(d, f, R, amount, doc.text(QStringLiteral("lblRuKuSum")));
}

void RuKuPage1(int firstRow) {
    drawRuKuPage(pmRuKu1, firstRow);
}

void RuKuPage2(int firstRow) {
    drawRuKuPage(pmRuKu2, firstRow);
}

}  // namespace

JXC_PRINT_PAGE(pmRuKu1, RuKuPage1);
JXC_PRINT_PAGE(pmRuKu2, RuKuPage2);

}  // namespace jxc
