#pragma once
// The stock-document window: an MDI child over a DocModel. The header boxes
// are made from the config and bound to the model's fields; the grid widget
// is the model's grid; the floating editors write their cells through the
// model; the twelve buttons follow the model's state table. A document
// window derives from it, places the controls (placeControls, in twips) and
// adds its own controls and steps beyond the template.
#include "common/ChildActivation.h"
#include "common/ClosingGuard.h"
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "documents/template/DocModel.h"
#include "documents/template/DocWalk.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace jxc {

class DataNavigator;
class GridWidths;

// A QTableWidget as a DocGrid: its row 0 holds the captions and its column
// 0 the line numbers, as in the document grids (both drawn as fixed cells).
class TableGrid : public DocGrid {
public:
    explicit TableGrid(QTableWidget* table) : t_(table) {}
    int rows() const override;
    int cols() const override;
    void setRows(int n) override;
    int row() const override;
    int col() const override;
    void setRow(int r) override;
    void setCol(int c) override;
    QString textMatrix(int r, int c) const override;
    void setTextMatrix(int r, int c, const QString& text) override;
    void addItem(const QString& text, int before = -1) override;
    bool removeItem(int r) override;
    QString tag() const override;

private:
    QTableWidget* t_;
};

// One control of a window's layout table: objectName and its place in twips;
// a header box with a label width places its label just before it.
struct DocLayoutItem {
    const char* name;
    int left, top, width, height;
    int labelWidth = 0;
};

class DocWindow : public QWidget, public ActiveDocument, public ClosingGuard {
    Q_OBJECT
public:
    DocWindow(std::unique_ptr<DocModel> model, QWidget* parent = nullptr);
    ~DocWindow() override;

    DocModel& model() { return *model_; }
    const DocConfig& config() const { return model_->config(); }

    // ---- The active-document contract
    QWidget* widget() override { return this; }
    DocGrid* grid() override { return grid_.get(); }
    bool isEditing() const override { return model_->bEdit; }
    void setEditing(bool on) override { model_->bEdit = on; }
    QString warehouse() const override { return model_->roleText(HeaderRole::Warehouse); }
    void SetFistColNum() override { model_->SetFistColNum(); }
    void DoClear() override { model_->DoClear(); }
    void DoSplash() override;
    QString caption() const override { return config().caption; }
    bool FindYaoPingZiLiao(const QString& sField = {}, const QString& sTxt = {}) override;
    void CeckMoney() override { model_->CeckMoney(); }
    void keepExactPrice(int r, int c, double exact) override { model_->keepExactPrice(r, c, exact); }
    void CltVisible(bool bVisible = false) override;
    QString documentTable() const override { return config().headerTable; }
    QString partyText() const override { return model_->roleText(HeaderRole::Party); }

    // ---- Template operations
    void Form_Load();
    void SetEditState(int iState);
    void EnterCell();
    // Locates a document by number (asks when empty); see FindDanHao.
    bool FindDanHao(const QString& sDanHao);
    // The list window's double-click: refused with kLocateRefused while a
    // document is added or edited (true: handled, nothing more to say); else
    // locates without a warning of its own, since the list window tells the
    // operator about a missing number.
    bool locateFromList(const QString& sDanHao);
    bool hasRows() const;

    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdChongXiao_Click();
    void cmdFindBanHao_Click();
    void cmdFind_Click();
    void cmdAll_Click();
    void cmdList_Click();
    void cmdPrintSet_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void Dta_Reposition();
    // Deletes the shown document after the question; reversed first with bUpdateAll.
    void Del(bool bUpdateAll, const QString& sMsg);
    // The close guard: false refuses (adding or editing).
    bool Form_QueryUnload();
    void Form_Activate();
    void Form_Deactivate();
    // Leaving the cell of the visible editor for column toCol (-1 unknown):
    // the code or name is looked up, an expiry that is not a date refuses (false).
    bool leaveEditor(int toCol = -1);

