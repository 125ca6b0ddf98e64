#pragma once
// Cells too narrow for their text: an item view draws such a text cut short
// with "…" at its end; with these tips, hovering over the cell shows the
// whole text in its tooltip. A cell whose text fits shows the cell's own
// tooltip, if any, else the view's.
class QAbstractItemView;

namespace jxc {

// Gives the view a delegate that paints as the standard one and adds the tips.
void showCutTextsInTips(QAbstractItemView* view);

}  // namespace jxc
