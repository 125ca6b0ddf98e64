#pragma once
// The print state shared by the print entry object, the page loops, the page
// routines and the preview window. One print or preview uses it at a time
// (everything runs on the user-interface thread and the preview is modal).
#include "printing/DocSnapshot.h"

#include <QString>

namespace jxc {

class PrintSurface;

extern const DocSnapshot* g_Grd;  // the document being printed (nullptr for a sheet)
extern int g_iPrintMode;          // layout code
extern bool g_bTaoDa;             // pre-printed mode: draw the data only
extern bool g_bSale;              // the stored flag bSale (the preview's 取消附加信息)
extern float g_sngLeft;           // L, left page origin, mm
extern float g_sngTop;            // T, top page origin, mm
extern float g_sngZoom;           // drawing zoom: 1 on the printer, the preview's scale
extern float g_sngBi;             // preview ratio, 1 = 100 %
extern PrintSurface* g_Prn;       // output object
extern float g_sngPage;           // page being drawn (1, 2, ...), 0 between prints
extern int g_iPages;              // page count of the document being printed
extern int g_iRows;               // R, goods lines per page

// The layout's settings section: "Print" followed by the code.
QString printSection(int code);
// Reads sngLeft, sngTop, bTaoDa, bSale and sngBi of the current layout
// (g_iPrintMode) into the state. A stored number that is no number, or a flag
// that is neither a number nor True/False, throws with a message naming it.
void GetPrintSet();
// Writes the five settings of the current layout.
void SavePrintSet();
// Shortest decimal text of a single-precision number (1, 2.5, 0.1), as the
// settings store them.
QString measureText(float v);

// Lines per page for a document code: 5 for the retail receipt, 1 for the
// seed ticket, otherwise Options/Rows (default 10) to the nearest integer.
int rowsPerPage(int code);

// Why a document or sheet of `code` would print nothing at all, as the text
// told to the user, or "" when it prints: a code whose layout has no page, or
// a rows-per-page setting below 1. An empty document is not reported here.
QString nothingToPrintReason(int code);

// The document page loop: pages of g_iRows lines over g_Grd's filled lines,
// each drawn by the code's page routine on g_Prn. On the printer every page is
// ended as a print job of its own; elsewhere (the preview) only the first page
// is drawn. g_sngPage is 0 again whenever it ends, errors included. Rows per
// page below 1 throw (nothing is drawn).
void DoPrintDan(int code);

// Runs the loop of a code: DoPrintDan below 200, the registered sheet loop
// from 200.
void runPageLoop(int code);

// Calls f for every line of the page that begins at firstRow: n = 1 .. (the
// page's line number) and the line's cells, up to g_iRows lines.
template <typename F>
void forEachPageLine(int firstRow, F&& f) {
    if (!g_Grd)
        return;
    for (int n = 1; n <= g_iRows; ++n) {
        const int line = firstRow + n - 1;
        if (line > g_Grd->lineCount())
            break;
        f(n, g_Grd->lines[size_t(line - 1)]);
    }
}

}  // namespace jxc
