#pragma once
// The main-window menu items that open the query windows, and what each does
// once the item's own rights check has passed.
#include <QString>
#include <functional>
#include <vector>

namespace jxc::reports {

struct ReportMenuItem {
    QString menuName;
    std::function<void()> open;
};
const std::vector<ReportMenuItem>& reportMenuItems();

}  // namespace jxc::reports
