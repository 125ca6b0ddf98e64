/*
 * Shows the whole text of a cell in a tooltip when the cell is too narrow for it. The view passes
 * hover events to the delegate installed here, which answers for cut texts and leaves the rest to
 * the standard delegate.
 */
#include "common/CellTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace jxc {

namespace {

class WholeTextTips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // A cell with its own font is measured in that font.
            const QVariant own = index.data(Qt::FontRole);
            const QFontMetrics fm(own.isValid() ? own.value<QFont>() : option.font);
            // The room the style leaves the text inside the cell.
            const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            // With a margin of 3, a cell 60 pixels wide leaves 54: a text of 55 gets the tip.
            if (!text.isEmpty() && fm.horizontalAdvance(text) > option.rect.width() - 2 * margin) {
                QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

}  // namespace

void showCutTextsInTips(QAbstractItemView* view) {
    // The view does not take ownership of a delegate; as its parent it still deletes it.
    if (view) view->setItemDelegate(new WholeTextTips(view));
}

}  // namespace jxc
