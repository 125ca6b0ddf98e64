/*
 * Turns a goods item and the operator's figures into a new receipt line, proposing prices and
 * expiry for confirmation on the way. Showing an item fills the boxes; after that each Enter runs
 * enterOnGoods, which stops at the first box still open and writes the line when none is left.
 * Tags on the boxes remember what has been confirmed, and ClearTag resets them. A single shared
 * instance is reused for successive receipts, so openFor sets the receipt before showing it, and
 * the receipt's window is checked before the receipt is touched.
 */
#include "picking/fAddToGrdrk.h"

#include "common/FormScale.h"
#include "data/DocGrid.h"
#include "data/Fillers.h"
#include "data/Validators.h"
#include "picking/ActiveDocumentTarget.h"
#include "platform/Clock.h"
#include "platform/Value.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace jxc {

namespace {

// Turns null when the dialog is destroyed along with its owner, so openFor can tell that a new one
// is needed.
QPointer<fAddToGrdrk> g_instance;
// The mark set on the expiry box once its default date has been proposed.
const QString kT = QStringLiteral("T");

}  // namespace

// The tip and Frame1 lie over each other (both at left 2740, 3260 wide), so one hides the other.
// The packing and maker row at 4700 lies below the band, which ends at 2980 + 1640 = 4620.
std::vector<LayoutItem> fAddToGrdrk::layoutTable() {
    return {
        {"capBeiXuan", 120, 60, 1200, 280},
        {"lstBeiXuan", 120, 360, 2500, 2520},
        {"lblTip", 2740, 120, 3260, 2760},
        {"Frame1", 2740, 60, 3260, 2820},
        // Eight rows of details: their left edges and widths (their tops and
        // heights are laid out for the screen when the dialog is set up).
        {"capBianMa", 120, 260, 780, 280},    {"lblBianMa", 900, 260, 2260, 280},
        {"capMingCheng", 120, 550, 780, 280}, {"lblMingCheng", 900, 550, 2260, 280},
        {"capChanDi", 120, 840, 780, 280},    {"lblChanDi", 900, 840, 2260, 280},
        {"capPingYin", 120, 1130, 780, 280},  {"lblPingYin", 900, 1130, 2260, 280},
        {"capGuiGe", 120, 1420, 780, 280},    {"lblGuiGe", 900, 1420, 2260, 280},
        {"capZhenSanBi", 120, 1710, 780, 280}, {"lblZhenSanBi", 900, 1710, 2260, 280},
        {"capBaoZhang", 120, 2000, 780, 280}, {"lblBaoZhang", 900, 2000, 2260, 280},
        {"capKc", 120, 2290, 780, 280},       {"lblKc", 900, 2290, 2300, 480},
        {"fraBand", 120, 2980, 5880, 1640},
        {"lblEnter", 200, 3120, 500, 300},     {"txtEnter", 700, 3060, 1700, 380},
        {"lblDanWeiCap", 2480, 3120, 500, 300}, {"cboDanWei", 2980, 3060, 1000, 380},
        {"lblRuKuJia", 4060, 3120, 680, 300},  {"txtRuKuJia", 4740, 3060, 1180, 380},
        {"linBand1", 180, 3500, 5760, 30},
        {"lblChuKuJia", 200, 3620, 500, 300},  {"txtChuKuJia", 700, 3560, 1700, 380},
        {"lblChuKuJia2", 2480, 3620, 560, 300}, {"txtChuKuJia2", 3040, 3560, 940, 380},
        {"lblLingShu", 4060, 3620, 680, 300},  {"txtLingShu", 4740, 3560, 1180, 380},
        {"linBand2", 180, 4000, 5760, 30},
        {"lblValue", 200, 4120, 500, 300},     {"txtNum", 700, 4060, 1700, 380},
        // The date box takes room from the batch box (which scrolls while typing)
        // and from its short label, so that the short date shows whole.
        {"lblPiHao", 2480, 4120, 500, 300},    {"txtPiHao", 2980, 4060, 840, 380},
        {"lblXiaoQi", 3880, 4120, 440, 300},   {"dtpXiaoQi", 4320, 4060, 1600, 380},
        {"lblBaoZhuang", 200, 4760, 500, 300}, {"txtBaoZhang", 700, 4700, 1700, 380},
        {"capQiYe", 2480, 4760, 500, 300},     {"lblQiYe", 2980, 4760, 2940, 300},
    };
}

