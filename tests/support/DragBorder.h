#pragma once
// A column border of a grid dragged with the mouse, as an operator sizes a
// column: on the caption row where the grid's header is hidden (its captions
// are row 0), else on the header.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace jxc::test {

// Presses just inside the right border of `column`, moves by the change to
// `width` pixels and releases; the grid is scrolled back to its start.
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
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    grid->horizontalScrollBar()->setValue(0);
}

}  // namespace jxc::test
