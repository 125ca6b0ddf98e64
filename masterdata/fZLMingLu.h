#pragma once
// 货品名录: the goods catalogue. One goods item at a time; a new item's code
// is proposed from the last code or made by the category window's code
// generator (the code picker), and 确定 walks the operator through the form
// with the Enter key, stopping on each box that still needs a value or a
// confirmation. The whole/loose unit ratio is checked on every save; the four
// prices are shown formatted in unbound boxes and reach the record only with
// an accepted save.
#include "masterdata/MasterForm.h"

namespace jxc {

class fZLMingLu : public MasterForm {
    Q_OBJECT
public:
    explicit fZLMingLu(QWidget* owner = nullptr);

    // The unit-ratio check of every save; on success writes the four prices
    // into the pending record. False (with a message, the focus on the ratio)
    // when the ratio contradicts the units, is below 1 or has more than six
    // decimals (a goods edited with such a ratio already stored keeps it).
    bool checkZhengSanBi();
    // Opens the category window as a modal code picker and takes its code.
    void cmdCheckBanHao_Click();
    // The help text on units.
    void cmdTip_Click();
    // The record display: status caption, prices and limits formatted, while
    // browsing (a pending record keeps the prices being typed).
    void Form_Activate() override;

    // The code 新增 proposes: the last code's number + 1, at least seven digits.
    QString proposedCode() const;
    qint64 lastBanHao() const { return lLastBanHao; }

    void SetCmdState(int iMode) override;
    void dta_Reposition() override;
    void cmdAll_Click() override;

    QLineEdit* txtBanHao;
    QPushButton* cmdCheckBanHao;
    QLineEdit* txtMingCheng;
    QLineEdit* txtPingYin;
    QLineEdit* txtGuiGe;
    QComboBox* cboZhengLiang;
    QPushButton* cmdTip;
    QComboBox* cboSanLiang;
    QLineEdit* txtZhengSanBi;
    QLineEdit* txtBaoZhang;
    QComboBox* cboPiWen;
    QComboBox* cboGuiGe;
    QLineEdit* txtRuKuJia;
    QLineEdit* txtChuKuJia;
    QLineEdit* txtChuKuJia2;
    QLineEdit* txtLingShu;
    QLineEdit* txtShangXian;
    QLineEdit* txtXiaXian;
    QLineEdit* txtQiYe;
    QLineEdit* txtChanDi;
    QCheckBox* cekNoPiHao;

    static const QString kDuplicate;      // "检查编号或名称不能重复!"
    static const QString kInUse;          // refusal of deleting goods in use
    static const QString kUnitsInUse;     // refusal of changing units or ratio of goods in use

protected:
    void afterNewStarted() override;
    bool beforeSave(bool adding) override;
    void afterSave(bool adding) override;
    void addSaveFailed(const std::exception& e) override;
    void editFailed(const std::exception& e) override;
    void deleteFailed(const std::exception& e) override;
    void afterCancel() override;
    void loadRecords() override;

private:
    void showPrices();
    bool refuseShortCode();
    bool refuseLimits();
    // While editing: true (with a message) when the ratio or a unit changed
    // and stock rows or document lines name the goods.
    bool refuseUsedUnitChange();
    // True while editing a goods item whose stored 整散比 is `ratio`.
    bool isStoredRatio(double ratio);

    qint64 lLastBanHao = 0;
};

// True when stock rows or document lines name the goods code.
bool goodsInUse(const QString& code);

}  // namespace jxc
