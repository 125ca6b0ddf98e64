/*
 * Builds the staff window over the Users table and guards the rows that double as program
 * operators. The constructor fills the settings that drive MasterForm, and the overridden hooks
 * add the permission rules. When an edit starts, the row's code and name are remembered together
 * with a lock flag, and the save hook compares the boxes with them. Deleting checks the current
 * row directly, and the filter window has its field list cut down before use.
 */
#include "masterdata/fZLrenShi.h"

#include "common/fFind.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace jxc {

namespace {
// Serves two comparisons, the row's 编号 and the signed-on name in sCzyName; both are exact, so
// "Admin" would not match.
const QString kAdmin = QStringLiteral("admin");
}

fZLrenShi::fZLrenShi(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fZLrenShi"));
    txtBanHao = addTextBox("txtBanHao", QStringLiteral("编号"), 1665, 1305, 1703, 273);
    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("姓名"), 1650, 1935, 1703, 273);
    cboZhiWu = addComboBox("cboZhiWu", QStringLiteral("职务"), 1650, 2520, 1764, 300,
                           {QStringLiteral("仓管员"), QStringLiteral("采购员"), QStringLiteral("会计"),
                            QStringLiteral("收银员")});
    txtBeiZhu = addTextBox("txtBeiZhu", QStringLiteral("备注"), 1635, 3180, 4488, 300);
    addFieldLabel(txtBanHao, QStringLiteral("编 号"));
    addFieldLabel(txtMingCheng, QStringLiteral("姓 名"));
    addFieldLabel(cboZhiWu, QStringLiteral("职 务"));
    addFieldLabel(txtBeiZhu, QStringLiteral("备 注"));
    placeDta(1605, 4395, 4584, 351);

    form.table = QStringLiteral("Users");
    form.caption = QStringLiteral("人事资料");
    form.title = QStringLiteral(" 人 事 资 料 ");
    form.sizeTwips = QSize(8790, 6105);
    form.listTitle = QStringLiteral("人事资料");
    form.printing = false;
    form.inputs = {txtBanHao, txtBeiZhu, txtMingCheng, cboZhiWu};
    form.checks = {CheckStep::empty(txtBanHao), CheckStep::empty(txtMingCheng), CheckStep::once(cboZhiWu)};
    form.tagControls = {txtBanHao, txtMingCheng, cboZhiWu};
    form.deleteQuote = txtBanHao;
    form.findPrompt = QStringLiteral("输入要查找的货品编号或名称:");
    form.findEqual = {QStringLiteral("编号")};
    form.findContains = QStringLiteral("姓名");

    setTitle({2250, 255, 3000, 390}, {2280, 240, 3000, 390}, {2295, 240, 3000, 390});
    setBack(390, 870, 6165, 4380);
    setTooltips(QStringLiteral("新增人事资料记录，点击‘新增’，录入资料后，再点‘确定’。"),
                QStringLiteral("取消新增人事资料的操作。"),
                QStringLiteral("修改当前人事资料的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的人事资料"),
                QStringLiteral("按一定的条件在所有药品人事资料中查找合条件的记录"));
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint,
                       cmdPreview},
                      7035, 1200, 403, {630, 1125, 1620, 2100, 2595, 3060, 3540, 4065, 4545, 5040});
    // Goes with form.printing = false above: this window offers the list but no printing.
    cmdPrint->setEnabled(false);
    cmdPreview->setEnabled(false);
    Form_Load();
}

// Having no recordset, or failing to read the code, counts as not being the administrator's row.
bool fZLrenShi::isAdminRow() const {
    try {
        return recordset() && recordset()->text(QStringLiteral("编号")) == kAdmin;
    } catch (const std::exception&) {
        return false;
    }
}

// A missing recordset gives false, but a failed read gives true, so that an unreadable flag leads
// to the stricter handling in edit and delete.
bool fZLrenShi::isOperatorRow() const {
    try {
        return recordset() && recordset()->flag(QStringLiteral("是操作员"));
    } catch (const std::exception&) {
        return true;  // unknown: treated as an operator
    }
}

bool fZLrenShi::mayChangeOperators() const { return sCzyName == kAdmin; }

// The test looks only at the row and not at who is signed on, so the administrator is refused here
// as well.
bool fZLrenShi::canEdit() {
    if (!isAdminRow()) return true;
    prompter().msgBox(QStringLiteral("系统管理员不能修改!"), Buttons::OK, Icon::Exclamation);
    return false;
}

void fZLrenShi::afterEditStarted() {
    // An operator's code and name (the login identity) stay as they are for
    // anyone but the administrator; post and remark remain editable.
    operatorLocked_ = isOperatorRow() && !mayChangeOperators();
    // Taken from the record and not from the boxes, which gives beforeSave the stored values to
    // compare with.
    storedCode_ = recordset()->text(QStringLiteral("编号"));
    storedName_ = recordset()->text(QStringLiteral("姓名"));
    if (operatorLocked_) {
        txtBanHao->setEnabled(false);
        txtMingCheng->setEnabled(false);
    }
}

// A new record passes at once, even if operatorLocked_ is still true from an earlier edit. For a
// locked row the texts are compared again although the boxes were disabled, so the rule does not
// depend on the boxes staying disabled.
bool fZLrenShi::beforeSave(bool adding) {
    if (adding || !operatorLocked_) return true;
    if (txtBanHao->text() == storedCode_ && txtMingCheng->text() == storedName_) return true;
    prompter().msgBox(QStringLiteral("只有系统管理员才能修改操作员的编号或姓名!"), Buttons::OK, Icon::Exclamation);
    return false;
}

bool fZLrenShi::canDelete() {
    // Tested before the operator rule, because the administrator may delete other operators but
    // not this row.
    if (isAdminRow()) {
        prompter().msgBox(QStringLiteral("系统管理员不能删除!"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    if (isOperatorRow() && !mayChangeOperators()) {
        prompter().msgBox(QStringLiteral("只有系统管理员才能删除操作员!"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

void fZLrenShi::prepareFilter(fFind& f) {
    // The base class has to prepare the window first, since the code below takes the builder's
    // fields and table name from it.
    MasterForm::prepareFilter(f);
    // Neither the password nor the operators' rights are offered as conditions.
    const QStringList rights = operatorRights();
    // The allowed fields are copied out before the builder is changed, so the refill does not read
    // from a list that is being replaced.
    std::vector<FieldInfo> offered;
    for (const FieldInfo& fi : f.builder().fields())
        if (!rights.contains(fi.name, Qt::CaseInsensitive) && fi.name.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) != 0)
            offered.push_back(fi);
    const QString table = f.builder().table();
    f.builder().setTable(table);
    f.builder().appendFields(offered);
    // Signals stay blocked while the list is emptied and refilled, so no handler reacts to a
    // half-filled list. Builder and list both get their entries from offered, in the same order.
    f.ListFindItem->blockSignals(true);
    f.ListFindItem->clear();
    for (const FieldInfo& fi : offered) f.ListFindItem->addItem(fi.name);
    f.ListFindItem->blockSignals(false);
}

}  // namespace jxc
