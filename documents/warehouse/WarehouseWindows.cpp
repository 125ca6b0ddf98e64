/*
 * Builds the transfer and stock-take windows on the document template and connects them to the
 * menu, the document lists and their pick dialogs. Each kind has at most one window through its
 * open function, tracked by a pointer that turns null when the window is destroyed. Both share the
 * layout below the header rows and the way print values are gathered. While a number is typed, the
 * editor's text goes into the grid cell first and the model then recalculates the line from it.
 */
#include "documents/warehouse/WarehouseWindows.h"

#include "common/ListRegistry.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "documents/template/OpenDocWindow.h"
#include "masterdata/DataNavigator.h"
#include "picking/PickDialogs.h"
#include "picking/ActiveDocumentTarget.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdpd.h"
#include "platform/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace jxc {

const QString kWarehouseHint = QStringLiteral(
    "提示：1、缺省状态下一直回车直至弹出检索窗口,在编码列或名称列键入\"+\"或双击此列弹出检索药品窗口；"
    "2、在表格点击右键选择‘移除行’等操作；3、可拖动表格的列头设置列宽");

namespace {

// These pointers do not own the windows. Once one is null, the next open makes and loads a new
// window.
QPointer<fCHkctb> g_transfer;
QPointer<fCHkcpd> g_stockTake;

// The layout both windows share below their header rows (twips).
std::vector<DocLayoutItem> commonPlaces() {
    // Left, top, width and height. The grid ends at 120 + 10330 = 10450, as the hint does (4500 +
    // 5950), which leaves 110 twips before the button column at 10560.
    return {
        {"mfG", 120, 1500, 10330, 5800},
        {"lblRuKuSumCap", 120, 7400, 1100, 300},   {"lblRuKuSum", 1220, 7400, 1300, 300},
        {"lblChuKuSumCap", 2620, 7400, 1100, 300}, {"lblChuKuSum", 3720, 7400, 1300, 300},
        {"lblMoneyCap", 5120, 7400, 1000, 300},    {"lblMoney", 6120, 7400, 1300, 300},
        {"cekCol", 7700, 7400, 1500, 300},
        {"lblDta", 120, 7780, 640, 330},           {"Dta", 760, 7780, 3600, 330},
        {"lblHint", 4500, 7760, 5950, 660},
    };
}

// The print names in order, and their values by name (a warehouse by its name).
void setPrintInfo(const std::vector<std::pair<const char16_t*, QVariant>>& values,
                  const std::vector<std::pair<const char16_t*, QString>>& warehouses) {
    // The print lists are global, so whatever an earlier document left must go before this one's
    // values are added.
    colPrintNames.clear();
    colPrintValues.clear();
    for (const auto& [name, value] : values) {
        colPrintNames << QString::fromUtf16(name);
        colPrintValues.insert(QString::fromUtf16(name), value);
    }
    for (const auto& [name, code] : warehouses) {
        // The search leaves the shared warehouse recordset on the row it found, and the name is
        // read from that position.
        colPrintNames << QString::fromUtf16(name);
        // The code is compared as a value; an unknown code adds no value.
        if (g_rsKF && g_rsKF->findFirst([&](const Recordset& r) { return r.text(QStringLiteral("编号")) == code; }))
            colPrintValues.insert(QString::fromUtf16(name), g_rsKF->text(QStringLiteral("名称")));
    }
}

}  // namespace

// ---- Both windows -----------------------------------------------------------

WarehouseWindow::WarehouseWindow(std::unique_ptr<DocModel> model, QWidget* parent)
    : DocWindow(std::move(model), parent) {
    lblHint->setText(kWarehouseHint);
    // placeItems finds controls other than header boxes by objectName, so the navigator's label
    // needs the name the layout table uses for it.
    labels.value(QStringLiteral("Dta"))->setObjectName(QStringLiteral("lblDta"));
    // A handler the model already has is kept.
    if (!model_->onCancel) model_->onCancel = [this] { cmdCancel_Click(); };
}

