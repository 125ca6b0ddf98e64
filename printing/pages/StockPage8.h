#pragma once
// The 8 mm two-line page of the stock documents that move or count batches
// (transfer, stock-take): a title over a ruled table of goods lines whose
// name cell shows name and dosage form over pack size (规格) and maker, whose
// approval-number cell comes from the catalogue, a totals band with the
// page's main amount in capitals and three page sums in figures, the
// document total, the page mark, two explanatory lines and the operator line.
// A layout gives its texts, places and the cells after the name cell.
#include "printing/Primitives.h"

#include <QStringList>
#include <functional>

namespace jxc {

// The page sums of one page: the amount told in capitals and in figures, and
// the two sums printed one above the other beside it.
struct StockPageSums {
    Currency main, upper, lower;
};

struct StockPageLayout {
    QString section;  // settings section of Title, ShuoMing, ShuoMing2
    int code = 0;     // layout code (for the reader's defaults)
    std::vector<std::pair<double, QString>> labels;  // header labels, x
    // Header values at y 12: x and the snapshot's header name; "dtpDate"
    // prints as yyyy年MM月dd日.
    std::vector<std::pair<double, QString>> values;
    std::vector<double> separators;
    std::vector<DocFrame::Head> heads;
    QString capitalLabel;      // "本页差价金额(大写)："
    double sumLabelX = 165;    // "本单合计："
    double totalX = 183;       // the document total (lblMoney)
    QString sumPattern;        // the three page sums in figures
    // Draws the cells of one goods line after its name cell (band top y) and
    // adds the line to the page sums. Called before the batch-number cell.
    std::function<void(PageDraw& d, double y, const QStringList& cells, StockPageSums& sums)> cells;
    int batchColumn = 11;      // 货号, drawn at 9 pt
};

// Draws one page of the layout, beginning at line firstRow of g_Grd.
void drawStockPage8(const StockPageLayout& layout, int firstRow);

}  // namespace jxc
