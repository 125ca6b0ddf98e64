#pragma once
// Opening the one window of a document kind in the MDI area: made and loaded
// when it is not open, then shown maximised, activated and told so.
#include "common/ListRegistry.h"
#include "documents/template/DocConfig.h"

#include <QPointer>
#include <functional>

class QMdiArea;

namespace jxc {

class DocWindow;

// Puts a new window into the area as a subwindow that goes with it.
void addToArea(DocWindow* w, QMdiArea* area);
// Shows the window's frame maximised, activates it in the area and runs its
// activation.
void showInArea(DocWindow* w, QMdiArea* area);

// True when the operator holds the right of the document kind (the right
// its menu item asks for); a refusal has told the operator.
bool mayOpenDocKind(const DocConfig& cfg);

// The one window of the kind `cfg` in `slot`: nullptr when the operator lacks
// the kind's right, whatever path opens it and whether the window is open or
// not; else made by `make` and loaded when it is not open (the slot holds it
// while it loads), nullptr when its load failed (the window closed itself).
template <class W, class Make>
W* openDocWindow(QPointer<W>& slot, const DocConfig& cfg, Make make, QMdiArea* area) {
    if (!mayOpenDocKind(cfg)) return nullptr;
    if (!slot) {
        W* w = make();
        slot = w;
        addToArea(w, area);
        w->Form_Load();
        if (!slot) return nullptr;
    }
    showInArea(slot, area);
    return slot;
}

// A document listed from the kind's header table opens in the kind's window
// (W::open in the area), which shows it; the list asks the kind's right first,
// as its menu item does.
template <class W>
void registerDocListTarget(const DocConfig& cfg, std::function<QMdiArea*()> area) {
    registerListTarget(
        cfg.headerTable,
        [area](const QString& key) {
            W* w = W::open(area ? area() : nullptr);
            return w && w->locateFromList(key);
        },
        cfg.right);
}

}  // namespace jxc
