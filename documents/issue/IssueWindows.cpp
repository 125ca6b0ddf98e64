/*
 * Presents the loss document and the requisition as two thin classes over one window. The shared
 * constructor creates the batch model from the given configuration, hands the layout to the family
 * window and then styles the controls that the base has made. Each concrete class adds its third
 * signature box and keeps its open window in a file-level pointer, which open and instance use.
 */
#include "documents/issue/IssueWindows.h"

#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"

#include <QLabel>
#include <QLineEdit>

namespace jxc {

const QString IssueDocWindow::kHint = QStringLiteral(
    "提示：1、缺省状态下一直回车直至弹出检索窗口,在编码列或名称列键入\"+\"或双击此列弹出检索货品窗口；"
    "2、在表格点击右键选择‘移除行’等操作；3、可拖动表格的列头设置列宽,关闭窗口后自动保存列宽；");

std::vector<DocLayoutItem> IssueDocWindow::layoutFor(const char* thirdControl) {
    std::vector<DocLayoutItem> items = {
        {"lblTitle2", 4000, 120, 4400, 500},
        {"dtpDate", 700, 720, 1500, 300, 560},
        {"txtDanHao", 3000, 720, 2000, 300, 560},
        {"cboKF", 6100, 720, 1500, 300, 900},
        {"txtYaoPingKaiJi", 900, 1100, 1300, 300, 880},
        {"txtCangGuanYuan", 3050, 1100, 1300, 300, 760},
        {thirdControl, 5200, 1100, 1300, 300, 760},
        {"txtBeiZhu", 7300, 1100, 3100, 300, 700},
    };
    // The grid starts at 120 and is 10330 wide, so it ends at 10450; the buttons begin at 10560
    // and end at 11760, inside the width of 12000.
    appendBody(items, 1500, 10330, 5800, 12000, 9000, 10560);
    return items;
}

IssueDocWindow::IssueDocWindow(DocConfig cfg, const char* thirdControl, QString thirdName, QString warehouseName,
                               QWidget* parent)
    : FamilyDocWindow(std::make_unique<BatchDocModel>(std::move(cfg)), layoutFor(thirdControl), parent),
      thirdControl_(QString::fromLatin1(thirdControl)),
      thirdName_(std::move(thirdName)),
      warehouseName_(std::move(warehouseName)) {
    // Looked up only after the base constructor has run, because the boxes come from there.
    txtYaoPingKaiJi = lineBox("txtYaoPingKaiJi");
    txtCangGuanYuan = lineBox("txtCangGuanYuan");
    lblHint->setText(kHint);
    QFont hint = lblHint->font();
    hint.setPointSizeF(8);
    lblHint->setFont(hint);
    for (QLabel* t : lblTitle) {
        QFont f(QStringLiteral("黑体"));
        f.setPointSizeF(15.75);
        f.setBold(true);
        f.setUnderline(true);
        t->setFont(f);
    }
}

// The values are read from the boxes at each call, so it has to run again after the document
// changes.
void IssueDocWindow::SetPrintInfo() { setPrintNames(thirdName_, thirdControl_, warehouseName_); }

namespace {
// A QPointer becomes null when its window is destroyed, so a closed and deleted window leaves no
// dangling pointer. The base type lets both slots go to the same openDocWindow.
QPointer<DocWindow> g_loss, g_requisition;
}

// The warehouse prints under 报损库房, while its box on the window is labelled 损耗库房; changing one does
// not change the other.
fCHypsh::fCHypsh(QWidget* parent)
    : IssueDocWindow(lossConfig(), "txtShenhe", QStringLiteral("审核"), QStringLiteral("报损库房"), parent) {
    txtShenhe = lineBox("txtShenhe");
}

// Gives nullptr while no such window exists; it does not create one.
fCHypsh* fCHypsh::instance() { return qobject_cast<fCHypsh*>(g_loss.data()); }

fCHypsh* fCHypsh::open(QMdiArea* area) {
    return qobject_cast<fCHypsh*>(openDocWindow(g_loss, lossConfig(), [] { return new fCHypsh; }, area));
}

fCHypql::fCHypql(QWidget* parent)
    : IssueDocWindow(requisitionConfig(), "txtQingLingRen", QStringLiteral("请领人"), QStringLiteral("请领库房"),
                     parent) {
    txtQingLingRen = lineBox("txtQingLingRen");
}

fCHypql* fCHypql::instance() { return qobject_cast<fCHypql*>(g_requisition.data()); }

fCHypql* fCHypql::open(QMdiArea* area) {
    return qobject_cast<fCHypql*>(openDocWindow(g_requisition, requisitionConfig(), [] { return new fCHypql; }, area));
}

}  // namespace jxc
