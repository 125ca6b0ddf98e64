// The standard pages of the transfer (layout 30) and the stock-take
// (layout 130). Their second layouts (31, 131) have no page.
#include "printing/Layouts.h"
#include "printing/pages/StockPage8.h"

namespace jxc {

namespace {

const QString k0_00 = QStringLiteral("0.00");
const QString k0_0 = QStringLiteral("0.0");

// Turns a parsed cell into Currency, the type the page sums are kept in.
Currency money(double v) { return Currency::fromDouble(v); }

std::vector<DocFrame::Head> nameHeads() {
    return {{3.5, 2, QStringLiteral("编 号")},
            {40, 0.8, QStringLiteral("货品名称 / 剂 型")},
            {40, 4.2, QStringLiteral("规 格 / 生产企业")}};
}

// Texts, places and cell drawing of the transfer page. The goods line brings its amounts ready
// made: cells 8 and 9 are the cost and sale totals, cell 10 their difference, so nothing is
// multiplied here.
StockPageLayout transferLayout() {
    StockPageLayout l;
    l.section = QStringLiteral("PrintDiaoBo");
    l.code = pmDiaoBo1;
    l.labels = {{0, QStringLiteral("拔出库房：")},
                {45, QStringLiteral("拔入库房：")},
                {90, QStringLiteral("开单日期：")},
                {150, QStringLiteral("调拔单号：")}};
    l.values = {{19, QStringLiteral("cboKF")},
                {68, QStringLiteral("cboMuBiao")},
                {108, QStringLiteral("dtpDate")},
                {168, QStringLiteral("txtDanHao")}};
    // Separators, heads and the x places in the cells callback are matched by hand and have to
    // move together: the quantity, for example, ends at 107, 1 mm before the separator at 108.
    l.separators = {16, 88, 97, 108, 125, 145, 162, 175};
    l.heads = nameHeads();
    l.heads.insert(l.heads.end(), {{89.5, 2, QStringLiteral("单位")},
                                   {99, 2, QStringLiteral("数量")},
                                   {112, 0.8, QStringLiteral("进 价")},
                                   {112, 4.2, QStringLiteral("售 价")},
                                   {128, 0.8, QStringLiteral("进价合计")},
                                   {128, 4.2, QStringLiteral("售价合计")},
                                   {147, 2, QStringLiteral("进销差价")},
                                   {165, 2, QStringLiteral("货号")},
                                   {180, 2, QStringLiteral("批文")}});
    l.capitalLabel = QStringLiteral("本页差价金额(大写)：");
    l.sumLabelX = 165;
    l.totalX = 183;
    l.sumPattern = k0_00;
    l.batchColumn = 11;
    // Cells with two figures put the cost side at y + 0.8 and the sale side at y + 4.2, in the
    // order of their heads. The callback captures nothing, so it can outlive this function inside
    // the layout.
    l.cells = [](PageDraw& d, double y, const QStringList& c, StockPageSums& sums) {
        d.step([&] { d.left(90, y + 2, c.value(4)); });
        d.step([&] { d.right(107, y + 2, c.value(5)); });
        d.step([&] { d.right(124, y + 0.8, formatCell(c.value(6), QStringLiteral("0.000"))); });
        d.step([&] { d.right(124, y + 4.2, formatCell(c.value(7), QStringLiteral("0.000"))); });
        d.step([&] { d.right(144, y + 0.8, Format(Val(c.value(8)), k0_00)); });
        d.step([&] { d.right(144, y + 4.2, Format(Val(c.value(9)), k0_00)); });
        d.step([&] { d.right(162, y + 2, Format(Val(c.value(10)), k0_00)); });
        // upper and lower must follow the order of the two printed lines, as the totals band sets
        // them one above the other in the same column. Lines with 10 / 15 / 5 and 20 / 26 / 6 in
        // cells 8, 9 and 10 give upper 30.00, lower 41.00 and main 11.00.
        sums.main += money(Val(c.value(10)));
        sums.upper += money(Val(c.value(8)));
        sums.lower += money(Val(c.value(9)));
    };
    return l;
}

// Texts, places and cell drawing of the stock-take page. Its goods lines have another column order
// than the transfer's: cells 5 and 6 are the quantities before and after, 8 the price, 9 the gain
// or loss and 10 the batch number.
StockPageLayout stockTakeLayout() {
    StockPageLayout l;
    l.section = QStringLiteral("PrintPanDian");
    l.code = pmPanDian1;
    l.labels = {{0, QStringLiteral("盘点库房：")}, {90, QStringLiteral("开单日期：")}, {150, QStringLiteral("盘点单号：")}};
    l.values = {{19, QStringLiteral("cboKF")}, {108, QStringLiteral("dtpDate")}, {168, QStringLiteral("txtDanHao")}};
    l.separators = {16, 88, 96, 108, 125, 145, 162, 175};
    l.heads = nameHeads();
    l.heads.insert(l.heads.end(), {{89, 2, QStringLiteral("单位")},
                                   {99, 2, QStringLiteral("进价")},
                                   {112, 0.8, QStringLiteral("盘点前")},
                                   {112, 4.2, QStringLiteral("盘点后")},
                                   {126, 0.8, QStringLiteral("盘点前合计")},
                                   {126, 4.2, QStringLiteral("盘点后合计")},
                                   {147, 2, QStringLiteral("损益金额")},
                                   {165, 2, QStringLiteral("货号")},
                                   {180, 2, QStringLiteral("批文")}});
    l.capitalLabel = QStringLiteral("本页损益金额(大写)：");
    l.sumLabelX = 163;
    l.totalX = 181;
    // One decimal, like the amounts in the lines above the sums.
    l.sumPattern = k0_0;
    // Cell 10 is the batch number here, while on the transfer it is the price difference.
    l.batchColumn = 10;
    l.cells = [](PageDraw& d, double y, const QStringList& c, StockPageSums& sums) {
        const double before = Val(c.value(5)), after = Val(c.value(6)), price = Val(c.value(8));
        d.step([&] { d.left(90, y + 2, c.value(4)); });
        d.step([&] { d.right(108, y + 2, formatCell(c.value(8), k0_00)); });
        d.step([&] { d.right(124, y + 0.8, c.value(5)); });
        d.step([&] { d.right(124, y + 4.2, c.value(6)); });
        // The line has no cell for the amounts before and after, so they are worked out from the
        // price: 10 before, 8 after at 2.5 print as 25.0 and 20.0. The gain or loss is not derived
        // from them but taken from cell 9.
        d.step([&] { d.right(145, y + 0.8, Format(before * price, k0_0)); });
        d.step([&] { d.right(145, y + 4.2, Format(after * price, k0_0)); });
        d.step([&] { d.right(162, y + 2, Format(Val(c.value(9)), k0_0)); });
        sums.main += money(Val(c.value(9)));
        // Adds the amount worked out from the cell texts, not the figure already cut to one
        // decimal for printing.
        sums.upper += lineAmount(c.value(5), c.value(8));
        sums.lower += lineAmount(c.value(6), c.value(8));
    };
    return l;
}

void DiaoBoPage(int firstRow) {
    // Built when the first page is drawn and then kept. It holds no document data, so one layout
    // serves every later page and run.
    static const StockPageLayout layout = transferLayout();
    drawStockPage8(layout, firstRow);
}

void PanDianPage(int firstRow) {
    static const StockPageLayout layout = stockTakeLayout();
    drawStockPage8(layout, firstRow);
}

}  // namespace

// The code is the one the layout stores in its code field, which drawStockPage8 hands to the
// settings reader; the two have to agree.
JXC_PRINT_PAGE(pmDiaoBo1, DiaoBoPage);
JXC_PRINT_PAGE(pmPanDian1, PanDianPage);

}  // namespace jxc
