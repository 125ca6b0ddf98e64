#pragma once
// How the sales window is opened: from the main menu ("货品批销" wholesale,
// "货品零售" retail), modal over the main window, and from a list of sales
// headers by a double-click, modeless on the document; both after the
// rights check for "销售单".
#include <QString>
#include <functional>

class QWidget;

namespace jxc {

class fCHSalePX;

// Both open nothing for an operator without 销售单, whichever path calls them.
// The window in the mode asked, shown modally over owner (opened maximised);
// returns when it closes.
void openSalesWindow(QWidget* owner, bool retail);
// The window (wholesale) on the sale numbered danHao, shown modeless; false
// when there is no such sale (the window is not kept then).
bool openSaleDocument(QWidget* owner, const QString& danHao);

// Installs the menu commands mnuSale1 and mnuSale2 through setHandler (the
// main window's) and the list window's double-click on 货品销售 rows.
void installSales(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                  std::function<QWidget*()> owner);

}  // namespace jxc
