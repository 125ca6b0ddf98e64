/*
 * Keeps one instance of the pick dialog and points it at whatever document is active. load()
 * creates or reuses the dialog, openFor() and openFinder() show it, and target() works out at each
 * call which document receives the lines. In finder mode frmActive is the dialog itself, so
 * target() gives null and the caption comes from the dialog's own title. The caption in turn
 * decides whether the zero-stock filter is in force.
 */
#include "picking/fAddToGrd.h"

#include "common/FormScale.h"
#include "data/Globals.h"
#include "picking/ActiveDocumentTarget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

namespace jxc {

namespace {

// Turns null by itself when the owning window deletes the dialog, so load() then builds a new one
// instead of returning a dead pointer.
QPointer<fAddToGrd> g_instance;

}  // namespace

std::vector<LayoutItem> fAddToGrd::layoutTable() {
    return {
        {"cek", 120, 60, 2900, 300},
        {"lstBeiXuan", 120, 420, 2400, 2520},
        {"lblTip", 2640, 420, 3240, 2520},
        {"Frame1", 2640, 360, 3240, 2640},
        // Eight rows of details: their left edges and widths (their tops and
        // heights are laid out for the screen when the dialog is set up).
        {"capBianMa", 120, 230, 780, 260},    {"lblBianMa", 900, 230, 2250, 260},
        {"capMingCheng", 120, 500, 780, 260}, {"lblMingCheng", 900, 500, 2250, 260},
        {"capChanDi", 120, 770, 780, 260},    {"lblChanDi", 900, 770, 2250, 260},
        {"capPingYin", 120, 1040, 780, 260},  {"lblPingYin", 900, 1040, 2250, 260},
        {"capGuiGe", 120, 1310, 780, 260},    {"lblGuiGe", 900, 1310, 2250, 260},
        {"capZhenSanBi", 120, 1580, 780, 260}, {"lblZhenSanBi", 900, 1580, 2250, 260},
        {"capBaoZhang", 120, 1850, 780, 260}, {"lblBaoZhang", 900, 1850, 2250, 260},
        {"capKc", 120, 2120, 780, 260},       {"lblKc", 900, 2120, 2280, 480},
        {"fraBand", 120, 3020, 5760, 1460},
        {"lblEnter", 240, 3180, 500, 300},
        {"txtEnter", 740, 3120, 1900, 420},
        {"lblDanWeiCap", 2760, 3180, 500, 300},
        {"cboDanWei", 3260, 3120, 1000, 420},
        {"lblValue", 4360, 3180, 500, 300},
        {"txtValue", 4860, 3120, 960, 420},
        {"linBand", 180, 3700, 5640, 30},
        {"lblRuKuJia", 240, 3880, 900, 300},
        {"txtRuKuJia", 1140, 3820, 1500, 380},
        {"lblChuKuJia", 2860, 3880, 900, 300},
        {"txtChuKuJia", 3760, 3820, 1500, 380},
    };
}

std::vector<LayoutItem> fAddToGrd::listAndDetailsLayout() {
    std::vector<LayoutItem> items;
    // lblKc at 2120 is kept and fraBand at 3020 is dropped, since the test is strict.
    for (const LayoutItem& i : layoutTable())
        if (i.top < 3020) items.push_back(i);  // 3020 twips: the band's top
    return items;
}

fAddToGrd::fAddToGrd(QWidget* parent) : PickCore(parent), adapter_(std::make_unique<ActiveDocumentTarget>()) {
    setObjectName(QStringLiteral("fAddToGrd"));
    addZeroStockBox(QStringLiteral("CekNoSplash0"));
    lblTip->setText(kTip);
    frameCaptions({{"capBianMa", u"编号:"}, {"capMingCheng", u"名称:"}, {"capChanDi", u"厂商:"},
                   {"capPingYin", u"批文:"}, {"capGuiGe", u"规格:"}, {"capZhenSanBi", u"整散比:"},
                   {"capBaoZhang", u"中包装:"}, {"capKc", u"现库存:"}});
    addBand({"linBand"});
    applyLayout(layoutTable(), 6000, 4575);
    // Frame1 lies over the same area as lblTip, so it starts hidden to leave the search hint
    // readable.
    Frame1->hide();
    finishSetup();
    bBatchPick = false;
}

// The main window's shutdown deletes a dialog that is still loaded: its
// zero-stock tick is kept as Esc would keep it.
fAddToGrd::~fAddToGrd() {
    if (!isUnloaded()) tryStep([this] { saveSettings(); });
}

PickTarget* fAddToGrd::target() {
    if (frmActive.data() == this) return nullptr;  // the finder serves no document
    ActiveDocument* doc = activeDocument();
    if (!doc) return nullptr;
    // A window that implements PickTarget is used directly, another one through the adapter. That
    // one adapter is bound again at a later call, so a pointer from target() must not be kept.
    if (auto* own = dynamic_cast<PickTarget*>(doc)) return own;
    adapter_->bind(doc);
    return adapter_.get();
}

QString fAddToGrd::targetCaption() {
    if (frmActive.data() == this) return windowTitle();
    PickTarget* t = target();
    return t ? t->caption() : QString();
}

void fAddToGrd::afterActivation() {
    if (cek) cek->setEnabled(targetCaption() != QStringLiteral("采购计划"));
}

// With no target the caption is empty, which differs from the purchase plan's, so the filter
// applies.
bool fAddToGrd::stockFilterApplies() { return targetCaption() != QStringLiteral("采购计划"); }

fAddToGrd* fAddToGrd::instance() { return g_instance.data(); }

fAddToGrd* fAddToGrd::load(QWidget* mainWindow) {
    // An unloaded dialog may still exist as an object, so a non-null pointer alone is not enough
    // to reuse it.
    if (!g_instance || g_instance->isUnloaded()) {
        g_instance = new fAddToGrd(mainWindow);
        g_instance->placeBottomRight();
    }
    return g_instance;
}

void fAddToGrd::openFor(QWidget* mainWindow, const QString& warehouse, bool keepWarehouse, bool modal) {
    fAddToGrd* d = load(mainWindow);
    if (!keepWarehouse) d->sKF = warehouse;
    if (modal) {
        if (d->isVisible()) {
            // Already shown modeless: bring it forward instead of a second, modal showing.
            d->raise();
            d->activateWindow();
            return;
        }
        d->exec();
        return;
    }
    d->show();
    d->raise();
    d->activateWindow();
}

void fAddToGrd::openFinder(QWidget* mainWindow, const QString& warehouse) {
    fAddToGrd* d = load(mainWindow);
    // Both are set before show(), so a call to target() made while the dialog comes up already
    // finds finder mode.
    frmActiveDoc = nullptr;
    frmActive = d;
    d->sKF = warehouse;
    d->show();
    d->raise();
    d->activateWindow();
}

void fAddToGrd::hideDialog() {
    if (g_instance && !g_instance->isUnloaded()) g_instance->hide();
}

}  // namespace jxc
