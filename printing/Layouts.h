#pragma once
// Layout codes and the page routines that draw them.
//
// A layout code names a page layout: it picks the page routine and names the
// layout's settings section ("Print" followed by the code). Codes below 200
// are documents, printed page by page over the document's filled lines by the
// document page loop (DoPrintDan); codes from 200 are statistics sheets,
// printed by the sheet loop registered for the code.
//
// Writing a document page
// -----------------------
// Put the page in a file of its own under printing/pages/, e.g.
// printing/pages/SalePages.cpp:
//
//     #include "printing/Layouts.h"
//     #include "printing/Primitives.h"
//
//     namespace jxc {
//     namespace {
//     void SalePage1(int firstRow) {
//         PageDraw d;                        // takes L, T, the zoom and the output
//         const DocSnapshot& doc = *g_Grd;   // header values and the filled lines
//         ...  d.font(10); d.left(16, 12, doc.text("cboKeHu"));
//         forEachPageLine(firstRow, [&](int n, const QStringList& cells) { ... });
//     }
//     }  // namespace
//     JXC_PRINT_PAGE(pmSale1, SalePage1);
//     }  // namespace jxc
//
// The routine draws ONE page: the lines firstRow .. firstRow + g_iRows − 1 of
// g_Grd (lines counted from 1; only filled lines are in the snapshot), with
// x in mm right of L and y in mm below T through PageDraw, font sizes in
// points (PageDraw multiplies them by the zoom). The page mark reads g_sngPage
// and g_iPages. In plain mode (g_bTaoDa false) a failing step after the title
// block is skipped (PageDraw::step); in pre-printed mode the first failure
// ends the page and goes to the caller. Read the page's texts with
// settingText(section, key, SettingReader::Print, code) each time a page is
// drawn. JXC_PRINT_PAGE registers the routine when the program starts; no
// other file needs an edit (the printing library is linked whole).
//
// A statistics sheet registers its own page loop instead:
//     JXC_PRINT_SHEET_LOOP(pmSaleTongJi, DoPrintTongJi);
// The loop draws on g_Prn at g_sngZoom like a document loop: every page on
// the printer, ended with g_Prn->endDoc(); only the first page when
// g_Prn->isPrinter() is false (the preview).
#include <QString>
#include <vector>

namespace jxc {

// The layout codes.
enum PrintMode : int {
    pmRuKu1 = 1,
    pmRuKu2 = 2,
    pmSale1 = 10,
    pmSale2 = 11,
    pmLinShu = 20,
    pmZhongZi = 21,
    pmDiaoBo1 = 30,
    pmDiaoBo2 = 31,
    pmCaiGou1 = 100,
    pmCaiGou2 = 101,
    pmQingLing1 = 110,
    pmQingLing2 = 111,
    pmSunHao1 = 120,
    pmSunHao2 = 121,
    pmPanDian1 = 130,
    pmPanDian2 = 131,
    pmTuiHuo = 140,
    pmSaleTongJi = 200,
    pmRuKuTongJi = 300,
    pmDiaoBoTongJi = 400,
};

// First code of the statistics sheets.
inline constexpr int kFirstSheetCode = 200;

// One row of the layout table: code, name, the document it prints.
struct LayoutInfo {
    int code;
    const char* name;      // pmRuKu1 ...
    const char16_t* what;  // 货品入库单 ...
};
const std::vector<LayoutInfo>& layoutTable();
// The row of a code, nullptr for a code that is not in the table.
const LayoutInfo* layoutInfo(int code);

// A document page routine: draws one page beginning at line firstRow.
using PageRoutine = void (*)(int firstRow);
// A sheet loop: prints (or previews) the statistics sheet of a code.
using SheetLoop = void (*)(int code);

// Registers the page routine of a document code (the last registration of a
// code wins). A code registered with EmptyPage, or with none, draws nothing.
void registerPageRoutine(int code, PageRoutine routine);
void registerSheetLoop(int code, SheetLoop loop);
// The registered routine or loop, nullptr when there is none.
PageRoutine pageRoutine(int code);
SheetLoop sheetLoop(int code);
// True when printing the code would draw something: a document code with a
// page routine other than EmptyPage, or a sheet code with a loop.
bool layoutDraws(int code);

// The second layouts that have no page of their own.
void EmptyPage(int firstRow);

struct PageRegistrar {
    PageRegistrar(int code, PageRoutine routine) { registerPageRoutine(code, routine); }
};
struct SheetLoopRegistrar {
    SheetLoopRegistrar(int code, SheetLoop loop) { registerSheetLoop(code, loop); }
};

#define JXC_PRINT_CONCAT2(a, b) a##b
#define JXC_PRINT_CONCAT(a, b) JXC_PRINT_CONCAT2(a, b)
#define JXC_PRINT_PAGE(code, routine) \
    static const ::jxc::PageRegistrar JXC_PRINT_CONCAT(jxcPrintPage_, __LINE__)(code, ::jxc::PageRoutine(&routine))
#define JXC_PRINT_SHEET_LOOP(code, loop) \
    static const ::jxc::SheetLoopRegistrar JXC_PRINT_CONCAT(jxcPrintLoop_, __LINE__)(code, ::jxc::SheetLoop(&loop))

}  // namespace jxc
