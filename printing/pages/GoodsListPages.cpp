// The standard pages of the purchase plan (100), the requisition (110) and
// the loss document (120): one 8 mm page with drug-style columns (code; name
// and category over spec and maker; unit; quantity; purchase over sale price;
// purchase over sale amount; difference; batch; approval number). The three
// differ only in the texts of their section, the two header labels, whether
// the warehouse follows the first label and whether lines carry a batch.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "printing/pages/GoodsFacts.h"

namespace jxc {
namespace {

struct GoodsListPage {
    int code;
    const char16_t* section;
    const char16_t* warehouseLabel;  // at x 0
    const char16_t* numberLabel;     // at x 150
    bool printsWarehouse;            // the warehouse code after the first label
    bool hasBatch;                   // grid column 11 holds the batch number
};

constexpr GoodsListPage kPlan{pmCaiGou1, u"PrintCaiGou", u"采购库房：", u"采购单号：", false, false};
constexpr GoodsListPage kRequisition{pmQingLing1, u"PrintQingLing", u"请领库房：", u"请领单号：", true, true};
constexpr GoodsListPage kLoss{pmSunHao1, u"PrintSunHao", u"报损库房：", u"报损单号：", true, true};

QString s(const char16_t* t) { return QString::fromUtf16(t); }

DocFrame frameOf(const GoodsListPage& page) {
    const QString section = s(page.section);
    auto text = [&](const char* key) {
        return settingText(section, QString::fromLatin1(key), SettingReader::Print, page.code);
    };
    DocFrame f;
    f.band = 8;
    f.title = text("Title");
    f.headerLabels = {{0, s(page.warehouseLabel)}, {90, s(u"开单日期：")}, {150, s(page.numberLabel)}};
    f.separators = {16, 88, 97, 108, 125, 145, 162, 175};
    f.heads = {f.headAt(3.5, s(u"编 号")),
               {40, DocFrame::upperLine, s(u"货品名称 / 剂 型")},
               {40, DocFrame::lowerLine, s(u"规 格 / 生产企业")},
               f.headAt(89.5, s(u"单位")),
               f.headAt(99, s(u"数量")),
               {112, DocFrame::upperLine, s(u"进 价")},
               {112, DocFrame::lowerLine, s(u"售 价")},
               {128, DocFrame::upperLine, s(u"进价合计")},
               {128, DocFrame::lowerLine, s(u"售价合计")},
               f.headAt(147, s(u"进销差价")),
               f.headAt(165, s(u"货号")),
               f.headAt(180, s(u"批文"))};
    f.capitalLabel = s(u"本页差价金额(大写)：");
    f.smallLabelX = 110;
    f.sumLabelX = 165;
    f.shuoMing = text("ShuoMing");
    f.shuoMing2 = text("ShuoMing2");
    f.operatorX = 155;
    f.capitalX = 39;
    f.amountX = 162;
    f.totalX = 183;
    f.pageMarkX = 176;
    return f;
}

void drawGoodsListPage(const GoodsListPage& page, int firstRow) {
    PageDraw d;
    const DocSnapshot& doc = *g_Grd;
    const int R = g_iRows;
    const DocFrame f = frameOf(page);
    drawDocFrame(d, f, R);
    d.skipFailures = !g_bTaoDa;
    const double Y0 = f.tableTop(g_bTaoDa);

    // Header values on the labels' line (T + 12), in the data font.
    if (page.printsWarehouse) d.step([&] { d.left(19, Y0 - 5, doc.text(QStringLiteral("cboKF"))); });
    d.step([&] { d.left(108, Y0 - 5, FormatDate(doc.date(QStringLiteral("dtpDate")), QStringLiteral("yyyy年MM月dd日"))); });
    d.step([&] { d.left(168, Y0 - 5, doc.text(QStringLiteral("txtDanHao"))); });

    Currency sumIn, sumOut, sumDiff;
    const QString p2 = QStringLiteral("0.00"), p3 = QStringLiteral("0.000");
    forEachPageLine(firstRow, [&](int n, const QStringList& cells) {
        auto cell = [&](int c) { return cells.value(c); };
        const double Y = Y0 + 8 * n;
        d.step([&] { d.centre(8, Y + 2, cell(1)); });
        GoodsFacts g;
        d.step([&] { g = lookUpGoodsFacts(cell(1)); });
        if (g.found) {
            d.step([&] { d.left(17, Y + 0.8, cell(2).left(17) + u'、' + g.categoryName.left(6)); });
            d.step([&] { d.left(17, Y + 4.2, cell(3).left(10) + u'、' + g.maker.left(14)); });
        }
        d.step([&] { d.left(90, Y + 2, cell(4)); });
        d.step([&] { d.right(107, Y + 2, cell(5)); });
        d.step([&] { d.right(124, Y + 0.8, formatCell(cell(6), p3)); });
        d.step([&] { d.right(124, Y + 4.2, formatCell(cell(7), p3)); });
        d.step([&] { d.right(144, Y + 0.8, Format(Val(cell(8)), p2)); });
        d.step([&] { d.right(144, Y + 4.2, Format(Val(cell(9)), p2)); });
        d.step([&] { d.right(162, Y + 2, Format(Val(cell(10)), p2)); });
        // From the first line's batch cell on, the data font is 9 pt.
        d.step([&] { d.font(9); });
        if (page.hasBatch) d.step([&] { d.left(163, Y + 2, cell(11)); });
        if (g.found) {
            d.step([&] {
                if (d.widthMM(g.approval) > 16) {
                    d.left(179, Y + 0.8, SplitPiWen(g.approval, true));
                    d.left(176, Y + 4.2, SplitPiWen(g.approval, false));
                } else {
                    d.left(176, Y + 2, g.approval);
                }
            });
        }
        sumDiff += Currency::fromDouble(Val(cell(10)));
        sumIn += Currency::fromDouble(Val(cell(8)));
        sumOut += Currency::fromDouble(Val(cell(9)));
    });

    // The page's difference in capitals and figures, the document total and
    // the page mark; the purchase and sale sums stand one above the other.
    drawDocTotals(d, f, R, sumDiff, doc.text(QStringLiteral("lblMoney")));
    d.step([&] { d.right(144, Y0 + 8 * R + 8, Format(sumIn.toDouble(), p2)); });
    d.step([&] { d.right(144, Y0 + 8 * R + 11.5, Format(sumOut.toDouble(), p2)); });
}

void CaiGouPage(int firstRow) { drawGoodsListPage(kPlan, firstRow); }
void QingLingPage(int firstRow) { drawGoodsListPage(kRequisition, firstRow); }
void SunHaoPage(int firstRow) { drawGoodsListPage(kLoss, firstRow); }

}  // namespace

JXC_PRINT_PAGE(pmCaiGou1, CaiGouPage);
JXC_PRINT_PAGE(pmQingLing1, QingLingPage);
JXC_PRINT_PAGE(pmSunHao1, SunHaoPage);

}  // namespace jxc
