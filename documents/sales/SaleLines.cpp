/*
 * Keeps the lines of a sale as one vector of rows, captions first, which three grid views read and
 * write by index. A view call ends in the sale cells or the cost cells depending on its kind, so
 * the grids share one row count. A changed sale cell is announced through onCell, a change of the
 * rows as a whole through onReset, a moved current cell through onCurrent; cost cells change
 * silently. CalcMoney works on the cell texts and writes its results back as text.
 */
#include "documents/sales/SaleLines.h"

#include <algorithm>
#include <cmath>

namespace jxc {

const QStringList& SaleLines::captions() {
    static const QStringList c = {"序号", "编码", "名  称", "规 格", "产地", "单位", "数量", "单价", "金额",
                                  "货号", "效期", "批文", "零售价", "生产企业", "分类", "包装"};
    return c;
}

const QStringList& SaleLines::costCaptions() {
    static const QStringList c = {"", "药品", "进价", "进价合计", "差价合计"};
    return c;
}

const QString& SaleLines::formatString() {
    static const QString f = QStringLiteral(
        "^|^ 编码 |^  名  称   |^ 规 格  |^  产地  |^ 单位 |^ 数量 |^  单价 |^  金额  |^  货号  |^  效期 |^   批文 "
        "|^零售价 |^   生产企业 |^ 分类|包装;序号|1|2|3");
    return f;
}

SaleLines::SaleLines() { setRows(2); }

void SaleLines::setRows(int n) {
    n = std::max(n, 1);
    if (n == rows()) return;
    rows_.resize(size_t(n));
    // The current row stays on a line: a grid emptied down to its caption row
    // and filled again starts on line 1, not on the captions.
    const int first = std::min(1, n - 1);
    // With 5 rows and row 4 current, setRows(3) leaves row 2 current; setRows(1) gives row 0, and
    // a later setRows(4) moves it to row 1.
    row_ = std::clamp(row_, first, n - 1);
    costRow_ = std::clamp(costRow_, first, n - 1);
    reset();
}

QString SaleLines::cell(int r, int c) const {
    return (r >= 0 && r < rows() && c >= 0 && c < salecol::Count) ? rows_[size_t(r)].cells[size_t(c)] : QString();
}

void SaleLines::setCell(int r, int c, const QString& text) {
    if (r < 0 || r >= rows() || c < 0 || c >= salecol::Count) return;
    QString& cur = rows_[size_t(r)].cells[size_t(c)];
    // An unchanged text raises no onCell, so a handler that writes the same value back does not
    // start a loop.
    if (cur == text) return;
    cur = text;
    if (onCell) onCell(r, c);
}

QString SaleLines::cost(int r, int c) const {
    return (r >= 0 && r < rows() && c >= 0 && c < costcol::Count) ? rows_[size_t(r)].cost[size_t(c)] : QString();
}

void SaleLines::setCost(int r, int c, const QString& text) {
    if (r >= 0 && r < rows() && c >= 0 && c < costcol::Count) rows_[size_t(r)].cost[size_t(c)] = text;
}

void SaleLines::insertRow(int before, const QString& seq) {
    Line line;
    line.cells[salecol::Seq] = seq;
    // Position 0 would push the captions down, so it appends, as the views' default of -1 does.
    // The current row keeps its index, not its line.
    if (before < 1 || before >= rows())
        rows_.push_back(line);
    else
        rows_.insert(rows_.begin() + before, line);
    reset();
}

bool SaleLines::removeRow(int r) {
    if (rows() <= 2 || r < 1 || r >= rows()) return false;
    rows_.erase(rows_.begin() + r);
    // The line below moves up into the current index; after the last of 4 rows is removed, row 3
    // becomes row 2.
    if (row_ >= rows()) row_ = rows() - 1;
    if (costRow_ >= rows()) costRow_ = rows() - 1;
    reset();
    return true;
}

void SaleLines::clearCells() {
    for (Line& l : rows_) l = Line{};
    reset();
}

void SaleLines::setCaptions() {
    for (int c = 0; c < salecol::Count; ++c) rows_[0].cells[size_t(c)] = captions()[c];
    for (int c = 0; c < costcol::Count; ++c) rows_[0].cost[size_t(c)] = costCaptions()[c];
    reset();
}

void SaleLines::numberRows() {
    for (int r = 1; r < rows(); ++r) rows_[size_t(r)].cells[salecol::Seq] = QString::number(r);
    reset();
}

void SaleLines::setRow(int r) {
    row_ = r;
    if (onCurrent) onCurrent();
}

void SaleLines::setCol(int c) {
    col_ = c;
    if (onCurrent) onCurrent();
}

void SaleLines::View::addItem(const QString& text, int before) { l_.insertRow(before, text); }

int SaleLines::View::cols() const {
    switch (k_) {
    case Kind::Sale: return salecol::Count;
    case Kind::Cost: return costcol::Count;
    case Kind::Whole: break;
    }
    return kWholeCols;
}

QString SaleLines::View::textMatrix(int r, int c) const {
    if (k_ == Kind::Cost) return l_.cost(r, c);
    // Column 16 maps to 16 - 16 + 2 = InPrice and column 18 to Margin.
    if (k_ == Kind::Whole && c >= salecol::Count) return l_.cost(r, c - salecol::Count + costcol::InPrice);
    return l_.cell(r, c);
}

void SaleLines::View::setTextMatrix(int r, int c, const QString& t) {
    if (k_ == Kind::Cost) return l_.setCost(r, c, t);
    if (k_ == Kind::Whole && c >= salecol::Count) return l_.setCost(r, c - salecol::Count + costcol::InPrice, t);
    l_.setCell(r, c, t);
}

// The amount is set before the margin, which reads it back from its cell: quantity 3, price 10 and
// purchase price 8 give amount 30, purchase total 24 and margin 6.
void SaleLines::CalcMoney() {
    for (int r = 1; r < rows(); ++r) {
        const double amount = Val(cell(r, salecol::Price)) * Val(cell(r, salecol::Qty));
        if (amount != 0) setCell(r, salecol::Amount, plainNumber(amount));
        const double inTotal = Val(cost(r, costcol::InPrice)) * Val(cell(r, salecol::Qty));
        setCost(r, costcol::InTotal, plainNumber(inTotal));
        setCost(r, costcol::Margin, plainNumber(Val(cell(r, salecol::Amount)) - Val(cost(r, costcol::InTotal))));
    }
}

}  // namespace jxc
