/*
 * Runs the purchase plan window on the plain document model, without the batch postings of the
 * issue documents. Layout, printing and window opening follow the family pattern, with a buyer's
 * signature as the third box. Picking goods differs, because the plan has no warehouse box from
 * which the dialog could take its stock.
 */
#include "documents/purchasing/fCHcgjh.h"

#include "documents/purchasing/fCHcgjhModel.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QLineEdit>

namespace jxc {

const QString fCHcgjh::kHint = QStringLiteral(
    "提示：1、如名录中没有入库货品的资料，请在名录中增加此货品的基本资料；2、缺省状态下一直回车直至弹出检索窗口,"
    "在编码列或名称列键入\"+\"或双击此列弹出检索货品窗口；3、在表格点击右键选择‘移除行’等操作；"
    "4、可拖动表格的列头设置列宽,关闭窗口后自动保存列宽；");
const QString fCHcgjh::kWarehousePrompt = QStringLiteral("输入在哪个库房检索货品的库存数:");

namespace {
// Cleared by Qt when the window is destroyed, so instance then returns nullptr.
QPointer<DocWindow> g_plan;
}

// There is no row for cboKF, in step with planConfig, whose header has no warehouse.
std::vector<DocLayoutItem> fCHcgjh::layout() {
    std::vector<DocLayoutItem> items = {
        {"lblTitle2", 2300, 100, 4000, 450},
        {"dtpDate", 1000, 640, 1500, 300, 900},  // as wide as the receipt's: the whole date shows
        {"txtDanHao", 3400, 640, 1800, 300, 900},
        {"txtBeiZhu", 5900, 640, 1450, 300, 600},
        {"txtYaoPingKaiJi", 1000, 1020, 1100, 300, 900},
        {"txtCangGuanYuan", 3000, 1020, 1100, 300, 760},
        {"txtCaiGouYuan", 4900, 1020, 1100, 300, 760},
    };
    // The height of 5888 is below 7000, so appendBody uses the compact buttons: 360 high with gaps
    // of 50, the last ending at 4990. The grid ends at 7350, just left of the buttons at 7480.
    appendBody(items, 1400, 7230, 3000, 8858, 5888, 7480);
    return items;
}

fCHcgjh::fCHcgjh(QWidget* parent)
    : FamilyDocWindow(std::make_unique<DocModel>(planConfig()), layout(), parent) {
    // These names must match the controls in planConfig's header, or the pointers stay null.
    txtYaoPingKaiJi = lineBox("txtYaoPingKaiJi");
    txtCangGuanYuan = lineBox("txtCangGuanYuan");
    txtCaiGouYuan = lineBox("txtCaiGouYuan");
    lblHint->setText(kHint);
    QFont hint = lblHint->font();
    hint.setPointSizeF(8);
    lblHint->setFont(hint);
    for (QLabel* t : lblTitle) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(15.75);
        f.setBold(true);
        f.setUnderline(true);
        t->setFont(f);
    }
}

fCHcgjh* fCHcgjh::instance() { return qobject_cast<fCHcgjh*>(g_plan.data()); }

fCHcgjh* fCHcgjh::open(QMdiArea* area) {
    return qobject_cast<fCHcgjh*>(openDocWindow(g_plan, planConfig(), [] { return new fCHcgjh; }, area));
}

void fCHcgjh::openPickDialog() {
    // "+" in the name cell: modal over this window, with the warehouse the
    // dialog last had. Otherwise the operator names the warehouse whose
    // stock the dialog shows (a cancelled box leaves it empty).
    if (pickFrom() == CellEditor::Name && pickByPlus()) {
        fAddToGrd::openFor(pickDialogOwner(), {}, true, true);
        // Leaving here keeps the warehouse question out of the "+" path.
        return;
    }
    const QString kf = prompter().inputBox(kWarehousePrompt, {}, {});
    fAddToGrd::openFor(pickDialogOwner(), kf, false, false);
}

// The empty warehouse name makes setPrintNames stop after its nine common names, before any
// warehouse look-up.
void fCHcgjh::SetPrintInfo() { setPrintNames(QStringLiteral("采购员"), QStringLiteral("txtCaiGouYuan"), {}); }

}  // namespace jxc
