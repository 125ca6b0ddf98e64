#pragma once
// The stock return window fCHkctz (库存退货): a type box (入库退货 lowers the
// batches, 销售退货 raises them) that decides whether the party box lists the
// suppliers or the customers; the type is fixed while a return is edited.
#include "documents/issue/FamilyDocWindow.h"

namespace jxc {

class fCHkctz : public FamilyDocWindow {
    Q_OBJECT
public:
    explicit fCHkctz(QWidget* parent = nullptr);
    static fCHkctz* open(QMdiArea* area);
    static fCHkctz* instance();

    QComboBox* cboLeiXing = nullptr;
    QComboBox* cboGYS = nullptr;
    QLabel* lblGYS = nullptr;
    QLineEdit* txtYaoPingKaiJi = nullptr;
    QLineEdit* txtCangGuanYuan = nullptr;
    QLineEdit* txtQingLingRen = nullptr;

    QString returnType() const override;
    static const QString kTypeHint;
    static std::vector<DocLayoutItem> layout();

    // The type change: the party label, and while adding or editing the
    // party box emptied and filled with the suppliers or the customers.
    void cboLeiXing_Change();

protected:
    void SetPrintInfo() override;

private:
    std::unique_ptr<EntryField> typeField_;
};

}  // namespace jxc
