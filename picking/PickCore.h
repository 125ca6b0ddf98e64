#pragma once
// The goods pick core: the tool window through which the operator finds a
// goods item of the catalogue and appends a line for it to a document grid.
// Every pick dialog (fAddToGrd, fAddToGrdrk, the stock-take and the sales
// dialog) is this core plus a policy.
//
// What the core does, the same for every dialog:
//  - look-up while typing: exact 拼音码, 编号, 名称 look-ups on the catalogue
//    index (FindYp), which show the goods in the details frame;
//  - Enter in the input box: the candidate search (GoodsSearch.h), listed
//    in lstBeiXuan; selecting an entry shows that goods;
//  - the unit box with the goods' 整量单位 and 散量单位, and the stock of the
//    shown goods in the warehouse and unit (GetKcShu) in lblKc;
//  - key routing: Enter, Esc, Space, Up/Down and the number-box filter, and
//    bSpaceToInput from the boxes' focus;
//  - activation: the warehouse, the target's CltVisible, the frame caption,
//    and the edit-flag hold: the target's bEdit is cleared while the dialog
//    is active and given back AS IT WAS when the dialog is left or closed
//    (never set on a window that was browsing); the focus moves to the
//    input box only when the activation comes from another window, not when
//    one of the dialog's own message boxes closes;
//  - the Enter stages as helpers (unitStep, stockStep, quantityStep,
//    batchStep, writeLine, afterLine), each returning true when it stops the
//    Enter;
//  - the batch chooser's caller protocol (batchStep).
//
// How a policy is written: derive from PickCore.
//  1. In the constructor: set the caption texts that differ, create the
//     extra controls (as children of this, with their objectNames), call
//     addNumberBox() for extra number boxes, then applyLayout() with the
//     dialog's layout table (twips) and finishSetup() (screen scaling, fixed
//     size, the key and focus handling).
//  2. Override target(): the window the dialog acts on, resolved afresh at
//     every call (nullptr = none). Keep only a QPointer to a window.
//  3. Override what differs; each hook is documented below. The usual ones:
//     showGoods (what a found goods fills in), showPrices (prices for the
//     unit), clearOnMiss (a typing miss), unitChanged, enterOnGoods (the
//     Enter sequence, composed from the stage helpers), lineColumns (the
//     cells of a written line), the focus lists that drive bSpaceToInput.
//  4. Tests drive the dialog without showing it: keyEnter(), keyEscape(),
//     keySpace(), keyArrow(), keyChar(), setInput(), activated(),
//     deactivated(); focusBox() tells where the focus was put.
#include "picking/GoodsSearch.h"
#include "picking/PickTarget.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace jxc {

class EntryField;
class fAddToGrdSel;

// What batchStep passes to the batch chooser.
struct BatchRequest {
    bool zeroRowsToo = false;        // list batches with 数量 0 as well
    bool packingField = false;       // 包装规格 listed before 备注 (the sales query)
    bool skipWhenEmpty = true;       // no batch at all: no chooser (ClearTag, stop)
    int iPiHaoIndex = 11, iValueIndex = 5, iOpration = 0;
    QLabel* packingLabel = nullptr;  // receives the batch's 包装规格 in its Tag
};

class PickCore : public QDialog {
    Q_OBJECT
public:
    explicit PickCore(QWidget* parent = nullptr);
    ~PickCore() override;

    // ---- Controls (objectNames as the member names)
    QLabel* lblEnter = nullptr;
    QLineEdit* txtEnter = nullptr;
    QListWidget* lstBeiXuan = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel *lblBianMa = nullptr, *lblMingCheng = nullptr, *lblChanDi = nullptr, *lblPingYin = nullptr,
           *lblGuiGe = nullptr, *lblZhenSanBi = nullptr, *lblBaoZhang = nullptr, *lblKc = nullptr;
    QLabel* lblTip = nullptr;
    QLabel* lblDanWeiCap = nullptr;
    QComboBox* cboDanWei = nullptr;
    QLabel* lblValue = nullptr;
    QLineEdit* txtValue = nullptr;  // the quantity box
    QLabel* lblRuKuJia = nullptr;
    QLineEdit* txtRuKuJia = nullptr;
    QLabel* lblChuKuJia = nullptr;
    QLineEdit* txtChuKuJia = nullptr;
    QCheckBox* cek = nullptr;  // the zero-stock box, made by addZeroStockBox()

