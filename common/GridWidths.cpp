/*
 * Keeps two widths per column, the one fitted to the contents and the one the operator dragged,
 * and decides which the grid shows. Mouse events caught by the event filter, on the header or on
 * row 0 when the header is hidden, end in setByOperator, which applies the width and saves it.
 * load only fills the operator's widths; restore puts them on the grid, so reload runs the two in
 * turn. The methods that fill or apply widths call track first, so that the per-column vectors
 * match the model's column count.
 */
#include "common/GridWidths.h"

#include "common/ColumnFit.h"
#include "common/GridSettings.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cstdlib>

namespace jxc {

// The operator's widths as the settings routines see a grid: LoadColWidth
// gives them, SaveColWidth stores them; columns the operator did not size
// keep no width.
class GridWidths::Stored : public ColumnWidthGrid {
public:
    explicit Stored(GridWidths& w) : w_(w), table_(w.grid_) {}
    QString gridTag() const override { return table_.gridTag(); }
    int columnCount() const override { return w_.columns(); }
    // A column without an operator width reports its fitted one, so LoadColWidth can test it
    // against the hidden rule; if that is too narrow, the 0 written back becomes an operator
    // width.
    int columnWidth(int column) const override {
        const std::optional<int> own = w_.operatorWidth(column);
        return own ? *own : w_.fittedWidth(column);
    }
    // Writes only to the vector, without a bounds check, so track has to have run; the grid itself
    // changes in restore.
    void setColumnWidth(int column, int pixels) override { w_.operator_[size_t(column)] = std::max(pixels, 0); }
    void setColumnAlignment(int column, Qt::Alignment alignment) override {
        table_.setColumnAlignment(column, alignment);
    }
    double widthScale() const override { return table_.widthScale(); }
    bool keepsWidth(int column) const override { return w_.operatorWidth(column).has_value(); }

private:
    GridWidths& w_;
    TableColumnWidths table_;
};

GridWidths::GridWidths(QTableView* grid, const QString& formatString)
    : QObject(grid), grid_(grid), format_(formatString) {
    setObjectName(QStringLiteral("gridWidths"));
    QHeaderView* header = grid_->horizontalHeader();
    // A drag goes down to the hidden rule's width and below, on the header as
    // on the caption row: the header's minimum also bounds setColumnWidth
    // where the header is hidden.
    header->setMinimumSectionSize(1);
    if (header->isHidden()) {
        captionViewport_ = grid_->viewport();
        captionViewport_->installEventFilter(this);
        captionViewport_->setMouseTracking(true);  // the resize cursor over a border
    } else {
        headerViewport_ = header->viewport();
        headerViewport_->installEventFilter(this);
        // sectionResized also fires when code sets a width, so only columns resized between a
        // press and its release count as the operator's.
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
            if (headerPressed_) headerResized_.push_back(column);
        });
    }
}

GridWidths* GridWidths::of(const QTableView* grid) {
    return grid ? grid->findChild<GridWidths*>(QStringLiteral("gridWidths"), Qt::FindDirectChildrenOnly) : nullptr;
}

int GridWidths::columns() const { return grid_->model() ? grid_->model()->columnCount() : 0; }

// Widths already held survive the resize; columns the model has gained start with no operator
// width and not dragged.
void GridWidths::track() {
    operator_.resize(size_t(columns()));
    draggedSinceShowAll_.resize(size_t(columns()), false);
}

std::optional<int> GridWidths::operatorWidth(int column) const {
    return column >= 0 && size_t(column) < operator_.size() ? operator_[size_t(column)] : std::nullopt;
}

double GridWidths::scale() const { return TableColumnWidths(grid_).widthScale(); }

int GridWidths::fittedWidth(int column) const {
    return size_t(column) < fitted_.size() ? fitted_[size_t(column)] : grid_->columnWidth(column);
}

void GridWidths::fit() {
    track();
    fitGridColumns(grid_, format_);
    fitted_.clear();
    for (int c = 0; c < columns(); ++c) fitted_.push_back(grid_->columnWidth(c));
}

void GridWidths::load() {
    track();
    Stored stored(*this);
    LoadColWidth(stored);
}

void GridWidths::save() {
    track();
    SaveColWidth(Stored(*this));
}

// While show-all is on, an operator width counts only if it was dragged since the switch. With 40
// held and 120 fitted, the column shows 120; dragged to 90 it shows 90, and keeps 90 when show-all
// goes off.
bool GridWidths::operatorSized(int column) const {
    return operatorWidth(column) && (!showAll_ || draggedSinceShowAll_[size_t(column)]);
}

void GridWidths::restore() {
    track();
    for (int c = 0; c < columns(); ++c) {
        const int width = operatorSized(c) ? *operator_[size_t(c)] : fittedWidth(c);
        grid_->setColumnHidden(c, width <= 0);
        if (width > 0) grid_->setColumnWidth(c, width);
    }
    widenColumnsForTexts(grid_);
    grid_->horizontalScrollBar()->setValue(0);
}

