#pragma once
// A cell whose column is too narrow for its text shows it cut, ending in
// "…"; pointing at such a cell shows the whole text in its tooltip.

class QAbstractItemView;

namespace jxc {

// From now on the view's cut cells show their whole texts as tooltips,
// whatever widths its columns take later. A cell with a tooltip of its own
// keeps it, and a cell shown whole shows the view's own tooltip as before.
// Calling it again changes nothing.
void tipCutCells(QAbstractItemView* view);

}  // namespace jxc
