/*
 * Builds the warehouse master-data window on top of MasterForm and renews the shared warehouse
 * snapshot when that window closes. The constructor creates the input boxes, hands them with the
 * table name, checks and texts to the form settings, places the buttons and then starts loading.
 * All record handling is left to the base class, which works from those settings. The snapshot
 * function stands apart from the window and needs only the global database handle.
 */
#include "masterdata/fZLcangKu.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"

#include <QLineEdit>

namespace jxc {

fZLcangKu::fZLcangKu(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fZLcangKu"));
    txtBanHao = addTextBox("txtBanHao", QStringLiteral("编号"), 1335, 1215, 1703, 273);
    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("名称"), 1335, 1665, 1703, 273);
    txtWeiZhi = addTextBox("txtWeiZhi", QStringLiteral("位置"), 1335, 2295, 3660, 264);
    txtBeiZhu = addTextBox("txtBeiZhu", QStringLiteral("备注"), 1335, 2865, 3660, 264);
    addFieldLabel(txtBanHao, QStringLiteral("编 号"));
    addFieldLabel(txtMingCheng, QStringLiteral("名 称"));
    addFieldLabel(txtWeiZhi, QStringLiteral("位 置"));
    addFieldLabel(txtBeiZhu, QStringLiteral("备 注"));
    placeDta(1335, 4080, 3660, 351);

    form.table = QStringLiteral("库房资料");
    form.caption = QStringLiteral("药房仓库资料");
    form.title = QStringLiteral(" 库 房 货 位 ");
    form.sizeTwips = QSize(7410, 5685);
    form.listTitle = form.printTitle = QStringLiteral("库房资料");
    // The settings hold the box pointers themselves, so the boxes have to be created before this
    // block.
    form.inputs = {txtBanHao, txtBeiZhu, txtMingCheng, txtWeiZhi};
    form.lockedInEdit = {txtBanHao};
    form.checks = {CheckStep::empty(txtBanHao), CheckStep::empty(txtMingCheng), CheckStep::once(txtWeiZhi)};
    form.tagControls = {txtMingCheng, txtWeiZhi};
    form.checkOnEditSave = true;
    form.deleteQuote = txtBanHao;
    form.deleteSuffix = QStringLiteral("? 提示：删除此仓库将使有关此仓库的记录(如入库单据)不完整!");
    form.findPrompt = QStringLiteral("输入要查找的编号或名称:");
    form.findEqual = {QStringLiteral("编号")};
    form.findContains = QStringLiteral("名称");
    form.focusNewOnBrowse = false;

    setTitle({1830, 225, 3000, 390}, {1860, 210, 3000, 390}, {1875, 210, 3000, 390});
    setBack(210, 840, 5235, 4035);
    setTooltips(QStringLiteral("新增库房货位记录，点击‘新增’，录入资料后，再点‘确定’。"),
                QStringLiteral("取消新增库房货位的操作。"),
                QStringLiteral("修改当前库房货位的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的库房货位资料"),
                QStringLiteral("按一定的条件在所有仓库资料中查找合条件的记录"));
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint,
                       cmdPreview},
                      5790, 1200, 345, {750, 1185, 1605, 2040, 2475, 2895, 3330, 3765, 4185, 4620});
    // Has to follow the column call, which has already placed this button at 5790; this moves it
    // 15 units right to 5805 and keeps its top at 2895.
    placeButton(cmdFindBanHao, 5805, 2895, 1200, 345);
    // Comes last because the base constructor ran before any of these settings existed.
    Form_Load();
}

void fZLcangKu::closeHook() { refreshWarehouseSnapshot(); }

// With no open database the old snapshot stays as it is. The assignment happens only after the
// open has succeeded, so a failed query also leaves the previous g_rsKF in use, and the exception
// is reported here instead of reaching the closing window.
void refreshWarehouseSnapshot() {
    if (!g_db) return;
    try {
        g_rsKF = Recordset::open(g_db, QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(QStringLiteral("库房资料"))),
                                 Recordset::Type::Snapshot);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

}  // namespace jxc
