#pragma once
// The sales window in its two modes, wholesale (批销) and retail (零售, the
// check box cek): the header boxes, the line grid mfG over the one line model
// (with its cost grid mfg2), the header cursor Dta, the three states and the
// commands. The grid editing lives in fCHSalePXGrid.cpp, the commands that
// save, void and print in fCHSalePXSave.cpp; the rules they apply are in
// SaleModel, SaleChecks and SaleModes, which tests drive without windows.
#include "common/ClosingGuard.h"
#include "data/Globals.h"
#include "documents/sales/SaleModel.h"
#include "picking/PickTarget.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <QPointer>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace jxc {

class DataNavigator;
class GridWidths;
class SaleTableModel;
class WidgetField;

class fCHSalePX : public QDialog, public ActiveDocument, public PickTarget, public ClosingGuard {
    Q_OBJECT
public:
    explicit fCHSalePX(QWidget* parent = nullptr);
    ~fCHSalePX() override;

    // The one sales window of the program (the pick dialog acts on it), or null.
    static fCHSalePX* instance();

    SaleModel model;
    bool& bEdit = model.bEdit;
    DocGrid& grid_mfG() { return model.lines.mfG(); }
    DocGrid& mfg2() { return model.lines.mfg2(); }

    // ---- Controls (member and object names as the window's)
    QLabel* lblBack = nullptr;
    QLabel* lblTitle[3] = {};
    QDateEdit* dtpDate = nullptr;
    QLineEdit* txtDanHao = nullptr;
    QComboBox *cboKF = nullptr, *cboKeHu = nullptr;
    QLineEdit *txtYaoPingKaiJi = nullptr, *txtCangGuanYuan = nullptr, *txtQingLingRen = nullptr, *txtBeiZhu = nullptr;
    QLabel *lblRMB = nullptr, *lblChuKuSumCap = nullptr, *lblChuKuSum = nullptr, *lblRuKuSum = nullptr,
           *lblMoney = nullptr;
    QLabel *lblJiaoLai = nullptr, *lblZhaoShu = nullptr;
    QLineEdit *txtJiaoLai = nullptr, *txtZhaoShu = nullptr;
    DataNavigator* Dta = nullptr;
    QCheckBox *cek = nullptr, *cekCol = nullptr;
    QLabel* lblTip = nullptr;
    QTableView* mfG = nullptr;
    QLineEdit *txtBianMa = nullptr, *txtMingCheng = nullptr, *txtMoney = nullptr;
    QLabel* Img = nullptr;
    QPushButton *cmdNew = nullptr, *cmdCancel = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr,
                *cmdChongXiao = nullptr, *cmdFindBanHao = nullptr, *cmdFind = nullptr, *cmdAll = nullptr,
                *cmdList = nullptr, *cmdPrintSet = nullptr, *cmdPrint = nullptr, *cmdPreview = nullptr;

    QString sFindCaption;
    bool bLoaded = false;

    // ---- ActiveDocument
    QWidget* widget() override { return this; }
    DocGrid* grid() override { return &model.lines.mfG(); }
    // The cost cells live in the same rows as the lines: nothing to keep in step.
    DocGrid* secondGrid() override { return nullptr; }
    bool isEditing() const override { return model.bEdit; }
    QString warehouse() const override;
    void SetFistColNum() override;
    void DoClear() override;
    void DoSplash() override;
    QString caption() const override { return windowTitle(); }
    void setEditing(bool on) override { model.bEdit = on; }
    // The sales look-up reads the current row's batch: the arguments are not used.
    bool FindYaoPingZiLiao(const QString&, const QString&) override { return FindYaoPingZiLiao(true); }
    void CeckMoney() override { CalcMoney(); }
    QString documentTable() const override { return saleConfig().headerTable; }
    QString partyText() const override;

    // ---- PickTarget (the sales pick dialog and the batch chooser)
    QWidget* window() const override { return const_cast<fCHSalePX*>(this); }
    bool hasWarehouse() const override { return true; }
    bool hasEditFlag() const override { return true; }
    bool editFlag() const override { return model.bEdit; }
    void setEditFlag(bool on) override { model.bEdit = on; }
    void hideCellEditors() override { CltVisible(false); }
    void setTopRow(int row) override;
    bool findGoods(const QString&, const QString&) override { return FindYaoPingZiLiao(true); }
    void totals() override { CalcMoney(); }
    // "cek": "1" in retail mode, "0" in wholesale mode.
    QString memberText(const QString& name) const override;

    // ---- Window operations
    void setRetail(bool retail);  // cek, and the mode switch
    void SetEditState(int iState);
    void ControlsEnabled(bool bEnabled);
    void ClearForm();
    void loadAll();                 // 全部
    void Dta_Reposition();
    void DoCancelUpdate();
    bool locate(const QString& danHao);  // Dta onto a number, quietly
    // The sale on show was voided by another copy: the missing-document
    // warning, then the nearest sale that exists.
    bool shownSaleGone();
    // DoSplash; from the cursor's reposition (unlessShown) only when the
    // cursor stands on another sale than the one shown.
    void showCursorSale(bool unlessShown);

    // ---- Grid (fCHSalePXGrid.cpp)
    void EnterCell();
    void CltVisible(bool bVisible) override;
    bool CheckKey();
    void CalcMoney();
    bool FindYaoPingZiLiao(bool bAsk = true);
    void gridDoubleClick();
    void openPickDialog();

    // ---- Commands (fCHSalePXSave.cpp)
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdChongXiao_Click();
    void cmdFind_Click();
    void cmdFindBanHao_Click();
    void cmdList_Click(bool detail);
    void cmdPrint_Click(bool preview);
    void SetPrintInfo();
    // The header values the printed pages read.
    QVariantMap printHeader() const;
    // F4: the cash drawer of the receipt printer.
    void F4();

    // Whether the window may close now (the warning while editing, the
    // column widths, the exit password). closeEvent asks it.
    bool QueryUnload();
    void reject() override;

protected:
    bool queryClose() override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildHeader();
    void buildGrid();
    void buildButtons();
    void wire();
    void showTotals();
    void syncCurrent();
    // The view's current cell := the lines' current cell, without the editors.
    void showLinesCell();
    bool editorKey(QLineEdit* editor, QKeyEvent* e);
    void editorReleased(QLineEdit* editor);
    void editorChanged(QLineEdit* editor);
    void moveTo(int row, int col);
    void parkFocus();
    void hideEditor(QLineEdit* editor);
    void addRowAndMove();
    QPushButton* defaultButton() const;
    void afterSaved(bool adding);

    SaleTableModel* table_ = nullptr;
    GridWidths* widths_ = nullptr;  // the grid's column widths (a child of the grid)
    std::vector<std::unique_ptr<WidgetField>> fields_;
    bool syncing_ = false;
    bool editDefault_ = false;  // cmdEdit took the default button
    int editorKeyDown_ = 0;     // the key last pressed in a floating editor
};

}  // namespace jxc