// The adapter is made once and kept for the dialog's life; target() binds it to the current
// receipt when it is needed.
fAddToGrdrk::fAddToGrdrk(QWidget* parent) : PickCore(parent), adapter_(std::make_unique<ActiveDocumentTarget>()) {
    setObjectName(QStringLiteral("fAddToGrdrk"));
    lblTip->setText(kTip);
    frameCaptions({{"capBianMa", u"编号:"}, {"capMingCheng", u"名称"}, {"capChanDi", u"产地:"},
                   {"capPingYin", u"批文:"}, {"capGuiGe", u"规 格"}, {"capZhenSanBi", u"整散比:"},
                   {"capBaoZhang", u"中包装:"}, {"capKc", u"现库存:"}});
    const auto label = [this](const char* name, const char16_t* text) {
        auto* l = new QLabel(QString::fromUtf16(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    label("capBeiXuan", u"备选货品:");
    lblEnter->setText(QStringLiteral("输入"));
    lblDanWeiCap->setText(QStringLiteral("单位"));
    lblRuKuJia->setText(QStringLiteral("进价:"));
    lblChuKuJia->setText(QStringLiteral("售价:"));
    lblValue->setText(QStringLiteral("数量"));
    label("lblChuKuJia2", u"售价2:");
    label("lblLingShu", u"零售价:");
    label("lblPiHao", u"货号");
    label("lblXiaoQi", u"效期:");
    label("lblBaoZhuang", u"包装:");
    label("capQiYe", u"厂商:");
    lblQiYe = label("lblQiYe", u"");
    // An alias, not a second box: what the core does to txtValue happens to txtNum. The object
    // name is changed to agree with the entry in the layout table.
    txtNum = txtValue;
    txtNum->setObjectName(QStringLiteral("txtNum"));
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    txtChuKuJia2 = box("txtChuKuJia2");
    txtLingShu = box("txtLingShu");
    txtPiHao = box("txtPiHao");
    txtPiHao->setToolTip(QStringLiteral("填入入库药品批号，如果是中药，可填入六位数日期"));
    txtBaoZhang = box("txtBaoZhang");
    // Just the two added price boxes are registered as number boxes; the batch number and the
    // packing are free text.
    addNumberBox(txtChuKuJia2);
    addNumberBox(txtLingShu);
    dtpXiaoQi = new QDateEdit(today(), this);
    dtpXiaoQi->setObjectName(QStringLiteral("dtpXiaoQi"));
    dtpXiaoQi->setCalendarPopup(true);
    dtpXiaoQi->setDisplayFormat(shortDateFormat());
    QFont f(QStringLiteral("宋体"), 9, QFont::Bold);
    for (QLineEdit* e : {txtEnter, txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtNum, txtPiHao, txtBaoZhang})
        e->setFont(f);
    addBand({"linBand1", "linBand2"});
    applyLayout(layoutTable(), 6120, 5235);
    setTabOrder(txtEnter, cboDanWei);
    finishSetup();
}

// Defined here because destroying the unique_ptr needs the complete ActiveDocumentTarget type,
// which the header merely forward-declares.
fAddToGrdrk::~fAddToGrdrk() = default;

// Goes to the first of the month two years on, then one month forward and one day back, which
// copes with month lengths and the year's end. 2024-02-10 gives 2026-02-01, then 2026-03-01, then
// 2026-02-28; a day in December 2024 gives 2026-12-31.
QDate fAddToGrdrk::defaultExpiry(const QDate& day) {
    return QDate(day.year() + 2, day.month(), 1).addMonths(1).addDays(-1);
}

// The window is stored separately in a QPointer because receipt_ is a raw pointer and does not
// notice when the receipt is destroyed.
void fAddToGrdrk::setReceipt(ActiveDocument* receipt) {
    receipt_ = receipt;
    receiptWindow_ = receipt ? receipt->widget() : nullptr;
}

PickTarget* fAddToGrdrk::target() {
    if (!receiptWindow_ || !receipt_) return nullptr;  // closed: never touched
    // A receipt that is itself a PickTarget is used directly; any other goes through the adapter.
    // Binding on each call keeps the adapter on the current receipt after setReceipt. The dialog
    // owns the adapter, so callers must not delete the result.
    if (auto* own = dynamic_cast<PickTarget*>(receipt_)) return own;
    adapter_->bind(receipt_);
    return adapter_.get();
}

QString fAddToGrdrk::warehouseCode() const {
    if (!receiptWindow_ || !receipt_) return {};
    return receipt_->warehouse();
}

// Replaces the core's version without calling it. Once the marks are empty, the next Enter asks
// for the prices and the expiry again.
void fAddToGrdrk::ClearTag() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtPiHao,
                                                     dtpXiaoQi, txtBaoZhang})
        setWidgetTag(w, QString());
}