void WarehouseWindow::placeFrom(const std::vector<DocLayoutItem>& table) {
    setTitle(3600, 120, 4800, 500);
    placeItems(table);
    QFont f = lblHint->font();
    f.setPointSizeF(8);
    lblHint->setFont(f);
    lblHint->setWordWrap(true);
    placeButtons(10560, 120, 1200, 420, 90);
    // The background label spans the whole form, so it is lowered beneath the other controls;
    // otherwise it could cover them.
    place(lblBack, 0, 0, 12000, 9000);
    lblBack->lower();
}

// ---- Transfer ----------------------------------------------------------------

fCHkctb::fCHkctb(QWidget* parent) : WarehouseWindow(std::make_unique<fCHkctbModel>(), parent) {
    // The target warehouse is a code-name combo like the source one.
    QWidget* line = boxes.value(QStringLiteral("cboMuBiao"));
    cboMuBiao = new QComboBox(this);
    cboMuBiao->setObjectName(QStringLiteral("cboMuBiao"));
    makeEntryCombo(cboMuBiao);
    installNumKeyFilter(cboMuBiao, {}, PasteRule::Keys);
    cboMuBiao->installEventFilter(this);
    // The new combo takes over both the window's box entry and the model's binding before the
    // template's box is deleted, so neither keeps pointing to a deleted widget.
    boxes.insert(QStringLiteral("cboMuBiao"), cboMuBiao);
    // The window owns this adapter; the model is handed only a plain pointer to it.
    muBiaoField_ = std::make_unique<WidgetField>(cboMuBiao);
    model_->bindField(QStringLiteral("cboMuBiao"), muBiaoField_.get());
    delete line;
    // A price the operator types (not one the editor only shows) is the price
    // of a batch the save makes in the target warehouse.
    connect(txtMoney, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int c = grid_->col();
        // The same editor serves the quantity column, whose typing is not a price.
        if (c != tbcol::InPrice && c != tbcol::OutPrice) return;
        // The cell is written first, so it already shows the typed price when the model is told to
        // keep it.
        grid_->setText(t);
        model_->keepTypedPrice(grid_->row(), c);
    });
}

fCHkctb::~fCHkctb() = default;

fCHkctb* fCHkctb::instance() { return g_transfer; }

fCHkctb* fCHkctb::open(QMdiArea* area) { return openDocWindow(g_transfer, transferConfig(), [] { return new fCHkctb; }, area); }

std::vector<DocLayoutItem> fCHkctb::layoutTable() {
    // The sixth number is the label width to the left of the box. The target label takes 900 twips
    // before 8400, so it starts near 7500, just clear of the source box, which ends at 5900 + 1500
    // = 7400.
    std::vector<DocLayoutItem> t = {
        {"dtpDate", 600, 720, 1500, 300, 560},
        {"txtDanHao", 2900, 720, 2000, 300, 560},
        {"cboKF", 5900, 720, 1500, 300, 700},
        {"cboMuBiao", 8400, 720, 1500, 300, 900},
        {"txtYaoPingKaiJi", 900, 1100, 1300, 300, 880},
        {"txtCangGuanYuan", 3050, 1100, 1300, 300, 760},
        {"txtJueShouRen", 5200, 1100, 1300, 300, 760},
        {"txtBeiZhu", 7300, 1100, 3100, 300, 700},
    };
    const auto common = commonPlaces();
    t.insert(t.end(), common.begin(), common.end());
    return t;
}

void fCHkctb::placeControls() { placeFrom(layoutTable()); }

void fCHkctb::fillCombos() {
    // The template knows only the source warehouse box; the target box belongs to this window and
    // is filled here.
    DocWindow::fillCombos();
    cboMuBiao->clear();
    KFCboFill(cboMuBiao);
}

void fCHkctb::openPickDialog() { fAddToGrd::openFor(pickDialogOwner(), warehouse(), false, false); }

// The unload request is ignored: the dialog is only hidden, after the save of an edit too.
void fCHkctb::hidePickDialog(bool) { fAddToGrd::hideDialog(); }

