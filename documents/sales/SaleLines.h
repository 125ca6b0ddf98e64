#pragma once
// The lines of a sale, held once: every row carries its 16 visible cells
// (the grid mfG) and its cost cells (the hidden grid mfg2) together, so the
// two grids can never differ in their number or order of rows. mfG() and
// mfg2() are two views of the same rows; changing the row count through
// either changes both.
#include "data/DocGrid.h"
#include "picking/GoodsSearch.h"  // plainNumber: computed amounts as cells show them
#include "platform/Value.h"

#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace jxc {

// Columns of the sales grid mfG.
namespace salecol {
enum : int {
    Seq = 0, Code, Name, Spec, Origin, Unit, Qty, Price, Amount, Batch, Expiry, PiWen, Retail, Maker,
    Category, Pack, Count
};
}
// Columns of the cost grid mfg2.
namespace costcol {
enum : int { Seq = 0, Code, InPrice, InTotal, Margin, Count };
}

class SaleLines {
public:
    // The captions of mfG (its format string) and of mfg2.
    static const QStringList& captions();
    static const QStringList& costCaptions();
    // The format string of mfG.
    static const QString& formatString();

    SaleLines();

    int rows() const { return int(rows_.size()); }
    void setRows(int n);  // never fewer than the caption row
    QString cell(int r, int c) const;
    void setCell(int r, int c, const QString& text);
    QString cost(int r, int c) const;
    void setCost(int r, int c, const QString& text);
    bool isFilled(int r) const { return !cell(r, salecol::Code).isEmpty(); }

    // A blank row before `before` (appended when out of range); column 0
    // gets `seq`.
    void insertRow(int before, const QString& seq = {});
    // Removes row r of both grids; refuses the last row under the captions.
    bool removeRow(int r);
    // Clears every cell (the captions included, as a grid's Clear does).
    void clearCells();
    // Captions into row 0 of both grids.
    void setCaptions();
    // Column 0 of rows 1 .. rows − 1 := 1, 2, ...
    void numberRows();

    // The current cell of mfG, and the current row of mfg2.
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r);
    void setCol(int c);
    int costRow() const { return costRow_; }
    void setCostRow(int r) { costRow_ = r; }
    int topRow = 1;

    DocGrid& mfG() { return grid_; }
    DocGrid& mfg2() { return costGrid_; }
    // The line as the document model reads and writes it (columns 16 to 18
    // are mfg2's columns 2 to 4).
    DocGrid& whole() { return wholeGrid_; }
    static constexpr int kWholeCols = salecol::Count + 3;

    // Observers (the window's table view): the rows changed as a whole, one
    // cell changed, the current cell moved.
    std::function<void()> onReset;
    std::function<void(int r, int c)> onCell;
    std::function<void()> onCurrent;

    // The amounts of CalcMoney: for every row, 金额 := 数量 × 单价 when the
    // product is not 0, the row's purchase total and margin in mfg2 (the
    // totals are summed from these cells by the sale's model).
    void CalcMoney();

private:
    struct Line {
        std::array<QString, salecol::Count> cells;
        std::array<QString, costcol::Count> cost;
    };
    // mfG (the 16 cells), mfg2 (the 5 cost cells) and the document's whole
    // line (the 16 cells, then 进价, 进价合计 and 进销差价 as columns 16 to 18).
    enum class Kind { Sale, Cost, Whole };
    class View : public DocGrid {
    public:
        View(SaleLines& l, Kind k) : l_(l), k_(k) {}
        int rows() const override { return l_.rows(); }
        int cols() const override;
        void setRows(int n) override { l_.setRows(n); }
        int row() const override { return k_ == Kind::Cost ? l_.costRow_ : l_.row_; }
        int col() const override { return k_ == Kind::Cost ? costCol_ : l_.col_; }
        void setRow(int r) override { k_ == Kind::Cost ? void(l_.costRow_ = r) : l_.setRow(r); }
        void setCol(int c) override { k_ == Kind::Cost ? void(costCol_ = c) : l_.setCol(c); }
        QString textMatrix(int r, int c) const override;
        void setTextMatrix(int r, int c, const QString& t) override;
        void addItem(const QString& text, int before = -1) override;
        bool removeItem(int r) override { return l_.removeRow(r); }
        QString tag() const override { return k_ == Kind::Cost ? QString() : QStringLiteral("Sale"); }

    private:
        SaleLines& l_;
        Kind k_;
        int costCol_ = 1;
    };
    void reset() const { if (onReset) onReset(); }

    std::vector<Line> rows_;
    int row_ = 1, col_ = 1, costRow_ = 1;
    View grid_{*this, Kind::Sale};
    View costGrid_{*this, Kind::Cost};
    View wholeGrid_{*this, Kind::Whole};
};

}  // namespace jxc
