/*
 * Sets up a plain master-data window over one table with two text boxes. The constructor creates
 * the boxes, fills the `form` description with the table, captions, checks and search fields,
 * places the buttons and then starts the form. It adds no handlers of its own, so adding, editing,
 * deleting and finding are left to MasterForm.
 */
#include "masterdata/fZLDanWei.h"

#include <QLineEdit>

namespace jxc {

fZLDanWei::fZLDanWei(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fZLDanWei"));
    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("名称"), 1620, 1590, 1703, 273);
    txtBeiZhu = addTextBox("txtBeiZhu", QStringLiteral("备注"), 1620, 2265, 3090, 276);
    addFieldLabel(txtMingCheng, QStringLiteral("名 称"));
    addFieldLabel(txtBeiZhu, QStringLiteral("备 注"));
    placeDta(1620, 4200, 3090, 315);

    form.table = QStringLiteral("计量单位");
    form.caption = QStringLiteral("计量单位");
    form.title = QStringLiteral(" 计 量 单 位 ");
    form.sizeTwips = QSize(7890, 6120);
    form.listTitle = form.printTitle = QStringLiteral("计量单位");
    form.inputs = {txtBeiZhu, txtMingCheng};
    form.checks = {CheckStep::empty(txtMingCheng), CheckStep::once(txtBeiZhu)};
    form.tagControls = {txtBeiZhu, txtMingCheng};
    form.deleteQuote = txtMingCheng;
    form.findPrompt = QStringLiteral("输入要查找的分类名称:");
    form.findEqual = {QStringLiteral("名称")};

    setTitle({1815, 270, 3000, 390}, {1845, 255, 3000, 390}, {1860, 255, 3000, 390});
    setBack(300, 1020, 5595, 4080);
    setTooltips(QStringLiteral("新增计量单位记录，点击‘新增’，录入资料后，再点‘确定’。"),
                QStringLiteral("取消新增计量单位的操作。"),
                QStringLiteral("修改当前计量单位的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的计量单位资料"),
                QStringLiteral("按一定的条件在所有药品库存数资料中查找合条件的记录"));
    // Buttons and tops are paired by position, ten of each: cmdNew stands at 675 and cmdPreview at
    // 5085. A button added to one list needs its place in the other.
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint,
                       cmdPreview},
                      6180, 1200, 403, {675, 1170, 1665, 2145, 2640, 3120, 3615, 4110, 4590, 5085});
    Form_Load();
}

}  // namespace jxc
