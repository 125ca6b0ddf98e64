/*
 * Draws one page of a stock document from a layout: frame and texts first, then the header values,
 * one band for each goods line, and the totals last. The layout's cells callback both prints a
 * line's figures and adds them to a sums object that lives for this one call, so the totals band
 * has to follow the line loop and covers this page alone. The document total is not added up here
 * but read from the snapshot.
 */
#include "printing/pages/StockPage8.h"

#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "printing/pages/GoodsFacts.h"

#include <stdexcept>

namespace jxc {

void drawStockPage8(const StockPageLayout& lay, int firstRow) {
    PageDraw d;
    const int R = g_iRows;
    const auto setting = [&](const char* key) {
        return settingText(lay.section, QString::fromLatin1(key), SettingReader::Print, lay.code);
    };

    DocFrame f;
    f.band = 8;
    f.title = setting("Title");
    f.headerLabels = lay.labels;
    f.separators = lay.separators;
    f.heads = lay.heads;
    f.capitalLabel = lay.capitalLabel;
    f.smallLabelX = 110;
    f.sumLabelX = lay.sumLabelX;
    f.shuoMing = setting("ShuoMing");
    f.shuoMing2 = setting("ShuoMing2");
    f.operatorX = 155;
    drawDocFrame(d, f, R);

    // Everything below reads the snapshot, so a missing document ends the page with an exception.
    if (!g_Grd) throw std::runtime_error("没有要打印的单据。");
    const DocSnapshot& doc = *g_Grd;
    for (const auto& [x, name] : lay.values)
        d.step([&] {
            d.left(x, 12, name == QLatin1String("dtpDate") ? FormatDate(doc.date(name), QStringLiteral("yyyy年MM月dd日"))
                                                           : doc.text(name));
        });

    StockPageSums sums;
    forEachPageLine(firstRow, [&](int n, const QStringList& cells) {
        const double y = 17 + 8.0 * n;
        const auto cell = [&](int c) { return cells.value(c); };
        d.step([&] { d.centre(8, y + 2, cell(1)); });
        GoodsFacts g;
        // For goods the catalogue lacks, the name cell and the approval number stay blank; the
        // other cells still print and count in the sums.
        d.step([&] { g = lookUpGoodsFacts(cell(1)); });
        if (g.found) {
            d.step([&] { d.left(17, y + 0.8, cell(2).left(17) + u'、' + g.categoryName.left(6)); });
            d.step([&] { d.left(17, y + 4.2, cell(3).left(10) + u'、' + g.maker.left(14)); });
        }
        lay.cells(d, y, cells, sums);
        // From the first batch number on, the page stays at 9 pt.
        d.step([&] { d.font(9); });
        d.step([&] { d.left(163, y + 2, cell(lay.batchColumn)); });
        if (g.found)
            d.step([&] {
                // The width is measured in the 9 pt font set above, so the font step must come
                // first. Over 16 mm the number is split over two lines.
                if (d.widthMM(g.approval) > 16) {
                    d.left(179, y + 0.8, SplitPiWen(g.approval, true));
                    d.left(176, y + 4.2, SplitPiWen(g.approval, false));
                } else {
                    d.left(176, y + 2, g.approval);
                }
            });
    });

    const double band = 17 + 8.0 * (R + 1);  // top of the totals band
    d.step([&] { d.left(39, band + 2, GetDaXie(sums.main.toString())); });
    d.step([&] { d.right(144, band, Format(sums.upper.toDouble(), lay.sumPattern)); });
    d.step([&] { d.right(144, band + 3.5, Format(sums.lower.toDouble(), lay.sumPattern)); });
    d.step([&] { d.right(162, band + 2, Format(sums.main.toDouble(), lay.sumPattern)); });
    d.step([&] { d.left(lay.totalX, band + 2, doc.text(QStringLiteral("lblMoney"))); });
    d.step([&] { d.left(176, band + 10, pageMarkText()); });
}

}  // namespace jxc
