#pragma once
// Money statistics by top-level goods category (大类): over the documents a
// header query selects, the lines' amounts at purchase price, at sale price
// and their difference per category, with grand totals, previewed as a table.
#include <QString>
#include <QVariantList>
#include <functional>

namespace jxc {

// The document summary window that asks for the statistics, when it is the
// one asking (the customer and supplier windows pass nothing).
struct SummaryWindowRef {
    int iTag = 0;                  // its document kind: 2 receipts, 5 transfers, 7 sales
    QString cboOptionsText;        // the text of its partner / target warehouse box
    std::function<void()> close;   // closes it before the preview
};

// headerSql selects document headers (rows carry 单号), with its values bound
// from headerParams; lineTable is the matching line table (单号, 编号, 名称,
// 进价合计, 售价合计, 进销差价). The table (序号, category name, the three sums,
// the rate) goes to hookPrintTable as a preview in layout 4 under the title
// filterCaption + lineTable + "分类统计"; colPrintNames/colPrintValues get the
// three grand totals, the summary window's partner box (bPartner false) and
// filterCaption = filterValue. Failures are reported through ShowErr(true):
// Yes skips the failing line, No ends without output.
void FenLeiTongJi(const QString& headerSql, const QVariantList& headerParams, const QString& lineTable,
                  const QString& filterValue, const QString& filterCaption, bool bPartner,
                  const SummaryWindowRef& summary = {});

}  // namespace jxc
