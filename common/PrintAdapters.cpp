/*
 * Turns a record, a document grid, a list or a ready table into a printed report or a preview, and
 * sends lists to the exporter. Each print adapter runs its steps through runReport, which checks
 * the print right and reports failures. The steps fill one shared report component, build the
 * report, and pass the outcome to finish. Summary lines and the setup permission come from
 * program-wide globals read at that moment, so callers must set them beforehand.
 */
#include "common/PrintAdapters.h"

#include "common/CurrentPrinter.h"
#include "data/DocGrid.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Paths.h"
#include "platform/Recordset.h"
#include "platform/Value.h"

#include <stdexcept>

namespace jxc {

namespace {

ReportComponentFactory& componentFactory() {
    static ReportComponentFactory factory;
    return factory;
}

// One component serves all reports and is made on first use. Settings made by one report are still
// on it for the next unless they are set again or the component is released.
std::unique_ptr<ReportComponent>& component() {
    static std::unique_ptr<ReportComponent> c;
    return c;
}

bool isPriceCaption(const QString& caption) {
    return caption == u"进价" || caption == u"售价" || caption == u"入库价" || caption == u"出库价";
}

// After the build step, alike for every print adapter: a build that gives
// nothing ends quietly; else the settings (and in preview mode the preview),
// then for print the job itself.
void finish(ReportComponent& c, bool built, bool preview, const QString& title) {
    if (!built)
        return;
    bool found = false;
    // The settings are opened after the build and before printOut, so the job runs with them.
    c.openWithSettings(bAutoPrintSave, g_rsPrintSetup.get(), title, found);
    if (!preview)
        c.printOut(1);
}

// A print asks 打印操作 before anything is built; a preview only shows and
// asks nothing (its own 打印 asks, ReportPreview).
template <typename Steps>
void runReport(bool preview, Steps&& steps) {
    if (!preview && !mayPrint())
        return;
    try {
        // The component is made inside the try, so a failure to create it is reported like a
        // failed print. PrintFailed is caught first, so that the general handler can't take it.
        steps(reportComponent());
    } catch (const PrintFailed& e) {
        showPrintFailure(e);  // as a document's print tells it
    } catch (const std::exception& e) {
        ShowErr(e, false);
    } catch (...) {
        ShowErr(ErrInfo{runerr::InvalidCall, QStringLiteral("打印失败。")}, false);
    }
}

}  // namespace

bool mayPrint() {
    try {
        return operatorHasRight(kPrintRight);
    } catch (...) {
        // A right that can't be checked counts as refused.
        return false;
    }
}

void setReportComponentFactory(ReportComponentFactory factory) {
    componentFactory() = std::move(factory);
    // Drops the present component so that the next report uses the new factory. References got
    // from reportComponent before this are no longer valid.
    component().reset();
}

ReportComponent& reportComponent() {
    if (!component()) {
        component() = componentFactory() ? componentFactory()() : std::make_unique<ReportPrinter>();
        if (!component())
            throw std::runtime_error("不能创建打印组件。");
    }
    return *component();
}

void releaseReportComponent() { component().reset(); }

void PrintRecord(bool preview, Recordset* rs, const QString& title) {
    runReport(preview, [&](ReportComponent& c) {
        // Prints the current row, so the recordset must stand on one; with no recordset, no rows
        // or a position before the first or past the last row, nothing is built.
        if (!rs || rs->recordCount() == 0 || rs->bof() || rs->eof())
            return;
        QStringList captions;
        ReportCells cells;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            captions << rs->field(i).name;
            cells.push_back(reportCell(rs->value(i)));
        }
        c.setLayoutKind(ReportKind::Record);
        c.setPreview(preview);
        c.setTitle(title);
        c.setOperatorName(sCzyName);
        c.setSetupAllowed(bPrintSetup);
        c.setSummaryCaptions(colPrintNames);
        c.setSummaryValues(colPrintValues);
        // The cells are moved into buildTable, which runs before finish is entered; they must not
        // be used after this.
        finish(c, c.buildTable(captions, std::move(cells)), preview, title);
    });
}

void PrintDanJu(const QString&, const QString&, const QString&, bool preview, const DocGrid& grid,
                const QString& title, int) {
    runReport(preview, [&](ReportComponent& c) {
        QStringList captions;
        ReportCells cells;
        // Row 0 holds the captions and data starts at row 1. Cells are gathered row by row, in the
        // order of the captions, which are taken once, during the first data row. A grid with row
        // 0 alone gives neither captions nor cells.
        for (int r = 1; r < grid.rows(); ++r)
            for (int col = 0; col < grid.cols(); ++col) {
                const QString caption = grid.textMatrix(0, col);
                if (r == 1)
                    captions << caption;
                const QString text = grid.textMatrix(r, col);
                // A price that Val reads as zero is left blank; "12.5" prints as "12.5元".
                if (isPriceCaption(caption))
                    cells.push_back(textCell(Val(text) == 0 ? QString() : text + QStringLiteral("元")));
                else
                    cells.push_back(textCell(text));
            }
        c.setLayoutKind(ReportKind::Grid);
        c.setPreview(preview);
        c.setDocumentStyle(true);
        c.setOperatorName(sCzyName);
        c.setSetupAllowed(bPrintSetup);
        c.setTitle(title);
        c.setSummaryCaptions(colPrintNames);
        c.setSummaryValues(colPrintValues);
        finish(c, c.buildTable(captions, std::move(cells)), preview, title);
    });
}

void PrintLvw(bool preview, QTreeWidget* list, const QString& title) {
    runReport(preview, [&](ReportComponent& c) {
        // Thrown inside the steps, so runReport shows the message and nothing is printed.
        if (!list)
            throw std::runtime_error("没有要打印的列表。");
        c.setListView(list);
        c.setLayoutKind(ReportKind::Grid);
        c.setPreview(preview);
        c.setTitle(title);
        c.setOperatorName(sCzyName);
        c.setSetupAllowed(bPrintSetup);
        c.setSummaryCaptions(colPrintNames);
        c.setSummaryValues(colPrintValues);
        finish(c, c.buildFromListView(), preview, title);
    });
}

void PrintTable(bool preview, const QStringList& captions, ReportCells cells, const QString& title, int layoutKind) {
    runReport(preview, [&](ReportComponent& c) {
        // 0 stands for the grid layout; other values go to the component as they are.
        c.setLayoutKind(layoutKind == 0 ? ReportKind::Grid : layoutKind);
        c.setPreview(preview);
        c.setTitle(title);
        c.setSummaryCaptions(colPrintNames);
        c.setSummaryValues(colPrintValues);
        c.setSetupAllowed(bPrintSetup);
        finish(c, c.buildTable(captions, std::move(cells)), preview, title);
    });
}

void OutList(QTreeWidget* list, const QString& title) {
    try {
        std::unique_ptr<ListExportComponent> exporter = createListExporter();
        if (!exporter)
            throw std::runtime_error("不能创建导出组件。");
        exporter->setExportList(list);
        // With an empty file name FileListExporter asks the operator, and the program folder is
        // the one it proposes. The result is not looked at, so a cancelled export ends quietly.
        exporter->setExportText(QString());
        int result = 0;
        exporter->exportList(programFolder(), title, result);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

}  // namespace jxc
