#pragma once
// The print entry object: the one door through which documents and
// statistics sheets print in their fixed page layouts.
//
//     TblPrint p;
//     p.iPrintMode = pmRuKu1;                        // the layout code
//     p.oGrd = DocSnapshot::fromGrid(grid, header);  // the document (sheets: none)
//     p.doPrint();                                   // or p.doSetup() for the preview
//
// doPrint prints every page on the current printer (or into the PDF file the
// print setup chose) and reports a failure in a message box; it asks the
// operator's right 打印操作 (mayPrint) before any output. doSetup opens the
// preview and page setup window modally; looking asks no right, its 打印
// does.
#include "printing/DocSnapshot.h"

#include <optional>

namespace jxc {

class PrinterSurface;

class TblPrint {
public:
    int iPrintMode = 0;
    // Pre-printed mode asked by the caller; the layout's stored setting
    // replaces it.
    bool blnTaoDa = false;
    // The document to print; statistics sheets leave it empty.
    std::optional<DocSnapshot> oGrd;

    // Puts the request into the print state and reads the layout's settings.
    // Throws when a stored setting can't be read.
    void SetInfo();
    // Prints every page on the printer (printAllPages). Failures are shown
    // (critical icon); a layout or document that would print nothing is told
    // to the user.
    void doPrint();
    // The preview and page setup window, modal over the active window.
    // Errors of SetInfo go to the caller.
    void doSetup();

private:
    bool blnPrinter = false;
};

// Prints every page of the layout and document the print state holds
// (g_iPrintMode, g_Grd) on the printer at full size: doPrint after SetInfo,
// and the preview window's 打印. Asks 打印操作 first; a layout or document
// that would print nothing is told, failures are shown.
void printAllPages();

// The printer as output object, made afresh on the current printer, its jobs
// titled after the document being printed; the previous one is finished first.
PrinterSurface& printerOutput();
// Ends what the printer output still holds open (the last page of a PDF).
void finishPrinterOutput();

// Checks before printing the current layout (g_iPrintMode, g_Grd): a layout
// without a page, a rows-per-page setting below 1 or a document without lines
// is told to the user (exclamation icon); true when there is something to
// print.
bool confirmPrintable(int code, const DocSnapshot* doc);

}  // namespace jxc
