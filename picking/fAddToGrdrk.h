#pragma once
// The receipt pick dialog: appends lines to the goods receipt's grid. It
// never consults batches and checks no stock (the stock is shown for
// information); it proposes the four catalogue prices in the chosen unit and
// asks for each to be confirmed, and the operator gives the new batch its
// 货号, expiry date and 包装规格. Goods marked 无货号 get the 货号 " " and the
// expiry 2050-01-01 without being asked.
//
// The policy over PickCore: the target is the receipt window it was opened
// for (never frmActive); the warehouse is the receipt's cboKF, read when
// needed; no zero-stock box; a unit change keeps the confirmation marks;
// activation runs the exact look-up again.
#include "picking/PickCore.h"

#include <QDate>
#include <memory>

class QDateEdit;

namespace jxc {

class ActiveDocument;
class ActiveDocumentTarget;

class fAddToGrdrk : public PickCore {
    Q_OBJECT
public:
    explicit fAddToGrdrk(QWidget* parent = nullptr);
    ~fAddToGrdrk() override;

    // The receipt window the dialog writes into.
    void setReceipt(ActiveDocument* receipt);
    PickTarget* target() override;
    QString warehouseCode() const override;
    void ClearTag() override;

    // Extra controls.
    QLineEdit* txtNum = nullptr;  // the quantity box (the core's txtValue)
    QLineEdit* txtChuKuJia2 = nullptr;
    QLineEdit* txtLingShu = nullptr;
    QLineEdit* txtPiHao = nullptr;
    QDateEdit* dtpXiaoQi = nullptr;
    QLineEdit* txtBaoZhang = nullptr;
    QLabel* lblQiYe = nullptr;

    // The expiry of goods kept without batch number, and the default expiry:
    // the last day of the current month two years ahead.
    static QDate noBatchExpiry() { return QDate(2050, 1, 1); }
    static QDate defaultExpiry(const QDate& day);

    // The one dialog of the program, loaded by openFor.
    static fAddToGrdrk* instance();
    // Shows the dialog modeless, owned by mainWindow, for the receipt window.
    static void openFor(QWidget* mainWindow, ActiveDocument* receipt);
    // The receipt window hides it after saving a new document and on 取消,
    // and unloads it after saving an edited one.
    static void hideDialog();
    static void unloadInstance();

    static std::vector<LayoutItem> layoutTable();
    static inline const QString kTip = QStringLiteral(
        "   没有找到药品资料.输入编号、拼音码、药品名称或厂家后敲回车。示例查找阿莫西林胶囊： (1)输入编码‘10010502’；"
        "(2)确定阿莫西林胶囊的编码前两位为10，键入10后回车，再在备选药品中选中；(3)输入名称的关键字‘西林’后回车；"
        "(4)输入‘阿莫+’后回车，再在备选药品中选中,后面‘+’号表示找出首字包含‘阿莫’字的所有药品；(5)输入拼音码‘amxljn’回车检索。");

protected:
    void refreshOnActivation() override;
    void showGoods(const GoodsItem& g) override;
    void fillDetails(const GoodsItem& g) override;
    void showPrices(const QString& unit) override;
    void clearOnMiss() override;
    void goodsMissing() override;
    void unitChanged() override;
    bool spacedCandidates() const override { return true; }
    void enterOnGoods() override;
    void lineColumns(DocGrid& grid, int r) override;
    QList<std::pair<QLineEdit*, int>> priceColumns() const override {
        return {{txtRuKuJia, 7}, {txtChuKuJia, 9}, {txtChuKuJia2, 10}, {txtLingShu, 11}};
    }
    void enterKeyDown(QWidget* where) override;
    bool spaceClearsUnit() const override { return false; }
    bool charsReturnToInput() const override { return false; }
    QList<QWidget*> entryBoxes() const override;
    QList<QWidget*> spaceOnLeave() const override;
    QList<QWidget*> spaceOffOnEnter() const override;
    bool reportEnterErrors() const override { return true; }
    void saveSettings() override {}

private:
    QPointer<QWidget> receiptWindow_;
    ActiveDocument* receipt_ = nullptr;
    std::unique_ptr<ActiveDocumentTarget> adapter_;
};

}  // namespace jxc
