#pragma once
// Closing the document windows of a test's MDI area: each goes back to
// browsing first (the close guard refuses while adding or editing), and the
// stock-take pick dialog a stock-take window made goes with them.
#include "documents/template/DocWindow.h"
#include "picking/fAddToGrdpd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace jxc::test {

inline void closeDocWindows(QMdiArea& area) {
    for (QMdiSubWindow* s : area.subWindowList())
        if (auto* w = qobject_cast<DocWindow*>(s->widget())) w->model().setMode(DocMode::Browse);
    area.closeAllSubWindows();
    if (fAddToGrdpd::instance()) delete fAddToGrdpd::instance();
}

}  // namespace jxc::test
