/*
 * Runs the goods catalogue window, which browses, adds, edits and deletes rows of 货品名录. The
 * constructor builds the controls and fills form with the lists and checks that MasterForm works
 * from, then loads the records. Boxes given a field name are bound to it; the four price boxes are
 * not, so showPrices fills them from the record and checkZhengSanBi writes them back just before a
 * save. lLastBanHao carries the last code seen or saved and seeds the next proposed code. Changes
 * of unit or ratio are measured against the stored row and refused once other tables refer to the
 * goods.
 */
#include "masterdata/fZLMingLu.h"

#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/PinYin.h"
#include "data/Schema.h"
#include "data/StockLedger.h"
#include "data/Validators.h"
#include "masterdata/MasterWindows.h"
#include "masterdata/fZLFenLei.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace jxc {

const QString fZLMingLu::kDuplicate = QStringLiteral("检查编号或名称不能重复!");
const QString fZLMingLu::kInUse = QStringLiteral("由于单据或库存资料中包含有此条货品的资料，因此不能删除！");
const QString fZLMingLu::kUnitsInUse = QStringLiteral(
    "此货品已有库存或单据资料，不能修改整散比及整量、散量单位！(否则冲销原有单据时将按新的整散比换算数量)");

namespace {

// Also compared with the references entry of each schema field in goodsInUse, so it must be
// spelled exactly as the schema spells the table.
const QString kTable = QStringLiteral("货品名录");

// A check box whose long caption wraps within its width.
class WrapCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Has the style draw only the indicator and paints the caption separately, because the
    // wrapping needs a text flag of its own. The caption is taken out of the option first,
    // otherwise the style would draw it a second time on one line.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
        // The option is narrowed to the indicator plus 2 pixels, and the text starts 6 pixels
        // after the indicator: with an indicator 13 wide, the box gets 15 pixels and the caption
        // begins at 19.
        opt.rect.setWidth(indicator + 2);
        p.drawControl(QStyle::CE_CheckBox, opt);
        const QRect textRect = rect().adjusted(indicator + 6, 0, 0, 0);
        // drawText does not go through the style, so the greyed colour of a disabled box has to be
        // picked here.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    }
};

QFont boldNumberFont() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    f.setBold(true);
    return f;
}

}  // namespace

// Walks the schema instead of a fixed list of tables: every field declared as referring to 货品名录 is
// searched for the code, and the first hit ends the search. A table added to the schema with such
// a reference is therefore covered without a change here. With no data file open the answer is
// false.
bool goodsInUse(const QString& code) {
    if (!g_db) return false;
    for (const TableSpec& t : schemaTables()) {
        for (const FieldSpec& f : t.fields) {
            if (f.references != kTable) continue;
            // Table and field names cannot be bound as parameters, so they are quoted into the
            // text, while the code itself is bound. One matching row is enough, hence LIMIT 1.
            const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                    .arg(Database::quoteId(t.name), Database::quoteId(f.name));
            if (!g_db->scalar(sql, {code}).isNull()) return true;
        }
    }
    return false;
}