    // ---- State
    QString sKF;
    bool bFound = false;
    bool bSpaceToInput = false;
    bool bUnitOK = false;
    bool bBatchPick = false;
    const GoodsItem& shownGoods() const { return goods_; }
    double stock() const { return stock_; }

    // ---- Operations
    bool FindYp(const QString& sField, const QString& sFind);
    virtual void ClearTag();
    void ListCandidates();

    // ---- Driving the dialog (the key handler calls these; so do tests)
    void setInput(const QString& text);  // txtEnter's text, as typed
    void keyEnter();
    void keyEscape();
    void keySpace();
    void keyArrow(int qtKey);  // Qt::Key_Up / Key_Down
    void keyChar(QChar c);     // any other typed character at the window level
    void activated();
    void deactivated();
    void chooseUnit(int index);       // the operator picks a unit in cboDanWei
    void chooseCandidate(int row);    // the operator selects a list entry
    QWidget* focusBox() const { return focus_; }
    void focusOn(QWidget* w, bool selectAll);
    bool isUnloaded() const { return unloaded_; }
    // Unloads the dialog: bBatchPick off, the edit flag given back, the
    // settings saved; the window is hidden and deleted later.
    void unloadDialog();

    // The window this dialog acts on now; nullptr when there is none.
    virtual PickTarget* target() = 0;
    // The warehouse code in use (sKF; some dialogs read the target's box).
    virtual QString warehouseCode() const { return sKF; }

protected:
    // ---- Hooks of a policy (defaults: the shared pick dialog)
    // Activation step 2.1: the warehouse from the target.
    virtual void updateWarehouse();
    // Activation step 2.4 on a shown goods: the stock figure again.
    virtual void refreshOnActivation();
    // Activation: the rest (the zero-stock box's enabled state).
    virtual void afterActivation() {}
    // A found goods: details, units, prices, stock figure.
    virtual void showGoods(const GoodsItem& g);
    virtual void fillDetails(const GoodsItem& g);
    virtual QString defaultUnit(const GoodsItem& g) const { return g.wholeUnit; }
    // The price boxes for the unit now shown.
    virtual void showPrices(const QString& unit);
    // A typing miss: boxes to empty.
    virtual void clearOnMiss();
    // FindYp found nothing (the frame is already hidden).
    virtual void goodsMissing() {}
    // The look-up while typing, on a text (also run again on activation).
    void lookUpTyped(const QString& text);
    // A unit picked by the operator.
    virtual void unitChanged();
    // The list entry of a candidate.
    virtual bool spacedCandidates() const { return false; }
    // The zero-stock filter applies to this search.
    virtual bool stockFilterApplies();
    // The Enter sequence on a shown goods.
    virtual void enterOnGoods();
    // Cells of the written line in grid row r.
    virtual void lineColumns(DocGrid& grid, int r);
    // The price boxes and the grid columns they are written to ("0.000");
    // the target keeps each box's unrounded figure for its unit chooser.
    virtual QList<std::pair<QLineEdit*, int>> priceColumns() const { return {{txtRuKuJia, 6}, {txtChuKuJia, 7}}; }
    // Window-level Space also clears bUnitOK.
    virtual bool spaceClearsUnit() const { return true; }
    // Other characters return to the input box when bSpaceToInput.
    virtual bool charsReturnToInput() const { return true; }
    // Boxes where Space goes to the input box and Up/Down to the list.
    virtual QList<QWidget*> entryBoxes() const;
    // bSpaceToInput := true when one of these loses the focus ...
    virtual QList<QWidget*> spaceOnLeave() const;
    // ... := false when one of these gets it.
    virtual QList<QWidget*> spaceOffOnEnter() const;
    // Failures inside the Enter handling: ShowErr when true, else skipped.
    virtual bool reportEnterErrors() const { return false; }
    // Settings written on unload.
    virtual void saveSettings();

