/*
 * Routes a request for a pick dialog by its kind number. installPickDialogs stores the owner
 * callback, registers its openers and sets the hook, which looks the kind up in the map each time
 * it runs, so setPickOpener may also be called later.
 */
#include "picking/PickDialogs.h"

#include "data/Globals.h"
#include "data/Hooks.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdrk.h"

#include <QHash>

namespace jxc {

namespace {

std::function<QWidget*()>& owner() {
    static std::function<QWidget*()> f;
    return f;
}

QHash<int, std::function<void()>>& openers() {
    static QHash<int, std::function<void()>> map;
    return map;
}

}  // namespace

QWidget* pickDialogOwner() { return owner() ? owner()() : nullptr; }

void setPickOpener(int kind, std::function<void()> opener) { openers().insert(kind, std::move(opener)); }

void installPickDialogs(std::function<QWidget*()> mainWindow) {
    owner() = std::move(mainWindow);
    // keepWarehouse is true here, so the warehouse argument is ignored and sKF stays as it was.
    const auto shared = [] { fAddToGrd::openFor(pickDialogOwner(), QString(), true, false); };
    setPickOpener(0, shared);
    setPickOpener(10, shared);
    setPickOpener(2, [] {
        if (ActiveDocument* doc = activeDocument()) fAddToGrdrk::openFor(pickDialogOwner(), doc);
    });
    hookShowPickDialog = [](int kind) {
        const auto it = openers().constFind(kind);
        if (it != openers().constEnd() && it.value()) it.value()();
    };
}

void openGoodsFinder(const QString& warehouse) { fAddToGrd::openFinder(pickDialogOwner(), warehouse); }

}  // namespace jxc
