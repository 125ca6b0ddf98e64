#pragma once
// 药房仓库资料: the warehouses. Closing the window renews the program-wide
// warehouse snapshot g_rsKF, so warehouse lists filled afterwards show the
// changes.
#include "masterdata/MasterForm.h"

namespace jxc {

class fZLcangKu : public MasterForm {
    Q_OBJECT
public:
    explicit fZLcangKu(QWidget* owner = nullptr);

    QLineEdit* txtBanHao;
    QLineEdit* txtMingCheng;
    QLineEdit* txtWeiZhi;
    QLineEdit* txtBeiZhu;

protected:
    void closeHook() override;
};

// Replaces g_rsKF by a fresh snapshot of 库房资料; failures are reported.
void refreshWarehouseSnapshot();

}  // namespace jxc
