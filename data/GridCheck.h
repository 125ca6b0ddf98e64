#pragma once
// The line check of a stock document's grid before it is saved, and the
// grid helpers of the document windows' number editors.
#include <QDate>
#include <QString>

class QLineEdit;

namespace jxc {

class DocGrid;

// Grid kinds of CheckGrid.
namespace GridKind {
enum : int {
    Issue = 0,       // requisition, loss, transfer, stock return
    StockTake = 1,   // stock-take
    Receipt = 2,     // goods receipt
    Plan = 10,       // purchase plan
};
}

// Checks every line of the grid (rows from 1 whose goods code, column 1, is
// filled) by the tests of its kind. The first failed test shows its warning,
// makes that row and column the current cell and gives false. Lines that
// pass are counted in iRows; for kinds 0 and 1 their stock row in warehouse
// sKF must exist, and each one found sets bKcFound (never cleared here).
// True when every line passed and there is at least one; a grid without
// lines opens the kind's pick dialog (no message) and gives false.
bool CheckGrid(int& iRows, DocGrid& grd, const QString& sKF, int iKind, bool& bKcFound);

// The date of an expiry cell: the date forms the data file reads, and a month
// alone ("2004-12", "2004/12", "2004.12", "2004年12月") as its first day.
// Invalid for anything else.
QDate ExpiryDate(const QString& text);

// Moves grd to the next row in the same column; on its last row it first
// appends a row numbered in column 0 (and one row to grd2 when bSecond).
void GrdAddRow(DocGrid& grd, bool bSecond = false, DocGrid* grd2 = nullptr);

// Issue layout (5 quantity, 6 进价, 7 售价): writes the editor's text into the
// current cell, then column 8 := q × 进价, 9 := q × 售价, 10 := (售价 − 进价) × q,
// as "0.00". An empty editor changes nothing.
void GrdCalcRow(DocGrid& grd, const QString& sEditText);
void GrdCalcRow(DocGrid& grd, const QLineEdit* txtEdit);

// Blanks the current row from column 1 on; column 0 keeps the line number.
void GrdClearRow(DocGrid& grd);

}  // namespace jxc