void fAddToGrdrk::refreshOnActivation() { lookUpTyped(txtEnter->text()); }

// As the other dialogs, but the frame's 产地 row shows the origin and the
// maker has its own label below the band.
void fAddToGrdrk::fillDetails(const GoodsItem& g) {
    // Must come first: the origin set below replaces what the core puts into lblChanDi.
    PickCore::fillDetails(g);
    setDetail(lblChanDi, g.origin);
    setDetail(lblQiYe, g.maker);
    txtBaoZhang->setText(g.packing);
}

void fAddToGrdrk::showGoods(const GoodsItem& g) {
    tryStep([&] { fillDetails(g); });
    tryStep([&] {
        QPalette pal = txtPiHao->palette();
        if (g.noBatch) {
            // A single space, not an empty text, is what lineColumns later writes as the batch
            // number of such goods.
            txtPiHao->setText(QStringLiteral(" "));
            txtPiHao->setEnabled(false);
            // The box takes the window's background so that it looks unavailable; the other branch
            // restores the normal colour, since the same box serves the next goods.
            pal.setColor(QPalette::Base, palette().color(QPalette::Window));
            // This date also makes enterOnGoods pass over the expiry step, which compares against
            // it.
            dtpXiaoQi->setDate(noBatchExpiry());
            dtpXiaoQi->setEnabled(false);
        } else {
            // A starting value; enterOnGoods replaces it with the default expiry when it reaches
            // that step.
            dtpXiaoQi->setDate(today());
            dtpXiaoQi->setEnabled(true);
            txtPiHao->clear();
            txtPiHao->setEnabled(true);
            pal.setColor(QPalette::Base, txtEnter->palette().color(QPalette::Base));
        }
        txtPiHao->setPalette(pal);
    });
    // Emptied first, or the units of the previous goods would stay in the list. The whole unit is
    // selected before showPrices below, which reads the unit from this box.
    cboDanWei->clear();
    cboDanWei->addItem(g.wholeUnit);
    cboDanWei->addItem(g.looseUnit);
    cboDanWei->setCurrentIndex(0);
    tryStep([this] { showPrices(unitText()); });
    tryStep([this] { refreshStock(true); });
}

// A price the catalogue does not have leaves its box empty instead of showing 0, so missing and
// zero can be told apart. The loose format makes a difference for the retail price alone: two
// decimals per loose unit, three per whole unit. If both units have the same name, the whole
// unit's format applies.
void fAddToGrdrk::showPrices(const QString& unit) {
    const bool whole = unit == goods_.wholeUnit;
    const auto put = [&](QLineEdit* box, double price, bool set, const char* looseFormat) {
        if (set) showPrice(box, goodsPrice(price, unit), QString::fromLatin1(whole ? "0.000" : looseFormat));
        else box->clear();
    };
    put(txtRuKuJia, goods_.purchase, goods_.purchaseSet, "0.000");
    put(txtChuKuJia, goods_.sale, goods_.saleSet, "0.000");
    put(txtChuKuJia2, goods_.sale2, goods_.sale2Set, "0.000");
    put(txtLingShu, goods_.retail, goods_.retailSet, "0.00");
}

void fAddToGrdrk::unitChanged() {
    tryStep([this] { showPrices(unitText()); });
    tryStep([this] { refreshStock(false); });
}

