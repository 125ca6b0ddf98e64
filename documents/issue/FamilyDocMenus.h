#pragma once
// Start-up wiring of the purchase plan, stock return, loss and requisition
// windows: their menu items (采购计划单 F2, 库存退货单 F7, 请领单(出库) F4,
// 损耗单(出库) F5; the main window checks each item's right before it runs
// it, and the navigation links run the same items) and the list window's
// double-click on a listed document.
#include <QString>
#include <functional>

class QMdiArea;

namespace jxc {

using MenuHandlerSetter = std::function<void(const QString& command, std::function<void()> handler)>;

// area gives the main window's MDI area; setHandler registers a menu item's handler.
void installPlanReturnAndIssueWindows(std::function<QMdiArea*()> area, const MenuHandlerSetter& setHandler);

}  // namespace jxc
