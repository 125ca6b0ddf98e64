#pragma once
// A column border of a grid dragged with the mouse, as an operator sizes a
// column: on the caption row where the grid's header is hidden (its captions
// are row 0), else on the header. And the column under a caption.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace jxc::test {

// Presses just inside the right border of `column`, moves by the change to
// `width` pixels (halfway first, as a hand does) and releases; the grid is
// scrolled back to its start.
inline void dragBorder(QTableView* grid, int column, int width) {
    grid->scrollTo(grid->model()->index(0, column));
    QHeaderView* header = grid->horizontalHeader();
    const bool captionRow = header->isHidden();
    QWidget* surface = captionRow ? grid->viewport() : header->viewport();
    const int y = captionRow ? grid->rowViewportPosition(0) + grid->rowHeight(0) / 2 : header->height() / 2;
    const QPoint from(grid->columnViewportPosition(column) + grid->columnWidth(column) - 1, y);
    const QPoint to = from + QPoint(width - grid->columnWidth(column), 0);
    QTest::mouseMove(surface, from);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, (from + to) / 2);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    grid->horizontalScrollBar()->setValue(0);
}

// The column under a caption (spaces left out): in the header where it is
// shown, else in row 0.
inline int columnUnder(const QTableView* grid, const QString& caption) {
    const QAbstractItemModel* m = grid->model();
    const bool inHeader = !grid->horizontalHeader()->isHidden();
    for (int c = 1; c < m->columnCount(); ++c)
        if ((inHeader ? m->headerData(c, Qt::Horizontal) : m->index(0, c).data()).toString().remove(' ') == caption)
            return c;
    ADD_FAILURE() << "no column " << caption.toStdString();
    return 0;
}

}  // namespace jxc::test
