/*
 * Moves a print request into the global print state and runs the page loop, to the printer or
 * through the modal preview. doPrint calls SetInfo and then printAllPages; the preview calls
 * printAllPages too, so both routes pass the same checks. g_Grd points into one static snapshot,
 * which the next SetInfo with a document overwrites.
 */
#include "printing/TblPrint.h"

#include "common/CurrentPrinter.h"
#include "common/Draw3D.h"
#include "common/PrintAdapters.h"
#include "platform/Prompter.h"
#include "printing/Layouts.h"
#include "printing/PainterSurface.h"
#include "printing/PrintState.h"
#include "printing/fPrint.h"

#include <QApplication>
#include <memory>

namespace jxc {

namespace {

DocSnapshot& printedDocument() {
    static DocSnapshot doc;
    return doc;
}

std::unique_ptr<PrinterSurface>& printerHolder() {
    static std::unique_ptr<PrinterSurface> p;
    return p;
}

}  // namespace

PrinterSurface& printerOutput() {
    finishPrinterOutput();
    // Each document job carries the document's kind and number.
    printerHolder() = std::make_unique<PrinterSurface>(currentPrinter(), g_Grd ? g_Grd->jobTitle() : QString());
    return *printerHolder();
}

void finishPrinterOutput() {
    if (printerHolder())
        printerHolder()->finish();
}

bool confirmPrintable(int code, const DocSnapshot* doc) {
    QString why = nothingToPrintReason(code);
    // Codes from kFirstSheetCode up need no document, so lines are counted only below it.
    if (why.isEmpty() && code < kFirstSheetCode && (!doc || doc->lineCount() == 0))
        why = QStringLiteral("本单没有货品行，没有可打印的内容。");
    if (why.isEmpty())
        return true;
    prompter().msgBox(why, Buttons::OK, Icon::Exclamation);
    return false;
}

void TblPrint::SetInfo() {
    InitFx();
    if (oGrd) {
        printedDocument() = *oGrd;
        g_Grd = &printedDocument();
    } else {
        g_Grd = nullptr;
    }
    g_iPrintMode = iPrintMode;
    g_bTaoDa = blnTaoDa;
    // Comes after g_Grd is set, because printerOutput takes the job title from it.
    g_Prn = blnPrinter ? &printerOutput() : nullptr;
    GetPrintSet();
    // Copied after GetPrintSet, so that the ratio is the one of this layout.
    g_sngZoom = g_sngBi;
}

void TblPrint::doPrint() {
    blnPrinter = true;
    try {
        SetInfo();
    } catch (const std::exception& e) {
        showPrintFailure(e);
        return;
    }
    printAllPages();
}

void printAllPages() {
    if (!mayPrint())
        return;
    const float kept = g_sngZoom;  // the preview's ratio, or the layout's
    try {
        if (!confirmPrintable(g_iPrintMode, g_Grd))
            return;
        g_sngZoom = 1;
        // A new surface for each run; the preview points g_Prn at its own surface again on its
        // next paint.
        g_Prn = &printerOutput();
        runPageLoop(g_iPrintMode);
        finishPrinterOutput();
        g_sngZoom = kept;
    } catch (const std::exception& e) {
        g_sngPage = 0;
        g_sngZoom = kept;
        // A second failure while finishing is dropped, so the user sees the one that stopped the
        // printing.
        try {
            finishPrinterOutput();
        } catch (...) {
        }
        showPrintFailure(e);
    }
}

void TblPrint::doSetup() {
    blnPrinter = false;
    // A layout without a page is told at once; an empty document opens the
    // preview, which then shows only its area hint.
    const QString why = nothingToPrintReason(iPrintMode);
    if (!why.isEmpty()) {
        prompter().msgBox(why, Buttons::OK, Icon::Exclamation);
        return;
    }
    SetInfo();
    fPrint window(QApplication::activeWindow());
    window.ResizePaper();
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

}  // namespace jxc
