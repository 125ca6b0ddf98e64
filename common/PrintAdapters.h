#pragma once
// The print and export adapters: they hand a record, a document grid, a list
// or a prepared table to the report component (printed at once, or shown in
// a print preview) and a list to the export component. A failure is reported
// through ShowErr without the question whether to go on; the calling window
// stays usable. The PWD column is never printed or exported.
#include "common/ReportPrinter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QTreeWidget;

namespace jxc {

class DocGrid;
class Recordset;

// The current record as field name and value pairs (layout kind 5); a Null
// value prints as an empty text. A recordset without rows, or before its
// first or after its last row, prints nothing.
void PrintRecord(bool preview, Recordset* rs, const QString& title);

// A document grid in the grid layout (kind 1): the captions of row 0, the
// cells of rows 1 to rows − 1 (empty rows included). In a column captioned
// exactly 进价, 售价, 入库价 or 出库价 a value of 0 prints empty and any other
// value gets "元" after it. The number, the date text, the further text and
// the count are not used.
void PrintDanJu(const QString& danHao, const QString& dateText, const QString& extra, bool preview,
                const DocGrid& grid, const QString& title, int count);

// True when the operator holds the right 打印操作, which output to a printer
// or a file asks first: a print here (not a preview, which only shows), the
// 打印 of either preview window, a fixed layout's print and the printer
// setups. A refusal has told the operator and nothing is printed.
bool mayPrint();

// A list view's columns and rows (kind 1).
void PrintLvw(bool preview, QTreeWidget* list, const QString& title);

// A prepared table: captions and the cells row after row; layout kind 0
// counts as 1, 4 is the report table. This is what the shell installs into
// hookPrintTable.
void PrintTable(bool preview, const QStringList& captions, ReportCells cells, const QString& title, int layoutKind);

// Exports a list to a file the operator chooses in a save dialog that
// proposes the program folder and the title.
void OutList(QTreeWidget* list, const QString& title);

// The one report component of the run, made at its first use; when it can't
// be made the adapter fails and the next call tries again.
using ReportComponentFactory = std::function<std::unique_ptr<ReportComponent>()>;
// Tests replace the factory; an empty one restores ReportPrinter. Either way
// the current component is released.
void setReportComponentFactory(ReportComponentFactory factory);
ReportComponent& reportComponent();
// Releases the component (shutdown, tests).
void releaseReportComponent();

}  // namespace jxc