void fAddToGrdrk::clearOnMiss() {
    for (QLineEdit* e : {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtPiHao}) e->clear();
    cboDanWei->setCurrentIndex(-1);
    dtpXiaoQi->setDate(today());
}

// lblQiYe is this dialog's own label, so it is emptied here; otherwise the maker of the previous
// goods would stay on screen.
void fAddToGrdrk::goodsMissing() { setDetail(lblQiYe, QString()); }

void fAddToGrdrk::enterOnGoods() {
    if (unitStep()) return;
    // || stops at the first box still open, so one press deals with one box. Purchase and sale
    // price are confirmed and then checked for zero; the second sale price and the retail price
    // are confirmed without a zero check.
    if (confirmOnce(txtRuKuJia) || checkZero(txtRuKuJia) || confirmOnce(txtChuKuJia) || checkZero(txtChuKuJia) ||
        confirmOnce(txtChuKuJia2) || confirmOnce(txtLingShu) || checkZero(txtNum) || checkEmpty(txtPiHao))
        return;
    // Takes two presses. The first finds no mark, sets it, proposes the default (on 2024-05-14
    // that is 2026-05-31) and stops with the focus on the date. The second finds the mark and goes
    // on, leaving a date the operator has changed in between as it is.
    if (dtpXiaoQi->date() != noBatchExpiry() && widgetTag(dtpXiaoQi).isEmpty()) {
        setWidgetTag(dtpXiaoQi, kT);
        dtpXiaoQi->setDate(defaultExpiry(today()));
        focusOn(dtpXiaoQi, false);
        return;
    }
    // On a negative result no line was written, and the entries stay for another attempt.
    if (writeLine() < 0) return;
    afterLine(true, false);
}

void fAddToGrdrk::lineColumns(DocGrid& g, int r) {
    g.setTextMatrix(r, 5, unitText());
    g.setTextMatrix(r, 6, txtNum->text());
    // Fills columns 7, 9, 10 and 11 from the price boxes, as listed in priceColumns; a change to
    // the grid's columns must be made there too.
    writePrices(g, r);
    g.setTextMatrix(r, 12, txtPiHao->text());
    // ISO form: the receipt's line check and save read it on any system.
    g.setTextMatrix(r, 13, dtpXiaoQi->date().toString(QStringLiteral("yyyy-MM-dd")));
    g.setTextMatrix(r, 17, txtBaoZhang->text());
}

// The picker's own key-down comes before the window's Enter handling, so a
// line written by this Enter still ends in the input box.
void fAddToGrdrk::enterKeyDown(QWidget* where) {
    if (where == dtpXiaoQi) focusOn(txtBaoZhang, true);
}

QList<QWidget*> fAddToGrdrk::entryBoxes() const {
    return {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtNum, txtPiHao};
}

QList<QWidget*> fAddToGrdrk::spaceOnLeave() const { return {txtEnter, txtChuKuJia2, txtLingShu, txtNum, txtPiHao}; }

QList<QWidget*> fAddToGrdrk::spaceOffOnEnter() const {
    return {txtEnter, txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtNum, txtPiHao};
}

fAddToGrdrk* fAddToGrdrk::instance() { return g_instance.data(); }

void fAddToGrdrk::openFor(QWidget* mainWindow, ActiveDocument* receipt) {
    // An unloaded dialog may still exist as an object, so both conditions are tested. A reused
    // dialog keeps its place on the screen.
    if (!g_instance || g_instance->isUnloaded()) {
        g_instance = new fAddToGrdrk(mainWindow);
        g_instance->placeBottomRight();
    }
    // Must precede show(): activation repeats the look-up, which should already see the new
    // receipt and its warehouse.
    g_instance->setReceipt(receipt);
    g_instance->show();
    g_instance->raise();
    g_instance->activateWindow();
}

// Hiding keeps the object, so the next openFor shows the same dialog again. Nothing is created
// when there is none.
void fAddToGrdrk::hideDialog() {
    if (g_instance && !g_instance->isUnloaded()) g_instance->hide();
}

// The pointer is not reset here; openFor recognises the unloaded dialog by isUnloaded() and builds
// a new one.
void fAddToGrdrk::unloadInstance() {
    if (g_instance) g_instance->unloadDialog();
}

}  // namespace jxc