void fCHkctb::numberKeyUp(int r) {
    // An empty editor is not copied here, so the cell keeps its present content; for the two price
    // columns the textEdited handler has already written the empty text.
    if (!txtMoney->text().isEmpty()) grid_->setText(txtMoney->text());
    // The amounts always follow the cells, so an emptied quantity or price
    // clears them and the stored lines add up to the header's totals.
    model_->lineAmounts(r);
}

void fCHkctb::SetPrintInfo() {
    // This calls the helper with the small s above, not itself. The warehouses go in as codes and
    // are printed by name.
    setPrintInfo({{u"进价合计", lblRuKuSum->text()},
                  {u"售价合计", lblChuKuSum->text()},
                  {u"差价合计", lblMoney->text()},
                  {u"货品会计", model_->text(QStringLiteral("txtYaoPingKaiJi"))},
                  {u"仓管员", model_->text(QStringLiteral("txtCangGuanYuan"))},
                  {u"接收人", model_->text(QStringLiteral("txtJueShouRen"))},
                  {u"备注", txtBeiZhu->text()},
                  {u"单号", txtDanHao->text()},
                  {u"单号日期", model_->date()}},
                 {{u"调拨库房", warehouse()}, {u"接收库房", model_->text(QStringLiteral("cboMuBiao"))}});
}

bool fCHkctb::eventFilter(QObject* watched, QEvent* event) {
    // The target box behaves as the source box: type-ahead, the code kept on leaving.
    if (watched == cboMuBiao) {
        // On release the typed character is already in the box, so the type-ahead can search with
        // it.
        if (event->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Editing and movement keys are left out: completing after Backspace would put back
            // what was just removed, and after an arrow key it would disturb the cursor or the
            // selection.
            if (k != Qt::Key_Backspace && k != Qt::Key_Escape && k != Qt::Key_Space && k != Qt::Key_Left &&
                k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Return && k != Qt::Key_Enter)
                CboAutoFind(cboMuBiao);
        } else if (event->type() == QEvent::FocusOut) {
            CboSplit(cboMuBiao, false);
        }
        // Returning false lets the combo handle the event as usual; the template's filter is not
        // consulted for this box.
        return false;
    }
    return DocWindow::eventFilter(watched, event);
}

// ---- Stock-take --------------------------------------------------------------

fCHkcpd::fCHkcpd(QWidget* parent)
    : WarehouseWindow(std::make_unique<fCHkcpdModel>(), parent) {
    // The stock-take pick dialog acts on this window directly, never through frmActive.
    auto target = std::make_unique<ActiveDocumentTarget>();
    target->bind(this);
    target_ = std::move(target);
    // The template's three total labels are reused here for the value before the count, the value
    // after it and the gain or loss.
    labels.value(QStringLiteral("lblRuKuSum"))->setText(QStringLiteral("盘点前货值:"));
    labels.value(QStringLiteral("lblChuKuSum"))->setText(QStringLiteral("盘点后货值:"));
    labels.value(QStringLiteral("lblMoney"))->setText(QStringLiteral("损益合计:"));
    lblMoney->setToolTip(QString());
    QFont bold(QStringLiteral("宋体"));
    bold.setPointSizeF(10.5);
    bold.setBold(true);
    for (QLabel* l : {lblRuKuSum, lblChuKuSum, lblMoney}) l->setFont(bold);
}

fCHkcpd::~fCHkcpd() {
    // The pick dialog may still hold this window's target, which is destroyed with the window, so
    // it is detached first. Without a dialog there is nothing to detach.
    if (fAddToGrdpd::instance()) fAddToGrdpd::serve(nullptr);
}

fCHkcpd* fCHkcpd::instance() { return g_stockTake; }

fCHkcpd* fCHkcpd::open(QMdiArea* area) {
    fCHkcpd* w = openDocWindow(g_stockTake, stockTakeConfig(), [] { return new fCHkcpd; }, area);
    // Done on every opening, also when the window was already there, so the dialog's picks go to
    // it.
    if (w) fAddToGrdpd::serve(w->pickTarget());
    return w;
}

