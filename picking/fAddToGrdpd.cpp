/*
 * Takes a count from a typed search to a written stock-take line, adding to PickCore the steps a
 * count needs. Enter drives it: enterOnGoods runs again on each press, stops at the first step
 * still open (unit, batch, quantities, prices) and writes the line once none is left. Progress is
 * kept in widget tags, which ClearTag empties, and the chosen batch number travels in the tooltip
 * of txtValue. The dialog, the stock-take it serves and that window are shared by the whole file,
 * so serve() must run before target() or warehouseCode() can give a result.
 */
#include "picking/fAddToGrdpd.h"

#include "picking/fAddToGrd.h"
#include "picking/GoodsSearch.h"

#include "data/DocGrid.h"
#include "data/StockLedger.h"
#include "data/Validators.h"
#include "platform/Value.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

namespace {

// Becomes null by itself when the main window destroys the dialog, so load() then builds a new one
// instead of using a dead pointer.
QPointer<fAddToGrdpd> g_dialog;
PickTarget* g_stockTake = nullptr;
// Guards the raw g_stockTake pointer: once the window is destroyed this turns null, and
// g_stockTake is not dereferenced after that.
QPointer<QWidget> g_stockTakeWindow;

}  // namespace

std::vector<LayoutItem> fAddToGrdpd::layoutTable() {
    // The shared dialog's list and details frame, without its zero-stock box;
    // the band of entry boxes below is this dialog's own.
    std::vector<LayoutItem> items;
    for (const LayoutItem& i : fAddToGrd::listAndDetailsLayout())
        if (QByteArray(i.name) != "cek") items.push_back(i);
    items.insert(items.end(), {
        {"lblBeiXuan", 120, 100, 2400, 280},
        {"fraBand", 120, 3020, 5760, 1400},
        {"lblEnter", 240, 3180, 500, 300},
        {"txtEnter", 740, 3120, 1500, 420},
        {"lblDanWeiCap", 2340, 3180, 500, 300},
        {"cboDanWei", 2840, 3120, 1000, 420},
        {"lblNum1", 3940, 3180, 700, 300},
        {"txtNum1", 4640, 3120, 1180, 420},
        {"linBand", 180, 3700, 5640, 30},
        {"lblValue", 240, 3880, 700, 300},
        {"txtValue", 940, 3820, 1040, 380},
        {"lblRuKuJia", 2040, 3880, 760, 300},
        {"txtRuKuJia", 2800, 3820, 1060, 380},
        {"lblChuKuJia", 3920, 3880, 760, 300},
        {"txtChuKuJia", 4680, 3820, 1140, 380},
    });
    return items;
}

fAddToGrdpd::fAddToGrdpd(QWidget* parent) : PickCore(parent) {
    setObjectName(QStringLiteral("fAddToGrdpd"));
    setWindowTitle(QStringLiteral("回车确定,按ESC键退出本窗口,空格键返回输入框"));
    lblTip->setText(kTip);
    auto* beiXuan = new QLabel(QStringLiteral("备选货品:"), this);
    beiXuan->setObjectName(QStringLiteral("lblBeiXuan"));
    frameCaptions({{"capBianMa", u"编号:"}, {"capMingCheng", u"名称:"}, {"capChanDi", u"厂商:"},
                   {"capPingYin", u"批文:"}, {"capGuiGe", u"规格:"}, {"capZhenSanBi", u"整散比:"},
                   {"capBaoZhang", u"中包装:"}, {"capKc", u"现库存:"}});
    // The book quantity gets its own box here, while the core's txtValue is relabelled below to
    // hold the counted quantity.
    lblNum1 = new QLabel(QStringLiteral("盘点前:"), this);
    lblNum1->setObjectName(QStringLiteral("lblNum1"));
    txtNum1 = new QLineEdit(this);
    txtNum1->setObjectName(QStringLiteral("txtNum1"));
    addNumberBox(txtNum1);
    lblValue->setText(QStringLiteral("盘点后:"));
    QFont boxFont(QStringLiteral("宋体"), 9);
    boxFont.setBold(true);
    for (QLineEdit* box : {txtEnter, txtNum1, txtValue, txtRuKuJia, txtChuKuJia}) box->setFont(boxFont);
    addBand({"linBand"});
    applyLayout(layoutTable(), 6000, 4500);
    Frame1->hide();
    finishSetup();
    bBatchPick = false;
}

// The window is asked for once, here, while the target is known to be alive. Passing nullptr
// clears both pointers.
void fAddToGrdpd::serve(PickTarget* stockTake) {
    g_stockTake = stockTake;
    g_stockTakeWindow = stockTake ? stockTake->window() : nullptr;
}

// Tests the window, not g_stockTake, because the raw pointer stays non-null after the stock-take
// has been destroyed.
PickTarget* fAddToGrdpd::target() { return g_stockTakeWindow ? g_stockTake : nullptr; }

QString fAddToGrdpd::warehouseCode() const {
    return g_stockTakeWindow && g_stockTake ? g_stockTake->warehouse() : QString();
}

