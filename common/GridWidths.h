#pragma once
// The column widths of a document grid, in three layers:
// - the fitted widths: captions and a shop's usual content (fitGridColumns);
// - the operator's widths: a column border dragged with the mouse, in this
//   run or in an earlier one (kept in the settings store under the grid's
//   Tag, in design twips); a column dragged narrower than the hidden rule's
//   width is hidden;
// - the widening for long texts (widenColumnForText), on the columns the
//   operator did not size only.
// Only the operator's widths are stored: a column the operator never sized
// is fitted and widened afresh at every start. While 显示所有列 is ticked
// every column shows at its fitted width (a column dragged since then keeps
// its drag); cleared, the operator's widths come back.
// A grid whose header is hidden holds its captions in row 0: the column
// borders there are dragged as a header's would be.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QTableView;

namespace jxc {

class GridWidths : public QObject {
public:
    // Kept by the grid (a child of it). Made after the grid's own event
    // filters on its viewport, so that a drag on a border reaches it first.
    GridWidths(QTableView* grid, const QString& formatString);
    // The widths kept for a grid; nullptr for a grid that keeps none.
    static GridWidths* of(const QTableView* grid);

    // Fitted widths afresh, for the grid's size and captions (not shown yet).
    void fit();
    // The operator's widths stored under the grid's Tag, over those of this
    // run (not shown yet).
    void load();
    // The operator's widths into the settings store.
    void save();
    // Each column at its width (the operator's, else the fitted one), the
    // texts the grid holds widened again, and the grid scrolled back to its
    // first column.
    void restore();
    // load (a settings store that cannot be read changes nothing) and restore:
    // at the start and whenever the grid is cleared.
    void reload();
    // 显示所有列: ticked, every column fitted afresh and shown; cleared, the
    // operator's widths again. Shown at once.
    void setShowAll(bool on);
    // The operator's width rules this column: the widening leaves it alone.
    bool operatorSized(int column) const;
    // A width the operator gave a column; a width below the hidden rule's
    // hides it. Stored at once.
    void setByOperator(int column, int pixels);
    // Runs when a drag of a border ends: a window places its cell editor anew.
    std::function<void()> afterDrag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Stored;
    int columns() const;
    // The per-column records as many as the grid's columns.
    void track();
    std::optional<int> operatorWidth(int column) const;
    double scale() const;
    int fittedWidth(int column) const;
    // The column whose right border is under x in the caption row, or -1.
    int borderAt(const QPoint& pos) const;
    bool captionRowEvent(QEvent* event);

    QTableView* grid_;
    // The viewport the filter watches: the grid's where its captions are
    // row 0, else the header's.
    QWidget* captionViewport_ = nullptr;
    QWidget* headerViewport_ = nullptr;
    QString format_;
    std::vector<int> fitted_;
    std::vector<std::optional<int>> operator_;  // pixels; 0 hidden
    std::vector<bool> draggedSinceShowAll_;
    bool showAll_ = false;
    // A drag on the caption row: the column, where it began, its width then.
    int dragColumn_ = -1;
    int dragFromX_ = 0;
    int dragFromWidth_ = 0;
    bool splitCursor_ = false;
    // A press on the shown header: the columns it resized.
    bool headerPressed_ = false;
    std::vector<int> headerResized_;
};

}  // namespace jxc
