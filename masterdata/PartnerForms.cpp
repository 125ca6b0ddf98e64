/*
 * Builds the customer and the supplier window with one constructor, a constant PartnerKind
 * supplying the table, texts, geometry and statistics source of each. The constructor creates the
 * boxes, fills `form` and places the buttons; the subclass then calls Form_Load, which has to come
 * last because it works with all of these. After that the template runs the window and comes back
 * here for the amount check during a save and for the statistics button.
 */
#include "masterdata/PartnerForms.h"

#include "data/ErrorReporter.h"
#include "data/MoneyStats.h"
#include "data/RunningAmount.h"
#include "data/Validators.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jxc {

namespace {

const PartnerKind& customerKind() {
    // The values are positional, in the order of PartnerKind's fields, so a field added or moved
    // there must be added or moved in both kinds. The object is static because the window keeps a
    // reference to it in kind_.
    static const PartnerKind k{
        "fZLKeHu", QStringLiteral("分销客户"), QStringLiteral("客户资料"), QStringLiteral(" 客 户 资 料 "),
        QStringLiteral("分销客户"), QSize(8520, 5895),
        {{1605, 1200, 1080, 273}, {3525, 1185, 2400, 273}, {1590, 1830, 1776, 288}, {4200, 1815, 1710, 276},
         {1590, 2385, 4320, 276}, {1590, 2985, 4332, 288}, {1590, 3525, 4320, 288}, {1605, 4125, 4368, 351}},
        {735, 1500}, {165, 795, 6330, 4245}, {{2445, 240, 3000, 390}, {2475, 225, 3000, 390}, {2490, 225, 3000, 390}},
        6930, 360, {495, 945, 1380, 1830, 2280, 2715, 3165, 3570, 4020, 4455, 4950},
        QStringLiteral("新增客户资料记录，点击‘新增’，录入资料后，再点‘确定’。"),
        QStringLiteral("取消新增客户资料的操作。"), QStringLiteral("修改当前客户资料的操作,修改完后点‘确定’。"),
        QStringLiteral("删除当前显示的客户资料"), QStringLiteral("按一定的条件在所有客户资料中查找合条件的记录"),
        true, QStringLiteral("货品销售"), QStringLiteral("客户"), QStringLiteral("销售货品"), QStringLiteral("客户")};
    return k;
}

const PartnerKind& supplierKind() {
    static const PartnerKind k{
        "fZLGHS", QStringLiteral("供货单位"), QStringLiteral("供货商资料"), QStringLiteral(" 供 货 单 位  "),
        QStringLiteral("供货单位"), QSize(8625, 6195),
        {{1770, 1305, 930, 273}, {3630, 1290, 2430, 273}, {1770, 1950, 1776, 288}, {4320, 1980, 1740, 276},
         {1755, 2640, 4305, 276}, {1755, 3405, 4305, 276}, {1755, 4102, 4305, 276}, {1740, 4800, 4305, 351}},
        {900, 1620}, {540, 915, 5910, 4500}, {{2430, 255, 3000, 390}, {2460, 240, 3000, 390}, {2475, 240, 3000, 390}},
        6870, 375, {690, 1134, 1578, 2022, 2466, 2910, 3354, 3798, 4242, 4686, 5130},
        QStringLiteral("新增供应单位记录，点击‘新增’，录入资料后，再点‘确定’。"),
        QStringLiteral("取消新增供应单位的操作。"), QStringLiteral("修改当前供应单位的操作,修改完后点‘确定’。"),
        QStringLiteral("删除当前显示的供应单位资料"), QStringLiteral("按一定的条件在所有供应商资料中查找合条件的记录"),
        false, QStringLiteral("入库资料"), QStringLiteral("供货商"), QStringLiteral("入库货品"),
        QStringLiteral("供货单位")};
    return k;
}

}  // namespace