void GridWidths::reload() {
    // A failure while reading is swallowed, so the grid is still laid out from the widths read up
    // to then and the fitted ones.
    try {
        load();
    } catch (...) {
    }
    restore();
}

void GridWidths::setShowAll(bool on) {
    track();
    showAll_ = on;
    if (on) {
        // Only the marks are cleared, not the widths in operator_, so switching show-all off
        // brings the earlier ones back.
        std::fill(draggedSinceShowAll_.begin(), draggedSinceShowAll_.end(), false);
        fit();
    }
    restore();
}

void GridWidths::setByOperator(int column, int pixels) {
    track();
    if (column < 0 || column >= columns()) return;
    const bool hide = hidesColumn(pixels, scale());
    operator_[size_t(column)] = hide ? 0 : pixels;
    draggedSinceShowAll_[size_t(column)] = true;
    grid_->setColumnHidden(column, hide);
    if (!hide) grid_->setColumnWidth(column, pixels);
    // The width is already on the grid and in operator_, so a failed save does not undo the drag,
    // and the next save writes it again.
    try {
        save();
    } catch (...) {
    }
}

int GridWidths::borderAt(const QPoint& pos) const {
    const int top = grid_->rowViewportPosition(0);
    if (grid_->model()->rowCount() == 0 || pos.y() < top || pos.y() >= top + grid_->rowHeight(0)) return -1;
    // Within the header's grip margin of a column's right border, the nearest.
    const int grip = std::max(2, grid_->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, grid_));
    // Starting at grip + 1 and comparing with <= lets a grip of 4 accept a border 5 pixels away.
    // On a tie the later column wins: at x 102, with borders at 100 and 104, the second is chosen.
    int best = -1, bestDistance = grip + 1;
    for (int c = 0; c < columns(); ++c) {
        if (grid_->isColumnHidden(c)) continue;
        const int distance = std::abs(pos.x() - (grid_->columnViewportPosition(c) + grid_->columnWidth(c)));
        if (distance <= bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

bool GridWidths::captionRowEvent(QEvent* event) {
    QWidget* viewport = captionViewport_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton) return false;
        const int column = borderAt(m->position().toPoint());
        if (column < 0) return false;
        dragColumn_ = column;
        dragFromX_ = m->position().toPoint().x();
        dragFromWidth_ = grid_->columnWidth(column);
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint at = m->position().toPoint();
        if (dragColumn_ >= 0) {
            // Computed from the press, not from the last move, so clamping does not add up: a
            // width of 80 pressed at x 200 asks for 30 at x 150, and for 0, not -20, at x 100.
            // Nothing is saved until the release.
            grid_->setColumnWidth(dragColumn_, std::max(0, dragFromWidth_ + at.x() - dragFromX_));
            return true;
        }
        const bool onBorder = borderAt(at) >= 0;
        if (onBorder != splitCursor_) {
            splitCursor_ = onBorder;
            if (onBorder) viewport->setCursor(Qt::SplitHCursor);
            else viewport->unsetCursor();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (dragColumn_ < 0) return false;
        const int column = dragColumn_;
        dragColumn_ = -1;
        // A click on a border that moved nothing sets nothing.
        if (grid_->columnWidth(column) != dragFromWidth_) setByOperator(column, grid_->columnWidth(column));
        if (afterDrag) afterDrag();
        return true;
    }
    case QEvent::Leave:
        if (splitCursor_) viewport->unsetCursor();
        splitCursor_ = false;
        return false;
    default: return false;
    }
}

// The watched viewports are told apart by the pointers kept when the filter
// was installed: while the grid is destroyed its viewports still send events
// (hide, leave) through here, and the grid is then no longer a table view to
// ask for them.
bool GridWidths::eventFilter(QObject* watched, QEvent* event) {
    if (watched == captionViewport_) return captionRowEvent(event);
    if (watched == headerViewport_) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            headerPressed_ = true;
            headerResized_.clear();
        } else if (event->type() == QEvent::MouseButtonRelease && headerPressed_) {
            // Cleared before the loop below, because setByOperator resizes sections itself and
            // those signals must not be collected.
            headerPressed_ = false;
            std::vector<int> resized;
            resized.swap(headerResized_);
            std::sort(resized.begin(), resized.end());
            // One drag can signal the same column many times: 2, 2, 2, 3 becomes 2, 3, so each
            // column is set and saved once.
            resized.erase(std::unique(resized.begin(), resized.end()), resized.end());
            for (int c : resized) setByOperator(c, grid_->columnWidth(c));
            if (!resized.empty() && afterDrag) afterDrag();
        }
    }
    return false;
}

}  // namespace jxc
