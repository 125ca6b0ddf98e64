#pragma once
// 人事资料: the staff, kept in Users together with the operators. The window
// edits only 编号, 姓名, 职务 and 备注. The administrator's row ("admin") is
// neither edited nor deleted; a row that is an operator is deleted, or has its
// code or name changed, only by the administrator. The filter never offers the
// password or the rights columns.
#include "masterdata/MasterForm.h"

namespace jxc {

class fZLrenShi : public MasterForm {
    Q_OBJECT
public:
    explicit fZLrenShi(QWidget* owner = nullptr);

    QLineEdit* txtBanHao;
    QLineEdit* txtMingCheng;
    QComboBox* cboZhiWu;
    QLineEdit* txtBeiZhu;

protected:
    bool canEdit() override;
    void afterEditStarted() override;
    bool beforeSave(bool adding) override;
    bool canDelete() override;
    void prepareFilter(fFind& f) override;

private:
    bool isAdminRow() const;
    bool isOperatorRow() const;
    bool mayChangeOperators() const;
    QString storedCode_, storedName_;  // of the row whose edit started
    bool operatorLocked_ = false;
};

}  // namespace jxc
