#pragma once
// The stock batch chooser: a modal list of the goods' stock rows in the
// document's warehouse, from which the operator picks the batch (货号) a line
// is taken from and types the line's quantity.
//
// The caller (PickCore::batchStep for the pick dialogs) fills Lvw through
// LvwFill with the batch query (fields in the order 编号, 名称, 规格, 数量,
// 单位, 货号, 进货日期, 效期, 进价, 售价, 售价2, 零售价, 生产企业[, 包装规格], 备注),
// calls keepPrices with the same recordset, sets the members below and calls
// run(). After it: Val(txtCtl) = 0 means cancelled; else txtCtl holds the
// quantity, its tooltip the 货号, and the price boxes the batch's prices in
// the caller's unit (lblDanWei): a stock row's prices are per loose unit, so
// they are multiplied by 整散比 for the whole unit.
//
// 确定 in two stages: the first Enter on a row checks it and moves to the
// quantity box; the second checks again and returns. The checks:
//  - issue and sale: the typed quantity plus what the grid already holds of
//    that batch (CheckSameValue, in loose units) may not exceed its stock;
//  - stock-take and stock return (iOpration 8): a batch the grid already
//    holds is refused;
//  - a return from a customer: the customer must have bought that batch.
#include <QDialog>
#include "picking/PickTarget.h"

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jxc {

class DocGrid;
class PickTarget;
class Recordset;

class fAddToGrdSel : public QDialog {
    Q_OBJECT
public:
    explicit fAddToGrdSel(QWidget* parent = nullptr);

    // ---- Set by the caller
    QLineEdit* txtCtl = nullptr;       // quantity text; tooltip := 货号; emptied on cancel
    DocGrid* mfG = nullptr;            // the grid the line will join (read only)
    QLineEdit* txtJingJia = nullptr;   // := the batch's 进价
    QLineEdit* txtShuJia = nullptr;    // := its 售价 (零售价 in a retail sale)
    QLabel* lblZhengSanBi = nullptr;   // sale: Tag := 包装规格
    int iPiHaoIndex = 11;
    int iValueIndex = 5;
    int iOpration = 0;                 // 8 stock-take/return, 11 sale, else issue
    PickTarget* doc = nullptr;         // the active document (caption, return type, party)

    // ---- Set by 确定: the figures written into txtJingJia and txtShuJia
    // before the list's number format rounded them (the batch's stored
    // prices in the caller's unit).
    double jingJiaFigure = 0, shuJiaFigure = 0;

    // ---- Controls
    QLabel* lblHint = nullptr;
    QTreeWidget* Lvw = nullptr;
    QLabel* lbltuihuoTip = nullptr;
    QLabel* lblTip = nullptr;
    QLineEdit* txtKC = nullptr;
    QLabel* lblDanWei = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The quantity of the selected batch, in loose units, that mfG already
    // holds (rows with the same 编号 and 货号); 0 on any failure.
    double CheckSameValue();
    // Keeps the stored prices of the listed rows (the list shows them to four
    // decimals) so that the prices handed back are computed from them.
    void keepPrices(Recordset& rs);
    // Runs 确定 / 取消 as the buttons and Enter / Esc do.
    void ok();
    void cancel();
    // Selects list row r (highlight, stage back to the batch).
    void selectRow(int r);
    // Activation: stage 1, first row, the prompt.
    void activated();
    // Shows the window modally; returns when it has closed.
    void run();
    bool quantityStage() const;

    static std::vector<LayoutItem> layoutTable();

    // Tests replace the modal loop by a function that acts on the chooser.
    static std::function<void(fAddToGrdSel&)> testDriver;
    // The sales window's retail mode (its 零售方式 box), installed by the
    // sales dialog; none installed: wholesale.
    static std::function<bool()> hookRetailMode;

protected:
    void reject() override;  // Esc and the close box: 取消
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString cell(int column) const;
    double price(int column) const;  // of the highlighted row, per loose unit
    QTreeWidgetItem* itmCur = nullptr;
    bool done_ = false;
};

}  // namespace jxc
