#pragma once
// A document grid as the shared routines see it: text cells addressed by
// row and column from 0; row 0 holds the captions, column 0 the line number,
// column 1 the goods code. The document windows implement it over their
// grid widget; tests implement it over a plain table (MemoryGrid).
#include "platform/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace jxc {

class DocGrid {
public:
    virtual ~DocGrid() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void setRows(int n) = 0;
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual void setRow(int r) = 0;
    virtual void setCol(int c) = 0;
    virtual QString textMatrix(int r, int c) const = 0;
    virtual void setTextMatrix(int r, int c, const QString& text) = 0;
    // A blank row inserted before `before`, or appended when before < 0.
    virtual void addItem(const QString& text, int before = -1) = 0;
    // Refuses (returns false) to remove the last row below the captions.
    virtual bool removeItem(int r) = 0;
    virtual QString tag() const { return {}; }
    // The first row shown (TopRow); grids without a view ignore it.
    virtual void setTopRow(int) {}

    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString& t) { setTextMatrix(row(), col(), t); }
};

// A grid held in memory: what tests and printing snapshots use.
class MemoryGrid : public DocGrid {
public:
    MemoryGrid(int rows, int cols, QString tag = {}) : cols_(cols), tag_(std::move(tag)) { setRows(rows); }
    int rows() const override { return int(cells_.size()); }
    int cols() const override { return cols_; }
    void setRows(int n) override {
        QStringList blank;
        for (int c = 0; c < cols_; ++c) blank << QString();
        cells_.resize(size_t(std::max(n, 0)), blank);
    }
    int row() const override { return row_; }
    int col() const override { return col_; }
    void setRow(int r) override { row_ = r; }
    void setCol(int c) override { col_ = c; }
    QString textMatrix(int r, int c) const override {
        return (r >= 0 && r < rows() && c >= 0 && c < cols_) ? cells_[size_t(r)][c] : QString();
    }
    void setTextMatrix(int r, int c, const QString& t) override {
        if (r >= 0 && r < rows() && c >= 0 && c < cols_) cells_[size_t(r)][c] = t;
    }
    void addItem(const QString& text, int before = -1) override {
        QStringList row;
        for (int c = 0; c < cols_; ++c) row << QString();
        if (!text.isEmpty()) row[0] = text;
        if (before < 0 || before >= rows()) cells_.push_back(row);
        else cells_.insert(cells_.begin() + before, row);
    }
    bool removeItem(int r) override {
        if (rows() <= 2 || r < 1 || r >= rows()) return false;
        cells_.erase(cells_.begin() + r);
        if (row_ >= rows()) row_ = rows() - 1;
        return true;
    }
    QString tag() const override { return tag_; }

private:
    int cols_;
    QString tag_;
    std::vector<QStringList> cells_;
    int row_ = 1, col_ = 1;
};

// Row r of grd alone, as row 1 of a two-row grid (what a new stock row is
// made from). The cells of numberCols hold number(r, c) in full, the value
// the line keeps rather than its shown text.
inline MemoryGrid lineGrid(const DocGrid& grd, int r, std::initializer_list<int> numberCols,
                           const std::function<double(int row, int col)>& number) {
    MemoryGrid one(2, grd.cols());
    for (int c = 0; c < grd.cols(); ++c) one.setTextMatrix(1, c, grd.textMatrix(r, c));
    for (int c : numberCols) one.setTextMatrix(1, c, exactNumberText(number(r, c)));
    return one;
}

}  // namespace jxc
