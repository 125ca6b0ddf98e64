#pragma once
// 计量单位: the units of measure that the goods catalogue offers.
#include "masterdata/MasterForm.h"

namespace jxc {

class fZLDanWei : public MasterForm {
    Q_OBJECT
public:
    explicit fZLDanWei(QWidget* owner = nullptr);

    QLineEdit* txtMingCheng;
    QLineEdit* txtBeiZhu;
};

}  // namespace jxc