void fAddToGrdpd::updateWarehouse() { sKF = warehouseCode(); }

void fAddToGrdpd::refreshOnActivation() { refreshStock(false); }

// The core shows the item first, so that stock() belongs to the new goods. The figure is for the
// whole item at this point; bookStockOfBatch replaces it once a batch is chosen.
void fAddToGrdpd::showGoods(const GoodsItem& g) {
    PickCore::showGoods(g);
    txtNum1->setText(plainNumber(stock()));
}

void fAddToGrdpd::clearOnMiss() {
    txtChuKuJia->clear();
    txtNum1->clear();
    txtValue->clear();
    cboDanWei->setEditText(QString());
    cboDanWei->setCurrentIndex(-1);
}

void fAddToGrdpd::unitChanged() {
    showPrices(unitText());
    refreshStock(false);
    // The book stock follows the unit; a batch must be chosen again (ClearTag).
    txtNum1->setText(plainNumber(stock()));
    // With the marks gone, the next Enter asks for the two quantities again, so figures typed for
    // the old unit are not written unconfirmed under the new one.
    ClearTag();
}

void fAddToGrdpd::ClearTag() {
    PickCore::ClearTag();
    setWidgetTag(txtNum1, QString());
    setWidgetTag(txtValue, QString());
}

// Needs the batch number in the tooltip of txtValue, so it must follow a completed batch step. A
// look-up that yields no value counts as a book stock of 0.
void fAddToGrdpd::bookStockOfBatch() {
    const std::optional<double> q = GetBatchKcShu(warehouseCode(), goods_.code, txtValue->toolTip(), unitText());
    txtNum1->setText(plainNumber(q.value_or(0)));
}

// Each early return ends this press and leaves the dialog waiting for the next Enter.
void fAddToGrdpd::enterOnGoods() {
    if (unitStep()) return;
    if (widgetTag(txtEnter) != QLatin1String("T")) {
        BatchRequest req;
        req.zeroRowsToo = true;
        req.skipWhenEmpty = false;
        // These two indexes must agree with lineColumns, which puts the batch number in column 10
        // and the counted quantity in column 6. The chooser uses them to read what the grid
        // already holds.
        req.iPiHaoIndex = 10;
        req.iValueIndex = 6;
        req.iOpration = 8;
        if (batchStep(req)) return;
        bookStockOfBatch();
    }
    // The order is the order in which the operator is led through the boxes: || stops at the first
    // one still open, so later boxes are not looked at during this press.
    if (confirmOnce(txtNum1) || confirmOnce(txtValue) || checkZero(txtRuKuJia) || checkZero(txtChuKuJia)) return;
    // A negative result means no line was written; the entries stay as they are and afterLine is
    // skipped.
    if (writeLine() < 0) return;
    afterLine(false, true);
}

// The difference is signed, after minus before: a book stock of 100 counted as 97 gives -3, a
// shortage. It is rounded because subtracting doubles leaves traces, such as 10.3 - 10.1 not being
// exactly 0.2. Column 8 is filled by writePrices from priceColumns.
void fAddToGrdpd::lineColumns(DocGrid& g, int r) {
    const double before = Val(txtNum1->text()), after = Val(txtValue->text());
    g.setTextMatrix(r, 4, unitText());
    g.setTextMatrix(r, 5, plainNumber(before));
    g.setTextMatrix(r, 6, plainNumber(after));
    g.setTextMatrix(r, 7, plainNumber(RoundQuantity(after - before)));
    writePrices(g, r);
    g.setTextMatrix(r, 10, txtValue->toolTip());
}

QList<QWidget*> fAddToGrdpd::entryBoxes() const { return {txtNum1, txtValue, txtRuKuJia, txtChuKuJia}; }
QList<QWidget*> fAddToGrdpd::spaceOnLeave() const { return {txtEnter, txtNum1, txtValue}; }
QList<QWidget*> fAddToGrdpd::spaceOffOnEnter() const {
    return {txtEnter, txtNum1, txtValue, txtRuKuJia, txtChuKuJia};
}

fAddToGrdpd* fAddToGrdpd::instance() { return g_dialog.data(); }

fAddToGrdpd* fAddToGrdpd::load(QWidget* mainWindow) {
    // An unloaded dialog can still exist as an object, so a non-null pointer is not enough. The
    // position is set on creation alone, so a reused dialog stays where the operator moved it.
    if (!g_dialog || g_dialog->isUnloaded()) {
        g_dialog = new fAddToGrdpd(mainWindow);
        g_dialog->placeBottomRight();
    }
    return g_dialog;
}

void fAddToGrdpd::open(QWidget* mainWindow, bool modal) {
    fAddToGrdpd* d = load(mainWindow);
    // exec() blocks until the dialog closes. A dialog that is already on screen is just raised,
    // even when modal is asked for.
    if (modal && !d->isVisible()) {
        d->exec();
        return;
    }
    d->show();
    d->raise();
    d->activateWindow();
}

void fAddToGrdpd::hideDialog() {
    if (g_dialog && !g_dialog->isUnloaded()) g_dialog->hide();
}

}  // namespace jxc
