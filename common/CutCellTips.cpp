/*
 * Shows the whole text of a truncated cell as a tooltip. An event filter on the view's viewport
 * measures the cell at the moment of pointing, so changed column widths need no notice. The view
 * owns the filter as its child.
 */
#include "common/CutCellTips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace jxc {

namespace {

class CutCellTipper : public QObject {
public:
    explicit CutCellTipper(QAbstractItemView* view) : QObject(view), view_(view) {
        setObjectName(QStringLiteral("CutCellTipper"));
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view_->indexAt(help->pos());
        // Returning false passes the event on, so the view handles a cell's own tip.
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || !isCut(index, text)) return false;
        QToolTip::showText(help->globalPos(), text, view_->viewport(), view_->visualRect(index));
        return true;
    }

private:
    // The text is wider than its cell leaves it: the cell beside the style's
    // text margins, in the cell's own font when it has one.
    bool isCut(const QModelIndex& index, const QString& text) const {
        const QVariant own = index.data(Qt::FontRole);
        const QFontMetrics metrics(own.isValid() ? own.value<QFont>() : view_->font());
        // With a style margin of 2 this takes off 2 * (2 + 1) = 6 pixels, so a 100 pixel cell
        // counts as cut above 94.
        const int margins = 2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1);
        return metrics.horizontalAdvance(text) > view_->visualRect(index).width() - margins;
    }

    QAbstractItemView* view_;
};

}  // namespace

void tipCutCells(QAbstractItemView* view) {
    // The object name set in the constructor marks a view that already has its filter.
    if (!view || view->findChild<QObject*>(QStringLiteral("CutCellTipper"), Qt::FindDirectChildrenOnly)) return;
    new CutCellTipper(view);
}

}  // namespace jxc