    // ---- Stage helpers for enterOnGoods: true = the Enter stops here.
    bool finderStep();                        // the target is the dialog itself
    bool stockStep(int icon);                 // stock not above 0
    bool unitStep();                          // the unit box first
    bool quantityStep(int icon, bool selectText);  // less stock than the quantity
    bool batchStep(const BatchRequest& req);  // the batch chooser
    // Writes the line into the first row with an empty code (appending a
    // numbered row when every row is taken); -1 when there is no grid.
    int writeLine();
    // After a line: the target's totals, TopRow, the input box, ClearTag...
    void afterLine(bool emptyQuantity, bool appendAfterLast);
    // The validators on a box; on stopping the box also becomes focusBox().
    bool checkZero(QLineEdit* box, const QString& def = {});
    bool confirmOnce(QWidget* box, const QString& def = {});
    bool checkEmpty(QLineEdit* box, const QString& def = {});
    bool stopAt(bool (*check)(EntryField&, const QString&), QWidget* box, const QString& def);
    // Appends a numbered row to the target's grid (and its second grid).
    void appendRow(PickTarget& t);
    // Completes the written line: the target's FindYaoPingZiLiao("编号", code).
    virtual void completeLine(PickTarget& t);
    // The price boxes of priceColumns written into row r, each Val "0.000".
    void writePrices(DocGrid& g, int r);
    // A price box shows `figure` in `format`; the figure stays behind the
    // box while its text is unchanged.
    void showPrice(QLineEdit* box, double figure, const QString& format);
    // `figure` is what the box's present text stands for (the chooser's batch price).
    void keepFigure(QLineEdit* box, double figure);
    // The figure behind a price box: the one kept while the box still shows
    // it, else the number typed (Val).
    double boxFigure(QLineEdit* box) const;
    // Enter in a box after the window-level handling: the search in txtEnter.
    virtual void enterInBox(QWidget* where);
    // Enter as the focused box's key-down sees it, before the window level.
    virtual void enterKeyDown(QWidget*) {}

    // ---- Building
    void addZeroStockBox(const QString& settingKey);
    void addNumberBox(QLineEdit* box);
    void applyLayout(const std::vector<LayoutItem>& items, int widthTwips, int heightTwips);
    // A caption label inside the details frame.
    QLabel* frameCaption(const QString& name, const QString& text);
    // Caption labels inside the details frame: objectName and text.
    void frameCaptions(std::initializer_list<std::pair<const char*, const char16_t*>> captions);
    // The framed band at the bottom ("fraBand") and its dividing lines.
    void addBand(std::initializer_list<const char*> lineNames);
    // Places the window in the screen's bottom right corner, 300 twips above the bottom.
    void placeBottomRight();
    // Moves the window (with its frame) back inside the screen's available area.
    void keepOnScreen();
    void finishSetup();
    // Shows a goods text in a detail label of the frame (or lblQiYe): whole,
    // or cut short with "…" and the whole text in the tooltip.
    void setDetail(QLabel* label, const QString& text);
    void refreshStock(bool colour);  // lblKc from GetKcShu for the shown unit
    double goodsPrice(double loosePrice, const QString& unit) const { return priceInUnit(goods_, loosePrice, unit); }
    QString unitText() const;
    // A step of its own: a failure is skipped (or reported when report).
    static void tryStep(const std::function<void()>& f, bool report = false);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

    GoodsItem goods_;
    double stock_ = 0;
    QList<QLineEdit*> numberBoxes_;
    QString cekKey_;

private:
    // The details frame's rows laid out again for the screen (after scaling).
    void layoutDetails();
    void holdEditFlag();
    void releaseEditFlag();
    void focusEntered(QWidget* w);
    void focusLeft(QWidget* w);
    // A message box owned by this dialog (the prompter's boxes take the
    // active window as their owner).
    bool isOwnMessage(const QWidget* w) const;
    void focusWindowChanged();

    QPointer<QWidget> focus_;
    QHash<QLineEdit*, std::pair<QString, double>> figures_;  // box → text shown, its figure
    QPointer<QWidget> held_;   // the window whose bEdit the dialog cleared
    bool heldWas_ = false;     // and what it was
    bool unloaded_ = false;
    bool busy_ = false;
    bool placeOnShow_ = false;  // placeBottomRight before the frame was known
    // A message box of this dialog took the activation: the activation that
    // follows its closing leaves the focus where the message's step put it.
    bool backFromMessage_ = false;
};

}  // namespace jxc