fZLMingLu::fZLMingLu(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fZLMingLu"));
    txtBanHao = addTextBox("txtBanHao", QStringLiteral("编号"), 1725, 990, 1692, 273);
    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("名称"), 5100, 990, 2025, 264);
    txtPingYin = addTextBox("txtPingYin", QStringLiteral("拼音码"), 1725, 1380, 2025, 264);
    txtGuiGe = addTextBox("txtGuiGe", QStringLiteral("规格"), 5100, 1380, 2025, 264);
    cboZhengLiang = addComboBox("cboZhengLiang", QStringLiteral("整量单位"), 1725, 1800, 855, 300);
    cboSanLiang = addComboBox("cboSanLiang", QStringLiteral("散量单位"), 3630, 1800, 855, 300);
    txtZhengSanBi = addTextBox("txtZhengSanBi", QStringLiteral("整散比"), 5220, 1830, 570, 264);
    txtBaoZhang = addTextBox("txtBaoZhang", QStringLiteral("中包装"), 6510, 1815, 615, 264);
    cboPiWen = addComboBox("cboPiWen", QStringLiteral("批文"), 1725, 2280, 2025, 300,
                           {QStringLiteral("国药准字"), QStringLiteral("许可证")});
    cboGuiGe = addComboBox("cboGuiGe", QStringLiteral("包装规格"), 5100, 2280, 2025, 300,
                           {"1*10", "1*100", "1*1000", "1*20", "1*200", "1*2000", "1*50", "1*500"});
    // The four price boxes get no field name. Their numbers travel through showPrices on display
    // and checkZhengSanBi on saving, so a further price box must be added in both places. 上限 and
    // 下限 are bound, and showPrices only reformats them.
    txtRuKuJia = addTextBox("txtRuKuJia", {}, 1725, 2805, 2025, 315);
    txtChuKuJia = addTextBox("txtChuKuJia", {}, 5100, 2805, 2025, 315);
    txtChuKuJia2 = addTextBox("txtChuKuJia2", {}, 1725, 3375, 2025, 315);
    txtLingShu = addTextBox("txtLingShu", {}, 5100, 3375, 2025, 315);
    txtShangXian = addTextBox("txtShangXian", QStringLiteral("上限"), 1725, 3870, 2025, 315);
    txtXiaXian = addTextBox("txtXiaXian", QStringLiteral("下限"), 5100, 3870, 2025, 315);
    txtQiYe = addTextBox("txtQiYe", QStringLiteral("生产企业"), 1725, 4470, 5385, 264);
    txtChanDi = addTextBox("txtChanDi", QStringLiteral("产地"), 1725, 4980, 2055, 264);
    cekNoPiHao = new WrapCheckBox(
        QStringLiteral("此货品没有货号(或批号,例如中药,选中时将在入出库时不用输入货号及有效期)"), this);
    cekNoPiHao->setObjectName(QStringLiteral("cekNoPiHao"));
    cekNoPiHao->setGeometry(rectFromTwips(3885, 4890, 3510, 525));
    cekNoPiHao->setEnabled(false);
    bind(cekNoPiHao, QStringLiteral("无货号"));
    placeDta(1725, 5490, 5475, 315);

    for (QLineEdit* t : {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu, txtShangXian, txtXiaXian})
        t->setFont(boldNumberFont());
    txtBaoZhang->setToolTip(QStringLiteral("每大包装箱中含有整量单位药品的数量,不参与换算,仅作为参考的备注；"));
    txtZhengSanBi->setToolTip(QStringLiteral("1整量单位药品中含有散理单位药品之数量"));
    installNumKeyFilter(txtBanHao, {}, PasteRule::Keys);
    for (QLineEdit* t : {txtBaoZhang, txtChuKuJia, txtRuKuJia, txtShangXian, txtXiaXian, txtZhengSanBi})
        installNumKeyFilter(t);

    cmdCheckBanHao = addButton("cmdCheckBanHao", QStringLiteral("&Z"), QStringLiteral("按物理分类检索获得药品编号"));
    placeButton(cmdCheckBanHao, 3255, 975, 495, 285);
    cmdCheckBanHao->setEnabled(false);
    cmdCheckBanHao->setAutoDefault(false);
    // Moved right of the unit box's drop-down arrow, which it would cover by two pixels.
    cmdTip = addButton("cmdTip", QStringLiteral("&I"));
    placeButton(cmdTip, 2595, 1815, 315, 285);
    cmdTip->setAutoDefault(false);
    connect(cmdCheckBanHao, &QPushButton::clicked, this, [this] { cmdCheckBanHao_Click(); });
    connect(cmdTip, &QPushButton::clicked, this, [this] { cmdTip_Click(); });

    // Field labels: the first column's from 720 twips, the second's from about 4140.
    const auto label = [this](QWidget* box, const QString& text, int leftTwips) {
        // Places a caption to the left of its box, with its right edge 3 pixels short of the box
        // and its middle level with the box's. The box must already have its final geometry, since
        // everything is measured from it.
        auto* l = new QLabel(text, this);
        const QRect g = box->geometry();
        const int left = twipsToPixels(leftTwips);
        // At least 28 pixels high even beside a lower box, which leaves room for long captions to
        // wrap onto a second line.
        const int height = std::max(g.height(), 28);
        l->setGeometry(left, g.center().y() - height / 2 + 1, g.left() - 3 - left, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setWordWrap(true);
        return l;
    };
    label(txtBanHao, QStringLiteral("编 号:"), 720);
    label(txtMingCheng, QStringLiteral("名 称:"), 4140);
    label(txtPingYin, QStringLiteral("拼音码:"), 720);
    label(txtGuiGe, QStringLiteral("规 格:"), 4140);
    label(cboZhengLiang, QStringLiteral("单 位:"), 720);
    // Between the help button and the box there is room for this caption on one line only in a smaller font.
    QLabel* looseLabel = label(cboSanLiang, QStringLiteral("散量单位:"), 2925);
    QFont small = looseLabel->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    looseLabel->setFont(small);
    looseLabel->setWordWrap(false);
    label(txtZhengSanBi, QStringLiteral("整散比:"), 4140);
    label(txtBaoZhang, QStringLiteral("中包装:"), 5805);
    label(cboPiWen, QStringLiteral("批文:"), 720);
    label(cboGuiGe, QStringLiteral("包装规格:"), 4140);
    label(txtRuKuJia, QStringLiteral("每散量单位参考进价:"), 720);
    label(txtChuKuJia, QStringLiteral("每散量单位参考售价:"), 3885);
    label(txtChuKuJia2, QStringLiteral("每散量单位参考售价2:"), 720);
    label(txtLingShu, QStringLiteral("每散量单位参考零售价:"), 3885);
    label(txtShangXian, QStringLiteral("库存上限(散):"), 720);
    label(txtXiaXian, QStringLiteral("库存下限(散):"), 3885);
    label(txtQiYe, QStringLiteral("生产企业:"), 720);
    label(txtChanDi, QStringLiteral("生产企业简称(产地):"), 420);

    form.table = kTable;
    form.caption = kTable;
    form.title = QStringLiteral(" 货 品 名 录 ");
    form.sizeTwips = QSize(9330, 6585);
    form.listTitle = form.printTitle = kTable;
    form.listHint = QStringLiteral("选中项目双击列表显示该货品名录！");
    // 无货号 follows the state like every other box, so a click while browsing
    // cannot change the goods unsaved.
    form.inputs = {cmdCheckBanHao, txtBanHao,    txtQiYe,      txtMingCheng,  txtChuKuJia,   txtChuKuJia2,
                   txtLingShu,     txtGuiGe,     txtPingYin,   txtRuKuJia,    txtShangXian,  txtXiaXian,
                   txtZhengSanBi,  txtBaoZhang,  cboGuiGe,     cboPiWen,      cboSanLiang,   cboZhengLiang,
                   txtChanDi,      cekNoPiHao};
    // The code identifies the stored row: isStoredRatio and refuseUsedUnitChange both look the row
    // up by the record's 编号 during an edit.
    form.lockedInEdit = {txtBanHao, cmdCheckBanHao};
    // The order matters, because suggestions read boxes that stand earlier in the list: 拼音码 is
    // made from the name, 散量单位 repeats 整量单位, and 产地 takes the first six characters of 生产企业. The
    // suggestions also agree with the later tests: equal units with ratio 1 pass checkZhengSanBi,
    // and limits of 2000 and 0 pass refuseLimits. Changing one default means checking its
    // partners.
    form.checks = {
        CheckStep::empty(txtBanHao, [this] { return proposedCode(); }),
        CheckStep::check([this] { return refuseShortCode(); }),
        CheckStep::empty(txtMingCheng),
        CheckStep::once(txtPingYin, [this] { return GetPyCode(txtMingCheng->text()); }),
        CheckStep::once(txtGuiGe),
        CheckStep::empty(txtGuiGe),
        CheckStep::empty(cboZhengLiang),
        CheckStep::empty(cboSanLiang, [this] { return cboZhengLiang->currentText(); }),
        CheckStep::empty(txtZhengSanBi, [] { return QStringLiteral("1"); }),
        CheckStep::empty(txtBaoZhang, [] { return QStringLiteral("1"); }),
        CheckStep::once(cboPiWen),
        CheckStep::once(cboGuiGe, [] { return QStringLiteral("1*100"); }),
        CheckStep::once(txtRuKuJia),
        CheckStep::once(txtChuKuJia),
        CheckStep::once(txtShangXian, [] { return QStringLiteral("2000"); }),
        CheckStep::once(txtXiaXian, [] { return QStringLiteral("0"); }),
        CheckStep::check([this] { return refuseLimits(); }),
        CheckStep::once(txtQiYe),
        CheckStep::once(txtChanDi, [this] { return txtQiYe->text().left(6); }),
    };
    form.tagControls = {txtBanHao,   txtPingYin, txtMingCheng, txtGuiGe,     cboZhengLiang, cboSanLiang,
                        txtZhengSanBi, cboPiWen, cboGuiGe,     txtRuKuJia,   txtChuKuJia,   txtShangXian,
                        txtXiaXian,  txtBaoZhang, txtQiYe,     txtChanDi};
    form.deleteQuote = txtBanHao;
    form.deleteSuffix = QStringLiteral("? 提示：如果有此类型的货品，那么将不可对此类货品进行统计！");
    form.findPrompt = QStringLiteral("输入要查找的货品编号或名称:");
    // The list window keys a list of this table by its second field, the name:
    // an equal name is found before a name that merely contains the text.
    form.findEqual = {QStringLiteral("编号"), QStringLiteral("名称")};
    form.findContains = QStringLiteral("名称");
    form.deactivateWarning = false;

    setTitle({3300, 215, 3000, 390}, {3330, 200, 3000, 390}, {3345, 200, 3000, 390});
    setBack(345, 765, 7110, 5235);
    setTooltips(QStringLiteral("新增药品名录，点击‘新增’，录入资料后，再点‘确定’。"),
                QStringLiteral("取消新增药品名录的操作。"), QStringLiteral("修改当前药品名录的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的药品名录资料"),
                QStringLiteral("按一定的条件在所有药品名录资料中查找合条件的记录"));
    cmdPrint->setToolTip(QStringLiteral("打印当前记录"));
    cmdPreview->setToolTip(QStringLiteral("模拟显示当前打印的记录"));
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint,
                       cmdPreview},
                      7815, 1200, 403, {705, 1233, 1762, 2290, 2818, 3347, 3875, 4403, 4932, 5460});
    // Called only now, when every control and form setting exists. Virtual calls made from within
    // this constructor reach this class's overrides, such as loadRecords, which they could not do
    // from the base constructor.
    Form_Load();
    // Tab walks the form row by row, then the buttons.
    const QList<QWidget*> order = {txtBanHao,    cmdCheckBanHao, txtMingCheng, txtPingYin,   txtGuiGe,
                                   cboZhengLiang, cmdTip,        cboSanLiang,  txtZhengSanBi, txtBaoZhang,
                                   cboPiWen,     cboGuiGe,       txtRuKuJia,   txtChuKuJia,  txtChuKuJia2,
                                   txtLingShu,   txtShangXian,   txtXiaXian,   txtQiYe,      txtChanDi,
                                   cekNoPiHao,   cmdNew,         cmdCancel,    cmdEdit,      cmdDelete,
                                   cmdFind,      cmdFindBanHao,  cmdAll,       cmdList,      cmdPrint,
                                   cmdPreview};
    // Links neighbours pairwise, first to second, second to third, and so on. The pairs must be
    // set in this sequence for the chain to hold together.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------------------
