/*
 * Checks the right of a document kind and hosts its window in the MDI area, in the order the
 * opening template needs: right, adding a new window, showing.
 */
#include "documents/template/OpenDocWindow.h"

#include "common/FormScale.h"
#include "data/Hooks.h"
#include "documents/template/DocWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace jxc {

bool mayOpenDocKind(const DocConfig& cfg) {
    return cfg.right.isEmpty() || operatorHasRight(cfg.right);
}

void addToArea(DocWindow* w, QMdiArea* area) {
    QMdiSubWindow* sub = addChildWindow(area, w);
    // deleteLater waits for the event loop, so the subwindow outlasts the signal its child is
    // still sending.
    if (sub) QObject::connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
}

void showInArea(DocWindow* w, QMdiArea* area) {
    QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
    frame->showMaximized();
    w->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && area) area->setActiveSubWindow(sub);
    w->Form_Activate();
}

}  // namespace jxc
