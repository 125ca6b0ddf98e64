/*
 * Opens the sales window from the menu or from a list entry, after checking the operator's right.
 * Both ways share one window instance.
 */
#include "documents/sales/SaleWindows.h"

#include "common/ListRegistry.h"
#include "data/Hooks.h"
#include "documents/sales/fCHSalePX.h"

#include <QCheckBox>

namespace jxc {

namespace {

fCHSalePX* loadSalesWindow(QWidget* owner) {
    if (fCHSalePX* w = fCHSalePX::instance()) return w;
    auto* w = new fCHSalePX(owner);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

}  // namespace

void openSalesWindow(QWidget* owner, bool retail) {
    if (!operatorHasRight(saleConfig().right)) return;
    fCHSalePX* w = loadSalesWindow(owner);
    // A window left open by openSaleDocument is hidden first, so that exec() shows it afresh in
    // the chosen mode.
    w->hide();
    w->setRetail(retail);
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    w->exec();
}

bool openSaleDocument(QWidget* owner, const QString& danHao) {
    if (!operatorHasRight(saleConfig().right)) return false;
    // Must be read before loadSalesWindow, which may create the instance. A window made just for
    // this call is dropped when the number is not found; one already open stays.
    const bool fresh = fCHSalePX::instance() == nullptr;
    fCHSalePX* w = loadSalesWindow(owner);
    if (!w->locate(danHao)) {
        if (fresh) w->deleteLater();
        return false;
    }
    w->DoSplash();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

void installSales(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                  std::function<QWidget*()> owner) {
    // The owner is asked for at the time of the click, not at installation.
    setHandler(QStringLiteral("mnuSale1"), [owner] { openSalesWindow(owner(), false); });
    setHandler(QStringLiteral("mnuSale2"), [owner] { openSalesWindow(owner(), true); });
    // The same right as the menu.
    registerListTarget(
        saleConfig().headerTable, [owner](const QString& key) { return openSaleDocument(owner(), key); },
        saleConfig().right);
}

}  // namespace jxc
