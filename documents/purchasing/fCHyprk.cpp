/*
 * Lays out the goods receipt window over fCHyprkModel and fills in what the shared document window
 * leaves open: the supplier list, the goods pick dialog, the recalculation while a number is
 * typed, and the values for printing. Amounts and saving stay with the model; the code here moves
 * texts between controls, grid and print lists. The open window is held in g_receipt, which open
 * fills and instance returns.
 */
#include "documents/purchasing/fCHyprk.h"

#include "common/ListRegistry.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrdrk.h"
#include "platform/Recordset.h"
#include "documents/template/OpenDocWindow.h"
#include "masterdata/DataNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace jxc {

const QString fCHyprk::kHint = QStringLiteral(
    "提示：1、如名录中没有入库货品的资料，请在名录中增加此货品的基本资料；2、缺省状态下一直回车直至弹出检索窗口,"
    "在编码列或名称列键入\"+\"或双击此列弹出检索货品窗口；3、在表格点击右键选择‘移除行’等操作；"
    "4、可拖动表格的列头设置列宽,关闭窗口后自动保存列宽；");

namespace {
QPointer<fCHyprk> g_receipt;
}

fCHyprk::fCHyprk(QWidget* parent) : DocWindow(std::make_unique<fCHyprkModel>(), parent) {
    // These members are second pointers to boxes the base class has already made. A name that is
    // missing from the map or belongs to another kind of control gives null.
    cboGHS = partyBox;
    txtYaoPingKaiJi = qobject_cast<QLineEdit*>(boxes.value("txtYaoPingKaiJi"));
    txtCangGuanYuan = qobject_cast<QLineEdit*>(boxes.value("txtCangGuanYuan"));
    txtCaiGouYuan = qobject_cast<QLineEdit*>(boxes.value("txtCaiGouYuan"));
    lblHint->setText(kHint);
}

// The QPointer clears itself when the window is destroyed, so this is null while no receipt window
// exists.
fCHyprk* fCHyprk::instance() { return g_receipt; }

void fCHyprk::placeControls() {
    setTitle(3600, 120, 4800, 500);
    placeBox("dtpDate", 600, 720, 1500, 300, 560);
    placeBox("txtDanHao", 2900, 720, 2000, 300, 560);
    placeBox("cboKF", 5950, 720, 1300, 300, 900);
    placeBox("cboGHS", 7950, 720, 2450, 300, 700);
    placeBox("txtYaoPingKaiJi", 900, 1100, 1300, 300, 880);
    placeBox("txtCangGuanYuan", 3050, 1100, 1300, 300, 760);
    placeBox("txtCaiGouYuan", 5200, 1100, 1300, 300, 760);
    placeBox("txtBeiZhu", 7300, 1100, 3100, 300, 700);
    place(mfG, 120, 1500, 10330, 4780);
    // A total is a label 900 wide with its value 1400 wide beside it, 2300 together. The starts
    // 120, 2500 and 4880 lie 2380 apart, which leaves a gap of 80.
    auto total = [this](QLabel* value, const char* name, int left) {
        place(labels.value(QString::fromUtf8(name)), left, 6360, 900, 300);
        place(value, left + 900, 6360, 1400, 300);
    };
    total(lblRuKuSum, "lblRuKuSum", 120);
    total(lblChuKuSum, "lblChuKuSum", 2500);
    total(lblMoney, "lblMoney", 4880);
    place(cekCol, 7300, 6360, 1500, 300);
    place(labels.value("Dta"), 120, 6740, 640, 330);
    place(Dta, 760, 6740, 3600, 330);
    place(lblHint, 4500, 6700, 5950, 720);
    QFont f = lblHint->font();
    f.setPointSizeF(8);
    lblHint->setFont(f);
    placeButtons(10560, 120, 1200, 420, 90);
    place(lblBack, 0, 0, 12000, 7860);
    // The background spans the whole window, so it has to go to the bottom of the stack or it
    // could cover the controls placed before it.
    lblBack->lower();
}

void fCHyprk::fillCombos() {
    DocWindow::fillCombos();
    cboGHS->clear();
    // Without a loaded supplier recordset the box stays empty.
    if (g_rsGHS) BanHaoCboFill(cboGHS, *g_rsGHS);
}

void fCHyprk::openPickDialog() { fAddToGrdrk::openFor(pickDialogOwner(), this); }

void fCHyprk::hidePickDialog(bool unload) {
    if (unload) fAddToGrdrk::unloadInstance();
    else fAddToGrdrk::hideDialog();
}

// Carries the typed number into the grid's current cell and reckons row r again, so the current
// cell must lie in row r. An empty editor or a row without a code changes nothing. Typing 12 as 数量
// at a 进价 of 2.5 gives a 金额 of 30.00.
void fCHyprk::numberKeyUp(int r) {
    if (txtMoney->text().isEmpty() || grid_->textMatrix(r, rk::Code).isEmpty()) return;
    grid_->setText(txtMoney->text());
    model_->lineAmounts(r);
}

// Both lists are rebuilt on every call: colPrintNames keeps the order, colPrintValues the value
// under each name that has one.
void fCHyprk::SetPrintInfo() {
    colPrintNames.clear();
    colPrintValues.clear();
    auto add = [](const char* name, const QVariant& v) {
        colPrintNames << QString::fromUtf8(name);
        colPrintValues.insert(QString::fromUtf8(name), v);
    };
    add("进价合计", lblRuKuSum->text());
    add("售价合计", lblChuKuSum->text());
    add("差价合计", lblMoney->text());
    add("货品会计", txtYaoPingKaiJi->text());
    add("仓管员", txtCangGuanYuan->text());
    add("采购员", txtCaiGouYuan->text());
    add("备注", txtBeiZhu->text());
    add("单号", txtDanHao->text());
    add("单号日期", model_->date());
    const QString kf = model_->roleText(HeaderRole::Warehouse);
    if (g_rsKF) {
        // The warehouse box holds the 编号 but the page shows the 名称, read from the row this search
        // stops on. An unknown 编号 leaves the name listed without a value; with no warehouse
        // recordset the name is not listed either.
        const bool found = g_rsKF->findFirst([&](const Recordset& r) { return r.text(QStringLiteral("编号")) == kf; });
        if (found) add("入库库房", g_rsKF->text(QStringLiteral("名称")));
        else colPrintNames << QStringLiteral("入库库房");
    }
    add("供应商", cboGHS->currentText());
}

fCHyprk* fCHyprk::open(QMdiArea* area) { return openDocWindow(g_receipt, receiptConfig(), [] { return new fCHyprk; }, area); }

// The area is passed on as a function and not called here, so the MDI area need not exist yet.
void installReceiptWindow(std::function<QMdiArea*()> area) {
    registerDocListTarget<fCHyprk>(receiptConfig(), std::move(area));
}

}  // namespace jxc
