#pragma once
// The line rules of a sale that need no window: the line check before a save
// and the look-up that completes a line from the stock row of its batch.
#include "documents/sales/SaleLines.h"

#include <functional>

namespace jxc {

// What CheckSaleGrid found.
enum class SaleGridCheck {
    Passed,   // every line passed, iRows counts them
    Stopped,  // a line failed: its warning was shown and its cell made current
    NoLines,  // no row has a goods code: the caller opens the pick dialog
};

// Every row whose code cell is filled, in row order: unit, quantity (not 0),
// price (not 0), batch number and expiry date (a date) are tested; the
// first failure shows its warning (exclamation) and makes that cell current.
// Negative quantities and prices pass, and so does the batch number " ".
SaleGridCheck CheckSaleGrid(SaleLines& lines, int& iRows);

// The texts of the hint line and the miss question.
inline const QString kSaleLookupHint = QStringLiteral("请在名称列输入货品名称关键字后回车以检索货品。");
QString saleMissQuestion(const QString& code, const QString& batch);

// Completes the current line from the stock row of warehouse sKF with the
// line's code (column 1) and batch (column 9), found through its key fields.
//  - no code: setTip(kSaleLookupHint), false;
//  - no batch: false;
//  - no stock row: with bAsk the question "没有找到…重新录入货号吗？" (Yes: the
//    batch cell becomes current; No: the row is emptied from column 1 on);
//    without bAsk nothing happens (typing is not interrupted); false;
//  - found: name, spec, origin (when stored), unit and price (only into
//    empty cells), amount, expiry, 批文, 零售价, 生产企业, the category named
//    by the code's first two characters (empty when there is none), and the
//    batch's purchase price into the cost grid; then calc() (the totals);
//    true. A field without a value that the line needs is reported (error
//    94) and its cell keeps its text.
bool LookUpSaleLine(SaleLines& lines, const QString& sKF, bool bAsk,
                    const std::function<void(const QString&)>& setTip, const std::function<void()>& calc);

}  // namespace jxc
