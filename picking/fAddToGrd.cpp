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

QPointer<fAddToGrd> g_instance;

}  // namespace

std::vector<LayoutItem> fAddToGrd::layoutTable() {
    return {
        {"cek", 120, 60, 2900, 300},
        {"lstBeiXuan", 120, 420, 2400, 2520},
        {"lblTip", 2640, 120, 3240, 2820},
        {"Frame1", 2640, 60, 3240, 2880},
        {"capBianMa", 120, 260, 780, 280},    {"lblBianMa", 900, 260, 2250, 280},
        {"capMingCheng", 120, 580, 780, 280}, {"lblMingCheng", 900, 580, 2250, 280},
        {"capChanDi", 120, 900, 780, 280},    {"lblChanDi", 900, 900, 2250, 280},
        {"capPingYin", 120, 1220, 780, 280},  {"lblPingYin", 900, 1220, 2250, 280},
        {"capGuiGe", 120, 1540, 780, 280},    {"lblGuiGe", 900, 1540, 2250, 280},
        {"capZhenSanBi", 120, 1860, 780, 280}, {"lblZhenSanBi", 900, 1860, 2250, 280},
        {"capBaoZhang", 120, 2180, 780, 280}, {"lblBaoZhang", 900, 2180, 2250, 280},
        {"capKc", 120, 2500, 780, 280},       {"lblKc", 900, 2500, 2250, 280},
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

fAddToGrd::fAddToGrd(QWidget* parent) : PickCore(parent), adapter_(std::make_unique<ActiveDocumentTarget>()) {
    setObjectName(QStringLiteral("fAddToGrd"));
    addZeroStockBox(QStringLiteral("CekNoSplash0"));
    lblTip->setText(kTip);
    const struct {
        const char* name;
        const char16_t* text;
    } captions[] = {{"capBianMa", u"编号:"}, {"capMingCheng", u"名称:"}, {"capChanDi", u"厂商:"},
                    {"capPingYin", u"批文:"}, {"capGuiGe", u"规格:"},    {"capZhenSanBi", u"整散比:"},
                    {"capBaoZhang", u"中包装:"}, {"capKc", u"现库存:"}};
    for (const auto& c : captions) frameCaption(QString::fromLatin1(c.name), QString::fromUtf16(c.text));
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraBand"));
    band->setFrameShape(QFrame::Box);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("linBand"));
    line->setFrameShape(QFrame::HLine);
    band->lower();
    applyLayout(layoutTable(), 6000, 4575);
    Frame1->hide();
    finishSetup();
    ResizeForm(this);
    bBatchPick = false;
}

fAddToGrd::~fAddToGrd() = default;

PickTarget* fAddToGrd::target() {
    if (frmActive.data() == this) return nullptr;  // the finder serves no document
    ActiveDocument* doc = activeDocument();
    if (!doc) return nullptr;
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

bool fAddToGrd::stockFilterApplies() { return targetCaption() != QStringLiteral("采购计划"); }

fAddToGrd* fAddToGrd::instance() { return g_instance.data(); }

fAddToGrd* fAddToGrd::load(QWidget* mainWindow) {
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
