#pragma once
// The purchase plan window fCHcgjh (采购计划): no warehouse and no partner;
// 删除 deletes a plan (there is no reversal); the shared pick dialog asks
// which warehouse's stock to show, since the plan has none of its own.
#include "documents/issue/FamilyDocWindow.h"

namespace jxc {

class fCHcgjh : public FamilyDocWindow {
    Q_OBJECT
public:
    explicit fCHcgjh(QWidget* parent = nullptr);
    static fCHcgjh* open(QMdiArea* area);
    static fCHcgjh* instance();

    QLineEdit* txtYaoPingKaiJi = nullptr;
    QLineEdit* txtCangGuanYuan = nullptr;
    QLineEdit* txtCaiGouYuan = nullptr;

    static const QString kHint;
    static const QString kWarehousePrompt;
    static std::vector<DocLayoutItem> layout();

protected:
    void openPickDialog() override;
    void SetPrintInfo() override;
};

}  // namespace jxc
