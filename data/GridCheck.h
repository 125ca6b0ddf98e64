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

// The magnitude a quantity, count or price must stay below (a quantity
// after it is converted to the loose unit): beyond it no shop means it, and
// amounts would leave the money range.
inline constexpr double kNumberBound = 1e12;

// What is wrong with a number cell that is not empty: not a plain decimal
// number (sign, ASCII digits, one decimal point, blanks around; so not
// "abc", "NaN", "inf", "１２", "0x10", "1e3" or "1,5"), or a value that,
// times `factor`, is not finite or not below kNumberBound in magnitude.
enum class NumberFault { None, NotNumber, TooLarge, TooFine };
NumberFault numberFault(const QString& text, double factor = 1);
// numberFault of a quantity (factor: its loose units per unit), and TooFine
// where the stock could not keep it as typed: converted to the loose unit it
// has more than six decimals (0.0000004 瓶; 0.0000001 盒 of 24 粒). Lines
// and stock then move by the same quantity.
NumberFault quantityFault(const QString& text, double factor);
// "第 n 行的<what>超出范围（绝对值必须小于 1000000000000）!"
QString tooLargeText(int row, const QString& what);
// "第 n 行的<what>小数位数过多（折成散量单位后最多六位小数）!"
QString tooFineText(int row, const QString& what);
// The warning of a number cell's fault: "" for none, notNumber for a text
// that is no plain number, tooLargeText(row, what) for one out of range,
// tooFineText(row, what) for a quantity the stock cannot keep.
QString numberWarning(NumberFault fault, int row, const QString& notNumber, const QString& what);
// The loose units in one unit of the line (整散比 for the goods' whole unit,
// else 1; 1 when the goods is not in the catalogue).
double looseFactor(const QString& code, const QString& unit);

// Checks every line of the grid (rows from 1 whose goods code, column 1, is
// filled) by the tests of its kind. The first failed test shows its warning,
// makes that row and column the current cell and gives false. Every number
// cell that is not empty must pass numberFault (a quantity: quantityFault
// with its loose factor), with the column's own warning, tooLargeText or
// tooFineText. Lines that pass are counted in iRows; for kinds 0 and 1
// their stock row in warehouse sKF must exist, and each one found sets
// bKcFound (never cleared here).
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
