#pragma once
// 货品库存资料: the stock rows of FCKC, one row per warehouse, goods item and
// batch number, shown and corrected one at a time. The master-data form
// without an adding state: 修改 rebuilds the row's key and carries a changed
// batch number into the document lines of the row's warehouse in the same
// transaction; 0库存 purges old rows of zero quantity, 过期 lists the expired
// rows, 记录 the purchase or sales lines of the shown batch.
//
// The sales window opens the same class as its batch picker (BatchPicker.h):
// when the picker closes outside editing, the shown row goes back to the sale.
#include <QHash>
#include <QVariantList>
#include <functional>

#include "masterdata/MasterForm.h"

class QDateEdit;

namespace jxc {

// The row a batch picker hands back: the boxes of the row shown at closing.
struct PickedBatch {
    QString code;   // 编号
    QString name;   // 名称
    QString spec;   // 规格
    QString batch;  // 货号
};
using BatchWriteBack = std::function<void(const PickedBatch&)>;

class fCHKc : public MasterForm {
    Q_OBJECT
public:
    explicit fCHKc(QWidget* owner = nullptr);

    // Loads stock rows into dta, the last of them current (latest 进货日期,
    // then largest 数量), and enters the browse state. bLoadAll asks whether
    // rows of zero quantity are shown; a non-empty sSelYP keeps the rows whose
    // 名称 contains it; sKF (the caller's warehouse) restricts nothing.
    void LoadData(bool bLoadAll, const QString& sSelYP, const QString& sKF);

    // The batch picker's side: while set, 修改, 删除 and 0库存 need the right
    // "入库单", and closing outside editing hands the shown row to the
    // callback when bReturnKc is true and a row is current.
    void setPicker(BatchWriteBack writeBack);
    bool isPicker() const { return picker_; }
    bool bReturnKc = false;

    void cmdAll_Click() override;
    void cmdEdit_Click() override;
    void cmdFind_Click() override;
    void cmdList_Click() override;
    void SetCmdState(int iMode) override;
    void dta_Reposition() override;
    void cmd0_Click();
    void cmdGeQi_Click();
    void cmdJiLu_Click();

    // The statement (and its bound values) behind the value list of 列表.
    const QString& curSql() const { return sCurSQL; }
    const QVariantList& curSqlParams() const { return curParams_; }

    QLabel* lblTip;
    QLineEdit* txtBanHao;
    QLabel* lblKF;
    QLabel* lblDanWei;
    QLineEdit* txtShuLiang;
    QDateEdit* dtpXiaoQi;
    QLineEdit* txtRuKuJia;
    QLineEdit* txtChuKuJia2;
    QLineEdit* txtShenChanQiYe;
    QLineEdit* txtBeiZhu;
    QLineEdit* txtMingCheng;
    QLineEdit* txtGuiGe;
    QLineEdit* txtChanDi;
    QLineEdit* txtPiHao;
    QLineEdit* txtPiZhunWenHao;
    QLineEdit* txtChuKuJia;
    QLineEdit* txtLingShu;
    QDateEdit* dtpJingHuRiQi;
    QPushButton* cmd0;
    QPushButton* cmdGeQi;
    QPushButton* cmdJiLu;

    static const QString kTip;        // the hint above the fields
    static const QString kPickerTip;  // the hint while picking for a sale

protected:
    void loadRecords() override { LoadData(false, QString(), QString()); }
    bool canEdit() override;
    void afterEditStarted() override;
    bool canDelete() override;
    void afterCancel() override;
    void closeHook() override;
    QWidget* browseFocus() override;
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QDateEdit* addDatePicker(const char* name, const QString& field, int left, int top, int width, int height);
    // The price boxes from the current row; empty date pickers for empty dates.
    void showUnbound();
    void saveEdit();
    bool pickerAllows();
    bool hasCurrentRow() const;

    QString sCurSQL;
    QVariantList curParams_;
    QString sOldPiHao;
    // The price boxes' texts as shown from the row: an edit stores a price
    // only when its box was changed, so the stored per-loose-unit price keeps
    // its decimals beyond the three shown.
    QHash<QLineEdit*, QString> shownPrices_;
    bool picker_ = false;
    BatchWriteBack writeBack_;
};

// The date one year before `today` as VB's DateSerial(year - 1, month, day)
// gives it: 29 February rolls over to 1 March.
QDate yearBefore(const QDate& today);

}  // namespace jxc