    // ---- Controls (member and object names as the document windows name them)
    QHash<QString, QWidget*> boxes;  // header boxes by control name
    QDateEdit* dtpDate = nullptr;
    QLineEdit* txtDanHao = nullptr;
    QComboBox* cboKF = nullptr;
    QComboBox* partyBox = nullptr;
    QLineEdit* txtBeiZhu = nullptr;
    QLabel* lblRuKuSum = nullptr;
    QLabel* lblChuKuSum = nullptr;
    QLabel* lblMoney = nullptr;
    QTableWidget* mfG = nullptr;
    QLineEdit* txtBianMa = nullptr;
    QLineEdit* txtMingCheng = nullptr;
    QLineEdit* txtGuiGe = nullptr;
    QLineEdit* txtMoney = nullptr;
    QComboBox* cboDanWei = nullptr;
    QLabel* Img = nullptr;
    DataNavigator* Dta = nullptr;
    QCheckBox* cekCol = nullptr;
    std::array<QPushButton*, kDocCommandCount> cmd{};
    QLabel* lblTitle[3] = {};
    QLabel* lblBack = nullptr;
    QLabel* lblHint = nullptr;
    QHash<QString, QLabel*> labels;  // labels beside the header boxes, by control name

    static const QString kLeaveWarning;
    static const QString kLocateRefused;

protected:
    // ---- Steps a document window overrides
    // Places every control (twips); called once by the constructor's end.
    virtual void placeControls() = 0;
    // Fills the warehouse and party combos at load.
    virtual void fillCombos();
    // The pick dialog of the window: opened by "+" and double-clicks, hidden
    // after a save (unload after an edit's save) and on 取消.
    virtual void openPickDialog() {}
    // What opened the pick dialog last: the code or name editor, by "+" or
    // by a double-click.
    CellEditor pickFrom() const { return pickFrom_; }
    bool pickByPlus() const { return pickByPlus_; }
    virtual void hidePickDialog(bool unload) { (void)unload; }
    // The number editor's key release on row r (default: the issue layout's
    // GrdCalcRow), before CeckMoney.
    virtual void numberKeyUp(int r);
    // Leaving a text-editor cell: false keeps the focus there.
    virtual bool textCellValid(int col);
    // The print names and values of the user-defined layout (SetPrintInfo)
    // and the header values the fixed layouts read, by control name.
    virtual void SetPrintInfo() {}
    virtual QVariantMap printHeader() const;

    // ---- Building helpers (twips)
    void place(QWidget* w, int left, int top, int width, int height);
    // The box of a header control with its label ending just before it.
    void placeBox(const QString& control, int left, int top, int width, int height, int labelWidth = 900);
    void placeButtons(int left, int top, int width, int height, int gap);
    // Every control of a layout table: header boxes with their labels, other
    // controls by objectName among the window's own children.
    void placeItems(const std::vector<DocLayoutItem>& table);
    void setTitle(int left, int top, int width, int height);

    bool queryClose() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<DocModel> model_;
    std::unique_ptr<TableGrid> grid_;
    GridWidths* widths_ = nullptr;  // the grid's column widths (a child of the grid)
    QString sFindCaption;
    bool bLoaded = false;

private:
    void buildControls();
    void applyStates();
    void refreshTotals();
    void ClearTag();
    void showCaption();
    QWidget* editorFor(CellEditor e) const;
    CellEditor kindOf(const QWidget* w) const;
    void placeEditor(QWidget* editor, bool combo);
    // The unit chooser's text written into its cell (the line's prices follow).
    void unitChosen();
    bool editorKey(QWidget* editor, CellEditor kind, class QKeyEvent* key);
    void goTo(int row, int col, bool appendRow);
    void openPickFromGrid(CellEditor from, bool byPlus);
    void afterSaved(bool unloadPick);
    void splitHeaderCombos();
    void regainCell();
    void reloadAndLocate(const QString& number);
    // The shown document was voided or deleted by another copy: the
    // missing-document warning, then the nearest document that exists.
    bool shownDocumentGone();
    // DoSplash; from the cursor's reposition (unlessShown) only when the
    // cursor stands on another document than the one shown.
    void showCursorDocument(bool unlessShown);
    CellEditor pickFrom_ = CellEditor::None;
    bool pickByPlus_ = false;
    ActivationWatch activation_;
    bool syncing_ = false;
    bool leaving_ = false;
    bool regainCell_ = false;  // a pick dialog hid the editors: the grid takes the focus back
    QString lookedUp_;         // the code editor's text last looked up (or loaded)
    std::vector<std::unique_ptr<EntryField>> fieldOwners_;
};

}  // namespace jxc
