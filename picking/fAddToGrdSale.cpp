#include "picking/fAddToGrdSale.h"

#include "data/DocGrid.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "picking/fAddToGrd.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace jxc {

namespace {

QPointer<fAddToGrdSale> g_sale;

// Sales grid columns the dialog writes.
enum : int { Code = 1, Name = 2, Unit = 5, Qty = 6, Price = 7, Batch = 9, Pack = 15 };

}  // namespace

fAddToGrdSale::fAddToGrdSale(QWidget* parent) : PickCore(parent) {
    setObjectName(QStringLiteral("fAddToGrdSale"));
    addZeroStockBox(QStringLiteral("CekNoSplash0"));
    lblTip->setText(QStringLiteral(
        "   没有找到药品资料.输入编号、拼音码、药品名称后敲回车。示例查找阿莫西林胶囊： (1)输入编码‘10010502’；"
        "(2)确定阿莫西林胶囊的编码前两位为10，键入10后回车，再在备选药品中选中；(3)输入名称的关键字‘西林’后回车；"
        "(4)输入‘阿莫+’后回车，再在备选药品中选中,后面‘+’号表示找出首字包含‘阿莫’字的所有药品；(5)输入拼音码‘amxljn’回车检索。"));
    frameCaptions({{"capBianMa", u"编号:"}, {"capMingCheng", u"名称:"}, {"capChanDi", u"厂商:"},
                   {"capPingYin", u"批文:"}, {"capGuiGe", u"规格:"}, {"capZhenSanBi", u"整散比:"},
                   {"capBaoZhang", u"中包装"}, {"capKc", u"现库存:"}});
    addBand({"linBand"});
    txtChuKuJia->setFont(txtEnter->font());  // 宋体 10.5 pt bold, as the input and quantity boxes
    applyLayout(layoutTable(), 6180, 4605);
    // The purchase price is never shown (a double-click on the price box tells it).
    txtRuKuJia->hide();
    lblRuKuJia->hide();
    txtChuKuJia->installEventFilter(this);
    Frame1->hide();
    finishSetup();
    bBatchPick = false;
}

fAddToGrdSale::~fAddToGrdSale() = default;

std::vector<LayoutItem> fAddToGrdSale::layoutTable() {
    // The shared dialog's list and details frame in their places; below, a
    // wider band: 输入 and 单位 in the first row, 数量 and the sale price in the second.
    std::vector<LayoutItem> items = fAddToGrd::listAndDetailsLayout();
    items.insert(items.end(), {
        {"fraBand", 120, 3020, 5940, 1460},
        {"lblEnter", 240, 3180, 500, 300},
        {"txtEnter", 740, 3120, 2700, 420},
        {"lblDanWeiCap", 3580, 3180, 500, 300},
        {"cboDanWei", 4080, 3120, 1860, 420},
        {"linBand", 180, 3700, 5820, 30},
        {"lblValue", 240, 3880, 500, 300},
        {"txtValue", 740, 3820, 1800, 380},
        {"lblChuKuJia", 2700, 3880, 900, 300},
        {"txtChuKuJia", 3600, 3820, 2340, 380},
    });
    return items;
}

PickTarget* fAddToGrdSale::target() {
    ActiveDocument* doc = activeDocument();
    auto* t = doc ? dynamic_cast<PickTarget*>(doc) : nullptr;
    return t && t->caption() == kSalesCaption ? t : nullptr;
}

void fAddToGrdSale::ClearTag() {
    PickCore::ClearTag();
    setWidgetTag(lblZhenSanBi, QString());
}

QString fAddToGrdSale::defaultUnit(const GoodsItem& g) const {
    PickTarget* t = const_cast<fAddToGrdSale*>(this)->target();
    const bool retail = t && t->memberText(QStringLiteral("cek")) == QLatin1String("1");
    return retail ? g.looseUnit : g.wholeUnit;
}

void fAddToGrdSale::unitChanged() {
    // The marks stay: a batch already chosen stays chosen.
    showPrices(unitText());
    refreshStock(false);
    if (lblKc->text().isEmpty()) setDetail(lblKc, QStringLiteral("未指定库房"));
}

void fAddToGrdSale::enterOnGoods() {
    if (stockStep(Icon::Critical)) return;
    if (unitStep()) return;
    if (quantityStep(Icon::Critical, false)) return;
    if (widgetTag(txtEnter) != QLatin1String("T")) {
        BatchRequest req;
        req.packingField = true;
        req.skipWhenEmpty = false;
        req.iPiHaoIndex = Batch;
        req.iValueIndex = Qty;
        req.iOpration = 11;
        req.packingLabel = lblZhenSanBi;
        if (batchStep(req)) return;
    }
    if (checkZero(txtValue, QStringLiteral("1")) || confirmOnce(txtChuKuJia) || checkZero(txtChuKuJia)) return;
    if (writeLine() < 0) return;
    afterLine(true, false);
}

void fAddToGrdSale::lineColumns(DocGrid& g, int r) {
    // The goods' own code and name: the labels may show them cut short.
    g.setTextMatrix(r, Code, goods_.code);
    g.setTextMatrix(r, Name, goods_.name);
    g.setTextMatrix(r, Unit, unitText());
    g.setTextMatrix(r, Qty, plainNumber(Val(txtValue->text())));
    g.setTextMatrix(r, Price, Format(Val(txtChuKuJia->text()), QStringLiteral("0.000")));
    g.setTextMatrix(r, Batch, txtValue->toolTip());
    g.setTextMatrix(r, Pack, widgetTag(lblZhenSanBi));
}

// The sales window's look-up completes the line from the batch (the unit
// and the price written here stay).
void fAddToGrdSale::completeLine(PickTarget& t) { t.findGoods(QString(), QString()); }

bool fAddToGrdSale::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtChuKuJia && e->type() == QEvent::MouseButtonDblClick) {
        prompter().msgBox(txtRuKuJia->text(), Buttons::OK, Icon::Information);
        return true;
    }
    return PickCore::eventFilter(watched, e);
}

fAddToGrdSale* fAddToGrdSale::instance() { return g_sale.data(); }

void fAddToGrdSale::openFor(QWidget* salesWindow, const QString& warehouse) {
    if (!g_sale || g_sale->isUnloaded()) g_sale = new fAddToGrdSale(salesWindow);
    g_sale->sKF = warehouse;
    g_sale->placeBottomRight();
    g_sale->exec();
}

void fAddToGrdSale::unload() {
    if (g_sale && !g_sale->isUnloaded()) g_sale->unloadDialog();
}

}  // namespace jxc
