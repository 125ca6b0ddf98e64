// The sales window's commands: 新增 and 修改 with their 确定, 取消, 冲销, the
// filter, locating, the lists, and printing in the layout of the mode.
#include "common/ListRegistry.h"
#include "common/fFind.h"
#include "common/fPView.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "documents/sales/SaleModes.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/DataNavigator.h"
#include "picking/fAddToGrdSale.h"
#include "platform/Prompter.h"
#include "printing/DocumentPrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

namespace jxc {

namespace {

const QString kEditGridTip = QStringLiteral(
    "1、要增加货品项目，请点击空白行的名称列，键入‘+’弹出检索窗口，亦可直接输入名称关键字回车，修改完成后点‘确定’保存该单！");
const QString kSavedGridTip =
    QStringLiteral("缺省状态下一直回车直至弹出检索窗口或在名称列键入货品名称关健字回车检索货品！");
const QString kSavedTip = QStringLiteral(
    "提示：缺省状态下一直回车直至弹出检索窗口,在编码列或名称列键入或双击此列弹出检索货品窗口；在表格点击右键选择‘移除行’等操作；销售界面F4打开POS钱箱。");

}  // namespace

void fCHSalePX::cmdNew_Click() {
    try {
        if (model.mode() != DocMode::Adding) {
            model.StartNew();
            SetEditState(1);
            model.lines.setCaptions();
            showTotals();
            return;
        }
        if (!CheckKey()) return;
        if (!model.CheckSale()) return;
        if (!model.SaveDoc(false)) return;  // still adding, with what was typed
        afterSaved(true);
        if (prompter().msgBox(QStringLiteral("成功保存单据，打印销售单吗？"), Buttons::YesNo, Icon::Question) ==
            Answer::Yes)
            cmdPrint_Click(false);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        cmdCancel_Click();
    }
}

void fCHSalePX::cmdEdit_Click() {
    try {
        if (model.mode() != DocMode::Editing) {
            if (shownSaleGone()) return;
            SetEditState(2);
            mfG->setToolTip(kEditGridTip);
            editDefault_ = true;  // Enter presses 修改/确定 from now on
            cmdNew->setDefault(false);
            cmdEdit->setDefault(true);
            return;
        }
        if (!CheckKey()) return;
        if (!model.CheckSale()) return;
        // The stored sale is given back and the edited one saved in one
        // transaction; a failure leaves the file and the typed sale as they were.
        if (!model.SaveDoc(true)) {
            if (!model.storedGone()) return;
            // Voided by another copy during the edit (told): there is nothing
            // left to store the edit into, so the window goes back to browsing.
            fAddToGrdSale::unload();
            SetEditState(0);
            DoSplash();
        } else {
            afterSaved(false);
        }
        mfG->setToolTip(kSavedGridTip);
        lblTip->setText(kSavedTip);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

void fCHSalePX::afterSaved(bool adding) {
    Q_UNUSED(adding);
    fAddToGrdSale::unload();
    const QString number = model.danHao();
    // The cursor onto the stored sale (the list may not hold it yet).
    try {
        Dta->data().requery();
        if (!locate(number)) {
            sFindCaption.clear();
            Dta->data().open(g_db, QStringLiteral("SELECT * FROM \"货品销售\" ORDER BY \"日期\""));
            locate(number);
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    SetEditState(0);
    mfG->horizontalScrollBar()->setValue(0);  // the saved sale from its first column
}

void fCHSalePX::cmdCancel_Click() {
    DoCancelUpdate();
    DoSplash();
}

void fCHSalePX::cmdChongXiao_Click() {
    try {
        if (shownSaleGone()) return;
        if (prompter().msgBox(saleConfig().reversalQuestion + txtDanHao->text() + QLatin1Char('\''), Buttons::YesNo,
                              Icon::Exclamation, {}, 2) != Answer::Yes)
            return;
        Recordset* rs = Dta->recordset();
        const int pos = rs ? rs->absolutePosition() : 0;
        if (!model.Reverse()) {
            // Voided by another copy while the question waited: told, and the nearest shown.
            if (model.storedGone()) DoSplash();
            return;
        }
        model.bEdit = true;  // the reposition handler stays idle
        Dta->data().requery();
        model.bEdit = false;
        rs = Dta->recordset();
        const int n = rs ? rs->recordCount() : 0;
        if (n > 0) rs->setAbsolutePosition(pos < n ? pos : 0);
        SetEditState(0);
        DoSplash();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

bool fCHSalePX::shownSaleGone() {
    if (!model.warnIfStoredGone()) return false;
    DoSplash();
    return true;
}

void fCHSalePX::cmdFind_Click() {
    try {
        fFind& f = fFind::instance();
        f.CboView->setEditText(saleConfig().headerTable);
        f.CboView->setEnabled(false);
        f.showModal(this);
        if (f.strSql.isEmpty()) return;
        if (!f.rLocal || f.rLocal->recordCount() == 0) {
            prompter().msgBox(QStringLiteral("没有找到记录!"), Buttons::OK, Icon::Exclamation);
            return;
        }
        Dta->data().setRecordset(std::move(f.rLocal));
        sFindCaption = QStringLiteral("查询结果:");
        Dta->data().moveLast();
        Dta->data().moveFirst();
        SetEditState(0);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

void fCHSalePX::cmdFindBanHao_Click() {
    FindDanHao(DocWindowRef{Dta->data(), model.bEdit, [this] { DoSplash(); }}, QString());
}

void fCHSalePX::cmdList_Click(bool detail) {
    if (!close()) return;  // the closing rules, exit password included
    try {
        fPView& list = fPView::instance();
        list.setStitle(detail ? saleConfig().detailTitle : saleConfig().listTitle);
        list.rName = detail ? saleConfig().lineTable : saleConfig().headerTable;
        list.Lvw->setToolTip(detail ? kGoodsListHint : kDocumentListHint);
        list.doFill(false);
    } catch (...) {
    }
}

QVariantMap fCHSalePX::printHeader() const {
    return {{QStringLiteral("txtDanHao"), txtDanHao->text()},
            {QStringLiteral("dtpDate"), dtpDate->date()},
            {QStringLiteral("cboKeHu"), cboKeHu->currentText()},
            {QStringLiteral("cboKF"), cboKF->currentText()},
            {QStringLiteral("lblChuKuSum"), lblChuKuSum->text()},
            {QStringLiteral("lblRuKuSum"), lblRuKuSum->text()},
            {QStringLiteral("txtCangGuanYuan"), txtCangGuanYuan->text()}};
}

void fCHSalePX::SetPrintInfo() {
    QString store;
    if (g_rsKF) {
        // The code is matched as a value, never pasted into a statement.
        const QString code = cboKF->currentText();
        if (g_rsKF->findFirst([&](const Recordset& r) { return r.text(QStringLiteral("编号")) == code; }))
            store = g_rsKF->text(QStringLiteral("名称"));
    }
    const std::pair<QString, QVariant> items[] = {
        {QStringLiteral("进价合计"), lblRuKuSum->text()},   {QStringLiteral("售价合计"), lblChuKuSum->text()},
        {QStringLiteral("差价合计"), lblMoney->text()},     {QStringLiteral("制单人"), txtYaoPingKaiJi->text()},
        {QStringLiteral("发货人"), txtCangGuanYuan->text()}, {QStringLiteral("签收人"), txtQingLingRen->text()},
        {QStringLiteral("备注"), txtBeiZhu->text()},        {QStringLiteral("单号"), txtDanHao->text()},
        {QStringLiteral("单号日期"), dtpDate->date()},      {QStringLiteral("销售库房"), store},
        {QStringLiteral("客户"), cboKeHu->currentText()}};
    colPrintNames.clear();
    colPrintValues.clear();
    for (const auto& [name, value] : items) {
        colPrintNames << name;
        colPrintValues.insert(name, value);
    }
}

void fCHSalePX::cmdPrint_Click(bool preview) {
    // Choice 0 of a mode prints the user-defined layout; a wholesale choice
    // without a page prints nothing and says so.
    printDocument(salePrintSpec(model.retail, saleConfig().printTitle), preview, model.lines.mfG(), printHeader(),
                  [this] { SetPrintInfo(); });
}

}  // namespace jxc
