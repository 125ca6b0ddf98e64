#pragma once
// The stock-take pick dialog: finds a goods item, shows its stock in the
// counted warehouse as the stock before the count (盘点前), lets the operator
// choose the counted batch and type the count in the batch chooser, confirms
// both quantities and the prices and appends a stock-take line.
//
// The policy over PickCore:
//  - it serves the one stock-take window (serve()), never frmActive, and reads
//    the warehouse from that window's cboKF each time;
//  - no zero-stock box, no stock checks; every batch is offered, 数量 0 too;
//  - loose unit and catalogue prices per loose unit by default;
//  - the chooser opens as a count (a batch the grid holds is refused), and
//    once a batch is chosen 盘点前 becomes the book stock of THAT batch;
//  - 盘点前 follows the unit when it changes;
//  - the line: unit, 盘点前, 盘点后, their difference, 进价, 货号.
#include "picking/PickCore.h"

#include <QPointer>

namespace jxc {

class fAddToGrdpd : public PickCore {
    Q_OBJECT
public:
    explicit fAddToGrdpd(QWidget* parent = nullptr);

    QLabel* lblNum1 = nullptr;
    QLineEdit* txtNum1 = nullptr;  // 盘点前

    PickTarget* target() override;
    QString warehouseCode() const override;
    void ClearTag() override;

    // The stock-take window the dialog works on (it registers itself when
    // it opens; nullptr or a closed window: no target).
    static void serve(PickTarget* stockTake);
    // The one dialog, loaded (owned by mainWindow) when it is not.
    static fAddToGrdpd* load(QWidget* mainWindow);
    static fAddToGrdpd* instance();
    // Shown modeless, or modal over the stock-take window.
    static void open(QWidget* mainWindow, bool modal);
    // The stock-take window leaves its adding or editing state.
    static void hideDialog();

    static std::vector<LayoutItem> layoutTable();
    static inline const QString kTip = QStringLiteral(
        "   没有找到药品资料.输入编号、拼音码、药品名称后敲回车。示例查找阿莫西林胶囊： (1)输入编码‘10010502’；"
        "(2)确定阿莫西林胶囊的编码前两位为10，键入10后回车，再在备选药品中选中；(3)输入名称的关键字‘西林’后回车；"
        "(4)输入‘阿莫+’后回车，再在备选药品中选中,后面‘+’号表示找出首字包含‘阿莫’字的所有药品；(5)输入拼音码‘amxljn’回车检索。");

protected:
    void updateWarehouse() override;
    void refreshOnActivation() override;
    void showGoods(const GoodsItem& g) override;
    QString defaultUnit(const GoodsItem& g) const override { return g.looseUnit; }
    void clearOnMiss() override;
    void unitChanged() override;
    bool stockFilterApplies() override { return false; }
    void enterOnGoods() override;
    void lineColumns(DocGrid& grid, int r) override;
    // 进价 into column 8; the grid has no column for the sale price.
    QList<std::pair<QLineEdit*, int>> priceColumns() const override { return {{txtRuKuJia, 8}}; }
    QList<QWidget*> entryBoxes() const override;
    QList<QWidget*> spaceOnLeave() const override;
    QList<QWidget*> spaceOffOnEnter() const override;
    bool reportEnterErrors() const override { return true; }
    void saveSettings() override {}

private:
    // 盘点前 := the book stock of the chosen batch in the unit shown.
    void bookStockOfBatch();
};

}  // namespace jxc
