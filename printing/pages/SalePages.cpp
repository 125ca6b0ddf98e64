// The wholesale sales sheet in its two layouts: the standard one (8 mm
// bands, two text lines per goods line, with maker, approval number and
// packing) and the second one (5 mm bands, one text line, with origin and
// retail price). Both read the sale's snapshot: customer, date, number, the
// document total and the filled lines.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"

namespace jxc {

namespace {

// Cell numbers in a snapshot line, counted from 1 to 15. The order must match the columns of the
// sale's lines, which differ from the receipt's: the batch is 9 here and 12 there.
enum Col { Code = 1, Name, Spec, Origin, Unit, Qty, Price, Amount, Batch, Expiry, PiWen, Retail, Maker, Category, Pack };

// All measures of one layout, in mm apart from the point sizes. kStandard and kSecond fill it by
// position, so a field added or moved here must be added or moved in both.
struct SaleSheet {
    int code;
    // The table is R + 2 bands high: heads, R goods lines and totals.
    double band;                  // p
    double titlePt, textPt, notePt;
    double labelX[3];             // 客 户, 开单日期, 销售单号
    double dataX[3];              // customer, date, number
    std::vector<double> rules;    // column rules
    std::vector<DocFrame::Head> heads;
    // B + pR is the top of the last goods line, so this offset first crosses one band: 10 is 8 + 2
    // in the standard layout, 6 is 5 + 1 in the second.
    double totalsDy;              // totals band text below B + pR
    double totalsLabelX[3];       // 本页金额(大写), (小写), 本单合计
    // capitalX and totalX are left edges, amountX is a right edge.
    double capitalX, amountX, totalX;
    double pageMarkX, pageMarkDy;
};

// Head offsets 0.8 and 4.2 are the two text lines of a band and 2 is its middle, the same offsets
// drawStandardLine uses.
const SaleSheet kStandard{
    pmSale1, 8, 16, 10, 9, {0, 90, 150}, {16, 108, 168},
    {16, 88, 97, 108, 125, 143, 163, 188},
    {{3.5, 2, "编 号"}, {40, 0.8, "货品名称 / 剂 型"}, {40, 4.2, "规 格 / 生产企业"}, {89.5, 2, "单位"},
     {99, 2, "数量"}, {112, 2, "单 价"}, {129, 2, "金 额"}, {149, 0.8, "货号"}, {147, 4.2, "有效期"},
     {168, 2, "批文"}, {190, 0.8, "包装"}, {190, 4.2, "规格"}},
    10, {2, 110, 155}, 39, 142, 175, 176, 18};

// With 5 mm bands every head sits 1 mm below the band's top, as the text of drawSecondLine does.
const SaleSheet kSecond{
    pmSale2, 5, 14, 9, 8, {0, 85, 145}, {16, 103, 163},
    {16, 56, 79, 87, 101, 117, 133, 152, 167, 185},
    {{3.5, 1, "编 号"}, {30, 1, "货品名称"}, {65, 1, "规 格"}, {80, 1, "单位"}, {91, 1, "数量"},
     {105, 1, "售 价"}, {121, 1, "金 额"}, {139, 1, "产地"}, {156, 1, "货号"}, {171, 1, "有效期"},
     {188, 1, "零售价"}},
    6, {2, 100, 146}, 28, 133, 165, 175, 11};

QString text(const char* section, const char* key, int code) {
    return settingText(QString::fromUtf8(section), QString::fromUtf8(key), SettingReader::Print, code);
}

// The customer as printed: its name, and " <code>" when a customer row has
// exactly that name.
QString customerText(const QString& name) {
    QString shown = name;
    // Without the customer recordset the name is printed alone.
    if (g_rsKeHu) {
        // The seek goes by name, so that index must be chosen first. The recordset is shared, and
        // this call changes its index and position for its other users too.
        g_rsKeHu->setIndex(QStringLiteral("名称"));
        if (g_rsKeHu->seek(QStringLiteral("="), {name}))
            shown += QStringLiteral(" <") + g_rsKeHu->text(QStringLiteral("编号")) + QLatin1Char('>');
    }
    return shown;
}

// Title block, frame, heads, totals labels and footer lines (plain mode).
void drawSheetFrame(PageDraw& d, const SaleSheet& s, int R) {
    const int code = s.code;
    const bool standard = code == pmSale1;
    // The title block is drawn outside any step, so a failure here leaves the page instead of
    // being skipped.
    d.font(s.titlePt, true, true);
    d.centreOver(2, text("PrintSaleDan", "Title", code));
    d.font(s.textPt);
    d.centreOver(8, text("PrintSaleDan", "Title2", code));
    d.left(s.labelX[0], 12, QStringLiteral("客 户："));
    d.left(s.labelX[1], 12, QStringLiteral("开单日期："));
    d.left(s.labelX[2], 12, QStringLiteral("销售单号："));

    // The flag stays set on d after the return, so in plain mode the data steps of drawSheet skip
    // their failures as well.
    d.skipFailures = true;
    // Must equal the B that drawSheet uses in plain mode, or the data would slip against the
    // frame.
    const double B = 17, p = s.band;
    d.step([&] {
        d.pen(2 * d.z);
        // With 10 rows of 8 mm the frame runs from 17 to 113.
        d.box(0, B, 200, B + p * R + 2 * p);
    });
    // Back to the thin pen; otherwise the inner rules would be as thick as the frame.
    d.step([&] { d.pen(1); });
    for (int i = 1; i <= R + 2; ++i) d.step([&] { d.line(0, B + p * i, 200, B + p * i); });
    // The column rules end one band above the frame's bottom, which leaves the totals band
    // undivided.
    for (double x : s.rules) d.step([&] { d.line(x, B, x, B + p * R + p); });
    d.step([&] { d.font(s.textPt); });
    for (const DocFrame::Head& h : s.heads) d.step([&] { d.left(h.x, B + h.dy, h.text); });
    const double ty = B + p * R + s.totalsDy;
    d.step([&] { d.left(s.totalsLabelX[0], ty, QStringLiteral("本页金额(大写)：")); });
    d.step([&] { d.left(s.totalsLabelX[1], ty, QStringLiteral("(小写)：")); });
    d.step([&] { d.left(s.totalsLabelX[2], ty, QStringLiteral("本单合计：")); });
    const double bottom = B + p * R;
    const QString op = QStringLiteral("(业务)制单：") + sCzyName;
    if (standard) {
        // A font holds until the next one is set, so the order of these steps decides the sizes: 9
        // pt for this note and the quality sentence, 10 pt for ShuoMing2 and the operator, 9 pt
        // again for ShuoMing3. That is why they do not run from top to bottom.
        d.step([&] {
            d.font(9);
            d.left(2, bottom + 17, text("PrintSaleDan", "ShuoMing", code));
        });
        d.step([&] { d.left(2, bottom + 25, QStringLiteral("以上货品质量均为合格。")); });
        d.step([&] {
            d.font(10);
            d.left(55, bottom + 25, text("PrintSaleDan", "ShuoMing2", code));
        });
        d.step([&] { d.left(155, bottom + 25, op); });
        d.step([&] {
            d.font(9);
            d.left(2, bottom + 21, text("PrintSaleDan", "ShuoMing3", code));
        });
    } else {
        // Here 8 pt serves the first note only; the 9 pt set next also covers the operator and
        // ShuoMing3.
        d.step([&] {
            d.font(8);
            d.left(2, bottom + 11, text("PrintSaleDan", "ShuoMing", code));
        });
        d.step([&] {
            d.font(9);
            d.left(2, bottom + 18, text("PrintSaleDan", "ShuoMing2", code));
        });
        d.step([&] { d.left(162, bottom + 18, op); });
        d.step([&] { d.left(2, bottom + 14.4, text("PrintSaleDan", "ShuoMing3", code)); });
    }
}

// Y is the top of the line's band; texts sit at 0.8 and 4.2 when a column has two lines and at 2
// when it has one.
void drawStandardLine(PageDraw& d, double Y, const QStringList& c) {
    auto cell = [&](int col) { return c.value(col); };
    d.step([&] { d.centre(8, Y + 2, cell(Code)); });
    // Cut by characters first, then fitted to 70 mm, so a long name cannot push the category out
    // completely.
    d.step([&] { d.left(17, Y + 0.8, d.fit(cell(Name).left(18) + QStringLiteral("、") + cell(Category).left(6), 70)); });
    d.step([&] { d.left(17, Y + 4.2, d.fit(cell(Spec).left(10) + QStringLiteral("、") + cell(Maker).left(14), 70)); });
    d.step([&] { d.left(90, Y + 2, cell(Unit)); });
    d.step([&] { d.right(107, Y + 2, cell(Qty)); });
    d.step([&] { d.right(124, Y + 2, formatCell(cell(Price), QStringLiteral("0.000"))); });
    // Worked out from quantity and price; the Amount cell is not consulted.
    d.step([&] { d.right(142, Y + 2, Format(Val(cell(Qty)) * Val(cell(Price)), QStringLiteral("0.00"))); });
    // One blank means no batch: "--" replaces both batch and expiry. An empty cell goes to the
    // other branch.
    if (cell(Batch) == QLatin1String(" ")) {
        d.step([&] { d.left(151, Y + 2, QStringLiteral("--")); });
    } else {
        d.step([&] { d.centre(153, Y + 0.8, cell(Batch)); });
        d.step([&] { d.centre(153, Y + 4.2, cell(Expiry)); });
    }
    d.step([&] {
        const QString piWen = cell(PiWen);
        // The width depends on the current font, so it is measured at drawing time; exactly 18 mm
        // still stays on one line.
        if (d.widthMM(piWen) > 18) {
            d.left(168, Y + 0.8, SplitPiWen(piWen, true));
            d.left(164, Y + 4.2, SplitPiWen(piWen, false));
        } else {
            d.left(164, Y + 2, piWen);
        }
    });
    d.step([&] { d.left(189, Y + 2, cell(Pack)); });
}

void drawSecondLine(PageDraw& d, double Y, const QStringList& c) {
    auto cell = [&](int col) { return c.value(col); };
    const double y = Y + 1;
    d.step([&] { d.centre(8, y, cell(Code)); });
    // This layout cuts texts by character count alone and does not fit them to a width.
    d.step([&] { d.left(17, y, cell(Name).left(12)); });
    d.step([&] { d.left(58, y, cell(Spec).left(10)); });
    d.step([&] { d.left(81, y, cell(Unit)); });
    d.step([&] { d.right(100, y, cell(Qty)); });
    d.step([&] { d.right(116, y, formatCell(cell(Price), QStringLiteral("0.000"))); });
    d.step([&] { d.right(133, y, Format(Val(cell(Qty)) * Val(cell(Price)), QStringLiteral("0.00"))); });
    d.step([&] { d.left(134, y, cell(Origin).left(5)); });
    d.step([&] { d.left(154, y, cell(Batch)); });
    d.step([&] { d.left(167, y, cell(Expiry)); });
    d.step([&] { d.right(199, y, Format(Val(cell(Retail)), QStringLiteral("0.00"))); });
}

// Draws one page in either layout. The frame is left out when g_bTaoDa is set, while the data,
// totals and page mark are drawn in both modes.
void drawSheet(const SaleSheet& s, int firstRow) {
    PageDraw d;
    const DocSnapshot& doc = *g_Grd;
    const int R = g_iRows;
    const double p = s.band;
    // Stays false when g_bTaoDa is set, so there a failing step is not skipped; drawSheetFrame
    // turns it on otherwise.
    d.skipFailures = false;
    if (!g_bTaoDa) drawSheetFrame(d, s, R);
    // Only the 5 mm layout moves up by 2 mm when g_bTaoDa is set; the 8 mm layout stays at 17.
    const double B = (g_bTaoDa && p < 6) ? 15 : 17;
    // Needed in both modes: the frame ends with the font of its last note, and without a frame no
    // font has been set yet.
    d.step([&] { d.font(s.textPt); });
    d.step([&] { d.left(s.dataX[0], B - 5, customerText(doc.text(QStringLiteral("cboKeHu")))); });
    d.step([&] { d.left(s.dataX[1], B - 5, FormatDate(doc.date(QStringLiteral("dtpDate")), QStringLiteral("yyyy年MM月dd日"))); });
    d.step([&] { d.left(s.dataX[2], B - 5, doc.text(QStringLiteral("txtDanHao"))); });

    Currency pageAmount;
    forEachPageLine(firstRow, [&](int n, const QStringList& cells) {
        const double Y = B + p * n;
        if (s.code == pmSale1)
            drawStandardLine(d, Y, cells);
        else
            drawSecondLine(d, Y, cells);
        // Covers the lines of this page only; the document total further down is the snapshot's
        // own text.
        pageAmount += lineAmount(cells.value(Qty), cells.value(Price));
    });

    const double ty = B + p * R + s.totalsDy;
    d.step([&] { d.left(s.capitalX, ty, GetDaXie(pageAmount.toString())); });
    d.step([&] { d.right(s.amountX, ty, Format(pageAmount.toDouble(), QStringLiteral("0.00"))); });
    d.step([&] { d.left(s.totalX, ty, doc.text(QStringLiteral("lblChuKuSum"))); });
    d.step([&] { d.left(s.pageMarkX, B + p * R + s.pageMarkDy, pageMarkText()); });
}

void SalePage1(int firstRow) { drawSheet(kStandard, firstRow); }
void SalePage2(int firstRow) { drawSheet(kSecond, firstRow); }

}  // namespace

JXC_PRINT_PAGE(pmSale1, SalePage1);
JXC_PRINT_PAGE(pmSale2, SalePage2);

}  // namespace jxc