PartnerForm::PartnerForm(const PartnerKind& kind, QWidget* owner) : MasterForm(owner), kind_(kind) {
    setObjectName(QLatin1String(kind.objectName));
    // Entries 0 to 6 are the field boxes in the order used below, and entry 7 is the place of dta.
    const QRect* b = kind.boxes;
    const auto box = [this](const char* name, const QString& field, const QRect& r) {
        return addTextBox(name, field, r.x(), r.y(), r.width(), r.height());
    };
    txtBanHao = box("txtBanHao", QStringLiteral("编号"), b[0]);
    txtMingCheng = box("txtMingCheng", QStringLiteral("名称"), b[1]);
    txtTel = box("txtTel", QStringLiteral("电话"), b[2]);
    txtMony = box("txtMony", QStringLiteral("发生金额"), b[3]);
    txtConnec = box("txtConnec", QStringLiteral("联系人"), b[4]);
    txtAddress = box("txtAddress", QStringLiteral("地址"), b[5]);
    txtBeiZhu = box("txtBeiZhu", QStringLiteral("备注"), b[6]);
    const QStringList labels = {QStringLiteral("编 号"), QStringLiteral("名 称"), QStringLiteral("电 话"),
                                QStringLiteral("发生金额"), QStringLiteral("联系人"), QStringLiteral("地 址"),
                                QStringLiteral("备 注")};
    const QList<QLineEdit*> boxes = {txtBanHao, txtMingCheng, txtTel, txtMony, txtConnec, txtAddress, txtBeiZhu};
    // Boxes and labels are paired by index, so the two lists must keep the same order and length.
    for (int i = 0; i < boxes.size(); ++i) addFieldLabel(boxes[i], labels[i], 780);
    Label1 = addLabel("Label1", QStringLiteral("(建议用101,102,103...数字递增方式编号)"), kind.hint.x(), kind.hint.y(),
                      3645, 225);
    placeDta(b[7].x(), b[7].y(), b[7].width(), b[7].height());
    if (kind.amountKeyFilter) installNumKeyFilter(txtMony);

    cmdfukuandan = addButton("cmdfukuandan", QStringLiteral("统计单 &K "));
    // Starts disabled; the template switches it on through form.rowButtons when the browse state
    // has rows.
    cmdfukuandan->setEnabled(false);
    connect(cmdfukuandan, &QPushButton::clicked, this, [this] { cmdfukuandan_Click(); });

    form.table = kind.table;
    form.caption = kind.caption;
    form.title = kind.title;
    form.sizeTwips = kind.sizeTwips;
    form.listTitle = form.printTitle = kind.listTitle;
    form.inputs = {txtBanHao, txtBeiZhu, txtMingCheng, txtAddress, txtTel, txtConnec, txtMony};
    // The chain stops at the first step that holds the save, so the order decides which problem is
    // reported first. For an amount of "12.5元" the range check sees the whole text, then the next
    // step proposes "12.5"; an empty box is proposed "0".
    form.checks = {CheckStep::empty(txtBanHao),
                   CheckStep::empty(txtMingCheng),
                   CheckStep::once(txtTel),
                   // Before its leading number replaces the text: a number
                   // too large for a double would be read as 0.
                   CheckStep::check([this] { return amountOutOfRange(); }),
                   CheckStep::once(txtMony, [this] { return leadingNumberText(txtMony->text()); }),
                   CheckStep::once(txtConnec),
                   CheckStep::once(txtAddress)};
    // The same four boxes as the once steps above. One left out here would keep its confirmed
    // mark, and the next record would not be asked about it.
    form.tagControls = {txtTel, txtMony, txtConnec, txtAddress};
    // Without this a changed amount could be stored by 修改 without passing the range check.
    form.checkOnEditSave = true;
    form.deleteQuote = txtBanHao;
    form.findPrompt = QStringLiteral("输入要查找的编号或名称:");
    // The code is compared as a whole first, then the name is searched for the text as a part.
    form.findEqual = {QStringLiteral("编号")};
    form.findContains = QStringLiteral("名称");
    form.rowButtons = {cmdfukuandan};

    setTitle(kind.titles[0], kind.titles[1], kind.titles[2]);
    setBack(kind.back.x(), kind.back.y(), kind.back.width(), kind.back.height());
    setTooltips(kind.tipNew, kind.tipCancel, kind.tipEdit, kind.tipDelete, kind.tipFind);
    // Each button takes the entry of buttonTops at its own position, so the order here must match
    // the order in both kinds.
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdfukuandan, cmdAll, cmdList,
                       cmdPrint, cmdPreview},
                      kind.buttonLeft, 1200, kind.buttonHeight, kind.buttonTops);
}

bool PartnerForm::amountOutOfRange() {
    // Every later document adds to this amount: beyond the running amount's
    // bound it would not be stored to the cent, and would refuse them all.
    if (fitsRunningAmount(txtMony->text())) return false;
    prompter().msgBox(QStringLiteral("发生金额超出范围（金额的绝对值必须小于 %1），请重新输入!")
                          .arg(QString::fromUtf8(kRunningAmountBoundText)),
                      Buttons::OK, Icon::Exclamation);
    txtMony->setFocus();
    // With the text selected, the next key typed replaces the refused amount.
    txtMony->selectAll();
    return true;
}

void PartnerForm::cmdfukuandan_Click() {
    setCursor(Qt::WaitCursor);
    // The documents name the partner by its name; it is passed as a bound value.
    const QString name = txtMingCheng->text();
    // Table and field names cannot be bound as values, so they are quoted into the text. NOCASE
    // ignores case for ASCII letters: "abc" finds "ABC". Documents are matched by the name now in
    // the box, not by the code.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? COLLATE NOCASE")
                            .arg(Database::quoteId(kind_.docHeader), Database::quoteId(kind_.docPartnerField));
    try {
        FenLeiTongJi(sql, {name}, kind_.docLines, name, kind_.statLabel, true);
    } catch (const std::exception& e) {
        // Reported here and not passed on, so the wait cursor is taken back after a failure too.
        ShowErr(e, false);
    }
    unsetCursor();
}

// Form_Load is called from the most derived constructor because virtual calls made while a base
// constructor runs do not reach the overrides of the derived class.
fZLKeHu::fZLKeHu(QWidget* owner) : PartnerForm(customerKind(), owner) { Form_Load(); }

fZLGHS::fZLGHS(QWidget* owner) : PartnerForm(supplierKind(), owner) { Form_Load(); }

}  // namespace jxc
