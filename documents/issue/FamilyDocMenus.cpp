/*
 * Connects four menu commands to the document windows they open and registers each window class,
 * with its configuration, as a target of the document list. One template does both steps, so a
 * further window needs one more install line.
 */
#include "documents/issue/FamilyDocMenus.h"

#include "common/ListRegistry.h"
#include "documents/template/OpenDocWindow.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHkctzModel.h"

namespace jxc {

namespace {

template <typename W>
void install(const QString& menu, const DocConfig& cfg, const std::function<QMdiArea*()>& area,
             const MenuHandlerSetter& setHandler) {
    // The area function is copied into the handler and called when the menu item runs, not while
    // wiring; without one, open receives nullptr.
    if (setHandler) setHandler(menu, [area] { W::open(area ? area() : nullptr); });
    registerDocListTarget<W>(cfg, area);
}

}  // namespace

void installPlanReturnAndIssueWindows(std::function<QMdiArea*()> area, const MenuHandlerSetter& setHandler) {
    install<fCHcgjh>(QStringLiteral("mnuCHjiHua"), planConfig(), area, setHandler);
    install<fCHkctz>(QStringLiteral("mnuCHTZ"), returnConfig(), area, setHandler);
    install<fCHypql>(QStringLiteral("mnuCHqingLing"), requisitionConfig(), area, setHandler);
    install<fCHypsh>(QStringLiteral("mnuCHsunHao"), lossConfig(), area, setHandler);
}

}  // namespace jxc
