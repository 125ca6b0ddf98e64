/*
 * Supplies the window behaviour and geometry shared by a family of stock-document windows. A
 * subclass builds its layout table from its own header rows followed by appendBody, and the
 * constructor keeps that table until placeControls applies it. Picking goods goes through one
 * shared dialog, and setPrintNames gathers the current totals and boxes for printing. Positions
 * and sizes are in twips.
 */
#include "documents/issue/FamilyDocWindow.h"

#include "data/Globals.h"
#include "masterdata/DataNavigator.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

FamilyDocWindow::FamilyDocWindow(std::unique_ptr<DocModel> model, std::vector<DocLayoutItem> layout, QWidget* parent)
    : DocWindow(std::move(model), parent), layout_(std::move(layout)) {
    // The label is filed under "Dta", but the layout table lists it as "lblDta".
    if (QLabel* l = labels.value(QStringLiteral("Dta"))) l->setObjectName(QStringLiteral("lblDta"));
    // Lets the model start the same cancel path as the button.
    model_->onCancel = [this] { cmdCancel_Click(); };
}

// A control that exists but is not a line edit, such as a combo box, gives nullptr too.
QLineEdit* FamilyDocWindow::lineBox(const char* control) const {
    return qobject_cast<QLineEdit*>(boxes.value(QString::fromLatin1(control)));
}

void FamilyDocWindow::placeControls() {
    placeItems(layout_);
    // The title is placed from the first row, so a layout table must not be empty and must begin
    // with the title.
    setTitle(layout_.front().left, layout_.front().top, layout_.front().width, layout_.front().height);
    lblHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The background spans the whole window and would cover the other controls if it were not
    // lowered.
    lblBack->lower();
}

void FamilyDocWindow::openPickDialog() {
    // "+" in the name cell opens the dialog modal over this window; the code
    // cell and the double-clicks open it modeless over the main window.
    const bool modal = pickFrom() == CellEditor::Name && pickByPlus();
    fAddToGrd::openFor(pickDialogOwner(), model_->roleText(HeaderRole::Warehouse), false, modal);
}

// The dialog is hidden whichever value the flag has.
void FamilyDocWindow::hidePickDialog(bool) { fAddToGrd::hideDialog(); }

void FamilyDocWindow::setPrintNames(const QString& thirdName, const QString& thirdControl,
                                    const QString& warehouseName) {
    // Both containers are emptied first, so a second call does not list the names twice.
    colPrintNames.clear();
    colPrintValues.clear();
    auto add = [](const QString& name, const QVariant& v) {
        colPrintNames << name;
        colPrintValues.insert(name, v);
    };
    auto s = [](const char16_t* t) { return QString::fromUtf16(t); };
    add(s(u"进价合计"), lblRuKuSum->text());
    add(s(u"售价合计"), lblChuKuSum->text());
    add(s(u"差价合计"), lblMoney->text());
    add(s(u"货品会计"), model_->text(QStringLiteral("txtYaoPingKaiJi")));
    add(s(u"仓管员"), model_->text(QStringLiteral("txtCangGuanYuan")));
    add(thirdName, model_->text(thirdControl));
    add(s(u"备注"), model_->text(QStringLiteral("txtBeiZhu")));
    add(s(u"单号"), model_->danHao());
    add(s(u"单号日期"), model_->date());
    if (warehouseName.isEmpty()) return;
    const QString kf = model_->roleText(HeaderRole::Warehouse);
    // The box holds the warehouse code; a successful search leaves the recordset on the matching
    // row, from which the name is then read.
    if (g_rsKF && g_rsKF->findFirst([&](const Recordset& r) { return r.text(QStringLiteral("编号")) == kf; }))
        add(warehouseName, g_rsKF->text(QStringLiteral("名称")));
    else
        colPrintNames << warehouseName;
}


}  // namespace jxc

namespace jxc {

void appendButtonColumn(std::vector<DocLayoutItem>& items, int left, int top, int width, int height, int gap) {
    static const char* names[kDocCommandCount] = {"cmdNew",  "cmdCancel",     "cmdEdit", "cmdDelete",
                                                  "cmdChongXiao", "cmdFindBanHao", "cmdFind", "cmdAll",
                                                  "cmdList", "cmdPrintSet",   "cmdPrint", "cmdPreview"};
    // With top 120, height 420 and gap 90 the buttons start at 120, 630, 1140 and so on, the
    // twelfth at 5730.
    for (int i = 0; i < kDocCommandCount; ++i) items.push_back({names[i], left, top + i * (height + gap), width, height});
}

// Everything is derived from the grid's rectangle. For a grid at 1500, 10330 wide and 5800 high,
// the totals stand at 7380, the three pairs start at 120, 2500 and 4880, cekCol at 7260, and the
// navigator at 7780.
void appendBody(std::vector<DocLayoutItem>& items, int gridTop, int gridWidth, int gridHeight, int windowWidth,
                int windowHeight, int buttonsLeft) {
    const int totalsTop = gridTop + gridHeight + 80;
    const int valueWidth = gridWidth > 9000 ? 1400 : 1000;
    // One pair takes a 900 caption, its value and an 80 gap: 2380 for a wide grid, 1980 for a
    // narrow one.
    const int step = 900 + valueWidth + 80;
    const char* totals[3][2] = {{"lblRuKuSumCap", "lblRuKuSum"}, {"lblChuKuSumCap", "lblChuKuSum"},
                                {"lblMoneyCap", "lblMoney"}};
    items.push_back({"mfG", 120, gridTop, gridWidth, gridHeight});
    for (int i = 0; i < 3; ++i) {
        items.push_back({totals[i][0], 120 + i * step, totalsTop, 900, 300});
        items.push_back({totals[i][1], 1020 + i * step, totalsTop, valueWidth, 300});
    }
    items.push_back({"cekCol", 120 + 3 * step, totalsTop, 1300, 300});
    const int navTop = totalsTop + 400;
    const int navWidth = gridWidth > 9000 ? 3600 : 2600;
    items.push_back({"lblDta", 120, navTop, 640, 330});
    items.push_back({"Dta", 760, navTop, navWidth, 330});
    // The hint fills the space from 140 right of the navigator to the grid's right edge, and is at
    // least 760 high.
    items.push_back({"lblHint", 900 + navWidth, navTop - 40, 120 + gridWidth - (900 + navWidth),
                     std::max(760, windowHeight - navTop - 80)});
    appendButtonColumn(items, buttonsLeft, 120, 1200, windowHeight < 7000 ? 360 : 420, windowHeight < 7000 ? 50 : 90);
    items.push_back({"lblBack", 0, 0, windowWidth, windowHeight});
}

}  // namespace jxc