// Loading and display

void fZLMingLu::loadRecords() {
    // The records come first, so that the unit boxes already show the current record's units when
    // their text is saved around the filling.
    cmdAll_Click();
    // The unit lists, once per opening, with every unit that has a name, in
    // the table's order; the boxes keep the record's units.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QComboBox* c : {cboSanLiang, cboZhengLiang}) {
        const QString shown = c->currentText();
        CboFill(c, QStringLiteral("SELECT \"名称\" FROM \"计量单位\" WHERE \"名称\" <> ''"), nullptr,
                QStringLiteral("名称"));
        // Clearing the selection also clears an editable box's text, so it has to precede
        // setEditText. Setting the text rather than an index keeps a unit that is not in the list.
        c->setCurrentIndex(-1);
        c->setEditText(shown);
    }
    QApplication::restoreOverrideCursor();
}

void fZLMingLu::cmdAll_Click() {
    // Ordered by code and left on the last record, whose code seeds the proposal.
    sFindCaption.clear();
    // A failure to open is reported and the window still ends in Browse. With an empty table there
    // is no last record to move to, so the move is skipped.
    try {
        openRecords(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                        .arg(Database::quoteId(kTable), Database::quoteId(QStringLiteral("编号"))),
                    {});
        if (hasRows()) dta->data().moveLast();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Must follow the move to the last record, because SetCmdState reads the code box to seed the
    // next proposal.
    SetCmdState(Browse);
}

void fZLMingLu::SetCmdState(int iMode) {
    MasterForm::SetCmdState(iMode);
    // Taken in Browse only, so the seed stays that of the record browsed before while a new code
    // is being typed. Browsing 1010005 and then starting a new item proposes 1010006.
    if (iMode == Browse) lLastBanHao = qint64(Val(txtBanHao->text()));
}

// Adds one to the seed and pads with zeros to seven digits: 1010012 gives 1010013, and a seed of 0
// gives 0000001. It does not look whether that code is taken; a duplicate shows up on saving and
// is handled by addSaveFailed.
QString fZLMingLu::proposedCode() const { return QStringLiteral("%1").arg(lLastBanHao + 1, 7, 10, QLatin1Char('0')); }

// The base class handles the move first; the unbound price boxes are then refreshed from the new
// current record.
void fZLMingLu::dta_Reposition() {
    MasterForm::dta_Reposition();
    showPrices();
}

void fZLMingLu::Form_Activate() {
    // While adding or editing, a refresh would overwrite prices typed but not yet saved, so
    // returning to the window refreshes it in Browse only.
    if (mode() != Browse) return;
    SetDtaCaption();
    showPrices();
}

// Fills the price boxes from the current record and gives the two limits their whole-number
// format. A null field empties its box; without a current record the boxes keep their text. A
// price of 12.5 appears as 12.500, a 零售价 of 12.5 as 12.50.
void fZLMingLu::showPrices() {
    Recordset* rs = recordset();
    if (!rs) return;
    const auto show = [rs](QLineEdit* box, const QString& field, const QString& fmt) {
        // Caught for each box separately, so a field that cannot be read leaves its own box alone
        // and the others are still filled.
        try {
            if (rs->eof() || rs->bof()) return;
            const QVariant v = rs->value(field);
            box->setText(v.isNull() ? QString() : Format(v.toDouble(), fmt));
        } catch (const std::exception&) {
        }
    };
    show(txtRuKuJia, QStringLiteral("进价"), QStringLiteral("0.000"));
    show(txtChuKuJia, QStringLiteral("售价"), QStringLiteral("0.000"));
    show(txtChuKuJia2, QStringLiteral("售价2"), QStringLiteral("0.000"));
    show(txtLingShu, QStringLiteral("零售价"), QStringLiteral("0.00"));
    show(txtShangXian, QStringLiteral("上限"), QStringLiteral("0"));
    show(txtXiaXian, QStringLiteral("下限"), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Adding and saving

void fZLMingLu::afterNewStarted() {
    // The proposal can be overwritten by hand or through the code picker; if the box is left
    // empty, the first check step offers the same proposal again.
    txtBanHao->setText(proposedCode());
    // A new goods item starts without prices (not those of the item shown before).
    for (QLineEdit* t : {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu}) t->clear();
}

// Returns true when the save must stop, the opposite sense of checkZhengSanBi. Only the length is
// tested: 101001 has six characters and is refused, while seven or more pass.
bool fZLMingLu::refuseShortCode() {
    if (txtBanHao->text().size() >= 7) return false;
    prompter().msgBox(QStringLiteral("货品编号由 大类(1位)+中类(1位)+小类(2位)+货品编码(3位)组成， 请重新输入7位的编号！"),
                      Buttons::OK, Icon::Exclamation);
    txtBanHao->setFocus();
    // Nothing is left selected and the cursor goes to the end, so the operator can add the missing
    // digits instead of typing over the whole code.
    txtBanHao->deselect();
    txtBanHao->setCursorPosition(int(txtBanHao->text().size()));
    return true;
}

bool fZLMingLu::refuseLimits() {
    // Equal limits are accepted; 10 over 20 is refused. The check step stands after both limits
    // have received their defaults.
    if (Val(txtShangXian->text()) >= Val(txtXiaXian->text())) return false;
    prompter().msgBox(QStringLiteral("库存下限不能大于上限!"), Buttons::OK, Icon::Exclamation);
    txtXiaXian->setFocus();
    return true;
}

// Last test before a save, returning true when it may go on. It ties the ratio to the unit names,
// equal units exactly when the ratio is 1, and then puts the unbound prices into the pending
// record. The record must therefore be open and in its adding or editing state.
bool fZLMingLu::checkZhengSanBi() {
    // Reduces both limits to their leading number. This happens before the ratio is judged, so the
    // boxes stay changed even if the save is refused below.
    txtShangXian->setText(leadingNumberText(txtShangXian->text()));
    txtXiaXian->setText(leadingNumberText(txtXiaXian->text()));
    const double ratio = Val(txtZhengSanBi->text());
    const bool sameUnits = cboZhengLiang->currentText() == cboSanLiang->currentText();
    QString message;
    int icon = Icon::Exclamation;
    // The first failing rule gives the message. Ratio 1 with 盒 and 小包 stops here; ratio 10 with 盒
    // and 盒 stops at the second test, as does 0.5 with equal units. Only a ratio below 1 with
    // different units reaches the third.
    if (ratio == 1 && !sameUnits) {
        message = QStringLiteral("整散比为1时，其整量单位及散量单位应相同！");
    } else if (ratio != 1 && sameUnits) {
        message = QStringLiteral("整散比不是1时，其整量单位及散量单位应不同！");
    } else if (ratio < 1) {
        // Below 1 (0, a fraction) a whole unit would hold less than one loose unit.
        message = QStringLiteral("整散比最少为1,即整量单位及散量单位相同！");
        icon = Icon::None;
    } else if (!KeptExactly(ratio) && !isStoredRatio(ratio)) {
        // The stock keeps six decimals of the loose unit: with a finer ratio
        // not even one whole unit could be booked. A data file that holds
        // one already keeps it.
        message = QStringLiteral("整散比最多六位小数！");
    }
    if (!message.isEmpty()) {
        prompter().msgBox(message, Buttons::OK, icon);
        txtZhengSanBi->setFocus();
        txtZhengSanBi->selectAll();
        return false;
    }
    // Reached only after every test has passed, so a refused save leaves the prices in the pending
    // record untouched.
    Recordset* rs = recordset();
    rs->setValue(QStringLiteral("进价"), Val(txtRuKuJia->text()));
    rs->setValue(QStringLiteral("售价"), Val(txtChuKuJia->text()));
    rs->setValue(QStringLiteral("售价2"), Val(txtChuKuJia2->text()));
    rs->setValue(QStringLiteral("零售价"), Val(txtLingShu->text()));
    return true;
}

// Tells whether the typed ratio is the one the goods already have, which lets an old ratio with
// more than six decimals survive an edit of other fields. If 3.3333333 is stored, leaving it
// passes and changing it to 3.3333334 does not. A new item has no stored ratio, so the answer is
// then false.
bool fZLMingLu::isStoredRatio(double ratio) {
    if (mode() != MasterForm::Editing || !g_db) return false;
    // Read from the data file, not from the record, whose pending field may already hold the typed
    // value.
    const QVariant stored = g_db->scalar(QStringLiteral("SELECT \"整散比\" FROM \"货品名录\" WHERE \"编号\" = ?"),
                                         {recordset()->text(QStringLiteral("编号"))});
    return !stored.isNull() && stored.toDouble() == ratio;
}

// Compares the typed ratio and both units with the stored row, and returns true when they differ
// and the goods are in use. With 10, 盒, 小包 stored, a change to 12 is refused as soon as one
// document or stock row names the code. If the row is not found there is nothing to compare, and
// the save goes on.
bool fZLMingLu::refuseUsedUnitChange() {
    if (!g_db) return false;
    const QString code = recordset()->text(QStringLiteral("编号"));
    Statement st = g_db->prepare(QStringLiteral("SELECT \"整散比\", \"整量单位\", \"散量单位\" FROM \"货品名录\" WHERE \"编号\" = ?"));
    st.bind(1, code);
    if (!st.next()) return false;
    const bool same = st.value(0).toDouble() == Val(txtZhengSanBi->text()) &&
                      st.value(1).toString() == cboZhengLiang->currentText() &&
                      st.value(2).toString() == cboSanLiang->currentText();
    st.reset();  // holds no lock while the operator reads the message
    // The comparison comes first because goodsInUse may have to query many tables; an edit that
    // leaves the units alone never pays for it.
    if (same || !goodsInUse(code)) return false;
    // Stock is held in loose units and documents are given back with the
    // goods' ratio: a new ratio would convert old documents wrongly.
    prompter().msgBox(kUnitsInUse, Buttons::OK, Icon::Exclamation);
    txtZhengSanBi->setFocus();
    txtZhengSanBi->selectAll();
    return true;
}

bool fZLMingLu::beforeSave(bool adding) {
    // A new item has no stored units to protect, so only edits are compared. This comes before
    // checkZhengSanBi, which writes prices into the record once it succeeds.
    if (!adding && refuseUsedUnitChange()) return false;
    return checkZhengSanBi();
}

void fZLMingLu::afterSave(bool adding) {
    // The saved code becomes the seed at once, including one typed by hand: after saving 1020001
    // the next proposal is 1020002.
    if (adding) lLastBanHao = qint64(Val(txtBanHao->text()));
}

void fZLMingLu::addSaveFailed(const std::exception& e) {
    // The cast gives null for an exception that is not a DbError, which then takes the general
    // path through ShowErr.
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (db && db->number() == err::Duplicate) {
        prompter().msgBox(kDuplicate, Buttons::OK, Icon::Exclamation);
        if (txtBanHao->isEnabled()) txtBanHao->setFocus();
        return;
    }
    ShowErr(e, false);
}

void fZLMingLu::editFailed(const std::exception& e) {
    // The editing state stays with the record pending; no duplicate question here.
    ShowErr(e, false);
}

void fZLMingLu::deleteFailed(const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    // A delete refused because other tables refer to the goods gets its own explanation; anything
    // else is shown as an ordinary error.
    if (db && db->number() == err::Related) {
        prompter().msgBox(kInUse, Buttons::OK, Icon::Information);
        return;
    }
    ShowErr(e, false);
}

// The price boxes are unbound, so typed prices would stay on screen after a cancel unless they
// were read again from the record.
void fZLMingLu::afterCancel() { showPrices(); }

// ---------------------------------------------------------------------------
// The code picker and the help on units

void fZLMingLu::cmdCheckBanHao_Click() {
    // The picker may be destroyed while it is open or when it closes. The guarded pointer then
    // turns null, which is why each later step tests it again.
    QPointer<fZLFenLei> picker;
    // Each step reports its own failure and lets the following ones run, so a picker that fails
    // half way is still closed at the end.
    const auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ShowErr(e, false);
        }
    };
    step([&] {
        // Loaded now without being shown; taken over (hidden) when the menu opened it.
        picker = qobject_cast<fZLFenLei*>(loadMasterWindow(QStringLiteral("fZLFenLei"), dialogOwner()));
        // A window already on screen has to be hidden first, since a change of modality takes
        // effect only when the window is shown again.
        if (picker && picker->isVisible()) picker->hide();
    });
    step([&] {
        if (!picker) return;
        picker->cmdGetBanHao->setEnabled(true);
        picker->bAsGetNum = true;  // after the load, which resets it
        picker->sReturn.clear();
        // Blocks until the picker is hidden or closed, so sReturn is final when the next step
        // reads it. It was cleared beforehand to keep a code from an earlier visit from being
        // taken.
        picker->showAsPicker();
    });
    // Leaving the picker without taking a code empties the box; the empty check then offers
    // proposedCode on saving.
    step([&] { txtBanHao->setText(picker ? picker->sReturn : QString()); });
    step([&] {
        if (!picker) return;
        // The operator may have left the picker in the middle of adding or editing a category;
        // that pending change is dropped before the window closes.
        if (picker->mode() != Browse) picker->DoCancelUpdate();
        picker->close();
    });
    cmdNew->setFocus();
}

// The text explains the same rule that checkZhengSanBi enforces, so the two must be changed
// together. In its example a carton holds 100 盒 of 10 小包 each: the ratio is 10, and the 100 goes
// into 中包装, which takes no part in conversions.
void fZLMingLu::cmdTip_Click() {
    const QChar cr(13);
    prompter().msgBox(
        QStringLiteral(" 说明：货品‘单位’是以‘中包装’为核算单位。散量单位即是将大包装拆零后作单位；整散比即是中包装包含小包装中的若干数目。") +
            cr + QStringLiteral("  中包装数即是大包装数中含有整量单位的数量。 价格及库存上下限数量均以小包装单位作核算单位。") + cr +
            QStringLiteral("   整散比不是1时，其整量单位及散量单位应不同！整散比为1时，其整量单位及散量单位应相同！若该货品在系统中已显示有库存，请勿修改整散比。") +
            cr +
            QStringLiteral("  示例：一箱货品共有100盒，每盒货品有10小包。那么，当盒为整量单位时，则小包为散量单位，整散比为10,中包装数为100(中包装数不参与数量换算)。"),
        Buttons::OK, Icon::Information);
}

}  // namespace jxc