std::vector<DocLayoutItem> fCHkcpd::layoutTable() {
    // There is no target warehouse, so the first header row has three boxes with wider labels.
    std::vector<DocLayoutItem> t = {
        {"dtpDate", 900, 720, 1500, 300, 860},
        {"txtDanHao", 3500, 720, 2000, 300, 860},
        {"cboKF", 6600, 720, 1500, 300, 860},
        {"txtYaoPingKaiJi", 900, 1100, 1300, 300, 880},
        {"txtCangGuanYuan", 3050, 1100, 1300, 300, 760},
        {"txtQingLingRen", 5200, 1100, 1300, 300, 760},
        {"txtBeiZhu", 7300, 1100, 3100, 300, 700},
    };
    const auto common = commonPlaces();
    t.insert(t.end(), common.begin(), common.end());
    return t;
}

void fCHkcpd::placeControls() { placeFrom(layoutTable()); }

void fCHkcpd::openPickDialog() {
    // Served again right before opening, so the picks land in this window whatever target the
    // dialog had last.
    fAddToGrdpd::serve(pickTarget());
    fAddToGrdpd::open(pickDialogOwner(), false);
}

void fCHkcpd::hidePickDialog(bool) { fAddToGrdpd::hideDialog(); }

void fCHkcpd::numberKeyUp(int r) {
    // As in the transfer, an empty editor leaves the cell alone; the line is then recalculated by
    // the stock-take's own rule.
    if (!txtMoney->text().isEmpty()) grid_->setText(txtMoney->text());
    stockTake().CalcRow(r);
}

bool fCHkcpd::textCellValid(int col) {
    // A batch number changed: the line's book stock is that batch's.
    if (col == pdcol::Batch) stockTake().BookStockChanged(grid_->row());
    return DocWindow::textCellValid(col);
}

void fCHkcpd::SetPrintInfo() {
    // The totals keep the transfer's print names: 进价合计 carries the value before the count, 售价合计
    // the value after it and 差价合计 the gain or loss. A print layout must ask for them by these
    // names.
    setPrintInfo({{u"进价合计", lblRuKuSum->text()},
                  {u"售价合计", lblChuKuSum->text()},
                  {u"差价合计", lblMoney->text()},
                  {u"货品会计", model_->text(QStringLiteral("txtYaoPingKaiJi"))},
                  {u"仓管员", model_->text(QStringLiteral("txtCangGuanYuan"))},
                  {u"负责人", model_->text(QStringLiteral("txtQingLingRen"))},
                  {u"备注", txtBeiZhu->text()},
                  {u"单号", txtDanHao->text()},
                  {u"单号日期", model_->date()}},
                 {{u"盘点库房", warehouse()}});
}

// ---- Wiring ------------------------------------------------------------------

void installWarehouseWindows(std::function<QMdiArea*()> area, const MenuHandlerSetter& setMenuHandler) {
    // Without a menu setter only the menu entries are skipped; the list targets and the pick
    // opener are still registered.
    if (setMenuHandler) {
        // The area function is copied into the handler and called at each click, so the area need
        // not exist yet during the wiring.
        setMenuHandler(QStringLiteral("mnuCH"), [area] { fCHkctb::open(area()); });
        setMenuHandler(QStringLiteral("mnuKcpd"), [area] { fCHkcpd::open(area()); });
    }
    registerDocListTarget<fCHkctb>(transferConfig(), area);
    registerDocListTarget<fCHkcpd>(stockTakeConfig(), area);
    // The grid check of a stock-take without lines opens its pick dialog.
    setPickOpener(1, [] {
        if (fCHkcpd* w = fCHkcpd::instance()) fAddToGrdpd::serve(w->pickTarget());
        fAddToGrdpd::open(pickDialogOwner(), false);
    });
}

}  // namespace jxc
